#include "base/templates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace qavo::base
