#include "fittings/fittings_file_writer.h"

#include <cstdint>

#include "base/mbf.h"
#include "base/numbers.h"

namespace qavo::fittings {

namespace {

constexpr int kPerRecord = 12;  // MBF singles of 4 bytes in a 48-byte record
constexpr int kIndexSlots = 24;

int parameter_count(const TableSpec& table) {
  if (table.ExtraAxes <= 0) return 1;
  return table.ExtraAxes >= 2 ? 3 : 2;
}

int records_for(std::size_t count) {
  const int n = static_cast<int>(count);
  return n <= 0 ? 1 : (n + kPerRecord - 1) / kPerRecord;
}

int count_of(const TableSpec& table, int axis) {
  return static_cast<int>(table.axes[static_cast<std::size_t>(axis)].size());
}

// Records taken by one table, header included.
int table_records(const TableSpec& table) {
  const int parameters = parameter_count(table);
  int records = 1;
  for (int axis = 0; axis < parameters; ++axis)
    records += records_for(table.axes[static_cast<std::size_t>(axis)].size());
  const int row = records_for(table.axes[0].size());
  if (parameters == 1) return records + row;
  const int n2 = count_of(table, 1);
  if (parameters == 2) return records + row * (n2 > 0 ? n2 : 0);
  const int n3 = count_of(table, 2);
  return records + (n2 > 0 ? n2 : 0) * (n3 > 0 ? n3 : 0);
}

int index_records(std::size_t tables) {
  return tables == 0 ? 1 : static_cast<int>((tables + kIndexSlots - 1) / kIndexSlots);
}

class RecordFile {
 public:
  // Record numbers count from 1; a record written beyond the end grows the
  // file with zero bytes.
  std::uint8_t* record(int number) {
    const std::size_t end = static_cast<std::size_t>(number) * kRecordLength;
    if (bytes_.size() < end) bytes_.resize(end, '\0');
    return reinterpret_cast<std::uint8_t*>(&bytes_[end - kRecordLength]);
  }
  void put_integer(int number, int slot, int value) {
    std::uint8_t* r = record(number);
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    r[2 * slot] = static_cast<std::uint8_t>(v & 0xFF);
    r[2 * slot + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void put_text_number(int number, int field, int value) {
    std::uint8_t* r = record(number);
    const std::string text = base::right_justify(std::to_string(value), 3);
    for (int c = 0; c < 3; ++c)
      r[3 * field + c] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]);
  }
  void put_blank_header(int number) {
    std::uint8_t* r = record(number);
    for (int c = 0; c < kRecordLength; ++c) r[c] = ' ';
  }
  // Writes the singles on as many records as they need, from record `first`.
  void put_singles(int first, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
      std::uint8_t* r = record(first + i / kPerRecord);
      const auto mbf = base::float_to_mbf(values[i]);
      for (int b = 0; b < 4; ++b) r[4 * (i % kPerRecord) + b] = mbf[static_cast<std::size_t>(b)];
    }
    if (count <= 0) record(first);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Where each table's header goes, following the same placement rules as the
// writer.
std::vector<int> place(const std::vector<TableSpec>& tables) {
  std::vector<int> headers;
  int next = index_records(tables.size()) + 1;
  for (const TableSpec& table : tables) {
    if (table.absent) {
      headers.push_back(0);
      continue;
    }
    if (table.header_record > next) next = table.header_record;
    headers.push_back(next);
    next += table_records(table);
  }
  return headers;
}

}  // namespace

std::vector<int> header_records(const std::vector<TableSpec>& tables) { return place(tables); }

std::string build_fittings_file(const std::vector<TableSpec>& tables) {
  RecordFile file;
  const std::vector<int> headers = place(tables);
  const int indexes = index_records(tables.size());
  for (int r = 1; r <= indexes; ++r) file.record(r);
  for (std::size_t s = 0; s < tables.size(); ++s) {
    file.put_integer(static_cast<int>(s / kIndexSlots) + 1, static_cast<int>(s % kIndexSlots),
                     headers[s]);
    const TableSpec& table = tables[s];
    if (table.absent) continue;
    const int header = headers[s];
    const int parameters = parameter_count(table);
    const int n1 = count_of(table, 0);
    const int n2 = count_of(table, 1);
    const int n3 = count_of(table, 2);

    file.put_blank_header(header);
    file.put_text_number(header, 0, table.ExtraAxes);
    if (parameters >= 2) file.put_text_number(header, 1, n2);
    file.put_text_number(header, 2, n1);
    file.put_text_number(header, 4, table.CorrectionCode);
    file.put_text_number(header, 7, table.kinds[0]);
    file.put_text_number(header, 8, table.kinds[1]);
    file.put_text_number(header, 9, table.kinds[2]);
    if (parameters == 3) file.put_text_number(header, 10, n3);

    int next = header + 1;
    for (int axis = 0; axis < parameters; ++axis) {
      const auto& list = table.axes[static_cast<std::size_t>(axis)];
      file.put_singles(next, list.data(), static_cast<int>(list.size()));
      next += records_for(list.size());
    }
    const int last = next - 1;  // L: the last breakpoint record

    // The values in their rows, zero where the list given is short.
    const int row_length = n1 > 0 ? n1 : 0;
    const int rows =
        parameters == 1 ? 1 : (n2 > 0 ? n2 : 0) * (parameters == 3 ? (n3 > 0 ? n3 : 0) : 1);
    std::vector<float> row(static_cast<std::size_t>(row_length));
    for (int r = 0; r < rows; ++r) {
      for (int i = 0; i < row_length; ++i) {
        const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(row_length) +
                               static_cast<std::size_t>(i);
        row[static_cast<std::size_t>(i)] = at < table.values.size() ? table.values[at] : 0.0f;
      }
      // Two- and one-parameter rows take one or two records; three-parameter
      // rows (N1 <= 12) one record each, plane after plane, which is the
      // same arithmetic with a one-record row.
      const int first = last + 1 + r * records_for(static_cast<std::size_t>(row_length));
      file.put_singles(first, row.data(), row_length);
    }
  }
  return file.take();
}

std::string check_table(const TableSpec& table) {
  if (table.absent) return "";
  if (table.ExtraAxes < 0 || table.ExtraAxes > 2) return "ExtraAxes must be 0, 1 or 2";
  const int parameters = parameter_count(table);
  std::size_t expected = 1;
  for (int axis = 0; axis < parameters; ++axis) {
    const auto& list = table.axes[static_cast<std::size_t>(axis)];
    const std::string which = "parameter " + std::to_string(axis + 1);
    if (list.size() < 2 || list.size() > 24) return which + ": needs 2 to 24 breakpoints";
    for (std::size_t i = 1; i < list.size(); ++i)
      if (!(list[i - 1] <= list[i])) return which + ": breakpoints not ascending";
    const int kind = table.kinds[static_cast<std::size_t>(axis)];
    if (kind < 0 || kind > 45) return which + ": kind outside 0-45";
    expected *= list.size();
  }
  for (int axis = parameters; axis < 3; ++axis)
    if (!table.axes[static_cast<std::size_t>(axis)].empty())
      return "breakpoints given for an unused parameter " + std::to_string(axis + 1);
  if (parameters == 3 && table.axes[0].size() > 12)
    return "a three-parameter table takes at most 12 breakpoints of parameter 1";
  if (table.CorrectionCode < -99 || table.CorrectionCode > 999)
    return "CorrectionCode does not fit three characters";
  if (table.values.size() != expected)
    return "expected " + std::to_string(expected) + " values, got " +
           std::to_string(table.values.size());
  return "";
}

}  // namespace qavo::fittings
