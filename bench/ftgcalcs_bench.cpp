// Speed of FTGCALCS alone on the real FITTINGS.DAT of the build: the six
// fittings the section-entry script enters (3.01, 3.03, 4.02, 6.10, 7.01,
// 2.01 in a round section), and every numbered fitting of the file in round
// and rectangular sections of both applications, with values spread over and
// beyond its tables.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/constants.h"
#include "entry_fittings.h"
#include "fittings/fitting_numbers.h"
#include "fittings/fittings_data.h"
#include "fittings/ftgcalcs.h"
#include "job/section.h"

namespace {

using namespace qavo;

using bench::add_entry_fittings;
using bench::real_fittings;

// The entry script's section: 1000 cfm at 1000 fpm in round duct, on the
// standard 14 in. it accepts.
fittings::SectionGeometry entry_geometry() {
  fittings::SectionGeometry g;
  g.DuctShape = job::kRound;
  g.D = 14;
  g.A = base::kPi * 14 * 14 / 4;
  g.Q = 1000;
  g.V = g.Q * 144 / g.A;
  return g;
}

void BM_FtgcalcsEntrySixFittings(benchmark::State& bench) {
  const fittings::FittingsData& data = real_fittings();
  const fittings::SectionGeometry geometry = entry_geometry();
  // Each call writes every coefficient afresh, so one section serves.
  job::Section s;
  add_entry_fittings(s);
  fittings::FtgCalcsState state;
  for (auto _ : bench) {
    const fittings::FittingSums sums = fittings::FTGCALCS(data, state, s, geometry);
    benchmark::DoNotOptimize(sums);
  }
  bench.SetItemsProcessed(bench.iterations() * 6);
}
BENCHMARK(BM_FtgcalcsEntrySixFittings);

// One section a case: every fitting of every group, eight value sets each,
// in a round and a rectangular section of 12 x 24 in. (or 17.6 in. round) at
// 1500 fpm, alternately for air distribution and exhaust. The values run from
// 0 to past the usual table ends (ratios, angles to 180, flows to the
// section's), so look-ups fall inside, on and beyond the breakpoints.
struct Case {
  job::Section section;
  fittings::SectionGeometry geometry;
};

std::vector<Case> every_fitting_cases() {
  std::mt19937 random(30);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  fittings::SectionGeometry round_duct;
  round_duct.DuctShape = job::kRound;
  round_duct.D = 17.6f;
  round_duct.A = base::kPi * round_duct.D * round_duct.D / 4;
  round_duct.V = 1500;
  round_duct.Q = round_duct.V * round_duct.A / 144;
  fittings::SectionGeometry rectangular = round_duct;
  rectangular.DuctShape = job::kRectangular;
  rectangular.H = 12;
  rectangular.W = 24;
  rectangular.A = 288;
  rectangular.Q = rectangular.V * rectangular.A / 144;
  std::vector<Case> cases;
  for (int group = 1; group <= 7; ++group)
    for (int number = 1; number <= fittings::group_size(group); ++number)
      for (int set = 0; set < 8; ++set) {
        Case c;
        c.geometry = set % 2 == 0 ? round_duct : rectangular;
        c.geometry.Application = set % 4 < 2 ? job::kAirDistribution : job::kExhaust;
        job::FittingSlot& slot = c.section.fittings[1];
        slot.FittingGroup = group;
        slot.FittingNumber = number;
        slot.P[1] = 30.0f * unit(random);
        slot.P[2] = set < 4 ? 180.0f * unit(random) : c.geometry.Q * unit(random);
        slot.P[3] = 24.0f * unit(random);
        slot.P[4] = group == 3 && number == 7 ? static_cast<float>(1 + set % 3) : 4.0f * unit(random);
        slot.P[5] = set == 7 ? unit(random) : 0.0f;
        c.section.AshraeFittingCount = 1;
        cases.push_back(c);
      }
  return cases;
}

void BM_FtgcalcsEveryFitting(benchmark::State& bench) {
  const fittings::FittingsData& data = real_fittings();
  std::vector<Case> cases = every_fitting_cases();
  fittings::FtgCalcsState state;
  for (auto _ : bench) {
    for (Case& c : cases) {
      const fittings::FittingSums sums = fittings::FTGCALCS(data, state, c.section, c.geometry);
      benchmark::DoNotOptimize(sums);
    }
  }
  bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(cases.size()));
}
BENCHMARK(BM_FtgcalcsEveryFitting);

}  // namespace

BENCHMARK_MAIN();
