#include "fittings/fittings_data.h"

#include "base/mbf.h"
#include "base/numbers.h"
#include "platform/dosfiles.h"

namespace qavo::fittings {

std::string FittingsData::load(const std::string& path) {
  std::string bytes;
  if (const std::string error = platform::read_whole_file(path, bytes); !error.empty()) {
    bytes_.clear();
    return path + " " + error;
  }
  assign(std::move(bytes));
  if (record_count() == 0) return path + " holds no fitting data";
  return "";
}

void FittingsData::assign(std::string bytes) { bytes_ = std::move(bytes); }

const std::uint8_t* FittingsData::field(int record, int offset, int width) const {
  if (!has_record(record) || offset < 0 || offset + width > static_cast<int>(kRecordBytes))
    return nullptr;
  const std::size_t at =
      static_cast<std::size_t>(record - 1) * kRecordBytes + static_cast<std::size_t>(offset);
  return reinterpret_cast<const std::uint8_t*>(bytes_.data() + at);
}

std::optional<int> FittingsData::integer(int record, int slot) const {
  if (slot < 1 || slot > 24) return std::nullopt;
  const std::uint8_t* bytes = field(record, 2 * (slot - 1), 2);
  if (!bytes) return std::nullopt;
  const auto raw = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  return static_cast<std::int16_t>(raw);
}

std::optional<float> FittingsData::text_number(int record, int field_number) const {
  if (field_number < 1 || field_number > 15) return std::nullopt;
  const std::uint8_t* bytes = field(record, 3 * (field_number - 1), 3);
  if (!bytes) return std::nullopt;
  return base::val(std::string(reinterpret_cast<const char*>(bytes), 3));
}

std::optional<float> FittingsData::single(int record, int position) const {
  if (position < 1 || position > 12) return std::nullopt;
  const std::uint8_t* bytes = field(record, 4 * (position - 1), 4);
  if (!bytes) return std::nullopt;
  return base::mbf_to_float(bytes);
}

}  // namespace qavo::fittings
