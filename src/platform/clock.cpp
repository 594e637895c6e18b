#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace qavo::platform {

void Clock::pause_seconds(int seconds) {
  if (virtual_ || seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

}  // namespace qavo::platform
