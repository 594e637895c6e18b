// The 80 x 25 text screen the program draws on: the truth that the terminal
// presenter and the headless dumps both read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qavo::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// One character cell: a code page 437 character and a PC attribute byte
// (background * 16 + foreground, bit 7 = blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Rows and columns count from 1, as every screen layout of the program does.
  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  // Cell by linear index 0..1999 (row-major), for output that wraps past column 80.
  Cell& cell(int linear) { return cells_[static_cast<std::size_t>(linear)]; }
  const Cell& cell(int linear) const { return cells_[static_cast<std::size_t>(linear)]; }

  void clear(std::uint8_t attr);

  void set_cursor(int row, int col);
  void show_cursor(bool visible) { cursor_visible_ = visible; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }

  // 25 lines of exactly 80 characters, CP437 shown as Unicode (UTF-8), each
  // line ended by '\n'.
  std::string dump_text() const;
  // 25 lines of 160 characters: each cell's attribute as two lower-case hex digits.
  std::string dump_attrs() const;
  // The text of one row (UTF-8), for targeted checks in tests.
  std::string row_text(int row) const;

 private:
  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
  }
  std::array<Cell, kScreenCells> cells_{};
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_visible_ = false;
};

}  // namespace qavo::platform
