// Key scripts and screen dumps for headless runs.
//
// Script syntax: every character is one key press, except that line ends (LF,
// CR) are ignored; {Name} is one named key (case-insensitive): Enter, Esc, Tab,
// BS, Del, Ins, Home, End, PgUp, PgDn, Up, Down, Left, Right, F1 to F10; {{ is a
// literal {; {Snap} is no key but records the screen at that point.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"

namespace qavo::platform {

struct ScriptItem {
  bool snap = false;
  Key key;
};

struct ScriptParse {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the script is valid; otherwise names the position
};

ScriptParse parse_key_script(const std::string& text);

// Plays a parsed script. Snapshots are taken of the screen the program shows
// while it waits for the next key.
class ScriptKeySource final : public KeySource {
 public:
  explicit ScriptKeySource(std::vector<ScriptItem> items) : items_(std::move(items)) {}
  Key wait_key(const Screen& screen) override;
  // Snapshots taken so far (each the pair text dump, attribute dump).
  const std::vector<Screen>& snapshots() const { return snapshots_; }
  std::size_t keys_left() const;

 private:
  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  std::vector<Screen> snapshots_;
};

}  // namespace qavo::platform
