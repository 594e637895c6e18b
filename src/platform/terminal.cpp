// Provisional until the ncursesw presenter lands: no terminal is opened.
#include "platform/terminal.h"

namespace qavo::platform {

struct Terminal::State {};
Terminal::Terminal() = default;
Terminal::~Terminal() = default;
std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  error = "the terminal presenter is not built yet; use --keys FILE";
  return nullptr;
}
bool Terminal::has_colours() const { return false; }
Key Terminal::wait_key(const Screen&) { throw PowerOff{}; }
std::size_t Terminal::last_refresh_bytes() const { return 0; }
void Terminal::restore() {}

}  // namespace qavo::platform
