// The terminal presenter: draws the cell screen on a real terminal through
// ncursesw and reads keys into the PC key model. The only code that sees curses.
#pragma once

#include <memory>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"

namespace qavo::platform {

class Terminal final : public KeySource {
 public:
  // Takes over the terminal. Returns nothing and sets error when standard
  // input/output is not a terminal or curses cannot start.
  static std::unique_ptr<Terminal> open(std::string& error);
  ~Terminal() override;  // gives the terminal back as it was

  // True when the terminal shows colours (and NO_COLOR is not set).
  bool has_colours() const;

  // Shows the screen (only what changed since the last call), then waits for a
  // key. A terminal smaller than 80 x 25 shows a message until it is enlarged.
  Key wait_key(const Screen& screen) override;

  // Bytes written to the terminal by the last refresh (for measurement).
  std::size_t last_refresh_bytes() const;

  // Restores the terminal; safe to call more than once and from a signal path.
  static void restore();

  struct State;

 private:
  Terminal();
  std::unique_ptr<State> state_;
};

}  // namespace qavo::platform
