#include "base/templates.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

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

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kFastDecimals = 10;

// A buffer for the digits of any value: the largest single needs 39 integer
// digits; with a sign, the point and at most 60 decimals (no field has nearly
// as many) it always holds them, and a "." after them.
struct Digits {
  char text[128];
  std::size_t length = 0;
  std::string_view view() const { return {text, length}; }
};

// The digits of a value with a fixed number of decimals, at least one digit
// before the point and "-" for negative values: printf's exact "%.*f" digits.
void fixed_digits(float value, int decimals, Digits& out) {
  const float r0 = rounded(value, decimals);
  const float r = r0 == 0.0f ? 0.0f : r0;  // never "-0"
  // printf rounds the exact value times 10^decimals to an integer, halves to
  // even. A single has 24 bits and 10^10 needs 24 more (its factor 2 only
  // moves the point), so up to 10 decimals that product is exact in double
  // and nearbyint rounds it as printf does; below 10^15 it fits the integer.
  const double scaled =
      decimals >= 0 && decimals <= kFastDecimals
          ? std::fabs(static_cast<double>(r)) * kPowersOfTen[decimals]
          : HUGE_VAL;
  if (scaled < 1e15) {
    auto k = static_cast<std::uint64_t>(std::nearbyint(scaled));
    char reversed[24];
    int n = 0;
    do {
      reversed[n++] = static_cast<char>('0' + k % 10);
      k /= 10;
    } while (k != 0 || n <= decimals);
    std::size_t at = 0;
    if (r < 0.0f) out.text[at++] = '-';
    while (n > 0) {
      if (n == decimals) out.text[at++] = '.';
      out.text[at++] = reversed[--n];
    }
    out.length = at;
    return;
  }
  // to_chars gives printf's digits too, only slower.
  const auto result = std::to_chars(out.text, out.text + sizeof out.text, static_cast<double>(r),
                                    std::chars_format::fixed, std::clamp(decimals, 0, 60));
  out.length = static_cast<std::size_t>(result.ptr - out.text);
}

std::string fixed_text(float value, int decimals) {
  Digits digits;
  fixed_digits(value, decimals, digits);
  return std::string(digits.view());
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
  const double v = std::fabs(static_cast<double>(value));
  if (v >= 1e-3 && v < 1e7) {
    // shortest_digits without its text. E: the exponent of the leading
    // digit; 6 - E decimals make 7 significant digits.
    const auto at_least = [v](int e) { return e >= 0 ? v >= kPowersOfTen[e] : v * kPowersOfTen[-e] >= 1.0; };
    int E = -3;
    while (E < 6 && at_least(E + 1)) ++E;
    // The decimals that read back as this single: its neighbours' midpoints,
    // which themselves read as it when its last bit is even (halves to even).
    const float magnitude = std::fabs(value);
    const double low = (v + static_cast<double>(std::nextafter(magnitude, 0.0f))) / 2;
    const double high = (v + static_cast<double>(std::nextafter(magnitude, HUGE_VALF))) / 2;
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const bool ends_taken = (bits & 1u) == 0;
    // The shortest text: the fewest decimals d with a whole number of
    // 10^-d steps in that interval (exact products: 25 bits times 5^9).
    for (int d = 0; d <= 6 - E; ++d) {
      const double lo = low * kPowersOfTen[d], hi = high * kPowersOfTen[d];
      double k = std::ceil(lo);
      if (k == lo && !ends_taken) k += 1;
      if (k < hi || (k == hi && ends_taken)) return d;
    }
    // More than 7 digits: the value rounded to 7, trailing zeros dropped.
    const double scaled = v * kPowersOfTen[6 - E];
    if (scaled - std::floor(scaled) != 0.5) {
      auto m = static_cast<std::uint64_t>(std::nearbyint(scaled));
      int d = 6 - E;
      while (d > 0 && m % 10 == 0) m /= 10, --d;
      return d;
    }
  }
  const std::string digits = shortest_digits(value);
  const std::size_t point = digits.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
}

// Digits before the point of |value| (1 for a fraction), as dividing by ten
// until below ten counts them.
int whole_digits_of(float value) {
  const double magnitude = std::fabs(static_cast<double>(value));
  int digits = 1;
  if (magnitude < kPowersOfTen[kFastDecimals]) {
    while (magnitude >= kPowersOfTen[digits]) ++digits;
    return digits;
  }
  for (double w = magnitude; w >= 10.0; w /= 10.0) ++digits;
  return digits;
}

// Whether the value's own decimals (own_decimals) are certainly more than
// `room`: its distance from the nearest multiple of 10^-room is more than
// half the gap to its upper neighbour (the wider side), so no decimal with
// that many decimals or fewer reads back as it, and more than the
// seven-digit rounding of a longer value could make up (half a unit of its
// seventh digit). False also where not known.
bool more_decimals_than(float value, int whole_digits, int room) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 1e-3f && magnitude < 1e7f)) return false;
  // E: the exponent of the leading digit, as own_decimals finds it; seven
  // significant digits must reach past `room` decimals.
  const double v = static_cast<double>(magnitude);
  int E = whole_digits - 1;
  if (v * 10.0 < 1.0)
    E = v * 100.0 < 1.0 ? -3 : -2;
  else if (v < 1.0)
    E = -1;
  const int beyond = 6 - E - room;  // decimals of seven digits past the room
  if (beyond < 1 || room > kFastDecimals) return false;
  const double scale = kPowersOfTen[room];
  const double x = v * scale;                    // exact: 24 bits times 5^10
  const double nearest = (x + 0x1p52) - 0x1p52;  // to the nearest whole number
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  ++bits;  // the next single up (magnitude is finite and below 1e7)
  float next;
  std::memcpy(&next, &bits, sizeof next);
  const double gap = (static_cast<double>(next) - v) * scale;
  const double seventh = 0.5 / kPowersOfTen[std::min(beyond, kFastDecimals)] * (1 + 1e-9);
  return std::fabs(x - nearest) > std::max(gap / 2, seventh);
}

void append_right_justified(std::string& out, std::string_view text, int width) {
  if (static_cast<int>(text.size()) < width)
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  out.append(text);
}

// A whole value whose digits times 10^decimals stay exact in single
// precision (below 2^22): the general writer's text, from its integer digits
// alone. Most of a record's fields are whole numbers, and the general writer
// spends most of a record's time on the decimals they do not have. Returns
// the general writer's result, or -1 (nothing written) when the value is
// not such a one.
int whole_record_field(std::string& out, float value, const NumberField& field, int full,
                       std::size_t spare) {
  const double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude < 4.0e6) || field.width > 16) return -1;
  char digits[8];
  int n = 0;
  for (auto k = static_cast<std::uint32_t>(magnitude); n == 0 || k != 0; k /= 10)
    digits[n++] = static_cast<char>('0' + k % 10);
  // The general writer's first decimals to try: n is its count of whole digits.
  const int start = std::min(field.decimals, std::max(0, full - 1 - n));
  if (!(magnitude * kPowersOfTen[std::min(start, kFastDecimals)] < 4.0e6)) return -1;
  const bool negative = value < 0.0f;
  const bool shown_point = field.point && field.decimals == 0;
  for (int decimals = start; decimals >= 0; --decimals) {
    const int length = (negative ? 1 : 0) + n + (decimals > 0 ? decimals + 1 : 0) +
                       (decimals == 0 && shown_point ? 1 : 0);
    if (length > full) continue;
    char text[32];
    std::size_t at = 0;
    for (int pad = field.width - length; pad > 0; --pad) text[at++] = ' ';
    if (negative) text[at++] = '-';
    for (int i = n - 1; i >= 0; --i) text[at++] = digits[i];
    if (decimals > 0 || shown_point) text[at++] = '.';
    for (int i = 0; i < decimals; ++i) text[at++] = '0';
    out.append(text, at);
    return length > field.width ? static_cast<int>(spare) : 0;
  }
  out += nines(value, full);
  return static_cast<int>(spare);
}

std::size_t general_record_field(std::string& out, float value, const NumberField& field,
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
  // Rounding never shortens the whole part, so decimals that would not fit
  // beside its digits and the point need not be tried.
  const int whole_digits = whole_digits_of(value);
  const int room = std::max(0, full - 1 - whole_digits);
  // A value with more decimals of its own than the room leaves (most
  // computed ones) is written the same whichever number they are.
  const int own = more_decimals_than(value, whole_digits, room) ? room + 1 : own_decimals(value);
  const int most = std::max(field.decimals, std::min(own, full));
  const int start = std::min(most, room);
  Digits digits;
  for (int decimals = start; decimals >= 0; --decimals) {
    fixed_digits(value, decimals, digits);
    // "###." shows its point.
    if (decimals == field.decimals && field.point && decimals == 0) digits.text[digits.length++] = '.';
    const std::string_view text = digits.view();
    const int length = static_cast<int>(text.size());
    if (length <= field.width) {
      append_right_justified(out, text, field.width);
      return 0;
    }
    if (decimals > field.decimals) {
      // ".085" holds what "0.085" would need the blank for.
      const std::size_t zero = text[0] == '-' ? 1 : 0;
      if (text.substr(zero, 2) == "0." && length - 1 <= field.width) {
        out.append(static_cast<std::size_t>(field.width - (length - 1)), ' ');
        out.append(text.substr(0, zero));
        out.append(text.substr(zero + 1));
        return 0;
      }
      if (decimals != own || length > full) continue;
    }
    if (length <= full) {
      out += text;
      return spare;
    }
  }
  // Not even the whole number fits: the nearest value the full width holds.
  out += nines(value, full);
  return spare;
}

std::size_t record_field(std::string& out, float value, const NumberField& field,
                         std::string_view pattern) {
  if (value == std::floor(value)) {
    const std::size_t after = field.start + static_cast<std::size_t>(field.width);
    const std::size_t spare = after < pattern.size() && pattern[after] == ' ' ? 1 : 0;
    const int used =
        whole_record_field(out, value, field, field.width + static_cast<int>(spare), spare);
    if (used >= 0) return static_cast<std::size_t>(used);
  }
  return general_record_field(out, value, field, pattern);
}

std::string fill(std::string_view pattern, std::span<const NumberField> fields,
                 std::span<const float> values, FieldWriter write) {
  if (fields.empty()) return std::string(pattern);
  std::string out;
  out.reserve(pattern.size() + 8);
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
  decimals = std::max(0, decimals);
  // A value that is zero at the field's decimals is zero, without a sign.
  if (rounded(value, decimals) == 0.0f) value = 0.0f;
  const bool fraction = std::fabs(value) < 1.0f;
  for (int d = decimals; d >= 0; --d) {
    // Fewer decimals never take away the first significant digit.
    if (value != 0.0f && rounded(value, d) == 0.0f) break;
    std::string text = shortest ? shortest_digits(rounded(value, d)) : fixed_text(value, d);
    if (static_cast<int>(text.size()) <= width) return right_justify(text, width);
    // The zero before the point takes no place where room is short (-.01).
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    if (static_cast<int>(text.size()) <= width) return right_justify(text, width);
  }
  // Nothing fits: a fraction shows the overflow mark, a large value the
  // largest number the width holds.
  if (fraction) return right_justify("%", width);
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

std::string fill_record_template(const ParsedTemplate& parsed, std::span<const float> values) {
  return fill(parsed.pattern, parsed.fields, values, record_field);
}

namespace {

// A field's text as the record writer places a number: right-aligned in the
// template, ".085" with the zero before the point dropped, or taking the
// blank after the template.
enum class Placing { kNone, kRight, kZeroDropped, kBlankTaken };

// How the writer places a text of these digits (whole_digits before the
// point, 1 for a lone 0, whole_zero when that is 0; `decimals` after it) in
// a field of `width` characters and `full` with its blank, when it tries
// them with the template's `field_decimals` and `own` decimals of the value:
// kNone where it goes on to fewer decimals.
Placing placing(bool negative, int whole_digits, bool whole_zero, int decimals, int field_decimals,
                int own, int width, int full) {
  const int length = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? decimals + 1 : 0);
  if (length <= width) return Placing::kRight;
  if (decimals > field_decimals) {
    if (whole_zero && length - 1 <= width) return Placing::kZeroDropped;
    if (decimals != own || length > full) return Placing::kNone;
  }
  return length <= full ? Placing::kBlankTaken : Placing::kNone;
}

}  // namespace

bool writes_as(const ParsedTemplate& parsed, float value, std::string_view text) {
  // The text: blanks, a minus, digits with at most one point, blanks.
  FieldText t;
  std::size_t c = 0;
  while (c < text.size() && text[c] == ' ') ++c;
  t.begin = static_cast<int>(c);
  t.negative = c < text.size() && text[c] == '-';
  if (t.negative) ++c;
  for (; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c, ++t.whole_chars) {
    if (t.whole_chars == 0) t.leading_zero = text[c] == '0';
    t.mantissa = t.mantissa * 10 + static_cast<unsigned>(text[c] - '0');
  }
  if (c < text.size() && text[c] == '.') {
    t.point = true;
    for (++c; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c, ++t.decimals)
      t.mantissa = t.mantissa * 10 + static_cast<unsigned>(text[c] - '0');
  }
  t.stop = static_cast<int>(c);
  while (c < text.size() && text[c] == ' ') ++c;
  if (c != text.size() || t.whole_chars + t.decimals == 0 || text.size() > 16) return false;
  return writes_as(parsed, value, t, text.size());
}

bool writes_as(const ParsedTemplate& parsed, float value, const FieldText& text, std::size_t size) {
  if (parsed.fields.size() != 1 || size != parsed.pattern.size()) return false;
  const NumberField& field = parsed.fields[0];
  if (field.start != 0 || (field.point && field.decimals == 0)) return false;
  const int width = field.width;
  const int full =
      static_cast<int>(size) > width && parsed.pattern[static_cast<std::size_t>(width)] == ' '
          ? width + 1
          : width;
  if (static_cast<int>(size) != full) return false;
  const auto [begin, stop, whole_chars, decimals, mantissa, negative, point, leading_zero] = text;
  // No "-0" and no "007": the writer never leaves either.
  if ((negative && mantissa == 0) || (leading_zero && whole_chars > 1)) return false;
  if (point && decimals == 0) return false;  // "5." (no template here shows its point)
  const bool whole_zero = whole_chars == 0 || leading_zero;
  const int whole_digits = whole_chars == 0 ? 1 : whole_chars;
  // Where the text stands: right-aligned, ".085" or taking the blank.
  const Placing stored = stop == width && whole_chars == whole_digits ? Placing::kRight
                         : stop == width && whole_chars == 0          ? Placing::kZeroDropped
                         : begin == 0 && stop == full && whole_chars == whole_digits
                             ? Placing::kBlankTaken
                             : Placing::kNone;
  if (stored == Placing::kNone) return false;
  // Rounding never shortens the whole part: the writer's first decimals.
  const int room = std::max(0, full - 1 - whole_digits);

  // The value the text reads as: the writer's own text for it has its own
  // decimals, never fewer than the template's (up to 6 significant digits a
  // decimal reads back as no shorter one would, so they are the text's).
  if (value == plain_decimal_value(mantissa, decimals, negative)) {
    if (mantissa >= 1'000'000) return false;
    int own = decimals;
    for (std::uint64_t m = mantissa; own > 0 && m % 10 == 0; m /= 10) --own;
    return decimals == std::max(field.decimals, own) && decimals <= room &&
           placing(negative, whole_digits, whole_zero, decimals, field.decimals, own, width,
                   full) == stored;
  }

  // Another value (a computed one) with the same whole digits and sign: the
  // writer's decimals from the room down, each placed or passed over as
  // placing() says for its own decimals, must end at the text's, with the
  // text's digits and place.
  if (!std::isfinite(value) || value == std::floor(value) || (value < 0.0f) != negative)
    return false;
  if (whole_digits_of(value) != whole_digits || (std::fabs(value) < 1.0f) != whole_zero)
    return false;
  const int own = more_decimals_than(value, whole_digits, room) ? room + 1 : own_decimals(value);
  const int start = std::min(std::max(field.decimals, std::min(own, full)), room);
  if (decimals > start || decimals > kFastDecimals) return false;
  const float r = rounded(value, decimals);
  if (std::nearbyint(std::fabs(static_cast<double>(r)) * kPowersOfTen[decimals]) !=
      static_cast<double>(mantissa))
    return false;
  // Finer decimals round no nearer a carry: the whole digits stay.
  for (int d = start; d > decimals; --d)
    if (placing(negative, whole_digits, whole_zero, d, field.decimals, own, width, full) !=
        Placing::kNone)
      return false;
  return placing(negative, whole_digits, whole_zero, decimals, field.decimals, own, width, full) ==
         stored;
}

std::string detail::fill_record_template_general(std::string_view pattern,
                                                 std::span<const float> values) {
  return fill(pattern, number_fields(pattern), values, general_record_field);
}

}  // namespace qavo::base
