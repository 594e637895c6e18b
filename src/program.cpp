#include "program.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "base/numbers.h"
#include "menu/main_program.h"
#include "platform/script.h"
#include "platform/terminal.h"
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
    "  --printer FILE     send printed output to FILE (default QAVO.PRN)\n"
    "  --print-command C  send printed output to the command C instead\n"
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
};

int usage_error(const std::string& message) {
  std::cerr << "qavo: " << message << "\n\n" << kUsage;
  return 2;
}

// Parses the command line; returns -1 to run, or an exit status.
int parse_options(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "qavo " << QAVO_VERSION << "\n";
      return 0;
    } else if (a == "--mono") {
      options.mono = true;
    } else if (a == "--keys") {
      if (!value(options.keys_file)) return usage_error("--keys needs a file");
    } else if (a == "--screen") {
      if (!value(options.screen_out)) return usage_error("--screen needs a file");
    } else if (a == "--attrs") {
      if (!value(options.attrs_out)) return usage_error("--attrs needs a file");
    } else if (a == "--data") {
      if (!value(options.data_dir)) return usage_error("--data needs a folder");
    } else if (a == "--printer") {
      if (!value(options.printer_file)) return usage_error("--printer needs a file");
    } else if (a == "--print-command") {
      if (!value(options.print_command)) return usage_error("--print-command needs a command");
    } else if (a == "--drive") {
      std::string mapping;
      if (!value(mapping)) return usage_error("--drive needs X=DIR");
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0])));
      if (mapping.size() < 3 || mapping[1] != '=' || letter < 'A' || letter > 'J')
        return usage_error("--drive takes a letter A-J, '=' and a folder: " + mapping);
      options.drives.emplace_back(letter, mapping.substr(2));
    } else {
      return usage_error("unknown option " + a);
    }
  }
  return -1;
}

bool read_all(const std::string& path, std::string& text) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    text = s.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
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

void set_up_machine(shell::Machine& machine, const Options& options) {
  std::error_code ec;
  machine.work_dir = std::filesystem::current_path(ec);
  if (!options.data_dir.empty()) machine.data_dir = options.data_dir;
  machine.executable_dir = executable_folder();
  machine.install_data_dir = QAVO_INSTALL_DATA_DIR;
  // Job files go to the current folder unless a drive is mapped elsewhere.
  machine.drives.map('A', machine.work_dir);
  for (const auto& [letter, folder] : options.drives) machine.drives.map(letter, folder);
  if (!options.print_command.empty()) {
    machine.printer.to_command(options.print_command);
  } else {
    machine.printer.to_file(options.printer_file.empty()
                                ? (machine.work_dir / "QAVO.PRN").string()
                                : options.printer_file);
  }
}

int run_headless(const Options& options) {
  std::string script_text;
  if (!read_all(options.keys_file, script_text)) {
    std::cerr << "qavo: cannot read the key script " << options.keys_file << "\n";
    return 2;
  }
  platform::ScriptParse parsed = platform::parse_key_script(script_text);
  if (!parsed.error.empty()) {
    std::cerr << "qavo: key script " << options.keys_file << ": " << parsed.error << "\n";
    return 2;
  }
  platform::ScriptKeySource keys(std::move(parsed.items));
  auto machine = std::make_unique<shell::Machine>();
  set_up_machine(*machine, options);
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

int run_interactive(const Options& options) {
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
  auto machine = std::make_unique<shell::Machine>();
  set_up_machine(*machine, options);
  machine->keys = terminal.get();
  machine->clock = platform::Clock(false);
  shell::SharedContext ctx(*machine);
  shell::build_shared_context(ctx, !options.mono && terminal->has_colours());
  try {
    menu::run_main_program(ctx);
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
  // A print command that ends early must not take the program with it.
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  const int status = parse_options(args, options);
  if (status >= 0) return status;
  if (!options.keys_file.empty()) return run_headless(options);
  if (!options.screen_out.empty() || !options.attrs_out.empty())
    return usage_error("--screen and --attrs go with --keys");
  return run_interactive(options);
}

}  // namespace qavo
