// The time-of-day clock, used for one short pause. Headless runs never sleep.
#pragma once

namespace qavo::platform {

class Clock {
 public:
  explicit Clock(bool virtual_time) : virtual_(virtual_time) {}
  void pause_seconds(int seconds);
  bool is_virtual() const { return virtual_; }
  // Seconds paused so far on the virtual clock (a headless run's only time).
  long virtual_seconds() const { return virtual_seconds_; }

 private:
  bool virtual_;
  long virtual_seconds_ = 0;
};

}  // namespace qavo::platform
