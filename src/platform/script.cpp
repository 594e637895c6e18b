#include "platform/script.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qavo::platform {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 24> kNamedKeys = {{
    {"enter", Key::character(kEnter)}, {"esc", Key::character(kEscape)},
    {"tab", Key::character(kTab)},     {"bs", Key::character(kBackspace)},
    {"del", Key::ext(scan::Del)},      {"ins", Key::ext(scan::Ins)},
    {"home", Key::ext(scan::Home)},    {"end", Key::ext(scan::End)},
    {"pgup", Key::ext(scan::PgUp)},    {"pgdn", Key::ext(scan::PgDn)},
    {"up", Key::ext(scan::Up)},        {"down", Key::ext(scan::Down)},
    {"left", Key::ext(scan::Left)},    {"right", Key::ext(scan::Right)},
    {"f1", Key::ext(scan::F1)},        {"f2", Key::ext(scan::F2)},
    {"f3", Key::ext(scan::F3)},        {"f4", Key::ext(scan::F4)},
    {"f5", Key::ext(scan::F5)},        {"f6", Key::ext(scan::F6)},
    {"f7", Key::ext(scan::F7)},        {"f8", Key::ext(scan::F8)},
    {"f9", Key::ext(scan::F9)},        {"f10", Key::ext(scan::F10)},
}};
static_assert(std::all_of(kNamedKeys.begin(), kNamedKeys.end(),
                          [](const NamedKey& k) { return k.name.size() <= 8; }));

std::string position_text(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

ScriptParse parse_key_script(const std::string& text) {
  ScriptParse result;
  result.items.reserve(text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (c != '{') {
      result.items.push_back({false, Key::character(static_cast<std::uint8_t>(c))});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      result.items.push_back({false, Key::character('{')});
      ++i;
      continue;
    }
    // The name up to the closing brace, in lower case (the names are
    // ASCII: any other byte makes no name whatever its case); a line end first
    // leaves the brace unclosed. Looking no further keeps long one-line
    // scripts linear. No name is longer than kLongestName: a longer one is
    // read only as far as to tell it is none of them.
    constexpr std::size_t kLongestName = 8;
    char lower[kLongestName + 1];
    std::size_t length = 0, close = i + 1;
    for (; close < text.size(); ++close) {
      const char ch = text[close];
      if (ch == '}' || ch == '\n' || ch == '\r') break;
      if (length <= kLongestName)
        lower[length++] = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    if (close == text.size() || text[close] != '}') {
      result.items.clear();
      result.error = "unclosed brace at " + position_text(text, i);
      return result;
    }
    const std::string_view name(lower, length);
    if (name == "snap") {
      result.items.push_back({true, Key{}});
    } else {
      const auto found = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                      [&](const NamedKey& k) { return k.name == name; });
      if (found == kNamedKeys.end()) {
        result.items.clear();
        result.error = "unknown key name {" + text.substr(i + 1, close - i - 1) + "} at " +
                       position_text(text, i);
        return result;
      }
      result.items.push_back({false, found->key});
    }
    i = close;
  }
  return result;
}

Key ScriptKeySource::wait_key(const Screen& screen) {
  while (next_ < items_.size() && items_[next_].snap) {
    snapshots_.push_back(screen);
    ++next_;
  }
  if (next_ >= items_.size()) throw PowerOff{};
  return items_[next_++].key;
}

std::size_t ScriptKeySource::keys_left() const {
  return static_cast<std::size_t>(
      std::count_if(items_.begin() + static_cast<std::ptrdiff_t>(next_), items_.end(),
                    [](const ScriptItem& item) { return !item.snap; }));
}

}  // namespace qavo::platform
