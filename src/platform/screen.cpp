#include "platform/screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace qavo::platform {

Screen::Screen() { clear(0x07); }

void Screen::clear(std::uint8_t attr) { cells_.fill(Cell{' ', attr}); }

void Screen::set_cursor(int row, int col) {
  cursor_row_ = std::clamp(row, 1, kScreenRows);
  cursor_col_ = std::clamp(col, 1, kScreenCols);
}

std::string Screen::row_text(int row) const {
  std::string out;
  for (int col = 1; col <= kScreenCols; ++col) append_utf8(out, cp437_to_unicode(at(row, col).ch));
  return out;
}

std::string Screen::dump_text() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += row_text(row);
    out.push_back('\n');
  }
  return out;
}

std::string Screen::dump_attrs() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(kScreenRows * (2 * kScreenCols + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::uint8_t a = at(row, col).attr;
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace qavo::platform
