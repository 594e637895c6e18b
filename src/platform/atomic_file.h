// Replacing a whole file so that a crash, a full disk or a failed write never
// leaves less than was there before: the new contents go to a temporary file
// in the same folder, are flushed to the disk, and only then renamed over the
// old file; the folder is flushed too, so the rename itself survives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qavo::platform {

// Writes bytes as the whole new contents of path. On any failure the old file
// (if any) is untouched and no temporary file is left behind. Returns an
// error text, "" on success.
[[nodiscard]] std::string write_file_atomically(const std::filesystem::path& path,
                                                std::string_view bytes);

}  // namespace qavo::platform
