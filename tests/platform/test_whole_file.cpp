#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;
using platform::TWhole_File_Read;

// A file is read whole, byte for byte, however many threads share it: the
// large one is read in parts, whose seams must leave nothing out or twice.
TEST(whole_file, a_file_reads_whole_on_any_number_of_threads) {
  const fs::path file = fs::temp_directory_path() / ("ov_whole_file_" + std::to_string(::getpid()));
  for (const std::size_t size : {std::size_t(0), std::size_t(1), (std::size_t(9) << 20) + 5}) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
    for (const std::int32_t threads : {1, 4}) {
      std::vector<char, platform::TUninitialised_Allocator<char>> bytes(3, 'x');
      ASSERT_EQ(platform::Read_Whole_File(file.string(), bytes, threads), TWhole_File_Read::Done) << size;
      EXPECT_TRUE(std::string(bytes.data(), bytes.size()) == text) << size << " bytes on " << threads << " threads";
    }
  }
  fs::remove(file);
}

// What could not be read says why, and a file found shorter than its size
// (as one cut short while read is) is told apart from a failed read.
TEST(whole_file, a_file_that_cannot_be_read_whole_says_why) {
  std::vector<char, platform::TUninitialised_Allocator<char>> bytes;
  errno = 0;
  EXPECT_EQ(platform::Read_Whole_File((fs::temp_directory_path() / "ov_no_such_file").string(), bytes, 2),
            TWhole_File_Read::Not_Opened);
  EXPECT_EQ(errno, ENOENT);
  // A folder opens but does not read.
  errno = 0;
  EXPECT_EQ(platform::Read_Whole_File(fs::temp_directory_path().string(), bytes, 2), TWhole_File_Read::Not_Read);
  EXPECT_EQ(errno, EISDIR);
  // The system's files give their size as a page and hold less.
  const std::string short_file = "/sys/devices/system/cpu/online";
  if (fs::exists(short_file)) {
    EXPECT_EQ(platform::Read_Whole_File(short_file, bytes, 1), TWhole_File_Read::Cut_Short);
  }
}

}  // namespace
