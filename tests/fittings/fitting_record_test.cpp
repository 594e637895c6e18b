// The values of every numbered fitting's value screen survive the work file:
// a fractional value typed in each numeric field reads back as typed, from
// the real SCREENS.DAT and through the section writer and reader.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "fittings/screens_data.h"
#include "job/workfile.h"
#include "support/temp_folder.h"

namespace qavo::fittings {
namespace {

namespace fs = std::filesystem;

constexpr int kGroupSizes[] = {8, 11, 15, 12, 3, 36, 12};

// The longest fractional text a field of this width and range accepts, most
// decimals first; "" when none fits (one-character or whole-number fields).
std::string fractional_value(const ValueField& field) {
  static const char* const kCandidates[] = {"1234.5", "999.75", "78.54", "13.55", "4.125",
                                            "1.375",  "13.5",   "4.75",  "1.25",  ".125",
                                            ".55",    ".25",    ".5",    ".05"};
  for (const char* text : kCandidates) {
    const std::string candidate = text;
    const float value = base::val(candidate);
    const bool in_range = field.max <= 0 || (value >= field.min && value <= field.max);
    if (static_cast<int>(candidate.size()) <= field.width && in_range) return candidate;
  }
  return "";
}

TEST(FittingRecord, FractionalValuesOfEveryValueScreenReadBackAsTyped) {
  ScreensData screens;
  ASSERT_EQ(screens.load(std::string(QAVO_DATA_DIR) + "/SCREENS.DAT"), "");
  const fs::path folder = qavo::test_support::fresh_temp_folder("fitting_record");
  job::WorkFile work;
  ASSERT_EQ(work.open(folder), "");

  int checked = 0;
  for (int group = 1; group <= 7; ++group) {
    for (int number = 1; number <= kGroupSizes[group - 1]; ++number) {
      const std::optional<ValueScreen> screen = screens.value_screen(value_screen_number(group, number));
      ASSERT_TRUE(screen) << group << "." << number;
      job::Section section;
      section.SectionNo = 1;
      section.AshraeFittingCount = 1;
      job::FittingSlot& slot = section.fittings[1];
      slot.FittingGroup = group;
      slot.FittingNumber = number;
      std::array<std::string, 8> typed{};
      for (int i = 1; i <= screen->value_count() && i <= 4; ++i)
        typed[static_cast<std::size_t>(i)] =
            fractional_value(screen->descriptor.fields[static_cast<std::size_t>(i - 1)]);
      typed[5] = ".55";     // a screen's free-area ratio (0-1, three characters)
      typed[6] = "0.144";   // coefficients as the calculation gives them
      typed[7] = "-0.015";
      for (std::size_t i = 1; i <= 5; ++i) slot.P[i] = base::val(typed[i]);
      slot.C = base::val(typed[6]);
      slot.Cbr = base::val(typed[7]);
      ASSERT_EQ(work.write_section(section), "");
      const job::FittingSlot read = work.read_section(1).fittings[1];
      const std::array<float, 8> back = {0, read.P[1], read.P[2], read.P[3], read.P[4], read.P[5], read.C, read.Cbr};
      for (std::size_t i = 1; i <= 7; ++i) {
        if (typed[i].empty()) continue;
        EXPECT_EQ(back[i], base::val(typed[i]))
            << "fitting " << group << "." << number << " value " << i << " typed as \""
            << typed[i] << "\", read back as " << back[i];
        ++checked;
      }
    }
  }
  // Every screen's fields: far more than the handful of whole-number fields.
  EXPECT_GT(checked, 97 * 3);
}

}  // namespace
}  // namespace qavo::fittings
