#include "reports/print.h"

#include "reports/print_runs.h"
#include "shell/main_menu.h"

namespace qavo::reports {

PrintEnd PRINT(shell::SharedContext& ctx, shell::FieldRequest& request, PrintMode mode) {
  // Not built yet; the screen says so.
  switch (mode) {
    case PrintMode::kDisplay:
      shell::show_not_yet_available(ctx, request, "Display Inputs and Outputs");
      break;
    case PrintMode::kReport:
      return print_report(ctx, request);
    case PrintMode::kPartsList:
      return print_parts_list(ctx, request);
  }
  return PrintEnd::kKeepScreen;
}

}  // namespace qavo::reports
