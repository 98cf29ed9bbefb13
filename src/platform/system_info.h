#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Facts about the machine and the user for reports.
namespace platform {

// Sizes in bytes. The paging figures are physical memory plus swap (what the
// system can commit); the virtual figures are this process's address space.
struct TMemoryStatus {
  int memory_load = 0;  // percent of physical memory in use, 0..100
  std::uint64_t total_physical = 0;
  std::uint64_t available_physical = 0;
  std::uint64_t total_paging = 0;
  std::uint64_t available_paging = 0;
  std::uint64_t total_virtual = 0;
  std::uint64_t available_virtual = 0;
};

// From /proc/meminfo and /proc/self/status; nothing when they cannot be
// read, with the errno in error.
std::optional<TMemoryStatus> Memory_Status(int* error = nullptr);

// Reads the figures from the texts of /proc/meminfo and /proc/self/status;
// nothing when MemTotal is missing.
std::optional<TMemoryStatus> Parse_Memory_Status(const std::string& meminfo, const std::string& process_status,
                                                 std::uint64_t address_space);

// The login name of the user running the program; empty when unknown.
std::string User_Name();

// The host name; empty on failure.
std::string Computer_Name();

}  // namespace platform
