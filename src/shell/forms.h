// Form descriptor lists and the form helpers every screen shares.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/inputs.h"

namespace qavo::shell {

// Entry n (from 1) of a 3-character list (widths, types, columns, rows):
// characters 3n-2 and 3n-1, read as a number (blanks read as 0).
int list_entry(const std::string& list, int n);
// Minimum and maximum of entry n of a range list (10 characters an entry).
float range_min(const std::string& ranges, int n);
float range_max(const std::string& ranges, int n);
// Number of entries of a range list.
int range_count(const std::string& ranges);
// Number of data items of a form: (length of the width list - 2) / 3, rounded.
int data_item_count(const std::string& widths);
// Is item n in a must-not-be-blank list (its number right-justified in two columns)?
bool in_no_blank_list(const std::string& list, int item);

// A value as a field of this width shows it: leading blanks stripped, cut to
// the width, right-justified across it (an empty value is all blanks).
std::string field_text(const std::string& value, int width);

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
