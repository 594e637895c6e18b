// The saved-window store: a fixed area of bytes holding up to a few slots of
// saved screen rectangles, laid out one after the other behind a slot table.
// It reports its problems as status codes and never stops the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace qavo::shell {

// Functions of the window call.
enum WindowFunction : int {
  kWindowSetUp = 0,
  kWindowSave = 1,
  kWindowRestore = 2,
  kWindowFrameOnly = 4,
};

// Status codes of the window call.
enum WindowStatus : int {
  kWindowOk = 0,
  kWindowNoStore = 1,
  kWindowBadSlot = 2,
  kWindowSlotTooSmall = 3,
  kWindowSlotHasNoPosition = 4,
  kWindowNoRoom = 5,
  kWindowBadFunction = 10,
  kWindowEmptyRectangle = 11,
};

struct Rect {
  int top = 1, left = 1, bottom = 1, right = 1;
  int rows() const { return bottom - top + 1; }
  int cols() const { return right - left + 1; }
};

// Draws a frame on a rectangle's border: style 0 none, 1 single, other double.
void draw_frame(platform::Screen& screen, const Rect& rect, int style, std::uint8_t attr);

// Sets count cells from first to value, sixteen at a time.
void fill_cells(platform::Cell* first, int count, platform::Cell value);

class WindowStore {
 public:
  // The window call. style_or_size carries the frame style, or the store size
  // for set-up; slot carries the slot count for set-up.
  int call(platform::Screen& screen, int function, const Rect& rect, int slot, int style_or_size,
           std::uint8_t attr);

  int set_up(int size, int slot_count);
  int save(platform::Screen& screen, const Rect& rect, int slot, int style, std::uint8_t attr);
  int restore(platform::Screen& screen, const Rect& rect, int slot);

  // Slot table, for tests: position (1-based byte in the area, 0 = none) and length.
  int slot_position(int slot) const;
  int slot_length(int slot) const;
  int size() const { return static_cast<int>(area_.size()); }

 private:
  struct SlotEntry {
    int position = 0;
    int length = 0;
  };
  std::vector<std::uint8_t> area_;  // empty until set up
  std::vector<SlotEntry> slots_;    // index 0 = slot 1
};

}  // namespace qavo::shell
