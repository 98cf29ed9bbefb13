/*
 * Gathers memory figures, the user name and the host name from the system. Memory_Status reads two
 * /proc texts and passes them, with the size of the address space, to Parse_Memory_Status, which
 * does the arithmetic without touching the system and so can be run on fixed texts.
 */
#include "platform/system_info.h"

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// A "Name:   1234 kB" line of a /proc text, in bytes.
std::optional<std::uint64_t> kib_value(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The colon is part of the comparison, so a name that is only the beginning of a longer one
    // does not match.
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    std::uint64_t value = 0;
    if (fields >> value) return value * 1024;
  }
  return std::nullopt;
}

bool read_text(const char* file, std::string& text) {
  std::ifstream in(file);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The user part of the address space: the address-space limit when one is
// set, else what the pointer width leaves to user space on Linux (47 bits on
// 64-bit machines, 3 GiB on 32-bit ones).
std::uint64_t address_space_size() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return sizeof(void*) == 8 ? (std::uint64_t(1) << 47) : (std::uint64_t(3) << 30);
}

}  // namespace

std::optional<TMemoryStatus> Parse_Memory_Status(const std::string& meminfo, const std::string& process_status,
                                                 std::uint64_t address_space) {
  const auto total = kib_value(meminfo, "MemTotal");
  if (!total || *total == 0) return std::nullopt;
  TMemoryStatus s;
  s.total_physical = *total;
  // A kernel that does not report MemAvailable is read through MemFree, and 0 is used when both
  // are missing.
  s.available_physical = kib_value(meminfo, "MemAvailable").value_or(kib_value(meminfo, "MemFree").value_or(0));
  // Keeps the unsigned subtraction for the used part below from wrapping round.
  if (s.available_physical > s.total_physical) s.available_physical = s.total_physical;
  const std::uint64_t swap_total = kib_value(meminfo, "SwapTotal").value_or(0);
  const std::uint64_t swap_free = kib_value(meminfo, "SwapFree").value_or(0);
  s.total_paging = s.total_physical + swap_total;
  s.available_paging = s.available_physical + swap_free;
  const std::uint64_t used = s.total_physical - s.available_physical;
  // Adding half the total rounds to the nearest percent: 3 used of 8 gives (300 + 4) / 8 = 38.
  s.memory_load = static_cast<int>((used * 100 + s.total_physical / 2) / s.total_physical);
  s.total_virtual = address_space;
  const std::uint64_t mapped = kib_value(process_status, "VmSize").value_or(0);
  // More mapped than the limit gives 0 instead of a wrapped, huge number.
  s.available_virtual = mapped < address_space ? address_space - mapped : 0;
  return s;
}

std::optional<TMemoryStatus> Memory_Status(int* error) {
  std::string meminfo, process_status;
  if (!read_text("/proc/meminfo", meminfo)) {
    if (error) *error = errno ? errno : ENOENT;
    return std::nullopt;
  }
  // A failure here is tolerated: without VmSize nothing counts as mapped, and the whole address
  // space is given as available.
  read_text("/proc/self/status", process_status);
  auto status = Parse_Memory_Status(meminfo, process_status, address_space_size());
  if (!status && error) *error = EINVAL;
  return status;
}

std::string User_Name() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, hence the fallback.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call also returns 0 when the user has no entry; only found tells the two apart. The name
  // points into buffer, so it is copied into the result before returning.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return {};
}

std::string Computer_Name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name) != 0) return {};
  // gethostname need not end a name it had to cut short.
  name[HOST_NAME_MAX] = '\0';
  return name;
}

}  // namespace platform
