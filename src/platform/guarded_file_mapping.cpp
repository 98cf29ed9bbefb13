/*
 * Maps files read-only and keeps the program alive when a mapped file shrinks while it is being
 * read. Open maps the file and guard enters its address range in a table of slots; the SIGBUS
 * handler looks the faulting address up there, puts a zero page under it and marks the slot, which
 * Was_Cut_Short reports. Bus errors outside the listed ranges go to the handler that was installed
 * before.
 */
#include "platform/guarded_file_mapping.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

// The open mappings, read by the signal handler: it may neither lock nor
// allocate, so each is a slot of atomics. begin 0 marks a free slot.
struct TMapping_Slot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut_short{false};
};
constexpr int Mapping_Slots = 16;
// With all 16 slots taken, guard gives up the new mapping and Open returns null, so callers must
// expect that for a readable file too.
TMapping_Slot mapping_slots[Mapping_Slots];
std::mutex slot_mutex;
struct sigaction previous_bus_action {};
std::once_flag handler_installed;

void pass_on_bus_error(int signal_number, siginfo_t* info, void* context) {
  // The flag tells which of the two handler fields the earlier action filled in.
  if (previous_bus_action.sa_flags & SA_SIGINFO) {
    previous_bus_action.sa_sigaction(signal_number, info, context);
  } else if (previous_bus_action.sa_handler != SIG_DFL && previous_bus_action.sa_handler != SIG_IGN) {
    previous_bus_action.sa_handler(signal_number);
  } else {
    // Back to the default action: the faulting access repeats on return and
    // ends the program as it would have without this handler.
    ::sigaction(SIGBUS, &previous_bus_action, nullptr);
  }
}

void on_bus_error(int signal_number, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (TMapping_Slot& slot : mapping_slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= slot.end.load(std::memory_order_acquire)) continue;
    // A page past the end of a file cut short: put a zero page in its
    // place, so that the access repeats and reads zeros.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Clearing the low bits finds the start of the page: with pages of 4096 bytes, 0x5123 becomes
    // 0x5000. MAP_FIXED replaces just that page, so each further missing page faults once on its
    // own.
    void* zero = ::mmap(reinterpret_cast<void*>(address & ~(page - 1)), page, PROT_READ,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zero == MAP_FAILED) break;
    slot.cut_short.store(true, std::memory_order_release);
    return;
  }
  pass_on_bus_error(signal_number, info, context);
}

void install_handler() {
  struct sigaction action {};
  action.sa_sigaction = &on_bus_error;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  ::sigaction(SIGBUS, &action, &previous_bus_action);
}

}  // namespace

std::unique_ptr<TGuarded_File_Mapping> TGuarded_File_Mapping::Open(const std::string& file_name,
                                                                   std::size_t min_bytes) {
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  void* mapped = MAP_FAILED;
  std::size_t size = 0;
  // An empty file is refused here because a mapping of length 0 fails.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::size_t>(info.st_size) >= min_bytes) {
    size = static_cast<std::size_t>(info.st_size);
    mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  if (mapped == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  return guard(mapped, size, fd);
}

// Takes over the mapping and the descriptor: they pass to the returned object, or are released
// here when no slot is free.
std::unique_ptr<TGuarded_File_Mapping> TGuarded_File_Mapping::guard(void* base, std::size_t size, int fd) {
  std::call_once(handler_installed, install_handler);
  std::lock_guard lock(slot_mutex);
  for (int i = 0; i < Mapping_Slots; ++i) {
    TMapping_Slot& slot = mapping_slots[i];
    if (slot.begin.load(std::memory_order_relaxed) != 0) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(base);
    slot.cut_short.store(false, std::memory_order_relaxed);
    slot.end.store(begin + size, std::memory_order_release);
    // Stored last, because a begin other than 0 makes the slot live for the handler, which must
    // then find the matching end.
    slot.begin.store(begin, std::memory_order_release);
    return std::unique_ptr<TGuarded_File_Mapping>(new TGuarded_File_Mapping(base, size, fd, i));
  }
  ::munmap(base, size);
  ::close(fd);
  return nullptr;
}

TGuarded_File_Mapping::~TGuarded_File_Mapping() {
  {
    std::lock_guard lock(slot_mutex);
    // The slot is freed before the unmapping: afterwards the system may reuse these addresses, and
    // a bus error there must not be answered with zeros.
    mapping_slots[m_slot].begin.store(0, std::memory_order_release);
    mapping_slots[m_slot].end.store(0, std::memory_order_release);
  }
  ::munmap(m_base, m_size);
  ::close(m_fd);
}

// Only pages actually touched count, so ask after reading the data, not before.
bool TGuarded_File_Mapping::Was_Cut_Short() const {
  return mapping_slots[m_slot].cut_short.load(std::memory_order_acquire);
}

}  // namespace platform
