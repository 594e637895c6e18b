#include "fittings/fittings_data.h"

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

}  // namespace

std::string FittingsData::load(const std::string& path) {
  std::string bytes;
  if (const std::string error = platform::read_whole_file(path, bytes); !error.empty()) {
    assign("");
    return path + " " + error;
  }
  assign(std::move(bytes));
  if (record_count() == 0) return path + " holds no fitting data";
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
}

}  // namespace qavo::fittings
