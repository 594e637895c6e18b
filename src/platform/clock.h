// The time-of-day clock, used for one short pause. Headless runs never sleep.
#pragma once

namespace qavo::platform {

class Clock {
 public:
  explicit Clock(bool virtual_time) : virtual_(virtual_time) {}
  void pause_seconds(int seconds);
  bool is_virtual() const { return virtual_; }

 private:
  bool virtual_;
};

}  // namespace qavo::platform
