// The keeper of the keyboard routine's state around a dialog.
#include "shell/keyboard_state.h"

#include <gtest/gtest.h>

#include "shell/panels.h"
#include "shell/shell_fixture.h"

namespace qavo::shell {
namespace {

using testing::ScriptedMachine;
using testing::text_at;

// What a dialog does to the state it borrows.
void borrow(SharedContext& ctx) {
  use_key_set(ctx, ctx.KeySetNoChange, 2);
  ctx.HelpNo = 99;
  ctx.LowChar = '0';
  ctx.HighChar = '9';
}

TEST(KeyboardState, RestoreGivesBackEveryValueAndTheLegendOfTheMethodNow) {
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  use_key_set(ctx, ctx.KeySetFull, 1);
  ctx.HelpNo = 14;
  ctx.HighChar = 'z';
  {
    KeyboardState kept(ctx);
    borrow(ctx);
    EXPECT_EQ(text_at(ctx.screen(), 25, 18, 11), std::string(11, ' '));
    // The dialog changed the method: the legend names the new one's value.
    kept.restore(3);
    EXPECT_EQ(ctx.KeySet, ctx.KeySetFull);
    EXPECT_EQ(ctx.HelpNo, 14);
    EXPECT_EQ(ctx.LowChar, ' ');
    EXPECT_EQ(ctx.HighChar, 'z');
    EXPECT_EQ(text_at(ctx.screen(), 25, 69, 11), "DesPresDrop");
    // What the caller sets after the restore stays: the keeper is done.
    ctx.HelpNo = 20;
  }
  EXPECT_EQ(ctx.HelpNo, 20);
}

TEST(KeyboardState, LeftWithoutRestoreGivesBackTheValuesButDrawsNothing) {
  ScriptedMachine m;
  SharedContext& ctx = *m.ctx;
  use_key_set(ctx, ctx.KeySetFull, 1);
  ctx.HelpNo = 14;
  std::string screen_after_dialog;
  {
    KeyboardState kept(ctx);
    borrow(ctx);
    screen_after_dialog = ctx.screen().dump_text();
  }
  EXPECT_EQ(ctx.KeySet, ctx.KeySetFull);
  EXPECT_EQ(ctx.HelpNo, 14);
  EXPECT_EQ(ctx.LowChar, ' ');
  EXPECT_EQ(ctx.HighChar, '~');
  EXPECT_EQ(ctx.screen().dump_text(), screen_after_dialog);
}

}  // namespace
}  // namespace qavo::shell
