#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"

namespace qavo::platform {

namespace {

using namespace std::string_view_literals;

constexpr char kEsc = '\x1b';

// Longest entries first is not needed: no entry is a prefix of another.
constexpr std::array<KeySequence, 60> kSequences = {{
    // F1-F4: xterm/VT100 (SS3), VT220 and rxvt, the Linux console.
    {"\x1bOP"sv, Key::ext(scan::F1)},
    {"\x1bOQ"sv, Key::ext(scan::F2)},
    {"\x1bOR"sv, Key::ext(scan::F3)},
    {"\x1bOS"sv, Key::ext(scan::F4)},
    {"\x1b[11~"sv, Key::ext(scan::F1)},
    {"\x1b[12~"sv, Key::ext(scan::F2)},
    {"\x1b[13~"sv, Key::ext(scan::F3)},
    {"\x1b[14~"sv, Key::ext(scan::F4)},
    {"\x1b[[A"sv, Key::ext(scan::F1)},
    {"\x1b[[B"sv, Key::ext(scan::F2)},
    {"\x1b[[C"sv, Key::ext(scan::F3)},
    {"\x1b[[D"sv, Key::ext(scan::F4)},
    {"\x1b[[E"sv, Key::ext(scan::F5)},
    // F5-F12: the same in every VT220-like terminal (note the gaps at 16 and 22).
    {"\x1b[15~"sv, Key::ext(scan::F5)},
    {"\x1b[17~"sv, Key::ext(scan::F6)},
    {"\x1b[18~"sv, Key::ext(scan::F7)},
    {"\x1b[19~"sv, Key::ext(scan::F8)},
    {"\x1b[20~"sv, Key::ext(scan::F9)},
    {"\x1b[21~"sv, Key::ext(scan::F10)},
    {"\x1b[23~"sv, Key::ext(scan_extra::F11)},
    {"\x1b[24~"sv, Key::ext(scan_extra::F12)},
    // Cursor keys in normal (CSI) and application (SS3) mode.
    {"\x1b[A"sv, Key::ext(scan::Up)},
    {"\x1b[B"sv, Key::ext(scan::Down)},
    {"\x1b[C"sv, Key::ext(scan::Right)},
    {"\x1b[D"sv, Key::ext(scan::Left)},
    {"\x1bOA"sv, Key::ext(scan::Up)},
    {"\x1bOB"sv, Key::ext(scan::Down)},
    {"\x1bOC"sv, Key::ext(scan::Right)},
    {"\x1bOD"sv, Key::ext(scan::Left)},
    // Home and End: xterm both modes, VT220/tmux/screen, rxvt.
    {"\x1b[H"sv, Key::ext(scan::Home)},
    {"\x1b[F"sv, Key::ext(scan::End)},
    {"\x1bOH"sv, Key::ext(scan::Home)},
    {"\x1bOF"sv, Key::ext(scan::End)},
    {"\x1b[1~"sv, Key::ext(scan::Home)},
    {"\x1b[4~"sv, Key::ext(scan::End)},
    {"\x1b[7~"sv, Key::ext(scan::Home)},
    {"\x1b[8~"sv, Key::ext(scan::End)},
    // The editing block.
    {"\x1b[2~"sv, Key::ext(scan::Ins)},
    {"\x1b[3~"sv, Key::ext(scan::Del)},
    {"\x1b[5~"sv, Key::ext(scan::PgUp)},
    {"\x1b[6~"sv, Key::ext(scan::PgDn)},
    {"\x1b[Z"sv, Key::ext(scan_extra::ShiftTab)},
    // The numeric keypad in application mode (sent once curses enables keypad
    // transmit): Enter, the digits, the point and the operators.
    {"\x1bOM"sv, Key::character(kEnter)},
    {"\x1bOp"sv, Key::character('0')},
    {"\x1bOq"sv, Key::character('1')},
    {"\x1bOr"sv, Key::character('2')},
    {"\x1bOs"sv, Key::character('3')},
    {"\x1bOt"sv, Key::character('4')},
    {"\x1bOu"sv, Key::character('5')},
    {"\x1bOv"sv, Key::character('6')},
    {"\x1bOw"sv, Key::character('7')},
    {"\x1bOx"sv, Key::character('8')},
    {"\x1bOy"sv, Key::character('9')},
    {"\x1bOn"sv, Key::character('.')},
    {"\x1bOj"sv, Key::character('*')},
    {"\x1bOk"sv, Key::character('+')},
    {"\x1bOm"sv, Key::character('-')},
    {"\x1bOo"sv, Key::character('/')},
    {"\x1bOl"sv, Key::character(',')},
    {"\x1bOX"sv, Key::character('=')},
}};

struct CursesPair {
  int code;
  Key key;
};

constexpr std::array<CursesPair, 25> kCursesKeys = {{
    {curses_key::Up, Key::ext(scan::Up)},
    {curses_key::Down, Key::ext(scan::Down)},
    {curses_key::Left, Key::ext(scan::Left)},
    {curses_key::Right, Key::ext(scan::Right)},
    {curses_key::Home, Key::ext(scan::Home)},
    {curses_key::End, Key::ext(scan::End)},
    {curses_key::PgUp, Key::ext(scan::PgUp)},
    {curses_key::PgDn, Key::ext(scan::PgDn)},
    {curses_key::Ins, Key::ext(scan::Ins)},
    {curses_key::Del, Key::ext(scan::Del)},
    {curses_key::F(1), Key::ext(scan::F1)},
    {curses_key::F(2), Key::ext(scan::F2)},
    {curses_key::F(3), Key::ext(scan::F3)},
    {curses_key::F(4), Key::ext(scan::F4)},
    {curses_key::F(5), Key::ext(scan::F5)},
    {curses_key::F(6), Key::ext(scan::F6)},
    {curses_key::F(7), Key::ext(scan::F7)},
    {curses_key::F(8), Key::ext(scan::F8)},
    {curses_key::F(9), Key::ext(scan::F9)},
    {curses_key::F(10), Key::ext(scan::F10)},
    {curses_key::F(11), Key::ext(scan_extra::F11)},
    {curses_key::F(12), Key::ext(scan_extra::F12)},
    {curses_key::BackTab, Key::ext(scan_extra::ShiftTab)},
    {curses_key::Enter, Key::character(kEnter)},
    {curses_key::Backspace, Key::character(kBackspace)},
}};

// Keys that terminfo names by position (the keypad with Num Lock off) or by
// their VT220 label (Find and Select sit where the PC has Home and End).
constexpr std::array<CursesPair, 6> kKeypadKeys = {{
    {curses_key::Find, Key::ext(scan::Home)},
    {curses_key::Select, Key::ext(scan::End)},
    {curses_key::KeypadA1, Key::ext(scan::Home)},
    {curses_key::KeypadA3, Key::ext(scan::PgUp)},
    {curses_key::KeypadC1, Key::ext(scan::End)},
    {curses_key::KeypadC3, Key::ext(scan::PgDn)},
}};

bool is_csi_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool is_csi_inner(unsigned char c) { return c >= 0x20 && c <= 0x3F; }

ByteDecode make(ByteDecode::Status status, Key key, std::size_t length) {
  return ByteDecode{status, key, length};
}

// A UTF-8 encoded character at the start of the input.
ByteDecode decode_utf8(std::string_view input) {
  const auto lead = static_cast<unsigned char>(input[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return make(ByteDecode::Status::kSkip, Key{}, 1);  // a stray continuation byte
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= input.size()) return make(ByteDecode::Status::kIncomplete, Key{}, 0);
    const auto next = static_cast<unsigned char>(input[i]);
    if ((next & 0xC0) != 0x80) return make(ByteDecode::Status::kSkip, Key{}, i);
    cp = (cp << 6) | (next & 0x3F);
  }
  if (const auto key = decode_character(cp)) return make(ByteDecode::Status::kKey, *key, length);
  return make(ByteDecode::Status::kSkip, Key{}, length);
}

}  // namespace

std::optional<Key> decode_curses_key(int code) {
  for (const auto& pair : kCursesKeys) {
    if (pair.code == code) return pair.key;
  }
  for (const auto& pair : kKeypadKeys) {
    if (pair.code == code) return pair.key;
  }
  return std::nullopt;
}

int curses_code_for(const Key& key) {
  for (const auto& pair : kCursesKeys) {
    if (pair.key == key) return pair.code;
  }
  return 0;
}

std::optional<Key> decode_character(char32_t ch) {
  if (ch == U'\n' || ch == U'\r') return Key::character(kEnter);
  if (ch == 0x7F || ch == 0x08) return Key::character(kBackspace);
  if (ch < 0x80) return Key::character(static_cast<std::uint8_t>(ch));
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (cp437_to_unicode(static_cast<std::uint8_t>(byte)) == ch) {
      return Key::character(static_cast<std::uint8_t>(byte));
    }
  }
  return std::nullopt;
}

ByteDecode decode_bytes(std::string_view input) {
  using Status = ByteDecode::Status;
  if (input.empty()) return make(Status::kIncomplete, Key{}, 0);
  if (input[0] != kEsc) {
    if (static_cast<unsigned char>(input[0]) >= 0x80) return decode_utf8(input);
    return make(Status::kKey, *decode_character(static_cast<unsigned char>(input[0])), 1);
  }
  const Key escape = Key::character(kEscape);
  if (input.size() == 1) return make(Status::kKey, escape, 1);

  bool prefix_of_known = false;
  for (const auto& sequence : kSequences) {
    if (input.starts_with(sequence.bytes)) return make(Status::kKey, sequence.key, sequence.bytes.size());
    if (sequence.bytes.starts_with(input)) prefix_of_known = true;
  }
  if (prefix_of_known) return make(Status::kIncomplete, Key{}, 0);

  if (input[1] == 'O') {
    // SS3 takes exactly one more byte.
    if (input.size() < 3) return make(Status::kIncomplete, Key{}, 0);
    return make(Status::kSkip, Key{}, 3);
  }
  if (input[1] == '[') {
    // CSI: parameter and intermediate bytes, then one final byte. Unknown
    // sequences (modified keys, mouse, focus reports) are swallowed whole so
    // that their bytes never reach a field as typed text.
    for (std::size_t i = 2; i < input.size(); ++i) {
      const auto c = static_cast<unsigned char>(input[i]);
      if (is_csi_final(c)) return make(Status::kSkip, Key{}, i + 1);
      if (!is_csi_inner(c)) return make(Status::kKey, escape, 1);
    }
    return make(Status::kIncomplete, Key{}, 0);
  }
  // ESC before an ordinary byte (Alt+key, or Escape typed just before it):
  // Escape now, the byte as the next key.
  return make(Status::kKey, escape, 1);
}

std::span<const KeySequence> key_sequences() { return kSequences; }

void KeyAssembler::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string_view rest = pending_;
  // A lone ESC is kept for the pause that tells it from a sequence's start.
  while (!rest.empty() && rest != "\x1b") {
    const ByteDecode decoded = decode_bytes(rest);
    if (decoded.status == ByteDecode::Status::kIncomplete) break;
    if (decoded.status == ByteDecode::Status::kKey) keys_.push_back(decoded.key);
    rest.remove_prefix(decoded.length);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

void KeyAssembler::pause() {
  if (pending_ == "\x1b") keys_.push_back(Key::character(kEscape));
  pending_.clear();
}

std::vector<Key> KeyAssembler::take_keys() {
  std::vector<Key> keys;
  keys.swap(keys_);
  return keys;
}

}  // namespace qavo::platform
