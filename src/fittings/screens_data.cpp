#include "fittings/screens_data.h"

#include "base/numbers.h"
#include "platform/dosfiles.h"

namespace qavo::fittings {

namespace {

constexpr int kNumberWidth = 3;
constexpr int kNumbers = 7;
constexpr int kTextsAt = kNumbers * kNumberWidth;  // 21
constexpr int kValueTexts = 6;                      // T1-T6; T7 is the descriptor
constexpr int kDescriptorAt = kTextsAt + kValueTexts * kValueTextLength;  // 321
constexpr float kLargestRangeLimit = 1.0e6f;

// Offsets of the value-screen groups: "00,08,19,34,46,49,85".
constexpr std::array<int, 7> kScreenOffsets{0, 8, 19, 34, 46, 49, 85};

// What each number A1-A7 of a screen may hold. The positions keep a screen
// inside the first-level box (rows 9-21, columns 21-73) and the lengths and
// counts inside the texts they count; an unused number must still be a whole
// number its three characters can hold.
struct NumberRange {
  int low;
  int high;
};
constexpr NumberRange kUnused{-99, 999};
constexpr std::array<NumberRange, kNumbers> kMenuRanges{
    {{8, 20}, {8, 20}, {9, 21}, {21, 72}, {0, 11}, {0, kMenuTextLength}, kUnused}};
constexpr std::array<NumberRange, kNumbers> kValueRanges{
    {kUnused, {0, kValueTextLength}, {0, kValueTextLength}, {1, 4}, {0, 29}, kUnused, kUnused}};

// Reads A1-A7 from the start of a screen; false, with the reason, when one is
// not a number in its range.
bool read_numbers(const std::string& bytes, const std::array<NumberRange, kNumbers>& ranges,
                  std::array<int, kNumbers>& out, std::string& why) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const std::optional<int> n =
        base::whole_in_range(bytes.substr(kNumberWidth * i, kNumberWidth), ranges[i].low, ranges[i].high);
    if (!n) {
      why = "A" + std::to_string(i + 1) + " is not " + std::to_string(ranges[i].low) + " to " +
            std::to_string(ranges[i].high);
      return false;
    }
    out[i] = *n;
  }
  return true;
}

std::string damaged(int screen, const std::string& why) {
  return "SCREENS.DAT damaged at screen " + std::to_string(screen) + " - " + why;
}

void put_text(std::string& bytes, std::size_t at, const std::string& text, int width) {
  bytes.replace(at, static_cast<std::size_t>(width), base::pad_right(text, width));
}

void put_number(std::string& bytes, std::size_t at, int value) {
  bytes.replace(at, kNumberWidth, base::right_justify(std::to_string(value), kNumberWidth));
}

void grow(std::string& file, int records) {
  const std::size_t size = static_cast<std::size_t>(records) * kScreenRecordLength;
  if (file.size() < size) file.resize(size, ' ');
}

}  // namespace

std::string ValueScreen::description() const {
  const std::string& t1 = T[0];
  const std::size_t bracket = t1.find('[');
  if (bracket != std::string::npos) return t1.substr(0, bracket);
  return t1.empty() ? t1 : t1.substr(0, t1.size() - 1);
}

std::string ValueScreen::value_name(int m) const {
  if (m < 1 || m > value_count() || m > 4) return "";
  std::string text = prompt(m);
  const std::size_t bracket = text.find(") ");
  if (bracket != std::string::npos && bracket <= 2) text.erase(0, bracket + 2);
  const std::size_t end = text.find_last_not_of(". ");
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

int value_screen_number(int group, int number) {
  if (group < 1 || group > 7) return 0;
  return 19 + kScreenOffsets[static_cast<std::size_t>(group - 1)] + number;
}

bool parse_fitting_code(const std::string& description, int& group, int& number) {
  const std::size_t dash = description.find('-');
  if (dash == std::string::npos || dash < 1) return false;
  const std::string group_text = description.substr(dash < 2 ? 0 : dash - 2, dash < 2 ? dash : 2);
  std::size_t blank = description.find(' ', dash + 1);
  if (blank == std::string::npos) blank = description.size();
  const std::string number_text = description.substr(dash + 1, blank - dash - 1);
  if (base::trim(group_text).empty() || number_text.empty()) return false;
  // The number fields of a fitting hold a group of one digit and a number of two.
  const std::optional<int> g = base::whole_in_range(group_text, 1, 9);
  const std::optional<int> k = base::whole_in_range(number_text, 1, 99);
  if (!g || !k) return false;
  group = *g;
  number = *k;
  return true;
}

std::optional<ValueDescriptor> parse_descriptor(const std::string& text, int values,
                                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ValueDescriptor> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return fail("no colon between the width and range lists");
  ValueDescriptor d;
  d.widths = text.substr(0, colon);
  d.ranges = base::trim(text.substr(colon + 1)).empty() ? std::string() : text.substr(colon + 1);
  while (!d.ranges.empty() && d.ranges.back() == ' ') d.ranges.pop_back();
  while (!d.widths.empty() && d.widths.back() == ' ') d.widths.pop_back();
  const int entries = values + 1;
  if (static_cast<int>(d.widths.size()) < 3 * entries - 1)
    return fail("width list has fewer than " + std::to_string(entries) + " entries");
  if (static_cast<int>(d.ranges.size()) < 10 * entries - 1)
    return fail("range list has fewer than " + std::to_string(entries) + " entries");
  for (int n = 1; n <= entries; ++n) {
    ValueField field;
    const std::string width = d.widths.substr(static_cast<std::size_t>(3 * n - 3), 2);
    // A width of 0 after the first value ends the form early; the first
    // value and the review prompt need a field.
    const bool may_end_early = n > 1 && n < entries;
    const std::optional<int> w = base::whole_in_range(width, may_end_early ? 0 : 1, 99);
    if (!w) return fail("width " + std::to_string(n) + " is not 1 to 99");
    field.width = *w;
    // The form counts its items from the review prompt's maximum, and no
    // value a fitting takes needs a limit beyond this.
    const auto limit = [&](std::size_t at) {
      return base::number_in_range(d.ranges.substr(at, 4), -kLargestRangeLimit, kLargestRangeLimit);
    };
    const std::optional<float> min = limit(static_cast<std::size_t>(10 * n - 10));
    const std::optional<float> max = limit(static_cast<std::size_t>(10 * n - 5));
    if (!min || !max) return fail("range " + std::to_string(n) + " is beyond 1e6");
    field.min = *min;
    field.max = *max;
    if (field.max > 0 && field.min > field.max)
      return fail("range " + std::to_string(n) + " has its minimum above its maximum");
    d.fields.push_back(field);
  }
  return d;
}

std::string ScreensData::load(const std::string& path) {
  value_screens_.clear();
  const std::string error = platform::read_whole_file(path, bytes_);
  return error.empty() ? "" : "SCREENS.DAT " + error;
}

std::optional<MenuScreen> ScreensData::menu_screen(int screen, std::string* error) const {
  if (screen < 1 || screen > record_count()) {
    if (error) *error = "SCREENS.DAT has no catalogue screen " + std::to_string(screen);
    return std::nullopt;
  }
  const std::string record =
      bytes_.substr(static_cast<std::size_t>(screen - 1) * kScreenRecordLength, kScreenRecordLength);
  MenuScreen menu;
  std::string why;
  if (!read_numbers(record, kMenuRanges, menu.A, why)) {
    if (error) *error = damaged(screen, why);
    return std::nullopt;
  }
  if (menu.first_line_row() + menu.line_count() - 1 > 21) {
    if (error) *error = damaged(screen, "its lines run below row 21");
    return std::nullopt;
  }
  for (int i = 0; i < 13; ++i)
    menu.T[static_cast<std::size_t>(i)] =
        record.substr(static_cast<std::size_t>(kTextsAt + kMenuTextLength * i), kMenuTextLength);
  return menu;
}

std::optional<ValueScreen> ScreensData::value_screen(int screen, std::string* error) const {
  const ValueScreen* kept = kept_value_screen(screen, error);
  return kept ? std::optional<ValueScreen>(*kept) : std::nullopt;
}

const ValueScreen* ScreensData::kept_value_screen(int screen, std::string* error) const {
  auto [at, added] = value_screens_.try_emplace(screen);
  if (added) at->second.screen = read_value_screen(screen, &at->second.error);
  if (error && !at->second.screen) *error = at->second.error;
  return at->second.screen ? &*at->second.screen : nullptr;
}

std::optional<ValueScreen> ScreensData::read_value_screen(int screen, std::string* error) const {
  const int record = value_screen_record(screen);
  if (screen < kFirstValueScreen || record > record_count()) {
    if (error) *error = "SCREENS.DAT has no screen " + std::to_string(screen);
    return std::nullopt;
  }
  const std::size_t at = static_cast<std::size_t>(record - 1) * kScreenRecordLength +
                         (value_screen_in_second_half(screen) ? kValueScreenLength : 0);
  const std::string half = bytes_.substr(at, kValueScreenLength);
  ValueScreen value;
  std::string why;
  if (!read_numbers(half, kValueRanges, value.A, why)) {
    if (error) *error = damaged(screen, why);
    return std::nullopt;
  }
  for (int i = 0; i < kValueTexts; ++i)
    value.T[static_cast<std::size_t>(i)] =
        half.substr(static_cast<std::size_t>(kTextsAt + kValueTextLength * i), kValueTextLength);
  value.T[6] = half.substr(kDescriptorAt, kDescriptorLength);
  auto descriptor = parse_descriptor(value.T[6], value.value_count(), &why);
  if (!descriptor) {
    if (error) *error = damaged(screen, why);
    return std::nullopt;
  }
  // A value's field stands at column 73 - A5 - width, inside the box.
  for (int m = 1; m <= value.value_count(); ++m)
    if (73 - value.prompt_offset() - descriptor->fields[static_cast<std::size_t>(m - 1)].width < 21) {
      if (error) *error = damaged(screen, "value " + std::to_string(m) + " is too wide for the window");
      return std::nullopt;
    }
  value.descriptor = std::move(*descriptor);
  return value;
}

std::string menu_record(const MenuScreen& screen) {
  std::string record(kScreenRecordLength, ' ');
  for (int i = 0; i < kNumbers; ++i)
    put_number(record, static_cast<std::size_t>(kNumberWidth * i), screen.A[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 13; ++i)
    put_text(record, static_cast<std::size_t>(kTextsAt + kMenuTextLength * i),
             screen.T[static_cast<std::size_t>(i)], kMenuTextLength);
  return record;
}

void put_menu_screen(std::string& file, int screen, const MenuScreen& menu) {
  grow(file, screen);
  file.replace(static_cast<std::size_t>(screen - 1) * kScreenRecordLength, kScreenRecordLength,
               menu_record(menu));
}

void put_value_screen(std::string& file, int screen, const ValueScreen& value) {
  const int record = value_screen_record(screen);
  grow(file, record);
  std::string half(kValueScreenLength, ' ');
  for (int i = 0; i < kNumbers; ++i)
    put_number(half, static_cast<std::size_t>(kNumberWidth * i), value.A[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kValueTexts; ++i)
    put_text(half, static_cast<std::size_t>(kTextsAt + kValueTextLength * i),
             value.T[static_cast<std::size_t>(i)], kValueTextLength);
  put_text(half, kDescriptorAt, value.T[6], kDescriptorLength);
  const std::size_t at = static_cast<std::size_t>(record - 1) * kScreenRecordLength +
                         (value_screen_in_second_half(screen) ? kValueScreenLength : 0);
  file.replace(at, kValueScreenLength, half);
}

}  // namespace qavo::fittings
