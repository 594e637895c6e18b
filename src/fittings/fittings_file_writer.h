// Builds the bytes of FITTINGS.DAT from tables held in memory. The data
// compiler and the tests of the fitting calculation share this one writer, so
// both produce exactly the layout the reader expects.
//
// Layout written: the index records first (24 integers each, the header
// record number of table s in slot ((s-1) mod 24) + 1 of record
// ((s-1) div 24) + 1), then each table in order: its header record (15
// three-character text numbers), its breakpoint lists (12 MBF singles per
// record, a list of 13-24 points on two records, never sharing a record with
// the next list), then its values:
//   one parameter:    C(1..N1) on one or two records;
//   two parameters:   one row per breakpoint of parameter 2, a row on one
//                     record when N1 <= 12, else on two;
//   three parameters: one record per (plane m, row j), plane after plane.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qavo::fittings {

inline constexpr int kRecordLength = 48;

struct TableSpec {
  int ExtraAxes = 0;  // number of look-up parameters minus 1: 0, 1 or 2
  int CorrectionCode = 0;
  std::array<int, 3> kinds{1, 1, 1};       // Axis1Kind, Axis2Kind, Axis3Kind
  std::array<std::vector<float>, 3> axes;  // breakpoints of parameters 1, 2, 3
  // values[((m * N2) + j) * N1 + i] = C at breakpoint i of parameter 1, j of
  // parameter 2 and m of parameter 3 (all from 0). Missing values are written
  // as 0.
  std::vector<float> values;
  // When > 0, the header goes to this record number (the records in between
  // are zero-filled); ignored when the record is already taken.
  int header_record = 0;
  // An absent table: index entry 0 and nothing written.
  bool absent = false;
};

// The whole file; table s is tables[s - 1]. Counts in the header are the
// sizes of the breakpoint lists as given: the writer does not judge the
// tables (see check_table).
std::string build_fittings_file(const std::vector<TableSpec>& tables);

// The header record number each table got in the file built from the same
// list (0 for an absent table).
std::vector<int> header_records(const std::vector<TableSpec>& tables);

// Why a table would not be read correctly (counts outside 2-24, a parameter
// count other than 0-2, more than 12 breakpoints of parameter 1 in a
// three-parameter table, breakpoints not ascending, a wrong number of
// values, a kind outside 0-45, a code or kind that does not fit three
// characters); empty when it is sound.
[[nodiscard]] std::string check_table(const TableSpec& table);

}  // namespace qavo::fittings
