#include "fittings/operating_values.h"

#include <array>

namespace qavo::fittings {

namespace {

// From the value screens of data/screens: everything else is a dimension, an
// angle of the part, a count or a type choice, which a contractor orders by.
constexpr std::array<OperatingValue, 9> kOperatingValues{{
    {1, 1, 1, 2, "projection of the duct beyond the wall, set on installation"},
    {1, 8, 8, 3, "filter resistance, a load on the hood"},
    {2, 6, 6, 3, "flow of the passing stream"},
    {2, 11, 11, 3, "flow of the passing stream"},
    {6, 1, 36, 2, "branch flow"},
    {7, 1, 2, 1, "blade angle, the damper's setting"},
    {7, 3, 4, 1, "opening left by the gate, the damper's setting"},
    {7, 5, 6, 1, "blade angle, the damper's setting"},
    {7, 9, 9, 1, "blade angle, the damper's setting"},
}};

}  // namespace

std::span<const OperatingValue> operating_values() { return kOperatingValues; }

const char* operating_value_text(int group, int number, int m) {
  for (const OperatingValue& v : kOperatingValues)
    if (v.group == group && number >= v.first_number && number <= v.last_number && v.value == m)
      return v.what;
  return "";
}

bool is_operating_value(int group, int number, int m) {
  return *operating_value_text(group, number, m) != '\0';
}

}  // namespace qavo::fittings
