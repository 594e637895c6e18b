#include "reports/path_pass.h"

#include <cmath>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "fittings/ftgcalcs.h"
#include "job/paths.h"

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

Recomputed recompute_section(job::Section& section, const sizing::JobAir& air, float path_start,
                             bool first_section) {
  Recomputed r;
  const sizing::Geometry g = sizing::present_size(section, first_section);
  if (!g.ok()) {
    r.refusal = g.refusal;
    return r;
  }
  const fittings::FittingSums sums = fittings::coefficient_sums(section);
  r.drops = sizing::pressure_drops(section, g, air, path_start,
                                   [&sums](const fittings::SectionGeometry&) { return sums; });
  sizing::keep_panel_rounding(section);
  r.finite = results_have_values(section, r.drops);
  return r;
}

PathPass path_pass(job::WorkFile& work, Refresh refresh) {
  PathPass pass;
  const job::JobHeader header = work.read_header();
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

  auto stop = [&pass](PassStop why, int S, std::string message) {
    pass.stop = why;
    pass.StopSection = S;
    pass.message = std::move(message);
  };

  PathTotal open;  // the path being accumulated
  float running = 0;
  for (int S = 1; S <= N; ++S) {
    std::string stored;  // the record as read: an unchanged one is not written again
    std::optional<job::Section> read = work.read_whole_section(S, &stored);
    // A section never entered (an addition left early) is blank in the file:
    // it has no previous section yet, which is what the engineer must be told.
    if (!read && work.record_count() >= job::section_record(S) &&
        stored.find_first_not_of(' ') == std::string::npos) {
      stop(PassStop::kNoPrevious, S, "Previous section number missing for " + section_text(S) + "!");
      return pass;
    }
    if (!read) {
      stop(PassStop::kUnreadable, S, section_text(S) + " cannot be read back from the work file!");
      return pass;
    }
    job::Section& section = *read;
    SectionResult result;
    result.BeginsPath = job::begins_path(S, section.PrevSectionNo);
    if (S == 1) {
      open = PathTotal{1, 1, 0, 0};
      running = 0;
    } else if (result.BeginsPath) {
      result.TakeOffSection = job::take_off_section(S, section.PrevSectionNo);
      if (result.TakeOffSection == 0) {
        stop(PassStop::kNoPrevious, S, "Previous section number missing for " + section_text(S) + "!");
        return pass;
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
      const std::string why = r.refusal != sizing::Refusal::kNone
                                  ? sizing::refusal_message(r.refusal)
                                  : std::string("its stored values give no result");
      stop(PassStop::kNotComputable, S, section_text(S) + ": " + why);
      return pass;
    }
    if (refresh == Refresh::kWriteRecords) {
      if (const std::string error = work.write_section_record(section, stored); !error.empty()) {
        stop(PassStop::kWriteFailed, S, section_text(S) + " not saved - " + error);
        return pass;
      }
    }
    running = section.PathPressureDrop;
    values[static_cast<std::size_t>(S)] = {section.PathPressureDrop,
                                           section.BranchPathPressureDrop};
    open.LastSection = S;
    result.drops = r.drops;
    result.section = std::move(section);
    pass.sections.push_back(std::move(result));
  }
  open.Total = running;
  pass.paths.push_back(open);
  pass.OpenPathNo = 0;
  pass.OpenPathStart = 0;
  return pass;
}

}  // namespace qavo::reports
