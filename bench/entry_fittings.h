// The real FITTINGS.DAT of the build, loaded once, and the six numbered
// fittings the section-entry script enters in every section (two elbows, a
// diverging transition, a tee with its branch, a damper and an exit), with
// values that put each look-up inside its table.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fittings/fittings_data.h"
#include "job/section.h"

namespace qavo::bench {

inline const fittings::FittingsData& real_fittings() {
  static const fittings::FittingsData data = [] {
    fittings::FittingsData d;
    const std::string error = d.load(std::string(QAVO_DATA_DIR) + "/FITTINGS.DAT");
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    return d;
  }();
  return data;
}

// 3.01, 3.03, 4.02, 6.10, 7.01 and 2.01 in slots 1-6.
inline void add_entry_fittings(job::Section& s) {
  struct Fitting {
    int group, number;
    std::array<float, 5> P;
  };
  const Fitting fittings[6] = {{3, 1, {18, 90}},        {3, 3, {45}},
                               {4, 2, {45, 50}},        {6, 10, {8, 400, 0, 60}},
                               {7, 1, {30}},            {2, 1, {1}}};
  for (int n = 1; n <= 6; ++n) {
    job::FittingSlot& slot = s.fittings[static_cast<std::size_t>(n)];
    const Fitting& f = fittings[n - 1];
    slot.FittingGroup = f.group;
    slot.FittingNumber = f.number;
    for (std::size_t i = 0; i < f.P.size(); ++i) slot.P[i + 1] = f.P[i];
  }
  s.AshraeFittingCount = 6;
}

}  // namespace qavo::bench
