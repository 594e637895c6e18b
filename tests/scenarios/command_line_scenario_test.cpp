#include <gtest/gtest.h>

#include "scenarios/scenario.h"

namespace qavo::scenarios {
namespace {

struct BadLine {
  std::vector<std::string> args;
  const char* message;
};

// Every bad command line is refused with its own message and status 2,
// before anything runs.
TEST(CommandLine, BadOptionsNameWhatIsWrong) {
  const auto folder = fresh_folder("command_line_bad");
  const BadLine cases[] = {
      {{"--keys"}, "--keys needs a file"},
      {{"--printer"}, "--printer needs a file"},
      {{"--drive", "K=/tmp"}, "--drive takes a letter A-J"},
      {{"--paper", "legal"}, "--paper takes letter or a4: legal"},
      {{"--mono", "stray"}, "unknown option stray"},
      {{"--bogus=1"}, "unknown option --bogus=1"},
  };
  for (const BadLine& c : cases) {
    const RunResult run = run_qavo(folder, "7{Enter}", c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << run.stderr_text;
    EXPECT_TRUE(run.screens.empty()) << c.message;
  }
}

// "--opt=VALUE" is the same option as "--opt VALUE".
TEST(CommandLine, ValuesJoinedWithEqualsSign) {
  const auto folder = fresh_folder("command_line_equals");
  const RunResult joined = run_qavo(folder, "7{Enter}", {"--drive=B=" + folder.string(), "--mono"});
  EXPECT_EQ(joined.status, 0) << joined.stderr_text;
  const RunResult apart = run_qavo(folder, "7{Enter}", {"--drive", "B=" + folder.string(), "--mono"});
  EXPECT_EQ(apart.status, 0) << apart.stderr_text;
  EXPECT_EQ(joined.attrs, apart.attrs);
  EXPECT_EQ(joined.screens, apart.screens);
}

}  // namespace
}  // namespace qavo::scenarios
