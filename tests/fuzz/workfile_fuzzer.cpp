// WORKFILE.DAT from anywhere: the header and every section record read
// without a crash or a wild conversion, and the damage check agrees with the
// reader that refuses what the writer never leaves.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "job/workfile.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, in memory where the machine has it.
const fs::path& folder() {
  static const fs::path path = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("qavo-workfile-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qavo;
  {
    std::ofstream out(folder() / job::kWorkFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  job::WorkFile work;
  if (!work.open(folder()).empty()) std::abort();
  // A job the check passes reads back whole: every section it holds (a
  // blank one aside) is the same through the reader that refuses damage.
  const std::string problem = work.check();
  if (problem.empty()) {
    const int last = work.read_header().LastSectionNo;
    for (int s = 1; s <= last; ++s)
      if (work.read_section(s).SectionNo != 0 && !work.read_whole_section(s)) std::abort();
  } else if (problem.rfind("WORKFILE.DAT is damaged: record ", 0) != 0) {
    std::abort();
  }
  const job::JobHeader header = work.read_header();
  (void)header.design();
  if (header.LastSectionNo < 0 || header.LastSectionNo > job::kMaxSections) std::abort();
  const long records = work.record_count();
  for (int s = 1; s <= job::kMaxSections && job::section_record(s) <= records; ++s) {
    const job::Section section = work.read_section(s);
    if (section.AshraeFittingCount < 0 || section.AshraeFittingCount > job::kMaxFittings) std::abort();
    (void)work.read_section_key_fields(s);
    (void)work.read_path_values(s);
  }
  return 0;
}
