// "2) Change Job Inputs": the review/change menu of a stored job.
#pragma once

#include "shell/context.h"
#include "shell/field_request.h"

namespace qavo::review {

// Runs the review/change of the job in the work file, from the main menu.
// A job without sections answers "No Data!".
void change_job_inputs(shell::SharedContext& ctx, shell::FieldRequest& request);

}  // namespace qavo::review
