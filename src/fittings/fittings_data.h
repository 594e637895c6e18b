// FITTINGS.DAT in memory: the file is small, so it is read once and its
// 48-byte records are looked up by number (from 1) in one of the three views
// a record has: 24 little-endian 16-bit integers, 15 three-character text
// numbers, or 12 MBF singles. A record is there only when all its 48 bytes
// are; a view of any other record gives no value, so the caller decides what
// a short or damaged file means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qavo::fittings {

class FittingsData {
 public:
  // Reads the whole file. Returns an empty text on success, else the path and
  // what went wrong ("is larger than 64 MiB"); the data then holds no records.
  std::string load(const std::string& path);

  // Takes the bytes of a file already in memory (a trailing partial record
  // is not a record).
  void assign(std::string bytes);

  int record_count() const { return static_cast<int>(bytes_.size() / kRecordBytes); }
  bool has_record(int record) const { return record >= 1 && record <= record_count(); }

  // slot 1-24: the signed integer at bytes 2*(slot-1) and 2*(slot-1)+1.
  std::optional<int> integer(int record, int slot) const;
  // field 1-15: the number written in bytes 3*(field-1) to 3*(field-1)+2
  // (blanks ignored, reading stops at the first character that is not part
  // of a number, all blank is 0).
  std::optional<float> text_number(int record, int field) const;
  // position 1-12: the MBF single at bytes 4*(position-1) to 4*(position-1)+3.
  std::optional<float> single(int record, int position) const;

 private:
  static constexpr std::size_t kRecordBytes = 48;
  const std::uint8_t* field(int record, int offset, int width) const;

  std::string bytes_;
};

}  // namespace qavo::fittings
