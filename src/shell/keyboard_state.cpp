#include "shell/keyboard_state.h"

#include "shell/panels.h"

namespace qavo::shell {

KeyboardState::KeyboardState(SharedContext& ctx)
    : ctx_(ctx),
      key_set_(ctx.KeySet),
      help_no_(ctx.HelpNo),
      low_char_(ctx.LowChar),
      high_char_(ctx.HighChar) {}

KeyboardState::~KeyboardState() {
  if (!restored_) put_back();
}

void KeyboardState::restore(int SizingMethod) {
  put_back();
  show_key_legend(ctx_, SizingMethod);
}

void KeyboardState::put_back() {
  ctx_.KeySet = key_set_;
  ctx_.HelpNo = help_no_;
  ctx_.LowChar = low_char_;
  ctx_.HighChar = high_char_;
  restored_ = true;
}

}  // namespace qavo::shell
