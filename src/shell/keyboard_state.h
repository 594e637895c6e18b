// The keyboard routine's state a dialog borrows: the key set, the help
// number and the low and high characters. A dialog keeps it on opening and
// gives it back at its end, the key legend drawn again for the key set.
#pragma once

#include <string>

#include "shell/context.h"

namespace qavo::shell {

class KeyboardState {
 public:
  explicit KeyboardState(SharedContext& ctx);
  KeyboardState(const KeyboardState&) = delete;
  KeyboardState& operator=(const KeyboardState&) = delete;
  // Left without restore() (the keys ran out mid-dialog), the values are
  // put back but the screen is left as it is.
  ~KeyboardState();

  // Puts the kept state back and draws the key legend for SizingMethod, the
  // section's method now (the dialog may have changed it).
  void restore(int SizingMethod);

 private:
  void put_back();

  SharedContext& ctx_;
  std::string key_set_;
  int help_no_;
  char low_char_;
  char high_char_;
  bool restored_ = false;
};

}  // namespace qavo::shell
