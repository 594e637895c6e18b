// A field given twice in one object of a JSON input is refused by its place,
// however many fields the object holds.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "exchange/job_json.h"

namespace qavo::exchange {
namespace {

// An object of `fields` distinct keys, then `last` once more.
std::string wide_object(int fields, const std::string& last) {
  std::string text = R"({"format": "qavo-job", "job": {)";
  for (int k = 0; k < fields; ++k) text += "\"k" + std::to_string(k) + "\": 0, ";
  return text + "\"" + last + "\": 1}}";
}

// A damaged or generated file may hold an object of very many fields: each
// key is checked against the others without comparing it with every one
// (200,000 fields took 17 s so), and a repeat is found wherever it is.
TEST(DuplicateKeys, AreFoundInAnObjectOfAnySizeWithoutASearchOfAllPairs) {
  const struct {
    int fields;
    const char* last;
    const char* message;  // what the refusal begins with
  } cases[] = {
      {1, "k0", "job.k0: given twice"},           {40, "k39", "job.k39: given twice"},
      {200000, "k0", "job.k0: given twice"},      {200000, "k199999", "job.k199999: given twice"},
      {200000, "other", "job.k0: unknown field"},
  };
  for (const auto& c : cases) {
    const std::string text = wide_object(c.fields, c.last);
    StoredJob job;
    const auto start = std::chrono::steady_clock::now();
    const std::string message = read_job_json(text, job);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.fields << " " << c.last << ": " << message;
    EXPECT_LT(seconds, 5.0) << c.fields << " fields";
  }
}

}  // namespace
}  // namespace qavo::exchange
