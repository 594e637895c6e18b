// The size text and fitting code that the results display and the printed
// report share.
#include "reports/section_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/templates.h"
#include "fittings/fitting_numbers.h"
#include "report_fixture.h"

namespace qavo::reports {
namespace {

TEST(SizeText, ScreenElevenCharactersPaperTheLastTen) {
  struct Row {
    int shape;
    float a, b;
    const char* screen;
    const char* paper;
  };
  const std::vector<Row> rows = {
      {job::kRound, 12, 0, "    dia 12 ", "   dia 12 "},
      {job::kRectangular, 12, 24, "    24 x 12", "   24 x 12"},
      {job::kFlatOval, 8, 20.5f, "   20.5 x 8", "  20.5 x 8"},
      // A recomputed Static Regain width keeps the decimals that fit.
      {job::kRectangular, 12, 23.4567f, "  23.5 x 12", " 23.5 x 12"},
      // "dia" is never cut on paper: a decimal goes instead.
      {job::kRound, 123.456f, 0, "dia 123.46 ", "dia 123.5 "},
      // Too long even as whole numbers: cut on the screen, whole on paper.
      {job::kRectangular, 1234, 1234, "1234 x 1234", "  1234 x 1234"},
  };
  for (const Row& row : rows) {
    const job::Section s = testing::duct(1, 0, row.shape, row.a, row.b, 10);
    EXPECT_EQ(size_text(s, SizeField::kScreen), row.screen) << row.a << " " << row.b;
    EXPECT_EQ(size_text(s, SizeField::kPaper), row.paper) << row.a << " " << row.b;
  }
}

// The handbook's numbering on screen and paper; the CSV keeps the typed form.
TEST(FittingCode, HandbookNumberingRightAlignedInSeven) {
  const struct {
    int group, number;
    const char *field, *typed;
  } rows[] = {{6, 17, "   6-17", "6.17"}, {3, 1, "    3-1", "3.01"},  {6, 10, "   6-10", "6.10"},
              {6, 1, "    6-1", "6.01"},  {7, 12, "   7-12", "7.12"}, {1, 8, "    1-8", "1.08"}};
  for (const auto& r : rows) {
    job::FittingSlot f;
    f.FittingGroup = r.group;
    f.FittingNumber = r.number;
    EXPECT_EQ(fitting_code_field(f), r.field);
    EXPECT_EQ(fittings::fitting_number_text(r.group, r.number), r.typed);
  }
  // Every group and number of one and two digits as the "#.##" template
  // writes the fitting's number, and past them the template's own text.
  for (int group = -1; group <= 12; ++group) {
    for (int number = -1; number <= 101; ++number) {
      EXPECT_EQ(fittings::fitting_number_text(group, number),
                base::fill_template(
                    "#.##", {static_cast<float>(group) + static_cast<float>(number) / 100.0f}))
          << group << " " << number;
    }
  }
}

}  // namespace
}  // namespace qavo::reports
