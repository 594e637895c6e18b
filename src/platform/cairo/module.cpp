#include "platform/cairo/cairo_module.h"

extern "C" __attribute__((visibility("default"))) const qavo::platform::CairoModule*
qavo_cairo_module_3() {
  static const qavo::platform::CairoModule module{
      qavo::platform::sheets_pdf, qavo::platform::vector_pdf, qavo::platform::vector_svg};
  return &module;
}
