#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qavo::platform {

namespace {

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes everything, retrying short writes and interruptions.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return system_error("cannot create a file in " + folder.string());
  // mkstemp makes the file private; a replaced file keeps the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  (void)::fchmod(fd, 0666 & ~mask);
  std::string error;
  if (!write_all(fd, bytes)) {
    error = system_error("cannot write " + path.filename().string());
  } else if (::fsync(fd) != 0) {
    error = system_error("cannot flush " + path.filename().string());
  }
  if (::close(fd) != 0 && error.empty()) error = system_error("cannot close " + path.filename().string());
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = system_error("cannot replace " + path.string());
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace qavo::platform
