// Speed of the sizing core: one section sized with six numbered fittings,
// and the recomputation of a full 999-section job held in memory.
//
// The fitting tables are the real FITTINGS.DAT of the build; every section
// has six numbered fittings (elbows, a transition, a junction, a damper, an
// exit) with values that put each look-up inside its table.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "entry_fittings.h"
#include "fittings/fittings_data.h"
#include "fittings/fittings_file_writer.h"
#include "fittings/ftgcalcs.h"
#include "job/section.h"
#include "sizing/air_friction.h"
#include "sizing/sizing_core.h"

namespace {

using namespace qavo;

using bench::add_entry_fittings;
using bench::real_fittings;

job::Section new_section(int k) {
  job::Section s;
  s.SectionNo = k;
  s.PrevSectionNo = k % 10 == 0 ? k / 2 : k - 1;  // a new path every 10 sections
  s.SizingMethod = 1 + k % 3;
  s.DuctShape = 1 + (k / 3) % 3;
  s.AirFlow = 500.0f + 37.0f * static_cast<float>(k % 200);
  s.DuctLength = 10.0f + static_cast<float>(k % 50);
  s.FittingEqLength = 5;
  s.FittingCSum = 0.3f;
  s.FittingDirectDrop = 0.02f;
  s.SizeA = s.DuctShape == job::kRound ? 0.0f : 10.0f;
  s.DesignVelocity = 1800;
  s.ActualVelocity = 1800;
  s.DesignFrictionRate = s.SizingMethod == job::kEqualFriction ? 0.1f : 0.0f;
  s.SectionRoughness = k % 6;
  add_entry_fittings(s);
  return s;
}

const sizing::JobAir kJob = sizing::job_air(job::DesignParameters{});

// The whole road of a new section: size, accept the standard size, pressure
// drops with FTGCALCS. Returns false on a refusal.
bool size_new_section(job::Section& s, const fittings::FittingsData& data,
                      fittings::FtgCalcsState& state, bool first) {
  sizing::SizingConditions entry;
  entry.FirstSection = first;
  if (sizing::derive_design_friction_rate(s) != sizing::Refusal::kNone) return false;
  const sizing::FittingCalculation fitting_sums = [&](const fittings::SectionGeometry& geometry) {
    return fittings::FTGCALCS(data, state, s, geometry);
  };
  const sizing::SizeProposal p = sizing::size_section(s, entry, kJob, fitting_sums);
  if (!p.ok()) return false;
  const sizing::Geometry g =
      s.DuctShape == job::kRound ? sizing::accept_round(s.AirFlow, p.size.StdSize)
                                 : sizing::accept_width(s.DuctShape, s.AirFlow, s.SizeA,
                                                        p.size.StdSize);
  if (!g.ok()) return false;
  benchmark::DoNotOptimize(sizing::pressure_drops(s, g, kJob, 0.0f, fitting_sums));
  return true;
}

void BM_SizeSectionWithSixFittings(benchmark::State& bench) {
  const fittings::FittingsData& data = real_fittings();
  fittings::FtgCalcsState state;
  const int method = static_cast<int>(bench.range(0));
  job::Section base = new_section(4);
  base.SizingMethod = method;
  base.DuctShape = job::kRound;
  base.AirFlow = 5000;
  base.DesignFrictionRate = method == job::kEqualFriction ? 0.1f : 0.0f;
  // Static Regain cannot regain what all six fittings lose, and sizing
  // rightly refuses such a section (it did not before it checked); it is
  // timed with the two elbows alone.
  if (method == job::kStaticRegain) {
    for (int n = 3; n <= job::kMaxFittings; ++n) base.fittings[static_cast<std::size_t>(n)] = {};
    base.AshraeFittingCount = 2;
  }
  for (auto _ : bench) {
    job::Section s = base;
    const bool ok = size_new_section(s, data, state, false);
    if (!ok) bench.SkipWithError("refused");
    benchmark::DoNotOptimize(s.PathPressureDrop);
  }
}
BENCHMARK(BM_SizeSectionWithSixFittings)
    ->Arg(job::kConstantVelocity)
    ->Arg(job::kEqualFriction)
    ->Arg(job::kStaticRegain);

// The core alone: the same section with a fitting calculation that does
// nothing.
void BM_SizeSectionCoreOnly(benchmark::State& bench) {
  job::Section s = new_section(4);
  s.DuctShape = job::kRound;
  s.SizingMethod = static_cast<int>(bench.range(0));
  s.AirFlow = 5000;
  s.DesignFrictionRate = s.SizingMethod == job::kEqualFriction ? 0.1f : 0.0f;
  const float design_friction_rate = s.DesignFrictionRate;
  const sizing::FittingCalculation none = [](const fittings::SectionGeometry&) {
    return fittings::FittingSums{1.2f, 0.0f};
  };
  for (auto _ : bench) {
    s.DesignFrictionRate = design_friction_rate;
    s.ActualVelocity = 1800;
    const sizing::SizeProposal p = sizing::size_section(s, {}, kJob, none);
    const sizing::Geometry g = sizing::accept_round(s.AirFlow, p.size.StdSize);
    benchmark::DoNotOptimize(sizing::pressure_drops(s, g, kJob, 0.0f, none));
  }
}
BENCHMARK(BM_SizeSectionCoreOnly)
    ->Arg(job::kConstantVelocity)
    ->Arg(job::kEqualFriction)
    ->Arg(job::kStaticRegain);

// A 999-section job, sized once section by section as entry would, then
// recomputed along its paths as the results display does: stored sizes,
// coefficient sums from the stored fitting coefficients.
std::vector<job::Section> entered_job(const fittings::FittingsData& data) {
  fittings::FtgCalcsState state;
  std::vector<job::Section> sections(job::kMaxSections + 1);
  for (int k = 1; k <= job::kMaxSections; ++k) {
    job::Section& s = sections[static_cast<std::size_t>(k)];
    s = new_section(k);
    if (k > 1) s.ActualVelocity = sections[static_cast<std::size_t>(k - 1)].ActualVelocity;
    if (!size_new_section(s, data, state, k == 1)) {
      // Kept at a plain size, as an engineer would after the message.
      s.SizingMethod = job::kEqualFriction;
      s.DesignFrictionRate = 0.1f;
      size_new_section(s, data, state, k == 1);
    }
  }
  return sections;
}

fittings::FittingSums stored_sums(const job::Section& s) {
  fittings::FittingSums sums;
  for (int n = 1; n <= job::kMaxFittings; ++n) {
    const job::FittingSlot& slot = s.fittings[static_cast<std::size_t>(n)];
    if (slot.C > 0.0f) {
      sums.MainCSum += slot.C;
      sums.BranchCSum += slot.Cbr;
    }
  }
  return sums;
}

// Returns the number of sections recomputed.
int recompute(std::vector<job::Section>& sections, const sizing::FittingCalculation& sums_of,
              job::Section*& current) {
  float running = 0;
  int done = 0;
  for (int k = 1; k <= job::kMaxSections; ++k) {
    job::Section& s = sections[static_cast<std::size_t>(k)];
    if (k > 1 && s.PrevSectionNo != k - 1)
      running = sections[static_cast<std::size_t>(s.PrevSectionNo)].BranchPathPressureDrop;
    current = &s;
    const sizing::Geometry g = sizing::present_size(s, k == 1);
    if (!g.ok()) continue;
    sizing::pressure_drops(s, g, kJob, running, sums_of);
    running = s.PathPressureDrop;
    ++done;
  }
  return done;
}

void BM_RecomputeJob999StoredCoefficients(benchmark::State& bench) {
  const fittings::FittingsData& data = real_fittings();
  std::vector<job::Section> sections = entered_job(data);
  job::Section* current = nullptr;
  const sizing::FittingCalculation sums_of = [&](const fittings::SectionGeometry&) {
    return stored_sums(*current);
  };
  int done = 0;
  for (auto _ : bench) {
    done = recompute(sections, sums_of, current);
    benchmark::DoNotOptimize(sections.data());
  }
  bench.counters["sections"] = done;
}
BENCHMARK(BM_RecomputeJob999StoredCoefficients)->Unit(benchmark::kMillisecond);

void BM_RecomputeJob999WithFtgcalcs(benchmark::State& bench) {
  const fittings::FittingsData& data = real_fittings();
  std::vector<job::Section> sections = entered_job(data);
  fittings::FtgCalcsState state;
  job::Section* current = nullptr;
  const sizing::FittingCalculation sums_of = [&](const fittings::SectionGeometry& geometry) {
    return fittings::FTGCALCS(data, state, *current, geometry);
  };
  int done = 0;
  for (auto _ : bench) {
    done = recompute(sections, sums_of, current);
    benchmark::DoNotOptimize(sections.data());
  }
  bench.counters["sections"] = done;
  int computed = 0;
  for (const job::Section& s : sections)
    for (const job::FittingSlot& slot : s.fittings) computed += slot.used() && !slot.not_computed;
  bench.counters["fittings_computed"] = computed;
}
BENCHMARK(BM_RecomputeJob999WithFtgcalcs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
