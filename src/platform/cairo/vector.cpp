// The drawings through cairo.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>

#include "platform/cairo/cairo_module.h"
#include "platform/cairo/output.h"

namespace qavo::platform {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";

void set_colour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }


}  // namespace

void draw_vector_page(cairo_t* cr, const VectorPage& page) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const VectorLine& l : page.lines) {
    set_colour(cr, l.colour);
    cairo_set_line_width(cr, l.width);
    if (l.dashed) {
      const double dashes[] = {3.0, 2.0};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
    cairo_stroke(cr);
    if (l.dashed) cairo_set_dash(cr, nullptr, 0, 0);
  }
  for (const VectorMark& m : page.marks) {
    set_colour(cr, m.colour);
    const double h = m.size / 2;
    switch (m.shape) {
      case MarkShape::kDiamond:
        // Left open: the fill closes it, where closing would add a move
        // back to the start, two more numbers to write for every mark.
        cairo_move_to(cr, m.x, m.y - h);
        cairo_line_to(cr, m.x + h, m.y);
        cairo_line_to(cr, m.x, m.y + h);
        cairo_line_to(cr, m.x - h, m.y);
        break;
      case MarkShape::kDisc:
        cairo_new_sub_path(cr);
        cairo_arc(cr, m.x, m.y, h, 0, 6.283185307179586);
        break;
      case MarkShape::kSquare:
        cairo_rectangle(cr, m.x - h, m.y - h, m.size, m.size);
        break;
    }
    cairo_fill(cr);
  }
  for (const VectorText& t : page.texts) {
    if (t.utf8.empty()) continue;
    set_colour(cr, t.colour);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    double x = t.x;
    if (t.align != Align::kLeft) {
      cairo_text_extents_t extents{};
      cairo_text_extents(cr, t.utf8.c_str(), &extents);
      x -= t.align == Align::kCentre ? extents.x_advance / 2 : extents.x_advance;
    }
    cairo_move_to(cr, x, t.y);
    cairo_show_text(cr, t.utf8.c_str());
  }
}

std::string vector_pdf(const std::vector<VectorPage>& pages, std::string& pdf) {
  pdf.clear();
  const VectorPage blank;
  const VectorPage& first = pages.empty() ? blank : pages.front();
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_bytes, &pdf, first.width, first.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "QAVO");
  cairo_t* cr = cairo_create(surface);
  for (const VectorPage& page : pages) {
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    draw_vector_page(cr, page);
    cairo_show_page(cr);
  }
  if (pages.empty()) cairo_show_page(cr);
  return finish(cr, surface, pdf, "PDF");
}

std::string vector_svg(const std::vector<VectorPage>& pages, std::string& svg) {
  svg.clear();
  double width = 1, height = 0;
  for (const VectorPage& page : pages) {
    width = std::max(width, page.width);
    height += page.height;
  }
  height = std::max(height, 1.0);
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_bytes, &svg, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  double top = 0;
  for (const VectorPage& page : pages) {
    cairo_save(cr);
    cairo_translate(cr, 0, top);
    draw_vector_page(cr, page);
    cairo_restore(cr);
    top += page.height;
  }
  return finish(cr, surface, svg, "SVG");
}

}  // namespace qavo::platform
