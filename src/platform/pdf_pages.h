// Printed sheets rendered as a PDF document: one page per sheet, the lines
// in a monospaced font that has the box-drawing characters.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vector_pages.h"

namespace qavo::platform {

enum class PaperSize { kLetter, kA4 };

// A printout's sheets as the characters of its lines, kept in one piece so
// that a long printout costs no allocation a line: every line's characters
// one after another, where each line ends, and the first line of each sheet.
// There is always a sheet, the one lines are added to.
class Sheets {
 public:
  void add(char32_t c) { text_.push_back(c); }
  // Adds bytes as the characters a table gives for them.
  void add(std::string_view bytes, const std::array<char32_t, 256>& characters) {
    const std::size_t at = text_.size();
    text_.resize(at + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
      text_[at + i] = characters[static_cast<unsigned char>(bytes[i])];
  }
  // Ends the line of the characters added since the last.
  void close_line() { line_ends_.push_back(text_.size()); }
  void new_sheet() { sheet_starts_.push_back(line_ends_.size()); }
  // Characters added since the last line ended.
  bool line_open() const { return text_.size() > (line_ends_.empty() ? 0 : line_ends_.back()); }
  // Takes off the last sheet when it has no lines and is not the only one.
  void drop_empty_last_sheet() {
    if (sheet_starts_.size() > 1 && sheet_starts_.back() == line_ends_.size())
      sheet_starts_.pop_back();
  }

  std::size_t sheet_count() const { return sheet_starts_.size(); }
  std::size_t line_count() const { return line_ends_.size(); }
  // Lines [first_line(s), past_line(s)) are those of sheet s.
  std::size_t first_line(std::size_t sheet) const { return sheet_starts_[sheet]; }
  std::size_t past_line(std::size_t sheet) const {
    return sheet + 1 < sheet_starts_.size() ? sheet_starts_[sheet + 1] : line_ends_.size();
  }
  std::u32string_view line(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : line_ends_[i - 1];
    return std::u32string_view(text_).substr(start, line_ends_[i] - start);
  }

 private:
  std::u32string text_;
  std::vector<std::size_t> line_ends_;
  std::vector<std::size_t> sheet_starts_{0};
};

// The vector pages `after`, if any, follow the sheets in the same document.
// Returns the PDF bytes in pdf, or an error text when the document could not
// be made.
[[nodiscard]] std::string render_pdf(const Sheets& sheets, PaperSize paper, std::string& pdf,
                                     const std::vector<VectorPage>& after = {});
// The same for sheets of UTF-8 lines; a broken sequence is one character.
[[nodiscard]] std::string render_pdf(const std::vector<std::vector<std::string>>& sheets,
                                     PaperSize paper, std::string& pdf,
                                     const std::vector<VectorPage>& after = {});

// The paper named in a setting: "a4" (either case) is A4, anything else Letter.
PaperSize paper_from_name(const std::string& name);

}  // namespace qavo::platform
