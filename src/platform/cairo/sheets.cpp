// Printed sheets drawn through cairo: one page per sheet, the lines in a
// monospaced font that has the box-drawing characters.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cairo/cairo_module.h"
#include "platform/cairo/output.h"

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

// The font face lives as long as the program: fontconfig's match is made once.
cairo_font_face_t* font_face() {
  static cairo_font_face_t* const face =
      cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  return face;
}

struct Glyph {
  unsigned long index = kUnknown;
  double advance = 0;
  static constexpr unsigned long kUnknown = ~0UL;
};

// Glyphs by code point, each looked up once: the face and its size never
// change. The sheets are CP437 turned into Unicode, all in the Basic
// Multilingual Plane; anything beyond it is looked up each time.
class Glyphs {
 public:
  Glyph get(cairo_scaled_font_t* font, char32_t cp) {
    if (cp < kCached) {
      if (known_.empty()) known_.resize(kCached);
      Glyph& glyph = known_[cp];
      if (glyph.index == Glyph::kUnknown) glyph = look_up(font, cp);
      return glyph;
    }
    return look_up(font, cp);
  }

 private:
  static constexpr char32_t kCached = 0x10000;

  static Glyph look_up(cairo_scaled_font_t* font, char32_t cp) {
    std::string utf8;
    append_utf8(utf8, cp);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    Glyph glyph{0, 0};
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
      glyph.index = glyphs[0].index;
      cairo_text_extents_t extents{};
      cairo_scaled_font_glyph_extents(font, glyphs, 1, &extents);
      glyph.advance = extents.x_advance;
    }
    cairo_glyph_free(glyphs);
    return glyph;
  }

  static void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::vector<Glyph> known_;
};

// A point as cairo keeps its current point: in 1/256 units.
double on_point_grid(double v) { return std::nearbyint(v * 256.0) / 256.0; }

// Each run of characters between blanks starts at its own column, so a
// reader gets the columns back exactly as the printer laid them out. The
// glyphs go where drawing each run from its column would put them: the
// run's start on cairo's point grid, its characters one advance after
// another.
void add_line(cairo_scaled_font_t* font, Glyphs& known, std::vector<cairo_glyph_t>& glyphs,
              std::u32string_view line, double baseline, double cell) {
  const double y = on_point_grid(baseline);
  std::size_t column = kLeftMarginColumns;
  double x = 0;
  bool in_run = false;
  for (const char32_t c : line) {
    if (c == U' ') {
      ++column;
      in_run = false;
      continue;
    }
    if (!in_run) x = on_point_grid(static_cast<double>(column) * cell);
    in_run = true;
    const Glyph glyph = known.get(font, c);
    glyphs.push_back({glyph.index, x, y});
    x += glyph.advance;
    ++column;
  }
}

// A page: `rows` lines of the sheets from line `first`. A sheet longer than
// the paper runs on to another page, as it would on a printer; an empty
// sheet is an empty page.
struct Page {
  std::size_t first = 0, rows = 0;
};

std::vector<Page> pages_of(const Sheets& sheets, std::size_t lines_per_page) {
  std::vector<Page> pages;
  for (std::size_t s = 0; s < sheets.sheet_count(); ++s) {
    std::size_t start = sheets.first_line(s);
    const std::size_t end = sheets.past_line(s);
    do {
      const std::size_t rows = std::min(end - start, lines_per_page);
      pages.push_back({start, rows});
      start += rows;
    } while (start < end);
  }
  return pages;
}

}  // namespace

std::string sheets_pdf(const Sheets& sheets, double width, double height,
                       const std::vector<VectorPage>& after, std::string& pdf) {
  static Glyphs known;
  pdf.clear();
  const std::size_t lines_per_page = static_cast<std::size_t>(
      std::max(1, static_cast<int>((height - 2 * kTopMargin) / kLineHeight)));
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &pdf, width, height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "QAVO");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, font_face());
  cairo_set_font_size(cr, kFontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_font_extents_t extents{};
  cairo_scaled_font_extents(font, &extents);
  cairo_text_extents_t cell{};
  cairo_scaled_font_text_extents(font, "M", &cell);
  const double advance = cell.x_advance;
  const auto baseline = [&](std::size_t row) {
    return kTopMargin + extents.ascent + static_cast<double>(row) * kLineHeight;
  };

  std::vector<cairo_glyph_t> glyphs;
  // A page is drawn in one call with the glyphs of all its lines.
  for (const Page& page : pages_of(sheets, lines_per_page)) {
    for (std::size_t row = 0; row < page.rows; ++row)
      add_line(font, known, glyphs, sheets.line(page.first + row), baseline(row), advance);
    if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    glyphs.clear();
    cairo_show_page(cr);
  }
  for (const VectorPage& page : after) {
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    cairo_save(cr);
    draw_vector_page(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  return finish(cr, surface, pdf, "PDF");
}

}  // namespace qavo::platform
