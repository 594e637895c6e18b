#include "shell/window_store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qavo::shell {

namespace {

// Bytes of the slot table at the start of the area: the area size and the
// slot count (two bytes each), then a position/length pair per slot.
int table_bytes(int slot_count) { return 4 + 4 * slot_count; }

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameChars kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDouble{201, 187, 200, 188, 205, 186};

bool on_screen(int row, int col) {
  return row >= 1 && row <= platform::kScreenRows && col >= 1 && col <= platform::kScreenCols;
}

// A stored cell is its character byte, then its attribute byte: the cells of
// a screen row, so a row is copied in and out whole.
static_assert(sizeof(platform::Cell) == 2 && offsetof(platform::Cell, ch) == 0 &&
              offsetof(platform::Cell, attr) == 1 && std::is_trivially_copyable_v<platform::Cell>);

// The columns of the rectangle that are on the screen, as the offset of the
// first from rect.left and their count (0 when none); a row off the screen
// has none.
std::pair<int, int> on_screen_columns(const Rect& rect) {
  const int first = std::max(rect.left, 1);
  const int last = std::min(rect.right, platform::kScreenCols);
  return {first - rect.left, std::max(0, last - first + 1)};
}

bool row_on_screen(int row) { return row >= 1 && row <= platform::kScreenRows; }

void put(platform::Screen& screen, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (on_screen(row, col)) screen.at(row, col) = platform::Cell{ch, attr};
}

}  // namespace

void fill_cells(platform::Cell* first, int count, platform::Cell value) {
  // A block of sixteen cells copied as one: stores the compiler makes wide,
  // where a cell at a time is two byte stores.
  std::array<platform::Cell, 16> block;
  block.fill(value);
  for (; count >= 16; count -= 16, first += 16) std::memcpy(first, block.data(), sizeof block);
  for (; count > 0; --count, ++first) *first = value;
}

void draw_frame(platform::Screen& screen, const Rect& r, int style, std::uint8_t attr) {
  if (style == 0) return;
  const FrameChars& f = style == 1 ? kSingle : kDouble;
  // The top and bottom lines as runs of cells, cut at the screen's edges.
  const int first = std::max(r.left + 1, 1), last = std::min(r.right - 1, platform::kScreenCols);
  if (first <= last) {
    for (const int row : {r.top, r.bottom})
      if (row >= 1 && row <= platform::kScreenRows)
        fill_cells(&screen.at(row, first), last - first + 1, platform::Cell{f.horizontal, attr});
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(screen, row, r.left, f.vertical, attr);
    put(screen, row, r.right, f.vertical, attr);
  }
  put(screen, r.top, r.left, f.top_left, attr);
  put(screen, r.top, r.right, f.top_right, attr);
  put(screen, r.bottom, r.left, f.bottom_left, attr);
  put(screen, r.bottom, r.right, f.bottom_right, attr);
}

int WindowStore::call(platform::Screen& screen, int function, const Rect& rect, int slot,
                      int style_or_size, std::uint8_t attr) {
  switch (function) {
    case kWindowSetUp:
      return set_up(style_or_size, slot);
    case kWindowSave:
      return save(screen, rect, slot, style_or_size, attr);
    case kWindowRestore:
      return restore(screen, rect, slot);
    case kWindowFrameOnly:
      if (area_.empty()) return kWindowNoStore;
      if (rect.rows() <= 0 || rect.cols() <= 0) return kWindowEmptyRectangle;
      draw_frame(screen, rect, style_or_size, attr);
      return kWindowOk;
    default:
      return area_.empty() ? kWindowNoStore : kWindowBadFunction;
  }
}

int WindowStore::set_up(int size, int slot_count) {
  if (slot_count <= 0) return kWindowBadSlot;
  if (size < 1024) return kWindowNoRoom;
  area_.assign(static_cast<std::size_t>(size), 0);
  slots_.assign(static_cast<std::size_t>(slot_count), SlotEntry{});
  slots_[0].position = table_bytes(slot_count) + 1;
  return kWindowOk;
}

int WindowStore::save(platform::Screen& screen, const Rect& rect, int slot, int style,
                      std::uint8_t attr) {
  if (area_.empty()) return kWindowNoStore;
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return kWindowBadSlot;
  if (rect.rows() <= 0 || rect.cols() <= 0) return kWindowEmptyRectangle;
  const int n = rect.rows() * rect.cols() * 2;
  SlotEntry& entry = slots_[static_cast<std::size_t>(slot - 1)];
  if (entry.position == 0) return kWindowSlotHasNoPosition;
  if (entry.position + n - 1 > size()) return kWindowNoRoom;

  if (n > entry.length) {
    // The slot grows: every higher slot that has data moves up by the difference.
    const int grow = n - entry.length;
    int last_end = entry.position + entry.length - 1;
    for (std::size_t s = static_cast<std::size_t>(slot); s < slots_.size(); ++s)
      if (slots_[s].position > 0) last_end = slots_[s].position + slots_[s].length - 1;
    if (last_end + grow > size()) return kWindowNoRoom;
    const int from = entry.position + entry.length;  // first byte of the higher slots
    if (last_end >= from) {
      std::memmove(&area_[static_cast<std::size_t>(from - 1 + grow)],
                   &area_[static_cast<std::size_t>(from - 1)],
                   static_cast<std::size_t>(last_end - from + 1));
    }
    for (std::size_t s = static_cast<std::size_t>(slot); s < slots_.size(); ++s)
      if (slots_[s].position > 0) slots_[s].position += grow;
    entry.length = n;
  }
  if (static_cast<std::size_t>(slot) < slots_.size()) {
    SlotEntry& next = slots_[static_cast<std::size_t>(slot)];
    if (next.position == 0) next.position = entry.position + entry.length;
  }

  // Off the screen a cell is stored as a blank in the normal attribute.
  const auto row_bytes = static_cast<std::size_t>(rect.cols()) * 2;
  std::uint8_t* at = &area_[static_cast<std::size_t>(entry.position - 1)];
  const auto [skip, columns] = on_screen_columns(rect);
  for (int row = rect.top; row <= rect.bottom; ++row, at += row_bytes) {
    const int count = row_on_screen(row) ? columns : 0;
    if (count < rect.cols()) {
      for (std::size_t k = 0; k < row_bytes; k += 2) {
        at[k] = ' ';
        at[k + 1] = 0x07;
      }
    }
    if (count > 0)
      std::memcpy(at + 2 * skip, &screen.at(row, rect.left + skip),
                  static_cast<std::size_t>(count) * 2);
  }
  draw_frame(screen, rect, style, attr);
  return kWindowOk;
}

int WindowStore::restore(platform::Screen& screen, const Rect& rect, int slot) {
  if (area_.empty()) return kWindowNoStore;
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return kWindowBadSlot;
  if (rect.rows() <= 0 || rect.cols() <= 0) return kWindowEmptyRectangle;
  const int n = rect.rows() * rect.cols() * 2;
  const SlotEntry& entry = slots_[static_cast<std::size_t>(slot - 1)];
  if (n > entry.length || entry.position == 0) return kWindowSlotTooSmall;
  const auto row_bytes = static_cast<std::size_t>(rect.cols()) * 2;
  const std::uint8_t* at = &area_[static_cast<std::size_t>(entry.position - 1)];
  const auto [skip, columns] = on_screen_columns(rect);
  for (int row = rect.top; row <= rect.bottom; ++row, at += row_bytes) {
    const int count = row_on_screen(row) ? columns : 0;
    if (count > 0)
      std::memcpy(&screen.at(row, rect.left + skip), at + 2 * skip,
                  static_cast<std::size_t>(count) * 2);
  }
  return kWindowOk;
}

int WindowStore::slot_position(int slot) const {
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return 0;
  return slots_[static_cast<std::size_t>(slot - 1)].position;
}

int WindowStore::slot_length(int slot) const {
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return 0;
  return slots_[static_cast<std::size_t>(slot - 1)].length;
}

}  // namespace qavo::shell
