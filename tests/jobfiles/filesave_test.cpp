// The one pause of the program: the empty list must be on the terminal while
// it lasts, and the machine's clock does the waiting.
#include "jobfiles/filesave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/script.h"
#include "shell/context.h"

namespace qavo::jobfiles {
namespace {

namespace fs = std::filesystem;

// Plays a key script and keeps every screen shown without a key, with the
// clock's virtual time at that moment.
class ShowingKeys final : public platform::KeySource {
 public:
  ShowingKeys(const std::string& script, const platform::Clock& clock)
      : script_(platform::parse_key_script(script).items), clock_(clock) {}
  platform::Key wait_key(const platform::Screen& screen) override {
    return script_.wait_key(screen);
  }
  void show(const platform::Screen& screen) override {
    shown.push_back({screen, clock_.virtual_seconds()});
  }
  struct Shown {
    platform::Screen screen;
    long seconds;
  };
  std::vector<Shown> shown;

 private:
  platform::ScriptKeySource script_;
  const platform::Clock& clock_;
};

std::string text_at(const platform::Screen& screen, int row, int col, int len) {
  std::string out;
  for (int c = col; c < col + len; ++c) out.push_back(static_cast<char>(screen.at(row, c).ch));
  return out;
}

TEST(FileSave, EmptyListIsShownBeforeTheFiveSecondPause) {
  const fs::path folder = fs::temp_directory_path() / ("qavo-filesave-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "b");
  std::ofstream(folder / "b" / "JOB1.DTA", std::ios::binary) << std::string(4 * 96, ' ');

  shell::Machine machine;
  machine.work_dir = folder;
  machine.drives.map('B', folder / "b");
  ShowingKeys keys("3{Enter}b{Enter}job1{Enter}", machine.clock);
  machine.keys = &keys;
  shell::SharedContext ctx(machine);
  shell::build_shared_context(ctx, true);
  shell::FieldRequest request;
  // The script ends at the menu question that follows the delete.
  EXPECT_THROW(FILESAVE(ctx, request), platform::PowerOff);

  EXPECT_FALSE(fs::exists(folder / "b" / "JOB1.DTA"));
  ASSERT_EQ(keys.shown.size(), 1u) << "shown once, for the pause";
  EXPECT_EQ(keys.shown[0].seconds, 0) << "shown before the pause, not after";
  EXPECT_EQ(text_at(keys.shown[0].screen, 18, 13, 53),
            "                No .DTA files present                ");
  EXPECT_EQ(machine.clock.virtual_seconds(), 5);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qavo::jobfiles
