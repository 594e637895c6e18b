// INPUTS: the one routine through which the program reads the keyboard and
// shows its short texts and pop-up messages.
#pragma once

#include <string>

#include "shell/context.h"
#include "shell/field_request.h"

namespace qavo::shell {




// Runs one operation. KeyNo and FKey are left in the context.
void INPUTS(SharedContext& ctx, FieldRequest& request);

// Shorthands used throughout the program.
// A pop-up message on the request's message row, acknowledged with any key.
void show_message(SharedContext& ctx, FieldRequest& request, const std::string& message);
// A field input of item `item` at (row, col) with a preset value; returns the value.
std::string field_input(SharedContext& ctx, FieldRequest& request, int item, int row, int col,
                        const std::string& value);
// A yes/no question at (row, col) with a preset answer; returns "Y" or "N"
// (KeyNo 5 when escaped).
std::string yes_no(SharedContext& ctx, FieldRequest& request, int row, int col,
                   const std::string& preset);

}  // namespace qavo::shell
