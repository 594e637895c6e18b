// The help viewer: F1 in a field shows help message n of the message file.
#pragma once

#include "shell/context.h"

namespace qavo::shell {

// Shows help message `number` over the whole screen and puts the screen back
// afterwards. A number below 3, or a message without text (also what a missing
// message file gives), shows nothing.
void show_help(SharedContext& ctx, int number);

}  // namespace qavo::shell
