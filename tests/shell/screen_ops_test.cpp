#include "shell/screen_ops.h"

#include <gtest/gtest.h>

#include "shell/context.h"

namespace qavo::shell {
namespace {

TEST(FastOutput, RunsPastColumn80OntoTheNextRow) {
  platform::Screen screen;
  fast_output(screen, 0, std::string(85, '#'), 1, 1, 0x1E);
  EXPECT_EQ(screen.row_text(1), std::string(80, '#'));
  EXPECT_EQ(screen.row_text(2).substr(0, 6), "##### ");
  EXPECT_EQ(screen.at(2, 5).attr, 0x1E);
}

TEST(FastOutput, WritesNothingForEmptyTextOrABadPage) {
  platform::Screen screen;
  const std::string before = screen.dump_text();
  fast_output(screen, 0, "", 3, 3, 0x1E);
  fast_output(screen, 4, "text", 3, 3, 0x1E);
  fast_output(screen, -1, "text", 3, 3, 0x1E);
  EXPECT_EQ(screen.dump_text(), before);
  fast_output(screen, 0, "edge", 25, 79, 0x1E);  // what falls off the screen is dropped
  EXPECT_EQ(screen.row_text(25).substr(78), "ed");
}

TEST(Centring, HalvesGoToEvenOrAreTruncated) {
  EXPECT_EQ(centre_column_even(45), 18);       // 17.5
  EXPECT_EQ(centre_column_truncated(45), 17);
  EXPECT_EQ(centre_column_even(43), 18);       // 18.5
  EXPECT_EQ(centre_column_truncated(43), 18);
  EXPECT_EQ(centre_column_even(22), 29);
}

TEST(Attributes, ColourPairsBecomeAttributeBytes) {
  EXPECT_EQ(attribute_of(15, 1), 0x1F);
  EXPECT_EQ(attribute_of(1, 7), 0x71);
  EXPECT_EQ(attribute_of(14, 1), 0x1E);
  EXPECT_EQ(attribute_of(16 + 14, 1), 0x9E);  // a blinking foreground sets bit 7
}

}  // namespace
}  // namespace qavo::shell
