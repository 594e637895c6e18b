// The main menu screen, its selection step and the program's end screen.
#pragma once

#include "shell/context.h"
#include "shell/inputs.h"

namespace qavo::shell {

inline constexpr int kMenuMessageRow = 21;

// Draws the title screen, the job-file line and the seven choices.
void draw_main_menu(SharedContext& ctx);
// Draws only the job-file line and the menu over the present screen.
void draw_menu_items(SharedContext& ctx);
// The job-file line on row 6.
void draw_job_file_line(SharedContext& ctx);

// Blanks what other screens leave behind, asks "Select ?" and returns the
// choice 1-7 (Escape asks again).
int select_menu_choice(SharedContext& ctx, FieldRequest& request);

// The erase warning of "1) New Job Inputs"; true when the engineer answers Y.
// Otherwise the warning lines are blanked again.
bool confirm_work_file_erase(SharedContext& ctx, FieldRequest& request);

// Clears the screen and shows the end message.
void show_program_end(SharedContext& ctx);

}  // namespace qavo::shell
