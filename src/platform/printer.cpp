#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/cp437.h"

namespace qavo::platform {

// A destructor has no one to tell of a failed close; callers close first.
Printer::~Printer() { (void)close(); }

bool Printer::is_pdf() const {
  if (!command_.empty() || file_path_.size() < 4) return false;
  std::string end = file_path_.substr(file_path_.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pdf";
}

namespace {

// UTF-8 of every CP437 byte; line ends and form feeds are the printer's own.
const std::array<std::string, 256>& utf8_of_bytes() {
  static const std::array<std::string, 256> utf8 = [] {
    std::array<std::string, 256> table;
    for (int b = 0; b < 256; ++b)
      append_utf8(table[static_cast<std::size_t>(b)],
                  cp437_to_unicode(static_cast<std::uint8_t>(b)));
    table['\n'] = "\n";
    table['\f'] = "\f";
    return table;
  }();
  return utf8;
}

// The character of every CP437 byte on a sheet.
const std::array<char32_t, 256>& sheet_characters() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> characters{};
    for (int b = 0; b < 256; ++b)
      characters[static_cast<std::size_t>(b)] = cp437_to_unicode(static_cast<std::uint8_t>(b));
    return characters;
  }();
  return table;
}

}  // namespace

std::string Printer::open() {
  if (is_open()) return "";
  if (is_pdf() || (replace_ && command_.empty())) {
    sheets_ = Sheets();
    whole_text_.clear();
    collecting_ = true;
    return "";
  }
  if (!command_.empty()) {
    if (const std::string error = start_command(); !error.empty())
      return "cannot start the print command: " + error;
    piped_ = true;
  } else {
    const std::string path = file_path_.empty() ? std::string("QAVO.PRN") : file_path_;
    // A FIFO nobody reads must not hold the program: it is opened without
    // waiting, which fails at once when there is no reader.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
      return path + ": " + (errno == ENXIO ? "no program is reading it" : std::strerror(errno));
    struct stat st {};
    const bool file_or_device =
        ::fstat(fd, &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
    const int flags = ::fcntl(fd, F_GETFL);
    if (!file_or_device || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (out_ = ::fdopen(fd, "a")) == nullptr) {
      ::close(fd);
      return path + ": " + (file_or_device ? std::strerror(errno) : "it is not a regular file");
    }
    piped_ = false;
    open_path_ = path;
    // Only a regular file can have a failed printout taken off again.
    append_start_ =
        S_ISREG(st.st_mode) && std::fseek(out_, 0, SEEK_END) == 0 ? std::ftell(out_) : -1;
  }
  failed_ = false;
  return "";
}

void Printer::line(const std::string& text) {
  if (collecting_ && is_pdf()) {
    sheets_.add(text, sheet_characters());
    sheets_.close_line();
    return;
  }
  if (collecting_) {
    whole_text_ += cp437_to_utf8(text);
    whole_text_ += '\n';
    return;
  }
  if (!out_) return;
  const std::string out = piped_ ? text : cp437_to_utf8(text);
  if (std::fputs(out.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF) failed_ = true;
}

std::string Printer::write(const std::string& text) {
  if (collecting_ && !is_pdf()) {
    // The text as it will be written, made once: a line left open ends
    // with the printout, as before a form feed.
    const std::array<std::string, 256>& utf8 = utf8_of_bytes();
    whole_text_.reserve(whole_text_.size() + text.size() + text.size() / 2);
    bool open_line = false;
    for (const char c : text) {
      if (c == '\f' && open_line) whole_text_ += '\n';
      whole_text_ += utf8[static_cast<std::uint8_t>(c)];
      open_line = c != '\n' && c != '\f';
    }
    if (open_line) whole_text_ += '\n';
    return "";
  }
  if (collecting_) {
    // A form feed ends a line left open, as does the end of the printout.
    const std::string_view rest(text);
    for (std::size_t at = 0; at < rest.size();) {
      const std::size_t end = std::min(rest.find_first_of("\n\f", at), rest.size());
      sheets_.add(rest.substr(at, end - at), sheet_characters());
      if (end == rest.size()) break;
      if (rest[end] == '\f') {
        if (sheets_.line_open()) sheets_.close_line();
        sheets_.new_sheet();
      } else {
        sheets_.close_line();
      }
      at = end + 1;
    }
    if (sheets_.line_open()) sheets_.close_line();
    return "";
  }
  if (!out_) return "the printer output is not open";
  std::string converted;
  if (!piped_) {
    // Line ends and form feeds are the printer's own; the rest is CP437.
    // Plain ASCII runs are copied whole, the other bytes through a table.
    const std::array<std::string, 256>& utf8 = utf8_of_bytes();
    converted.reserve(text.size() + text.size() / 2);
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(text[i]);
      if ((byte >= 32 && byte < 127) || byte == '\n') continue;
      converted.append(text, run, i - run);
      converted += utf8[byte];
      run = i + 1;
    }
    converted.append(text, run, std::string::npos);
  }
  const std::string& out = piped_ ? text : converted;
  if (std::fwrite(out.data(), 1, out.size(), out_) != out.size()) {
    failed_ = true;
    return "the printer output could not be written: " + std::string(std::strerror(errno));
  }
  return "";
}

void Printer::form_feed() {
  if (collecting_ && is_pdf()) sheets_.new_sheet();
  if (collecting_ && !is_pdf()) whole_text_ += '\f';
  if (out_ && std::fputc('\f', out_) == EOF) failed_ = true;
}

std::string Printer::close() {
  if (collecting_) {
    collecting_ = false;
    // The form feed that ends the last sheet begins no page of its own.
    if (is_pdf()) sheets_.drop_empty_last_sheet();
    std::string bytes;
    std::string error;
    if (is_pdf()) {
      error = render_pdf(sheets_, paper_, bytes, drawings_);
    } else {
      bytes = std::move(whole_text_);
    }
    sheets_ = Sheets();
    whole_text_.clear();
    drawings_.clear();
    if (error.empty() && file_path_ == "-") {
      if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
          std::fflush(stdout) != 0)
        error = std::strerror(errno);
      return error.empty() ? "" : "standard output: " + error;
    }
    if (error.empty()) error = write_output_file(file_path_, bytes);
    return error.empty() ? "" : file_path_ + ": " + error;
  }
  if (!out_) return "";
  int rc = 0;
  if (piped_) {
    rc = end_command();
  } else {
    rc = std::fclose(out_);
    // What a failed printout wrote is taken off; the file keeps the earlier ones.
    if ((rc != 0 || failed_) && append_start_ >= 0)
      (void)::truncate(open_path_.c_str(), static_cast<off_t>(append_start_));
  }
  out_ = nullptr;
  if (rc == 0 && failed_) return "the printer output could not be written";
  if (rc == 0) return "";
  if (piped_ && rc > 0 && WIFEXITED(rc))
    return "the print command ended with status " + std::to_string(WEXITSTATUS(rc));
  if (piped_ && rc > 0 && WIFSIGNALED(rc))
    return "the print command was ended by signal " + std::to_string(WTERMSIG(rc));
  return "the printer output could not be completed";
}

std::string Printer::send(const std::string& text) { return send(text, {}); }

std::string Printer::send(const std::string& text, std::vector<VectorPage> drawings) {
  std::string error = open();
  if (is_pdf() && collecting_) drawings_ = std::move(drawings);
  if (error.empty()) error = write(text);
  // A print command that ended before it read everything is named by its
  // own exit status, not by the broken pipe its early end left us with:
  // which of the two comes first is only a matter of timing.
  const bool piped = piped_;
  const std::string closing = close();
  if (piped && !closing.empty()) return closing;
  return error.empty() ? closing : error;
}

namespace {

// Read by the signal handler: lock-free, so reading it there is safe.
std::atomic<pid_t> g_command_group{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

}  // namespace

pid_t print_command_group() { return g_command_group.load(); }

std::string Printer::start_command() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::strerror(errno);
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, ends[0], STDIN_FILENO);
  posix_spawnattr_init(&attributes);
  // A group of its own, so that a signal ending the program ends the whole
  // command; what this program ignores (a closed pipe, the file size limit)
  // the command meets as usual, and no signal is blocked for it.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigemptyset(&none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::string shell_command = command_;
  char sh[] = "sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, shell_command.data(), nullptr};
  // No signal between the start and the note of the group: one that came
  // in between would miss the command.
  sigset_t all, saved;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, "/bin/sh", &files, &attributes, argv, environ);
  if (spawned == 0) g_command_group.store(child);
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return std::strerror(spawned);
  }
  child_ = child;
  out_ = ::fdopen(ends[1], "w");
  if (out_ == nullptr) {
    ::close(ends[1]);
    (void)end_command();
    return std::strerror(errno);
  }
  return "";
}

int Printer::end_command() {
  int rc = out_ != nullptr ? std::fclose(out_) : 0;
  out_ = nullptr;
  int status = 0;
  pid_t waited = 0;
  while ((waited = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
  }
  g_command_group.store(0);
  child_ = 0;
  if (waited < 0) return -1;
  return status != 0 ? status : rc;
}

}  // namespace qavo::platform
