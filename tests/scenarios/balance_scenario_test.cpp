// The balance as the engineer meets it: the headless options on a job
// entered through the screens, the balance sheet in the PDF report, the
// Balance screen from the path table, and the settings that go with the job
// into its job file and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "scenario.h"

namespace qavo::scenarios {
namespace {

namespace fs = std::filesystem;

const std::string kNewJob = "1{Enter}y{Enter}{Esc}{Enter}{Esc}A{Enter}";
const std::string kAccept = "A{Enter}{Enter}{Enter}";

// Round duct at 1000 fpm (Constant Velocity): trunk 1-2-3 (1000, 800, 600
// cfm; 50, 40, 30 ft) and a short branch 4 from section 1 (400 cfm, 10 ft):
// the trunk is critical, the branch has the one device.
const std::string kTrunkAndShortBranch =
    kNewJob + "2{Enter}1000{Enter}{Enter}1{Enter}" + "1000{Enter}50{Enter}{Esc}{Enter}" + kAccept +
    "800{Enter}40{Enter}{Esc}{Enter}" + kAccept + "600{Enter}30{Enter}{Esc}{Enter}" +
    "A{Enter}{Enter}y{Enter}1{Enter}" + "400{Enter}10{Enter}{Esc}{Enter}" + "A{Enter}n{Enter}";

struct Command {
  int status;
  std::string out, err;
};

Command qavo(const fs::path& folder, const std::string& args) {
  const std::string command = "cd '" + folder.string() + "' && '" + QAVO_BINARY + "' " + args +
                              " > stdout.out 2> stderr.out";
  const int rc = std::system(command.c_str());
  Command c{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", ""};
  const RunResult files{0, "", "", "", folder};
  c.out = files.file("stdout.out");
  c.err = files.file("stderr.out");
  return c;
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

fs::path job_folder(const std::string& name) {
  const fs::path folder = fresh_folder(name);
  const RunResult entry = run_qavo(folder, kTrunkAndShortBranch);
  EXPECT_EQ(entry.status, 0) << entry.stderr_text;
  return folder;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// The excess column of --csv-paths, path by path.
std::vector<float> excesses(const fs::path& folder) {
  EXPECT_EQ(qavo(folder, "--csv-paths paths.csv").status, 0);
  std::vector<float> out;
  const std::vector<std::string> rows = lines_of(RunResult{0, "", "", "", folder}.file("paths.csv"));
  for (std::size_t r = 1; r < rows.size(); ++r) out.push_back(std::stof(fields(rows[r]).back()));
  return out;
}

TEST(BalanceScenario, HeadlessOptionsDescribeAndApplyTheBalance) {
  const fs::path folder = job_folder("balance_headless");
  // No smaller duct within 100 fpm: the damper takes the whole excess.
  write_text(folder / "WORKFILE.BAL",
             "velocity_limit_fpm 100\nmargin_pct 10\nequipment 0.5 Filter bank\n");
  const std::vector<float> before = excesses(folder);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0], 0.0f) << "the trunk is critical";
  ASSERT_GT(before[1], 0.05f);

  const Command shown = qavo(folder, "--balance");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Critical path 1 (sections 1-2-3)"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("+ Filter bank"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("7.01 at "), std::string::npos) << shown.out;

  ASSERT_EQ(qavo(folder, "--balance-csv devices.csv").status, 0);
  const std::vector<std::string> rows =
      lines_of(RunResult{0, "", "", "", folder}.file("devices.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "device_section,paths,takes_up_inwg,resized_sections,resized_takes_up_inwg,damper,"
            "damper_setting,damper_residual_inwg");
  const std::vector<std::string> device = fields(rows[1]);
  ASSERT_EQ(device.size(), 8u) << rows[1];
  EXPECT_EQ(device[0], "4");
  EXPECT_EQ(device[1], "2");
  EXPECT_NEAR(std::stof(device[2]), before[1], 1e-5f);
  EXPECT_EQ(device[3], "");
  EXPECT_EQ(device[5], "7.01");
  const float angle = std::stof(device[6]);
  EXPECT_GT(angle, 0.0f);
  EXPECT_LT(angle, 60.0f);

  // The summary gains the fan duty: duct system + equipment + 10 %.
  const Command summary = qavo(folder, "--summary");
  ASSERT_EQ(summary.status, 0);
  float duct = 0, fan = 0;
  for (const std::string& line : lines_of(summary.out)) {
    if (line.rfind("Duct system total pressure loss (critical path): ", 0) == 0)
      duct = std::stof(line.substr(49));
    if (line.rfind("Fan duty: ", 0) == 0) fan = std::stof(line.substr(10));
  }
  EXPECT_GT(duct, 0.0f) << summary.out;
  EXPECT_NEAR(fan, (duct + 0.5f) * 1.1f, 0.0011f) << summary.out;
  EXPECT_NE(summary.out.find("Equipment losses: 0.500 in. water"), std::string::npos);

  // Applied: the branch ends within the threshold of the trunk, its damper
  // entered as fitting 7.01 at that angle in section 4.
  const std::string job_before = RunResult{0, "", "", "", folder}.file("WORKFILE.DAT");
  const Command applied = qavo(folder, "--balance-apply");
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("1 damper(s) entered"), std::string::npos) << applied.out;
  const std::vector<float> after = excesses(folder);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], 0.0f) << "the damper never takes the branch past the trunk";
  EXPECT_LE(after[1], 0.01f);
  const std::string job_after = RunResult{0, "", "", "", folder}.file("WORKFILE.DAT");
  EXPECT_EQ(record(job_after, 4 * 4 + 1).substr(0, 4), "7  1") << "fitting 7.01 in section 4";
  for (const long r : {1L, 2L, 3L, 4L, 8L, 12L})
    EXPECT_EQ(record(job_after, r), record(job_before, r)) << "record " << r << " untouched";
  EXPECT_EQ(qavo(folder, "--balance-apply").out,
            "Nothing to apply: no smaller duct and no damper is proposed\n");

  const Command with_job = qavo(folder, "--job JOB1.DTA --balance-apply");
  EXPECT_EQ(with_job.status, 1);
  EXPECT_NE(with_job.err.find("does not go with --job"), std::string::npos) << with_job.err;
}

// In a folder without a job, applying is refused and leaves no work file
// behind (a stray empty one would be taken for a job at the next start).
TEST(BalanceScenario, ApplyingWithoutAJobMakesNoWorkFile) {
  const fs::path folder = fresh_folder("balance_no_job");
  const Command applied = qavo(folder, "--balance-apply");
  EXPECT_EQ(applied.status, 1);
  EXPECT_NE(applied.err.find("WORKFILE.DAT"), std::string::npos) << applied.err;
  EXPECT_FALSE(fs::exists(folder / "WORKFILE.DAT"));
}

// The proposal headless: with the default limit the branch is made smaller
// instead, and what the smaller duct leaves stays below a damper's reach.
TEST(BalanceScenario, TheProposalMakesTheBranchSmaller) {
  const fs::path folder = job_folder("balance_smaller");
  const Command applied = qavo(folder, "--balance-apply");
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("1 section(s) made smaller"), std::string::npos) << applied.out;
  ASSERT_EQ(qavo(folder, "--csv csv.csv").status, 0);
  const std::vector<std::string> rows = lines_of(RunResult{0, "", "", "", folder}.file("csv.csv"));
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> trunk = fields(rows[1]), branch = fields(rows[4]);
  EXPECT_EQ(trunk[5], "14") << "the critical path keeps its sizes";
  EXPECT_LT(std::stof(branch[5]), 9.0f) << "400 cfm at 1000 fpm was 9 in.";
  EXPECT_LE(std::stof(branch[9]), 2500.0f);
  EXPECT_LT(excesses(folder)[1], 0.05f);
}

TEST(BalanceScenario, ThePdfReportEndsWithTheBalanceSheet) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const fs::path folder = job_folder("balance_pdf");
  ASSERT_EQ(qavo(folder, "--report report.pdf").status, 0);
  ASSERT_EQ(std::system(("cd '" + folder.string() + "' && pdftotext -layout report.pdf").c_str()), 0);
  const std::string text = RunResult{0, "", "", "", folder}.file("report.txt");
  // pdftotext spreads the title's blanks: its words are what stays.
  std::size_t sheet = std::string::npos;
  for (std::size_t at = text.find("Balance"); at != std::string::npos; at = text.find("Balance", at + 1)) {
    const std::size_t line = text.rfind('\n', at) + 1;
    if (text.compare(text.find_first_not_of(' ', line), 3, "***") == 0) sheet = at;
  }
  ASSERT_NE(sheet, std::string::npos) << text;
  EXPECT_GT(sheet, text.find("No more sections")) << "after the specified sheets";
  EXPECT_NE(text.find("Fan duty", sheet), std::string::npos);
  EXPECT_NE(text.find("page 2", text.rfind("\f", sheet)), std::string::npos)
      << "numbered on after the section pages";
}

// A Static Regain section's width follows from its velocity, which is kept
// to the whole fpm: a width of 30 comes back 30.01, whose next smaller
// standard width is 30 again. The proposal goes on from the standard width
// given (to 28 where the velocity limit allows it), where it used to try 30
// for ever.
TEST(BalanceScenario, AProposalGoesOnFromTheStandardSizeItGave) {
  const fs::path folder = fresh_folder("balance_size_comes_back");
  write_text(folder / "d.csv",
             "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,"
             "regain_drop_inwg,shape,preferred_narrow_in,fittings\n"
             "1,0,19404,29,constant velocity,1050,,round,14,\n"
             "2,1,11575,64,,,,,,\n"
             "3,2,5105,15,static regain,,1.09,,,\n"
             "4,1,11842,38.0,,,,,,\n"
             "5,4,3662,19.2,,,,rectangular,,\n"
             "6,1,7261,25.7,,,,,,3.06:0.404086;0.245843\n");
  ASSERT_EQ(qavo(folder, "--design d.csv").status, 0);
  for (const auto& [settings, resized] :
       {std::pair<std::string, std::string>{"", "6: 32.00x14 -> 30.01x14"},
        {"velocity_limit_fpm 5000\n", "6: 32.00x14 -> 28.00x14"}}) {
    write_text(folder / "WORKFILE.BAL", settings);
    const std::string command = "cd '" + folder.string() + "' && timeout 20 '" + QAVO_BINARY +
                                "' --balance > balance.out 2> balance.err";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "--balance did not finish: " << rc;
    const std::string out = RunResult{0, "", "", "", folder}.file("balance.out");
    EXPECT_NE(out.find(resized), std::string::npos) << settings << out;
  }
}

// F3 on the path table: the Balance screen, its settings saved beside the
// job, and the proposal accepted from it.
TEST(BalanceScenario, TheBalanceScreenFromThePathTable) {
  const fs::path folder = job_folder("balance_screen");
  const std::string before = RunResult{0, "", "", "", folder}.file("WORKFILE.DAT");
  const RunResult run = run_qavo(
      folder, "3{Enter}{Snap}{F3}{Snap}3{Enter}4{Enter}15{Enter}{Esc}{Snap}2{Enter}y{Enter}{Snap}"
              "4{Enter}{Snap}3{Enter}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_GE(run.screen_count(), 5u);
  EXPECT_EQ(screen_text(run.screen(0), 25, 9, 10), "F3=Balance") << "the legend names the key";
  EXPECT_EQ(screen_text(run.screen(0), 20, 11, 46), "1) Go on to Next Path        3) Return to Menu")
      << "the specified menu as it was";
  EXPECT_EQ(screen_text(run.screen(1), 4, 31, 17), "***  Balance  ***");
  EXPECT_NE(run.screen(1).find("Critical path 1 (sections 1-2-3)"), std::string::npos);
  EXPECT_NE(run.screen(2).find("+ margin 15.0 %"), std::string::npos) << run.screen(2);
  EXPECT_NE(run.file("WORKFILE.BAL").find("margin_pct 15\n"), std::string::npos);
  EXPECT_NE(run.file("WORKFILE.DAT"), before) << "the proposal accepted";
  EXPECT_EQ(screen_text(run.screen(4), 4, 25, 29), "***  Path Pressure Drops  ***");
}

// An equipment name is typed where the settings show it, and stays there
// when accepted, opened again and left; its loss is typed where it shows.
TEST(BalanceScenario, SettingsAreTypedWhereTheyShow) {
  const fs::path folder = job_folder("balance_settings_columns");
  const RunResult run = run_qavo(
      folder,
      "3{Enter}{F3}3{Enter}5{Enter}Coil{Enter}{Snap}.5{Enter}{Snap}5{Enter}{Snap}{Esc}{Esc}"
      "{Snap}{Esc}4{Enter}3{Enter}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_GE(run.screen_count(), 4u);
  const std::string name = "Coil" + std::string(36, ' ');
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE("screen " + std::to_string(n));
    EXPECT_EQ(screen_text(run.screen(n), 12, 9, 40), name) << run.screen(n);
    if (n != 0) {
      EXPECT_EQ(screen_text(run.screen(n), 12, 60, 6), "    .5") << run.screen(n);
    }
  }
  EXPECT_NE(run.file("WORKFILE.BAL").find("equipment 0.5 Coil\n"), std::string::npos)
      << run.file("WORKFILE.BAL");
}

// The settings go into the job file's side file on a save and come back on
// a recover; a job file without one leaves the defaults.
TEST(BalanceScenario, SettingsTravelWithTheJobFile) {
  const fs::path folder = job_folder("balance_job_file");
  write_text(folder / "WORKFILE.BAL", "margin_pct 12\n");
  RunResult run = run_qavo(folder, "6{Enter}1{Enter}a{Enter}job1{Enter}{Esc}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.file("JOB1.BAL"), "margin_pct 12\n");
  // Another job's settings, then JOB1 recovered over them.
  write_text(folder / "WORKFILE.BAL", "margin_pct 50\n");
  run = run_qavo(folder, "6{Enter}2{Enter}a{Enter}job1{Enter}{Esc}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.file("WORKFILE.BAL"), "margin_pct 12\n");
  // A job file saved without settings clears the work file's on recover.
  fs::remove(folder / "JOB1.BAL");
  run = run_qavo(folder, "6{Enter}2{Enter}a{Enter}job1{Enter}{Esc}");
  EXPECT_FALSE(fs::exists(folder / "WORKFILE.BAL"));
  // A new job starts without the old one's settings.
  write_text(folder / "WORKFILE.BAL", "margin_pct 50\n");
  run = run_qavo(folder, kNewJob);
  EXPECT_FALSE(fs::exists(folder / "WORKFILE.BAL"));
}

}  // namespace
}  // namespace qavo::scenarios

namespace qavo::scenarios {
namespace {

namespace fs = std::filesystem;

const std::regex kEnglishWords(R"(\bcfm\b|\bfpm\b|\bin\.|\bft\b|\bin\. wg|\bwater\b|\xF8F)");

// The numbers of a --balance table's path rows: path, first, last, total,
// excess (0 for the critical one), proposed, residual.
std::vector<std::vector<float>> path_rows(const std::string& table) {
  std::vector<std::vector<float>> rows;
  const std::vector<std::string> lines = lines_of(table);
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind("Path  First", 0) != 0) ++at;
  for (at += 2; at < lines.size() && !lines[at].empty(); ++at) {
    std::istringstream in(lines[at]);
    std::vector<float> row;
    for (std::string word; in >> word;)
      row.push_back(word == "critical" ? 0.0f : std::strtof(word.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

// The same job in SI units (switched, so its ducts are the English ones):
// the balance in Pa and m/s, its figures the English ones converted, and
// the Balance screen offered and shown in them.
TEST(BalanceScenario, AMetricJobIsBalancedInItsUnits) {
  const fs::path english = job_folder("balance_metric_english");
  const fs::path metric = job_folder("balance_metric_metric");
  const RunResult switched = run_qavo(metric, "2{Enter}1{Enter}{Esc}{Enter}M{Enter}{Esc}A{Enter}");
  ASSERT_EQ(switched.status, 0) << switched.stderr_text;
  ASSERT_EQ(record(switched.file("WORKFILE.DAT"), 3).substr(35, 2), "M ");
  // No smaller duct within 100 fpm: the branch gets a damper.
  for (const fs::path& folder : {english, metric})
    write_text(folder / "WORKFILE.BAL", "velocity_limit_fpm 100\nequipment 0.5 Filter bank\n");

  const Command e = qavo(english, "--balance"), m = qavo(metric, "--balance");
  ASSERT_EQ(e.status, 0) << e.err;
  ASSERT_EQ(m.status, 0) << m.err;
  EXPECT_FALSE(std::regex_search(m.out, kEnglishWords)) << m.out;
  EXPECT_NE(m.out.find("+ Filter bank                                             124.4 Pa"),
            std::string::npos)
      << m.out;
  EXPECT_NE(m.out.find("7.01 at "), std::string::npos) << m.out;
  const auto rows_e = path_rows(e.out), rows_m = path_rows(m.out);
  ASSERT_EQ(rows_e.size(), 2u) << e.out;
  ASSERT_EQ(rows_m.size(), 2u) << m.out;
  for (std::size_t r = 0; r < 2; ++r)
    for (std::size_t k = 3; k < 7; ++k)
      EXPECT_NEAR(rows_m[r][k], rows_e[r][k] * 248.84f, 0.0005f * 248.84f + 0.05f)
          << "path " << r + 1 << " column " << k;

  const Command ce = qavo(english, "--balance-csv -"), cm = qavo(metric, "--balance-csv -");
  ASSERT_EQ(cm.status, 0) << cm.err;
  const std::vector<std::string> le = lines_of(ce.out), lm = lines_of(cm.out);
  ASSERT_EQ(lm.size(), 2u) << cm.out;
  EXPECT_EQ(lm[0],
            "device_section,paths,takes_up_pa,resized_sections,resized_takes_up_pa,damper,"
            "damper_setting,damper_residual_pa");
  const std::vector<std::string> de = fields(le[1]), dm = fields(lm[1]);
  for (const std::size_t k : {2u, 4u, 7u})
    EXPECT_NEAR(std::stod(dm[k]), std::stod(de[k]) * 248.84, 2e-4 * 248.84) << "column " << k;
  EXPECT_EQ(dm[5], de[5]);
  EXPECT_NEAR(std::stod(dm[6]), std::stod(de[6]), 0.011) << "a blade angle is an angle";

  // Applied, the damper is the job's one numbered fitting: explained as in
  // the English twin (a blade angle, no velocity to convert).
  for (const fs::path& folder : {english, metric}) {
    const Command applied = qavo(folder, "--balance-apply");
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("1 damper(s) entered"), std::string::npos) << applied.out;
  }
  const Command xe = qavo(english, "--explain-fittings -"),
                xm = qavo(metric, "--explain-fittings -");
  ASSERT_EQ(xm.status, 0) << xm.err;
  EXPECT_NE(xm.out.find("Section 4\nFitting 7-1 (7.01)"), std::string::npos) << xm.out;
  EXPECT_EQ(xm.out, xe.out);

  const RunResult shown = run_qavo(metric, "3{Enter}{Snap}{F3}{Snap}3{Enter}{Snap}{Esc}4{Enter}");
  ASSERT_EQ(shown.status, 0) << shown.stderr_text;
  ASSERT_GE(shown.screen_count(), 3u);
  EXPECT_EQ(screen_text(shown.screen(0), 25, 9, 10), "F3=Balance");
  EXPECT_EQ(screen_text(shown.screen(1), 4, 31, 17), "***  Balance  ***");
  EXPECT_NE(shown.screen(1).find("Fan duty"), std::string::npos) << shown.screen(1);
  // Converted values are shown rounded: 100 fpm, the default 0.01 in. water
  // and the 0.5 in. water filter bank.
  for (const char* row : {"2) Velocity limit of smaller ducts (m/s)                  .51",
                          "1) No damper below (Pa)                                  2.49",
                          "5)  Filter bank                                         124.4"})
    EXPECT_NE(shown.screen(2).find(row), std::string::npos) << row << "\n" << shown.screen(2);
  for (std::size_t n = 0; n < shown.screen_count(); ++n)
    EXPECT_FALSE(std::regex_search(shown.screen(n), kEnglishWords)) << shown.screen(n);
}

// A converted setting left as shown, by Enter or Esc on its field, keeps the
// value it holds: the rounded text the form shows (.51 m/s for 100 fpm,
// 124.4 Pa for 0.5 in. water) is not read back into it.
TEST(BalanceScenario, AMetricSettingLeftAsShownKeepsItsValue) {
  const fs::path folder = job_folder("balance_metric_kept");
  ASSERT_EQ(run_qavo(folder, "2{Enter}1{Enter}{Esc}{Enter}M{Enter}{Esc}A{Enter}").status, 0);
  write_text(folder / "WORKFILE.BAL", "velocity_limit_fpm 100\nequipment 0.5 Filter bank\n");
  ASSERT_EQ(run_qavo(folder, "3{Enter}{F3}3{Enter}{Esc}4{Enter}").status, 0);
  const std::string before = RunResult{0, "", "", "", folder}.file("WORKFILE.BAL");
  ASSERT_NE(before.find("velocity_limit_fpm 100\n"), std::string::npos) << before;
  const RunResult run =
      run_qavo(folder,
               "3{Enter}{F3}3{Enter}1{Enter}{Enter}2{Enter}{Enter}5{Enter}{Enter}{Enter}"
               "2{Enter}{Esc}5{Enter}{Enter}{Esc}{Snap}{Esc}4{Enter}");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_GE(run.screen_count(), 1u);
  EXPECT_NE(run.screen(0).find("2) Velocity limit of smaller ducts (m/s)                  .51"),
            std::string::npos)
      << run.screen(0);
  EXPECT_EQ(run.file("WORKFILE.BAL"), before);
  // A value typed is taken as typed.
  const RunResult typed = run_qavo(folder, "3{Enter}{F3}3{Enter}2{Enter}.6{Enter}{Esc}4{Enter}");
  ASSERT_EQ(typed.status, 0) << typed.stderr_text;
  EXPECT_NE(typed.file("WORKFILE.BAL").find("velocity_limit_fpm 118.11024\n"), std::string::npos)
      << typed.file("WORKFILE.BAL");
}

// A metric job's smaller ducts alone (no damper) are made, in mm.
TEST(BalanceScenario, AMetricJobsSmallerDuctIsApplied) {
  const fs::path folder = job_folder("balance_metric_apply");
  ASSERT_EQ(run_qavo(folder, "2{Enter}1{Enter}{Esc}{Enter}M{Enter}{Esc}A{Enter}").status, 0);
  const Command shown = qavo(folder, "--balance");
  EXPECT_NE(shown.out.find("4: 228.6 dia -> 160 dia"), std::string::npos) << shown.out;
  const Command applied = qavo(folder, "--balance-apply");
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("1 section(s) made smaller, 0 damper(s)"), std::string::npos);
  const Command csv = qavo(folder, "--csv -");
  const std::vector<std::string> rows = lines_of(csv.out);
  ASSERT_EQ(rows.size(), 5u) << csv.out;
  EXPECT_EQ(fields(rows[4])[5], "160") << "EN 1506 size" << csv.out;
  // No numbered fitting: nothing to explain, as in an English job.
  const Command explained = qavo(folder, "--explain-fittings -");
  EXPECT_EQ(explained.status, 0) << explained.err;
  EXPECT_EQ(explained.out, "");
}

}  // namespace
}  // namespace qavo::scenarios
