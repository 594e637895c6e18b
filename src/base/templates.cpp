#include "base/templates.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>

#include "base/numbers.h"

namespace qavo::base {

namespace {

// A value a template can print: NaN as 0, infinities as the largest single.
float printable(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return value < 0.0f ? -FLT_MAX : FLT_MAX;
  return value;
}

float rounded(float value, int decimals) {
  const float r = round_decimals(value, decimals);
  // Scaling overflows only for values far beyond any decimals anyway.
  return std::isfinite(r) ? r : value;
}

// The digits of a value with a fixed number of decimals, at least one digit
// before the point and "-" for negative values.
std::string fixed_text(float value, int decimals) {
  const float r = rounded(value, decimals);
  // to_chars gives printf's exact "%.*f" digits, several times faster. The
  // largest single needs 39 integer digits; with a sign, the point and at
  // most 60 decimals (no field has nearly as many) the buffer always holds it.
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer,
                                    static_cast<double>(r == 0.0f ? 0.0f : r),  // never "-0"
                                    std::chars_format::fixed, std::clamp(decimals, 0, 60));
  return std::string(buffer, result.ptr);
}

std::string field_text(float value, const NumberField& field) {
  std::string text = fixed_text(value, field.decimals);
  if (field.point && field.decimals == 0) text += ".";  // "###." shows its point
  return text;
}

// Writes one value into out; returns how many template characters after the
// field it used as well (0 or 1).
using FieldWriter = std::size_t (*)(std::string& out, float value, const NumberField& field,
                                    std::string_view pattern);

std::size_t screen_field(std::string& out, float value, const NumberField& field,
                         std::string_view) {
  const std::string text = field_text(value, field);
  if (static_cast<int>(text.size()) <= field.width)
    out += right_justify(text, field.width);
  else
    out += "%" + text;
  return 0;
}

// The largest number `width` characters hold, with the sign of value.
std::string nines(float value, int width) {
  if (width <= 0) return "";
  if (value >= 0.0f) return std::string(static_cast<std::size_t>(width), '9');
  if (width >= 2) return "-" + std::string(static_cast<std::size_t>(width - 1), '9');
  return "0";
}

// Decimals of the value's shortest text (its whole value as given).
int own_decimals(float value) {
  // Whole numbers, most of a record's fields, have no decimals of their own.
  if (value == std::floor(value)) return 0;
  const std::string digits = shortest_digits(value);
  const std::size_t point = digits.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
}

std::size_t record_field(std::string& out, float value, const NumberField& field,
                         std::string_view pattern) {
  const std::size_t after = field.start + static_cast<std::size_t>(field.width);
  const std::size_t spare = after < pattern.size() && pattern[after] == ' ' ? 1 : 0;
  const int full = field.width + static_cast<int>(spare);
  // What the record stores is what is read back and computed from again, so
  // the value keeps its own decimals as far as the field allows. Decimals
  // beyond the template's take the field's blank only to keep the value
  // whole as it was given (a typed 1234.5 in "#####"), never for part of a
  // long computed one, so most fields keep the blank that a reader of the
  // file sees between them.
  const int own = own_decimals(value);
  const int most = std::max(field.decimals, std::min(own, full));
  // Rounding never shortens the whole part, so decimals that would not fit
  // beside its digits and the point need not be tried.
  int whole_digits = 1;
  for (double w = std::fabs(static_cast<double>(value)); w >= 10.0; w /= 10.0) ++whole_digits;
  const int start = std::min(most, std::max(0, full - 1 - whole_digits));
  std::string text;
  for (int decimals = start; decimals >= 0; --decimals) {
    text = decimals == field.decimals ? field_text(value, field) : fixed_text(value, decimals);
    if (static_cast<int>(text.size()) <= field.width) {
      out += right_justify(text, field.width);
      return 0;
    }
    if (decimals > field.decimals) {
      // ".085" holds what "0.085" would need the blank for.
      const std::size_t zero = text[0] == '-' ? 1 : 0;
      if (text.compare(zero, 2, "0.") == 0 && static_cast<int>(text.size()) - 1 <= field.width) {
        out += right_justify(text.erase(zero, 1), field.width);
        return 0;
      }
      if (decimals != own || static_cast<int>(text.size()) > full) continue;
    }
    if (static_cast<int>(text.size()) <= full) {
      out += text;
      return spare;
    }
  }
  // Not even the whole number fits: the nearest value the full width holds.
  out += nines(value, full);
  return spare;
}

std::string fill(std::string_view pattern, std::span<const NumberField> fields,
                 std::span<const float> values, FieldWriter write) {
  if (fields.empty()) return std::string(pattern);
  std::string out;
  std::size_t position = 0;  // next template character to copy
  std::size_t next = 0;      // next field
  for (const float value : values) {
    if (next == fields.size()) {
      out.append(pattern.substr(position));
      position = 0;
      next = 0;
    }
    const NumberField& field = fields[next++];
    out.append(pattern.substr(position, field.start - position));
    const std::size_t used = write(out, printable(value), field, pattern);
    position = field.start + static_cast<std::size_t>(field.width) + used;
  }
  // The text after the last value, up to the next field or the end.
  if (next == fields.size())
    out.append(pattern.substr(position));
  else if (fields[next].start > position)
    out.append(pattern.substr(position, fields[next].start - position));
  return out;
}

}  // namespace

std::vector<NumberField> number_fields(std::string_view pattern) {
  std::vector<NumberField> fields;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '#') {
      ++i;
      continue;
    }
    NumberField field;
    field.start = i;
    while (i < pattern.size() && pattern[i] == '#') ++i;
    if (i < pattern.size() && pattern[i] == '.') {
      field.point = true;
      ++i;
      while (i < pattern.size() && pattern[i] == '#') {
        ++i;
        ++field.decimals;
      }
    }
    field.width = static_cast<int>(i - field.start);
    fields.push_back(field);
  }
  return fields;
}

std::string fitted_number(float value, int width, int decimals, bool shortest) {
  value = printable(value);
  for (int d = std::max(0, decimals); d >= 0; --d) {
    const std::string text =
        shortest ? shortest_digits(rounded(value, d)) : fixed_text(value, d);
    if (static_cast<int>(text.size()) <= width) return right_justify(text, width);
  }
  return nines(value, width);
}

std::string fill_template(std::string_view pattern, std::span<const float> values) {
  return fill(pattern, number_fields(pattern), values, screen_field);
}

std::string fill_template(std::string_view pattern, std::initializer_list<float> values) {
  return fill(pattern, number_fields(pattern), std::span<const float>(values.begin(), values.size()),
              screen_field);
}

std::string fill_record_template(std::string_view pattern, std::span<const float> values) {
  return fill(pattern, number_fields(pattern), values, record_field);
}

std::string fill_record_template(std::string_view pattern, std::initializer_list<float> values) {
  return fill(pattern, number_fields(pattern), std::span<const float>(values.begin(), values.size()),
              record_field);
}

std::string fill_record_template(const ParsedTemplate& parsed, std::initializer_list<float> values) {
  return fill(parsed.pattern, parsed.fields, std::span<const float>(values.begin(), values.size()),
              record_field);
}

}  // namespace qavo::base
