// The headless exports of a finished job: CSV of sections and paths and the
// design summary, read back and compared with what section entry stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario.h"

namespace qavo::scenarios {
namespace {

namespace fs = std::filesystem;

const std::string kNewJob = "1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}";
const std::string kAcceptAndContinue = "A{Enter}{Enter}{Enter}";

// Sections 1-2-3 (Constant Velocity 1000 fpm, round: 1000, 800, 600 cfm) and
// a long branch 4 from section 1 (800 cfm, 250 ft).
const std::string kThreeSectionsAndABranch =
    kNewJob + "2{Enter}1000{Enter}{Enter}1{Enter}" + "1000{Enter}50{Enter}{Esc}{Enter}" +
    kAcceptAndContinue + "800{Enter}40{Enter}{Esc}{Enter}" + kAcceptAndContinue +
    "600{Enter}30{Enter}{Esc}{Enter}" + "A{Enter}{Enter}y{Enter}1{Enter}" +
    "800{Enter}250{Enter}{Esc}{Enter}" + "A{Enter}n{Enter}";

struct Command {
  int status;
  std::string out, err;
};

// A shell command in folder, its output and status.
Command run_in(const fs::path& folder, const std::string& shell_command) {
  const std::string command =
      "cd '" + folder.string() + "' && { " + shell_command + "; } > stdout.out 2> stderr.out";
  const int rc = std::system(command.c_str());
  Command c{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", ""};
  std::ifstream out(folder / "stdout.out"), err(folder / "stderr.out");
  std::ostringstream o, e;
  o << out.rdbuf();
  e << err.rdbuf();
  c.out = o.str();
  c.err = e.str();
  return c;
}

Command run_exports(const fs::path& folder, const std::string& args) {
  return run_in(folder, "'" + std::string(QAVO_BINARY) + "' " + args);
}

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "CRLF line ends";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

std::string column(const std::vector<std::vector<std::string>>& rows, std::size_t r,
                   const std::string& name) {
  for (std::size_t i = 0; i < rows[0].size(); ++i)
    if (rows[0][i] == name) return i < rows[r].size() ? rows[r][i] : "";
  ADD_FAILURE() << "no column " << name;
  return "";
}

// The path drop stored in a section record (its first field).
float stored_path_drop(const std::string& work, int S) {
  return std::stof(record(work, 4L * S).substr(0, 7));
}

TEST(ExportsScenario, CsvAndSummaryAgreeWithTheStoredJob) {
  const fs::path folder = fresh_folder("exports_job");
  const RunResult job = run_qavo(folder, kThreeSectionsAndABranch);
  ASSERT_EQ(job.status, 0) << job.stderr_text;
  const std::string work = job.file("WORKFILE.DAT");
  ASSERT_EQ(std::stoi(record(work, 3).substr(55, 4)), 4);

  const Command c =
      run_exports(folder, "--csv sections.csv --csv-paths=paths.csv --summary");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(job.file("WORKFILE.DAT"), work) << "an export never changes the job";

  const auto sections = csv_rows(job.file("sections.csv"));
  ASSERT_EQ(sections.size(), 5u);
  for (int S = 1; S <= 4; ++S) {
    EXPECT_EQ(column(sections, static_cast<std::size_t>(S), "section"), std::to_string(S));
    // Full precision in the CSV, three decimals in the record.
    EXPECT_NEAR(std::stof(column(sections, static_cast<std::size_t>(S), "path_drop_inwg")),
                stored_path_drop(work, S), 0.0005f)
        << "section " << S;
  }
  EXPECT_EQ(column(sections, 4, "path"), "2");
  EXPECT_EQ(column(sections, 4, "prev_section"), "1");
  EXPECT_EQ(column(sections, 1, "method"), "constant velocity");
  EXPECT_EQ(column(sections, 1, "shape"), "round");
  EXPECT_EQ(column(sections, 2, "airflow_cfm"), "800");

  const float path1 = stored_path_drop(work, 3), path2 = stored_path_drop(work, 4);
  ASSERT_GT(path2, path1) << "the long branch was meant to be critical";
  const auto paths = csv_rows(job.file("paths.csv"));
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(column(paths, 1, "critical"), "no");
  EXPECT_EQ(column(paths, 2, "critical"), "yes");
  EXPECT_NEAR(std::stof(column(paths, 1, "excess_inwg")), path2 - path1, 0.001f);
  EXPECT_EQ(column(paths, 2, "excess_inwg"), "0");

  EXPECT_NE(c.out.find("Sections: 4\nPaths: 2\n"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("Critical path: 2 (sections 1-4)"), std::string::npos) << c.out;

  // The same job read from a job file gives the same rows.
  fs::copy_file(folder / "WORKFILE.DAT", folder / "JOB1.DTA");
  fs::remove(folder / "WORKFILE.DAT");
  const Command from_file = run_exports(folder, "--job JOB1.DTA --csv again.csv");
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_EQ(job.file("again.csv"), job.file("sections.csv"));
}

// The exported report and parts list are what the menu prints, to the byte;
// as PDF they are one page a sheet, the text read back column for column.
TEST(ExportsScenario, ReportAndPartsListAsTheMenuPrintsThem) {
  const fs::path folder = fresh_folder("exports_printed");
  ASSERT_EQ(run_qavo(folder, kThreeSectionsAndABranch).status, 0);
  ASSERT_EQ(run_qavo(folder, "4{Enter}", {"--printer", "menu-report.prn"}).status, 0);
  ASSERT_EQ(run_qavo(folder, "5{Enter}", {"--printer", "menu-parts.prn"}).status, 0);
  const RunResult files = run_qavo(folder, "");
  const std::string menu_report = files.file("menu-report.prn");
  ASSERT_NE(menu_report.find("page"), std::string::npos);

  const Command c = run_exports(folder, "--report report.prn --parts-list=parts.prn --report "
                                        "report.pdf --paper a4");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(files.file("report.prn"), "") << "the later --report wins";
  ASSERT_EQ(run_exports(folder, "--report report.prn --parts-list parts.prn").status, 0);
  EXPECT_EQ(files.file("report.prn"), menu_report);
  EXPECT_EQ(files.file("parts.prn"), files.file("menu-parts.prn"));

  const Command info = run_in(folder, "pdfinfo report.pdf");
  const std::size_t sheets =
      static_cast<std::size_t>(std::count(menu_report.begin(), menu_report.end(), '\f'));
  EXPECT_NE(info.out.find("Pages:           " + std::to_string(sheets)), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("595.28 x 841.89"), std::string::npos) << "A4 as asked";
  const Command text =
      run_in(folder, "pdftotext -layout -fixed 6.02 report.pdf -");
  // Every printed line comes back from the PDF, nine columns in.
  std::istringstream printed(menu_report);
  int lines = 0;
  for (std::string line; std::getline(printed, line);) {
    std::erase(line, '\f');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    ++lines;
    EXPECT_NE(text.out.find(std::string(9, ' ') + line), std::string::npos) << line;
  }
  EXPECT_GT(lines, 20);
}

// The menu's printing through a PDF printer file: printed twice, the file
// holds the last report only.
TEST(ExportsScenario, MenuPrintsToAPdfPrinterFile) {
  const fs::path folder = fresh_folder("exports_menu_pdf");
  ASSERT_EQ(run_qavo(folder, kThreeSectionsAndABranch).status, 0);
  ASSERT_EQ(run_qavo(folder, "4{Enter}4{Enter}", {"--printer=menu.pdf"}).status, 0);
  ASSERT_EQ(run_exports(folder, "--report one.pdf").status, 0);
  const Command twice = run_in(folder, "pdfinfo menu.pdf");
  const Command once = run_in(folder, "pdfinfo one.pdf");
  auto pages = [](const std::string& info) {
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  };
  EXPECT_GT(pages(once.out), 1) << once.out;
  EXPECT_EQ(pages(twice.out), pages(once.out));
  ASSERT_EQ(run_qavo(folder, "5{Enter}", {"--printer", "parts.pdf"}).status, 0);
  EXPECT_NE(run_in(folder, "pdftotext -layout parts.pdf -").out.find("12 Dia"), std::string::npos);
}

TEST(ExportsScenario, NoJobNoFile) {
  const fs::path folder = fresh_folder("exports_no_job");
  Command c = run_exports(folder, "--csv out.csv");
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("cannot read the job"), std::string::npos) << c.err;
  EXPECT_FALSE(fs::exists(folder / "WORKFILE.DAT")) << "an export creates no job";

  // A new job left before its first section has no sections.
  ASSERT_EQ(run_qavo(folder, kNewJob).status, 0);
  c = run_exports(folder, "--summary --csv out.csv");
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("the job has no sections"), std::string::npos) << c.err;
  EXPECT_TRUE(c.out.empty());
  EXPECT_FALSE(fs::exists(folder / "out.csv"));

  c = run_exports(folder, "--keys x --csv out.csv");
  EXPECT_EQ(c.status, 2);
  c = run_exports(folder, "--job A.DTA");
  EXPECT_EQ(c.status, 2);
}

// A damaged job is named as such; a section that lost its previous section
// stops the export; neither leaves a file behind.
TEST(ExportsScenario, DamagedJobsAreMessagesWithStatusOne) {
  const fs::path folder = fresh_folder("exports_damaged");
  ASSERT_EQ(run_qavo(folder, kThreeSectionsAndABranch).status, 0);
  std::string work = run_qavo(folder, "").file("WORKFILE.DAT");
  std::string unlinked = work;
  unlinked.replace(4 * 96 * 3 - 96 + 11, 4, "   0");  // record 12: section 3's previous section
  std::string garbage = work.substr(0, 500);
  std::string bad_count = work;
  bad_count.replace(2 * 96 + 55, 4, "9e9 ");
  struct Case {
    const char* file;
    std::string bytes;
    const char* args;
    const char* message;
  } cases[] = {
      {"UNLINKED.DTA", unlinked, "--job UNLINKED.DTA", "Previous section number missing for Section 3!"},
      {"GARBAGE.DTA", garbage, "--job GARBAGE.DTA", "cannot be used - is not a whole number of records"},
      {"WORKFILE.DAT", bad_count, "", "WORKFILE.DAT is damaged: record 3"},
  };
  for (const Case& k : cases) {
    std::ofstream(folder / k.file, std::ios::binary) << k.bytes;
    const Command c = run_exports(folder, std::string(k.args) + " --csv out.csv --summary");
    EXPECT_EQ(c.status, 1) << k.file;
    EXPECT_NE(c.err.find(k.message), std::string::npos) << c.err;
    EXPECT_TRUE(c.out.empty()) << k.file;
    EXPECT_FALSE(fs::exists(folder / "out.csv")) << k.file;
  }
}

// An output that cannot be written is a failure, not a success: a full
// standard output for the summary, a folder that does not exist for a file.
TEST(ExportsScenario, OutputsThatCannotBeWrittenAreStatusOne) {
  const fs::path folder = fresh_folder("exports_unwritable");
  ASSERT_EQ(run_qavo(folder, kThreeSectionsAndABranch).status, 0);
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--summary > /dev/full", "the summary could not be written"},
      {"--csv no/such/folder/out.csv", "no/such/folder"},
  };
  for (const auto& k : cases) {
    const Command c = run_exports(folder, k.args);
    EXPECT_EQ(c.status, 1) << k.args;
    EXPECT_NE(c.err.find(k.message), std::string::npos) << k.args << ": " << c.err;
  }
}

}  // namespace
}  // namespace qavo::scenarios
