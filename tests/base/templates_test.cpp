#include "base/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace qavo::base {
namespace {

struct Row {
  const char* pattern;
  std::vector<float> values;
  const char* expected;
};

TEST(NumberFields, WidthsDecimalsAndPlainPoints) {
  const auto fields = number_fields("A##.## .## #. ###");
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].start, 1u);
  EXPECT_EQ(fields[0].width, 5);
  EXPECT_EQ(fields[0].decimals, 2);
  // A point with no "#" before it is text; the "##" after it is a field.
  EXPECT_EQ(fields[1].start, 8u);
  EXPECT_EQ(fields[1].width, 2);
  EXPECT_FALSE(fields[1].point);
  EXPECT_EQ(fields[2].width, 2);
  EXPECT_TRUE(fields[2].point);
  EXPECT_EQ(fields[2].decimals, 0);
  EXPECT_EQ(fields[3].width, 3);
}

TEST(FillTemplate, ScreenAndPaperRows) {
  const std::vector<Row> rows = {
      {"#.##", {0.05f}, "0.05"},
      {"##.##", {12.347f}, "12.35"},
      {"##.##", {123.4f}, "%123.40"},
      {"##.##", {-1.5f}, "-1.50"},
      {"###.##", {0.0f}, "  0.00"},
      {"##.##", {0.5f}, " 0.50"},
      {"###", {0.0f}, "  0"},
      {"###.", {7.0f}, "  7."},
      // The sign needs a place of its own.
      {"#.##", {-1.5f}, "%-1.50"},
      // Rounding can be what overflows.
      {"##.##", {99.996f}, "%100.00"},
      // INT(x + 0.5): halves go up, also for negative values.
      {"#", {2.5f}, "3"},
      {"##", {-2.5f}, "-2"},
      // 1.005f is 1.00499999..., but x * 100 rounds to 100.5 in single precision.
      {"#.##", {1.005f}, "1.01"},
      {"###", {-0.001f}, "  0"},
      // Several fields with text between them.
      {"A=##.# B=###", {1.25f, 42.0f}, "A= 1.3 B= 42"},
      // The overflow pushes the rest of the line right.
      {"##|##|", {123.0f, 4.0f}, "%123| 4|"},
      // More values than fields: the template starts again.
      {"## ", {1.0f, 2.0f, 3.0f}, " 1  2  3 "},
      {"(#)", {1.0f, 2.0f}, "(1)(2)"},
      // Fewer values: the text up to the next field is still written.
      {"##-##", {5.0f}, " 5-"},
      {"Total ##", {}, "Total "},
      {". ##", {5.0f}, ".  5"},
      {"no fields", {1.0f}, "no fields"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(fill_template(row.pattern, row.values), row.expected)
        << row.pattern << " with " << (row.values.empty() ? 0.0f : row.values[0]);
}

TEST(FillTemplate, InitializerListMatchesSpan) {
  EXPECT_EQ(fill_template("##.## ##", {1.5f, 20.0f}), " 1.50 20");
}

TEST(FillRecordTemplate, ValuesKeepTheirDecimalsAsFarAsTheFieldHolds) {
  const std::vector<Row> rows = {
      // Whole numbers and values with no more decimals than the template: as on screen.
      {"#.## ", {0.0f}, "0.00 "},
      {"##### ", {-12.0f}, "  -12 "},
      {"##.### ", {0.5f}, " 0.500 "},
      // Fractions in a field of whole numbers, within its width.
      {"##### ", {0.25f}, " 0.25 "},
      {"##### ", {78.54f}, "78.54 "},
      {"##### ", {-1.5f}, " -1.5 "},
      {"#### ", {7.5f}, " 7.5 "},
      // Below 1 the zero before the point goes before the blank is taken.
      {"#.## ", {0.085f}, ".085 "},
      {"##.## ", {-0.015f}, "-.015 "},
      // The blank is taken to keep a value whole as it was given...
      {"##.## ", {12.347f}, "12.347"},
      {"##### ", {1234.5f}, "1234.5"},
      // ...but not for part of a long computed one: as many decimals as the
      // field itself holds, so the blank still parts it from the next field.
      {"##### ", {1145.9156f}, " 1146 "},
      {"##### ", {650.9326f}, "650.9 "},
      {"##.### ", {0.0593456f}, ".05935 "},
      {"##.### ", {1.515459f}, "1.5155 "},
      {"##### ", {12345.6f}, "12346 "},
  };
  for (const Row& row : rows) {
    const std::string text = fill_record_template(row.pattern, row.values);
    EXPECT_EQ(text, row.expected) << row.pattern << " with " << row.values[0];
    EXPECT_EQ(text.size(), std::string(row.pattern).size()) << row.pattern;
  }
}

TEST(FillRecordTemplate, OverflowStaysInTheFieldAndItsBlank) {
  const std::vector<Row> rows = {
      // Duct length 1234.5 ft in "###.# ": the trailing blank takes the extra digit.
      {"###.# ", {1234.5f}, "1234.5"},
      {"###.# ", {9999.0f}, "9999.0"},
      // Fewer decimals when the digits need the room.
      {"###.# ", {12345.6f}, "12346 "},
      {"###.# ", {99999.96f}, "100000"},
      {"##.### ", {123.456f}, "123.456"},
      {"##.### ", {1234.5678f}, "1234.57"},
      // Flex compression 100 and coefficients of 100 or more.
      {"## ", {100.0f}, "100"},
      {"##.## ", {150.25f}, "150.25"},
      {"##.## ", {999.0f}, "999.00"},
      {"#.## ", {-0.5f}, "-0.50"},
      {"##.# ", {-123.4f}, "-123 "},
      // Limited only when not even the whole number fits.
      {"###.# ", {1.0e7f}, "999999"},
      {"# ", {-50.0f}, "-9"},
      {"#", {-5.0f}, "0"},
      // A field without a blank after it keeps its own width.
      {"##.##", {123.4f}, "123.4"},
      // The fields after an overflow keep their places.
      {"###.# ####", {1234.5f, 12.0f}, "1234.5  12"},
      {"## ## ##", {100.0f, 1.0f, 100.0f}, "100 1 99"},
  };
  for (const Row& row : rows) {
    const std::string text = fill_record_template(row.pattern, row.values);
    EXPECT_EQ(text, row.expected) << row.pattern << " with " << row.values[0];
    EXPECT_EQ(text.size(), std::string(row.pattern).size()) << row.pattern;
  }
}

TEST(FillRecordTemplate, NonFiniteValuesNeverBreakTheRecord) {
  EXPECT_EQ(fill_record_template("##.## ", {std::numeric_limits<float>::quiet_NaN()}), " 0.00 ");
  EXPECT_EQ(fill_record_template("##.## ", {std::numeric_limits<float>::infinity()}), "999999");
  EXPECT_EQ(fill_record_template("##.## ", {-std::numeric_limits<float>::infinity()}), "-99999");
}

// The formatting as printf does it, one field at a time: the digits with
// "%.*f" of the rounded value and the decimals of the shortest text, in the
// order of choices the record writer makes. The writer must give these very
// bytes without printf or the shortest text.
std::string printf_fixed(float value, int decimals) {
  float r = round_decimals(value, decimals);
  if (!std::isfinite(r)) r = value;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 60),
                static_cast<double>(r == 0.0f ? 0.0f : r));
  return buffer;
}

std::string printf_record_field(float value, int width, int field_decimals, bool point, int spare) {
  if (std::isnan(value)) value = 0.0f;
  if (std::isinf(value)) value = value < 0.0f ? -FLT_MAX : FLT_MAX;
  const int full = width + spare;
  int own = 0;
  if (value != std::floor(value)) {
    const std::string digits = shortest_digits(value);
    const std::size_t at = digits.find('.');
    own = at == std::string::npos ? 0 : static_cast<int>(digits.size() - at - 1);
  }
  const int most = std::max(field_decimals, std::min(own, full));
  int whole_digits = 1;
  for (double w = std::fabs(static_cast<double>(value)); w >= 10.0; w /= 10.0) ++whole_digits;
  for (int decimals = std::min(most, std::max(0, full - 1 - whole_digits)); decimals >= 0; --decimals) {
    std::string text = printf_fixed(value, decimals);
    if (decimals == field_decimals && point && decimals == 0) text += ".";
    const int length = static_cast<int>(text.size());
    if (length <= width) return std::string(static_cast<std::size_t>(width - length), ' ') + text + std::string(static_cast<std::size_t>(spare), ' ');
    if (decimals > field_decimals) {
      const std::size_t zero = text[0] == '-' ? 1 : 0;
      if (text.compare(zero, 2, "0.") == 0 && length - 1 <= width) {
        text.erase(zero, 1);
        return std::string(static_cast<std::size_t>(width - length + 1), ' ') + text + std::string(static_cast<std::size_t>(spare), ' ');
      }
      if (decimals != own || length > full) continue;
    }
    if (length <= full) return text;
  }
  if (value >= 0.0f) return std::string(static_cast<std::size_t>(full), '9');
  return full >= 2 ? "-" + std::string(static_cast<std::size_t>(full - 1), '9') : "0";
}

std::string printf_screen_field(float value, int width, int field_decimals, bool point) {
  if (std::isnan(value)) value = 0.0f;
  if (std::isinf(value)) value = value < 0.0f ? -FLT_MAX : FLT_MAX;
  std::string text = printf_fixed(value, field_decimals);
  if (point && field_decimals == 0) text += ".";
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Values as the records and screens meet them: typed decimals and their
// neighbouring singles, computed values of every size and sign, whole
// numbers, halves at every place, random bit patterns, the limits.
std::vector<float> awkward_values(int count = 8000) {
  std::vector<float> values;
  std::mt19937 random(1216);
  std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-5, 8);
  std::uniform_int_distribution<int> digits(0, 9'999'999);
  std::uniform_int_distribution<int> places(0, 6);
  for (int i = 0; i < count; ++i) {
    const float x = mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random)));
    values.push_back(i % 2 == 0 ? x : -x);
  }
  for (int i = 0; i < count; ++i) {
    const float typed = static_cast<float>(digits(random)) /
                        std::pow(10.0f, static_cast<float>(places(random)));
    for (const float x : {typed, std::nextafter(typed, 0.0f), std::nextafter(typed, HUGE_VALF)})
      values.push_back(x);
  }
  for (int i = 0; i < count / 4; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    float x;
    std::memcpy(&x, &bits, sizeof x);
    values.push_back(x);
  }
  for (int k = -12; k <= 30; ++k) values.push_back(std::ldexp(1.0f, k));
  // Halves and quarters of 8-digit values: ties of the seventh digit.
  for (const float x : {1234567.5f, 2345678.5f, 4194304.5f, 2097152.25f, 3000001.75f, 123456.25f})
    values.push_back(x);
  for (int places_ = 0; places_ <= 7; ++places_)
    for (int k = 1; k < 200; k += 2) values.push_back(static_cast<float>(k) * 0.5f / std::pow(10.0f, static_cast<float>(places_)));
  for (const float x : {0.0f, -0.0f, 1e-3f, 9.99e-4f, 1e7f, 9999999.0f, 9999999.5f, 99.995f, 0.085f,
                        -0.015f, 1234.5f, 1145.9156f, 0.0593456f, 8388607.5f, 16777216.0f,
                        FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()})
    values.push_back(x);
  return values;
}

TEST(FillRecordTemplate, EveryWorkFileFieldAsPrintfWouldWriteIt) {
  // Every field shape of the section and fitting records, with its blank
  // and without (the end of a template).
  const std::vector<std::string> fields = {"##.###", "###", "#", "######", "###.#", "####",
                                           "###.##", "##.##", "#.##", "#####", "##", "####.##",
                                           "###."};
  const std::vector<float> values = awkward_values();
  int mismatches = 0;
  for (const std::string& field : fields) {
    const auto parsed = number_fields(field);
    ASSERT_EQ(parsed.size(), 1u) << field;
    for (const int spare : {0, 1}) {
      const ParsedTemplate pattern(field + std::string(static_cast<std::size_t>(spare), ' '));
      for (const float x : values) {
        const std::string written = fill_record_template(pattern, {x});
        const std::string expected =
            printf_record_field(x, parsed[0].width, parsed[0].decimals, parsed[0].point, spare);
        if (written != expected && ++mismatches <= 10)
          ADD_FAILURE() << "\"" << pattern.pattern << "\" " << std::hexfloat << x << ": \"" << written
                        << "\" where printf gives \"" << expected << "\"";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Whole values take a shortcut past the decimals: every whole value up to
// the shortcut's limit and past it, in every field shape, with and without
// its blank, and whole records of mixed values, as the general writer
// writes them.
TEST(FillRecordTemplate, WholeValuesWriteAsTheGeneralWriterDoes) {
  const std::vector<std::string> fields = {"##.###", "###",     "#",     "######", "###.#",
                                           "####",   "###.##",  "##.##", "#.##",   "#####",
                                           "##",     "####.##", "###.",  ".##"};
  std::vector<float> values;
  for (int k = -12000; k <= 12000; ++k) values.push_back(static_cast<float>(k));
  std::mt19937 random(30);
  std::uniform_int_distribution<int> digits(1, 9);
  for (int i = 0; i < 4000; ++i) {
    const float magnitude = std::floor(std::pow(
        10.0f, static_cast<float>(digits(random)) * std::generate_canonical<float, 24>(random)));
    values.push_back(i % 2 == 0 ? magnitude : -magnitude);
  }
  for (const float x : {-0.0f, 399999.0f, 400000.0f, 3999999.0f, 4000000.0f, 4194303.0f, 9999999.0f,
                        1e7f, 16777216.0f, 1e9f, -999999.0f, FLT_MAX, -FLT_MAX})
    values.push_back(x);
  int mismatches = 0;
  const auto check = [&mismatches](const std::string& pattern, std::span<const float> row) {
    const std::string written = fill_record_template(pattern, row);
    const std::string general = detail::fill_record_template_general(pattern, row);
    if (written != general && ++mismatches <= 10)
      ADD_FAILURE() << "\"" << pattern << "\" " << row[0] << ": \"" << written
                    << "\" where the general writer gives \"" << general << "\"";
  };
  for (const std::string& field : fields)
    for (const std::string& pattern : {field, field + " "})
      for (const float x : values) check(pattern, std::span<const float>(&x, 1));
  // Whole records: the section record's template, whole and decimal values
  // side by side, so a field's blank taken or left shows in the next one.
  const std::string record =
      "##.### ### ### # ###### ###.# #### #### ###.## ##.## #.## ##### # ##### ##.### # # ## #.## "
      "#.## ";
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  std::uniform_real_distribution<float> decimal(-50.0f, 1500.0f);
  for (int i = 0; i < 20000; ++i) {
    std::array<float, 20> row{};
    for (float& v : row) v = random() % 3 == 0 ? decimal(random) : values[pick(random)];
    check(record, row);
  }
  EXPECT_EQ(mismatches, 0);
}

// A field's text is known to be the writer's for a value without writing
// it: the writer's own texts for the value they read as, and for a long
// value that rounds to them; the texts that read as the same value but are
// not what the writer makes of it are not.
TEST(WritesAs, TheWritersOwnTextsOnly) {
  struct Case {
    const char* pattern;  // a field and its blank
    const char* text;
    float value;
    bool writes_as;
  };
  const Case cases[] = {
      {"##.### ", " 1.234 ", 1.234f, true},
      {"##.### ", ".27128 ", 0.27128f, true},
      {"##.### ", ".27128 ", 0.2712803f, true},   // computed: the writer keeps 5 decimals
      {"##.### ", "7.4750 ", 7.47496891f, true},  // rounded, its last zero kept
      {"##.### ", "8.27002", 8.27002048f, true},  // seven digits end in 0: as given
      {"##.### ", " 8.270 ", 8.27002048f, false},
      {"##.### ", " .27128", 0.27128f, false},
      {"##.## ", "0.078 ", 0.078f, true},
      {"##.## ", " .078 ", 0.078f, false},
      {"##.## ", ".1733 ", 0.17334f, true},
      {"##.## ", ".1733 ", 0.17336f, false},  // rounds to .1734
      {"##.## ", " 0.50 ", 0.5f, true},
      {"##.## ", " 0.5  ", 0.5f, false},
      {"###### ", "   623 ", 623.0f, true},
      {"###### ", "623    ", 623.0f, false},
      {"###### ", "  +623 ", 623.0f, false},
      {"###### ", "  0623 ", 623.0f, false},
      {"###### ", "  623. ", 623.0f, false},
      {"##### ", "    0 ", 0.0f, true},
      {"##### ", "    0 ", -0.0f, true},
      {"##### ", "   -0 ", 0.0f, false},
      {"##### ", "  -12 ", -12.0f, true},
      {"##### ", "822.5 ", 822.5f, true},
      {"##### ", "1234.5", 1234.5f, true},    // typed: the writer takes the blank
      {"##### ", "1234.5", 1234.51f, false},  // computed: it writes " 1235 "
      {"##### ", " 1235 ", 1234.51f, true},
      {"##### ", " 1410 ", 1410.2841f, true},
      {"##### ", " 1410 ", 1410.6f, false},
      {"###.## ", "  5.00 ", 5.0f, true},
      {"###.## ", "  5.0  ", 5.0f, false},
      {"###.## ", "  5.00 ", 5.001f, false},  // its own decimals fit: " 5.001 "
      {"#.## ", ".358 ", 0.35812f, true},
      {"#.## ", "0.36 ", 0.35812f, false},
      {"#.## ", "0.36 ", 0.36f, true},
  };
  for (const Case& c : cases) {
    const ParsedTemplate pattern(c.pattern);
    ASSERT_EQ(fill_record_template(pattern, {c.value}) == c.text, c.writes_as)
        << "the case itself: \"" << c.text << "\" for " << c.value << " is written \""
        << fill_record_template(pattern, {c.value}) << "\"";
    EXPECT_EQ(writes_as(pattern, c.value, c.text), c.writes_as)
        << "\"" << c.text << "\" for " << c.value;
  }
}

// Never a text the writer would not give: every field shape, awkward values
// against the writer's own texts of values nearby and of their own, and
// random texts of digits, points, signs and blanks.
TEST(WritesAs, OnlyWhereTheWriterGivesTheText) {
  const std::vector<std::string> fields = {"##.###", "###",   "#",    "######", "###.#", "####",
                                           "###.##", "##.##", "#.##", "#####",  "##",    "####.##"};
  const std::vector<float> values = awkward_values(3000);
  std::mt19937 random(77);
  std::uniform_real_distribution<float> nearby(-1e-4f, 1e-4f);
  const std::string alphabet = "0123456789.- ";
  int wrong = 0;
  for (const std::string& field : fields) {
    const ParsedTemplate pattern(field + " ");
    for (const float x : values) {
      const std::string own = fill_record_template(pattern, {x});
      std::string random_text;
      for (std::size_t i = 0; i < pattern.pattern.size(); ++i)
        random_text += alphabet[random() % alphabet.size()];
      for (const std::string& text :
           {fill_record_template(pattern, {x * (1.0f + nearby(random))}), own, random_text}) {
        if (!writes_as(pattern, x, text)) continue;
        if (own != text && ++wrong <= 10)
          ADD_FAILURE() << "\"" << field << "\" " << std::hexfloat << x << ": \"" << text
                        << "\" taken, the writer gives \"" << own << "\"";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(FillTemplate, EveryScreenFieldAsPrintfWouldWriteIt) {
  const std::vector<std::string> fields = {"#", "####", "##.#", "###.##", "#.###", "##.####", "###."};
  const std::vector<float> values = awkward_values();
  int mismatches = 0;
  for (const std::string& field : fields) {
    const auto parsed = number_fields(field);
    for (const float x : values) {
      const std::string written = fill_template(field, {x});
      const std::string expected = printf_screen_field(x, parsed[0].width, parsed[0].decimals, parsed[0].point);
      if (written != expected && ++mismatches <= 10)
        ADD_FAILURE() << "\"" << field << "\" " << std::hexfloat << x << ": \"" << written
                      << "\" where printf gives \"" << expected << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Panel fields that must keep to their columns: a value shortened to fit
// keeps its sign and its first significant digit.
TEST(FittedNumber, ShortenedValuesKeepTheirSignAndFirstDigit) {
  const struct {
    float value;
    int width, decimals;
    bool shortest;
    const char* expected;
  } rows[] = {
      {-0.01f, 4, 2, false, "-.01"},    {-0.1f, 3, 2, false, "-.1"},
      {-0.49f, 4, 2, false, "-.49"},    {-0.5f, 4, 2, false, "-.50"},
      {0.25f, 4, 2, false, "0.25"},     {-0.004f, 4, 2, false, "0.00"},
      {-0.01f, 3, 2, false, "  %"},     {12.345f, 4, 2, false, "12.3"},
      {-12345.0f, 4, 2, false, "-999"}, {99999.0f, 4, 2, false, "9999"},
      {-1.26f, 4, 2, false, "-1.3"},    {-0.012f, 5, 3, true, "-.012"},
      {-0.0123f, 4, 3, true, "-.01"},   {0.0004f, 5, 3, true, "    0"},
      {108.0f, 4, 2, false, " 108"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(fitted_number(r.value, r.width, r.decimals, r.shortest), r.expected)
        << r.value << " in " << r.width << " with " << r.decimals;
}

// Across the range: always the field's width, and where a number is shown it
// reads back as the value to the decimals it shows, with the value's sign.
TEST(FittedNumber, EveryValueKeepsItsWidthSignAndMagnitude) {
  int mismatches = 0;
  for (const float x : awkward_values(2000)) {
    if (!std::isfinite(x)) continue;
    for (int width = 3; width <= 6; ++width)
      for (int decimals = 0; decimals <= 3; ++decimals) {
        const std::string text = fitted_number(x, width, decimals);
        bool ok = static_cast<int>(text.size()) == width;
        const std::string shown = text.substr(text.find_first_not_of(' ') == std::string::npos
                                                  ? text.size()
                                                  : text.find_first_not_of(' '));
        const bool overflow = shown == "%" || shown.find_first_not_of("-9") == std::string::npos;
        const double scale = std::pow(10.0, decimals);
        const double v = static_cast<double>(x);
        const bool zero = std::floor(std::fabs(v) * scale + 0.5) == 0;
        if (ok && !overflow && !zero) {
          const std::size_t point = shown.find('.');
          const int kept =
              point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
          const double read = std::stod(shown);
          ok = (read < 0) == (v < 0) && read != 0 &&
               std::fabs(read - v) <= 0.5 * std::pow(10.0, -kept) * 1.0001 + 1e-6 * std::fabs(v);
        }
        if (overflow && !zero) ok = ok && (shown == "%" ? std::fabs(v) < 1 : std::fabs(v) >= 1);
        if (!ok && ++mismatches <= 10)
          ADD_FAILURE() << std::hexfloat << x << " in " << width << " with " << decimals << ": \""
                        << text << "\"";
      }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace qavo::base
