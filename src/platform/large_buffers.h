#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Asks the system to back a large buffer that nothing has touched yet with
// huge pages. Filling a few hundred megabytes of fresh memory page by page
// costs a fault per 4 KB, which on a busy or virtual machine takes longer
// than the work done with the bytes. Only the whole huge pages inside the
// buffer are advised; small buffers and systems without huge pages are left
// as they are. It is advice: nothing fails when the system declines.
void Prefer_Huge_Pages(void* data, std::size_t bytes);

// Has the system put memory behind the whole pages inside a buffer now, as
// the first writes to them would, so that threads can each take a part of
// that cost before one thread fills the buffer. Advice too: where the system
// cannot, the first writes do it as before. The bytes are left as they are.
void Populate_Pages(void* data, std::size_t bytes);

// Hands back to the system the whole pages inside [data, data + bytes) of
// a read-only private mapping of a file that is no longer read there; a
// later read of them would fetch them from the file again. Never for
// memory of any other kind: its contents would be lost.
void Release_Mapped_File_Pages(const void* data, std::size_t bytes);

// Has the heap keep memory that is freed for the next request instead of
// handing it straight back to the system. Imports, grids and plots build and
// drop buffers of a few megabytes over and over; by default each of them is
// a mapping of its own, faulted in page by page every time it is made (a
// workbook import took 30,000 faults where 24,000 do). Blocks of 32 MB and
// more keep their own mappings, and at most 128 MB of free room stays at the
// heap's top, so a finished command gives the bulk of its memory back.
// All threads share the one heap. Called once, before the program's work
// starts.
void Keep_Freed_Heap_Memory();
// Hands the free memory the heap keeps back to the system: at the end of a
// command, whose buffers the next command would not reuse in place, so
// that they do not add to the memory the next one takes.
void Return_Freed_Heap_Memory();

// Reserves room for `count` elements and gives the untouched part the advice
// above.
template <typename T, typename Allocator>
void Reserve_Large(std::vector<T, Allocator>& items, std::size_t count) {
  if (count <= items.capacity()) return;
  items.reserve(count);
  Prefer_Huge_Pages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// Room of at least a megabyte from here on is taken on huge-page boundaries
// and advised as above in full, so that no part of it is faulted in 4 KB at
// a time (the rounding to whole huge pages costs less than those faults).
// Blocks of at most a megabyte (half a huge page) share huge pages two to
// one, each on its half.
// A block's bytes are unspecified: the last block of 64 MB or more given
// back is kept, its pages left to the system to reclaim, and handed out
// again for a request it holds (at most twice its size); smaller ones given
// back are kept, a few megabytes in all, for the next request of their
// size on any thread, until Return_Freed_Heap_Memory.
inline constexpr std::size_t Large_Block_Bytes = std::size_t(1) << 20;
void* Allocate_Large_Block(std::size_t bytes);  // raises std::bad_alloc
void Free_Large_Block(void* block) noexcept;

// An allocator whose resize leaves new elements of a trivial type
// uninitialised, for buffers that are written in full right after: zeroing
// them first would touch every page on one thread, before the threads that
// fill them can. Large buffers take whole huge pages. With
// Skip_Member_Defaults, elements of plain aggregates of numbers whose
// members have default values are left as the memory holds them too.
template <typename T, bool Skip_Member_Defaults = false>
struct TUninitialised_Allocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitialised_Allocator<U, Skip_Member_Defaults>;
  };
  TUninitialised_Allocator() = default;
  template <typename U>
  TUninitialised_Allocator(const TUninitialised_Allocator<U, Skip_Member_Defaults>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) < Large_Block_Bytes) return std::allocator<T>::allocate(n);
    return static_cast<T*>(Allocate_Large_Block(n * sizeof(T)));
  }
  void deallocate(T* items, std::size_t n) noexcept {
    if (n * sizeof(T) < Large_Block_Bytes)
      std::allocator<T>::deallocate(items, n);
    else
      Free_Large_Block(items);
  }
  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    if constexpr (Skip_Member_Defaults) {
      static_assert((std::is_aggregate_v<U> || std::is_arithmetic_v<U>) && std::is_trivially_copyable_v<U> &&
                        std::is_trivially_destructible_v<U>,
                    "only plain numbers are left unset");
      (void)place;
    } else {
      ::new (static_cast<void*>(place)) U;
    }
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

}  // namespace platform
