// Terminal input to the PC key model. Kept free of curses so that every
// mapping can be checked in unit tests; the presenter feeds it what curses
// delivers (key codes, wide characters, or the raw bytes of a sequence that
// curses did not recognise).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace qavo::platform {

// The ncurses key codes the decoder understands. They are part of the ncurses
// ABI; the presenter checks them against <curses.h> at compile time.
namespace curses_key {
inline constexpr int Down = 0402, Up = 0403, Left = 0404, Right = 0405, Home = 0406,
                     Backspace = 0407, F0 = 0410, Del = 0512, Ins = 0513, PgDn = 0522,
                     PgUp = 0523, Enter = 0527, KeypadA1 = 0534, KeypadA3 = 0535,
                     KeypadB2 = 0536, KeypadC1 = 0537, KeypadC3 = 0540, BackTab = 0541,
                     End = 0550, Find = 0552, Select = 0601, Resize = 0632;
constexpr int F(int n) { return F0 + n; }
}  // namespace curses_key

// PC scan codes beyond the ones the program acts on, so that these keys still
// count as "a key" where any key will do.
namespace scan_extra {
inline constexpr std::uint8_t ShiftTab = 15, F11 = 133, F12 = 134;
}

// A curses key code (as wget_wch reports with KEY_CODE_YES). Nothing for codes
// without a PC counterpart (mouse, resize, modified keys...).
std::optional<Key> decode_curses_key(int code);

// The curses key code that stands for a PC key, for define_key; 0 when none.
int curses_code_for(const Key& key);

// One typed character (Unicode). LF and CR are Enter, DEL and BS are
// Backspace; characters outside code page 437 give nothing.
std::optional<Key> decode_character(char32_t ch);

// The start of a burst of raw input bytes (UTF-8 text and escape sequences).
struct ByteDecode {
  enum class Status {
    kKey,         // `key` was decoded from the first `length` bytes
    kSkip,        // the first `length` bytes are a sequence with no PC key
    kIncomplete,  // more bytes are needed (empty input, cut sequence)
  };
  Status status = Status::kIncomplete;
  Key key;
  std::size_t length = 0;
};

// Decodes the first key of a burst. The caller passes bytes that arrived
// together: a lone ESC at the end of a burst is the Escape key, since the
// terminal would have sent the rest of a sequence at once.
ByteDecode decode_bytes(std::string_view input);

// Keys from terminal input that arrives in pieces. A lone ESC waits for the
// pause after it (the terminal sends a sequence's bytes together, so a pause
// means the Escape key); an ESC with only part of a sequence after it waits
// for the rest, so that a sequence split by a slow line still decodes whole.
class KeyAssembler {
 public:
  // Takes bytes that arrived and decodes every key they complete.
  void feed(std::string_view bytes);
  // True while a sequence (or a UTF-8 character) is cut: its rest is worth a
  // short wait.
  bool wants_rest() const { return pending_.size() >= 2; }
  // Nothing more arrived: a lone ESC is the Escape key; a cut sequence is
  // dropped, so its bytes never reach a field as typed text.
  void pause();
  // The keys decoded so far, oldest first; taking them empties the list.
  std::vector<Key> take_keys();

 private:
  std::string pending_;
  std::vector<Key> keys_;
};

// The escape sequences of common terminals (xterm, VT220, rxvt, the Linux
// console, tmux/screen), both cursor modes.
struct KeySequence {
  std::string_view bytes;
  Key key;
};
std::span<const KeySequence> key_sequences();

}  // namespace qavo::platform
