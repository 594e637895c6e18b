// SCREENS.DAT: the fitting catalogue (menu screens) and the value screens of the
// numbered fittings, in 800-byte records of number texts and CP437 texts.
//
// Menu screen s (the catalogue, s = 1-9) fills record s:
//   bytes   0- 20  A1-A7, seven 3-character number texts
//   bytes  21-683  T1-T13, thirteen 51-character texts
//   bytes 684-799  not read (blank)
// Value screen s (s = 20-116) fills one half of record s DIV 2: the first half
// (bytes 0-399) when s is even, the second half (bytes 400-799) when s is odd.
// Within its half:
//   bytes   0- 20  A1-A7, seven 3-character number texts
//   bytes  21-320  T1-T6, six 50-character texts
//   bytes 321-399  T7, the field descriptor, 79 characters: the 50 of T7 and the
//                  29 unused bytes after it, because the descriptor of four values
//                  ("ww/ww/ww/ww/ 1:" and five 10-character range entries) takes 64
// A menu screen: A1 = row of the title - 1, A2 = row before the first list line,
// A3 = row of the prompt, A4 = column of the list lines, A5 = list lines - 1,
// A6 = length of the title; T1 = title, T2-T(A5 + 2) = list lines.
// A value screen: A2, A3 = lengths of the titles T1, T2; A4 = number of values N
// (at most 4); A5 = column offset of the prompts; T3-T(N + 2) = the prompts;
// T7 = "widths:ranges", the width list and the range list of the value form
// (form descriptor layout: 3 characters per width, 10 per range), with an entry
// for each value and one for the review prompt.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qavo::fittings {

inline constexpr int kScreenRecordLength = 800;
inline constexpr int kValueScreenLength = 400;  // one half of a record
inline constexpr int kMenuTextLength = 51;
inline constexpr int kValueTextLength = 50;
inline constexpr int kDescriptorLength = 79;     // T7 with the unused bytes after it
inline constexpr int kFirstValueScreen = 20;
// Value screen s of a metric job is s + 100 (records 60-108, after the English
// ones): the same screen with metric prompts, widths and ranges.
inline constexpr int kMetricScreenOffset = 100;

struct MenuScreen {
  std::array<int, 7> A{};             // A[0] = A1 ... A[6] = A7
  std::array<std::string, 13> T{};    // T[0] = T1 (title), T[1].. = list lines

  int title_row() const { return A[0] + 1; }
  int first_line_row() const { return A[1] + 1; }
  int prompt_row() const { return A[2]; }
  int line_column() const { return A[3]; }
  int line_count() const { return A[4] + 1; }
  int title_length() const { return A[5]; }
};

// One field of a value form: its width and range (a maximum of 0 or less means
// no range, as in every form).
struct ValueField {
  int width = 0;
  float min = 0;
  float max = 0;
};

// The T7 descriptor split and parsed: the two lists as the field editor takes
// them, and one field per entry (the values, then the review prompt).
struct ValueDescriptor {
  std::string widths;
  std::string ranges;
  std::vector<ValueField> fields;
};

struct ValueScreen {
  std::array<int, 7> A{};             // A[0] = A1 ... A[6] = A7
  std::array<std::string, 7> T{};     // T[0] = T1 ... T[6] = T7 (the descriptor)
  ValueDescriptor descriptor;         // T7 parsed

  int title_length() const { return A[1]; }
  int subtitle_length() const { return A[2]; }
  int value_count() const { return A[3]; }
  int prompt_offset() const { return A[4]; }
  // Prompt of value m (1-based), T(m + 2).
  const std::string& prompt(int m) const { return T[static_cast<std::size_t>(m + 1)]; }
  // The name of value m (1-4) as the form shows it: its prompt without the
  // item number before it and the dots after it; "" when there is none.
  std::string value_name(int m) const;
  // The fitting's description as the lists print it: T1 up to its first "[",
  // or T1 without its last character when it has none.
  std::string description() const;
};

// Screen number of fitting g.n: 19 + the g-th field of "00,08,19,34,46,49,85" + n;
// 0 when the group is not 1-7.
int value_screen_number(int group, int number);
// The record and half that hold value screen s.
inline int value_screen_record(int screen) { return screen / 2; }
inline bool value_screen_in_second_half(int screen) { return screen % 2 == 1; }

// The group and number of a description that begins with its fitting code
// ("3-1 Elbow", an older "03-01 Elbow"): the group is the number in the one
// or two characters before the first "-", the number the number between that
// "-" and the next blank. False when the text does not hold them.
bool parse_fitting_code(const std::string& description, int& group, int& number);

// Parses a "widths:ranges" descriptor with `values` values (plus the review
// prompt). Returns the reason when it cannot be read.
std::optional<ValueDescriptor> parse_descriptor(const std::string& text, int values,
                                                std::string* error = nullptr);

class ScreensData {
 public:
  // Reads the whole file; an empty text on success, else the message saying
  // what went wrong ("SCREENS.DAT is larger than 64 MiB").
  [[nodiscard]] std::string load(const std::string& path);
  void assign(std::string bytes) {
    bytes_ = std::move(bytes);
    value_screens_.clear();
  }
  int record_count() const { return static_cast<int>(bytes_.size() / kScreenRecordLength); }

  // Screen s of the catalogue (record s), when the record is there and its
  // numbers are in range; `error` (if given) is the message saying why not.
  std::optional<MenuScreen> menu_screen(int screen, std::string* error = nullptr) const;
  // Value screen s (s >= 20), when its record is there, its numbers are in
  // range and its descriptor reads; `error` (if given) is the message saying
  // why not ("SCREENS.DAT damaged at screen 25 - A4 is not 1 to 4").
  std::optional<ValueScreen> value_screen(int screen, std::string* error = nullptr) const;
  // The same without a copy: the screen as kept when first read, valid until
  // the file is loaded or assigned again; null when it cannot be read.
  const ValueScreen* kept_value_screen(int screen, std::string* error = nullptr) const;

 private:
  std::optional<ValueScreen> read_value_screen(int screen, std::string* error) const;

  std::string bytes_;
  // Each value screen as first read (or why it could not be): fitting entry
  // and the parts list ask for the same few screens again and again.
  struct ReadValueScreen {
    std::optional<ValueScreen> screen;
    std::string error;
  };
  mutable std::map<int, ReadValueScreen> value_screens_;
};

// Writing, for the data compiler and tests. Texts are padded with blanks or cut
// to their field; numbers are right-justified in 3 characters.
std::string menu_record(const MenuScreen& screen);
// Writes value screen s into the file image, growing it with blank records.
void put_value_screen(std::string& file, int screen, const ValueScreen& value);
void put_menu_screen(std::string& file, int screen, const MenuScreen& menu);

}  // namespace qavo::fittings
