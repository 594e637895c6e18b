#include "fittings/fittings_data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/mbf.h"
#include "base/numbers.h"
#include "platform/dosfiles.h"

namespace qavo::fittings {

namespace {

// The counts and codes of a header are whole numbers; anything too large to
// be one is a damaged record.
std::optional<int> whole_number(std::optional<float> value) {
  if (!value || !(std::fabs(*value) < 1.0e6f)) return std::nullopt;
  return base::round_half_even(*value);
}

// Only the fields the table's shape needs are read.
std::optional<TableHeader> parse_header(const FittingsData& data, int record) {
  TableHeader h;
  const auto number = [&](int field, int& out) {
    const auto value = whole_number(data.text_number(record, field));
    if (value) out = *value;
    return value.has_value();
  };
  const auto count_ok = [](int n) { return n >= 2 && n <= 24; };
  if (!number(1, h.ExtraAxes) || !number(3, h.Axis1Count) || !number(5, h.CorrectionCode) ||
      !number(8, h.Axis1Kind))
    return std::nullopt;
  if (h.ExtraAxes < 0 || h.ExtraAxes > 2 || !count_ok(h.Axis1Count)) return std::nullopt;
  if (h.ExtraAxes >= 1 &&
      (!number(2, h.Axis2Count) || !number(9, h.Axis2Kind) || !count_ok(h.Axis2Count)))
    return std::nullopt;
  // Three-parameter rows are one record each, so N1 is at most 12 there.
  if (h.ExtraAxes == 2 && (!number(11, h.Axis3Count) || !number(10, h.Axis3Kind) ||
                           !count_ok(h.Axis3Count) || h.Axis1Count > 12))
    return std::nullopt;
  return h;
}

// No loss coefficient is beyond this: the largest a table holds is a whole
// velocity pressure of a transition's small end re-referred to its large end
// across the largest area ratio the tables reach, 100, so 100 squared (the
// expansions hold up to 8900).
constexpr float kLargestTableValue = 10000.0f;

// Why table s cannot be trusted, "" when its lists and values are all there
// and sound: breakpoints must not go back, and every value must be a number
// within a loss coefficient's range. A header that is no header is found when
// the table is used.
std::string table_problem(const FittingsData& data, int s, const TableLayout& t) {
  const std::string name = " table " + std::to_string(s);
  const TableHeader& h = t.header;
  const std::array<int, 3> counts = {h.Axis1Count, h.Axis2Count, h.Axis3Count};
  for (int axis = 0; axis <= h.ExtraAxes; ++axis) {
    const int list = t.lists[static_cast<std::size_t>(axis)];
    if (list < 0) return name + " is cut short";
    const float* b = data.singles_at(list);
    for (int j = 0; j < counts[static_cast<std::size_t>(axis)]; ++j)
      if (!std::isfinite(b[j]) || (j > 0 && !(b[j - 1] <= b[j])))
        return name + " breakpoints not rising";
  }
  // One parameter: one row; two: a row for each breakpoint of the second;
  // three: a record for each pair of the second and third.
  const int rows = h.ExtraAxes == 0   ? 1
                   : h.ExtraAxes == 1 ? h.Axis2Count
                                      : h.Axis2Count * h.Axis3Count;
  const int row_records = FittingsData::records_of(h.Axis1Count);
  for (int row = 0; row < rows; ++row) {
    if ((row + 1) * row_records > t.row_records) return name + " is cut short";
    const float* v = data.singles_at(t.rows + row * row_records * FittingsData::kSingles);
    for (int i = 0; i < h.Axis1Count; ++i)
      if (!(std::fabs(v[i]) <= kLargestTableValue))
        return name + " holds C = " + base::trim(base::number_text(v[i]));
  }
  return "";
}

// The records of the index: those before the first header it names. Entries
// 0, and any naming a record not after their own, are left out of the count.
int index_records(const FittingsData& data) {
  int first_header = data.record_count() + 1;
  for (int record = 1; record < first_header; ++record)
    for (int slot = 1; slot <= FittingsData::kIntegers; ++slot) {
      const int header = *data.integer(record, slot);
      if (header > record) first_header = std::min(first_header, header);
    }
  return first_header - 1;
}

// The first table of the index that cannot be trusted, "" when none. An entry
// that names its own record or one before it is no table.
std::string tables_problem(const FittingsData& data) {
  const int tables = index_records(data) * FittingsData::kIntegers;
  for (int s = 1; s <= tables; ++s) {
    const TableLayout t = data.layout_of(s);
    if (!t.present || t.header_record <= (s - 1) / FittingsData::kIntegers + 1) continue;
    if (std::string why = table_problem(data, s, t); !why.empty()) return why;
  }
  return "";
}

}  // namespace

std::string FittingsData::load(const std::string& path) {
  std::string bytes;
  if (const std::string error = platform::read_whole_file(path, bytes); !error.empty()) {
    assign("");
    return path + " " + error;
  }
  assign(std::move(bytes));
  if (record_count() == 0) return path + " holds no fitting data";
  // A damaged table would give coefficients without a word: none is used.
  if (std::string why = tables_problem(*this); !why.empty()) {
    assign("");
    return path + why;
  }
  return "";
}

void FittingsData::assign(std::string bytes) {
  records_ = static_cast<int>(bytes.size() / kRecordBytes);
  const auto records = static_cast<std::size_t>(records_);
  integers_.assign(records * kIntegers, 0);
  text_numbers_.assign(records * kTextNumbers, 0.0f);
  singles_.assign(records * kSingles, 0.0f);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int record = 1; record <= records_; ++record) {
    const std::uint8_t* r = data + static_cast<std::size_t>(record - 1) * kRecordBytes;
    for (int slot = 1; slot <= kIntegers; ++slot) {
      const std::uint8_t* b = r + 2 * (slot - 1);
      const auto raw = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
      integers_[index(record, kIntegers, slot)] = static_cast<std::int16_t>(raw);
    }
    for (int field = 1; field <= kTextNumbers; ++field)
      text_numbers_[index(record, kTextNumbers, field)] =
          base::val(std::string(reinterpret_cast<const char*>(r + 3 * (field - 1)), 3));
    for (int position = 1; position <= kSingles; ++position)
      singles_[index(record, kSingles, position)] = base::mbf_to_float(r + 4 * (position - 1));
  }
  headers_.assign(records, std::nullopt);
  for (int record = 1; record <= records_; ++record)
    headers_[static_cast<std::size_t>(record - 1)] = parse_header(*this, record);
  // Up to the index's last table; a damaged index can run on over a large
  // file, so a bound far above any table number a fitting has.
  constexpr int kMostResolved = 4096;
  const int tables = std::min(index_records(*this) * kIntegers, kMostResolved);
  layouts_.clear();
  for (int s = 1; s <= tables; ++s) {
    TableLayout t = layout_of(s);
    if (!t.present) continue;
    layouts_.resize(static_cast<std::size_t>(s - 1));
    layouts_.push_back(t);
  }
}

TableLayout FittingsData::layout_of(int s) const {
  TableLayout t;
  if (s < 1) return t;
  const std::optional<int> record = integer((s - 1) / kIntegers + 1, (s - 1) % kIntegers + 1);
  if (!record) return t;
  const TableHeader* header = table_header(*record);
  if (header == nullptr) return t;
  t.present = true;
  t.header_record = *record;
  t.header = *header;
  // Each list follows the previous one, the values the last.
  int at = *record + 1;
  const std::array<int, 3> counts = {header->Axis1Count, header->Axis2Count, header->Axis3Count};
  for (int axis = 0; axis <= header->ExtraAxes; ++axis) {
    const int last = at + records_of(counts[static_cast<std::size_t>(axis)]) - 1;
    if (has_record(last))
      t.lists[static_cast<std::size_t>(axis)] = static_cast<int>(index(at, kSingles, 1));
    at = last + 1;
  }
  if (has_record(at)) {
    t.rows = static_cast<int>(index(at, kSingles, 1));
    t.row_records = records_ - at + 1;
  }
  return t;
}

}  // namespace qavo::fittings
