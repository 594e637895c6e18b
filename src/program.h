// The QAVO program behind the command line.
#pragma once

#include <string>
#include <vector>

namespace qavo {

// Runs the program with the command-line arguments (without the program name).
// Returns the process exit status.
int run_program(const std::vector<std::string>& args);

}  // namespace qavo
