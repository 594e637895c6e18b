// Damaged numbers in SCREENS.DAT are the file's message, never a wild
// conversion: every number is checked against what its use allows first.
#include <gtest/gtest.h>

#include "fittings/screens_data.h"

namespace qavo::fittings {
namespace {

MenuScreen good_menu() {
  MenuScreen menu;
  menu.T[0] = "Groups";
  menu.T[1] = "1  Entries";
  menu.T[2] = "2  Exits";
  menu.A = {9, 11, 15, 23, 1, 6, 0};
  return menu;
}

ValueScreen good_value_screen() {
  ValueScreen value;
  value.T[0] = "01-02 Bellmouth [14-15B]";
  value.T[1] = "Smooth entry";
  value.T[2] = "1) Radius";
  value.T[3] = "2) Area";
  value.T[6] = " 5/ 6/ 1:   0, 999/  .1, 1e5/   1,   2";
  value.A = {0, 24, 12, 2, 3, 0, 0};
  return value;
}

// Menu screen 1 and value screen 21 (the second half of record 10).
std::string good_file() {
  std::string file;
  put_menu_screen(file, 1, good_menu());
  put_value_screen(file, 21, good_value_screen());
  return file;
}

constexpr std::size_t kScreen21 = 9 * 800 + 400;

TEST(ScreensDamage, NumbersOutsideTheirUseAreTheFilesMessage) {
  struct Case {
    std::size_t at;      // byte offset in the file
    const char* bytes;   // written there
    int screen;          // 1 = the menu screen, 21 = the value screen
    const char* message;
  };
  const Case cases[] = {
      // The catalogue's title row overflowed the conversion.
      {0, "9e9", 1, "SCREENS.DAT damaged at screen 1 - A1 is not 8 to 20"},
      {9, "-1e", 1, "SCREENS.DAT damaged at screen 1 - A4 is not 21 to 72"},
      {12, " 11", 1, "SCREENS.DAT damaged at screen 1 - its lines run below row 21"},
      {15, "1e3", 1, "SCREENS.DAT damaged at screen 1 - A6 is not 0 to 51"},
      {18, "1.5e", 1, ""},  // 1.5 rounds to 2: an unused number, in range
      // The value form's prompt column and value count.
      {kScreen21 + 12, "9e9", 21, "SCREENS.DAT damaged at screen 21 - A5 is not 0 to 29"},
      {kScreen21 + 9, "  5", 21, "SCREENS.DAT damaged at screen 21 - A4 is not 1 to 4"},
      {kScreen21 + 3, "nan", 21, ""},  // not a number reads as 0, in range
      // The descriptor: a width too wide for the window, a range no field holds.
      {kScreen21 + 321, "52", 21, "SCREENS.DAT damaged at screen 21 - value 1 is too wide for the window"},
      {kScreen21 + 321 + 9, "9e99", 21, "SCREENS.DAT damaged at screen 21 - range 1 is beyond 1e6"},
      {kScreen21 + 321 + 24, "-9e9", 21, "SCREENS.DAT damaged at screen 21 - range 2 is beyond 1e6"},
  };
  for (const Case& c : cases) {
    std::string file = good_file();
    const std::string bytes = c.bytes;
    file.replace(c.at, bytes.size(), bytes);
    ScreensData screens;
    screens.assign(file);
    std::string why;
    const bool read = c.screen == 1 ? screens.menu_screen(1, &why).has_value()
                                    : screens.value_screen(21, &why).has_value();
    EXPECT_EQ(read, std::string(c.message).empty()) << c.bytes << " at " << c.at << ": " << why;
    EXPECT_EQ(why, c.message) << c.bytes << " at " << c.at;
  }
}

TEST(ScreensDamage, TheUndamagedFixtureReads) {
  ScreensData screens;
  screens.assign(good_file());
  const auto menu = screens.menu_screen(1);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->line_count(), 2);
  const auto value = screens.value_screen(21);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->descriptor.fields[1].max, 1e5f);
  std::string why;
  EXPECT_FALSE(screens.value_screen(23, &why));
  EXPECT_EQ(why, "SCREENS.DAT has no screen 23");
}

// Screens are kept as first read: a new file's bytes are read anew, and a
// damaged screen gives its message every time it is asked for.
TEST(ScreensDamage, ANewFileIsReadAnewAndDamageIsToldEachTime) {
  ScreensData screens;
  screens.assign(good_file());
  ASSERT_TRUE(screens.value_screen(21));
  std::string file = good_file();
  file.replace(kScreen21 + 9, 3, "  5");
  screens.assign(file);
  for (int ask = 1; ask <= 2; ++ask) {
    std::string why;
    EXPECT_FALSE(screens.value_screen(21, &why)) << ask;
    EXPECT_EQ(why, "SCREENS.DAT damaged at screen 21 - A4 is not 1 to 4") << ask;
  }
  screens.assign(good_file());
  const auto value = screens.value_screen(21);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->T[0], "01-02 Bellmouth [14-15B]" + std::string(value->T[0].size() - 24, ' '));
}

TEST(ScreensDamage, AKeptScreenIsTheOneReadUntilTheFileIsNew) {
  ScreensData screens;
  screens.assign(good_file());
  const ValueScreen* kept = screens.kept_value_screen(21);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(screens.kept_value_screen(21), kept) << "read once, kept where it was read";
  const std::optional<ValueScreen> copy = screens.value_screen(21);
  ASSERT_TRUE(copy);
  EXPECT_EQ(kept->T, copy->T);
  EXPECT_EQ(kept->A, copy->A);
  EXPECT_EQ(kept->description(), "01-02 Bellmouth ");
  std::string why;
  EXPECT_EQ(screens.kept_value_screen(23, &why), nullptr);
  EXPECT_EQ(why, "SCREENS.DAT has no screen 23");
  // A new file is read anew: its screen, or its damage.
  std::string file = good_file();
  file.replace(kScreen21 + 9, 3, "  5");
  screens.assign(file);
  why.clear();
  EXPECT_EQ(screens.kept_value_screen(21, &why), nullptr);
  EXPECT_EQ(why, "SCREENS.DAT damaged at screen 21 - A4 is not 1 to 4");
}

TEST(ScreensDamage, AFittingCodeTooLargeForItsFieldIsNoCode) {
  int group = 0, number = 0;
  // Once overflowed the conversion to int.
  EXPECT_FALSE(parse_fitting_code("04-7777777777777777777", group, number));
  EXPECT_FALSE(parse_fitting_code("9e9-01 x", group, number));
  EXPECT_FALSE(parse_fitting_code("04-100 x", group, number));
  ASSERT_TRUE(parse_fitting_code("04-99 x", group, number));
  EXPECT_EQ(group * 100 + number, 499);
}

}  // namespace
}  // namespace qavo::fittings
