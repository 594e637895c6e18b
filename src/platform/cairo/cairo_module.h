// The drawing module: everything QAVO draws through cairo (the printed
// sheets as PDF, the drawings as PDF or SVG) lives in qavo-cairo.so, which
// the program opens only when it makes such a file, so that no other run
// loads cairo and the libraries it needs. Program and module are built
// together from one tree; the number in the entry's name refuses a module
// left over from another build.
#pragma once

#include <string>
#include <vector>

#include "platform/pdf_pages.h"
#include "platform/vector_pages.h"

namespace qavo::platform {

struct CairoModule {
  // Sheets on pages of width x height points, one page a sheet (more for a
  // sheet longer than the paper). Error text or "". Vector pages may follow
  // the sheets in the same document.
  std::string (*sheets_pdf)(const Sheets& sheets, double width, double height,
                            const std::vector<VectorPage>& after, std::string& pdf);
  std::string (*vector_pdf)(const std::vector<VectorPage>& pages, std::string& pdf);
  std::string (*vector_svg)(const std::vector<VectorPage>& pages, std::string& svg);
};

// In the module: the functions above.
std::string sheets_pdf(const Sheets& sheets, double width, double height,
                       const std::vector<VectorPage>& after, std::string& pdf);
std::string vector_pdf(const std::vector<VectorPage>& pages, std::string& pdf);
std::string vector_svg(const std::vector<VectorPage>& pages, std::string& svg);

// In the program: the module, opened on first use and kept for the rest of
// the run; nullptr with the reason in error when it cannot be had.
const CairoModule* cairo_module(std::string& error);

}  // namespace qavo::platform

#define QAVO_CAIRO_MODULE_NAME "qavo-cairo.so"
#define QAVO_CAIRO_MODULE_ENTRY "qavo_cairo_module_3"
