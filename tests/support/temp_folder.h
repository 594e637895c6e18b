// Temporary folders for tests. Every test program run gets one root folder
// of its own (made with mkdtemp, so runs at the same time in other
// checkouts never share a folder), and the root goes, with everything in it,
// when the program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace qavo::test_support {

namespace detail {

class TempRoot {
 public:
  TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qavo-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder in " + pattern);
    path_ = pattern;
  }
  ~TempRoot() {
    std::error_code ec;
    // A test may have left a folder it cannot be written in.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
      if (!entry.is_symlink(ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& temp_root() {
  static const TempRoot root;
  return root.path();
}

}  // namespace detail

// An empty folder named name inside this run's root: made anew (emptied when
// a test asks for the same name twice).
inline std::filesystem::path fresh_temp_folder(std::string_view name) {
  const std::filesystem::path folder = detail::temp_root() / std::string(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A path inside this run's root where nothing is yet, for a test that makes
// the file or folder itself.
inline std::filesystem::path temp_path(std::string_view name) {
  const std::filesystem::path path = detail::temp_root() / std::string(name);
  std::filesystem::remove_all(path);
  return path;
}

// A folder of its own inside this run's root, removed with everything in it
// when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (detail::temp_root() / "folder-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder in " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qavo::test_support
