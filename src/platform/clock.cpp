#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace qavo::platform {

void Clock::pause_seconds(int seconds) {
  if (seconds <= 0) return;
  if (virtual_) {
    virtual_seconds_ += seconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

}  // namespace qavo::platform
