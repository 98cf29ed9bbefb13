#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/zardoz.h"
#include "platform/portion_threads.h"

// For the gridding loops that measure every point from every node: their
// slices (columns of nodes, say) do not depend on each other, so runs of
// twice as many slices as threads are worked out on up to `threads`
// threads, slice(k, slot) writing only slice k's results (slot: its place
// in the run, below 2 x threads). After each run, stored(first, end) takes
// slices first .. end - 1 on the calling thread in order, so that what they
// build comes out as one pass would build it, and the gauge moves. A run of
// a large set takes minutes: false, the cancel flag left for the caller,
// when the user stopped it.
template <typename Slice, typename Stored>
bool Run_Slices_In_Order(std::int32_t count, std::int32_t threads, const Slice& slice, const Stored& stored) {
  threads = std::max(threads, 1);
  const std::int32_t run = threads * 2;
  for (std::int32_t first = 0; first < count; first += run) {
    const std::int32_t end = std::min(count, first + run);
    const auto one = [&](std::size_t k) { slice(first + static_cast<std::int32_t>(k), k); };
    platform::Run_Portions_On_Threads(threads, static_cast<std::size_t>(end - first), one);
    stored(first, end);
    Zardoz_Progress(end, count);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}
