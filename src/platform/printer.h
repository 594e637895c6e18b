// The printer: plain text lines and form feeds, sent to a file or a command.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pdf_pages.h"

namespace qavo::platform {

// The process group of the print command that runs now, 0 when none: a
// signal that ends the program ends the command with it. Safe to call in a
// signal handler.
pid_t print_command_group();

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Output to a file (CP437 turned into UTF-8, appended) ... A file whose
  // name ends in ".pdf" is a PDF document instead, one page per sheet, made
  // anew by each report (written beside and renamed into place).
  void to_file(std::string path) { file_path_ = std::move(path); command_.clear(); }
  // The printer file, "" when printing to a command.
  const std::string& file_path() const { return file_path_; }
  void set_paper(PaperSize paper) { paper_ = paper; }
  PaperSize paper() const { return paper_; }
  // A text file made anew by each report instead of appended to (exports);
  // "-" is then standard output.
  void replace_whole_file(bool replace) { replace_ = replace; }
  bool is_pdf() const;
  // ... or piped to a print command (bytes as they are).
  void to_command(std::string command) { command_ = std::move(command); file_path_.clear(); }

  // Opens the output for one report; returns an error text or "".
  [[nodiscard]] std::string open();
  void line(const std::string& text);  // one line, then a line end
  void form_feed();
  // A whole printout at once: lines ending in line ends, form feeds kept.
  // Returns an error text or "".
  [[nodiscard]] std::string write(const std::string& text);
  // Closes the output; returns an error text or "".
  [[nodiscard]] std::string close();
  // A whole printout sent in one go: open, write, close. The first error
  // text, or "".
  [[nodiscard]] std::string send(const std::string& text);
  // The same, with pages of drawings after the printout's sheets when the
  // output is a PDF (a text printer has no use for them).
  [[nodiscard]] std::string send(const std::string& text, std::vector<VectorPage> drawings);
  bool is_open() const { return out_ != nullptr || collecting_; }

 private:
  std::string file_path_;
  std::string command_;
  // The print command: started in a group of its own, its standard input
  // the pipe out_ writes to; ended by closing the pipe and waiting for it
  // (its wait status, or -1).
  std::string start_command();
  int end_command();

  std::FILE* out_ = nullptr;
  bool piped_ = false;
  pid_t child_ = 0;
  // A printer file is appended to: where this printout began, so that one
  // that fails is taken off again, and whether a write failed.
  std::string open_path_;
  long append_start_ = -1;
  bool failed_ = false;
  PaperSize paper_ = PaperSize::kLetter;
  bool replace_ = false;
  bool collecting_ = false;  // sheets kept for a file made whole at close
  Sheets sheets_;            // the sheets of a PDF
  std::string whole_text_;                        // the text file's bytes (not PDF)
  std::vector<VectorPage> drawings_;                // after the sheets of a PDF
};

}  // namespace qavo::platform
