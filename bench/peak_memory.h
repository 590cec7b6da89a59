// The process's peak resident size so far, for the benchmarks' memory counters.
#pragma once

#include <sys/resource.h>

inline long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
