#include "job/paths.h"

namespace qavo::job {

int path_number(PrevLinks prev, int S) {
  int path = 1;
  for (int k = 2; k <= S && k < static_cast<int>(prev.size()); ++k)
    if (begins_path(k, prev[static_cast<std::size_t>(k)])) ++path;
  return path;
}

std::vector<int> path_starts(PrevLinks prev) {
  std::vector<int> starts;
  for (int S = 1; S < static_cast<int>(prev.size()); ++S)
    if (begins_path(S, prev[static_cast<std::size_t>(S)])) starts.push_back(S);
  return starts;
}

std::vector<int> path_numbers(PrevLinks prev) {
  std::vector<int> numbers(prev.empty() ? 1 : prev.size(), 0);
  int path = 0;
  for (int S = 1; S < static_cast<int>(prev.size()); ++S) {
    if (begins_path(S, prev[static_cast<std::size_t>(S)])) ++path;
    numbers[static_cast<std::size_t>(S)] = path;
  }
  return numbers;
}

float path_start_drop(int S, int PrevSectionNo, const PathValues& previous) {
  if (S <= 1 || PrevSectionNo < 1 || PrevSectionNo >= S) return 0.0f;
  if (PrevSectionNo == S - 1) return previous.PathPressureDrop;
  // A section without a junction stores no branch drop (0): the air of a
  // branch leaving it has come all the way through it.
  return previous.BranchPathPressureDrop != 0.0f ? previous.BranchPathPressureDrop
                                                 : previous.PathPressureDrop;
}

}  // namespace qavo::job
