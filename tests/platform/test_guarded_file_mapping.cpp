#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/guarded_file_mapping.h"

namespace {

namespace fs = std::filesystem;
using platform::TGuarded_File_Mapping;

constexpr std::size_t File_Bytes = 256 * 1024;

fs::path write_file(const std::string& name) {
  const fs::path file = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::ofstream out(file, std::ios::binary);
  for (std::size_t i = 0; i < File_Bytes; ++i) out.put(static_cast<char>(1 + i % 200));
  return file;
}

std::uint64_t sum_of(const char* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += static_cast<unsigned char>(data[i]);
  return sum;
}

// A file cut short by another writer while mapped reads as zeros past its
// new end instead of ending the program, and says that it was cut.
TEST(guarded_file_mapping, a_file_cut_short_while_mapped_reads_zeros_and_says_so) {
  const fs::path file = write_file("ov_guarded_cut");
  const fs::path whole = write_file("ov_guarded_whole");
  {
    auto mapping = TGuarded_File_Mapping::Open(file.string(), 0);
    auto untouched = TGuarded_File_Mapping::Open(whole.string(), 0);
    ASSERT_TRUE(mapping && untouched);
    ASSERT_EQ(mapping->Size(), File_Bytes);
    // The mapped file itself stays open for reading alongside.
    char first[2] = {};
    ASSERT_EQ(::pread(untouched->Fd(), first, 2, 200), 2);
    EXPECT_EQ(first[0], untouched->Data()[200]);
    EXPECT_EQ(first[1], untouched->Data()[201]);
    const std::uint64_t expected = sum_of(untouched->Data(), untouched->Size());
    const std::size_t kept = 4096 * 3;
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(kept)), 0);
    // The kept pages read as before; every byte after them reads zero.
    EXPECT_EQ(sum_of(mapping->Data(), mapping->Size()), sum_of(untouched->Data(), kept));
    EXPECT_TRUE(mapping->Was_Cut_Short());
    EXPECT_EQ(sum_of(untouched->Data(), untouched->Size()), expected);
    EXPECT_FALSE(untouched->Was_Cut_Short());
  }
  // A slot given back starts clean for the next file.
  auto again = TGuarded_File_Mapping::Open(whole.string(), 0);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->Was_Cut_Short());
  EXPECT_EQ(TGuarded_File_Mapping::Open(whole.string(), File_Bytes + 1), nullptr);
  EXPECT_EQ(TGuarded_File_Mapping::Open((fs::temp_directory_path() / "ov_no_such_file").string(), 0), nullptr);
  fs::remove(file);
  fs::remove(whole);
}

// Once the guard is installed, a bus error elsewhere still ends the program
// as it did before.
TEST(guarded_file_mapping_death, a_bus_error_outside_the_guarded_mappings_still_ends_the_program) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path file = write_file("ov_guarded_plain");
  const fs::path guarded = write_file("ov_guarded_other");
  EXPECT_DEATH(
      {
        auto mapping = TGuarded_File_Mapping::Open(guarded.string(), 0);
        const int fd = ::open(file.c_str(), O_RDONLY);
        auto* plain = static_cast<const volatile char*>(::mmap(nullptr, File_Bytes, PROT_READ, MAP_PRIVATE, fd, 0));
        if (::truncate(file.c_str(), 0) == 0) std::fprintf(stderr, "%d", plain[File_Bytes - 1]);
      },
      "");
  fs::remove(file);
  fs::remove(guarded);
}

}  // namespace
