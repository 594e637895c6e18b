// SCREENS.DAT records from anywhere: every screen either reads, and then lays
// out inside the window it is drawn in, or is the file's message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fittings/screens_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qavo::fittings;
  // One 800-byte record, held as record 1 (catalogue screen 1) and record
  // 10 (value screens 20 and 21): every reading of a record, at the cost of
  // one record (the seeds are the records of the real file).
  std::string record(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, kScreenRecordLength));
  std::string file(static_cast<std::size_t>(10 * kScreenRecordLength), ' ');
  file.replace(0, record.size(), record);
  file.replace(9 * kScreenRecordLength, record.size(), record);
  // A short record is a short file: the screens past its end are missing.
  file.resize(9 * kScreenRecordLength + record.size());
  ScreensData screens;
  screens.assign(std::move(file));
  std::string why;
  for (int s = 1; s <= 1; ++s) {
    const auto menu = screens.menu_screen(s, &why);
    if (!menu) {
      if (why.rfind("SCREENS.DAT ", 0) != 0) std::abort();
      continue;
    }
    // The title, the lines and the prompt stay inside the box (rows 9-21).
    if (menu->title_row() < 9 || menu->prompt_row() > 21 || menu->line_column() < 21 ||
        menu->first_line_row() + menu->line_count() - 1 > 21 || menu->line_count() > 12)
      std::abort();
  }
  for (int s = kFirstValueScreen; s <= kFirstValueScreen + 1; ++s) {
    const auto value = screens.value_screen(s, &why);
    if (!value) {
      if (why.rfind("SCREENS.DAT ", 0) != 0) std::abort();
      continue;
    }
    const int n = value->value_count();
    if (n < 1 || n > 4 || value->descriptor.fields.size() != static_cast<std::size_t>(n + 1)) std::abort();
    for (int m = 1; m <= n; ++m) {
      const int width = value->descriptor.fields[static_cast<std::size_t>(m - 1)].width;
      if (73 - value->prompt_offset() - width < 21 || width < 0) std::abort();
      (void)value->prompt(m);
    }
    int group = 0, number = 0;
    if (parse_fitting_code(value->description(), group, number) &&
        (group < 1 || group > 9 || number < 1 || number > 99))
      std::abort();
  }
  return 0;
}
