// The numbers of a fitting slot the reports print.
#pragma once

#include "base/numbers.h"
#include "job/section.h"

namespace qavo::reports {

// FittingParam1-5 (m = 1..5).
inline float fitting_param(const job::FittingSlot& slot, int m) {
  return base::val(slot.text[static_cast<std::size_t>(m)]);
}
inline float fitting_c_main(const job::FittingSlot& slot) { return base::val(slot.text[6]); }
inline float fitting_c_branch(const job::FittingSlot& slot) { return base::val(slot.text[7]); }

}  // namespace qavo::reports
