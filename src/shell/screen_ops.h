// The few operations every screen is built from.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace qavo::shell {

// Writes text into consecutive cells from (row, col) with attr; past column 80
// it continues on the next row. The cursor is not moved. Page other than 0-3
// or an empty text writes nothing; cells beyond the screen are dropped.
void fast_output(platform::Screen& screen, int page, const std::string& text, int row, int col,
                 std::uint8_t attr);

// Writes text at (row, col) with the current attribute Attr.
void print_at(SharedContext& ctx, int row, int col, const std::string& text);
// The same with a given attribute (Attr is left as it is).
void print_attr(SharedContext& ctx, int row, int col, const std::string& text, std::uint8_t attr);

// Blanks width columns from col on each row from first_row to last_row, with Attr.
void clear_area(SharedContext& ctx, int first_row, int last_row, int col, int width);

// Clears the screen and draws a double frame round rows 1-24 with Attr.
void new_screen(SharedContext& ctx);

// Clears the whole screen in the normal colours.
void clear_screen(SharedContext& ctx);

// Centring a text of length L: (80 - L) / 2 rounded to nearest, halves to
// even, or truncated.
int centre_column_even(int length);
int centre_column_truncated(int length);

// Shows text centred on a row (halves to even) with attr.
void show_centred(SharedContext& ctx, int row, const std::string& text, std::uint8_t attr);

}  // namespace qavo::shell
