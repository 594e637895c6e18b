// A machine whose keys come from a key script, for tests of the shell.
#pragma once

#include <memory>
#include <string>

#include "platform/script.h"
#include "shell/context.h"

namespace qavo::shell::testing {

// The characters of len cells from (row, col), as the program wrote them.
inline std::string text_at(const platform::Screen& screen, int row, int col, int len) {
  std::string out;
  for (int c = col; c < col + len && c <= platform::kScreenCols; ++c)
    out.push_back(static_cast<char>(screen.at(row, c).ch));
  return out;
}

struct ScriptedMachine {
  explicit ScriptedMachine(const std::string& script = "", bool colour = true)
      : keys(platform::parse_key_script(script).items) {
    machine.keys = &keys;
    ctx = std::make_unique<SharedContext>(machine);
    build_shared_context(*ctx, colour);
  }
  void set_keys(const std::string& script) {
    keys = platform::ScriptKeySource(platform::parse_key_script(script).items);
  }
  Machine machine;
  platform::ScriptKeySource keys;
  std::unique_ptr<SharedContext> ctx;
};

}  // namespace qavo::shell::testing
