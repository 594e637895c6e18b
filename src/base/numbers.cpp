#include "base/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace qavo::base {

namespace {

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Plain decimal texts (no exponent, up to 15 digits) are by far the most
// common: the digits form an exact integer and one division by an exact power
// of ten rounds once, giving the same double as a full decimal conversion.
bool val_plain(const std::string& text, float& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (digits == 0 && c == '0') {
        if (point) ++decimals;
        continue;  // leading zeros carry no digit
      }
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ' ') {
      continue;
    } else if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      return false;
    } else {
      break;
    }
  }
  if (decimals > 22) return false;
  out = plain_decimal_value(mantissa, decimals, negative);
  return true;
}

// val() with the difference between 0 and a number no float holds kept:
// false for a number beyond the float range (out is then 0).
bool val_finite(const std::string& text, float& out) {
  out = 0.0f;
  if (val_plain(text, out)) return true;
  std::string number;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skip_blanks = [&] {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool digits = false, point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      digits = true;
    } else if (c == '.' && !point) {
      number.push_back(c);
      point = true;
    } else if (c == ' ') {
      continue;  // blanks inside a number are skipped, as the classic reader does
    } else {
      break;
    }
  }
  if (!digits) return true;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    bool exp_digits = false;
    while (j < n && text[j] >= '0' && text[j] <= '9') {
      exponent.push_back(text[j++]);
      exp_digits = true;
    }
    if (exp_digits) number += exponent;
  }
  // from_chars takes no leading '+'.
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
  (void)end;
  // Up to the largest float: what number_text writes of any float reads back.
  if (error != std::errc{} || !std::isfinite(value) ||
      std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

float val(const std::string& text) {
  float value = 0;
  val_finite(text, value);
  return value;
}

float round_decimals(float x, int decimals) {
  float scale = 1.0f;
  for (int i = 0; i < decimals; ++i) scale *= 10.0f;
  return std::floor(x * scale + 0.5f) / scale;
}

int round_half_even(float x) { return static_cast<int>(std::nearbyint(x)); }

std::optional<float> number_in_range(const std::string& text, float low, float high) {
  float value = 0;
  if (!val_finite(text, value) || !(value >= low && value <= high)) return std::nullopt;
  return value;
}

std::optional<int> whole_in_range(const std::string& text, int low, int high) {
  float value = 0;
  if (!val_finite(text, value)) return std::nullopt;
  const float rounded = std::nearbyint(value);
  // Both bounds are exact in float for every range a field can hold.
  if (!(rounded >= static_cast<float>(low) && rounded <= static_cast<float>(high)))
    return std::nullopt;
  return static_cast<int>(rounded);
}

namespace {

// The shortest text of a value with a few decimals (1.25, .081, 471.9), found
// without the general search: the fewest decimals d whose nearest m / 10^d
// reads back as the value. Reading back is exact arithmetic here: the value
// and the midpoints to its neighbours have at most 25 bits and 10^d at most
// 12 + 28 bits, so their products are exact doubles, and m reads back as the
// value when it lies between the midpoints (on one, when the value's last
// bit is even: ties go to even). False when this cannot decide; the search
// then does.
bool few_decimals_text(float value, std::string& out) {
  const float a = std::fabs(value);
  if (!(a >= 1e-4f && a < 1e6f)) return false;
  const double v = a;
  // The neighbours of a positive float are the floats of the bits either side.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
  const double low = (v + static_cast<double>(std::bit_cast<float>(bits - 1))) / 2;
  const double high = (v + static_cast<double>(std::bit_cast<float>(bits + 1))) / 2;
  const bool even = (bits & 1u) == 0;
  const auto reads_back = [&](double m, double scale) {
    const double lo = low * scale, hi = high * scale;
    return (m > lo && m < hi) || (even && (m == lo || m == hi));
  };
  double scale = 1;
  for (int d = 1; d <= 12; ++d) {
    scale *= 10;
    const double t = v * scale;
    if (t >= 1e7) return false;  // more than 7 digits: the search rounds them
    const double m = std::nearbyint(t);
    if (t - std::floor(t) == 0.5) return false;  // two nearest: left to the search
    if (!reads_back(m, scale)) {
      if (reads_back(m - 1, scale) || reads_back(m + 1, scale)) return false;
      continue;
    }
    char digits[8];
    int n = 0;
    for (auto k = static_cast<std::uint32_t>(m); k != 0; k /= 10)
      digits[n++] = static_cast<char>('0' + k % 10);
    out.clear();
    if (value < 0) out += '-';
    if (n <= d) {
      out += '.';
      out.append(static_cast<std::size_t>(d - n), '0');
      while (n > 0) out += digits[--n];
    } else {
      while (n > d) out += digits[--n];
      out += '.';
      while (n > 0) out += digits[--n];
    }
    return true;
  }
  return false;
}

}  // namespace

std::string shortest_digits(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0f) return "0";
  // A whole number below 10^7 is its own shortest form (the floats about it
  // lie at most 1 apart), and most values typed are whole.
  if (std::fabs(value) < 1e7f && value == std::trunc(value))
    return std::to_string(static_cast<long>(value));
  if (std::string text; few_decimals_text(value, text)) return text;
  // The shortest form that reads back as the same float; when that needs
  // more than 7 significant digits, the value rounded to 7. Built in place:
  // the screens ask for it for every value they show.
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific);
  const auto significant = [&buffer](const char* end) {
    return std::count_if(static_cast<const char*>(buffer), end,
                         [](char c) { return c >= '0' && c <= '9'; });
  };
  const char* e = std::find(buffer, result.ptr, 'e');
  if (significant(e) > 7) {
    result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, 6);
    e = std::find(buffer, result.ptr, 'e');
  }
  const bool negative = buffer[0] == '-';
  *result.ptr = '\0';  // the exponent ends here, whatever the first text left after it
  const int exponent = std::atoi(e + 1);
  char digits[16];
  int n = 0;
  for (const char* c = buffer + (negative ? 1 : 0); c != e; ++c)
    if (*c != '.') digits[n++] = *c;
  while (n > 1 && digits[n - 1] == '0') --n;
  // A float's exponent is -45 to 38: at most a sign, a point, 45 zeros and
  // the digits.
  char out[64];
  int at = 0;
  if (negative) out[at++] = '-';
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out[at++] = '.';
    for (int k = 0; k < -point; ++k) out[at++] = '0';
    for (int k = 0; k < n; ++k) out[at++] = digits[k];
  } else if (point >= n) {
    for (int k = 0; k < n; ++k) out[at++] = digits[k];
    for (int k = n; k < point; ++k) out[at++] = '0';
  } else {
    for (int k = 0; k < point; ++k) out[at++] = digits[k];
    out[at++] = '.';
    for (int k = point; k < n; ++k) out[at++] = digits[k];
  }
  return std::string(out, static_cast<std::size_t>(at));
}

std::string number_text(float value) {
  const std::string digits = shortest_digits(value);
  return digits[0] == '-' ? digits : " " + digits;
}

namespace {

// x * 10^-q and M * 10^q, each rounded once: both factors are exact doubles
// for |q| <= 22.
double scaled_down(double x, int q) {
  return q >= 0 ? x / kExactPowersOfTen[q] : x * kExactPowersOfTen[-q];
}
float decimal_value(double M, int q) {
  return static_cast<float>(q >= 0 ? M * kExactPowersOfTen[q] : M / kExactPowersOfTen[-q]);
}

}  // namespace

float number_text_value(float value) {
  if (!std::isfinite(value) || value == 0.0f) return 0.0f;
  const double magnitude = std::fabs(static_cast<double>(value));
  // Within these bounds every power used is exact, and a decimal of 7 digits
  // reads back through double exactly as it would directly to float (no
  // double rounding), so the arithmetic below is the text path's. Outside
  // them the text itself decides.
  if (!(magnitude >= 1e-5 && magnitude < 1e15))
    return val(number_text(value));
  // q: the exponent of the 7th significant digit; s = |value| / 10^q in
  // [10^6, 10^7). floor(e2 log10 2), from the binary exponent, is the decimal
  // exponent or next to it (1233 / 4096 is log10 2 to within 1e-5).
  const int e2 = static_cast<int>((std::bit_cast<std::uint32_t>(std::fabs(value)) >> 23) & 0xFF) - 127;
  int q = ((e2 * 1233) >> 12) - 6;
  double s = scaled_down(magnitude, q);
  while (s >= 1e7) s = scaled_down(magnitude, ++q);
  while (s < 1e6) s = scaled_down(magnitude, --q);
  const auto whole = static_cast<std::int64_t>(s);
  const double fraction = s - static_cast<double>(whole);
  // Below 10^7 (q <= 0) s is |value| times at most 10^11: its 24 bits and
  // those of 5^11 fit in a double, so s is exact and so is a tie of the 8th
  // digit, which the text rounds half to even (with no 7-digit form to read
  // back as the value there, the ulp being below the tie's half unit).
  // Above, s is rounded and a near tie is left to the text.
  if (q > 0 && std::fabs(fraction - 0.5) < 1e-6) return val(number_text(value));
  // When the shortest form has at most 7 digits, the nearest 7-digit decimal
  // reads back as the value too, so one rounding serves both cases. (Only at
  // a power of two could it fail, the interval that reads back being
  // lopsided there; the tests check that none in these bounds does.)
  const bool up = fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0);
  const float result = decimal_value(static_cast<double>(whole + (up ? 1 : 0)), q);
  return value < 0 ? -result : result;
}

std::string plain_number(float value) { return number_text(value) + " "; }

std::string trim_left(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trim(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(start, end - start + 1);
}

std::string right_justify(const std::string& text, int width) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

std::string pad_right(const std::string& text, int width) {
  std::string out = text;
  out.resize(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
  return out;
}

}  // namespace qavo::base
