// The balance engine: the duct tree of the pass, its devices, the in-duct
// proposal over a segment tree of path totals, the damper settings by
// inverse interpolation in FITTINGS.DAT's damper tables, and the one
// whole-file rewrite that applies them.
#include "reports/balance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "fittings/ftgcalcs.h"
#include "job/paths.h"
#include "job/section_units.h"
#include "platform/atomic_file.h"
#include "sizing/air_friction.h"
#include "sizing/metric_sizes.h"

namespace qavo::reports {

namespace {

constexpr float kNone = -std::numeric_limits<float>::infinity();

// Range add, range max over the outlets in tree order.
class MaxTree {
 public:
  explicit MaxTree(const std::vector<float>& values) : n_(std::max<std::size_t>(1, values.size())) {
    max_.assign(4 * n_, kNone);
    add_.assign(4 * n_, 0.0f);
    build(1, 0, n_, values);
  }
  void add(std::size_t lo, std::size_t hi, float delta) {
    if (lo < hi && delta != 0.0f) add(1, 0, n_, lo, hi, delta);
  }
  float max(std::size_t lo, std::size_t hi) const {
    return lo < hi ? max(1, 0, n_, lo, hi) : kNone;
  }

 private:
  void build(std::size_t node, std::size_t l, std::size_t r, const std::vector<float>& v) {
    if (r - l == 1) {
      max_[node] = l < v.size() ? v[l] : kNone;
      return;
    }
    const std::size_t m = (l + r) / 2;
    build(2 * node, l, m, v);
    build(2 * node + 1, m, r, v);
    max_[node] = std::max(max_[2 * node], max_[2 * node + 1]);
  }
  void add(std::size_t node, std::size_t l, std::size_t r, std::size_t lo, std::size_t hi,
           float d) {
    if (hi <= l || r <= lo) return;
    if (lo <= l && r <= hi) {
      max_[node] += d;
      add_[node] += d;
      return;
    }
    const std::size_t m = (l + r) / 2;
    add(2 * node, l, m, lo, hi, d);
    add(2 * node + 1, m, r, lo, hi, d);
    max_[node] = std::max(max_[2 * node], max_[2 * node + 1]) + add_[node];
  }
  float max(std::size_t node, std::size_t l, std::size_t r, std::size_t lo, std::size_t hi) const {
    if (hi <= l || r <= lo) return kNone;
    if (lo <= l && r <= hi) return max_[node];
    const std::size_t m = (l + r) / 2;
    return std::max(max(2 * node, l, m, lo, hi), max(2 * node + 1, m, r, lo, hi)) + add_[node];
  }
  std::size_t n_;
  std::vector<float> max_;
  std::vector<float> add_;
};

// The duct tree of a finished pass. Sections 1..N; a follower of section S
// is a section that follows it or the outlet of the path that ends in S.
struct Tree {
  int N = 0;
  std::vector<std::vector<int>> children;  // by section, ascending
  std::vector<int> outlet_path;            // the path ending in S, or 0
  std::vector<std::size_t> lo, hi;         // S's outlets in tree order: [lo, hi)
  std::vector<std::size_t> order_of_path;  // path k's place in tree order
  std::vector<int> path_at;                // the path at a place
};

Tree tree_of(const PathPass& pass) {
  Tree t;
  t.N = static_cast<int>(pass.sections.size());
  const auto n = static_cast<std::size_t>(t.N) + 1;
  t.children.resize(n);
  t.outlet_path.assign(n, 0);
  t.lo.assign(n, 0);
  t.hi.assign(n, 0);
  for (int S = 2; S <= t.N; ++S) {
    const int prev = pass.sections[static_cast<std::size_t>(S - 1)].section.PrevSectionNo;
    t.children[static_cast<std::size_t>(prev)].push_back(S);
  }
  for (const PathTotal& p : pass.paths)
    t.outlet_path[static_cast<std::size_t>(p.LastSection)] = p.PathNo;
  t.order_of_path.assign(pass.paths.size() + 1, 0);
  // Depth first without recursion: a 999-section chain is 999 deep.
  std::vector<std::pair<int, std::size_t>> stack;
  if (t.N >= 1) stack.emplace_back(1, 0);
  while (!stack.empty()) {
    auto& [S, next] = stack.back();
    const auto s = static_cast<std::size_t>(S);
    if (next == 0) {
      t.lo[s] = t.path_at.size();
      if (t.outlet_path[s]) {
        t.order_of_path[static_cast<std::size_t>(t.outlet_path[s])] = t.path_at.size();
        t.path_at.push_back(t.outlet_path[s]);
      }
    }
    if (next < t.children[s].size()) {
      const int child = t.children[s][next++];
      stack.emplace_back(child, 0);
      continue;
    }
    t.hi[s] = t.path_at.size();
    stack.pop_back();
  }
  return t;
}

// One follower of a section: a following section, or the section's outlet.
struct Follower {
  int section = 0;  // 0: the outlet
  std::size_t lo = 0, hi = 0;
};

std::vector<Follower> followers(const Tree& t, int S) {
  std::vector<Follower> out;
  const auto s = static_cast<std::size_t>(S);
  if (t.outlet_path[s]) out.push_back({0, t.lo[s], t.lo[s] + 1});
  for (const int c : t.children[s])
    out.push_back({c, t.lo[static_cast<std::size_t>(c)], t.hi[static_cast<std::size_t>(c)]});
  return out;
}

// A section's own drops as its followers see them: the main drop for the
// run that continues it and its outlet, and what a branch leaving it starts
// from beyond the section's own start.
struct OwnDrops {
  float main = 0;
  float branch = 0;
};

OwnDrops own_drops(const job::Section& s, float start) {
  const job::PathValues values{s.PathPressureDrop, s.BranchPathPressureDrop};
  // Any branch: a section number that does not continue it.
  const float branch_start = job::path_start_drop(s.SectionNo + 2, s.SectionNo, values);
  return {s.PathPressureDrop - start, branch_start - start};
}

float delta_for(const Follower& f, int S, const OwnDrops& before, const OwnDrops& after) {
  const bool branch = f.section != 0 && f.section != S + 1;
  return branch ? after.branch - before.branch : after.main - before.main;
}

// The section recomputed at its present sizes as a Change computes it: the
// fittings by FTGCALCS at that size, then friction and fittings.
// The section then as the work file keeps it and the path pass computes it
// again, so the proposal's totals are those the job will have.
bool recompute_changed(job::Section& s, const fittings::FittingsData& data,
                       const sizing::JobAir& air, float start, bool first, base::Units units) {
  const sizing::Geometry g = sizing::present_size(s, first);
  if (!g.ok()) return false;
  fittings::FtgCalcsState state;
  const sizing::FittingCalculation sums = [&](const fittings::SectionGeometry& geometry) {
    return fittings::FTGCALCS(data, state, s, geometry);
  };
  sizing::pressure_drops(s, g, air, start, s.AshraeFittingCount > 0 ? sums : nullptr);
  sizing::keep_panel_rounding(s, units);
  s = job::section_to_engine(job::section_as_stored(job::section_from_engine(s, units)), units);
  return recompute_section(s, air, start, first).ok();
}

// A section at a new size: a Static Regain section keeps its velocity, so
// the velocity of the new area is what holds the size.
bool resized_section(job::Section& s, float SizeA, float SizeB) {
  const sizing::Geometry g = job::is_round(s.DuctShape)
                                 ? sizing::accept_round(s.AirFlow, SizeA)
                                 : sizing::accept_width(s.DuctShape, s.AirFlow, SizeA, SizeB);
  if (!g.ok()) return false;
  s.SizeA = SizeA;
  s.SizeB = job::is_round(s.DuctShape) ? 0.0f : SizeB;
  if (s.SizingMethod == job::kStaticRegain) s.ActualVelocity = g.V;
  return true;
}

// The largest standard size below `size` (in.): whole inches up to `rule`,
// even inches above it.
float standard_below(float size, float rule) {
  const float whole = std::ceil(size - 0.005f);
  if (whole <= rule) return whole - 1.0f;
  const float even = 2.0f * std::ceil((size - 0.005f) / 2.0f) - 2.0f;
  return std::max(even, rule);
}

}  // namespace

bool DamperSetting::angle() const { return FittingNumber != 3 && FittingNumber != 4; }

bool next_smaller_size(const job::Section& s, float& SizeA, float& SizeB, base::Units units) {
  constexpr float kSmallestRound = 3.0f;  // the smallest round duct made, in.
  constexpr float kMm = 25.4f;            // mm per in.
  SizeA = s.SizeA;
  SizeB = s.SizeB;
  if (job::is_round(s.DuctShape)) {
    float next = standard_below(s.SizeA, 18.0f);
    if (base::is_metric(units)) {
      // The EN 1506 diameter below (a size off the series: the one below it).
      next = 0;
      for (const float D : sizing::kEn1506Diameters)
        if (D < s.SizeA * kMm - 0.5f) next = D / kMm;
      if (next <= 0.0f) return false;
    } else if (next < kSmallestRound) {
      return false;
    }
    SizeA = next;
    return true;
  }
  // The narrow dimension is the engineer's; the width comes down to it.
  float next = standard_below(s.SizeB, s.DuctShape == job::kFlatOval ? 12.0f : 24.0f);
  if (base::is_metric(units)) {
    const float step = sizing::kMetricWidthStep;
    next = std::ceil((s.SizeB * kMm - 0.5f) / step - 1.0f) * step / kMm;
  }
  if (next < s.SizeA || next < 1.0f) return false;
  SizeB = next;
  return true;
}

BalanceResult critical_path(const PathPass& pass) {
  BalanceResult b;
  for (const PathTotal& p : pass.paths) {
    if (b.CriticalPath == 0 || p.Total > b.CriticalTotal) {
      b.CriticalPath = p.PathNo;
      b.CriticalTotal = p.Total;
    }
  }
  for (const PathTotal& p : pass.paths) {
    PathBalance pb;
    pb.PathNo = p.PathNo;
    pb.FirstSection = p.FirstSection;
    pb.LastSection = p.LastSection;
    pb.Total = p.Total;
    pb.ProposedTotal = p.Total;
    pb.Excess = b.CriticalTotal - p.Total;
    b.paths.push_back(pb);
  }
  if (b.CriticalPath > 0) {
    const PathTotal& critical = pass.paths[static_cast<std::size_t>(b.CriticalPath - 1)];
    // Back from the path's end along the previous sections to section 1.
    for (int S = critical.LastSection; S >= 1 && S <= static_cast<int>(pass.sections.size());) {
      b.CriticalSections.push_back(S);
      const int prev = pass.sections[static_cast<std::size_t>(S - 1)].section.PrevSectionNo;
      if (prev >= S) break;
      S = prev;
    }
    std::reverse(b.CriticalSections.begin(), b.CriticalSections.end());
  }
  for (const SectionResult& r : pass.sections) {
    if (b.FastestSection == 0 || r.section.ActualVelocity > b.HighestVelocity) {
      b.FastestSection = r.section.SectionNo;
      b.HighestVelocity = r.section.ActualVelocity;
    }
  }
  b.fan.DuctSystem = b.CriticalTotal;
  b.fan.Total = b.CriticalTotal;
  return b;
}

// The chosen type in the shape it is made for: a round damper (7.01, 7.03)
// in a rectangular section is its rectangular counterpart (7.02, 7.04) and
// back; the blade dampers, rectangular only, leave round duct the butterfly.
int damper_type(const job::Section& s, const BalanceSettings& settings) {
  const bool rectangular = s.DuctShape == job::kRectangular;
  switch (settings.DamperNumber) {
    case 1:
    case 2:
      return rectangular ? 2 : 1;
    case 3:
    case 4:
      return rectangular ? 4 : 3;
    case 5:
    case 6:
    case 9:
      return rectangular ? settings.DamperNumber : 1;
    default:
      return rectangular ? 6 : 1;
  }
}

DamperSetting damper_for(const fittings::FittingsData& data, const job::Section& s,
                         const fittings::SectionGeometry& geometry, float VP, float needed,
                         const BalanceSettings& settings) {
  DamperSetting d;
  d.FittingNumber = damper_type(s, settings);
  d.Residual = needed;
  if (needed < settings.Threshold) return d;
  d.status = DamperSetting::Status::kNoTable;
  const float H = s.SizeA;  // a round duct's diameter, or the narrow side
  const float W = job::is_round(s.DuctShape) ? s.SizeA : s.SizeB;
  if (d.FittingNumber == 5 || d.FittingNumber == 6) {
    // Blades along the wide side, one to each 6 in. of the narrow side.
    d.P2 = std::max(1.0f, std::ceil(H / 6.0f - 0.001f));
    d.P3 = W;
  }
  if (d.FittingNumber == 4) d.P2 = H;  // the gate travels across the narrow side
  // The table's first breakpoints: the setting's axis and what scales it.
  const int table = 103 + d.FittingNumber;
  const auto header_record = data.integer((table - 1) / 24 + 1, (table - 1) % 24 + 1);
  const fittings::TableHeader* header = header_record ? data.table_header(*header_record) : nullptr;
  if (!header || !(VP > 0.0f)) return d;
  float scale = 1.0f;
  if (header->Axis1Kind == 21)
    scale = geometry.D;
  else if (header->Axis1Kind == 6)
    scale = d.P2;
  else if (header->Axis1Kind != 1)
    return d;
  const float* points =
      data.singles_from(*header_record + 1, *header_record + 1 + (header->Axis1Count > 12 ? 1 : 0));
  if (!points || header->Axis1Count < 2 || !(scale > 0.0f)) return d;

  job::Section one = s;
  one.fittings = {};
  one.AshraeFittingCount = 1;
  job::FittingSlot& slot = one.fittings[1];
  slot.FittingGroup = 7;
  slot.FittingNumber = d.FittingNumber;
  // The coefficient as its fitting record keeps it (its text in six characters).
  auto C_at = [&](float P1, float& C) {
    slot.P = {0, P1, d.P2, d.P3, 0, 0};
    fittings::FtgCalcsState state;
    fittings::FTGCALCS(data, state, one, geometry);
    if (slot.not_computed || !std::isfinite(slot.C)) return false;
    C = job::section_as_stored(one).fittings[1].C;
    return true;
  };
  const int n = header->Axis1Count;
  std::vector<float> setting(static_cast<std::size_t>(n)), C(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    setting[static_cast<std::size_t>(i)] = points[i] * scale;
    if (!C_at(setting[static_cast<std::size_t>(i)], C[static_cast<std::size_t>(i)])) return d;
  }
  const auto open = static_cast<std::size_t>(std::min_element(C.begin(), C.end()) - C.begin());
  const auto closed = static_cast<std::size_t>(std::max_element(C.begin(), C.end()) - C.begin());
  const float wanted = needed / VP;
  if (wanted < C[open]) {
    d.status = DamperSetting::Status::kTooSmall;
    d.P1 = setting[open];
    d.C = C[open];
    return d;
  }
  float P1 = setting[closed];
  d.status = DamperSetting::Status::kClosed;
  if (wanted < C[closed]) {
    // From the open end toward the closed one, the segment that holds the
    // wanted coefficient; within it the table is linear in the setting.
    const int step = closed > open ? 1 : -1;
    for (auto i = static_cast<std::ptrdiff_t>(open); i != static_cast<std::ptrdiff_t>(closed);
         i += step) {
      const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(i + step);
      if ((wanted - C[a]) * (wanted - C[b]) <= 0.0f && C[a] != C[b]) {
        P1 = setting[a] + (wanted - C[a]) / (C[b] - C[a]) * (setting[b] - setting[a]);
        break;
      }
    }
    // To 0.01 toward the open end: the damper never takes up more than its
    // device, so no path it serves passes the critical total.
    const bool opens_down = setting[open] < setting[closed];
    P1 = (opens_down ? std::floor(P1 * 100.0f) : std::ceil(P1 * 100.0f)) / 100.0f;
    d.status = DamperSetting::Status::kSet;
  }
  d.P1 = P1;
  if (!C_at(P1, d.C)) {
    d.status = DamperSetting::Status::kNoTable;
    return d;
  }
  // The kept coefficient may round up past what is wanted: one step more
  // open, as often as it takes (a few at most).
  for (int step = 0; d.status == DamperSetting::Status::kSet && d.C > wanted && step < 100; ++step) {
    const float more_open = d.P1 + (setting[open] < setting[closed] ? -0.01f : 0.01f);
    float C_more_open = 0;
    if (!C_at(more_open, C_more_open)) break;
    d.P1 = more_open;
    d.C = C_more_open;
  }
  d.TakesUp = d.C * VP;
  d.Residual = needed - d.TakesUp;
  return d;
}

FanDuty fan_duty(float duct_system, const BalanceSettings& settings) {
  FanDuty fan;
  fan.DuctSystem = duct_system;
  for (const EquipmentLoss& e : settings.equipment) fan.Equipment += e.PressureDrop;
  fan.Margin = (fan.DuctSystem + fan.Equipment) * settings.MarginPct / 100.0f;
  fan.Total = fan.DuctSystem + fan.Equipment + fan.Margin;
  return fan;
}

bool proposes_anything(const BalanceResult& balance) {
  for (const Device& d : balance.devices)
    if (!d.resized.empty() || (!d.AtOutlet && d.damper.entered())) return true;
  return false;
}

PathPass pass_in_engine_units(const PathPass& pass) {
  const base::Units units = pass.air.units;
  if (!base::is_metric(units)) return pass;
  PathPass english = pass;
  const auto pressure = [units](float v) {
    return base::to_engine(base::Quantity::kPressure, v, units);
  };
  for (SectionResult& r : english.sections) {
    r.section = job::section_to_engine(r.section, units);
    r.drops = drops_in_engine_units(r.drops, units);
    r.StartDrop = pressure(r.StartDrop);
  }
  for (PathTotal& p : english.paths) p.Total = pressure(p.Total);
  english.air.units = base::Units::kEnglish;
  return english;
}

BalanceResult balance_job(const PathPass& job_pass, const fittings::FittingsData& data,
                          const BalanceSettings& settings) {
  // The engine's English throughout; the job's units come back where the
  // balance is shown and where the apply step writes the sections.
  const base::Units units = job_pass.air.units;
  const PathPass pass = pass_in_engine_units(job_pass);
  BalanceResult b = critical_path(pass);
  b.units = units;
  b.settings = settings;
  b.air = pass.air;
  b.fan = fan_duty(b.CriticalTotal, settings);
  for (const SectionResult& r : pass.sections) b.proposed.push_back(r.section);
  if (b.CriticalPath == 0 || pass.stop != PassStop::kEnd) return b;

  const Tree t = tree_of(pass);
  const auto n = static_cast<std::size_t>(t.N) + 1;
  std::vector<float> totals(t.path_at.size());
  for (std::size_t i = 0; i < t.path_at.size(); ++i)
    totals[i] = pass.paths[static_cast<std::size_t>(t.path_at[i] - 1)].Total;
  MaxTree tree(totals);
  auto best = [&](const Follower& f) { return tree.max(f.lo, f.hi); };

  // The devices: at every division, each follower below the highest.
  std::vector<int> device_at(n, -1);  // by first section
  for (int P = 1; P <= t.N; ++P) {
    const std::vector<Follower> fs = followers(t, P);
    if (fs.size() < 2) continue;
    const float highest =
        best({0, t.lo[static_cast<std::size_t>(P)], t.hi[static_cast<std::size_t>(P)]});
    for (const Follower& f : fs) {
      const float amount = highest - best(f);
      if (!(amount > 0.0f)) continue;
      Device d;
      d.AtOutlet = f.section == 0;
      d.Section = d.AtOutlet ? P : f.section;
      d.DivisionSection = P;
      d.TakesUp = amount;
      for (std::size_t i = f.lo; i < f.hi; ++i) d.Paths.push_back(t.path_at[i]);
      std::sort(d.Paths.begin(), d.Paths.end());
      if (!d.AtOutlet)
        device_at[static_cast<std::size_t>(d.Section)] = static_cast<int>(b.devices.size());
      b.devices.push_back(std::move(d));
    }
  }
  std::sort(b.devices.begin(), b.devices.end(), [](const Device& x, const Device& y) {
    return x.Section != y.Section ? x.Section < y.Section : x.AtOutlet < y.AtOutlet;
  });
  for (std::size_t i = 0; i < b.devices.size(); ++i)
    if (!b.devices[i].AtOutlet)
      device_at[static_cast<std::size_t>(b.devices[i].Section)] = static_cast<int>(i);

  // Each section's nearest device above it (the run it belongs to); the
  // critical route and runs tied with the highest have none.
  std::vector<int> run_of(n, -1);
  std::vector<std::vector<int>> run(b.devices.size());
  for (int S = 2; S <= t.N; ++S) {
    const auto s = static_cast<std::size_t>(S);
    const int prev = pass.sections[s - 1].section.PrevSectionNo;
    run_of[s] = device_at[s] >= 0 ? device_at[s] : run_of[static_cast<std::size_t>(prev)];
    if (run_of[s] >= 0) run[static_cast<std::size_t>(run_of[s])].push_back(S);
  }

  // The proposal, from the last device to the first.
  std::vector<OwnDrops> own(n);
  for (int S = 1; S <= t.N; ++S) {
    const SectionResult& r = pass.sections[static_cast<std::size_t>(S - 1)];
    own[static_cast<std::size_t>(S)] = own_drops(r.section, r.StartDrop);
  }
  std::vector<int> resize_index(n, -1);
  // The standard size last given to each section (its diameter or width):
  // a size that follows from a rounded velocity (Static Regain) comes back a
  // little off it (10 x 44 as 10 x 44.0061), and the next smaller size is
  // the one below the standard, not below that (44 again, for ever).
  std::vector<float> given(n, 0.0f);
  for (std::size_t k = b.devices.size(); k-- > 0;) {
    Device& d = b.devices[k];
    if (d.AtOutlet) continue;
    const auto c = static_cast<std::size_t>(d.Section);
    const auto P = static_cast<std::size_t>(d.DivisionSection);
    // The highest of the other followers at the division: the device's
    // paths may rise to it, no further.
    const float ceiling = std::max(tree.max(t.lo[P], t.lo[c]), tree.max(t.hi[c], t.hi[P]));
    // What its smaller ducts take up is the rise of its run's highest path
    // they give: the smaller ducts of a device above may later raise the
    // highest follower at the division, which its damper then takes up.
    const float run_best = tree.max(t.lo[c], t.hi[c]);
    using Entry = std::pair<float, int>;  // friction rate, section
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (const int S : run[k])
      queue.emplace(b.proposed[static_cast<std::size_t>(S - 1)].ActualFrictionRate, S);
    while (!queue.empty()) {
      const int S = queue.top().second;
      queue.pop();
      const auto s = static_cast<std::size_t>(S);
      job::Section next = b.proposed[s - 1];
      job::Section from = next;
      if (given[s] > 0.0f) (job::is_round(from.DuctShape) ? from.SizeA : from.SizeB) = given[s];
      float A = 0, B = 0;
      if (!next_smaller_size(from, A, B, units) || !resized_section(next, A, B)) continue;
      const float start = pass.sections[s - 1].StartDrop;
      if (!recompute_changed(next, data, pass.air, start, S == 1, units)) continue;
      if (!(next.ActualVelocity <= settings.VelocityLimit)) continue;
      const OwnDrops after = own_drops(next, start);
      const std::vector<Follower> fs = followers(t, S);
      // The follower that is highest now stays highest.
      float highest_before = kNone, highest_after = kNone, kept = kNone;
      for (const Follower& f : fs) {
        const float m = best(f);
        const float moved = m + delta_for(f, S, own[s], after);
        if (m > highest_before) {
          highest_before = m;
          kept = moved;
        }
        highest_after = std::max(highest_after, moved);
      }
      if (highest_after > kept) continue;
      const float rest = std::max(tree.max(t.lo[c], t.lo[s]), tree.max(t.hi[s], t.hi[c]));
      if (std::max(rest, highest_after) > ceiling) continue;
      for (const Follower& f : fs) tree.add(f.lo, f.hi, delta_for(f, S, own[s], after));
      own[s] = after;
      if (resize_index[s] < 0) {
        const job::Section& old = pass.sections[s - 1].section;
        resize_index[s] = static_cast<int>(d.resized.size());
        d.resized.push_back({S, old.SizeA, old.SizeB, 0, 0, old.ActualVelocity, 0});
      }
      Resize& r = d.resized[static_cast<std::size_t>(resize_index[s])];
      r.NewSizeA = next.SizeA;
      r.NewSizeB = next.SizeB;
      r.NewVelocity = next.ActualVelocity;
      b.proposed[s - 1] = next;
      given[s] = job::is_round(next.DuctShape) ? A : B;
      queue.emplace(next.ActualFrictionRate, S);
    }
    std::sort(d.resized.begin(), d.resized.end(),
              [](const Resize& x, const Resize& y) { return x.Section < y.Section; });
    d.ResizedTakesUp = tree.max(t.lo[c], t.hi[c]) - run_best;
  }

  // What is left at every device after the proposal, and its damper.
  for (std::size_t i = 0; i < t.path_at.size(); ++i) {
    PathBalance& p = b.paths[static_cast<std::size_t>(t.path_at[i] - 1)];
    p.ProposedTotal = tree.max(i, i + 1);
  }
  for (Device& d : b.devices) {
    const auto P = static_cast<std::size_t>(d.DivisionSection);
    const float highest = tree.max(t.lo[P], t.hi[P]);
    const auto c = static_cast<std::size_t>(d.Section);
    const float own_best = d.AtOutlet ? tree.max(t.lo[P], t.lo[P] + 1) : tree.max(t.lo[c], t.hi[c]);
    d.Left = std::max(0.0f, highest - own_best);
    const job::Section& s = b.proposed[c - 1];
    job::Section copy = s;
    const sizing::Geometry geometry = sizing::present_size(copy, c == 1);
    if (!geometry.ok()) continue;
    const fittings::SectionGeometry fg = sizing::fitting_geometry_of(copy, geometry, pass.air);
    d.VelocityPressure = sizing::velocity_pressure(fg.V);
    // A terminal damper at the outlet: no numbered fitting in the duct
    // stands for it, so none is set and all it takes is left on its paths.
    if (d.AtOutlet) {
      for (const int path : d.Paths) b.paths[static_cast<std::size_t>(path - 1)].Residual += d.Left;
      continue;
    }
    // A damper of the type already in the section (an earlier balance) is
    // set anew for its own loss and what is left, not joined by a second.
    int held = 0;
    if (d.Left >= settings.Threshold) {
      const int type = damper_type(s, settings);
      for (int slot = 1; slot <= std::min(s.AshraeFittingCount, job::kMaxFittings); ++slot) {
        const job::FittingSlot& f = s.fittings[static_cast<std::size_t>(slot)];
        if (f.FittingGroup == 7 && f.FittingNumber == type) held = slot;
      }
    }
    const float held_loss =
        held ? s.fittings[static_cast<std::size_t>(held)].C * d.VelocityPressure : 0.0f;
    d.damper = damper_for(data, s, fg, d.VelocityPressure, d.Left + held_loss, settings);
    d.damper.Slot = held;
    const float left = d.damper.entered() ? d.damper.Residual : d.Left;
    for (const int path : d.Paths) b.paths[static_cast<std::size_t>(path - 1)].Residual += left;
  }
  return b;
}

std::string apply_balance(job::WorkFile& work, const std::filesystem::path& folder,
                          const fittings::FittingsData& data, const BalanceResult& balance) {
  std::string records = work.read_records(1, static_cast<int>(work.record_count()));
  std::vector<job::Section> changed = balance.proposed;
  std::vector<bool> touched(changed.size() + 1, false);
  for (const Device& d : balance.devices)
    for (const Resize& r : d.resized) touched[static_cast<std::size_t>(r.Section)] = true;
  for (const Device& d : balance.devices) {
    if (d.AtOutlet || !d.damper.entered()) continue;
    job::Section& s = changed[static_cast<std::size_t>(d.Section - 1)];
    if (d.damper.Slot == 0 && s.AshraeFittingCount >= job::kMaxFittings)
      return "Section " + std::to_string(d.Section) + " already holds " +
             std::to_string(job::kMaxFittings) + " numbered fittings: no room for its damper";
    const int n = d.damper.Slot ? d.damper.Slot : ++s.AshraeFittingCount;
    job::FittingSlot& slot = s.fittings[static_cast<std::size_t>(n)];
    slot = {};
    slot.FittingGroup = 7;
    slot.FittingNumber = d.damper.FittingNumber;
    slot.P = {0, d.damper.P1, d.damper.P2, d.damper.P3, 0, 0};
    // Its coefficients as fitting entry computes them beside the others (a
    // junction in the section gives it a branch coefficient too); the
    // other slots keep what they hold.
    job::Section computed = s;
    const sizing::Geometry g = sizing::present_size(computed, d.Section == 1);
    if (!g.ok()) return "Section " + std::to_string(d.Section) + " cannot be computed";
    fittings::FtgCalcsState state;
    fittings::FTGCALCS(data, state, computed,
                       sizing::fitting_geometry_of(computed, g, balance.air));
    slot = computed.fittings[static_cast<std::size_t>(n)];
    touched[static_cast<std::size_t>(d.Section)] = true;
  }
  bool any = false;
  for (std::size_t S = 1; S < touched.size(); ++S) {
    if (!touched[S]) continue;
    any = true;
    const std::string group =
        job::section_group_text(job::section_from_engine(changed[S - 1], balance.units));
    const auto at =
        static_cast<std::size_t>(job::section_record(static_cast<int>(S)) - 1) * job::kRecordLength;
    if (records.size() < at + group.size()) records.resize(at + group.size(), ' ');
    records.replace(at, group.size(), group);
  }
  if (!any) return "nothing to apply: no smaller duct and no damper is proposed";
  const PathPass after = path_pass_in_memory(records, Refresh::kWriteRecords);
  if (after.stop != PassStop::kEnd) return "The balanced job cannot be computed - " + after.message;
  if (std::string error = platform::write_file_atomically(folder / job::kWorkFileName, records);
      !error.empty())
    return error;
  std::string error = work.open(folder);
  return error.empty() ? "" : "balanced, but the work file cannot be opened again - " + error;
}

}  // namespace qavo::reports
