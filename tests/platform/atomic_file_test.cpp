#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace qavo::platform {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = qavo::test_support::fresh_temp_folder(
        std::string("atomic-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWithNothingLeftBeside) {
  const fs::path file = dir_ / "JOB1.DTA";
  ASSERT_EQ(write_file_atomically(file, "first"), "");
  EXPECT_EQ(contents(file), "first");
  ASSERT_EQ(write_file_atomically(file, std::string(5000, 'x')), "");
  EXPECT_EQ(contents(file), std::string(5000, 'x'));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

// A rename that cannot happen (the name is taken by a non-empty folder)
// fails after the data is written: nothing of the attempt may stay behind.
TEST_F(AtomicFileTest, FailedRenameLeavesTheOldEntryAndNoTemporary) {
  const fs::path target = dir_ / "JOB1.DTA";
  fs::create_directories(target / "inside");
  EXPECT_NE(write_file_atomically(target, "new"), "");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(AtomicFileTest, MissingFolderIsAnError) {
  EXPECT_NE(write_file_atomically(dir_ / "no-such-folder" / "A.DTA", "x"), "");
}

}  // namespace
}  // namespace qavo::platform
