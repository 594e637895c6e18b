#include "reports/print.h"

#include "shell/main_menu.h"

namespace qavo::reports {

PrintEnd PRINT(shell::SharedContext& ctx, shell::FieldRequest& request, PrintMode mode) {
  // Not built yet; the screen says so.
  switch (mode) {
    case PrintMode::kDisplay:
      shell::show_not_yet_available(ctx, request, "Display Inputs and Outputs");
      break;
    case PrintMode::kReport:
      shell::show_not_yet_available(ctx, request, "Print Inputs and Outputs");
      break;
    case PrintMode::kPartsList:
      shell::show_not_yet_available(ctx, request, "Print Parts List");
      break;
  }
  return PrintEnd::kKeepScreen;
}

}  // namespace qavo::reports
