#include "shell/inputs.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "shell/descriptors.h"
#include "shell/help_viewer.h"
#include "shell/screen_ops.h"

namespace qavo::shell {

namespace {

using base::right_justify;

void normal_colours(SharedContext& ctx) {
  ctx.Attr = ctx.AttrNormal;
}

void input_colours(SharedContext& ctx) {
  ctx.Attr = ctx.AttrInput;
}

// Classifies a key against the key set in use.
int classify(SharedContext& ctx, FieldRequest& request, const platform::Key& key) {
  const std::string& set = ctx.KeySet;
  if (!key.extended) {
    const std::size_t limit = std::min<std::size_t>(5, set.size());
    for (std::size_t i = 0; i < limit; ++i)
      if (static_cast<std::uint8_t>(set[i]) == key.code) return static_cast<int>(i) + 1;
    return kKeyCharacter;
  }
  request.Message = std::string(1, static_cast<char>(key.scan));
  for (std::size_t i = 0; i < set.size(); ++i)
    if (static_cast<std::uint8_t>(set[i]) == key.scan) return static_cast<int>(i) + 1;
  return kKeyRefused;
}

// Shows Value at (Row, Col) with attr; Col 0 centres it (truncating).
void show_value(SharedContext& ctx, FieldRequest& request, std::uint8_t attr) {
  if (request.Col == 0) {
    request.Col = std::max(1, centre_column_truncated(static_cast<int>(request.Value.size())));
  }
  print_attr(ctx, request.Row, request.Col, request.Value, attr);
  ctx.screen().set_cursor(request.Row, request.Col);
}

// The message row inside the frame, which a message has to itself while it
// is shown: what stood beside it (the status panel's values) would read as
// part of it.
constexpr int kMessageFirstCol = 2;
constexpr int kMessageLastCol = platform::kScreenCols - 1;

// Shows text alone on the message row, in the input colours; returns the
// row's cells it saved in window slot 4.
Rect show_on_message_row(SharedContext& ctx, const FieldRequest& request, const std::string& text) {
  const std::string shown =
      text.substr(0, static_cast<std::size_t>(kMessageLastCol - kMessageFirstCol + 1));
  const int length = static_cast<int>(shown.size());
  const int col = std::max(kMessageFirstCol, centre_column_even(length));
  const Rect rect{request.MessageRow, kMessageFirstCol, request.MessageRow, kMessageLastCol};
  ctx.window_store.save(ctx.screen(), rect, 4, 0, ctx.AttrNormal);
  print_attr(ctx, request.MessageRow, kMessageFirstCol,
             std::string(static_cast<std::size_t>(kMessageLastCol - kMessageFirstCol + 1), ' '),
             ctx.AttrNormal);
  print_attr(ctx, request.MessageRow, col, shown, ctx.AttrInput);
  return rect;
}

void pop_up_message(SharedContext& ctx, FieldRequest& request) {
  const int length = static_cast<int>(request.Message.size());
  const int col = std::max(kMessageFirstCol, centre_column_even(length));
  const Rect rect = show_on_message_row(ctx, request, request.Message);
  ctx.screen().set_cursor(request.MessageRow, std::min(platform::kScreenCols, col + length));
  ctx.screen().show_cursor(true);
  ctx.KeyNo = classify(ctx, request, read_key(ctx));
  ctx.window_store.restore(ctx.screen(), rect, 4);
  normal_colours(ctx);
  if (request.Row >= 1 && request.Col >= 1) ctx.screen().set_cursor(request.Row, request.Col);
  ctx.screen().show_cursor(true);
}

void message(SharedContext& ctx, FieldRequest& request, const std::string& text) {
  request.Message = text;
  pop_up_message(ctx, request);
}

// What a full field says when a character does not fit: how much it holds,
// and for a number the form that saves a place.
std::string full_field_text(int width, int type) {
  std::string text =
      "at most " + std::to_string(width) + (width == 1 ? " character" : " characters");
  if (type >= kTypeNumeric) text += " - type .05 for 0.05";
  return text;
}

// Field input (operation 10).
void field_input_operation(SharedContext& ctx, FieldRequest& request) {
  platform::Screen& screen = ctx.screen();
  const int w = list_entry(request.Widths, request.Item);
  const int t = list_entry(request.Types, request.Item);
  // Escape gives back the value the field was opened with, even after Del.
  const std::string opened_with = request.Value;
  for (;;) {  // (re)start the field; Del empties the value it starts from
    const std::string old_value = request.Value;
    std::string typed;
    int point_at = 0;
    request.CharCount = 0;
    input_colours(ctx);
    // The whole field in the input colours, the value right-justified as the
    // form shows it, so nothing of an earlier, longer text stays beside it.
    // An empty number field shows nothing: the catalogue's answer column
    // keeps its prompt's last character.
    if (w > 0 && (t == kTypeText || !base::trim(request.Value).empty())) {
      const std::string value = request.Value;
      request.Value = field_text(value, w);
      show_value(ctx, request, ctx.AttrInput);
      request.Value = value;
    } else {
      show_value(ctx, request, ctx.AttrInput);
    }
    screen.show_cursor(true);

    auto end_input = [&](int key_no, const std::string& text) {
      request.Value = right_justify(text, w);
      print_attr(ctx, request.Row, request.Col, request.Value, ctx.AttrHighlight);
      screen.set_cursor(request.Row, request.Col);
      screen.show_cursor(false);
      ctx.FKey = kNoFunctionKey;
      normal_colours(ctx);
      ctx.KeyNo = key_no;
    };

    // A refusal said on the message row stands until the next key, the
    // field as it was beside it.
    std::optional<Rect> refusal_note;
    auto refuse = [&](const std::string& note) {
      sound_bell(ctx);
      if (note.empty() || request.MessageRow < 1 || request.MessageRow == request.Row) return;
      if (!refusal_note) refusal_note = show_on_message_row(ctx, request, note);
      input_colours(ctx);
      screen.set_cursor(request.Row, request.Col + request.CharCount);
      screen.show_cursor(true);
    };
    // A 0 before the decimal point takes no place in a number: 0.05 is .05.
    auto only_zeros = [&] {
      return !typed.empty() && typed.find_first_not_of('0') == std::string::npos;
    };

    bool restart = false;
    while (!restart) {
      const platform::Key key = read_key(ctx);
      if (refusal_note) {
        ctx.window_store.restore(screen, *refusal_note, 4);
        refusal_note.reset();
      }
      const int key_no = classify(ctx, request, key);
      ctx.KeyNo = key_no;
      const bool character = key_no == kKeyCharacter || key_no == 8;
      const bool point_after_zeros =
          character && t >= 1 && key.code == '.' && point_at == 0 && only_zeros();
      if (w > 0 && request.CharCount == w && key_no != kKeyEnter && key_no != kKeyBackspace &&
          !point_after_zeros) {
        // A full field takes only Enter and Backspace; a character is told so.
        if (character) refuse(full_field_text(w, t));
        continue;
      }

      switch (key_no) {
        case kKeyCharacter:
        case 8: {
          const char k = static_cast<char>(key.code);
          if (static_cast<unsigned char>(k) < static_cast<unsigned char>(ctx.LowChar) ||
              static_cast<unsigned char>(k) > static_cast<unsigned char>(ctx.HighChar)) {
            refuse("");
            break;
          }
          if (t >= 1) {
            if (k == '.') {
              if (point_at > 0) {
                refuse("");
                break;
              }
              if (only_zeros()) {
                typed.clear();
                request.CharCount = 0;
              }
              point_at = request.CharCount + 1;
            } else if (k >= '0' && k <= '9') {
              // accepted
            } else if (t == kTypeSignedNumeric && k == '-' && request.CharCount == 0) {
              // accepted
            } else if (t == kTypePrompt && (k == 'A' || k == 'a')) {
              // accepted
            } else {
              refuse("");
              break;
            }
          }
          const int col = request.Col + request.CharCount;
          std::string shown(1, k);
          shown.append(static_cast<std::size_t>(std::max(0, w - request.CharCount - 1)), ' ');
          print_attr(ctx, request.Row, col, shown, ctx.AttrInput);
          typed.push_back(k);
          ++request.CharCount;
          screen.set_cursor(request.Row, request.Col + request.CharCount);
          break;
        }
        case kKeyTab: {
          const int n = std::min(8, w - static_cast<int>(typed.size()));
          if (n <= 0) break;
          typed.append(static_cast<std::size_t>(n), ' ');
          request.CharCount += n;
          print_attr(ctx, request.Row, request.Col, typed, ctx.AttrInput);
          screen.set_cursor(request.Row, request.Col + static_cast<int>(typed.size()));
          break;
        }
        case kKeyBackspace:
        case kKeyLeft: {
          if (request.CharCount == 0 || typed.empty()) break;
          if (point_at == request.CharCount) point_at = 0;
          typed.pop_back();
          --request.CharCount;
          print_attr(ctx, request.Row, request.Col, typed + " ", ctx.AttrInput);
          screen.set_cursor(request.Row, request.Col + static_cast<int>(typed.size()));
          break;
        }
        case kKeyDel:
          request.Value.clear();
          print_attr(ctx, request.Row, request.Col,
                     std::string(static_cast<std::size_t>(std::max(0, w)), ' '), ctx.AttrInput);
          restart = true;
          break;
        case kKeyUp:
          if (request.CharCount > 0) break;
          if (request.Item > 1) --request.Item;
          end_input(kKeyUp, request.Value);
          return;
        case kKeyDown: {
          if (request.CharCount > 0) break;
          const int items = static_cast<int>(
              range_max(request.Ranges, range_count(request.Ranges)));
          if (request.Item < items) ++request.Item;
          end_input(kKeyDown, request.Value);
          return;
        }
        case kKeyEscape:
          screen.show_cursor(false);
          end_input(kKeyEscape, opened_with);
          return;
        case kKeyF1:
          if (ctx.HelpNo >= 3) {
            // Said once a run: after that F1 quietly does nothing.
            const std::string problem = show_help(ctx, ctx.HelpNo);
            if (!problem.empty() && !ctx.HelpProblemShown) {
              ctx.HelpProblemShown = true;
              message(ctx, request, problem);
            }
          }
          request.Value = old_value;
          restart = true;
          break;
        case kKeyF2:
        case kKeyF3:
        case kKeyF4:
        case kKeyF5:
        case kKeyF6:
        case kKeyF7: {
          ctx.FKey = key_no == kKeyF2 ? kFunctionKeyF2 : kFunctionKeyF3 + (key_no - kKeyF3);
          request.Value = old_value;
          return;
        }
        case kKeyEnter: {
          std::string result;
          if (t == kTypeText) {
            result = (typed.empty() || typed[0] == ' ') ? old_value : typed;
            if (in_no_blank_list(request.NoBlankItems, request.Item) &&
                std::none_of(result.begin(), result.end(),
                             [](char c) { return static_cast<unsigned char>(c) >= 49; })) {
              message(ctx, request, "cannot be left blank");
              request.Value = old_value;
              restart = true;
              break;
            }
          } else {
            if (typed.empty()) {
              result = old_value;
              if (t == kTypePrompt) {
                // The leading blank only where the field has room for it: a
                // one-character prompt would otherwise show "AA".
                const std::string shown = " " + result;
                print_attr(ctx, request.Row, request.Col,
                           static_cast<int>(shown.size()) <= w ? shown : result,
                           ctx.AttrHighlight);
              }
            } else {
              result = typed;
            }
            if (t >= 2) {
              result = right_justify(base::shortest_digits(base::val(result)), w);
              print_attr(ctx, request.Row, request.Col, result,
                         typed.empty() ? ctx.AttrInput : ctx.AttrHighlight);
            }
            request.MinValue = range_min(request.Ranges, request.Item);
            request.MaxValue = range_max(request.Ranges, request.Item);
            const float value = base::val(result);
            const bool accept_letter =
                t == kTypePrompt && !result.empty() && (result.back() == 'A' || result.back() == 'a');
            if (request.MaxValue > 0 && (value < request.MinValue || value > request.MaxValue) &&
                !accept_letter) {
              message(ctx, request, "out of range (press any key)");
              request.Value = old_value;
              restart = true;
              break;
            }
            // An "A" (or nothing) returns the caller's preset accept value.
            if (t == kTypePrompt && (result.empty() || result[0] == ' ' || value == 0.0f))
              result = old_value;
            request.Message = std::string(static_cast<std::size_t>(std::max(0, w)), ' ');
          }
          end_input(kKeyEnter, result);
          return;
        }
        default:
          break;  // refused
      }
    }
  }
}

// The caller's width and type lists are given back afterwards: no caller
// wants the one-character lists the question uses.
void yes_no_operation(SharedContext& ctx, FieldRequest& request) {
  const int row = request.Row, col = request.Col, item = request.Item;
  const std::string widths = request.Widths, types = request.Types;
  for (;;) {
    request.Item = 1;
    request.Widths = " 1";
    request.Types = " 0";
    field_input_operation(ctx, request);
    if (!request.Value.empty()) request.Value[0] = base::capital(request.Value[0]);
    const bool answered = !request.Value.empty() && (request.Value[0] == 'Y' || request.Value[0] == 'N');
    const int key_no = ctx.KeyNo;
    request.Row = row;
    request.Col = col;
    request.Item = item;
    request.Widths = widths;
    request.Types = types;
    if (answered) {
      request.Value = request.Value.substr(0, 1);
      ctx.KeyNo = key_no;
      return;
    }
    message(ctx, request, "Y or N");
  }
}

}  // namespace

void INPUTS(SharedContext& ctx, FieldRequest& request) {
  ctx.FKey = kNoFunctionKey;
  request.FKeyLine = 0;
  switch (request.SZ) {
    case kReadKey:
      ctx.KeyNo = classify(ctx, request, read_key(ctx));
      return;
    case kShowText:
      show_value(ctx, request, ctx.AttrNormal);
      ctx.screen().show_cursor(false);
      normal_colours(ctx);
      return;
    case kShowField:
      input_colours(ctx);
      show_value(ctx, request, ctx.AttrInput);
      ctx.screen().show_cursor(false);
      return;
    case kClearScreen:
      normal_colours(ctx);
      clear_screen(ctx);
      return;
    case kMessage:
      pop_up_message(ctx, request);
      return;
    case kWorkingNote:
      normal_colours(ctx);
      print_attr(ctx, 23, 1, request.Message + "...", ctx.AttrNormal);
      ctx.screen().show_cursor(false);
      return;
    case kYesNo:
      yes_no_operation(ctx, request);
      return;
    case kFieldInput:
      field_input_operation(ctx, request);
      return;
    case kShowCentred: {
      const int col =
          std::max(1, centre_column_even(static_cast<int>(request.Value.size())));
      print_attr(ctx, request.Row, col, request.Value, ctx.Attr);
      return;
    }
    case kPressKey: {
      request.Value = " ";
      input_colours(ctx);
      show_value(ctx, request, ctx.AttrInput);
      ctx.screen().show_cursor(true);
      for (;;) {
        const platform::Key key = read_key(ctx);
        const int key_no = classify(ctx, request, key);
        if (key_no == kKeyEnter) {
          ctx.KeyNo = key_no;
          return;
        }
        if (key_no == kKeyEscape) {
          ctx.KeyNo = kKeyEscape;
          return;
        }
        if (!key.extended && key.code >= 32 && key.code <= 127) {
          ctx.KeyNo = key_no;
          return;
        }
      }
    }
    default:
      message(ctx, request, "SZ% improperly specified");
      return;
  }
}

void show_message(SharedContext& ctx, FieldRequest& request, const std::string& text) {
  request.SZ = kMessage;
  request.Message = text;
  INPUTS(ctx, request);
}

std::string field_input(SharedContext& ctx, FieldRequest& request, int item, int row, int col,
                        const std::string& value) {
  request.SZ = kFieldInput;
  request.Item = item;
  request.Row = row;
  request.Col = col;
  request.Value = value;
  INPUTS(ctx, request);
  return request.Value;
}

std::string yes_no(SharedContext& ctx, FieldRequest& request, int row, int col,
                   const std::string& preset) {
  request.SZ = kYesNo;
  request.Row = row;
  request.Col = col;
  request.Value = preset;
  INPUTS(ctx, request);
  return request.Value;
}

}  // namespace qavo::shell
