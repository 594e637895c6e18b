#include "reports/path_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "base/numbers.h"
#include "fittings/ftgcalcs.h"
#include "job/paths.h"
#include "job/section_units.h"

namespace qavo::reports {

namespace {

std::string section_text(int S) { return "Section" + base::number_text(static_cast<float>(S)); }

bool results_have_values(const job::Section& s, const sizing::PressureDrops& d) {
  for (const float v : {d.VelocityPressure, d.FittingLoss, d.FrictionLoss, d.MainPressureDrop,
                        d.BranchPressureDrop, s.PathPressureDrop, s.BranchPathPressureDrop,
                        s.ActualVelocity, s.ActualFrictionRate, s.SizeA, s.SizeB})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

namespace {

sizing::PressureDrops converted_drops(sizing::PressureDrops d, bool to_metric) {
  using base::Quantity;
  const auto convert = [to_metric](Quantity q, float v) {
    return to_metric ? base::to_metric(q, v) : base::to_english(q, v);
  };
  for (float* pressure : {&d.VelocityPressure, &d.FittingLoss, &d.FrictionLoss, &d.MainPressureDrop,
                          &d.BranchPressureDrop})
    *pressure = convert(Quantity::kPressure, *pressure);
  d.FrictionRate = convert(Quantity::kFrictionRate, d.FrictionRate);
  d.FrictionRateUsed = convert(Quantity::kFrictionRate, d.FrictionRateUsed);
  return d;
}

}  // namespace

sizing::PressureDrops drops_in_units(sizing::PressureDrops d, base::Units units) {
  return base::is_metric(units) ? converted_drops(d, true) : d;
}

sizing::PressureDrops drops_in_engine_units(sizing::PressureDrops d, base::Units units) {
  return base::is_metric(units) ? converted_drops(d, false) : d;
}

bool never_entered(std::string_view stored) {
  return !stored.empty() && stored.find_first_not_of(' ') == std::string_view::npos;
}

std::string no_previous_message(int S) {
  return "Previous section number missing for " + section_text(S) + "!";
}

std::string unreadable_message(int S) {
  return section_text(S) + " cannot be read back from the work file!";
}

Recomputed recompute_section(job::Section& section, const sizing::JobAir& air, float path_start,
                             bool first_section) {
  Recomputed r;
  // The engine's English; a metric section comes back in its own units (an
  // English one is recomputed where it is, without copies).
  const bool metric = base::is_metric(air.units);
  std::optional<job::Section> converted;
  if (metric) converted = job::section_to_engine(section, air.units);
  job::Section& english = metric ? *converted : section;
  const sizing::Geometry g = sizing::present_size(english, first_section);
  if (!g.ok()) {
    r.refusal = g.refusal;
    return r;
  }
  const fittings::FittingSums sums = fittings::coefficient_sums(english);
  r.drops = sizing::pressure_drops(
      english, g, air, base::to_engine(base::Quantity::kPressure, path_start, air.units),
      [&sums](const fittings::SectionGeometry&) { return sums; });
  sizing::keep_panel_rounding(english, air.units);
  if (metric) section = job::section_from_engine(english, air.units);
  r.drops = drops_in_units(r.drops, air.units);
  r.finite = results_have_values(section, r.drops);
  return r;
}

PathPass path_pass_in_memory(std::string& records, Refresh refresh,
                             ChangedRecords* changed_records) {
  PathPass pass;
  const job::JobHeader header = job::header_in(records);
  pass.air = sizing::job_air(header.design());
  pass.LastSectionNo = header.LastSectionNo;
  const int N = header.LastSectionNo;
  if (N <= 0) {
    pass.stop = PassStop::kNoSections;
    return pass;
  }
  pass.sections.reserve(static_cast<std::size_t>(N));
  // The path values computed so far, by section number, for the branches
  // that leave them.
  std::vector<job::PathValues> values(static_cast<std::size_t>(N) + 1);
  ChangedRecords unused;
  ChangedRecords& changed = changed_records ? *changed_records : unused;

  auto stop = [&pass](PassStop why, int S, std::string message) {
    pass.stop = why;
    pass.StopSection = S;
    pass.message = std::move(message);
  };

  PathTotal open;  // the path being accumulated
  float running = 0;
  for (int S = 1; S <= N; ++S) {
    const std::string_view stored = job::record_in(records, job::section_record(S));
    // Read and recomputed where the pass keeps it: a section is large. A
    // refresh takes the record's texts apart as they are read.
    SectionResult& result = pass.sections.emplace_back();
    job::Section& section = result.section;
    job::StoredSectionRecord stored_texts;
    if (!job::whole_section_in(records, S, section,
                               refresh == Refresh::kWriteRecords ? &stored_texts : nullptr)) {
      pass.sections.pop_back();
      // A section never entered has no previous section yet, which is what
      // the engineer must be told.
      if (never_entered(stored))
        stop(PassStop::kNoPrevious, S, no_previous_message(S));
      else
        stop(PassStop::kUnreadable, S, unreadable_message(S));
      break;
    }
    result.BeginsPath = job::begins_path(S, section.PrevSectionNo);
    if (S == 1) {
      open = PathTotal{1, 1, 0, 0};
      running = 0;
    } else if (result.BeginsPath) {
      result.TakeOffSection = job::take_off_section(S, section.PrevSectionNo);
      if (result.TakeOffSection == 0) {
        pass.sections.pop_back();
        stop(PassStop::kNoPrevious, S, no_previous_message(S));
        break;
      }
      open.Total = running;
      pass.paths.push_back(open);
      open = PathTotal{open.PathNo + 1, S, 0, 0};
      const int P = result.TakeOffSection;
      running = job::path_start_drop(S, P, values[static_cast<std::size_t>(P)]);
    }
    pass.OpenPathNo = open.PathNo;
    pass.OpenPathStart = open.FirstSection;

    result.PathNo = open.PathNo;
    result.StartDrop = running;
    const Recomputed r = recompute_section(section, pass.air, running, S == 1);
    if (!r.ok()) {
      pass.sections.pop_back();
      const std::string why = r.refusal != sizing::Refusal::kNone
                                  ? sizing::refusal_message(r.refusal)
                                  : std::string("its stored values give no result");
      stop(PassStop::kNotComputable, S, section_text(S) + ": " + why);
      break;
    }
    if (refresh == Refresh::kWriteRecords) {
      // Only the fields that changed are formatted again; the record is
      // what section_record_text would make of the section.
      std::array<char, job::kRecordLength> text;
      std::copy(stored.begin(), stored.end(), text.begin());
      if (job::refresh_section_record(section, text, &stored_texts)) {
        changed.sections.push_back(S);
        changed.before.append(stored);
        const auto at = static_cast<std::size_t>(job::section_record(S) - 1) * job::kRecordLength;
        std::copy(text.begin(), text.end(), records.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    running = section.PathPressureDrop;
    values[static_cast<std::size_t>(S)] = {section.PathPressureDrop,
                                           section.BranchPathPressureDrop};
    open.LastSection = S;
    result.drops = r.drops;
  }
  if (pass.stop == PassStop::kEnd) {
    open.Total = running;
    pass.paths.push_back(open);
    pass.OpenPathNo = 0;
    pass.OpenPathStart = 0;
  }
  return pass;
}

PathPass path_pass(job::WorkFile& work, Refresh refresh) {
  // Every record of the job in one read, and none past its end marker (a
  // damaged or sparse file may be gigabytes long); the sections are decoded
  // from it, and their refreshed records are written back together in one
  // write.
  const job::JobHeader header = job::header_in(work.read_records(1, 3));
  std::string records = work.read_records(
      1, static_cast<int>(std::min(work.record_count(), job::end_marker_record(header.LastSectionNo))));
  // The section records whose text changed, already put into `records`, and
  // what they held before, to put back when the write fails.
  ChangedRecords changed;
  PathPass pass = path_pass_in_memory(records, refresh, &changed);
  if (changed.sections.empty()) return pass;
  // A job that may only be read is shown and printed from the recomputation.
  if (!work.writable()) {
    pass.not_refreshed = true;
    return pass;
  }

  // One write from the first changed record to the last; the records between
  // go back as they were read, so only the changed ones change.
  const long first = job::section_record(changed.sections.front());
  const long last = job::section_record(changed.sections.back());
  const auto span_at = static_cast<std::size_t>(first - 1) * job::kRecordLength;
  const auto span_length = static_cast<std::size_t>(last - first + 1) * job::kRecordLength;
  const std::string_view span = std::string_view(records).substr(span_at, span_length);
  const std::string error = work.write_records(first, span);
  if (error.empty()) return pass;

  // Nothing of the refresh is kept: the file goes back to what it held (as
  // far as it still takes a write), and the pass ends at the first section
  // it could not save, as if it had stopped there. The sections before it
  // needed no refreshing.
  for (std::size_t k = 0; k < changed.sections.size(); ++k) {
    const auto at =
        static_cast<std::size_t>(job::section_record(changed.sections[k]) - 1) * job::kRecordLength;
    const std::string_view before =
        std::string_view(changed.before).substr(k * job::kRecordLength, job::kRecordLength);
    std::copy(before.begin(), before.end(), records.begin() + static_cast<std::ptrdiff_t>(at));
  }
  (void)work.write_records(first, span);
  const int F = changed.sections.front();
  const SectionResult& at = pass.sections[static_cast<std::size_t>(F - 1)];
  pass.OpenPathNo = at.PathNo;
  pass.OpenPathStart = at.PathNo == 1 ? 1 : pass.paths[static_cast<std::size_t>(at.PathNo - 2)].LastSection + 1;
  pass.paths.resize(static_cast<std::size_t>(at.PathNo - 1));
  pass.sections.resize(static_cast<std::size_t>(F - 1));
  pass.stop = PassStop::kWriteFailed;
  pass.StopSection = F;
  pass.message = section_text(F) + " not saved - " + error;
  return pass;
}

}  // namespace qavo::reports
