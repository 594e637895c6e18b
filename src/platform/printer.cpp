#include "platform/printer.h"

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace qavo::platform {

Printer::~Printer() { close(); }

std::string Printer::open() {
  if (out_) return "";
  if (!command_.empty()) {
    out_ = ::popen(command_.c_str(), "w");
    piped_ = true;
    if (!out_) return "cannot start the print command: " + std::string(std::strerror(errno));
  } else {
    const std::string path = file_path_.empty() ? std::string("QAVO.PRN") : file_path_;
    out_ = std::fopen(path.c_str(), "a");
    piped_ = false;
    if (!out_) return path + ": " + std::strerror(errno);
  }
  return "";
}

void Printer::line(const std::string& text) {
  if (!out_) return;
  const std::string out = piped_ ? text : cp437_to_utf8(text);
  std::fputs(out.c_str(), out_);
  std::fputc('\n', out_);
}

void Printer::form_feed() {
  if (out_) std::fputc('\f', out_);
}

std::string Printer::close() {
  if (!out_) return "";
  int rc = 0;
  if (piped_) {
    rc = ::pclose(out_);
  } else {
    rc = std::fclose(out_);
  }
  out_ = nullptr;
  return rc == 0 ? "" : "the printer output could not be completed";
}

}  // namespace qavo::platform
