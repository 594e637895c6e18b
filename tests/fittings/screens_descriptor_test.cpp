#include <gtest/gtest.h>

#include "fittings/screens_data.h"

namespace qavo::fittings {
namespace {

TEST(ScreensDescriptor, AWidthOfZeroEndsTheValuesEarly) {
  std::string error;
  // Three values, the second of width 0: the form asks only the first.
  const auto d = parse_descriptor(" 5/ 0/ 4/ 1:   0, 999/    ,    /   0,  90/   1,   3", 3, &error);
  ASSERT_TRUE(d.has_value()) << error;
  EXPECT_EQ(d->fields[0].width, 5);
  EXPECT_EQ(d->fields[1].width, 0);
  // The first value and the review prompt need a field.
  EXPECT_FALSE(parse_descriptor(" 0/ 4/ 1:    ,    /    ,    /   1,   2", 2, &error).has_value());
  EXPECT_FALSE(parse_descriptor(" 4/ 4/ 0:    ,    /    ,    /   1,   2", 2, &error).has_value());
}

}  // namespace
}  // namespace qavo::fittings
