#include "shell/forms.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "shell/screen_ops.h"

namespace qavo::shell {

void form_display(SharedContext& ctx, const FieldRequest& request,
                  const std::vector<std::string>& values) {
  const int items = data_item_count(request.Widths);
  for (int n = 1; n <= items && n < static_cast<int>(values.size()); ++n) {
    const int width = list_entry(request.Widths, n);
    print_attr(ctx, list_entry(request.Rows, n), list_entry(request.Columns, n),
               field_text(values[static_cast<std::size_t>(n)], width), ctx.AttrHighlight);
  }
  ctx.Attr = ctx.AttrNormal;
}

FormResult run_form(SharedContext& ctx, FieldRequest& request, std::vector<std::string>& values,
                    const FormPrompt& prompt, const std::function<int(int)>& help_of,
                    const std::function<bool(int, std::string&)>& check) {
  const int items = data_item_count(request.Widths);
  auto edit = [&](int item) {
    // One edit of an item: true when a value was stored.
    for (;;) {
      ctx.HelpNo = help_of(item);
      field_input(ctx, request, item, list_entry(request.Rows, item),
                  list_entry(request.Columns, item), values[static_cast<std::size_t>(item)]);
      if (ctx.FKey != kNoFunctionKey) {
        ctx.FKey = kNoFunctionKey;
        continue;  // no function-key actions on this form: edit the item again
      }
      if (ctx.KeyNo != kKeyEnter) return false;
      std::string value = request.Value;
      if (!check(item, value)) continue;
      values[static_cast<std::size_t>(item)] = value;
      return true;
    }
  };

  // First pass.
  int item = 1;
  while (item <= items) {
    request.Item = item;
    const bool stored = edit(item);
    if (ctx.KeyNo == kKeyUp || ctx.KeyNo == kKeyDown) {
      item = request.Item;
      continue;
    }
    if (ctx.KeyNo == kKeyEscape) break;
    if (stored) ++item;
  }

  // Review prompt.
  for (;;) {
    request.SZ = kShowText;
    request.Row = prompt.row;
    request.Col = 0;
    request.Value = prompt.text;
    INPUTS(ctx, request);
    ctx.HelpNo = prompt.help;
    field_input(ctx, request, items + 1, prompt.row, prompt.col, prompt.preset);
    if (ctx.FKey != kNoFunctionKey) {
      ctx.FKey = kNoFunctionKey;
      continue;
    }
    if (ctx.KeyNo == kKeyEscape) return FormResult::kEscaped;
    if (ctx.KeyNo != kKeyEnter) continue;
    const std::string answer = base::trim(request.Value);
    if (answer.find_first_of("Aa") != std::string::npos) return FormResult::kAccepted;
    const int chosen = static_cast<int>(base::val(answer));
    if (chosen >= 1 && chosen <= items) edit(chosen);
  }
}

}  // namespace qavo::shell
