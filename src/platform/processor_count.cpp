/*
 * Counts the processors in this process's affinity mask and caps worker counts by it: with 4
 * usable, requests of 8 and of 0 both give 4.
 */
#include "platform/processor_count.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

std::int32_t Usable_Processor_Count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<std::int32_t>(std::max(std::thread::hardware_concurrency(), 1u));
}

std::int32_t Worker_Count_For(std::int32_t requested) {
  const std::int32_t usable = Usable_Processor_Count();
  return requested > 0 ? std::min(requested, usable) : usable;
}

}  // namespace platform
