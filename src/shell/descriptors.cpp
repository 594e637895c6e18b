#include "shell/descriptors.h"

#include <algorithm>
#include <string_view>

#include "base/numbers.h"

namespace qavo::shell {

namespace {

// The number in count characters of text from position from, as val() reads
// them. The lists are read at every field: blanks and digits alone (nearly
// every entry) are read here, anything else by val().
float entry_value(const std::string& text, std::size_t from, std::size_t count) {
  if (from >= text.size()) return 0;
  const std::size_t to = std::min(text.size(), from + count);
  int value = 0;
  for (std::size_t i = from; i < to; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    } else if (c != ' ') {
      return base::val(text.substr(from, count));
    }
  }
  return static_cast<float>(value);
}

}  // namespace

int list_entry(const std::string& list, int n) {
  if (n < 1) return 0;
  return static_cast<int>(entry_value(list, static_cast<std::size_t>(3 * n - 3), 2));
}

float range_min(const std::string& ranges, int n) {
  if (n < 1) return 0;
  return entry_value(ranges, static_cast<std::size_t>(10 * n - 10), 4);
}

float range_max(const std::string& ranges, int n) {
  if (n < 1) return 0;
  return entry_value(ranges, static_cast<std::size_t>(10 * n - 5), 4);
}

int range_count(const std::string& ranges) { return static_cast<int>((ranges.size() + 1) / 10); }

int data_item_count(const std::string& widths) {
  return base::round_half_even(static_cast<float>(static_cast<int>(widths.size()) - 2) / 3.0f);
}

bool in_no_blank_list(const std::string& list, int item) {
  if (item >= 0 && item <= 99) {
    const char number[2] = {item < 10 ? ' ' : static_cast<char>('0' + item / 10),
                            static_cast<char>('0' + item % 10)};
    return list.find(std::string_view(number, 2)) != std::string::npos;
  }
  return list.find(base::right_justify(std::to_string(item), 2)) != std::string::npos;
}

std::string field_text(const std::string& value, int width) {
  // The value without its leading blanks, cut to the width, blanks before it.
  const std::size_t w = static_cast<std::size_t>(std::max(0, width));
  const std::size_t start = std::min(value.find_first_not_of(' '), value.size());
  const std::size_t length = std::min(value.size() - start, w);
  std::string text(w - length, ' ');
  text.append(value, start, length);
  return text;
}

}  // namespace qavo::shell
