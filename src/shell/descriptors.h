// The descriptor lists of a field request (widths, types, ranges, columns,
// rows, must-not-be-blank items) and the text a field shows. The keyboard
// routine and the forms both read them; this file needs neither.
#pragma once

#include <string>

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

}  // namespace qavo::shell
