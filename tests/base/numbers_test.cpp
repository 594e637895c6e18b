#include "base/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qavo::base {
namespace {

TEST(NumberText, ShortestFormWithAtMostSevenDigits) {
  struct Row {
    float value;
    const char* text;
  };
  for (const Row& r : std::vector<Row>{{0.0f, " 0"},
                                       {12.0f, " 12"},
                                       {0.5f, " .5"},
                                       {-0.5f, "-.5"},
                                       {-1.5f, "-1.5"},
                                       {0.08f, " .08"},
                                       {0.001f, " .001"},
                                       {1000000.0f, " 1000000"},
                                       {12345678.0f, " 12345680"},
                                       {3.14159f, " 3.14159"},
                                       {1.0f / 3.0f, " .3333333"},
                                       {935.1234f, " 935.1234"},
                                       {99.999f, " 99.999"},
                                       {0.1f + 0.2f, " .3"},
                                       {100.0f, " 100"}}) {
    EXPECT_EQ(number_text(r.value), r.text) << r.value;
  }
  EXPECT_EQ(plain_number(7.5f), " 7.5 ");
  EXPECT_EQ(shortest_digits(-0.25f), "-.25");
}

// shortest_digits as it was first written, with strings put together step
// by step: the reference for the one built in place.
std::string shortest_digits_by_strings(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0f) return "0";
  // The shortest form that reads back as the same float; when that needs
  // more than 7 significant digits, the value rounded to 7.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  int significant = 0;
  for (char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') ++significant;
  }
  if (significant > 7) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    text.assign(buffer, result.ptr);
  }
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (std::size_t k = 0; k < e; ++k)
    if (text[k] != '.') digits.push_back(text[k]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out = "." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
          digits.substr(static_cast<std::size_t>(point));
  }
  return negative ? "-" + out : out;
}

TEST(NumberText, AsTheStepByStepReferenceOverEveryKindOfFloat) {
  std::mt19937 random(30);
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               -1.0f,
                               0.5f,
                               1e7f,
                               9999999.0f,
                               12345678.0f,
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               1e-45f,
                               3.4e38f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  // Every bit pattern's neighbourhood: any exponent, any digits.
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float x;
    std::memcpy(&x, &bits, sizeof x);
    values.push_back(x);
  }
  // The values screens show: whole numbers and short decimals.
  for (int k = -20000; k <= 20000; ++k) {
    values.push_back(static_cast<float>(k));
    values.push_back(static_cast<float>(k) / 100.0f);
    values.push_back(static_cast<float>(k) / 1000.0f);
  }
  // Whole numbers, which are written without the shortest search, up to
  // where the search takes over (10^7) and past it, either sign.
  for (int k = 9990000; k <= 10010000; ++k) {
    values.push_back(static_cast<float>(k));
    values.push_back(-static_cast<float>(k));
  }
  // Values with a few decimals, which are found without the search: tenths
  // to millionths, values rounded as the screens round them, every float
  // about the powers of two (where a float's neighbours are unevenly far)
  // and about the range's ends, and any float of the range.
  for (int k = -20000; k <= 20000; ++k) {
    values.push_back(static_cast<float>(k) / 10.0f);
    values.push_back(static_cast<float>(k) / 10000.0f);
    values.push_back(static_cast<float>(k) * 1e-6f);
  }
  std::uniform_real_distribution<float> exponent(-5.0f, 7.0f);
  for (int i = 0; i < 100000; ++i) {
    const float x = std::pow(10.0f, exponent(random));
    values.push_back(x);
    values.push_back(-x);
    values.push_back(round_decimals(x, i % 7));
  }
  for (float edge = 1.0f / 16384.0f; edge < 2e6f; edge *= 2.0f) {
    for (const float at : {edge, 1e-4f, 1e6f}) {
      float x = at;
      for (int k = 0; k < 40; ++k) x = std::nextafter(x, 0.0f);
      for (int k = 0; k < 80; ++k, x = std::nextafter(x, 2.0f * at)) values.push_back(x);
    }
  }
  std::uniform_int_distribution<int> whole(-9999999, 9999999);
  for (int i = 0; i < 100000; ++i) values.push_back(static_cast<float>(whole(random)));
  int mismatches = 0;
  for (const float x : values) {
    const std::string built = shortest_digits(x);
    const std::string reference = shortest_digits_by_strings(x);
    if (built != reference && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << x << ": \"" << built << "\", the reference \"" << reference
                    << "\"";
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ReadsBackAsTheSameNumberToSevenDigits) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-4, 6);
  for (int i = 0; i < 5000; ++i) {
    const float v = mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random)));
    const float back = val(number_text(v));
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-6f) << number_text(v);
  }
}

// The numeric rounding must give the very float the text path gives, bit for
// bit: over random bit patterns of the whole float range, a dense run of
// neighbouring floats where coefficients live, and the awkward points (ties
// of the 8th digit, powers of two and ten, the bounds of the fast path).
TEST(NumberTextValue, EqualsReadingTheNumberTextBack) {
  const auto same_bits = [](float x) {
    const float text_path = val(number_text(x));
    const float numeric = number_text_value(x);
    return std::memcmp(&text_path, &numeric, sizeof(float)) == 0;
  };
  int mismatches = 0;
  const auto check = [&](float x) {
    if (!same_bits(x) && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << x << " text path " << val(number_text(x)) << " numeric "
                    << number_text_value(x);
  };
  std::mt19937 random(16);
  for (int i = 0; i < 300000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    float x;
    std::memcpy(&x, &bits, sizeof x);
    check(x);
  }
  std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-6, 16);
  for (int i = 0; i < 300000; ++i)
    check(mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random))));
  for (float x = 0.1f, n = 0; n < 200000; ++n) check(x = std::nextafter(x, 1.0f));
  for (float x = 999.0f, n = 0; n < 100000; ++n) check(x = std::nextafter(x, 2000.0f));
  for (const float x : {12345675.0f, 1234567.5f, 0.0f, -0.0f, 1e-5f, 9.99999e-6f, 1e15f, 9.99e14f,
                        1.0f, 8388608.0f, 16777216.0f, 0.5f, 0.125f, 9999999.0f, 9999999.5f,
                        10000000.0f, 0.99999997f, 1.0000001f, 0.12345679f, -0.35f,
                        std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()}) {
    check(x);
    check(std::nextafter(x, 0.0f));
    check(std::nextafter(x, 1e30f));
    check(-x);
  }
  for (int k = -40; k <= 60; ++k) {
    const float p = std::ldexp(1.0f, k);
    for (const float x : {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e30f)}) check(x);
  }
  for (int e = -5; e <= 14; ++e) {
    const float p = std::pow(10.0f, static_cast<float>(e));
    for (float x = p, n = 0; n < 50; ++n) x = std::nextafter(x, 0.0f), check(x);
    for (float x = p, n = 0; n < 50; ++n) x = std::nextafter(x, 1e30f), check(x);
  }
  EXPECT_EQ(mismatches, 0);
  // What it rounds: an 8-digit value to 7, a short one kept as it is.
  EXPECT_EQ(number_text_value(0.12345679f), val(".1234568"));
  EXPECT_NE(number_text_value(0.12345679f), 0.12345679f);
  EXPECT_EQ(number_text_value(0.1f + 0.2f), 0.3f);
  EXPECT_EQ(number_text_value(1.5f), 1.5f);
}

// The ties of the 8th significant digit, where the text rounds half to even
// and the numeric rounding must too: floats with few mantissa bits (whose
// decimal forms end early) from 1e-6 to 1e16, the ties among them picked by
// their exact decimal form, each with its neighbours and its negative.
TEST(NumberTextValue, TiesOfTheEighthDigitAsTheTextRoundsThem) {
  // The 8th digit is a 5 with nothing after it.
  const auto is_tie = [](float x) {
    char exact[96];
    const auto end =
        std::to_chars(exact, exact + sizeof exact, std::fabs(x), std::chars_format::scientific, 60)
            .ptr;
    const std::string digits(exact, static_cast<std::size_t>(std::find(exact, end, 'e') - exact));
    // d.ddddddd5000...: the point is at 1, the 8th digit at 8.
    return digits[8] == '5' && digits.find_first_not_of('0', 9) == std::string::npos;
  };
  std::mt19937 random(85);
  int ties = 0, mismatches = 0;
  const auto check = [&](float x) {
    const float text_path = val(number_text(x)), numeric = number_text_value(x);
    if (std::memcmp(&text_path, &numeric, sizeof(float)) != 0 && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << x << " text path " << text_path << " numeric " << numeric;
  };
  for (int i = 0; i < 400000; ++i) {
    const auto exponent =
        static_cast<std::uint32_t>(std::uniform_int_distribution<int>(-20, 53)(random) + 127);
    const int dropped = std::uniform_int_distribution<int>(0, 23)(random);
    const std::uint32_t mantissa =
        (static_cast<std::uint32_t>(random()) & 0x7FFFFFu) >> dropped << dropped;
    const float x = std::bit_cast<float>(exponent << 23 | mantissa);
    if (!is_tie(x)) continue;
    ++ties;
    for (const float y : {x, std::nextafter(x, 0.0f), std::nextafter(x, 1e30f)}) {
      check(y);
      check(-y);
    }
  }
  // Near ties: the float nearest each 1.dddddd5 (no float is that decimal
  // itself), and a thousandth of it.
  for (int k = 0; k < 100000; ++k) {
    const float x = static_cast<float>(1000000 + 9 * k) / 1e6f + 5e-7f;
    check(x);
    check(x / 1000.0f);
  }
  EXPECT_GT(ties, 5000);  // the generator reaches the ties it is for
  EXPECT_EQ(mismatches, 0);
}

// The work-file reader keeps a field of at most seven significant digits
// (and at most eight decimals) as it reads it, without the number-text
// rounding: that value must read back from its own number text bit for bit.
// Every 89th digit string of each length and decimals, and the dense ends of
// the range where the digits change in number.
TEST(PlainDecimalValue, SevenDigitsReadBackFromTheirNumberText) {
  int mismatches = 0;
  const auto check = [&](std::uint64_t digits, int decimals) {
    for (const bool negative : {false, true}) {
      const float x = plain_decimal_value(digits, decimals, negative);
      const float back = val(number_text(x));
      if (std::memcmp(&x, &back, sizeof x) != 0 && ++mismatches <= 10)
        ADD_FAILURE() << digits << " / 10^" << decimals << ": " << number_text(x);
    }
  };
  for (int decimals = 0; decimals <= 8; ++decimals) {
    for (std::uint64_t digits = 1; digits < 10'000'000; digits += 89) check(digits, decimals);
    for (const std::uint64_t start : {1ULL, 999'000ULL, 1'000'000ULL, 9'998'000ULL})
      for (std::uint64_t digits = start; digits < start + 2000 && digits < 10'000'000; ++digits)
        check(digits, decimals);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Val, ReadsTextsAsFieldsAndRecordsHoldThem) {
  struct Row {
    const char* text;
    float value;
  };
  for (const Row& r : std::vector<Row>{{"", 0.0f},
                                       {"    ", 0.0f},
                                       {"  12", 12.0f},
                                       {"12.50 ", 12.5f},
                                       {".5", 0.5f},
                                       {"-1.5", -1.5f},
                                       {"+4", 4.0f},
                                       {"1e6", 1000000.0f},
                                       {"2E4", 20000.0f},
                                       {"12e3", 12000.0f},
                                       {" .001", 0.001f},
                                       {"A", 0.0f},
                                       {"3A", 3.0f},
                                       {"1 2", 12.0f},
                                       {"7.", 7.0f},
                                       {".", 0.0f},
                                       {"1e", 1.0f},
                                       {"\t5", 5.0f},
                                       {"\t5e0", 5.0f},
                                       {"9e99", 0.0f}}) {
    EXPECT_FLOAT_EQ(val(r.text), r.value) << "'" << r.text << "'";
  }
}

TEST(CheckedNumbers, InRangeBeforeConversionAndNeverFromAnOverflow) {
  struct Row {
    const char* text;
    int low, high;
    std::optional<int> whole;
  };
  for (const Row& r : std::vector<Row>{{" 12", 0, 999, 12},
                                       {"2.5", 0, 9, 2},  // halves to even
                                       {"   ", 0, 9, 0},
                                       {"x", 1, 9, std::nullopt},  // no number is 0
                                       {"9e9", -99, 999, std::nullopt},
                                       {"-9e9", -99, 999, std::nullopt},
                                       {"9e99", 0, 999, std::nullopt},  // val() reads 0
                                       {"7777777777777777777", 1, 99, std::nullopt},
                                       {"999.6", 0, 999, std::nullopt},
                                       {"-99.4", -99, 999, -99}}) {
    EXPECT_EQ(whole_in_range(r.text, r.low, r.high), r.whole) << "'" << r.text << "'";
  }
  EXPECT_EQ(number_in_range("1e5", -1e6f, 1e6f), 1e5f);
  EXPECT_EQ(number_in_range("-1e7", -1e6f, 1e6f), std::nullopt);
  EXPECT_EQ(number_in_range("1e39", -3e38f, 3e38f), std::nullopt);
  // The largest floats read back from their number text (found by fuzzing:
  // they once read as 0).
  const float largest = std::numeric_limits<float>::max();
  EXPECT_EQ(val(number_text(-largest)), -3.402823e38f);
  EXPECT_EQ(val("3.402823e38"), 3.402823e38f);
  EXPECT_EQ(val("3.4028236e38"), 0.0f) << "beyond the largest float";
}

TEST(Rounding, HalfUpToDecimalsAndHalvesToEven) {
  EXPECT_FLOAT_EQ(round_decimals(12.347f, 2), 12.35f);
  EXPECT_FLOAT_EQ(round_decimals(0.0517f, 3), 0.052f);
  EXPECT_FLOAT_EQ(round_decimals(934.5f, 0), 935.0f);
  EXPECT_EQ(round_half_even(17.5f), 18);
  EXPECT_EQ(round_half_even(18.5f), 18);
  EXPECT_EQ(round_half_even(0.5f), 0);
}

TEST(Justify, RightJustifyAndPad) {
  EXPECT_EQ(right_justify("7", 3), "  7");
  EXPECT_EQ(right_justify("abcd", 3), "abc");
  EXPECT_EQ(pad_right("ab", 4), "ab  ");
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim_left("  a "), "a ");
}

}  // namespace
}  // namespace qavo::base
