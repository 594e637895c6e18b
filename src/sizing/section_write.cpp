// Section entry and the work file: what a section starts from (its stored
// texts, the path drop of its previous section) and writing it when accepted.
#include <array>

#include "job/paths.h"
#include "sizing/section_entry_state.h"

namespace qavo::sizing::entry {

namespace {

// The path drops of a previous section: as computed in this entry when it
// was sized here (the stored text is rounded to 0.001 in. water, which would
// add up along a long path), else as stored.
job::PathValues path_values(const Entry& e, int P) {
  const auto& computed = e.computed[static_cast<std::size_t>(P)];
  if (computed) return *computed;
  return e.work.read_path_values(P);
}

}  // namespace

float path_start_value(const Entry& e, int S, int PrevSectionNo) {
  if (S <= 1 || PrevSectionNo < 1 || PrevSectionNo >= S) return 0.0f;
  return job::path_start_drop(S, PrevSectionNo, path_values(e, PrevSectionNo));
}

// The form shows a stored section's fields as written, not as numbers read
// back (a stored "1200.0" stays "1200.0").
void item_texts_from_record(Entry& e, int S) {
  using job::SectionField;
  e.item_text[1] = e.work.read_section_field_text(S, SectionField::kAirFlow);
  e.item_text[2] = e.work.read_section_field_text(S, SectionField::kDuctLength);
  e.item_text[4] = e.work.read_section_field_text(S, SectionField::kSizeA);
  e.item_text[5] = e.work.read_section_field_text(S, SectionField::kSizeB);
}

// Writes the sized section, then LastSectionNo when it grew. A failed write
// puts back what the section's records held, so the work file keeps
// everything accepted before.
std::string write_section(Entry& e) {
  const long first = job::section_record(e.sized.SectionNo);
  std::array<std::string, 4> before;
  for (long r = 0; r < 4; ++r) before[static_cast<std::size_t>(r)] = e.work.read_record(first + r);
  std::string error = e.work.write_section(e.sized);
  if (error.empty() && e.sized.SectionNo > e.LastSectionNo) {
    error = e.work.write_last_section_no(e.sized.SectionNo);
    if (error.empty()) e.LastSectionNo = e.sized.SectionNo;
  }
  if (!error.empty()) {
    for (long r = 0; r < 4; ++r) e.work.write_record(first + r, before[static_cast<std::size_t>(r)]);
    return error;
  }
  e.computed[static_cast<std::size_t>(e.sized.SectionNo)] =
      job::PathValues{e.sized.PathPressureDrop, e.sized.BranchPathPressureDrop};
  return error;
}

}  // namespace qavo::sizing::entry
