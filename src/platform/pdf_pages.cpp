#include "platform/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>

namespace qavo::platform {

namespace {

// Points (1/72 in.). A sheet holds 66 lines of 6 lines to the inch, as the
// continuous paper the report's page lengths were laid out for; 80 columns
// of the 10-point font take 6.7 in., inside both papers' widths.
constexpr double kFontSize = 10.0;
constexpr double kLineHeight = 11.0;
constexpr int kLeftMarginColumns = 9;  // 3/4 in.
constexpr double kTopMargin = 36.0;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Each run of characters between blanks is placed at its own column, so a
// reader gets the columns back exactly as the printer laid them out.
void show_line(cairo_t* cr, const std::string& utf8, double baseline, double advance) {
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (utf8[i] == ' ') {
      ++column;
      ++i;
      continue;
    }
    const std::size_t run_start = i;
    const std::size_t run_column = column;
    while (i < utf8.size() && utf8[i] != ' ') {
      // Count characters, not bytes: continuation bytes take no column.
      if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++column;
      ++i;
    }
    const std::string run = utf8.substr(run_start, i - run_start);
    cairo_move_to(cr, static_cast<double>(kLeftMarginColumns + run_column) * advance, baseline);
    cairo_show_text(cr, run.c_str());
  }
}

}  // namespace

PaperSize paper_from_name(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "a4" ? PaperSize::kA4 : PaperSize::kLetter;
}

std::string render_pdf(const std::vector<std::vector<std::string>>& sheets, PaperSize paper,
                       std::string& pdf) {
  pdf.clear();
  const double width = paper == PaperSize::kA4 ? 595.28 : 612.0;
  const double height = paper == PaperSize::kA4 ? 841.89 : 792.0;
  const int lines_per_page =
      std::max(1, static_cast<int>((height - 2 * kTopMargin) / kLineHeight));
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &pdf, width, height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "QAVO");
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  cairo_text_extents_t cell{};
  cairo_text_extents(cr, "M", &cell);
  const double advance = cell.x_advance;
  const std::vector<std::vector<std::string>> one_blank_sheet(1);
  const auto& pages = sheets.empty() ? one_blank_sheet : sheets;
  // A sheet longer than the paper runs on to another page, as it would on a
  // printer; an empty sheet is an empty page.
  for (const auto& sheet : pages) {
    std::size_t start = 0;
    do {
      const std::size_t end =
          std::min(sheet.size(), start + static_cast<std::size_t>(lines_per_page));
      for (std::size_t i = start; i < end; ++i) {
        show_line(cr, sheet[i], kTopMargin + font.ascent + static_cast<double>(i - start) * kLineHeight,
                  advance);
      }
      cairo_show_page(cr);
      start = end;
    } while (start < sheet.size());
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    pdf.clear();
    return std::string("the PDF could not be made: ") + cairo_status_to_string(status);
  }
  return "";
}

}  // namespace qavo::platform
