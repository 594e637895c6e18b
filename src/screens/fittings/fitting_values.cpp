// The value form of one numbered fitting, laid out from its SCREENS.DAT
// screen, and the screen question of the entries and exits.
#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "fittings/fitting_numbers.h"
#include "screens/fittings/fitting_screens.h"
#include "shell/boxes.h"
#include "shell/forms.h"
#include "shell/help_numbers.h"
#include "shell/inputs.h"
#include "shell/keyboard_state.h"
#include "shell/panels.h"
#include "shell/screen_ops.h"

namespace qavo::fittings::detail {

namespace {

constexpr int kScreenRow = 14;

// Fittings 1.01-1.06 and 2.01-2.10 but 2.06 can have a screen over them.
bool can_have_screen(int group, int number) {
  if (group == 1) return number >= 1 && number <= 6;
  if (group == 2) return number >= 1 && number <= 10 && number != 6;
  return false;
}

// Each entry right-justified in two characters (cut to two), "/" between.
std::string three_char_list(const std::vector<int>& entries) {
  std::string list;
  list.reserve(3 * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) list += '/';
    const int n = entries[i];
    if (n >= 0 && n <= 99) {
      list += n < 10 ? ' ' : static_cast<char>('0' + n / 10);
      list += static_cast<char>('0' + n % 10);
    } else {
      list += base::right_justify(std::to_string(n), 2);
    }
  }
  return list;
}

int centred_on_47(int length) {
  return base::round_half_even(47.0f - static_cast<float>(length) / 2.0f);
}

void clear_screen_row(shell::SharedContext& ctx) {
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, kScreenRow, kScreenRow, kWindowLeft + 1, kWindowRight - kWindowLeft - 1);
}

// The free-area ratio of the fitting's screen, or 0 when it has none.
float ask_screen_ratio(shell::SharedContext& ctx, shell::FieldRequest& request) {
  for (;;) {
    clear_screen_row(ctx);
    shell::print_attr(ctx, kScreenRow, 33, "Fitting has a screen? (Y/N)", ctx.AttrNormal);
    ctx.HelpNo = shell::help::kScreenInOpening;
    request.Widths = " 1";
    request.Types = " 0";
    if (shell::yes_no(ctx, request, kScreenRow, 62, "N") == "N") return 0.0f;
    clear_screen_row(ctx);
    shell::print_attr(ctx, kScreenRow, 26, "Enter free area ratio of screen (0-1)", ctx.AttrNormal);
    request.Widths = " 3";
    request.Types = " 4";
    request.Ranges = ".001, 1.0";
    ctx.HelpNo = shell::help::kEnteringValues;
    shell::field_input(ctx, request, 1, kScreenRow, 65, "   ");
    if (ctx.KeyNo == shell::kKeyEnter) return base::val(request.Value);
  }
}

}  // namespace

void clear_window_inside(shell::SharedContext& ctx) {
  ctx.Attr = ctx.AttrNormal;
  shell::clear_area(ctx, kWindowTop + 1, kWindowBottom - 1, kWindowLeft + 1,
                    kWindowRight - kWindowLeft - 1);
}

bool enter_fitting_values(shell::SharedContext& ctx, shell::FieldRequest& prompt,
                          const ScreensData& screens, int group, int number, job::FittingSlot& slot,
                          bool window_open, base::Units units) {
  shell::FieldRequest request;
  request.MessageRow = prompt.MessageRow;
  std::string why;
  // A metric job's values are typed and kept in its units: its twin screen.
  const int twin = base::is_metric(units) ? kMetricScreenOffset : 0;
  const ValueScreen* screen =
      screens.kept_value_screen(value_screen_number(group, number) + twin, &why);
  if (!screen) {
    shell::show_message(ctx, request, why);
    return false;
  }

  shell::KeyboardState kept(ctx);
  if (window_open) {
    clear_window_inside(ctx);
  } else {
    shell::open_box(ctx, shell::Box::kFirstLevel, prompt);
  }
  shell::use_key_set(ctx, ctx.KeySetNoChange, 0);

  // The layout: titles centred on column 47, a prompt and a field per value,
  // the review prompt two rows below the last one.
  const int values = screen->value_count();
  const int offset = screen->prompt_offset();
  int items = 0;  // a width of 0 ends the list early
  while (items < values && screen->descriptor.fields[static_cast<std::size_t>(items)].width > 0)
    ++items;
  const int top = 7 + base::round_half_even(static_cast<float>(11 - values) / 2.0f);
  const std::string title =
      screen->T[0].substr(0, static_cast<std::size_t>(std::max(0, screen->title_length())));
  const std::string subtitle =
      screen->T[1].substr(0, static_cast<std::size_t>(std::max(0, screen->subtitle_length())));
  shell::print_attr(ctx, top, centred_on_47(static_cast<int>(title.size())), title, ctx.AttrNormal);
  shell::print_attr(ctx, top + 1, centred_on_47(static_cast<int>(subtitle.size())), subtitle,
                    ctx.AttrNormal);
  std::vector<int> rows, cols, types;
  rows.reserve(static_cast<std::size_t>(items));
  cols.reserve(static_cast<std::size_t>(items));
  types.reserve(static_cast<std::size_t>(items) + 1);
  for (int i = 1; i <= items; ++i) {
    const int width = screen->descriptor.fields[static_cast<std::size_t>(i - 1)].width;
    shell::print_attr(
        ctx, top + 2 + i, offset + 21,
        screen->prompt(i).substr(0, static_cast<std::size_t>(std::max(0, 50 - offset))),
        ctx.AttrNormal);
    rows.push_back(top + 2 + i);
    cols.push_back(73 - offset - width);
    types.push_back(shell::kTypeNumeric);
  }
  const int review_row = top + values + 5;
  types.push_back(shell::kTypePrompt);
  request.Widths = screen->descriptor.widths;
  request.Ranges = screen->descriptor.ranges;
  request.Types = three_char_list(types);
  request.Rows = three_char_list(rows);
  request.Columns = three_char_list(cols);

  // Re-entering the same fitting starts from its values.
  const bool same_fitting = slot.FittingGroup == group && slot.FittingNumber == number;
  std::vector<std::string> entered(static_cast<std::size_t>(items) + 1);
  for (int i = 1; i <= items; ++i)
    if (same_fitting && i <= 4)
      entered[static_cast<std::size_t>(i)] =
          base::shortest_digits(slot.P[static_cast<std::size_t>(i)]);
  shell::form_display(ctx, request, entered);

  auto edit = [&](int item) {
    ctx.HelpNo = shell::help::kFittingValues;
    shell::field_input(ctx, request, item, rows[static_cast<std::size_t>(item - 1)],
                       cols[static_cast<std::size_t>(item - 1)],
                       entered[static_cast<std::size_t>(item)]);
    if (ctx.KeyNo == shell::kKeyEnter) entered[static_cast<std::size_t>(item)] = request.Value;
  };
  int item = 1;
  while (item >= 1 && item <= items) {
    edit(item);
    if (ctx.KeyNo == shell::kKeyEscape) break;
    if (ctx.KeyNo == shell::kKeyUp || ctx.KeyNo == shell::kKeyDown) {
      item = std::clamp(request.Item, 1, items);
      continue;
    }
    ++item;
  }

  bool accepted = false;
  for (;;) {
    shell::print_attr(ctx, review_row, 28, ctx.AcceptPrompt, ctx.AttrNormal);
    ctx.HelpNo = shell::help::kFittingValuesReview;
    shell::field_input(ctx, request, values + 1, review_row, 65, "A");
    if (ctx.KeyNo == shell::kKeyEscape) break;
    if (ctx.KeyNo != shell::kKeyEnter) continue;
    const std::string answer = base::trim(request.Value);
    if (answer.find_first_of("Aa") != std::string::npos) {
      accepted = true;
      break;
    }
    const int chosen = static_cast<int>(base::val(answer));
    if (chosen >= 1 && chosen <= items) edit(chosen);
  }

  if (accepted) {
    slot = job::FittingSlot{};
    slot.FittingGroup = group;
    slot.FittingNumber = number;
    for (int i = 1; i <= items && i <= 4; ++i)
      slot.P[static_cast<std::size_t>(i)] = base::val(entered[static_cast<std::size_t>(i)]);
    if (can_have_screen(group, number)) slot.P[5] = ask_screen_ratio(ctx, request);
  }

  kept.restore(job::kMethodNone);
  if (!window_open) shell::close_box(ctx, shell::Box::kFirstLevel, prompt, "");
  return accepted;
}

}  // namespace qavo::fittings::detail
