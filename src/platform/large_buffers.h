#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Asks the system to back a large buffer that nothing has touched yet with
// huge pages. Filling a few hundred megabytes of fresh memory page by page
// costs a fault per 4 KB, which on a busy or virtual machine takes longer
// than the work done with the bytes. Only the whole huge pages inside the
// buffer are advised; small buffers and systems without huge pages are left
// as they are. It is advice: nothing fails when the system declines.
void Prefer_Huge_Pages(void* data, std::size_t bytes);

// Reserves room for `count` elements and gives the untouched part the advice
// above.
template <typename T>
void Reserve_Large(std::vector<T>& items, std::size_t count) {
  if (count <= items.capacity()) return;
  items.reserve(count);
  Prefer_Huge_Pages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

}  // namespace platform
