// L20000: the General Job Data and Job Design Parameters screens.
#pragma once

#include "job/workfile.h"
#include "shell/context.h"

namespace qavo::job {

// Runs both job-input screens on the open work file. MenuChoice 1 is a new
// job (empty general data, default design parameters), 2 a review of the job
// stored in the work file. On return FKey is 5 when the engineer escaped from
// the General Job Data prompt, after every completed review, or when the work
// file could not be written (the message has been shown); 0 after a completed
// new job, which then goes on into section entry.
void L20000(shell::SharedContext& ctx, WorkFile& work);

}  // namespace qavo::job
