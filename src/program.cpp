// Options, machine set-up and the runs: headless, in the terminal, and the
// exports. Just over 500 lines, the option parsing with its help text the
// larger half; each run is a short function of its own.
#include "program.h"

#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "base/numbers.h"
#include "base/units.h"
#include "exchange/design.h"
#include "exchange/design_csv.h"
#include "exchange/job_json.h"
#include "exchange/replace_job.h"
#include "fittings/fittings_data.h"
#include "fittings/screens_data.h"
#include "fittings/screens_file.h"
#include "job/workfile.h"
#include "jobfiles/job_file.h"
#include "platform/atomic_file.h"
#include "platform/dosfiles.h"
#include "platform/script.h"
#include "platform/terminal.h"
#include "reports/balance.h"
#include "reports/balance_settings.h"
#include "reports/balance_texts.h"
#include "reports/drawing.h"
#include "reports/exports.h"
#include "reports/parts_list.h"
#include "reports/path_pass.h"
#include "reports/report.h"
#include "reports/takeoff.h"
#include "screens/menu/main_program.h"
#include "screens/reports/print.h"
#include "shell/context.h"

#ifndef QAVO_VERSION
#define QAVO_VERSION "0"
#endif
#ifndef QAVO_INSTALL_DATA_DIR
#define QAVO_INSTALL_DATA_DIR "/usr/local/share/qavo"
#endif

namespace qavo {

namespace {

constexpr const char* kUsage =
    "Usage: qavo [options]\n"
    "\n"
    "QAVO sizes the air duct system of a building, section by section.\n"
    "\n"
    "Options:\n"
    "  --keys FILE        take the keystrokes from FILE ('-' = standard input)\n"
    "                     instead of the terminal; no terminal is used\n"
    "  --screen OUT       write every recorded screen ({Snap} and the final one)\n"
    "                     to OUT ('-' = standard output)\n"
    "  --attrs OUT        write the attribute bytes of the same screens to OUT\n"
    "  --mono             monochrome colours\n"
    "  --data DIR         read FITTINGS.DAT, SCREENS.DAT and QAVO.MSG from DIR\n"
    "  --drive X=DIR      map drive X (A-J) to folder DIR for job files (repeatable)\n"
    "  --printer FILE     send printed output to FILE (default QAVO.PRN, or\n"
    "                     $QAVO_PRINTER); a name ending in .pdf makes a PDF\n"
    "  --print-command C  send printed output to the command C instead\n"
    "  --paper SIZE       paper of a PDF printer file: letter (default) or a4\n"
    "\n"
    "Exports of the job in the current folder, without a terminal:\n"
    "  --job FILE         read the job from the job file FILE (NAME.DTA) instead\n"
    "  --report FILE      the printed report to FILE (text, or PDF for *.pdf)\n"
    "  --parts-list FILE  the parts list to FILE (text, or PDF for *.pdf)\n"
    "  --csv FILE         one CSV row per section after the path pass\n"
    "  --csv-paths FILE   one CSV row per path, with the critical path and excesses\n"
    "  --takeoff-csv FILE the take-off: one CSV row per section, fitting,\n"
    "                     transition and allowance (docs/takeoff.md)\n"
    "  --takeoff-insulation  the take-off lists the insulation area too\n"
    "  --takeoff-prices FILE price the take-off from the price list FILE (CSV;\n"
    "                     default PRICES.CSV in the work folder, if there)\n"
    "  --explain-fittings FILE  how each numbered fitting's C was found (text)\n"
    "  --summary          the design summary to standard output\n"
    "  --drawing FILE     the network schematic and pressure profile to FILE\n"
    "                     (PDF for *.pdf, SVG for *.svg)\n"
    "  --balance          the balance (critical path, fan duty, devices, dampers and\n"
    "                     the in-duct proposal) to standard output\n"
    "  --balance-csv FILE one CSV row per balancing device\n"
    "  --balance-apply    make the proposal's smaller ducts and enter its dampers in\n"
    "                     WORKFILE.DAT (one rewrite; nothing changes on a refusal)\n"
    "  --export-json FILE the whole job as JSON (docs/job-format.md)\n"
    "\n"
    "Jobs from outside, into WORKFILE.DAT in the current folder:\n"
    "  --import-json FILE the job of an --export-json file, as it was\n"
    "  --design FILE      size every section of a JSON or CSV design table\n"
    "  --force            replace a work file that holds a job\n"
    "\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

struct Options {
  std::string keys_file;
  std::string screen_out;
  std::string attrs_out;
  bool mono = false;
  std::string data_dir;
  std::vector<std::pair<char, std::string>> drives;
  std::string printer_file;
  std::string print_command;
  std::string paper;  // letter or a4; empty: QAVO_PAPER, else letter
  // Headless exports of a finished job.
  std::string job_file;  // a job file to read instead of WORKFILE.DAT
  std::string report_out;
  std::string parts_list_out;
  std::string csv_out;
  std::string csv_paths_out;
  std::string takeoff_csv_out;
  bool takeoff_insulation = false;
  std::string takeoff_prices;
  std::string explain_out;
  bool summary = false;
  std::string drawing_out;
  bool balance = false;
  std::string balance_csv_out;
  bool balance_apply = false;
  std::string json_out;
  // A job from outside, replacing the work file.
  std::string import_json;
  std::string design_file;
  bool force = false;
  bool exports() const {
    return !report_out.empty() || !parts_list_out.empty() || !csv_out.empty() ||
           !csv_paths_out.empty() || !explain_out.empty() || summary || !drawing_out.empty() ||
           balance || !balance_csv_out.empty() || balance_apply || !json_out.empty() ||
           !takeoff_csv_out.empty();
  }
  bool job_in() const { return !import_json.empty() || !design_file.empty(); }
};

int usage_error(const std::string& message) {
  std::cerr << "qavo: " << message << "\n\n" << kUsage;
  return 2;
}

enum OptionCode : int {
  kOptKeys = 256,
  kOptScreen,
  kOptAttrs,
  kOptMono,
  kOptData,
  kOptDrive,
  kOptPrinter,
  kOptPrintCommand,
  kOptPaper,
  kOptJob,
  kOptReport,
  kOptPartsList,
  kOptCsv,
  kOptCsvPaths,
  kOptExplainFittings,
  kOptSummary,
  kOptDrawing,
  kOptBalance,
  kOptBalanceCsv,
  kOptBalanceApply,
  kOptHelp,
  kOptVersion,
  kOptExportJson,
  kOptImportJson,
  kOptDesign,
  kOptForce,
  kOptTakeoffCsv,
  kOptTakeoffInsulation,
  kOptTakeoffPrices,
};

// What an option's missing argument is called in its message.
const char* argument_name(int code) {
  switch (code) {
    case kOptKeys:
    case kOptScreen:
    case kOptAttrs:
    case kOptPrinter:
    case kOptJob:
    case kOptReport:
    case kOptPartsList:
    case kOptCsv:
    case kOptCsvPaths:
    case kOptDrawing:
    case kOptBalanceCsv:
    case kOptExplainFittings:
    case kOptExportJson:
    case kOptImportJson:
    case kOptDesign:
    case kOptTakeoffCsv:
    case kOptTakeoffPrices:
      return "a file";
    case kOptData:
      return "a folder";
    case kOptDrive:
      return "X=DIR";
    case kOptPrintCommand:
      return "a command";
    case kOptPaper:
      return "letter or a4";
    default:
      return "an argument";
  }
}

// Parses the command line (GNU style: "--printer FILE" and "--printer=FILE"
// alike); returns -1 to run, or an exit status.
int parse_options(const std::vector<std::string>& args, Options& options) {
  static const ::option kLongOptions[] = {
      {"keys", required_argument, nullptr, kOptKeys},
      {"screen", required_argument, nullptr, kOptScreen},
      {"attrs", required_argument, nullptr, kOptAttrs},
      {"mono", no_argument, nullptr, kOptMono},
      {"data", required_argument, nullptr, kOptData},
      {"drive", required_argument, nullptr, kOptDrive},
      {"printer", required_argument, nullptr, kOptPrinter},
      {"print-command", required_argument, nullptr, kOptPrintCommand},
      {"paper", required_argument, nullptr, kOptPaper},
      {"job", required_argument, nullptr, kOptJob},
      {"report", required_argument, nullptr, kOptReport},
      {"parts-list", required_argument, nullptr, kOptPartsList},
      {"csv", required_argument, nullptr, kOptCsv},
      {"csv-paths", required_argument, nullptr, kOptCsvPaths},
      {"explain-fittings", required_argument, nullptr, kOptExplainFittings},
      {"summary", no_argument, nullptr, kOptSummary},
      {"drawing", required_argument, nullptr, kOptDrawing},
      {"balance", no_argument, nullptr, kOptBalance},
      {"balance-csv", required_argument, nullptr, kOptBalanceCsv},
      {"balance-apply", no_argument, nullptr, kOptBalanceApply},
      {"help", no_argument, nullptr, kOptHelp},
      {"version", no_argument, nullptr, kOptVersion},
      {"export-json", required_argument, nullptr, kOptExportJson},
      {"import-json", required_argument, nullptr, kOptImportJson},
      {"design", required_argument, nullptr, kOptDesign},
      {"force", no_argument, nullptr, kOptForce},
      {"takeoff-csv", required_argument, nullptr, kOptTakeoffCsv},
      {"takeoff-insulation", no_argument, nullptr, kOptTakeoffInsulation},
      {"takeoff-prices", required_argument, nullptr, kOptTakeoffPrices},
      {nullptr, 0, nullptr, 0},
  };
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.emplace_back("qavo");
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());
  optind = 0;  // start over: the parser keeps its place between calls
  opterr = 0;
  for (;;) {
    int index = -1;
    const int code = ::getopt_long(argc, argv.data(), ":", kLongOptions, &index);
    if (code == -1) break;
    const std::string value = optarg ? optarg : "";
    switch (code) {
      case kOptHelp:
        std::cout << kUsage;
        return 0;
      case kOptVersion:
        std::cout << "qavo " << QAVO_VERSION << "\n";
        return 0;
      case kOptMono:
        options.mono = true;
        break;
      case kOptKeys:
        options.keys_file = value;
        break;
      case kOptScreen:
        options.screen_out = value;
        break;
      case kOptAttrs:
        options.attrs_out = value;
        break;
      case kOptData:
        options.data_dir = value;
        break;
      case kOptPrinter:
        options.printer_file = value;
        break;
      case kOptPrintCommand:
        options.print_command = value;
        break;
      case kOptPaper:
        if (value != "letter" && value != "a4" && value != "A4" && value != "Letter")
          return usage_error("--paper takes letter or a4: " + value);
        options.paper = value;
        break;
      case kOptJob:
        options.job_file = value;
        break;
      case kOptReport:
        options.report_out = value;
        break;
      case kOptPartsList:
        options.parts_list_out = value;
        break;
      case kOptCsv:
        options.csv_out = value;
        break;
      case kOptCsvPaths:
        options.csv_paths_out = value;
        break;
      case kOptExplainFittings:
        options.explain_out = value;
        break;
      case kOptSummary:
        options.summary = true;
        break;
      case kOptBalance:
        options.balance = true;
        break;
      case kOptBalanceCsv:
        options.balance_csv_out = value;
        break;
      case kOptBalanceApply:
        options.balance_apply = true;
        break;
      case kOptTakeoffCsv:
        options.takeoff_csv_out = value;
        break;
      case kOptTakeoffInsulation:
        options.takeoff_insulation = true;
        break;
      case kOptTakeoffPrices:
        options.takeoff_prices = value;
        break;
      case kOptDrawing:
        if (reports::drawing_format(optarg) == reports::DrawingFormat::kUnknown)
          return usage_error(std::string("--drawing ") + optarg +
                             ": the name must end in .pdf or .svg");
        options.drawing_out = optarg;
        break;
      case kOptExportJson:
        options.json_out = value;
        break;
      case kOptImportJson:
        options.import_json = value;
        break;
      case kOptDesign:
        options.design_file = value;
        break;
      case kOptForce:
        options.force = true;
        break;
      case kOptDrive: {
        const char letter =
            value.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
        if (value.size() < 3 || value[1] != '=' || letter < 'A' || letter > 'J')
          return usage_error("--drive takes a letter A-J, '=' and a folder: " + value);
        options.drives.emplace_back(letter, value.substr(2));
        break;
      }
      case ':': {
        std::string name = argv[static_cast<std::size_t>(optind - 1)];
        name = name.substr(0, name.find('='));
        const ::option* o = kLongOptions;
        while (o->name && name != std::string("--") + o->name) ++o;
        return usage_error(name + " needs " + argument_name(o->name ? o->val : 0));
      }
      default: {
        const std::string name = argv[static_cast<std::size_t>(optind - 1)];
        return usage_error("unknown option " + name);
      }
    }
  }
  if (optind < argc) return usage_error("unknown option " + storage[static_cast<std::size_t>(optind)]);
  return -1;
}

// The key script, "-" being standard input; an error text or "".
std::string read_key_script(const std::string& path, std::string& text) {
  if (path == "-") return platform::read_descriptor(STDIN_FILENO, text);
  return platform::read_whole_file(path, text);
}

bool write_screens(const std::string& path, const std::vector<platform::Screen>& screens,
                   bool attributes) {
  std::string out;
  for (const auto& s : screens) out += attributes ? s.dump_attrs() : s.dump_text();
  if (path == "-") {
    std::cout << out << std::flush;
    return true;
  }
  std::ofstream file(path, std::ios::binary);
  file << out;
  return static_cast<bool>(file);
}

std::filesystem::path executable_folder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

void set_up_machine(platform::Machine& machine, const Options& options) {
  std::error_code ec;
  machine.work_dir = std::filesystem::current_path(ec);
  if (!options.data_dir.empty()) machine.data_dir = options.data_dir;
  machine.executable_dir = executable_folder();
  machine.install_data_dir = QAVO_INSTALL_DATA_DIR;
  // Job files go to the current folder unless a drive is mapped elsewhere.
  machine.drives.map('A', machine.work_dir);
  for (const auto& [letter, folder] : options.drives) machine.drives.map(letter, folder);
  // Without an option the environment may choose the printer file (a name
  // ending in .pdf gives PDF) and its paper.
  const char* env_printer = std::getenv("QAVO_PRINTER");
  const char* env_paper = std::getenv("QAVO_PAPER");
  if (!options.print_command.empty()) {
    machine.printer.to_command(options.print_command);
  } else if (!options.printer_file.empty()) {
    machine.printer.to_file(options.printer_file);
  } else if (env_printer && *env_printer) {
    machine.printer.to_file(env_printer);
  } else {
    machine.printer.to_file((machine.work_dir / "QAVO.PRN").string());
  }
  const std::string paper = !options.paper.empty() ? options.paper : env_paper ? env_paper : "";
  machine.printer.set_paper(platform::paper_from_name(paper));
}

// An export's bytes to its file, or to standard output for "-"; an error text or "".
std::string write_export(const std::string& path, const std::string& bytes) {
  if (path != "-") return platform::write_output_file(path, bytes);
  std::cout << bytes << std::flush;
  return std::cout ? "" : "standard output could not be written";
}

// What a write of an earlier run that was killed between its temporary file
// and the rename left beside a file this run may replace.
void remove_stale_temporaries_of(const std::vector<std::filesystem::path>& files,
                                 std::filesystem::file_time_type started) {
  for (const std::filesystem::path& file : files) {
    if (file.empty() || file == "-") continue;  // standard output
    const std::filesystem::path target = platform::link_target(file);
    const std::string name = target.filename().string();
    platform::remove_stale_temporaries(
        target.has_parent_path() ? target.parent_path() : std::filesystem::path("."),
        [&name](const std::string& replaced) { return replaced == name; }, started);
  }
}

// The work file, the printer file and the job files of every drive.
void remove_stale_temporaries_of_run(const platform::Machine& machine,
                                     std::filesystem::file_time_type started) {
  remove_stale_temporaries_of({machine.work_dir / job::kWorkFileName, machine.printer.file_path()},
                              started);
  std::vector<std::filesystem::path> folders;
  for (char drive = 'A'; drive <= 'J'; ++drive) {
    const std::optional<std::filesystem::path> folder = machine.drives.folder(drive);
    if (!folder || std::find(folders.begin(), folders.end(), *folder) != folders.end()) continue;
    folders.push_back(*folder);
    platform::remove_stale_temporaries(
        *folder,
        [](const std::string& name) {
          const std::size_t length = std::strlen(jobfiles::kJobFileExtension);
          return name.size() > length && ::strcasecmp(name.c_str() + name.size() - length,
                                                      jobfiles::kJobFileExtension) == 0;
        },
        started);
  }
}

int export_error(const std::string& message) {
  std::cerr << "qavo: " << message << "\n";
  return 1;
}

// --balance-apply, before any export reads the job: the proposal's smaller
// ducts and its dampers in one rewrite of WORKFILE.DAT, or nothing at all.
int apply_balance_to_work_file(const platform::Machine& machine) {
  // Opening makes a missing work file; a refusal must leave none behind.
  if (std::error_code gone; !std::filesystem::exists(machine.work_dir / job::kWorkFileName, gone))
    return export_error("balance not applied - there is no " + std::string(job::kWorkFileName) +
                        " in " + machine.work_dir.string());
  job::WorkFile work;
  if (const std::string error = work.open_job(machine.work_dir); !error.empty())
    return export_error(error);
  const reports::PathPass pass = reports::path_pass(work, reports::Refresh::kReadOnly);
  if (pass.stop == reports::PassStop::kNoSections)
    return export_error("balance not applied - the job has no sections");
  if (pass.stop != reports::PassStop::kEnd)
    return export_error("balance not applied - " + pass.message);
  const std::filesystem::path work_path = machine.work_dir / job::kWorkFileName;
  fittings::FittingsData data;
  reports::BalanceResult balance;
  if (const std::string problem = reports::balance_of_job(
          pass, work_path, platform::find_data_file(machine, "FITTINGS.DAT"), data, balance);
      !problem.empty())
    return export_error("balance not applied - " + problem);
  if (!reports::proposes_anything(balance)) {
    std::cout << "Nothing to apply: no smaller duct and no damper is proposed\n" << std::flush;
    return 0;
  }
  if (const std::string error = reports::apply_balance(work, machine.work_dir, data, balance);
      !error.empty())
    return export_error("balance not applied - " + error);
  int resized = 0, dampers = 0;
  for (const reports::Device& d : balance.devices) {
    resized += static_cast<int>(d.resized.size());
    dampers += !d.AtOutlet && d.damper.entered();
  }
  std::cout << "Balance applied: " << resized << " section(s) made smaller, " << dampers
            << " damper(s) entered\n"
            << std::flush;
  return 0;
}

// The exports read the job and never change it: the pass recomputes without
// writing, and each output replaces its file whole only once it is complete.
int run_exports(const Options& options, std::filesystem::file_time_type started) {
  auto machine = std::make_unique<platform::Machine>();
  set_up_machine(*machine, options);
  remove_stale_temporaries_of(
      {options.csv_out, options.csv_paths_out, options.report_out, options.parts_list_out,
       options.drawing_out, options.balance_csv_out, options.json_out, options.takeoff_csv_out,
       options.explain_out},
      started);
  if (options.balance_apply) {
    if (!options.job_file.empty())
      return export_error("--balance-apply changes the work file; it does not go with --job");
    if (const int status = apply_balance_to_work_file(*machine); status != 0) return status;
  }
  const std::filesystem::path job_path =
      options.job_file.empty() ? machine->work_dir / job::kWorkFileName
                               : std::filesystem::path(options.job_file);
  job::WorkFile work;
  if (const std::string error = work.open_existing_read_only(job_path); !error.empty())
    return export_error("cannot read the job " + job_path.string() + " - " + error);
  // A damaged file is said as such, not taken for a job without sections: a
  // job file is checked as a recover checks it, the work file as the display
  // checks it (it may lack its end marker: a job left during entry).
  if (!options.job_file.empty()) {
    std::string stored;
    if (const std::string error = platform::read_regular_file(job_path, stored); !error.empty())
      return export_error(job_path.string() + " " + error);
    int last_section_no = 0;
    if (const std::string problem = jobfiles::job_file_problem(stored, last_section_no);
        !problem.empty())
      return export_error(job_path.string() + " cannot be used - " + problem);
  } else if (const std::string problem = work.check(); !problem.empty()) {
    return export_error(problem);
  }
  const reports::PathPass pass = reports::path_pass(work, reports::Refresh::kReadOnly);
  if (pass.stop == reports::PassStop::kNoSections)
    return export_error(job_path.string() + ": the job has no sections");
  if (pass.stop != reports::PassStop::kEnd)
    return export_error(job_path.string() + ": " + pass.message);
  const reports::Balance balance = reports::balance(pass);
  const job::JobHeader job_header = work.read_header();
  const reports::BalanceUnits units = reports::balance_units(job_header);
  // The whole balance when an output shows it (the report's balance sheet
  // among them); the summary's fan duty needs the job's settings only.
  reports::BalanceResult full_balance;
  std::string balance_problem = "not computed";
  const bool wants_balance = options.balance || !options.balance_csv_out.empty() ||
                             !options.report_out.empty() || !options.drawing_out.empty();
  if (wants_balance) {
    fittings::FittingsData data;
    balance_problem = reports::balance_of_job(
        pass, job_path, platform::find_data_file(*machine, "FITTINGS.DAT"), data, full_balance);
    if (!balance_problem.empty() && (options.balance || !options.balance_csv_out.empty()))
      return export_error(job_path.string() + ": no balance - " + balance_problem);
  }
  if (!options.balance_csv_out.empty()) {
    if (const std::string error =
            write_export(options.balance_csv_out, reports::balance_csv(full_balance, units));
        !error.empty())
      return export_error(error);
  }
  // The coefficients explained: what the CSV's look-up columns and
  // --explain-fittings show. Without FITTINGS.DAT the CSV leaves those
  // columns empty; the explanation cannot be made.
  std::vector<reports::SectionExplanation> explanations;
  std::string fittings_problem;
  if (!options.csv_out.empty() || !options.explain_out.empty()) {
    fittings::FittingsData data;
    const std::filesystem::path path = platform::find_data_file(*machine, "FITTINGS.DAT");
    fittings_problem = path.empty() ? "FITTINGS.DAT was not found" : data.load(path.string());
    if (fittings_problem.empty()) explanations = reports::explain_job(pass, data);
  }
  if (!options.explain_out.empty()) {
    if (!fittings_problem.empty())
      return export_error(fittings_problem + " - the fittings cannot be explained");
    if (const std::string error = write_export(
            options.explain_out, reports::explanations_text(explanations, job_header.units()));
        !error.empty())
      return export_error(error);
  }
  if (!options.csv_out.empty()) {
    if (!fittings_problem.empty())
      std::cerr << "qavo: " << fittings_problem << " - the CSV's look-up columns are empty\n";
    if (const std::string error = write_export(
            options.csv_out,
            reports::sections_csv(pass, fittings_problem.empty() ? &explanations : nullptr));
        !error.empty())
      return export_error(error);
  }
  if (!options.csv_paths_out.empty()) {
    if (const std::string error =
            write_export(options.csv_paths_out, reports::paths_csv(pass, balance));
        !error.empty())
      return export_error(error);
  }
  // The printed outputs as the printer would have them, each file made whole.
  // On PDF paper the report ends with the drawings of the design.
  auto print = [&](const std::string& path, const reports::Printout& printout, int drawings_from) {
    platform::Printer printer;
    printer.to_file(path);
    printer.replace_whole_file(true);
    printer.set_paper(machine->printer.paper());
    std::vector<platform::VectorPage> drawings;
    if (drawings_from > 0 && printer.is_pdf())
      drawings = reports::report_drawing_pages(pass, job_header, printer.paper(), drawings_from,
                                               balance_problem.empty() ? &full_balance : nullptr);
    return printer.send(printout.text(), std::move(drawings));
  };
  if (!options.report_out.empty()) {
    int next_page = 0;
    const reports::Printout report =
        reports::report_printout(pass, job_header, job_header.JobFileName,
                                 balance_problem.empty() ? &full_balance : nullptr, &next_page);
    if (const std::string error = print(options.report_out, report, next_page); !error.empty())
      return export_error(error);
  }
  // The take-off: after the parts list, as CSV and in the summary, with the
  // job's balance settings (its fan duty) and the take-off options. What
  // stops it stops the CSV and the summary; the parts list prints without it,
  // its Take-off sheet saying why, as after menu choice 5.
  fittings::ScreensFile screens_file;
  std::string no_screens;
  reports::Takeoff takeoff;
  std::string takeoff_problem;
  if (!options.parts_list_out.empty() || !options.takeoff_csv_out.empty() || options.summary) {
    reports::BalanceSettings settings;
    reports::PriceList prices;
    reports::TakeoffOptions takeoff_options;
    takeoff_options.insulation = options.takeoff_insulation;
    // The price list named, else the contractor's in the work folder, if any.
    const bool named = !options.takeoff_prices.empty();
    takeoff_problem = reports::read_balance_settings(job_path, settings);
    if (!takeoff_problem.empty())
      takeoff_problem = job_path.string() + ": " + takeoff_problem;
    else
      takeoff_problem =
          reports::read_price_list(named ? std::filesystem::path(options.takeoff_prices)
                                         : machine->work_dir / reports::kPriceListName,
                                   named, prices, takeoff_options);
    if (takeoff_problem.empty())
      takeoff =
          reports::takeoff(pass, settings, takeoff_options, screens_file.get(*machine, no_screens));
    else if (!options.takeoff_csv_out.empty() || options.summary)
      return export_error(takeoff_problem);
  }
  if (!options.takeoff_csv_out.empty()) {
    if (const std::string error =
            write_export(options.takeoff_csv_out, reports::takeoff_csv(takeoff));
        !error.empty())
      return export_error(error);
  }
  if (!options.parts_list_out.empty()) {
    // Without SCREENS.DAT the list still prints, its fittings by number.
    reports::Printout printout;
    if (const std::string error = reports::parts_list_printout(
            work, pass.LastSectionNo, screens_file.get(*machine, no_screens), printout);
        !error.empty())
      return export_error(job_path.string() + ": " + error);
    if (takeoff_problem.empty())
      reports::takeoff_sheets(takeoff, printout);
    else
      reports::takeoff_not_made(takeoff_problem, printout);
    if (const std::string error = print(options.parts_list_out, printout, 0); !error.empty())
      return export_error(error);
  }
  if (!options.drawing_out.empty()) {
    reports::DrawingOptions drawing;
    drawing.paper = machine->printer.paper();
    drawing.title = base::trim(job_header.JobName);
    if (balance_problem.empty()) drawing.fan_duty = reports::drawing_fan_duty(full_balance, job_header);
    std::string bytes;
    if (const std::string error = reports::render_drawing(
            pass, balance, drawing, reports::drawing_format(options.drawing_out), bytes);
        !error.empty())
      return export_error(error);
    if (const std::string error = platform::write_output_file(options.drawing_out, bytes);
        !error.empty())
      return export_error(error);
  }
  if (!options.json_out.empty()) {
    if (const std::string error = write_export(options.json_out, exchange::job_json(work, pass));
        !error.empty())
      return export_error(error);
  }
  if (options.summary) {
    // The fan duty needs only the critical path's total in the engine's
    // units: the conversion keeps the order of the totals, so the highest
    // converted is the converted highest, without converting the whole pass.
    reports::BalanceResult fan = reports::critical_path(pass);
    fan.CriticalTotal =
        base::to_engine(base::Quantity::kPressure, fan.CriticalTotal, pass.air.units);
    if (const std::string problem = reports::read_balance_settings(job_path, fan.settings);
        !problem.empty())
      return export_error(job_path.string() + ": " + problem);
    fan.fan = reports::fan_duty(fan.CriticalTotal, fan.settings);
    std::cout << reports::design_summary(pass, balance) << "\n"
              << reports::fan_duty_lines(fan, units) << reports::takeoff_summary_lines(takeoff)
              << std::flush;
    if (!std::cout) return export_error("the summary could not be written to standard output");
  }
  if (options.balance) {
    for (const std::string& line : reports::balance_lines(full_balance, units))
      std::cout << line << "\n";
    std::cout << std::flush;
    if (!std::cout) return export_error("the balance could not be written to standard output");
  }
  return 0;
}

// --import-json and --design: the whole input is read and checked, the new job
// made beside the work file, and only then put in its place.
int run_job_in(const Options& options, std::filesystem::file_time_type started) {
  const bool design = !options.design_file.empty();
  const std::string& input = design ? options.design_file : options.import_json;
  std::string text;
  const std::string read_error =
      input == "-" ? platform::read_descriptor(STDIN_FILENO, text, exchange::kLargestFile)
                   : platform::read_whole_file(input, text, exchange::kLargestFile);
  if (!read_error.empty()) return export_error(input + " " + read_error);
  auto machine = std::make_unique<platform::Machine>();
  set_up_machine(*machine, options);
  remove_stale_temporaries_of({machine->work_dir / job::kWorkFileName}, started);
  if (const std::string refusal = exchange::may_replace(machine->work_dir, options.force);
      !refusal.empty())
    return export_error(refusal);
  std::function<std::string(job::WorkFile&)> build;
  exchange::StoredJob stored;
  exchange::Design table;
  fittings::FittingsData fittings_data;
  if (design) {
    // A table is CSV unless it says it is JSON, by its name or its first character.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const bool json =
        input.ends_with(".json") || input.ends_with(".JSON") ||
        (!input.ends_with(".csv") && first != std::string::npos && text[first] == '{');
    const std::string problem =
        json ? exchange::read_design_json(text, table) : exchange::read_design_csv(text, table);
    if (!problem.empty()) return export_error(input + ": " + problem);
    const std::filesystem::path data_file = platform::find_data_file(*machine, "FITTINGS.DAT");
    // Without it a numbered fitting cannot be computed, which its section says.
    if (!data_file.empty()) (void)fittings_data.load(data_file.string());
    // Values the value screens would refuse are refused here too; without
    // SCREENS.DAT the ranges are unknown and the calculation alone decides.
    fittings::ScreensFile screens_file;
    std::string no_screens;
    if (const fittings::ScreensData* screens = screens_file.get(*machine, no_screens))
      if (const std::string bad_value = exchange::check_fitting_values(table, *screens);
          !bad_value.empty())
        return export_error(input + ": " + bad_value);
    build = [&](job::WorkFile& work) { return exchange::size_design(table, fittings_data, work); };
  } else {
    if (const std::string problem = exchange::read_job_json(text, stored); !problem.empty())
      return export_error(input + ": " + problem);
    build = [&](job::WorkFile& work) { return exchange::write_stored_job(stored, work); };
  }
  if (const std::string problem = exchange::replace_work_file(machine->work_dir, build);
      !problem.empty())
    return export_error(input + ": " + problem);
  return 0;
}

int run_headless(const Options& options, std::filesystem::file_time_type started) {
  std::string script_text;
  if (const std::string error = read_key_script(options.keys_file, script_text); !error.empty()) {
    std::cerr << "qavo: the key script " << options.keys_file << " " << error << "\n";
    return 2;
  }
  platform::ScriptParse parsed = platform::parse_key_script(script_text);
  if (!parsed.error.empty()) {
    std::cerr << "qavo: key script " << options.keys_file << ": " << parsed.error << "\n";
    return 2;
  }
  platform::ScriptKeySource keys(std::move(parsed.items));
  auto machine = std::make_unique<platform::Machine>();
  set_up_machine(*machine, options);
  remove_stale_temporaries_of_run(*machine, started);
  machine->keys = &keys;
  machine->clock = platform::Clock(true);
  const char* no_color = std::getenv("NO_COLOR");
  const bool colour = !options.mono && !(no_color && *no_color);
  shell::SharedContext ctx(*machine);
  shell::build_shared_context(ctx, colour);
  try {
    menu::run_main_program(ctx);
  } catch (const platform::PowerOff&) {
    // The script is used up: the machine is switched off where it stands.
  }
  // One sync for the whole run instead of one per accepted screen.
  if (const std::string error = platform::sync_file(machine->work_dir / job::kWorkFileName);
      !error.empty()) {
    std::cerr << "qavo: " << error << " - the job may not all be on the disk\n";
    return 1;
  }
  std::vector<platform::Screen> screens = keys.snapshots();
  screens.push_back(machine->screen);
  bool ok = true;
  if (!options.screen_out.empty()) ok = write_screens(options.screen_out, screens, false) && ok;
  if (!options.attrs_out.empty()) ok = write_screens(options.attrs_out, screens, true) && ok;
  if (!ok) {
    std::cerr << "qavo: cannot write the screen dump\n";
    return 2;
  }
  return 0;
}

int run_interactive(const Options& options, std::filesystem::file_time_type started) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::cerr << "qavo: no terminal to run in; use --keys FILE for a headless run\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = platform::Terminal::open(error, options.mono);
  if (!terminal) {
    std::cerr << "qavo: " << error << "\n";
    return 2;
  }
  auto machine = std::make_unique<platform::Machine>();
  set_up_machine(*machine, options);
  remove_stale_temporaries_of_run(*machine, started);
  machine->sync_accepted_screens = true;
  machine->keys = terminal.get();
  machine->clock = platform::Clock(false);
  shell::SharedContext ctx(*machine);
  shell::build_shared_context(ctx, !options.mono && terminal->has_colours());
  try {
    menu::run_main_program(ctx);
  } catch (const platform::Interrupted& stop) {
    terminal.reset();
    std::cerr << "qavo: stopped by signal " << stop.signal << " (" << ::strsignal(stop.signal)
              << ")\n";
    return 128 + stop.signal;
  } catch (const platform::PowerOff&) {
    // The terminal's input has gone for good (a hang-up that was ignored).
    terminal.reset();
    std::cerr << "qavo: the terminal has gone\n";
    return 1;
  } catch (...) {
    terminal.reset();
    throw;
  }
  // Give the terminal back with the end message left standing on it.
  terminal->leave(machine->screen);
  terminal.reset();
  return 0;
}

}  // namespace

int run_program(const std::vector<std::string>& args) {
  // Temporary files changed before this are none of this run's.
  const std::filesystem::file_time_type started = std::filesystem::file_time_type::clock::now();
  // A print command that ends early must not take the program with it.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) is then a write that fails with its error,
  // which every write reports, instead of the end of the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  const int status = parse_options(args, options);
  if (status >= 0) return status;
  if (options.exports() && !options.keys_file.empty())
    return usage_error("the export options do not go with --keys");
  if (options.job_in()) {
    if (!options.import_json.empty() && !options.design_file.empty())
      return usage_error("--import-json and --design make a job each: give one");
    if (options.exports() || !options.keys_file.empty() || !options.job_file.empty())
      return usage_error("--import-json and --design go alone (with --force, --data)");
    return run_job_in(options, started);
  }
  if (options.force) return usage_error("--force goes with --import-json or --design");
  if (options.exports()) return run_exports(options, started);
  if (!options.job_file.empty()) return usage_error("--job goes with the export options");
  if (!options.keys_file.empty()) return run_headless(options, started);
  if (!options.screen_out.empty() || !options.attrs_out.empty())
    return usage_error("--screen and --attrs go with --keys");
  return run_interactive(options, started);
}

}  // namespace qavo
