// Time of day, date, pauses and the program's random numbers, behind an interface so that
// tests can fix the time and the sequence.
#pragma once

#include <cstdint>

namespace platform {

struct DateTime {
  int year = 1980;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch; only differences and the seed are used.
  virtual std::int64_t seconds() = 0;
  // Milliseconds on a monotonic scale.
  virtual std::int64_t milliseconds() = 0;
  virtual DateTime localTime() = 0;
};

// The host's clock.
class SystemClock final : public Clock {
 public:
  std::int64_t seconds() override;
  std::int64_t milliseconds() override;
  DateTime localTime() override;
};

// A clock that tests set and advance by hand.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime now = {1994, 3, 2, 9, 5, 0, 3}) : now_(now) {}
  std::int64_t seconds() override { return baseSeconds_ + elapsedMs_ / 1000; }
  std::int64_t milliseconds() override { return elapsedMs_; }
  DateTime localTime() override { return now_; }
  void advanceMs(std::int64_t ms) { elapsedMs_ += ms; }
  void set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
  std::int64_t baseSeconds_ = 762599100;  // 1994-03-02 09:05 UTC
  std::int64_t elapsedMs_ = 0;
};

// The C library's classic generator: values 0..32767, the same sequence for the same seed.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : state_(seed) {}
  void seed(std::uint32_t seed) { state_ = seed; }
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

 private:
  std::uint32_t state_;
};

}  // namespace platform
