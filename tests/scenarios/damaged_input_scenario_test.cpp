// Damaged data files and absurd inputs end to end: each is a message, never a
// crash, a hang or a number taken silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario.h"

namespace qavo::scenarios {
namespace {

namespace fs = std::filesystem;

// A data folder with the built data files, for one test to damage.
fs::path data_copy(const fs::path& folder) {
  const fs::path data = folder / "data";
  fs::create_directories(data);
  for (const char* name : {"FITTINGS.DAT", "SCREENS.DAT", "QAVO.MSG"})
    fs::copy_file(fs::path(QAVO_DATA_DIR) / name, data / name);
  return data;
}

void overwrite(const fs::path& file, std::size_t at, const std::string& bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f << bytes;
}

TEST(DamagedInputScenario, AKeyScriptBeyondTheSizeLimitIsRefusedBeforeItIsRead) {
  // One byte past 64 MiB, as a sparse file; and a device that never ends,
  // which once ran out of memory and aborted.
  const fs::path folder = fresh_folder("keys_too_large");
  std::ofstream(folder / "big.txt").close();
  fs::resize_file(folder / "big.txt", (std::uintmax_t{64} << 20) + 1);
  for (const std::string keys : {"big.txt", "/dev/zero"}) {
    fs::remove(folder / "WORKFILE.DAT");
    const RunResult run = run_qavo(folder, "", {"--keys", keys});
    EXPECT_EQ(run.status, 2) << keys;
    EXPECT_EQ(run.stderr_text, "qavo: the key script " + keys + " is larger than 64 MiB\n");
    EXPECT_FALSE(fs::exists(folder / "WORKFILE.DAT")) << keys << ": nothing is run";
  }
}

TEST(DamagedInputScenario, ADamagedValueScreenIsNamedInsteadOfItsForm) {
  // Value screen 28 (fitting 2.01) is the first half of record 14; its value
  // count A4 once overflowed the conversion to int.
  const fs::path folder = fresh_folder("screens_damaged");
  const fs::path data = data_copy(folder);
  overwrite(data / "SCREENS.DAT", 13 * 800 + 9, "9e9");
  const std::string section = "1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}2{Enter}3000{Enter}{Enter}1{Enter}"
                              "1000{Enter}50{Enter}";
  const RunResult run =
      run_qavo(folder, section + "4{Enter}2.01{Enter}{Snap}", {"--data", data.string()});
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_NE(run.screen(0).find("SCREENS.DAT damaged at screen 28 - A4 is not 1 to 4"),
            std::string::npos)
      << run.screen(0);
}

TEST(DamagedInputScenario, AMissingOrEmptyHelpFileIsSaidOnceOnTheMessageRow) {
  struct Case {
    bool present;
    const char* message;
  };
  for (const Case& c : {Case{false, "QAVO.MSG not found - help is not available"},
                        Case{true, "QAVO.MSG is empty - help is not available"}}) {
    const fs::path folder = fresh_folder(std::string("help_file_") + (c.present ? "empty" : "missing"));
    const fs::path data = data_copy(folder);
    fs::remove(data / "QAVO.MSG");
    if (c.present) std::ofstream(data / "QAVO.MSG").close();
    // F1 at "Select ?", a key for the message, F1 again.
    const RunResult run = run_qavo(folder, "{F1}{Snap}x{F1}{Snap}", {"--data", data.string()});
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const std::string row = screen_text(run.screen(0), 21, 1, 80);
    EXPECT_NE(row.find(c.message), std::string::npos) << row;
    EXPECT_EQ(run.screen(1).find("help is not available"), std::string::npos) << run.screen(1);
    EXPECT_NE(run.screen(1).find("Select ?"), std::string::npos);
  }
}

TEST(DamagedInputScenario, AWorkFileThatIsDamagedOrCannotBeReadIsNamedNotTakenForNoData) {
  // A one-section job whose header's LastSectionNo is no longer a number.
  const fs::path damaged = fresh_folder("work_damaged");
  ASSERT_EQ(run_qavo(damaged, "1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}2{Enter}3000{Enter}{Enter}1{Enter}"
                              "1000{Enter}50{Enter}{Esc}{Enter}A{Enter}n{Enter}")
                .status,
            0);
  overwrite(damaged / "WORKFILE.DAT", 2 * 96 + 55, "  1x");
  const auto work_file = [](const fs::path& folder) {
    std::ifstream in(folder / "WORKFILE.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = work_file(damaged);
  // A folder where the work file belongs: it opens, but cannot be read.
  const fs::path unreadable = fresh_folder("work_unreadable");
  fs::create_directory(unreadable / "WORKFILE.DAT");
  const struct {
    fs::path folder;
    const char* message;
  } cases[] = {{damaged, "WORKFILE.DAT is damaged: record 3 - LastSectionNo is not a number 0-999"},
               {unreadable, "WORKFILE.DAT cannot be read - Is a directory"}};
  for (const auto& c : cases) {
    // Change Job Inputs, then Display, each acknowledged; then New Job, whose
    // erase question still comes and is answered N.
    const RunResult run = run_qavo(c.folder, "2{Enter}{Snap}x3{Enter}{Snap}x1{Enter}{Snap}n{Enter}");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.screen_count(), 4u);
    for (std::size_t n : {0u, 1u}) {
      EXPECT_NE(run.screen(n).find(c.message), std::string::npos) << run.screen(n);
      EXPECT_EQ(run.screen(n).find("No Data!"), std::string::npos);
    }
    EXPECT_NE(run.screen(2).find("If you continue, all WORKFILE data will be erased"), std::string::npos);
  }
  EXPECT_EQ(work_file(damaged), before) << "nothing written to it";
  EXPECT_TRUE(fs::is_directory(unreadable / "WORKFILE.DAT"));
}

TEST(DamagedInputScenario, APrintRunOverAWorkFileThatCannotBeReadGoesBackToAWholeMainMenu) {
  const fs::path folder = fresh_folder("print_work_unreadable");
  fs::create_directory(folder / "WORKFILE.DAT");
  for (const char* choice : {"4", "5"}) {
    const RunResult run =
        run_qavo(folder, std::string(choice) + "{Enter}{Snap}x{Snap}", {"--printer", "out.prn"});
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.screen_count(), 3u);
    EXPECT_NE(run.screen(0).find("WORKFILE.DAT cannot be read - Is a directory"), std::string::npos)
        << run.screen(0);
    // The run cleared the menu's rows; they come back once the message is read.
    for (const char* item : {"1) New Job Inputs", "5) Print Parts List", "7) End Program"})
      EXPECT_NE(run.screen(1).find(item), std::string::npos) << "choice " << choice << "\n" << run.screen(1);
    EXPECT_EQ(run.screen(1).find("cannot be read"), std::string::npos) << run.screen(1);
    EXPECT_FALSE(fs::exists(folder / "out.prn"));
  }
}

}  // namespace
}  // namespace qavo::scenarios
