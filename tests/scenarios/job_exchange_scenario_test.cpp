// --import-json and --design from outside files: every bad input named by its
// place, with the work file left byte for byte; a job replaced only with
// --force.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario.h"

namespace qavo::scenarios {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status;
  std::string err;
};

Outcome qavo_in(const fs::path& folder, const std::string& args) {
  const std::string command = "cd '" + folder.string() + "' && '" + QAVO_BINARY + "' " + args +
                              " > /dev/null 2> err.out";
  const int rc = std::system(command.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(folder / "err.out")};
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

const std::string kCsvHeader = "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape\n";
const std::string kGoodCsv = kCsvHeader + "1,0,2000,50,constant velocity,1000,round\n2,1,1000,30,,,\n";

std::string json_sections(const std::string& sections) {
  return R"({"format": "qavo-job", "version": 1, "units": "english", "sections": [)" + sections + "]}";
}
const std::string kSection1 =
    R"({"section": 1, "previous_section": 0, "airflow_cfm": 2000, "length_ft": 50, "method": "constant velocity", "design_velocity_fpm": 1000, "shape": "round")";

std::string many_rows(int n) {
  std::string csv = kCsvHeader + "1,0,2000,50,constant velocity,1000,round\n";
  for (int s = 2; s <= n; ++s) csv += std::to_string(s) + "," + std::to_string(s - 1) + ",2000,10,,,\n";
  return csv;
}

struct BadInput {
  const char* name;
  const char* option;  // --design or --import-json
  const char* file;
  std::string text;
  std::string message;  // what standard error must hold
};

void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreNamedAndLeaveTheWorkFileAsItWas) {
  const BadInput& c = GetParam();
  const fs::path folder = fresh_folder(std::string("exchange_bad_") + c.name);
  write(folder / "good.csv", kGoodCsv);
  ASSERT_EQ(qavo_in(folder, "--design good.csv").status, 0);
  const std::string before = slurp(folder / "WORKFILE.DAT");
  ASSERT_FALSE(before.empty());
  write(folder / c.file, c.text);
  const Outcome out = qavo_in(folder, std::string(c.option) + " " + c.file + " --force");
  EXPECT_EQ(out.status, 1) << out.err;
  EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
  EXPECT_EQ(out.err.find('\n'), out.err.size() - 1) << "one line: " << out.err;
  EXPECT_TRUE(slurp(folder / "WORKFILE.DAT") == before);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 4u) << "good.csv, the input, err.out and WORKFILE.DAT only";
}

std::string with_invalid_utf8() {
  return R"({"job": {"name": "Caf)" + std::string("\xC3\x28") + R"("}, "sections": [)" + kSection1 + "}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInputs,
    ::testing::Values(
        BadInput{
            "wrong_type", "--design", "d.json",
            json_sections(
                R"({"section": 1, "previous_section": 0, "airflow_cfm": "much", "length_ft": 50})"),
            "d.json: sections[0].airflow_cfm: must be a number from 1 to 1000000"},
        BadInput{"out_of_range_csv", "--design", "d.csv",
                 kCsvHeader + "1,0,2000,50,constant velocity,1000,round\n2,1,0,30,,,\n",
                 "d.csv: line 3, column airflow_cfm: must be a number from 1 to 1000000"},
        BadInput{"unknown_field", "--design", "d.json",
                 json_sections(kSection1 + R"(, "colour": "red"})"),
                 "sections[0].colour: unknown field"},
        BadInput{"field_twice", "--design", "d.json",
                 json_sections(kSection1 + R"(, "airflow_cfm": 900})"),
                 "d.json: sections[0].airflow_cfm: given twice"},
        BadInput{"field_twice_in_the_job", "--import-json", "j.json",
                 R"({"job": {"name": "A", "name": "B"}, "sections": [)" + kSection1 + "}]}",
                 "j.json: job.name: given twice"},
        BadInput{"unknown_column", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,colour\n",
                 "line 1, column 5: unknown column \"colour\""},
        // Past a group's last fitting the data file's index runs into the
        // next group: 4.13 would be computed from 5.01's table.
        BadInput{"no_such_fitting_in_a_table", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
                 "fittings\n1,0,2000,50,constant velocity,1000,round,3.01:12;90 4.13:45;50\n",
                 "line 2, column fittings: \"4.13:45;50\": no such fitting: group 4 has fittings "
                 "4.01 to 4.12"},
        BadInput{"no_such_fitting_in_a_json_design", "--design", "d.json",
                 json_sections(kSection1 + R"(, "fittings": [{"code": "7.13", "values": [30]}]})"),
                 "sections[0].fittings[0].code: \"7.13\": no such fitting: group 7 has fittings "
                 "7.01 to 7.12"},
        BadInput{"units_mixed", "--design", "d.csv",
                 "section,previous_section,airflow_lps,length_ft\n1,0,500,10\n",
                 "line 1, column 4: \"length_ft\" is english but \"airflow_lps\" is metric: a "
                 "design is in one system of units"},
        BadInput{"metric_table_without_its_length", "--design", "d.csv",
                 "section,previous_section,airflow_lps\n1,0,500\n",
                 "line 1: no column \"length_m\""},
        BadInput{"previous_after", "--design", "d.csv", many_rows(13) + "14,20,500,10,,,\n",
                 "line 15, column previous_section: section 20 comes after section 14"},
        BadInput{"cycle", "--design", "d.csv",
                 kCsvHeader +
                     "1,0,2000,50,constant velocity,1000,round\n2,3,1000,30,,,\n3,2,500,30,,,\n",
                 "line 3, column previous_section: section 3 comes after section 2"},
        BadInput{"sections_out_of_order", "--design", "d.csv",
                 kCsvHeader + "1,0,2000,50,constant velocity,1000,round\n3,1,1000,30,,,\n",
                 "line 3, column section: is 3; the sections are numbered 1, 2, 3 ... in order, so "
                 "this one is 2"},
        BadInput{"a_thousand_sections", "--design", "d.csv", many_rows(1000),
                 "line 1001: a job holds at most 999 sections"},
        BadInput{"no_method_to_start_with", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft\n1,0,2000,50\n",
                 "line 2: needs a method"},
        BadInput{"refused_by_the_sizing", "--design", "d.csv",
                 kCsvHeader + "1,0,2000,50,constant velocity,0,round\n", "line 2: "},
        BadInput{"bad_fitting", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
                 "fittings\n"
                 "1,0,2000,50,constant velocity,1000,round,3.1:12;90\n",
                 "line 2, column fittings: \"3.1:12;90\": a fitting is its number"},
        // Values the fitting's value screen would refuse: above its range,
        // below it, and one the screen does not ask for.
        BadInput{
            "fitting_value_above_its_range", "--design", "d.csv",
            "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
            "fittings\n"
            "1,0,2000,50,constant velocity,1000,round,7.01:75\n",
            "d.csv: line 2: fitting 7.01 value 1 (Blade angle from open (deg)) is 75; its value "
            "screen takes 0 to 60"},
        BadInput{
            "fitting_value_below_its_range", "--design", "d.json",
            json_sections(kSection1 + R"(, "fittings": [{"code": "3.01", "values": [0, 90]}]})"),
            "d.json: sections[0]: fitting 3.01 value 1 (Centreline radius r (in.)) is 0; its value "
            "screen takes .1 to 999"},
        BadInput{"fitting_value_not_asked", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
                 "fittings\n"
                 "1,0,2000,50,constant velocity,1000,round,7.01:15;3\n",
                 "line 2: fitting 7.01 takes 1 value(s); value 2 is 3"},
        // Fittings section entry refuses as they are typed: one for the
        // other duct shape (in a section that takes its shape from the one
        // before), and one for exhaust only in a supply job.
        BadInput{"fitting_for_another_shape", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
                 "fittings\n"
                 "1,0,2000,50,constant velocity,1000,round,3.01:12;90\n"
                 "2,1,1000,30,,,,3.04:12;90\n",
                 "d.csv: line 3: Fitting 3.04 is for rectangular duct only"},
        BadInput{"fitting_for_exhaust_only", "--design", "d.csv",
                 "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,shape,"
                 "fittings\n"
                 "1,0,2000,50,constant velocity,1000,round,1.01:0.1;2\n",
                 "d.csv: line 2: Fitting 1.01: Use not allowed for Air Distrib. applications"},
        BadInput{"truncated", "--import-json", "j.json", json_sections(kSection1).substr(0, 120),
                 "j.json: not JSON: parse error at line 1"},
        BadInput{"invalid_utf8", "--import-json", "j.json", with_invalid_utf8(),
                 "j.json: not JSON: parse error"},
        // A number no double holds (the importer's fuzzer found it ending the program).
        BadInput{"number_too_large", "--import-json", "j.json", json_sections(R"({"section": 1e999})"),
                 "j.json: not a job: number overflow"},
        BadInput{"unknown_units", "--import-json", "j.json",
                 R"({"units": "imperial", "sections": []})",
                 "units: must be \"english\" or \"metric\""},
        BadInput{
            "metric_design_in_english_names", "--design", "d.json",
            R"({"units": "metric", "sections": [{"section": 1, "previous_section": 0, "airflow_cfm": 500, "length_m": 10}]})",
            "d.json: sections[0].airflow_lps: missing"},
        BadInput{"import_without_sizes", "--import-json", "j.json", json_sections(kSection1 + "}"),
                 "sections[0].size_a_in: missing"},
        BadInput{"too_large", "--import-json", "big.json", std::string(100u << 20, ' '),
                 "big.json is larger than 16 MiB"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

TEST(JobExchange, AJobIsReplacedOnlyWithForce) {
  const fs::path folder = fresh_folder("exchange_force");
  write(folder / "good.csv", kGoodCsv);
  ASSERT_EQ(qavo_in(folder, "--design good.csv").status, 0);
  const std::string first = slurp(folder / "WORKFILE.DAT");
  const Outcome refused = qavo_in(folder, "--design good.csv");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "qavo: WORKFILE.DAT holds a job - use --force to replace it\n");
  EXPECT_TRUE(slurp(folder / "WORKFILE.DAT") == first);
  // A work file without sections (a new job left at its inputs) is no job to keep.
  write(folder / "WORKFILE.DAT", std::string(3 * 96, ' '));
  EXPECT_EQ(qavo_in(folder, "--design good.csv").status, 0);
  EXPECT_TRUE(slurp(folder / "WORKFILE.DAT") == first);
}

}  // namespace
}  // namespace qavo::scenarios

namespace qavo::scenarios {
namespace {

// One section of a network, as a design row and as the keys that type it.
struct Row {
  int prev = 0;
  std::string flow = {}, length = {};
  std::string method = {};  // "" keeps the previous section's; else "ef-rate", "ef-velocity", "cv", "sr"
  std::string value = {};   // the design value of a method given
  std::string shape = {};   // "" keeps it; else "round", "rectangular", "flat oval"
  std::string narrow = {};  // "" keeps the one on the form
  std::string eq_length = {}, c_factors = {}, direct_drop = {};
  std::vector<std::pair<std::string, std::vector<std::string>>> fittings = {};  // 3.01 and 7.01 only
  std::string regain_drop = {};  // Static Regain's drop per section, with F6
  std::string roughness = {}, compression = {};  // with F5; compression for 6, flexible duct
};

std::string csv_of(const std::vector<Row>& rows, bool metric = false) {
  std::string csv =
      metric ? "section,previous_section,airflow_lps,length_m,method,design_velocity_mps,"
               "design_friction_rate_pa_per_m,shape,preferred_narrow_mm,equivalent_length_m,"
               "c_factors,direct_drop_pa,fittings,regain_drop_pa,roughness,flex_compression_pct\n"
             : "section,previous_section,airflow_cfm,length_ft,method,design_velocity_fpm,"
               "design_friction_rate_inwg_per_100ft,shape,preferred_narrow_in,equivalent_length_ft,"
               "c_factors,direct_drop_inwg,fittings,regain_drop_inwg,roughness,flex_compression_pct\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const bool rate = r.method == "ef-rate";
    const std::string method = r.method.empty()         ? ""
                               : r.method.front() == 'e' ? "equal friction"
                               : r.method == "cv"        ? "constant velocity"
                                                         : "static regain";
    std::string fittings;
    for (const auto& [code, values] : r.fittings) {
      fittings += (fittings.empty() ? "" : " ") + code + ":";
      for (std::size_t k = 0; k < values.size(); ++k) fittings += (k ? ";" : "") + values[k];
    }
    csv += std::to_string(i + 1) + "," + std::to_string(r.prev) + "," + r.flow + "," + r.length +
           "," + method + "," + (rate ? "" : r.value) + "," + (rate ? r.value : "") + "," +
           r.shape + "," + r.narrow + "," + r.eq_length + "," + r.c_factors + "," +
           r.direct_drop + "," + fittings + "," + r.regain_drop + "," + r.roughness + "," +
           r.compression + "\n";
  }
  return csv;
}

// The rows as a metric design in JSON: the same fields under their metric
// names, the values in SI as the rows give them.
std::string metric_json_of(const std::vector<Row>& rows) {
  std::string json = R"({"format": "qavo-job", "version": 1, "units": "metric", "sections": [)";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    json += (i ? ", " : "") + std::string("{\"section\": ") + std::to_string(i + 1) +
            ", \"previous_section\": " + std::to_string(r.prev) + ", \"airflow_lps\": " + r.flow +
            ", \"length_m\": " + r.length;
    auto add = [&](const char* name, const std::string& value, bool text = false) {
      if (value.empty()) return;
      json += std::string(", \"") + name + "\": " + (text ? "\"" + value + "\"" : value);
    };
    if (!r.method.empty())
      add("method",
          r.method.front() == 'e' ? "equal friction"
          : r.method == "cv"      ? "constant velocity"
                                  : "static regain",
          true);
    add(r.method == "ef-rate" ? "design_friction_rate_pa_per_m" : "design_velocity_mps", r.value);
    add("shape", r.shape, true);
    add("preferred_narrow_mm", r.narrow);
    add("equivalent_length_m", r.eq_length);
    add("c_factors", r.c_factors);
    add("direct_drop_pa", r.direct_drop);
    add("regain_drop_pa", r.regain_drop);
    add("roughness", r.roughness);
    add("flex_compression_pct", r.compression);
    if (!r.fittings.empty()) {
      json += ", \"fittings\": [";
      for (std::size_t f = 0; f < r.fittings.size(); ++f) {
        json += (f ? ", " : "") + std::string("{\"code\": \"") + r.fittings[f].first +
                "\", \"values\": [";
        for (std::size_t k = 0; k < r.fittings[f].second.size(); ++k)
          json += (k ? ", " : "") + r.fittings[f].second[k];
        json += "]}";
      }
      json += "]";
    }
    json += "}";
  }
  return json + "]}";
}

// The keys of a new job whose sections are typed as the rows give them, each
// standard size accepted; a metric job is switched to SI on its design
// parameters first.
std::string keys_of(const std::vector<Row>& rows, bool metric) {
  std::string keys =
      std::string("1{Enter}y{Enter}{Esc}{Enter}") + (metric ? "M{Enter}" : "") + "{Esc}A{Enter}";
  std::string shape;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const std::string open = i == 0 ? "" : "{F3}";
    if (r.method == "ef-rate") keys += open + "1{Enter}1{Enter}" + r.value + "{Enter}{Enter}";
    if (r.method == "ef-velocity") keys += open + "1{Enter}2{Enter}" + r.value + "{Enter}{Enter}";
    if (r.method == "cv") keys += open + "2{Enter}" + r.value + "{Enter}{Enter}";
    if (r.method == "sr") keys += open + "3{Enter}" + r.value + "{Enter}{Enter}";
    if (!r.shape.empty()) {
      shape = r.shape;
      keys += std::string(i == 0 ? "" : "{F4}") +
              (shape == "round" ? "1" : shape == "rectangular" ? "2" : "3") + "{Enter}";
    }
    if (!r.regain_drop.empty()) keys += "{F6}" + r.regain_drop + "{Enter}{Enter}";
    if (!r.roughness.empty())
      keys += "{F5}" + r.roughness + "{Enter}" + (r.compression.empty() ? "" : r.compression + "{Enter}");
    keys += r.flow + "{Enter}" + r.length + "{Enter}";
    const bool any = !r.eq_length.empty() || !r.c_factors.empty() || !r.direct_drop.empty() ||
                     !r.fittings.empty();
    if (!any) keys += "{Esc}";
    if (!r.eq_length.empty()) keys += "1{Enter}" + r.eq_length + "{Enter}{Enter}";
    if (!r.c_factors.empty()) keys += "2{Enter}" + r.c_factors + "{Enter}{Enter}";
    if (!r.direct_drop.empty()) keys += "3{Enter}" + r.direct_drop + "{Enter}{Enter}";
    if (!r.fittings.empty()) {
      keys += "4{Enter}";
      for (std::size_t f = 0; f < r.fittings.size(); ++f) {
        keys += r.fittings[f].first + "{Enter}";
        for (const std::string& v : r.fittings[f].second) keys += v + "{Enter}";
        keys += std::string("{Enter}") + (f + 1 < r.fittings.size() ? "y{Enter}" : "n{Enter}");
      }
    }
    if (any) keys += "{Enter}";
    if (shape != "round") keys += r.narrow + "{Enter}";
    keys += "{Enter}A{Enter}";  // the standard size, then the review
    if (i + 1 == rows.size()) {
      keys += "n{Enter}";
    } else {
      const int next_prev = rows[i + 1].prev;
      keys += "{Enter}";
      keys += next_prev == static_cast<int>(i) + 1 ? "{Enter}" : "y{Enter}" + std::to_string(next_prev) + "{Enter}";
    }
  }
  return keys;
}

struct Network {
  const char* name;
  std::vector<Row> rows;
  bool metric = false;  // the rows in SI, the design in JSON
};

void PrintTo(const Network& n, std::ostream* os) { *os << n.name; }

class DesignAsTyped : public ::testing::TestWithParam<Network> {};

TEST_P(DesignAsTyped, GivesTheWorkFileOfTheSameJobTypedThroughTheScreens) {
  const Network& n = GetParam();
  const fs::path typed = fresh_folder(std::string("design_typed_") + n.name);
  const RunResult run = run_qavo(typed, keys_of(n.rows, n.metric));
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_NE(run.screen(run.screen_count() - 1).find("Select ?"), std::string::npos)
      << "the keys end at the main menu:\n" << run.screen(run.screen_count() - 1);
  // A metric design in both forms: JSON and a table with the metric columns.
  std::vector<std::pair<const char*, std::string>> files = {{"design.csv", csv_of(n.rows, n.metric)}};
  if (n.metric) files.emplace_back("design.json", metric_json_of(n.rows));
  for (const auto& [file, text] : files) {
    SCOPED_TRACE(file);
    const fs::path designed = fresh_folder(std::string("design_table_") + n.name);
    write(designed / file, text);
    const Outcome out = qavo_in(designed, std::string("--design ") + file);
    ASSERT_EQ(out.status, 0) << out.err;
    const std::string a = slurp(typed / "WORKFILE.DAT"), b = slurp(designed / "WORKFILE.DAT");
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 0; r * 96 < a.size(); ++r)
      EXPECT_EQ(a.substr(r * 96, 96), b.substr(r * 96, 96)) << "record " << r + 1;
  }
}

using F = std::vector<std::pair<std::string, std::vector<std::string>>>;

INSTANTIATE_TEST_SUITE_P(
    Networks, DesignAsTyped,
    ::testing::Values(
        Network{"constant_velocity_round_with_a_branch",
                {{0, "1000", "50", "cv", "1000", "round"},
                 {1, "800", "40"},
                 {2, "600", "30"},
                 {1, "800", "250"}}},
        Network{"equal_friction_rectangular_and_oval",
                {{0, "4000", "50", "ef-rate", ".1", "rectangular", "12"},
                 {1, "2500", "40"},
                 {2, "1200", "30", "", "", "flat oval", "8"},
                 {1, "1500", "60", "", "", "", "10"}}},
        Network{"equal_friction_fixed_by_a_velocity",
                {{0, "3000", "40", "ef-velocity", "1500", "round"},
                 {1, "2000", "30"},
                 {2, "900", "25", "", "", "rectangular", "10"},
                 {1, "700", "20", "ef-velocity", "1200"}}},
        Network{"static_regain_with_a_branch_that_regains_from_its_take_off",
                {{0, "5000", "50", "sr", "2000", "round"},
                 {1, "3500", "30"},
                 {2, "2000", "30"},
                 {1, "1500", "40", "", "", "flat oval", "8"},
                 {4, "700", "20"}}},
        Network{"every_method_and_shape_in_turn",
                {{0, "1000", "50", "cv", "1000", "round"},
                 {1, "800", "40", "ef-rate", ".1", "rectangular", "12"},
                 {2, "600", "30", "sr", "900", "flat oval", "8"}}},
        Network{"fittings_of_every_kind",
                {{0, "4000", "50", "ef-rate", ".1", "rectangular", "12", "15", "", "",
                  F{{"3.05", {"12", "90", "18"}}, {"7.02", {"10"}}}},
                 {1, "2500", "40", "", "", "", "", "", ".3", ".08"},
                 {2, "1500", "35", "", "", "round", "", "", "", "", F{{"3.01", {"12", "90"}}}},
                 {1, "800", "20", "cv", "1200", "", "", "5", "1.5", ".1",
                  F{{"7.01", {"30"}}, {"3.01", {"10", "45"}}}}}},
        Network{"static_regain_sized_with_its_fittings",
                {{0, "6000", "40", "sr", "2200", "rectangular", "14", "", "", "",
                  F{{"3.05", {"14", "90", "21"}}}},
                 {1, "4000", "30", "", "", "", "", "", "", "", F{{"3.05", {"12", "90", "18"}}}},
                 {2, "2500", "30", "", "", "round", "", "", ".5"},
                 {1, "1800", "25", "", "", "flat oval", "10", "8"}}},
        Network{"duct_materials_and_compressed_flexible_duct",
                {{0, "3000", "40", "ef-rate", ".08", "round", "", "", "", "", {}, "", "5"},
                 {1, "2000", "30"},
                 {2, "400", "15", "", "", "", "", "", "", "", {}, "", "6", "30"},
                 {1, "600", "20", "cv", "800", "", "", "", "", "", {}, "", "0"}}},
        Network{"static_regain_with_a_drop_allowed_per_section",
                {{0, "5000", "50", "sr", "2000", "round", "", "", "", "", {}, ".05"},
                 {1, "3500", "30"},
                 {2, "2000", "30", "", "", "", "", "", "", "", {}, ".02"},
                 {1, "1500", "40"}}},
        // Metric designs, sized in SI as a metric job's sections are typed.
        Network{"metric_constant_velocity_round_with_a_branch",
                {{0, "471.9", "15.24", "cv", "5.08", "round"},
                 {1, "377.6", "12.19"},
                 {2, "283.2", "9.14"},
                 {1, "377.6", "76.2"}},
                true},
        Network{"metric_every_method_and_shape_in_turn",
                {{0, "943.9", "15.24", "cv", "5.08", "round"},
                 {1, "377.6", "12.19", "ef-rate", "0.82", "rectangular", "304.8"},
                 {2, "283.2", "9.14", "sr", "4.57", "flat oval", "203.2"},
                 {1, "566.3", "20", "ef-velocity", "6.1", "round"}},
                true},
        Network{"metric_fittings_and_allowances",
                {{0, "1887.8", "15.24", "ef-rate", "0.82", "round", "", "4.57", "", "",
                  F{{"3.01", {"457.2", "90"}}, {"7.01", {"30"}}}},
                 {1, "1179.9", "12.19", "", "", "", "", "", "0.3", "19.9",
                  F{{"3.01", {"304.8", "45"}}}},
                 {2, "707.9", "10.67", "", "", "rectangular", "254", "", "", "12.5"}},
                true},
        Network{"metric_static_regain_with_a_drop_allowed_per_section",
                {{0, "2359.7", "15.24", "sr", "10.16", "round", "", "", "", "", {}, "12.4"},
                 {1, "1651.8", "9.14"},
                 {2, "943.9", "9.14", "", "", "", "", "", "", "", {}, "5"},
                 {1, "707.9", "12.19", "", "", "", "", "", "", "", {}, "", "6", "30"}},
                true}),
    [](const ::testing::TestParamInfo<Network>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qavo::scenarios
