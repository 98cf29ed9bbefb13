#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A range mapped for writing fills the file in place, keeping the bytes
// before it on its first page; a page that another program cut off takes
// the write in memory, and the mapping says the file lacks it.
TEST(guarded_file_mapping, a_range_mapped_for_writing_fills_the_file_and_reports_a_page_it_lost) {
  const fs::path file = write_file("ov_guarded_write");
  const int fd = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const std::size_t offset = 4096 + 100;
  {
    auto mapping = TGuarded_File_Mapping::Map_For_Writing(fd, offset, 5000);
    ASSERT_TRUE(mapping && mapping->Writable_Data());
    std::memset(mapping->Writable_Data(), 'w', 5000);
    EXPECT_FALSE(mapping->Was_Cut_Short());
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), File_Bytes);
  EXPECT_EQ(bytes.substr(offset, 5000), std::string(5000, 'w'));
  EXPECT_EQ(bytes[offset - 1], static_cast<char>(1 + (offset - 1) % 200));
  EXPECT_EQ(bytes[offset + 5000], static_cast<char>(1 + (offset + 5000) % 200));
  {
    auto mapping = TGuarded_File_Mapping::Map_For_Writing(fd, 0, File_Bytes);
    ASSERT_TRUE(mapping);
    ASSERT_EQ(::ftruncate(fd, 4096), 0);
    std::memset(mapping->Writable_Data(), 'x', File_Bytes);
    EXPECT_TRUE(mapping->Was_Cut_Short());
  }
  EXPECT_EQ(fs::file_size(file), 4096u);
  EXPECT_EQ(TGuarded_File_Mapping::Open(file.string(), 0)->Data()[4095], 'x');
  EXPECT_EQ(TGuarded_File_Mapping::Map_For_Writing(-1, 0, 10), nullptr);
  ::close(fd);
  fs::remove(file);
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
