#include "platform/pdf_pages.h"

#include <algorithm>
#include <cctype>

#include "platform/cairo/cairo_module.h"

namespace qavo::platform {

PaperSize paper_from_name(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "a4" ? PaperSize::kA4 : PaperSize::kLetter;
}

std::string render_pdf(const Sheets& sheets, PaperSize paper, std::string& pdf,
                       const std::vector<VectorPage>& after) {
  pdf.clear();
  std::string error;
  const CairoModule* module = cairo_module(error);
  if (!module) return error;
  const double width = paper == PaperSize::kA4 ? 595.28 : 612.0;
  const double height = paper == PaperSize::kA4 ? 841.89 : 792.0;
  return module->sheets_pdf(sheets, width, height, after, pdf);
}

namespace {

// The next code point of a UTF-8 line; a broken sequence is one character.
char32_t next_code_point(const std::string& s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = more == 3   ? (lead & 0x07u)
                : more == 2 ? (lead & 0x0Fu)
                : more == 1 ? (lead & 0x1Fu)
                            : lead;
  while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

}  // namespace

std::string render_pdf(const std::vector<std::vector<std::string>>& utf8_sheets, PaperSize paper,
                       std::string& pdf, const std::vector<VectorPage>& after) {
  Sheets sheets;
  for (std::size_t s = 0; s < utf8_sheets.size(); ++s) {
    if (s > 0) sheets.new_sheet();
    for (const std::string& line : utf8_sheets[s]) {
      for (std::size_t i = 0; i < line.size();) sheets.add(next_code_point(line, i));
      sheets.close_line();
    }
  }
  return render_pdf(sheets, paper, pdf, after);
}

}  // namespace qavo::platform
