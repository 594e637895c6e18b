#include <string>
#include <vector>

#include "program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qavo::run_program(args);
}
