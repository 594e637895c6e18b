#include "shell/screen_ops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/numbers.h"

namespace qavo::shell {

void fast_output(platform::Screen& screen, int page, const std::string& text, int row, int col,
                 std::uint8_t attr) {
  if (page < 0 || page > 3 || text.empty()) return;
  // The part of the text on the screen, in one run of cells.
  const long start = static_cast<long>(row - 1) * platform::kScreenCols + (col - 1);
  const long from = std::max(start, 0L);
  const long to =
      std::min(start + static_cast<long>(text.size()), static_cast<long>(platform::kScreenCells));
  if (from >= to) return;
  platform::Cell* cell = &screen.cell(static_cast<int>(from));
  const char* c = text.data() + (from - start);
  long left = to - from;
  if constexpr (std::endian::native == std::endian::little && sizeof(platform::Cell) == 2) {
    // Sixteen cells at a time, each its character and the attribute as one
    // 16-bit word: a loop the compiler makes into a few vector steps.
    const auto high = static_cast<std::uint16_t>(attr << 8);
    for (; left >= 16; left -= 16, c += 16, cell += 16) {
      std::uint16_t words[16];
      for (int k = 0; k < 16; ++k)
        words[k] = static_cast<std::uint16_t>(high | static_cast<std::uint8_t>(c[k]));
      std::memcpy(static_cast<void*>(cell), words, sizeof words);
    }
  }
  for (; left > 0; --left, ++c, ++cell) *cell = platform::Cell{static_cast<std::uint8_t>(*c), attr};
}

void print_at(SharedContext& ctx, int row, int col, const std::string& text) {
  fast_output(ctx.screen(), 0, text, row, col, ctx.Attr);
}

void print_attr(SharedContext& ctx, int row, int col, const std::string& text,
                std::uint8_t attr) {
  fast_output(ctx.screen(), 0, text, row, col, attr);
}

void clear_area(SharedContext& ctx, int first_row, int last_row, int col, int width) {
  if (width <= 0) return;
  // As printing a row of blanks at each row would, wrapping past column 80:
  // the first row's blanks are made once and copied to the others.
  const platform::Cell blank{' ', ctx.Attr};
  platform::Screen& screen = ctx.screen();
  const platform::Cell* made = nullptr;
  int made_length = 0;
  for (int row = first_row; row <= last_row; ++row) {
    const int start = (row - 1) * platform::kScreenCols + (col - 1);
    const int from = std::max(start, 0);
    const int to = std::min(start + width, platform::kScreenCells);
    if (from >= to) continue;
    platform::Cell* cells = &screen.cell(from);
    const int length = to - from;
    if (made != nullptr && length <= made_length &&
        (made + made_length <= cells || cells + length <= made)) {
      std::memcpy(static_cast<void*>(cells), made,
                  static_cast<std::size_t>(length) * sizeof(platform::Cell));
    } else {
      fill_cells(cells, length, blank);
      made = cells;
      made_length = length;
    }
  }
}

void clear_screen(SharedContext& ctx) {
  ctx.screen().clear(ctx.AttrNormal);
  ctx.screen().set_cursor(1, 1);
}

void new_screen(SharedContext& ctx) {
  ctx.screen().clear(ctx.Attr);
  draw_frame(ctx.screen(), Rect{1, 1, 24, 80}, 2, ctx.Attr);
}

int centre_column_even(int length) {
  return base::round_half_even(static_cast<float>(80 - length) / 2.0f);
}

int centre_column_truncated(int length) {
  return static_cast<int>(std::trunc(static_cast<float>(80 - length) * 0.5f));
}

void show_centred(SharedContext& ctx, int row, const std::string& text, std::uint8_t attr) {
  int col = centre_column_even(static_cast<int>(text.size()));
  if (col < 1) col = 1;
  print_attr(ctx, row, col, text, attr);
}

}  // namespace qavo::shell
