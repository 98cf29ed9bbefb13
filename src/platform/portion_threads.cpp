#include "platform/portion_threads.h"

#include "platform/large_buffers.h"

namespace platform {

void Populate_Pages_On_Threads(void* data, std::size_t bytes, std::int32_t threads) {
  constexpr std::size_t portion = std::size_t(4) << 20;
  auto* room = static_cast<char*>(data);
  Run_Portions_On_Threads(threads, (bytes + portion - 1) / portion, [&](std::size_t k) {
    Populate_Pages(room + k * portion, std::min(portion, bytes - k * portion));
  });
}

}  // namespace platform
