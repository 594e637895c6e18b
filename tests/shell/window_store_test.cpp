#include "shell/window_store.h"

#include <gtest/gtest.h>

#include "shell/screen_ops.h"

namespace qavo::shell {
namespace {

using platform::Screen;

// The store as start-up leaves it: slots sized 4000, 1920, 1120 and 160 bytes.
WindowStore reserved_store(Screen& screen) {
  WindowStore store;
  EXPECT_EQ(store.set_up(8000, 4), kWindowOk);
  const int rows[] = {25, 12, 7, 1};
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(store.save(screen, Rect{1, 1, rows[slot - 1], 80}, slot, 0, 0x07), kWindowOk);
  return store;
}

TEST(WindowStore, ReservationLaysSlotsOutBehindTheTable) {
  Screen screen;
  WindowStore store = reserved_store(screen);
  EXPECT_EQ(store.slot_length(1), 4000);
  EXPECT_EQ(store.slot_length(2), 1920);
  EXPECT_EQ(store.slot_length(3), 1120);
  EXPECT_EQ(store.slot_length(4), 160);
  EXPECT_EQ(store.slot_position(2), store.slot_position(1) + 4000);
  EXPECT_EQ(store.slot_position(3), store.slot_position(2) + 1920);
  EXPECT_EQ(store.slot_position(4), store.slot_position(3) + 1120);
}

TEST(WindowStore, GrowingASlotMovesOnlyTheSlotsAboveIt) {
  Screen screen;
  WindowStore store = reserved_store(screen);
  const int slot3 = store.slot_position(3), slot4 = store.slot_position(4);
  // 15 x 55 = 1650 bytes fits slot 2's 1920: nothing moves.
  EXPECT_EQ(store.save(screen, Rect{8, 20, 22, 74}, 2, 0, 0x07), kWindowOk);
  EXPECT_EQ(store.slot_position(3), slot3);
  EXPECT_EQ(store.slot_position(4), slot4);
  // 16 x 38 = 1216 bytes into slot 3 (1120): slot 4 moves up by 96 bytes, keeping its data.
  screen.at(1, 1) = platform::Cell{'Q', 0x4E};
  EXPECT_EQ(store.save(screen, Rect{1, 1, 1, 80}, 4, 0, 0x07), kWindowOk);
  screen.at(1, 1) = platform::Cell{' ', 0x07};
  EXPECT_EQ(store.save(screen, Rect{6, 40, 21, 77}, 3, 0, 0x07), kWindowOk);
  EXPECT_EQ(store.slot_length(3), 1216);
  EXPECT_EQ(store.slot_position(4), slot4 + 96);
  EXPECT_EQ(store.restore(screen, Rect{1, 1, 1, 80}, 4), kWindowOk);
  EXPECT_EQ(screen.at(1, 1), (platform::Cell{'Q', 0x4E}));
}

TEST(WindowStore, SaveDrawRestoreGivesBackEveryCell) {
  Screen screen;
  WindowStore store = reserved_store(screen);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      screen.at(row, col) = platform::Cell{static_cast<std::uint8_t>('A' + (row + col) % 26),
                                           static_cast<std::uint8_t>(row * 3 + col)};
  const std::string text = screen.dump_text(), attrs = screen.dump_attrs();
  const Rect box{6, 40, 17, 78};
  ASSERT_EQ(store.save(screen, box, 3, 1, 0x1F), kWindowOk);
  EXPECT_EQ(screen.at(6, 40).ch, 218);  // the frame was drawn
  for (int row = 7; row <= 16; ++row) fast_output(screen, 0, std::string(37, 'x'), row, 41, 0x70);
  ASSERT_EQ(store.restore(screen, box, 3), kWindowOk);
  EXPECT_EQ(screen.dump_text(), text);
  EXPECT_EQ(screen.dump_attrs(), attrs);
}

TEST(WindowStore, Refusals) {
  Screen screen;
  WindowStore unset;
  EXPECT_EQ(unset.save(screen, Rect{1, 1, 1, 1}, 1, 0, 0), kWindowNoStore);
  EXPECT_EQ(unset.call(screen, 7, Rect{1, 1, 1, 1}, 1, 0, 0), kWindowNoStore);

  WindowStore store;
  EXPECT_EQ(store.set_up(8000, 0), kWindowBadSlot);
  EXPECT_EQ(store.set_up(1023, 4), kWindowNoRoom);
  ASSERT_EQ(store.set_up(8000, 4), kWindowOk);
  EXPECT_EQ(store.save(screen, Rect{1, 1, 1, 1}, 5, 0, 0), kWindowBadSlot);
  EXPECT_EQ(store.save(screen, Rect{1, 1, 1, 1}, 3, 0, 0), kWindowSlotHasNoPosition);
  EXPECT_EQ(store.save(screen, Rect{2, 1, 1, 1}, 1, 0, 0), kWindowEmptyRectangle);
  EXPECT_EQ(store.save(screen, Rect{1, 5, 1, 4}, 1, 0, 0), kWindowEmptyRectangle);
  EXPECT_EQ(store.call(screen, 3, Rect{1, 1, 1, 1}, 1, 0, 0), kWindowBadFunction);
  // A slot that would run past the end of the area.
  EXPECT_EQ(store.save(screen, Rect{1, 1, 25, 80}, 1, 0, 0), kWindowOk);
  EXPECT_EQ(store.save(screen, Rect{1, 1, 25, 80}, 2, 0, 0), kWindowNoRoom);
}

TEST(WindowStore, RestoringMoreCellsThanTheSlotHoldsChangesNothing) {
  Screen screen;
  WindowStore store = reserved_store(screen);
  screen.at(2, 5) = platform::Cell{'Z', 0x12};
  const std::string before = screen.dump_text();
  EXPECT_EQ(store.restore(screen, Rect{1, 1, 2, 80}, 4), kWindowSlotTooSmall);
  EXPECT_EQ(screen.dump_text(), before);
}

TEST(WindowStore, FramesOfEachStyle) {
  Screen screen;
  draw_frame(screen, Rect{2, 3, 4, 4}, 1, 0x1F);  // two columns wide: corners only
  EXPECT_EQ(screen.at(2, 3).ch, 218);
  EXPECT_EQ(screen.at(2, 4).ch, 191);
  EXPECT_EQ(screen.at(3, 3).ch, 179);
  EXPECT_EQ(screen.at(4, 3).ch, 192);
  EXPECT_EQ(screen.at(4, 4).ch, 217);
  draw_frame(screen, Rect{10, 10, 12, 14}, 7, 0x1F);  // any style but 0 and 1 is double
  EXPECT_EQ(screen.at(10, 10).ch, 201);
  EXPECT_EQ(screen.at(10, 12).ch, 205);
  EXPECT_EQ(screen.at(11, 14).ch, 186);
  EXPECT_EQ(screen.at(11, 12).ch, ' ');  // the inside is not touched
  draw_frame(screen, Rect{20, 20, 22, 22}, 0, 0x1F);
  EXPECT_EQ(screen.at(20, 20).ch, ' ');
}

TEST(WindowStore, FramesCutAtTheScreensEdgesAsCellByCell) {
  // The frame's lines are drawn as runs of cells: the reference puts each
  // cell of the border alone, in the same order, dropping those off the screen.
  auto by_cells = [](Screen& screen, const Rect& r, std::uint8_t attr) {
    auto put = [&](int row, int col, std::uint8_t ch) {
      if (row >= 1 && row <= 25 && col >= 1 && col <= 80) screen.at(row, col) = {ch, attr};
    };
    for (int col = r.left + 1; col < r.right; ++col) {
      put(r.top, col, 196);
      put(r.bottom, col, 196);
    }
    for (int row = r.top + 1; row < r.bottom; ++row) {
      put(row, r.left, 179);
      put(row, r.right, 179);
    }
    put(r.top, r.left, 218);
    put(r.top, r.right, 191);
    put(r.bottom, r.left, 192);
    put(r.bottom, r.right, 217);
  };
  const Rect rects[] = {{8, 20, 22, 74}, {1, 1, 25, 80},  {-3, -5, 4, 6},  {20, 70, 30, 95},
                        {0, 0, 26, 81},  {5, 5, 5, 40},   {3, 9, 17, 9},   {12, 30, 12, 30},
                        {2, 79, 6, 80},  {26, 1, 30, 80}, {1, 81, 25, 90}, {4, 10, 9, 11}};
  for (const Rect& r : rects) {
    Screen drawn, reference;
    draw_frame(drawn, r, 1, 0x1E);
    by_cells(reference, r, 0x1E);
    EXPECT_EQ(drawn.dump_text(), reference.dump_text())
        << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    EXPECT_EQ(drawn.dump_attrs(), reference.dump_attrs())
        << r.top << "," << r.left << "," << r.bottom << "," << r.right;
  }
}

}  // namespace
}  // namespace qavo::shell
