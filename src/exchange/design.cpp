#include "exchange/design.h"

#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "fittings/fitting_numbers.h"
#include "fittings/ftgcalcs.h"
#include "job/paths.h"
#include "job/section_units.h"
#include "reports/path_pass.h"
#include "sizing/new_section.h"

namespace qavo::exchange {

namespace {

// The method and design value of a section as the method box (F3) or the
// design-value window (F6) would leave them; a value that is the one the
// section starts with changes nothing, as Enter would leave it.
void choose_method(const DesignSection& d, job::Section& in) {
  const int method = d.SizingMethod.value_or(in.SizingMethod);
  const bool changed = method != in.SizingMethod;
  in.SizingMethod = method;
  if (method == job::kEqualFriction) {
    if (d.DesignFrictionRate && (changed || *d.DesignFrictionRate != in.DesignFrictionRate)) {
      in.DesignFrictionRate = *d.DesignFrictionRate;
    } else if (!d.DesignFrictionRate && d.DesignVelocity &&
               (changed || *d.DesignVelocity != in.DesignVelocity)) {
      in.DesignVelocity = *d.DesignVelocity;
      in.DesignFrictionRate = 0;  // derived from the velocity when sized
    }
  } else if (d.DesignVelocity && (changed || *d.DesignVelocity != in.DesignVelocity)) {
    in.DesignVelocity = *d.DesignVelocity;
    // The upstream velocity a Static Regain system starts from.
    if (method == job::kStaticRegain) in.ActualVelocity = *d.DesignVelocity;
  }
}

}  // namespace

std::string size_design(const Design& design, const fittings::FittingsData& data,
                        job::WorkFile& work) {
  job::JobHeader header = design.header;
  header.LastSectionNo = 0;
  if (std::string error = work.write_header(header); !error.empty()) return error;
  const sizing::JobAir air = sizing::job_air(header.design());
  const int application = header.design().Application;
  // A metric design is held in its units, as section entry holds a metric
  // job's, and converted to the engine's English only to be sized.
  const base::Units units = header.units();

  sizing::NewEntryCarry carry;
  fittings::FtgCalcsState ftg;
  float DesignPressureDrop = 0;
  float narrow = 0;  // the preferred narrow dimension on the form
  // The path drops of the sections written, as stored (in the job's units).
  std::vector<job::PathValues> computed(design.sections.size() + 1);
  job::Section in;
  in.SectionRoughness = job::kRoughnessJobStandard;
  for (const DesignSection& d : design.sections) {
    const int S = d.SectionNo;
    auto problem = [&](const std::string& what) { return d.place + ": " + what; };
    sizing::clear_fittings(in);
    const int take_off = job::take_off_section(S, d.PrevSectionNo);
    sizing::link_new_section(
        in, S, d.PrevSectionNo,
        take_off != 0 ? work.read_section_key_fields(take_off).ActualVelocity : 0.0f);

    choose_method(d, in);
    if (in.SizingMethod == job::kMethodNone)
      return problem("needs a method (section 1 has none to take from a previous section)");
    if (d.DesignPressureDrop) DesignPressureDrop = *d.DesignPressureDrop;
    if (d.DuctShape) in.DuctShape = *d.DuctShape;
    if (in.DuctShape == job::kShapeNone)
      return problem("needs a shape (section 1 has none to take from a previous section)");
    if (d.PreferredNarrow) narrow = *d.PreferredNarrow;
    if (job::sized_by_width(in.DuctShape) && narrow == 0.0f)
      return problem("a rectangular or flat-oval section needs its preferred narrow dimension");
    if (d.SectionRoughness) in.SectionRoughness = *d.SectionRoughness;
    if (d.FlexCompressionPct) in.FlexCompressionPct = *d.FlexCompressionPct;
    in.FittingEqLength = d.FittingEqLength;
    in.FittingCSum = d.FittingCSum;
    in.FittingDirectDrop = d.FittingDirectDrop;
    for (std::size_t n = 0; n < d.fittings.size() && n < job::kMaxFittings; ++n)
      in.fittings[n + 1] = d.fittings[n];
    in.AshraeFittingCount =
        static_cast<int>(std::min<std::size_t>(d.fittings.size(), job::kMaxFittings));
    if (std::string why = sizing::fitting_refusal(in, application); !why.empty())
      return problem(why);
    in.AirFlow = d.AirFlow;
    in.DuctLength = d.DuctLength;
    in.SizeA = narrow;
    in.SizeB = 0;

    const float path_start = base::to_engine(
        base::Quantity::kPressure,
        S > 1 && d.PrevSectionNo >= 1 && d.PrevSectionNo < S
            ? job::path_start_drop(S, d.PrevSectionNo,
                                   computed[static_cast<std::size_t>(d.PrevSectionNo)])
            : 0.0f,
        units);
    {
      // The rate is fixed in English and kept in the job's units, the carry
      // in the English of that, as section entry keeps them.
      job::Section english = job::section_to_engine(in, units);
      if (const sizing::Refusal r = sizing::fix_design_friction_rate(english, S, carry);
          r != sizing::Refusal::kNone)
        return problem(sizing::refusal_message(r, units));
      in.DesignFrictionRate = job::section_from_engine(english, units).DesignFrictionRate;
      if (carry.rate_derived_in == S)
        carry.derived_rate = job::section_to_engine(in, units).DesignFrictionRate;
    }
    job::Section s = job::section_to_engine(in, units);
    const sizing::FittingCalculation fitting_sums = [&](const fittings::SectionGeometry& geometry) {
      return sizing::entry_fitting_sums(data, ftg, s, geometry);
    };
    sizing::SizingConditions entry;
    entry.FirstSection = S == 1;
    entry.DesignPressureDrop = base::to_engine(base::Quantity::kPressure, DesignPressureDrop, units);
    entry.PathStart = path_start;
    const sizing::SizeProposal proposal = sizing::size_section(s, entry, air, fitting_sums);
    if (!proposal.ok()) return problem(sizing::refusal_message(proposal.refusal, units));
    const sizing::Geometry g = sizing::accept_standard_size(s, proposal);
    if (!g.ok()) return problem(sizing::refusal_message(g.refusal, units));
    sizing::finish_sizing(s, g, air, path_start, fitting_sums);
    for (int n = 1; n <= s.AshraeFittingCount; ++n) {
      const job::FittingSlot& f = s.fittings[static_cast<std::size_t>(n)];
      if (f.not_computed)
        return problem("fitting " + fittings::fitting_number_text(f.FittingGroup, f.FittingNumber) +
                       " cannot be computed with these values (its C would be 0)");
    }
    const job::Section sized = job::section_from_engine(s, units);
    if (std::string error = work.write_section(sized, S); !error.empty()) return error;
    computed[static_cast<std::size_t>(S)] = {sized.PathPressureDrop, sized.BranchPathPressureDrop};
    in = sized;
  }
  return work.write_end_marker(static_cast<int>(design.sections.size()));
}

std::string check_fitting_values(const Design& design, const fittings::ScreensData& screens) {
  for (const DesignSection& d : design.sections) {
    for (const job::FittingSlot& f : d.fittings) {
      // A metric design's values are checked against the metric twin's ranges.
      const int twin = base::is_metric(design.header.units()) ? fittings::kMetricScreenOffset : 0;
      const auto screen = screens.value_screen(
          fittings::value_screen_number(f.FittingGroup, f.FittingNumber) + twin);
      if (!screen) continue;  // no such fitting: its calculation says so when sized
      const std::string fitting =
          d.place + ": fitting " + fittings::fitting_number_text(f.FittingGroup, f.FittingNumber);
      for (int m = 1; m <= 4; ++m) {
        const float v = f.P[static_cast<std::size_t>(m)];
        if (m > screen->value_count()) {
          if (v != 0.0f)
            return fitting + " takes " + std::to_string(screen->value_count()) +
                   " value(s); value " + std::to_string(m) + " is " + base::shortest_digits(v);
          continue;
        }
        const fittings::ValueField& field =
            screen->descriptor.fields[static_cast<std::size_t>(m - 1)];
        if (field.max > 0 && (v < field.min || v > field.max))
          return fitting + " value " + std::to_string(m) + " (" + screen->value_name(m) + ") is " +
                 base::shortest_digits(v) + "; its value screen takes " +
                 base::shortest_digits(field.min) + " to " + base::shortest_digits(field.max);
      }
    }
  }
  return "";
}

std::string write_stored_job(const StoredJob& job, job::WorkFile& work) {
  if (std::string error = work.write_header(job.header); !error.empty()) return error;
  // Every section's records and the end marker in one write.
  std::string records;
  records.reserve((job.sections.size() * 4 + 1) * job::kRecordLength);
  for (const job::Section& s : job.sections) records += job::section_group_text(s);
  records.append(job::kRecordLength, ' ');
  if (std::string error = work.write_records(job::section_record(1), records); !error.empty())
    return error;
  // The pass checks that every section can be computed as it stands; the
  // records stay as given, as the work file they came from held them.
  const reports::PathPass pass = reports::path_pass(work, reports::Refresh::kReadOnly);
  if (pass.stop != reports::PassStop::kEnd)
    return "sections[" + std::to_string(pass.StopSection - 1) + "]: " + pass.message;
  return "";
}

}  // namespace qavo::exchange
