// The byte layout of the work file's records, one field table per record
// kind: the header records 1-3, the section record and the fitting half. The
// codec, its damage checks, renumbering and the job files' recover check all
// take their offsets, widths, templates and ranges from here, and read a
// stored number with read_stored_number alone. docs/workfile.md describes
// the same tables for people.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "base/templates.h"
#include "job/section.h"

namespace qavo::job {

inline constexpr int kRecordLength = 96;

// What a field holds and how it is read and written.
enum class FieldKind : unsigned char {
  kText,      // written left-aligned, cut to width - 1; read as width - 1 characters
  kCodeText,  // written as kText, read as all its characters (UnitsCode "E ")
  kFullText,  // written padded to width and read whole (JobFileName)
  kNumber,    // any number a float holds, written through its template
  kWhole,     // a whole number low..high: a code, a count, a section number
};
// A header number is kept by the job header as its text, read and written as
// kText is.

inline constexpr float kAnyNumber = std::numeric_limits<float>::max();

struct RecordField {
  const char* name;
  std::size_t offset;
  std::size_t width;   // the blank that ends a field included
  const char* format;  // the number template ("##.###"); "" for text
  FieldKind kind;
  float low = -kAnyNumber;  // for kWhole (and the header's numbers): the range
  float high = kAnyNumber;
  bool may_be_blank = false;  // a header number before its screen is accepted

  constexpr bool is_number() const {
    return kind == FieldKind::kNumber || kind == FieldKind::kWhole;
  }
  constexpr std::size_t end() const { return offset + width; }
};

namespace layout_detail {
constexpr RecordField text(const char* name, std::size_t offset, std::size_t width,
                           FieldKind kind = FieldKind::kText) {
  return {name, offset, width, "", kind};
}
// A header number: kept as text by the job header, checked as a number.
constexpr RecordField header_number(const char* name, std::size_t offset, std::size_t width,
                                    float low, float high) {
  return {name, offset, width, "", FieldKind::kWhole, low, high, true};
}
// A header number that may have decimals (a metric temperature).
constexpr RecordField header_decimal(const char* name, std::size_t offset, std::size_t width,
                                     float low, float high) {
  return {name, offset, width, "", FieldKind::kNumber, low, high, true};
}
constexpr RecordField number(const char* name, std::size_t offset, const char* format) {
  std::size_t width = 1;  // the blank after the template
  while (format[width - 1] != '\0') ++width;
  return {name, offset, width, format, FieldKind::kNumber};
}
// The largest loss coefficient the writer stores (a larger one is written
// as this); below, as far as the field's width holds.
inline constexpr float kLargestStoredCoefficient = 999.0f;
constexpr RecordField coefficient(const char* name, std::size_t offset) {
  RecordField f = number(name, offset, "##.##");
  f.low = -99999.0f;
  f.high = kLargestStoredCoefficient;
  return f;
}
constexpr RecordField whole(const char* name, std::size_t offset, const char* format, float low,
                            float high) {
  RecordField f = number(name, offset, format);
  f.kind = FieldKind::kWhole;
  f.low = low;
  f.high = high;
  return f;
}
}  // namespace layout_detail

// Records 1 and 2: texts only; the rest of each record is blank.
inline constexpr std::array<RecordField, 5> kRecord1Fields = {{
    layout_detail::text("JobName", 0, 31),
    layout_detail::text("JobNumber", 31, 11),
    layout_detail::text("JobDate", 42, 9),
    layout_detail::text("RevNumber", 51, 4),
    layout_detail::text("RevDate", 55, 9),
}};
inline constexpr std::array<RecordField, 3> kRecord2Fields = {{
    layout_detail::text("EngineerName", 0, 25),
    layout_detail::text("FirmName", 25, 30),
    layout_detail::text("FirmAddress", 55, 25),
}};

// Record 3. The design items are kept as their texts and checked against the
// ranges of their input screen; blank until that screen is first accepted.
inline constexpr std::array<RecordField, 11> kRecord3Fields = {{
    layout_detail::text("City", 0, 21),
    layout_detail::text("State", 21, 4),
    layout_detail::text("Zip", 25, 10),
    layout_detail::text("UnitsCode", 35, 2, FieldKind::kCodeText),
    layout_detail::header_number("JobRoughness", 37, 2, 1, 5),
    layout_detail::header_number("DryBulb", 39, 4, 0, 120),
    layout_detail::header_number("WetBulb", 43, 4, 0, 120),
    layout_detail::header_number("Altitude", 47, 6, 0, 20000),
    layout_detail::header_number("Application", 53, 2, 1, 2),
    // Right-justified, 12 as "  12"; blank reads as 0.
    {"LastSectionNo", 55, 4, "", FieldKind::kWhole, 0, kMaxSections, true},
    layout_detail::text("JobFileName", 59, 28, FieldKind::kFullText),
}};
inline constexpr std::size_t kLastSectionNoField = 9;
inline constexpr std::size_t kJobFileNameField = 10;

// Record 3 of a metric job (UnitsCode "M "): the same fields where every job
// keeps them (UnitsCode, LastSectionNo, JobFileName), the design temperatures
// wide enough for a tenth of a degree C below zero ("-17.7", 0 to 120 deg F),
// and the altitude (m, 0 to 6096, to 0.1 m) in what an English job leaves
// blank. The temperature range is 0 to 120 deg F converted, to whole degrees.
inline constexpr std::array<RecordField, 11> kMetricRecord3Fields = {{
    layout_detail::text("City", 0, 21),
    layout_detail::text("State", 21, 4),
    layout_detail::text("Zip", 25, 10),
    layout_detail::text("UnitsCode", 35, 2, FieldKind::kCodeText),
    layout_detail::header_number("JobRoughness", 37, 2, 1, 5),
    layout_detail::header_decimal("DryBulb", 39, 7, -18, 49),
    layout_detail::header_decimal("WetBulb", 46, 7, -18, 49),
    layout_detail::header_number("Application", 53, 2, 1, 2),
    {"LastSectionNo", 55, 4, "", FieldKind::kWhole, 0, kMaxSections, true},
    layout_detail::text("JobFileName", 59, 28, FieldKind::kFullText),
    layout_detail::header_decimal("Altitude", 87, 9, 0, 6096),
}};

// The section record 4*S, in record order (SectionField numbers them). Each
// field is its template and the blank after it; the last one's blank is the
// record's last byte.
inline constexpr std::array<RecordField, 20> kSectionFields = {{
    layout_detail::number("PathPressureDrop", 0, "##.###"),
    layout_detail::whole("SectionNo", 7, "###", 1, kMaxSections),
    layout_detail::whole("PrevSectionNo", 11, "###", 0, kMaxSections),
    layout_detail::whole("DuctShape", 15, "#", 0, 3),
    layout_detail::number("AirFlow", 17, "######"),
    layout_detail::number("DuctLength", 24, "###.#"),
    layout_detail::number("SizeA", 30, "####"),
    layout_detail::number("SizeB", 35, "####"),
    layout_detail::number("FittingEqLength", 40, "###.##"),
    layout_detail::number("FittingDirectDrop", 47, "##.##"),
    layout_detail::number("FittingCSum", 53, "#.##"),
    layout_detail::number("ActualVelocity", 58, "#####"),
    layout_detail::whole("SizingMethod", 64, "#", 0, 3),
    layout_detail::number("DesignVelocity", 66, "#####"),
    layout_detail::number("BranchPathPressureDrop", 72, "##.###"),
    layout_detail::whole("AshraeFittingCount", 79, "#", 0, kMaxFittings),
    layout_detail::whole("SectionRoughness", 81, "#", 0, 6),
    layout_detail::whole("FlexCompressionPct", 83, "##", 0, 100),
    layout_detail::number("DesignFrictionRate", 86, "#.##"),
    layout_detail::number("ActualFrictionRate", 91, "#.##"),
}};

// A fitting half: the odd fitting of a fitting record at offset 0, the even
// one at kFittingHalfLength; an odd fitting without an even one after it
// ends its record with 46 blanks and CR LF.
inline constexpr std::size_t kFittingHalfLength = 48;
inline constexpr std::array<RecordField, 9> kFittingFields = {{
    layout_detail::whole("FittingGroup", 0, "#", 1, 7),
    layout_detail::whole("FittingNumber", 2, "##", 1, 99),
    layout_detail::number("FittingParam1", 5, "####.##"),
    layout_detail::number("FittingParam2", 13, "#####"),
    layout_detail::number("FittingParam3", 19, "#####"),
    layout_detail::number("FittingParam4", 25, "#####"),
    layout_detail::number("FittingParam5", 31, "#.##"),
    layout_detail::coefficient("FittingCMain", 36),
    layout_detail::coefficient("FittingCBranch", 42),
}};

namespace layout_detail {
// Fields follow one another without gaps or overlaps and stay in the record.
template <std::size_t N>
constexpr bool in_order(const std::array<RecordField, N>& fields, std::size_t length,
                        bool touching) {
  for (std::size_t k = 0; k < N; ++k) {
    if (fields[k].end() > length) return false;
    if (k > 0 && (touching ? fields[k].offset != fields[k - 1].end()
                           : fields[k].offset < fields[k - 1].end()))
      return false;
  }
  return true;
}
}  // namespace layout_detail
static_assert(layout_detail::in_order(kRecord1Fields, kRecordLength, true));
static_assert(layout_detail::in_order(kRecord2Fields, kRecordLength, true));
static_assert(layout_detail::in_order(kRecord3Fields, kRecordLength, true));
static_assert(layout_detail::in_order(kMetricRecord3Fields, kRecordLength, false));
static_assert(layout_detail::in_order(kSectionFields, kRecordLength, true) &&
              kSectionFields.back().end() == kRecordLength);
static_assert(layout_detail::in_order(kFittingFields, kFittingHalfLength, true) &&
              kFittingFields.back().end() == kFittingHalfLength);

// The fields of header record 1, 2 or 3 (none for any other number); record
// 3 as a job of these units stores it.
std::span<const RecordField> header_fields(long record_no,
                                           base::Units units = base::Units::kEnglish);
// The units of a job whose record 3 is this (its UnitsCode).
base::Units record3_units(std::string_view record3);

// A number field's template and the blank after it ("### ").
std::string field_template(const RecordField& f);
// The record's number template: every field's template and its blank, in
// order, as the record is filled in one pass.
std::string record_template(std::span<const RecordField> fields);

// A stored number field, read the one way every reader reads it: blanks
// around it, an optional sign, digits with at most one point; " 3.", "3.0"
// and "3" are all 3. That is all the writer ever stores, so nothing else is
// a number: an exponent ("1e3", "2D1"), "nan", "inf", "1.2.3", "3x" or
// "1 2" is damage in every field.
struct StoredNumber {
  enum class Kind : unsigned char { kBlank, kNumber, kNotNumber, kTooLarge };
  Kind kind = Kind::kBlank;
  float value = 0;  // 0 unless kNumber
  // A plain decimal of at most 7 significant digits (and 8 decimals), or a
  // zero other than "-0": such a value is its own number_text_value.
  bool short_text = false;

  bool is_number() const { return kind == Kind::kNumber; }
};

namespace layout_detail {
// A long run of digits, read as val reads it.
StoredNumber read_long_number(std::string_view text);
}  // namespace layout_detail

// Always inline: the record readers call it for every field, and a call
// returns its result through memory written a byte at a time and read back
// whole, which stalls the load. Where the field holds a number of at most
// 15 characters after its sign, taken_apart (when given) receives the text
// as base::writes_as takes it and `apart` whether it may (no plus sign);
// otherwise both are left as they were.
[[gnu::always_inline]] inline StoredNumber read_stored_number(
    std::string_view field, base::FieldText* taken_apart = nullptr, bool* apart = nullptr) {
  using Kind = StoredNumber::Kind;
  StoredNumber out;
  const char* begin = field.data();
  const char* stop = begin + field.size();
  while (begin != stop && *begin == ' ') ++begin;
  if (begin == stop) return out;
  while (stop[-1] == ' ') --stop;

  const char* c = begin;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') ++c;
  const char* const digits_start = c;
  std::uint64_t mantissa = 0;  // exact while at most 15 characters follow the sign
  int digits = 0;
  const auto take_digits = [&] {
    for (unsigned digit; c != stop && (digit = static_cast<unsigned>(*c - '0')) <= 9; ++c, ++digits)
      mantissa = mantissa * 10 + digit;
  };
  take_digits();
  int decimals = 0;
  const int whole_chars = digits;
  const bool point = c != stop && *c == '.';
  if (point) {
    ++c;
    take_digits();
    decimals = digits - whole_chars;
  }
  out.kind = Kind::kNotNumber;
  if (digits == 0 || c != stop) return out;

  // Every field of a record is shorter than 16 characters: its digits make an
  // exact integer, and one division by an exact power of ten rounds once, as
  // val does it.
  if (stop - digits_start <= 15) {
    out.kind = Kind::kNumber;
    out.value = base::plain_decimal_value(mantissa, decimals, negative);
    out.short_text = mantissa == 0 ? !negative : mantissa < 10'000'000 && decimals <= 8;
    if (taken_apart != nullptr) {
      *apart = *begin != '+';
      *taken_apart = {static_cast<int>(begin - field.data()),
                      static_cast<int>(stop - field.data()),
                      whole_chars,
                      decimals,
                      mantissa,
                      negative,
                      point,
                      whole_chars > 0 && *digits_start == '0'};
    }
    return out;
  }
  // A long run of digits: val's own reading, up to the largest float.
  return layout_detail::read_long_number(
      std::string_view(begin, static_cast<std::size_t>(stop - begin)));
}

// The stored number as the codec uses it: its value when it is a number,
// else 0.
inline float stored_value(std::string_view field) { return read_stored_number(field).value; }

// "" when the field holds what the field allows (a number of its kind within
// its range, or a blank where it may be blank), else why not: "is blank",
// "is not a number", "is not a whole number", "is not 0 to 3", "is too large".
std::string stored_number_problem(std::string_view field, const RecordField& f);

// The field's bytes in a record; fewer where the record ends early (what it
// does not hold reads as blanks). Inline: the record readers take every
// field of every record through it.
inline std::string_view field_in(std::string_view record, const RecordField& f) {
  if (f.offset >= record.size()) return {};
  return record.substr(f.offset, f.width);
}

// LastSectionNo of record 3: a whole number 0-999 (blank: 0), or nothing when
// the field holds anything else, as in a damaged file.
std::optional<int> stored_last_section_no(std::string_view record3);
// The text LastSectionNo is stored as, right-justified ("  12").
std::string last_section_no_text(int last_section_no);
// Record 3 as stored with its LastSectionNo replaced.
std::string with_last_section_no(std::string record3, int last_section_no);
// Record 3 as stored with its JobFileName replaced: the name padded with
// blanks to the field's 28 characters ("" clears it).
std::string with_job_file_name(std::string record3, const std::string& job_file_name);

}  // namespace qavo::job
