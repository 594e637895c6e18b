// The form helpers every screen shares: showing a form's values and running
// its first pass and review prompt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/descriptors.h"
#include "shell/inputs.h"

namespace qavo::shell {

// Shows every data item's value at its place in AttrHighlight: leading blanks
// stripped, cut to the item's width, right-justified. values[n] is item n
// (values[0] unused). The values themselves are left as they are, so a
// default that is never edited is stored as it was given.
void form_display(SharedContext& ctx, const FieldRequest& request,
                  const std::vector<std::string>& values);

// A form with its first pass and review prompt.
struct FormPrompt {
  int row = 21;            // prompt row; the prompt text is centred on it
  int col = 59;            // column of the prompt field
  std::string preset = "A";
  std::string text;        // the review text (the AcceptPrompt, usually)
  int help = 0;
};

enum class FormResult { kAccepted, kEscaped };

// Runs the first pass and the review prompt over values[1..n]. help_of gives
// the help number of an item; check is called after every accepted edit of an
// item and returns false to edit the same item again (it shows its own message).
// Function keys in a field do nothing here: the same item is edited again.
FormResult run_form(SharedContext& ctx, FieldRequest& request, std::vector<std::string>& values,
                    const FormPrompt& prompt, const std::function<int(int)>& help_of,
                    const std::function<bool(int, std::string&)>& check);

}  // namespace qavo::shell
