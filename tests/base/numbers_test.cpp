#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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
