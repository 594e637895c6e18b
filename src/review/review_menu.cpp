#include "review/review_menu.h"

#include "job/workfile.h"
#include "shell/main_menu.h"
#include "shell/screen_ops.h"

namespace qavo::review {

void change_job_inputs(shell::SharedContext& ctx, shell::FieldRequest& request) {
  job::WorkFile work;
  const std::string error = work.open(ctx.machine.work_dir);
  const job::JobHeader header = work.read_header();
  work.close();
  request.MessageRow = shell::kMenuMessageRow;
  if (!error.empty()) {
    shell::show_message(ctx, request, "Cannot open the job - " + error + " (press any key)");
    return;
  }
  if (header.LastSectionNo == 0) {
    shell::show_message(ctx, request, "No Data!");
    return;
  }
  // The review/change menu is not built yet; the screen says so.
  shell::show_not_yet_available(ctx, request, "Change Job Inputs");
}

}  // namespace qavo::review
