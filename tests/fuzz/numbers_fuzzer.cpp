// Number texts both ways: any text reads as a finite float, a checked read
// never hands back a value outside its range, a number text reads back as
// its value to 7 digits, and a work-file record template keeps its width
// whatever the value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qavo::base;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const float v = val(text);
  if (!std::isfinite(v)) std::abort();
  if (const auto n = whole_in_range(text, -99, 999); n && (*n < -99 || *n > 999)) std::abort();
  if (const auto x = number_in_range(text, -1e6f, 1e6f); x && !(std::fabs(*x) <= 1e6f)) std::abort();

  // The first four bytes as a float, whatever bit pattern they hold.
  float f = v;
  if (size >= 4) std::memcpy(&f, data, 4);
  const std::string shown = number_text(f);
  if (std::isfinite(f)) {
    const float back = val(shown);
    if (!(std::fabs(back - f) <= std::fabs(f) * 1e-6f + 1e-30f)) std::abort();
  }
  for (const char* pattern : {"##.### ### ### # ###### ###.# ", "#### ##.## #.## ", "# ## ####.## "}) {
    std::vector<float> values;
    for (std::size_t i = 0; i < number_fields(pattern).size(); ++i) values.push_back(i % 2 ? v : f);
    // One value a field: the record is as long as its template, never shifted.
    if (fill_record_template(pattern, values).size() != std::strlen(pattern)) std::abort();
    (void)fill_template(pattern, values);
  }
  (void)round_decimals(f, 3);
  (void)trim(text);
  (void)right_justify(text, static_cast<int>(size % 40));
  return 0;
}
