#pragma once

#include <cstdint>

namespace platform {

// The processors this process may run on: its affinity mask, which taskset,
// cgroups and batch schedulers narrow, rather than the machine's core count.
// Sizing workers by the machine would put several of them on each allowed
// processor, where they only take turns. At least 1.
std::int32_t Usable_Processor_Count();

// Workers for a loop: the requested count (the user's processor option) when
// positive, otherwise every usable processor; never more than the usable
// processors and at least 1.
std::int32_t Worker_Count_For(std::int32_t requested);

}  // namespace platform
