#include "platform/dosfiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "support/temp_folder.h"

namespace qavo::platform {
namespace {

namespace fs = std::filesystem;

fs::path fresh(const std::string& name) { return qavo::test_support::fresh_temp_folder("dosfiles_" + name); }

TEST(RecordFile, CreatedEmptyReadsBlanksAndWritesInPlace) {
  const fs::path dir = fresh("records");
  RecordFile file;
  ASSERT_EQ(file.open(dir / "WORK.DAT", 8), "");
  EXPECT_TRUE(fs::exists(dir / "WORK.DAT"));
  EXPECT_EQ(file.record_count(), 0);
  EXPECT_EQ(file.read(3), std::string(8, ' '));
  EXPECT_EQ(file.write(2, "abc"), "");
  EXPECT_EQ(file.write(1, "0123456789"), "");  // cut to the record length
  EXPECT_EQ(file.read(1), "01234567");
  EXPECT_EQ(file.read(2), "abc     ");
  EXPECT_EQ(file.record_count(), 2);
  EXPECT_EQ(file.write(1, "X"), "");
  EXPECT_EQ(file.read(2), "abc     ") << "writing one record leaves the others";
  file.close();
  // A file cut in the middle of a record reads the rest as blanks.
  fs::resize_file(dir / "WORK.DAT", 11);
  ASSERT_EQ(file.open(dir / "WORK.DAT", 8), "");
  EXPECT_EQ(file.read(2), "abc     ");
  fs::resize_file(dir / "WORK.DAT", 9);
  EXPECT_EQ(file.read(2), "a       ");
}

TEST(RecordFile, ReadOnlyOpeningNeverCreates) {
  const fs::path dir = fresh("readonly");
  RecordFile file;
  EXPECT_NE(file.open_read_only(dir / "MISSING.DAT", 48), "");
  EXPECT_FALSE(fs::exists(dir / "MISSING.DAT"));
  EXPECT_EQ(file.read(1), std::string(48, ' '));
  EXPECT_NE(file.write(1, "x"), "");
  EXPECT_NE(file.open(dir / "no" / "such" / "folder.DAT", 96), "");
}

TEST(FileSearch, PatternsOnMappedDrivesOnly) {
  const fs::path dir = fresh("search");
  for (const char* name : {"OFFICE.DTA", "plant.dta", "NOTES.TXT", "A1.DTA"})
    std::ofstream(dir / name) << "x";
  fs::create_directories(dir / "SUB.DTA");
  Drives drives;
  drives.map('c', dir);
  FileSearch search;
  std::string found;
  std::vector<std::string> names;
  for (int rc = search.find_first(drives, std::string("C:*.DTA") + '\0', found); rc == 0;
       rc = search.find_next(found))
    names.push_back(found);
  EXPECT_EQ(names, (std::vector<std::string>{"A1.DTA", "OFFICE.DTA", "plant.dta"}));
  EXPECT_EQ(search.find_first(drives, "C:??.DTA", found), 0);
  EXPECT_EQ(found, "A1.DTA");
  EXPECT_EQ(search.find_next(found), FileSearch::kNoMoreFiles);
  EXPECT_EQ(search.find_first(drives, "D:*.DTA", found), FileSearch::kNoMoreFiles);
  drives.map('E', dir / "gone");
  EXPECT_EQ(search.find_first(drives, "E:*.*", found), FileSearch::kNoMoreFiles);
}

TEST(FileSearch, DosPatterns) {
  EXPECT_TRUE(dos_pattern_matches("*.DTA", "job.dta"));
  EXPECT_TRUE(dos_pattern_matches("J?B.*", "JOB.DTA"));
  EXPECT_FALSE(dos_pattern_matches("*.DTA", "JOB.DAT"));
  EXPECT_TRUE(dos_pattern_matches("*", "ANY"));
  EXPECT_FALSE(dos_pattern_matches("A*B", "AXBC"));
}

TEST(DeleteFile, MissingFileIsNoError) {
  const fs::path dir = fresh("delete");
  std::ofstream(dir / "X.DAT") << "x";
  EXPECT_EQ(delete_file(dir / "X.DAT"), "");
  EXPECT_FALSE(fs::exists(dir / "X.DAT"));
  EXPECT_EQ(delete_file(dir / "X.DAT"), "");
}

TEST(WholeFiles, ReadUpToTheLimitFromFilesPipesAndDevices) {
  const fs::path dir = fresh("whole");
  std::string bytes;
  std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
  EXPECT_EQ(read_whole_file(dir / "ten", bytes, 10), "");
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_EQ(read_whole_file(dir / "ten", bytes, 9), "is larger than 0 MiB");
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(read_whole_file(dir / "missing", bytes), "not found");
  EXPECT_EQ(read_whole_file(dir, bytes).rfind("cannot be read - ", 0), 0u) << "a folder";
  // A device that never ends stops one chunk past the limit.
  EXPECT_EQ(read_whole_file("/dev/zero", bytes, kFileSizeLimit), "is larger than 64 MiB");
  EXPECT_EQ(bytes, "");
  // A pipe: its end, however it is cut into reads.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "abc", 3), 3);
  ::close(fds[1]);
  EXPECT_EQ(read_descriptor(fds[0], bytes, 3), "");
  EXPECT_EQ(bytes, "abc");
  ::close(fds[0]);
}

}  // namespace
}  // namespace qavo::platform
