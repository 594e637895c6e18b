// Builds FITTINGS.DAT and SCREENS.DAT from the readable sources in data/.
//
//   compile_fittings FITTINGS_DIR SCREENS_DIR OUT_FITTINGS OUT_SCREENS [--docs OUT_MD]
//
// A malformed source is refused with "file:line: message" lines on stderr and
// exit status 1; nothing is written then.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "fittings_sources.h"

namespace {

bool write_file(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--docs")) {
    std::cerr << "usage: compile_fittings FITTINGS_DIR SCREENS_DIR OUT_FITTINGS OUT_SCREENS [--docs OUT_MD]\n";
    return 2;
  }
  std::vector<qavo::tools::SourceError> errors;
  const qavo::tools::Sources sources = qavo::tools::read_sources(argv[1], argv[2], errors);
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << e.where << ": " << e.message << "\n";
    return 1;
  }
  bool ok = write_file(argv[3], qavo::tools::build_fittings_bytes(sources)) &&
            write_file(argv[4], qavo::tools::build_screens_file(sources));
  if (ok && argc == 7) ok = write_file(argv[6], qavo::tools::build_docs(sources));
  if (!ok) {
    std::cerr << "compile_fittings: cannot write the output files\n";
    return 1;
  }
  return 0;
}
