#include "jobfiles/filesave.h"

#include "shell/main_menu.h"

namespace qavo::jobfiles {

void FILESAVE(shell::SharedContext& ctx, shell::FieldRequest& request) {
  // Not built yet; the screen says so.
  shell::show_not_yet_available(ctx, request, "Save/Recover Job Files");
}

}  // namespace qavo::jobfiles
