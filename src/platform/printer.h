// The printer: plain text lines and form feeds, sent to a file or a command.
#pragma once

#include <cstdio>
#include <string>

namespace qavo::platform {

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Output to a file (CP437 turned into UTF-8) ...
  void to_file(std::string path) { file_path_ = std::move(path); command_.clear(); }
  // ... or piped to a print command (bytes as they are).
  void to_command(std::string command) { command_ = std::move(command); file_path_.clear(); }

  // Opens the output for one report; returns an error text or "".
  std::string open();
  void line(const std::string& text);  // one line, then a line end
  void form_feed();
  // Closes the output; returns an error text or "".
  std::string close();
  bool is_open() const { return out_ != nullptr; }

 private:
  std::string file_path_;
  std::string command_;
  std::FILE* out_ = nullptr;
  bool piped_ = false;
};

}  // namespace qavo::platform
