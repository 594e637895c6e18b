// Fitting entry driven by key scripts: the summed entries, the numbered
// fittings with their number rules, value forms, catalogue and screen
// question, and the re-entry of a changed section's fittings. SCREENS.DAT is
// a small fixture written with the reader's own writer: every fitting has a
// one-value screen, fitting 3.01 a two-value one.
#include "screens/fittings/fitting_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fittings/fitting_numbers.h"
#include "fittings/screens_data.h"
#include "job/workfile.h"
#include "shell/panels.h"
#include "shell/screen_ops.h"
#include "shell/shell_fixture.h"
#include "support/temp_folder.h"

namespace qavo::fittings {
namespace {

namespace fs = std::filesystem;
using job::EntryMode;
using job::Section;
using shell::testing::ScriptedMachine;
using shell::testing::text_at;

constexpr int kGroupSizes[] = {8, 11, 15, 12, 3, 36, 12};
constexpr int kMessageRow = 23;

std::string catalogue_title(int screen) {
  return screen == 1 ? "Groups" : "Group list " + std::to_string(screen);
}

std::string value_title(int group, int number) {
  return "Fitting " + std::to_string(group) + "." + std::to_string(number);
}

// Title row 10, one list line from row 11, the prompt on row 20.
MenuScreen menu_screen(int screen) {
  MenuScreen menu;
  menu.T[0] = catalogue_title(screen);
  menu.T[1] = "the only line";
  menu.A = {9, 10, 20, 23, 0, static_cast<int>(menu.T[0].size()), 0};
  return menu;
}

ValueScreen value_screen(int group, int number) {
  ValueScreen value;
  value.T[0] = value_title(group, number);
  value.T[1] = "subtitle";
  if (group == 3 && number == 1) {
    value.T[2] = "First value";
    value.T[3] = "Second value";
    value.T[6] = " 3/ 2/ 1:   0, 999/   1,  20/   1,   2";
    value.A = {0, static_cast<int>(value.T[0].size()), 8, 2, 4, 0, 0};
  } else {
    value.T[2] = "Only value";
    value.T[6] = " 3/ 1:   0, 999/   1,   1";
    value.A = {0, static_cast<int>(value.T[0].size()), 8, 1, 4, 0, 0};
  }
  return value;
}

std::string fixture_screens() {
  std::string file;
  for (int screen = 1; screen <= 9; ++screen) put_menu_screen(file, screen, menu_screen(screen));
  for (int group = 1; group <= 7; ++group)
    for (int number = 1; number <= kGroupSizes[group - 1]; ++number)
      put_value_screen(file, value_screen_number(group, number), value_screen(group, number));
  return file;
}

job::FittingSlot fitting(int group, int number, float value = 1) {
  job::FittingSlot slot;
  slot.FittingGroup = group;
  slot.FittingNumber = number;
  slot.P[1] = value;
  return slot;
}

std::string number_of(const job::FittingSlot& slot) {
  return std::to_string(slot.FittingGroup) + "." + std::to_string(slot.FittingNumber);
}

// A section form on screen, item 3 being edited, and a folder holding the
// SCREENS.DAT fixture.
struct EntryRun {
  explicit EntryRun(EntryMode entry_mode = EntryMode::kNew, bool with_screens = true)
      : mode(entry_mode) {
    folder = qavo::test_support::fresh_temp_folder(
        std::string("fitting_entry_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (with_screens) std::ofstream(folder / "SCREENS.DAT", std::ios::binary) << fixture_screens();
    m.machine.data_dir = folder;
    shell::clear_screen(ctx());
    shell::use_key_set(ctx(), ctx().KeySetFull, job::kEqualFriction);
    shell::print_attr(ctx(), 11, 14, "3) Fittings", ctx().AttrNormal);
    form.Row = 11;
    form.Col = 62;
    form.Value = "none";
    form.MessageRow = kMessageRow;
    section.SizingMethod = job::kEqualFriction;
  }
  ~EntryRun() { fs::remove_all(folder); }

  shell::SharedContext& ctx() { return *m.ctx; }
  // Runs fitting entry on the script; every key must be used.
  void enter(const std::string& keys, int application = job::kAirDistribution,
             base::Units units = base::Units::kEnglish) {
    m.set_keys(keys);
    fitting_entry(ctx(), form, section, mode, application, screens, units);
    EXPECT_EQ(m.keys.keys_left(), 0u) << keys;
    EXPECT_EQ(ctx().KeyNo, shell::kKeyUp);
  }
  const platform::Screen& snap(std::size_t n) const { return m.keys.snapshots().at(n); }
  std::string message(std::size_t n) const {
    std::string row = text_at(snap(n), kMessageRow, 1, 80);
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : row.substr(first, row.find_last_not_of(' ') - first + 1);
  }

  EntryMode mode;
  ScreensFile screens;
  ScriptedMachine m;
  fs::path folder;
  Section section;
  shell::FieldRequest form;
};

// ---- summed entries -------------------------------------------------------

struct SummedCase {
  const char* name;
  float Section::*value;
  float before;
  const char* keys;
  float after;
};

TEST(FittingEntrySummed, EntriesAddUpAndEndAsTheirLastEntrySays) {
  const SummedCase cases[] = {
      {"3 + 4.5 + empty line", &Section::FittingEqLength, 0,
       "1{Enter}3{Enter}4.5{Enter}{Enter}{Esc}", 7.5f},
      {"Escape keeps the old value", &Section::FittingEqLength, 10,
       "1{Enter}3{Enter}4.5{Enter}{Esc}{Esc}", 10},
      {"0 first sets 0", &Section::FittingDirectDrop, 10, "3{Enter}0{Enter}{Esc}", 0},
      {"an empty first line sets 0", &Section::FittingEqLength, 10, "1{Enter}{Enter}{Esc}", 0},
      {"0 after entries keeps the old value", &Section::FittingDirectDrop, 10,
       "3{Enter}2{Enter}0{Enter}{Esc}", 10},
      {"C factors summing to 5", &Section::FittingCSum, 0,
       "2{Enter}2.5{Enter}2.5{Enter}{Enter}{Esc}", 5},
      {"C factors above 5 start again from 0", &Section::FittingCSum, 1,
       "2{Enter}2{Enter}2{Enter}2{Enter}{Enter}x1.5{Enter}{Enter}{Esc}", 1.5f},
      {"C factors above 5 ended by Escape", &Section::FittingCSum, 1,
       "2{Enter}4{Enter}2{Enter}{Esc}x{Esc}{Esc}", 1},
      {"any other choice is method 1", &Section::FittingEqLength, 0, "7{Enter}2{Enter}{Enter}{Esc}",
       2},
  };
  for (const SummedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntryRun run(EntryMode::kChange);
    run.section.*c.value = c.before;
    run.enter(c.keys);
    EXPECT_EQ(run.section.*c.value, c.after);
  }
}

// An English entry is three characters, as the screen has always taken it;
// a metric one holds what the English one would (12.19 m is 40 ft, 19.9 Pa
// is .08 in.).
TEST(FittingEntrySummed, AMetricJobsEntriesHoldTheirDigits) {
  struct Case {
    const char* name;
    base::Units units;
    float Section::*value;
    const char* keys;
    float after;
  };
  const Case cases[] = {
      {"feet", base::Units::kEnglish, &Section::FittingEqLength, "1{Enter}12.19{Enter}{Enter}{Esc}",
       12.0f},
      {"inches", base::Units::kEnglish, &Section::FittingDirectDrop,
       "3{Enter}.085{Enter}{Enter}{Esc}", .08f},
      {"metres", base::Units::kMetric, &Section::FittingEqLength,
       "1{Enter}12.19{Enter}4.57{Enter}{Enter}{Esc}", 16.76f},
      {"Pa", base::Units::kMetric, &Section::FittingDirectDrop,
       "3{Enter}19.9{Enter}1500{Enter}{Enter}{Esc}", 1519.9f},
      {"C factors as in English", base::Units::kMetric, &Section::FittingCSum,
       "2{Enter}1.25{Enter}{Enter}{Esc}", 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryRun run(EntryMode::kChange);
    run.enter(c.keys, job::kAirDistribution, c.units);
    EXPECT_FLOAT_EQ(run.section.*c.value, c.after);
  }
}

// A metric sum is longer than an English one (1519.9 Pa, 112.69 m): beside
// its choice it keeps the decimals that fit, never cut to its first digits.
TEST(FittingEntrySummed, AMetricSumBesideItsChoiceKeepsTheDigitsThatFit) {
  EntryRun run(EntryMode::kChange);
  run.section.FittingEqLength = 112.69f;
  run.section.FittingDirectDrop = 1519.9f;
  run.enter("{Snap}3{Enter}9999{Enter}9999{Enter}99.99{Enter}{Enter}{Snap}{Esc}",
            job::kAirDistribution, base::Units::kMetric);
  EXPECT_EQ(text_at(run.snap(0), 10, 70, 5), "112.7");
  EXPECT_EQ(text_at(run.snap(0), 12, 70, 5), " 1520");
  EXPECT_EQ(text_at(run.snap(1), 12, 70, 7), "  20098");
  EXPECT_FLOAT_EQ(run.section.FittingDirectDrop, 20097.99f);
}

TEST(FittingEntrySummed, ShowsTheSubtotalAndTheNewValueBesideItsChoice) {
  EntryRun run;
  run.enter("1{Enter}{Snap}3{Enter}{Snap}4.5{Enter}{Snap}{Enter}{Snap}{Esc}");
  // The prompt is centred on column 58 with its field, the field follows it.
  EXPECT_EQ(text_at(run.snap(0), 17, 46, 24), "Enter equivalent feet - ");
  EXPECT_EQ(run.snap(0).cursor_col(), 70);
  EXPECT_EQ(text_at(run.snap(0), 19, 49, 20), "(Entries are summed)");
  EXPECT_EQ(text_at(run.snap(1), 18, 48, 20), "  Subtotal = 3 feet ");
  EXPECT_EQ(text_at(run.snap(2), 18, 50, 19), "Subtotal = 7.5 feet");
  EXPECT_EQ(run.snap(2).at(18, 61).attr, run.ctx().AttrHighlight);  // the subtotal
  EXPECT_EQ(run.snap(2).at(18, 66).attr, run.ctx().AttrNormal);     // its unit
  EXPECT_EQ(text_at(run.snap(3), 10, 70, 7), "    7.5");
  EXPECT_EQ(run.snap(3).at(10, 76).attr, run.ctx().AttrHighlight);
}

TEST(FittingEntrySummed, CFactorsAboveFiveAreRefusedWithTheirMessage) {
  EntryRun run;
  run.enter("2{Enter}2{Enter}2{Enter}2{Enter}{Enter}{Snap}x{Snap}{Esc}{Esc}");
  EXPECT_EQ(run.message(0), "5.00 is maximum");
  // Started again: no subtotal shown, and the old value kept.
  EXPECT_EQ(text_at(run.snap(1), 18, 48, 20), std::string(20, ' '));
  EXPECT_EQ(run.section.FittingCSum, 0);
}

TEST(FittingEntrySummed, PresentValuesAreShownExceptForANewSection) {
  for (EntryMode mode : {EntryMode::kNew, EntryMode::kChange}) {
    EntryRun run(mode);
    run.section.FittingEqLength = 12.5f;
    run.section.AshraeFittingCount = 2;
    run.section.fittings[1] = fitting(6, 15);
    run.section.fittings[2] = fitting(6, 16);
    run.enter("{Snap}{Esc}");
    const bool shown = mode == EntryMode::kChange;
    EXPECT_EQ(text_at(run.snap(0), 10, 70, 5), shown ? " 12.5" : "     ");
    EXPECT_EQ(text_at(run.snap(0), 11, 71, 4), shown ? "   0" : "    ");
    EXPECT_EQ(text_at(run.snap(0), 13, 74, 1), shown ? "2" : " ");
  }
}

TEST(FittingEntry, LeavesTheFormAsItWasWithItsFittingsAnswer) {
  EntryRun run;
  shell::print_attr(run.ctx(), 11, 62, "none", run.ctx().AttrHighlight);
  const platform::Screen before = run.ctx().screen();
  const std::string key_set = run.ctx().KeySet;
  run.enter("{Snap}3{Enter}.5{Enter}{Enter}{Esc}");
  // While the menu is up, F3-F6 are off and the legend says so.
  EXPECT_EQ(text_at(run.snap(0), 25, 8, 72), std::string(72, ' '));
  EXPECT_EQ(run.section.FittingDirectDrop, .5f);
  EXPECT_EQ(run.ctx().KeySet, key_set);
  platform::Screen expected = before;
  shell::fast_output(expected, 0, " yes", 11, 62, run.ctx().AttrHighlight);
  EXPECT_EQ(run.ctx().screen().dump_text(), expected.dump_text());
  EXPECT_EQ(run.ctx().screen().dump_attrs(), expected.dump_attrs());
}

// ---- numbered fittings: first entry ---------------------------------------

struct NumberCase {
  int application;
  const char* entry;
  const char* message;  // "" when the entry is taken or silently asked again
  int group, number;    // the fitting stored; 0 when none
};

TEST(FittingEntryNumbers, EachEntryIsReadCheckedAndStoredOrAskedAgain) {
  const int kDistribution = job::kAirDistribution, kExhaust = job::kExhaust;
  const NumberCase cases[] = {
      {kDistribution, "6.2", "", 6, 20},
      {kDistribution, "6.3", "", 6, 30},
      {kDistribution, "3.02", "", 3, 2},
      {kDistribution, "6.15", "", 6, 15},
      {kDistribution, "7.1", "", 7, 10},
      {kDistribution, "3.2", "sub-type 2 must be entered as 3.02", 0, 0},
      {kDistribution, "1.1", "sub-type 1 must be entered as 1.01", 0, 0},
      {kExhaust, "5.1", "sub-type 1 must be entered as 5.01", 0, 0},
      {kDistribution, "3", "", 0, 0},
      {kExhaust, "5.04", "Fitting no. out of range", 0, 0},
      {kDistribution, "8.01", "Fitting no. out of range", 0, 0},
      {kDistribution, "9", "out of range (press any key)", 0, 0},
      {kExhaust, "2.01", "Use not allowed for Air Exhaust applications", 0, 0},
      {kExhaust, "6.15", "Use not allowed for Air Exhaust applications", 0, 0},
      {kExhaust, "6.2", "Use not allowed for Air Exhaust applications", 0, 0},
      {kExhaust, "6.05", "", 6, 5},
      {kDistribution, "1.03", "Use not allowed for Air Distrib. applications", 0, 0},
      {kDistribution, "6.05", "Use not allowed for Air Distrib. applications", 0, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + (c.application == kExhaust ? " exhaust" : " distribution"));
    EntryRun run;
    const bool taken = c.group > 0;
    // Taken: its value, accept, no more. Refused: acknowledge, then the same
    // slot's prompt is left empty. No number part: asked again at once.
    const std::string after = taken ? "7{Enter}{Enter}{Snap}{Enter}"
                                    : std::string(*c.message ? "x" : "") + "{Snap}{Enter}";
    run.enter(std::string("4{Enter}") + c.entry + "{Enter}{Snap}" + after + "{Esc}", c.application);
    EXPECT_EQ(run.message(0), c.message);
    if (taken) {
      // One value: the title on row 7 + (11 - 1) / 2.
      EXPECT_NE(text_at(run.snap(0), 12, 20, 55).find(value_title(c.group, c.number)),
                std::string::npos);
      EXPECT_EQ(text_at(run.snap(1), 18, 53, 12), "More ? (Y/N)");
      EXPECT_EQ(run.section.AshraeFittingCount, 1);
      EXPECT_EQ(number_of(run.section.fittings[1]),
                std::to_string(c.group) + "." + std::to_string(c.number));
      EXPECT_EQ(run.section.fittings[1].P[1], 7.0f);
    } else {
      // The same slot is asked again, with F2 on, and nothing is stored.
      EXPECT_EQ(text_at(run.snap(1), 17, 45, 23), "Enter ftg no. (x.xx) - ");
      EXPECT_EQ(text_at(run.snap(1), 25, 9, 7), "F2=Ftgs");
      EXPECT_EQ(run.section.AshraeFittingCount, 0);
      EXPECT_FALSE(run.section.fittings[1].used());
    }
  }
}

// A fitting made for the other duct shape is refused as the application
// refuses one, whether typed, typed again in Change mode or picked from the
// catalogue (which then stays on the group's list, where the other shape's
// fitting is). Flat oval takes both.
TEST(FittingEntryNumbers, AFittingForTheOtherDuctShapeIsRefused) {
  const struct {
    int shape, application;
    const char* entry;
    const char* message;  // "" when taken
  } cases[] = {
      {job::kRound, job::kAirDistribution, "3.04", "Fitting 3.04 is for rectangular duct only"},
      {job::kRound, job::kAirDistribution, "6.25", "Fitting 6.25 is for rectangular duct only"},
      {job::kRectangular, job::kAirDistribution, "3.02", "Fitting 3.02 is for round duct only"},
      {job::kRectangular, job::kExhaust, "5.03", "Fitting 5.03 is for round duct only"},
      {job::kRectangular, job::kAirDistribution, "3.04", ""},
      {job::kRectangular, job::kAirDistribution, "6.25", ""},
      {job::kRound, job::kExhaust, "5.03", ""},
      {job::kRound, job::kAirDistribution, "7.01", ""},
      {job::kFlatOval, job::kAirDistribution, "3.04", ""},
      {job::kFlatOval, job::kAirDistribution, "3.02", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " in shape " + std::to_string(c.shape));
    EntryRun run;
    run.section.DuctShape = c.shape;
    const bool taken = *c.message == 0;
    run.enter(std::string("4{Enter}") + c.entry + "{Enter}{Snap}" +
                  (taken ? "7{Enter}{Enter}{Enter}" : "x{Enter}") + "{Esc}",
              c.application);
    if (taken) {
      EXPECT_EQ(run.section.AshraeFittingCount, 1);
      EXPECT_EQ(fitting_number_text(run.section.fittings[1].FittingGroup,
                                    run.section.fittings[1].FittingNumber),
                c.entry);
    } else {
      EXPECT_EQ(run.message(0), c.message);
      EXPECT_EQ(run.section.AshraeFittingCount, 0);
    }
  }

  EntryRun change(EntryMode::kChange);
  change.section.DuctShape = job::kRound;
  change.section.fittings[1] = fitting(3, 4);
  change.section.AshraeFittingCount = 1;
  change.enter("4{Enter}1{Enter}3.05{Enter}{Snap}x3.02{Enter}9{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(change.message(0), "Fitting 3.05 is for rectangular duct only");
  EXPECT_EQ(number_of(change.section.fittings[1]), "3.2");

  EntryRun catalogue;
  catalogue.section.DuctShape = job::kRound;
  catalogue.enter("4{Enter}{F2}3{Enter}4{Enter}{Snap}x{Snap}2{Enter}7{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(catalogue.message(0), "Fitting 3.04 is for rectangular duct only");
  EXPECT_NE(text_at(catalogue.snap(1), 10, 20, 55).find(catalogue_title(4)), std::string::npos);
  EXPECT_EQ(catalogue.section.AshraeFittingCount, 1);
  EXPECT_EQ(number_of(catalogue.section.fittings[1]), "3.2");
}

TEST(FittingEntryNumbers, TheAcceptedNumberIsShownAgainInItsLongForm) {
  EntryRun run;
  run.enter("4{Enter}6.2{Enter}1{Enter}{Enter}{Snap}{Enter}{Esc}");
  EXPECT_EQ(text_at(run.snap(0), 17, 68, 4), "6.20");
  EXPECT_EQ(run.snap(0).at(17, 68).attr, run.ctx().AttrHighlight);
}

TEST(FittingEntryNumbers, SixFittingsThenThatMakesSix) {
  EntryRun run;
  std::string keys = "4{Enter}";
  for (int n = 1; n <= 6; ++n)
    keys +=
        "6." + std::to_string(10 + n) + "{Enter}" + std::to_string(n) + "{Enter}{Enter}y{Enter}";
  run.enter(keys + "6.17{Enter}{Snap}x{Esc}");
  EXPECT_EQ(run.message(0), "That makes six!");
  EXPECT_EQ(run.section.AshraeFittingCount, 6);
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(number_of(run.section.fittings[static_cast<std::size_t>(n)]),
              "6." + std::to_string(10 + n));
}

TEST(FittingEntryNumbers, ASectionWithFittingsGetsTheListToChangeThem) {
  // Choosing numbered fittings again lists the section's fittings instead of
  // starting from slot 1, which would drop them unseen.
  EntryRun run;
  for (int n = 1; n <= 4; ++n) run.section.fittings[static_cast<std::size_t>(n)] = fitting(3, n);
  run.section.AshraeFittingCount = 4;
  run.enter("4{Enter}{Snap}{Esc}{Esc}");
  EXPECT_NE(run.snap(0).row_text(19).find("Reenter which -"), std::string::npos);
  EXPECT_EQ(run.section.AshraeFittingCount, 4);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(number_of(run.section.fittings[static_cast<std::size_t>(n)]),
              "3." + std::to_string(n));
}

TEST(FittingEntryNumbers, ANewListDropsOldSlotsBehindIt) {
  // Slots the section no longer counts are not sized or shown with the new list.
  EntryRun run;
  for (int n = 1; n <= 4; ++n) run.section.fittings[static_cast<std::size_t>(n)] = fitting(3, n);
  run.section.AshraeFittingCount = 0;
  run.enter(
      "4{Enter}6.11{Enter}1{Enter}{Enter}y{Enter}6.12{Enter}2{Enter}{Enter}y{Enter}{Enter}{Esc}");
  EXPECT_EQ(run.section.AshraeFittingCount, 2);
  EXPECT_EQ(number_of(run.section.fittings[2]), "6.12");
  EXPECT_FALSE(run.section.fittings[3].used());
  EXPECT_FALSE(run.section.fittings[4].used());
}

// ---- value forms and the screen question ----------------------------------

TEST(FittingEntryValues, TheFormIsLaidOutFromItsScreenAndReviewed) {
  EntryRun run;
  // Item 1, item 2, Up back to item 1, both again, then item 1 changed from
  // the review prompt.
  run.enter(
      "4{Enter}3.01{Enter}{Snap}12{Enter}{Up}15{Enter}5{Enter}{Snap}1{Enter}20{Enter}{Enter}{Enter}"
      "{Esc}");
  // Two values: title on row 7 + (11 - 2) / 2 rounded to even = 11, centred on 47.
  const std::string title = value_title(3, 1);
  EXPECT_EQ(text_at(run.snap(0), 11, 42, static_cast<int>(title.size())), title);
  EXPECT_EQ(text_at(run.snap(0), 12, 43, 8), "subtitle");
  EXPECT_EQ(text_at(run.snap(0), 14, 25, 11), "First value");
  EXPECT_EQ(text_at(run.snap(0), 15, 25, 12), "Second value");
  EXPECT_EQ(run.snap(0).cursor_row(), 14);
  EXPECT_EQ(run.snap(0).cursor_col(), 73 - 4 - 3);
  EXPECT_EQ(text_at(run.snap(1), 18, 28, 36), run.ctx().AcceptPrompt);
  EXPECT_EQ(run.section.fittings[1].P[1], 20.0f);
  EXPECT_EQ(run.section.fittings[1].P[2], 5.0f);
  EXPECT_EQ(run.section.fittings[1].P[5], 0.0f);
}

TEST(FittingEntryValues, EscapeAtTheReviewAbandonsTheFittingAndAsksTheSlotAgain) {
  EntryRun run;
  run.enter("4{Enter}3.01{Enter}{Esc}{Esc}{Snap}{Enter}{Esc}");
  EXPECT_EQ(text_at(run.snap(0), 17, 45, 23), "Enter ftg no. (x.xx) - ");
  EXPECT_EQ(text_at(run.snap(0), 12, 21, 10), std::string(10, ' '));  // the window is closed
  EXPECT_EQ(run.section.AshraeFittingCount, 0);
  EXPECT_FALSE(run.section.fittings[1].used());
}

TEST(FittingEntryValues, EntriesAndExitsAskForAScreenButFitting206DoesNot) {
  struct Case {
    const char* fitting;
    int application;
    bool asks;
  };
  for (const Case& c :
       {Case{"2.05", job::kAirDistribution, true}, Case{"1.06", job::kExhaust, true},
        Case{"2.06", job::kAirDistribution, false}, Case{"1.07", job::kExhaust, false}}) {
    SCOPED_TRACE(c.fitting);
    EntryRun run;
    const std::string start = std::string("4{Enter}") + c.fitting + "{Enter}1{Enter}{Enter}{Snap}";
    if (!c.asks) {
      run.enter(start + "{Enter}{Esc}", c.application);
      EXPECT_EQ(text_at(run.snap(0), 18, 53, 12), "More ? (Y/N)");
      EXPECT_EQ(run.section.fittings[1].P[5], 0.0f);
      continue;
    }
    // Yes, a ratio of 0 (refused), Escape (the question again), yes, .5.
    run.enter(start + "y{Enter}0{Enter}{Snap}x{Esc}{Snap}y{Enter}.5{Enter}{Enter}{Esc}",
              c.application);
    EXPECT_EQ(text_at(run.snap(0), 14, 33, 27), "Fitting has a screen? (Y/N)");
    EXPECT_EQ(run.message(1), "out of range (press any key)");
    EXPECT_EQ(text_at(run.snap(1), 14, 26, 37), "Enter free area ratio of screen (0-1)");
    EXPECT_EQ(text_at(run.snap(2), 14, 21, 53).find("Fitting has a screen? (Y/N)"), 12u);
    EXPECT_EQ(run.section.fittings[1].P[5], 0.5f);
  }
}

// ---- the catalogue --------------------------------------------------------

TEST(FittingEntryCatalogue, EscapeReturnsToThePromptOfTheSameSlot) {
  EntryRun run;
  run.enter(
      "4{Enter}6.11{Enter}1{Enter}{Enter}y{Enter}6.12{Enter}1{Enter}{Enter}y{Enter}"
      "{Snap}{F2}{Snap}{Esc}{Snap}6.13{Enter}1{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(text_at(run.snap(1), 10, 44, 6), "Groups");
  EXPECT_EQ(text_at(run.snap(1), 20, 35, 21), "Select fitting type -");
  EXPECT_EQ(run.snap(2).dump_text(), run.snap(0).dump_text());
  EXPECT_EQ(run.section.AshraeFittingCount, 3);
  EXPECT_EQ(number_of(run.section.fittings[3]), "6.13");
}

TEST(FittingEntryCatalogue, PicksAFittingWithGroupSixOnTwoPages) {
  EntryRun run;
  run.enter(
      "4{Enter}{F2}6{Enter}{Snap}{Down}{Snap}{Up}{Snap}15{Enter}{Snap}4{Enter}{Enter}{Snap}{Enter}{"
      "Esc}");
  EXPECT_NE(text_at(run.snap(0), 10, 20, 55).find(catalogue_title(7)), std::string::npos);
  EXPECT_NE(text_at(run.snap(1), 10, 20, 55).find(catalogue_title(8)), std::string::npos);
  EXPECT_NE(text_at(run.snap(2), 10, 20, 55).find(catalogue_title(7)), std::string::npos);
  EXPECT_NE(text_at(run.snap(3), 12, 20, 55).find(value_title(6, 15)), std::string::npos);
  EXPECT_EQ(text_at(run.snap(4), 17, 68, 4), "6.15");
  EXPECT_EQ(run.section.AshraeFittingCount, 1);
  EXPECT_EQ(number_of(run.section.fittings[1]), "6.15");
  EXPECT_EQ(run.section.fittings[1].P[1], 4.0f);
}

TEST(FittingEntryCatalogue, ARefusedOrAbandonedFittingReturnsToTheCatalogue) {
  // Refused by the application: the message, then the list of groups.
  EntryRun refused;
  refused.enter("4{Enter}{F2}6{Enter}15{Enter}{Snap}x{Snap}{Esc}{Enter}{Esc}", job::kExhaust);
  EXPECT_EQ(refused.message(0), "Use not allowed for Air Exhaust applications");
  EXPECT_EQ(text_at(refused.snap(1), 10, 44, 6), "Groups");
  EXPECT_EQ(refused.section.AshraeFittingCount, 0);
  // Values abandoned: the group's list again.
  EntryRun abandoned;
  abandoned.enter("4{Enter}{F2}6{Enter}15{Enter}{Esc}{Esc}{Snap}{Esc}{Esc}{Enter}{Esc}");
  EXPECT_NE(text_at(abandoned.snap(0), 10, 20, 55).find(catalogue_title(7)), std::string::npos);
  EXPECT_FALSE(abandoned.section.fittings[1].used());
}

// ---- re-entry of a changed section ----------------------------------------

// The slot list as it stands on a row from column 44: three slots, each " #s"
// and, four columns on, the fitting number or "  -  ".
std::string slot_row(const std::vector<std::string>& numbers, int first_slot) {
  std::string row(31, ' ');
  for (std::size_t c = 0; c < numbers.size(); ++c) {
    row.replace(11 * c, 3, " #" + std::to_string(first_slot + 2 * static_cast<int>(c)));
    row.replace(11 * c + 4, numbers[c].size(), numbers[c]);
  }
  return row;
}

TEST(FittingEntryReenter, DeletingSlotTwoOfThreeLosesNoFittingWhenTheSectionIsSaved) {
  EntryRun run(EntryMode::kChange);
  for (int n = 1; n <= 3; ++n)
    run.section.fittings[static_cast<std::size_t>(n)] = fitting(6, 14 + n, static_cast<float>(n));
  run.section.AshraeFittingCount = 3;
  run.enter("4{Enter}{Snap}2{Enter}0{Enter}{Snap}{Enter}{Esc}");
  EXPECT_EQ(text_at(run.snap(0), 17, 44, 31), slot_row({"6.15", "6.17", "  -  "}, 1));
  EXPECT_EQ(text_at(run.snap(0), 18, 44, 31), slot_row({"6.16", "  -  ", "  -  "}, 2));
  EXPECT_EQ(text_at(run.snap(0), 19, 51, 15), "Reenter which -");
  EXPECT_EQ(text_at(run.snap(1), 18, 44, 9), " #2   -  ");
  EXPECT_EQ(run.section.AshraeFittingCount, 2);

  // The work file keeps the first AshraeFittingCount slots: both fittings
  // are among them.
  job::WorkFile work;
  ASSERT_EQ(work.open(run.folder), "");
  run.section.SectionNo = 1;
  ASSERT_EQ(work.write_section(run.section), "");
  const Section back = work.read_section(1);
  ASSERT_EQ(back.AshraeFittingCount, 2);
  EXPECT_EQ(number_of(back.fittings[1]), "6.15");
  EXPECT_EQ(number_of(back.fittings[2]), "6.17");
  EXPECT_EQ(back.fittings[2].P[1], 3.0f);
}

TEST(FittingEntryReenter, LeavingWithZeroKeepsAllSix) {
  EntryRun run(EntryMode::kChange);
  for (int n = 1; n <= 6; ++n)
    run.section.fittings[static_cast<std::size_t>(n)] = fitting(6, 14 + n);
  run.section.AshraeFittingCount = 6;
  run.enter("4{Enter}0{Enter}{Esc}");
  EXPECT_EQ(run.section.AshraeFittingCount, 6);
  EXPECT_EQ(number_of(run.section.fittings[6]), "6.20");
}

TEST(FittingEntryReenter, ANumberIsReadAsInAFirstEntryButMustHaveASubType) {
  EntryRun run(EntryMode::kChange);
  run.section.fittings[1] = fitting(6, 15);
  run.section.AshraeFittingCount = 1;
  // Escape at the number goes back to "Reenter which -"; 6 has no sub-type;
  // 6.2 is 6.20.
  run.enter(
      "4{Enter}1{Enter}{Esc}1{Enter}6{Enter}{Snap}x6.2{Enter}9{Enter}{Enter}{Snap}{Enter}{Esc}");
  EXPECT_EQ(run.message(0), "Fitting sub-type number must follow decimal point");
  EXPECT_EQ(text_at(run.snap(1), 17, 48, 4), "6.20");
  EXPECT_EQ(run.section.AshraeFittingCount, 1);
  EXPECT_EQ(number_of(run.section.fittings[1]), "6.20");
  EXPECT_EQ(run.section.fittings[1].P[1], 9.0f);
}

TEST(FittingEntryReenter, AFittingPutInALaterEmptySlotClosesUpTheList) {
  EntryRun run(EntryMode::kChange);
  run.section.fittings[1] = fitting(6, 15);
  run.section.AshraeFittingCount = 1;
  run.enter("4{Enter}5{Enter}6.16{Enter}2{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(run.section.AshraeFittingCount, 2);
  EXPECT_EQ(number_of(run.section.fittings[2]), "6.16");
  EXPECT_FALSE(run.section.fittings[5].used());
}

TEST(FittingEntry, WithoutScreensDatTheNumberedFittingsSayWhyAndTheMenuGoesOn) {
  EntryRun run(EntryMode::kNew, false);
  run.enter("4{Enter}{Snap}x1{Enter}2{Enter}{Enter}{Esc}");
  EXPECT_EQ(run.message(0), "SCREENS.DAT not found - numbered fittings cannot be entered");
  EXPECT_EQ(run.section.FittingEqLength, 2);
}

// One section entry reads SCREENS.DAT once: a missing file is looked for
// again at the next choice, a file once read is kept.
TEST(FittingEntry, ScreensDatIsReadAtItsFirstUseAndKept) {
  EntryRun run(EntryMode::kNew, false);
  run.enter("4{Enter}{Snap}x{Esc}");
  EXPECT_EQ(run.message(0), "SCREENS.DAT not found - numbered fittings cannot be entered");
  const std::string one_elbow = "4{Enter}3.01{Enter}12{Enter}5{Enter}{Enter}{Enter}{Enter}";
  std::ofstream(run.folder / "SCREENS.DAT", std::ios::binary) << fixture_screens();
  run.enter(one_elbow);
  ASSERT_EQ(number_of(run.section.fittings[1]), "3.1");
  EXPECT_EQ(run.section.fittings[1].P[1], 12.0f);

  fs::remove(run.folder / "SCREENS.DAT");
  run.section = Section{};
  run.section.SizingMethod = job::kEqualFriction;
  run.enter(std::string(one_elbow).replace(one_elbow.find("12"), 2, "14"));
  ASSERT_EQ(number_of(run.section.fittings[1]), "3.1");
  EXPECT_EQ(run.section.fittings[1].P[1], 14.0f);
}

}  // namespace
}  // namespace qavo::fittings
