// The duct-path structure of a job, from the previous-section links alone.
// Sections are numbered 1..N in entry order. Section 1 begins path 1; a
// section S > 1 continues the current path when its PrevSectionNo is S - 1,
// and otherwise begins the next path: a branch taking off from section
// PrevSectionNo. Paths are numbered in the order of their first sections.
//
// Section entry, review/change and the results pass all count paths through
// this module; nothing else does.
#pragma once

#include <span>
#include <vector>

#include "job/workfile.h"

namespace qavo::job {

// True when section S begins a path (section 1, or a branch).
constexpr bool begins_path(int S, int PrevSectionNo) { return S == 1 || PrevSectionNo != S - 1; }

// The section a branch takes off from: PrevSectionNo when S begins a branch
// from an earlier section, 0 when S continues its path, is section 1, or has
// no usable previous section.
constexpr int take_off_section(int S, int PrevSectionNo) {
  return S > 1 && PrevSectionNo != S - 1 && PrevSectionNo >= 1 && PrevSectionNo < S ? PrevSectionNo
                                                                                    : 0;
}

// prev[S] is the PrevSectionNo of section S for S = 1..N; prev[0] is unused.
using PrevLinks = std::span<const int>;

// The path number of section S (1..N): 1 plus the number of sections
// 2..S that begin a path.
int path_number(PrevLinks prev, int S);

// The first section of every path, in path order: result[k - 1] is the first
// section of path k. Empty for a job without sections.
std::vector<int> path_starts(PrevLinks prev);

// The path number of every section: result[S] for S = 1..N, result[0] = 0.
std::vector<int> path_numbers(PrevLinks prev);

// The path pressure drop section S starts from, given the path values stored
// (or just computed) for its previous section: the previous section's path
// drop when S continues it, its branch path drop when S takes off from it
// through a junction, and its path drop again when it has no junction (its
// branch path drop is 0); 0 for section 1 and for a section without a
// previous section. Section entry and the results pass both start from it.
float path_start_drop(int S, int PrevSectionNo, const PathValues& previous);

}  // namespace qavo::job
