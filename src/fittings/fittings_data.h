// FITTINGS.DAT in memory: the file is small, so it is read once and each of
// its 48-byte records decoded once in all three views a record has: 24
// little-endian 16-bit integers, 15 three-character text numbers and 12 MBF
// singles. Records are looked up by number (from 1). A record is there only
// when all its 48 bytes are; a view of any other record gives no value, so
// the caller decides what a short or damaged file means.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qavo::fittings {

// The header fields of a coefficient table that the look-up uses: how many
// parameters beyond the first (0-2), the breakpoint count and parameter kind
// of each axis, and the correction code.
struct TableHeader {
  int ExtraAxes = 0;
  int Axis1Count = 0, Axis2Count = 0, Axis3Count = 0;
  int CorrectionCode = 0;
  int Axis1Kind = 1, Axis2Kind = 1, Axis3Kind = 1;
};

// Where table s lies in the file: its header and, as indices into the
// singles of all records, the first single of each breakpoint list and of its
// values. Found once at load for every table of the index, so a computation
// reads its numbers without looking anything up. A list the file cuts short
// is -1; rows of values can be cut short one by one, so the records the file
// holds from the first row on are counted.
struct TableLayout {
  bool present = false;  // the index names a record that holds a header
  int header_record = 0;
  TableHeader header;
  std::array<int, 3> lists{-1, -1, -1};
  int rows = -1;
  int row_records = 0;
};

class FittingsData {
 public:
  // Reads the whole file. Returns an empty text on success, else the path and
  // what went wrong ("is larger than 64 MiB", " table 12 holds C = -99999":
  // a table whose breakpoints go back or whose values are beyond any loss
  // coefficient, |C| > 10000); the data then holds no records.
  [[nodiscard]] std::string load(const std::string& path);

  // Takes the bytes of a file already in memory (a trailing partial record
  // is not a record).
  void assign(std::string bytes);

  int record_count() const { return records_; }
  bool has_record(int record) const { return record >= 1 && record <= record_count(); }

  // slot 1-24: the signed integer at bytes 2*(slot-1) and 2*(slot-1)+1.
  std::optional<int> integer(int record, int slot) const {
    if (!has_record(record) || slot < 1 || slot > kIntegers) return std::nullopt;
    return integers_[index(record, kIntegers, slot)];
  }
  // field 1-15: the number written in bytes 3*(field-1) to 3*(field-1)+2
  // (blanks ignored, reading stops at the first character that is not part
  // of a number, all blank is 0).
  std::optional<float> text_number(int record, int field) const {
    if (!has_record(record) || field < 1 || field > kTextNumbers) return std::nullopt;
    return text_numbers_[index(record, kTextNumbers, field)];
  }
  // position 1-12: the MBF single at bytes 4*(position-1) to 4*(position-1)+3.
  std::optional<float> single(int record, int position) const {
    if (!has_record(record) || position < 1 || position > kSingles) return std::nullopt;
    return singles_[index(record, kSingles, position)];
  }
  // The singles of records first to last, one after another (12 a record), or
  // nullptr when any of those records is missing: a breakpoint list or a row
  // of coefficients read in one go.
  const float* singles_from(int first, int last) const {
    if (first < 1 || last < first || !has_record(last)) return nullptr;
    return singles_.data() + index(first, kSingles, 1);
  }

  // The table header held in `record`, parsed at load: nullptr when the
  // record is missing or the fields its shape needs are not a header (a
  // count outside 2-24, more than two extra axes, a three-parameter table
  // wider than one record a row, a field that is no whole number).
  const TableHeader* table_header(int record) const {
    if (!has_record(record)) return nullptr;
    const std::optional<TableHeader>& header = headers_[static_cast<std::size_t>(record - 1)];
    return header ? &*header : nullptr;
  }

  // Table s as resolved at load, for the tables of the index (the records
  // before the first header) up to its last one present: nullptr for a table
  // the index leaves out or whose entry names no header. Past those,
  // layout_of(s) finds the table the same way, slower (beyond the index it
  // takes a later record's slot for the entry, as every look-up always has).
  const TableLayout* table(int s) const {
    if (s < 1 || s > tables_resolved()) return nullptr;
    const TableLayout& layout = layouts_[static_cast<std::size_t>(s - 1)];
    return layout.present ? &layout : nullptr;
  }
  int tables_resolved() const { return static_cast<int>(layouts_.size()); }
  TableLayout layout_of(int s) const;
  // The singles from an index a layout gives on (12 a record).
  const float* singles_at(int index) const { return singles_.data() + index; }

  static constexpr int kIntegers = 24, kTextNumbers = 15, kSingles = 12;
  // A breakpoint list or a row of values takes one record for up to 12
  // numbers, two for more.
  static constexpr int records_of(int count) { return count > 12 ? 2 : 1; }

 private:
  static constexpr std::size_t kRecordBytes = 48;
  static std::size_t index(int record, int per_record, int n) {
    return static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(per_record) +
           static_cast<std::size_t>(n - 1);
  }

  int records_ = 0;
  std::vector<std::int16_t> integers_;
  std::vector<float> text_numbers_;
  std::vector<float> singles_;
  std::vector<std::optional<TableHeader>> headers_;
  std::vector<TableLayout> layouts_;
};

}  // namespace qavo::fittings
