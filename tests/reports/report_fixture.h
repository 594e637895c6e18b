// Small sections and helpers for the printed-output tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "job/section.h"

namespace qavo::reports::testing {

inline job::Section duct(int S, int prev, int shape, float size_a, float size_b, float length) {
  job::Section s;
  s.SectionNo = S;
  s.PrevSectionNo = prev;
  s.DuctShape = shape;
  s.SizeA = size_a;
  s.SizeB = size_b;
  s.DuctLength = length;
  s.AirFlow = 1000;
  return s;
}

// Adds a numbered fitting with values P1-P5 and its coefficients.
inline job::FittingSlot& add_fitting(job::Section& s, int group, int number,
                                     const std::array<float, 5>& values, float c_main = 0.5f,
                                     float c_branch = 0.0f) {
  job::FittingSlot& f = s.fittings[static_cast<std::size_t>(++s.AshraeFittingCount)];
  f.FittingGroup = group;
  f.FittingNumber = number;
  for (std::size_t m = 1; m <= 5; ++m) f.P[m] = values[m - 1];
  f.C = c_main;
  f.Cbr = c_branch;
  f.has_Cbr = c_branch != 0;
  return f;
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The column (from 1) where text starts in line; 0 when it is not there.
inline int column_of(const std::string& line, const std::string& text) {
  const std::size_t at = line.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The column of the last character of text in line; 0 when it is not there.
inline int end_column(const std::string& line, const std::string& text) {
  const int start = column_of(line, text);
  return start == 0 ? 0 : start + static_cast<int>(text.size()) - 1;
}

// True when line ends in column col with text, a blank before it.
inline bool ends_with_at(const std::string& line, const std::string& text, int col) {
  const std::string tail = " " + text;
  return static_cast<int>(line.size()) == col && line.size() >= tail.size() &&
         line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// The sheets of a printout, split at its form feeds.
inline std::vector<std::string> sheets(const std::string& text) {
  std::vector<std::string> out(1);
  for (const char c : text) {
    if (c == '\f')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace qavo::reports::testing
