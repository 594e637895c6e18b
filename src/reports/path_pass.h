// The results layer shared by the results display, the printed report, the
// parts list and the exports: the path pass over the work file and the
// recomputation of one stored section.
//
// The path pass reads every section record (and its fitting records) once,
// in section order; groups the sections into duct paths through job/paths.h;
// recomputes each section from its stored inputs with the sizing core, the
// same functions section entry sizes a kept section with (present_size,
// pressure_drops; the fitting coefficients are the stored ones, summed by
// fittings::coefficient_sums, never computed again); and, unless asked not
// to, writes each refreshed section record back through the work file's own
// record writer (record 4*S only, and only when its text changed; the
// fitting records stay as they are).
//
// Typical use (the display pages through pass.paths and pass.sections; the
// report prints the same values):
//
//   job::WorkFile work;  work.open(ctx.machine.work_dir);
//   const PathPass pass = path_pass(work);
//   if (pass.stop == PassStop::kNoSections) -> "No Data!"
//   for (const PathTotal& p : pass.paths)      p.PathNo, p.FirstSection, p.Total
//   for (const SectionResult& r : pass.sections)   r.section.SectionNo == index + 1
//   if (pass.stop != PassStop::kEnd) -> show pass.message when the output
//     reaches section pass.StopSection (paths before it are complete).
//
// Values are kept at full precision within the pass; the records hold them
// rounded to their fields. A path's start is job::path_start_drop of the
// section it leaves, taken from the values this pass computed for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "job/section.h"
#include "job/workfile.h"
#include "sizing/sizing_core.h"

namespace qavo::reports {

// One section recomputed from its stored values.
struct Recomputed {
  sizing::Refusal refusal = sizing::Refusal::kNone;
  sizing::PressureDrops drops;  // VelocityPressure, FrictionLoss, MainPressureDrop, ...
  bool ok() const { return refusal == sizing::Refusal::kNone && finite; }
  bool finite = true;  // false when a stored value gives a result without a value
};

// Recomputes a stored section in place, kept at its size as in Change mode:
// its sizes, ActualVelocity, ActualFrictionRate, BranchPathPressureDrop and
// PathPressureDrop (path_start plus its main drop) are renewed, a round
// diameter is kept to 0.01 in. and the friction rate to 0.01 as section entry
// keeps them. first_section is true for section 1 (Static Regain derives its
// diameter from its velocity). A section that is not ok() may be left part
// way. The section, path_start and the drops are in
// the job's units (in. water or Pa, air.units says).
// The engine's drops (in. water, in. water/100 ft) in the job's units, and
// back.
sizing::PressureDrops drops_in_units(sizing::PressureDrops drops, base::Units units);
sizing::PressureDrops drops_in_engine_units(sizing::PressureDrops drops, base::Units units);

Recomputed recompute_section(job::Section& section, const sizing::JobAir& air, float path_start,
                             bool first_section);

// One section as the pass left it.
struct SectionResult {
  job::Section section;          // the refreshed values (what the record now holds, unrounded)
  sizing::PressureDrops drops;   // of the recomputation
  int PathNo = 0;                // the path the section belongs to, from 1
  bool BeginsPath = false;       // section 1 or the first section of a branch
  int TakeOffSection = 0;        // a branch: the section it leaves; else 0
  float StartDrop = 0;           // path pressure drop before the section, in. water
  // After the section: section.PathPressureDrop.
};

// A finished path.
struct PathTotal {
  int PathNo = 0;        // 1, 2, ... in the order of the first sections
  int FirstSection = 0;  // PathStart of the path
  int LastSection = 0;   // the section before the next path begins (or the last one)
  float Total = 0;       // path pressure drop at its end, in. water
};

enum class PassStop {
  kEnd,               // every section recomputed
  kNoSections,        // LastSectionNo is 0: "No Data!"; nothing read or written
  kNoPrevious,        // a section after the first has no usable previous section
  kUnreadable,        // a section's records cannot be read back
  kNotComputable,     // a section's stored values give no result
  kWriteFailed,       // a refreshed record could not be written
};

struct PathPass {
  sizing::JobAir air;                   // from the job's design parameters
  int LastSectionNo = 0;
  std::vector<SectionResult> sections;  // sections[S - 1] for S = 1 .. reached
  std::vector<PathTotal> paths;         // paths[k - 1] is path k; finished paths only
  PassStop stop = PassStop::kEnd;
  int StopSection = 0;   // the section the pass stopped at (0 at kEnd, kNoSections)
  std::string message;   // the message for the stop, as the screen shows it ("" at kEnd)
  // The path in progress when the pass stopped, not listed in paths: its
  // number and first section (0 when none).
  int OpenPathNo = 0;
  int OpenPathStart = 0;
  // The work file could only be read: the records the pass would have
  // refreshed keep their stored values (the results here are recomputed).
  bool not_refreshed = false;
};

// The message row's word for a pass with not_refreshed.
inline constexpr const char* kNotRefreshedMessage =
    "Read-only job: the stored path drops were not refreshed (press any key)";

// A section record on file that is all blanks was never entered (an
// addition left early): it has no previous section yet.
bool never_entered(std::string_view stored_record);
// The messages for a section S that cannot be taken: without a previous
// section, and with records that cannot be read back.
std::string no_previous_message(int S);
std::string unreadable_message(int S);

enum class Refresh { kWriteRecords, kReadOnly };

// Runs the path pass over the open work file (its header, then sections 1 to
// LastSectionNo). With kWriteRecords every section reached is written back
// before the next one is read; the sections before a stop keep their
// refreshed records. A work file opened for reading only is not written:
// the pass is as with kReadOnly, and not_refreshed says whether a record
// would have changed.
PathPass path_pass(job::WorkFile& work, Refresh refresh = Refresh::kWriteRecords);

// The section records a pass changed: their section numbers in order, and
// what each held before, kRecordLength bytes each in the same order.
struct ChangedRecords {
  std::vector<int> sections;
  std::string before;
};

// The same pass over a work file's records held in memory (record n at
// (n - 1) * kRecordLength): with kWriteRecords each refreshed section record
// is put into `records`, and `changed`, when given, receives every section
// whose record changed with the text it held before. What replaces a whole
// file (the balance's proposal) recomputes its records here first.
PathPass path_pass_in_memory(std::string& records, Refresh refresh,
                             ChangedRecords* changed = nullptr);

}  // namespace qavo::reports
