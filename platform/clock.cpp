/*
 * Implements the host clock with the C time functions: epoch seconds, monotonic milliseconds and
 * local calendar time.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

std::int64_t SystemClock::seconds() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t SystemClock::milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 3 s and 250000000 ns give 3250 ms.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

DateTime SystemClock::localTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The tm fields count years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     local.tm_wday};
}

}  // namespace platform
