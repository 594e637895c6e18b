#include "program.h"

#include <cstdio>

namespace qavo {

int run_program(const std::vector<std::string>& args) {
  (void)args;
  std::fputs("qavo: under construction\n", stderr);
  return 2;
}

}  // namespace qavo
