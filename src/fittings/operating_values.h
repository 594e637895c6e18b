// Which values of a numbered fitting describe how it is operated or loaded
// (a flow through it, a damper's setting, a filter's resistance) rather than
// the part itself. The fitting requirements of the parts list leave these out,
// both from what they print and from what makes two fittings the same part.
#pragma once

#include <span>

namespace qavo::fittings {

struct OperatingValue {
  int group = 0;
  int first_number = 0;  // fittings first_number..last_number of the group
  int last_number = 0;
  int value = 0;         // P1-P4
  const char* what = "";
};

// The whole table, in fitting order (for the fitting catalogue).
std::span<const OperatingValue> operating_values();

// Is value m (1-4) of fitting group.number an operating value?
bool is_operating_value(int group, int number, int m);

// What operating value m of the fitting is ("branch flow"); "" when it is none.
const char* operating_value_text(int group, int number, int m);

}  // namespace qavo::fittings
