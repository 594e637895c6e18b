#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qavo::platform {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Printer, FileGetsUtf8LinesAndFormFeeds) {
  const fs::path out = fs::temp_directory_path() / "qavo_printer_test.prn";
  fs::remove(out);
  Printer printer;
  printer.to_file(out.string());
  ASSERT_EQ(printer.open(), "");
  printer.line("Size " + std::string(1, static_cast<char>(196)) + " 12\"");
  printer.form_feed();
  printer.line("");
  EXPECT_EQ(printer.close(), "");
  EXPECT_EQ(slurp(out), "Size \u2500 12\"\n\f\n");
}

TEST(Printer, CommandGetsTheBytesAndFailuresAreReported) {
  const fs::path out = fs::temp_directory_path() / "qavo_printer_cmd.prn";
  fs::remove(out);
  Printer printer;
  printer.to_command("cat > " + out.string());
  ASSERT_EQ(printer.open(), "");
  printer.line("A" + std::string(1, static_cast<char>(196)));
  EXPECT_EQ(printer.close(), "");
  EXPECT_EQ(slurp(out), "A\xC4\n");

  Printer broken;
  broken.to_file("/nonexistent/folder/out.prn");
  EXPECT_NE(broken.open(), "");
  broken.line("nothing");  // no crash with no output
  Printer failing;
  failing.to_command("exit 3");
  ASSERT_EQ(failing.open(), "");
  EXPECT_NE(failing.close(), "");
}

}  // namespace
}  // namespace qavo::platform
