// The help viewer: F1 in a field shows help message n of the message file.
#pragma once

#include <string>

#include "shell/context.h"

namespace qavo::shell {

// Shows help message `number` over the whole screen and puts the screen back
// afterwards. A number below 3, or a message without text, shows nothing.
// Returns "" or, when the message file is missing or cannot be opened, the
// message saying so ("QAVO.MSG not found - help is not available") for the
// caller to show on its message row.
std::string show_help(SharedContext& ctx, int number);

}  // namespace qavo::shell
