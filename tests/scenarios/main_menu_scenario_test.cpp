// The program's spine end to end: start-up, the main menu, refusals, the end.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <utility>

#include "scenario.h"

namespace qavo::scenarios {
namespace {

TEST(MainMenuScenario, ColourMenuMatchesGolden) {
  const RunResult run = run_qavo(fresh_folder("menu_colour"), "");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.screen_count(), 1u);
  EXPECT_EQ(compare_with_golden("main_menu.txt", run.screen(0)), "");
  EXPECT_EQ(compare_with_golden("main_menu_colour.attrs", run.attrs), "");
  EXPECT_TRUE(std::filesystem::exists(run.folder / "WORKFILE.DAT"))
      << "start-up creates an empty work file";
}

TEST(MainMenuScenario, MonochromeAttributes) {
  const RunResult run = run_qavo(fresh_folder("menu_mono"), "", {"--mono"});
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(compare_with_golden("main_menu_mono.attrs", run.attrs), "");
  // Key labels and fields reverse video, values bright white, text grey on black.
  EXPECT_EQ(run.attrs.substr(24 * 161, 6), "707070");          // "F1=" on row 25
  EXPECT_EQ(run.attrs.substr(24 * 161 + 6, 2), "0f");          // "Help"
  EXPECT_EQ(run.attrs.substr(0, 2), "07");
}

TEST(MainMenuScenario, NoColorGivesTheMonochromeSchemeHeadless) {
  const RunResult mono = run_qavo(fresh_folder("menu_no_color_mono"), "", {"--mono"});
  const RunResult colour = run_qavo(fresh_folder("menu_no_color_colour"), "");
  ASSERT_NE(mono.attrs, colour.attrs);
  // Set to anything but the empty text, NO_COLOR asks for no colour.
  for (const auto& [value, monochrome] : {std::pair{"1", true}, std::pair{"", false}}) {
    ::setenv("NO_COLOR", value, 1);
    const RunResult run = run_qavo(fresh_folder("menu_no_color"), "");
    ::unsetenv("NO_COLOR");
    EXPECT_EQ(run.attrs, monochrome ? mono.attrs : colour.attrs) << "NO_COLOR=\"" << value << "\"";
  }
}

TEST(MainMenuScenario, EscapeAtSelectAsksAgainAndRunsNothing) {
  const RunResult run = run_qavo(fresh_folder("menu_escape"), "{Snap}{Esc}{Snap}{Esc}{Snap}7{Enter}");
  ASSERT_EQ(run.screen_count(), 4u);
  // The menu stands as it was, "Select ?" asked again each time.
  EXPECT_EQ(run.screen(1), run.screen(0));
  EXPECT_EQ(run.screen(2), run.screen(0));
  EXPECT_NE(screen_text(run.screen(3), 11, 1, 80).find("QAVO ended."), std::string::npos);
  // Once a digit fills the one-character field, Escape is one of the keys a
  // full field ignores: it neither runs the 5 nor drops it; Backspace does.
  const RunResult typed = run_qavo(fresh_folder("menu_escape_typed"), "5{Esc}{Snap}{BS}7{Enter}");
  ASSERT_EQ(typed.screen_count(), 2u);
  EXPECT_EQ(screen_text(typed.screen(0), 16, 36, 10), "Select ? 5");
  EXPECT_NE(screen_text(typed.screen(1), 11, 1, 80).find("QAVO ended."), std::string::npos);
}

TEST(MainMenuScenario, RefusedEntriesNeverReachTheDispatch) {
  // 0 is out of range; 8 is out of range; letters are never typed into the field.
  const RunResult run =
      run_qavo(fresh_folder("menu_refused"), "0{Enter}{Snap}x8{Enter}{Snap}xab{Enter}{Snap}x");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.screen_count(), 4u);
  EXPECT_EQ(compare_with_golden("main_menu_out_of_range.txt", run.screen(0)), "");
  EXPECT_NE(run.screen(1).find("out of range (press any key)"), std::string::npos);
  // Letters are refused without a message; Enter on the blank field renormalises to 0.
  EXPECT_NE(run.screen(2).find("out of range (press any key)"), std::string::npos);
  EXPECT_NE(run.screen(3).find("Select ?"), std::string::npos);
  EXPECT_EQ(run.screen(3).find("out of range"), std::string::npos);
}

TEST(MainMenuScenario, EndProgramShowsTheEndMessage) {
  const RunResult run = run_qavo(fresh_folder("menu_end"), "7{Enter}these keys are never read");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.screen_count(), 1u);
  EXPECT_EQ(compare_with_golden("end_program.txt", run.screen(0)), "");
}

TEST(MainMenuScenario, EraseQuestionNoBlanksOnlyTheWarning) {
  const RunResult run = run_qavo(fresh_folder("menu_erase_no"), "1{Enter}{Snap}n{Enter}{Snap}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.screen_count(), 3u);
  EXPECT_NE(run.screen(0).find("Attention!  If you continue, all WORKFILE data will be erased"),
            std::string::npos);
  EXPECT_NE(run.screen(0).find("Continue ? (Y/N) N"), std::string::npos);
  EXPECT_EQ(run.screen(1).find("Attention!"), std::string::npos);
  EXPECT_EQ(run.screen(1).find("Continue ?"), std::string::npos);
  EXPECT_NE(run.screen(1).find("Main Menu"), std::string::npos) << "the menu is not redrawn";
}

TEST(MainMenuScenario, BadCommandLinesAndScripts) {
  const auto folder = fresh_folder("menu_bad_args");
  RunResult run = run_qavo(folder, "", {"--bogus"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderr_text.find("unknown option --bogus"), std::string::npos);
  run = run_qavo(folder, "7{Entr}");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderr_text.find("unknown key name {Entr} at line 1, column 2"), std::string::npos);
  run = run_qavo(folder, "ab\n{Enter");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderr_text.find("unclosed brace at line 2, column 1"), std::string::npos);
  EXPECT_TRUE(run.screens.empty()) << "nothing is run for a bad script";
}

TEST(MainMenuScenario, JobFileLinePlacesTheStoredName) {
  const auto folder = fresh_folder("menu_job_file");
  {
    std::string work(96 * 3, ' ');
    work.replace(96 * 2 + 59, 12, "OFFICE12.DTA");
    std::ofstream(folder / "WORKFILE.DAT", std::ios::binary) << work;
  }
  const RunResult run = run_qavo(folder, "");
  // "Job File - " at column 56 and the 12-character name at columns 67-78.
  EXPECT_EQ(screen_text(run.screen(0), 6, 56, 23), "Job File - OFFICE12.DTA");
  EXPECT_EQ(screen_text(run.screen(0), 6, 79, 1), " ");
  std::ofstream(folder / "WORKFILE.DAT", std::ios::binary)
      << std::string(96 * 2, ' ') + std::string(59, ' ') + std::string(28, ' ');
  const RunResult blank = run_qavo(folder, "");
  EXPECT_EQ(screen_text(blank.screen(0), 6, 55, 24), "Job File - not yet filed");
}

// A FITTINGS.DAT that is there but holds nothing is said before section
// entry starts without it.
TEST(MainMenuScenario, AFittingsFileThatCannotBeReadIsSaid) {
  const auto folder = fresh_folder("menu_fittings_empty");
  std::ofstream(folder / "FITTINGS.DAT", std::ios::binary);
  const RunResult run = run_qavo(folder, "1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}{Snap}x{Snap}");
  ASSERT_EQ(run.screen_count(), 3u);
  const std::string said = screen_text(run.screen(0), 23, 1, 80);
  EXPECT_NE(said.find("FITTINGS.DAT holds no fitting data - fittings C = 0 (press any key)"),
            std::string::npos)
      << said;
  EXPECT_EQ(screen_text(run.screen(1), 4, 28, 25), "** Duct Section Inputs **");
  EXPECT_EQ(screen_text(run.screen(1), 23, 2, 78), std::string(78, ' ')) << "the message is gone";
}

}  // namespace
}  // namespace qavo::scenarios
