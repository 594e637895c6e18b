#include "exchange/design_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "base/units.h"
#include "exchange/fields.h"

namespace qavo::exchange {

namespace {

struct Bad {
  std::string message;
};

// The columns of a design table in a system of units: the English names
// ("airflow_cfm") or the metric ones ("airflow_lps"), as the JSON form has them.
std::array<std::string, 16> columns_in(base::Units units) {
  const FieldNames& n = field_names(units);
  return {"section",        "previous_section",
          n.airflow,        n.length,
          "method",         n.design_velocity,
          n.design_friction_rate, n.regain_drop,
          "shape",          n.preferred_narrow,
          "roughness",      "flex_compression_pct",
          n.equivalent_length, "c_factors",
          n.direct_drop,    "fittings"};
}

bool names_a_column(const std::array<std::string, 16>& columns, const std::string& name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// The rows of RFC 4180 text, each with the line it starts on. Quoted fields
// may hold commas, doubled quotes and line ends.
std::vector<std::pair<int, std::vector<std::string>>> rows_of(std::string_view text) {
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  std::vector<std::string> row;
  std::string field;
  int line = 1, row_line = 1;
  bool quoted = false, any = false;
  auto end_row = [&] {
    row.push_back(std::move(field));
    field.clear();
    bool blank = row.size() == 1 && row[0].empty();
    if (!blank) rows.emplace_back(row_line, std::move(row));
    row.clear();
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (!any) row_line = line;
    any = true;
    if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      end_row();
      ++line;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // CRLF: the LF ends the row.
    } else {
      field += c;
    }
  }
  if (quoted) throw Bad{"line " + std::to_string(row_line) + ": a quoted field is not closed"};
  if (any) end_row();
  return rows;
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::optional<double> number_text(const std::string& s) {
  double v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc{} || end != last || first == last || !std::isfinite(v)) return std::nullopt;
  return v;
}

class Row {
 public:
  Row(int line, const std::vector<std::string>& cells,
      const std::map<std::string, std::size_t>& columns)
      : line_(line), cells_(cells), columns_(columns) {}

  std::string place(const std::string& column) const {
    return "line " + std::to_string(line_) + ", column " + column;
  }
  [[noreturn]] void bad(const std::string& column, const std::string& what) const {
    throw Bad{place(column) + ": " + what};
  }
  std::optional<std::string> cell(const std::string& column) const {
    const auto it = columns_.find(column);
    if (it == columns_.end() || it->second >= cells_.size()) return std::nullopt;
    std::string t = trimmed(cells_[it->second]);
    if (t.empty()) return std::nullopt;
    return t;
  }
  std::optional<float> number(const std::string& column, const Range& range) const {
    const auto t = cell(column);
    if (!t) return std::nullopt;
    const auto v = number_text(*t);
    if (!v || !(*v >= range.low && *v <= range.high)) bad(column, range.must_be());
    return static_cast<float>(*v);
  }
  float need_number(const std::string& column, const Range& range) const {
    const auto v = number(column, range);
    if (!v) bad(column, "missing");
    return *v;
  }
  std::optional<int> whole(const std::string& column, int low, int high) const {
    const auto t = cell(column);
    if (!t) return std::nullopt;
    const auto v = number_text(*t);
    if (!v || !(*v >= low && *v <= high) || *v != std::floor(*v))
      bad(column,
          "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(*v);
  }
  int line() const { return line_; }

 private:
  int line_;
  const std::vector<std::string>& cells_;
  const std::map<std::string, std::size_t>& columns_;
};

// "3.01:12;90 6.10:8;200;0;90"
std::vector<job::FittingSlot> read_fittings(const Row& row, const std::string& text) {
  std::vector<job::FittingSlot> slots;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string item = text.substr(at, end - at);
    at = end + 1;
    if (item.empty()) continue;
    if (slots.size() == job::kMaxFittings)
      row.bad("fittings", "a section holds at most 6 numbered fittings");
    job::FittingSlot slot;
    const std::size_t colon = item.find(':');
    if (!fitting_from_code(item.substr(0, colon), slot))
      row.bad("fittings", "\"" + item +
                              "\": a fitting is its number (\"3.01\": group 1-7, number 01-99), "
                              "':' and its values split by ';'");
    if (const std::string problem = fitting_number_problem(slot); !problem.empty())
      row.bad("fittings", "\"" + item + "\": " + problem);
    std::size_t k = 1;
    for (std::size_t v = colon == std::string::npos ? item.size() : colon + 1; v < item.size();) {
      const std::size_t semi = std::min(item.find(';', v), item.size());
      const auto value = number_text(item.substr(v, semi - v));
      const Range& range = k == 5 ? kScreenRatio : kFittingValue;
      if (k > 5)
        row.bad("fittings",
                "\"" + item + "\": at most 4 values and the free-area ratio of a screen");
      if (!value || !(*value >= range.low && *value <= range.high))
        row.bad("fittings", "\"" + item + "\": value " + std::to_string(k) + " " + range.must_be());
      slot.P[k++] = static_cast<float>(*value);
      v = semi + 1;
    }
    slots.push_back(slot);
  }
  return slots;
}

}  // namespace

std::string read_design_csv(std::string_view text, Design& design) {
  try {
    if (text.size() > kLargestFile)
      throw Bad{"the file is larger than 16 MiB: no job is that large"};
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
      text.remove_prefix(3);  // a spreadsheet's byte-order mark
    const auto rows = rows_of(text);
    if (rows.empty())
      throw Bad{"line 1: the file is empty; it needs a header row and a row per section"};
    std::map<std::string, std::size_t> columns;
    const auto& [header_line, names] = rows[0];
    const auto english = columns_in(base::Units::kEnglish), metric = columns_in(base::Units::kMetric);
    // The table is in the units its columns name; the first column with a
    // unit decides, and one of the other system's is refused by its place.
    std::optional<base::Units> units;
    std::string deciding;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string name = trimmed(names[i]);
      const std::string place =
          "line " + std::to_string(header_line) + ", column " + std::to_string(i + 1);
      const bool in_english = names_a_column(english, name), in_metric = names_a_column(metric, name);
      if (!in_english && !in_metric) throw Bad{place + ": unknown column \"" + name + "\""};
      if (in_english != in_metric) {
        const base::Units u = in_metric ? base::Units::kMetric : base::Units::kEnglish;
        if (units && *units != u)
          throw Bad{place + ": \"" + name + "\" is " + units_name(u) + " but \"" + deciding +
                    "\" is " + units_name(*units) + ": a design is in one system of units"};
        if (!units) deciding = name;
        units = u;
      }
      if (!columns.emplace(name, i).second) throw Bad{place + ": column \"" + name + "\" twice"};
    }
    const base::Units u = units.value_or(base::Units::kEnglish);
    const FieldNames& name = field_names(u);
    for (const std::string& needed : {std::string("section"), std::string("previous_section"),
                                      name.airflow, name.length})
      if (!columns.count(needed))
        throw Bad{"line " + std::to_string(header_line) + ": no column \"" + needed + "\""};
    if (rows.size() == 1) throw Bad{"line " + std::to_string(header_line + 1) + ": no sections"};
    if (rows.size() - 1 > job::kMaxSections)
      throw Bad{"line " + std::to_string(rows[job::kMaxSections + 1].first) +
                ": a job holds at most 999 sections"};
    design.header = new_job_header(u);
    design.sections.clear();
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const Row row(rows[r].first, rows[r].second, columns);
      if (rows[r].second.size() > names.size())
        throw Bad{"line " + std::to_string(row.line()) + ": more cells than the header row names"};
      DesignSection d;
      const int S = static_cast<int>(r);
      d.place = "line " + std::to_string(row.line());
      d.SectionNo = S;
      const auto number = row.whole("section", 1, job::kMaxSections);
      if (!number) row.bad("section", "missing");
      if (*number != S)
        row.bad("section", "is " + std::to_string(*number) +
                               "; the sections are numbered 1, 2, 3 ... in order, so this one is " +
                               std::to_string(S));
      d.PrevSectionNo = row.whole("previous_section", 0, job::kMaxSections).value_or(-1);
      if (d.PrevSectionNo < 0) row.bad("previous_section", "missing");
      if (S == 1 && d.PrevSectionNo != 0)
        row.bad("previous_section", "section 1 follows no section: must be 0");
      if (S > 1 && d.PrevSectionNo == 0)
        row.bad("previous_section", "must be a section before section " + std::to_string(S));
      if (S > 1 && d.PrevSectionNo >= S)
        row.bad("previous_section", "section " + std::to_string(d.PrevSectionNo) +
                                        " comes after section " + std::to_string(S));
      d.AirFlow = row.need_number(name.airflow, in_units(kAirFlow, u));
      d.DuctLength = row.need_number(name.length, in_units(kLength, u));
      if (const auto m = row.cell("method")) {
        d.SizingMethod = method_code(*m);
        if (*d.SizingMethod == 0)
          row.bad("method", "must be equal friction, constant velocity or static regain");
      }
      d.DesignVelocity = row.number(name.design_velocity, in_units(kVelocity, u));
      d.DesignFrictionRate =
          row.number(name.design_friction_rate, in_units(kFrictionRate, u));
      d.DesignPressureDrop = row.number(name.regain_drop, in_units(kRegainDrop, u));
      if (const auto s = row.cell("shape")) {
        d.DuctShape = shape_code(*s);
        if (*d.DuctShape == 0) row.bad("shape", "must be round, rectangular or flat oval");
      }
      d.PreferredNarrow = row.number(name.preferred_narrow, in_units(kSize, u));
      d.SectionRoughness = row.whole("roughness", 0, job::kRoughnessFlexible);
      d.FlexCompressionPct = row.whole("flex_compression_pct", 0, 100);
      d.FittingEqLength = row.number(name.equivalent_length, in_units(kEqLength, u)).value_or(0);
      d.FittingCSum = row.number("c_factors", kCSum).value_or(0);
      d.FittingDirectDrop = row.number(name.direct_drop, in_units(kDirectDrop, u)).value_or(0);
      if (const auto f = row.cell("fittings")) d.fittings = read_fittings(row, *f);
      design.sections.push_back(std::move(d));
    }
  } catch (const Bad& b) {
    return b.message;
  }
  return "";
}

}  // namespace qavo::exchange
