#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/errors/ov_error.h"
#include "platform/atomic_file.h"
#include "platform/write_behind.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::string pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) ^ (i >> 9));
  return bytes;
}

}  // namespace

// The stream's bytes land in order after what the file held, whatever the
// sizes of the pieces against those of its buffers (one byte, a piece that
// ends a buffer, one larger than two buffers, room filled in place), from
// a position inside a block, and the file's position is past them all once
// it finished.
TEST(write_behind, pieces_of_any_size_land_in_order_after_the_head) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "grid.grd";
  for (const std::size_t buffer : {std::size_t(4096), std::size_t(3) << 20}) {
    SCOPED_TRACE(buffer);
    std::string expected = "head of 13 b.";
    platform::TAtomicFile file(target.string());
    ASSERT_TRUE(file.Write(expected));
    {
      platform::TWrite_Behind behind(file, buffer);
      int seed = 0;
      for (const std::size_t size : {std::size_t(1), buffer - 14, std::size_t(4096), 2 * buffer + 77, std::size_t(0),
                                     std::size_t(5) << 20, std::size_t(3)}) {
        const std::string piece = pattern(size, ++seed);
        ASSERT_TRUE(behind.Write(piece.data(), piece.size()));
        expected += piece;
      }
      // Room taken in place, some of it left unused.
      std::size_t given = 0;
      char* room = behind.Room(1000, given);
      ASSERT_GE(given, 1u);
      ASSERT_LE(given, 1000u);
      const std::string filled = pattern(given, 99);
      std::memcpy(room, filled.data(), given);
      behind.Commit_Room(given / 2);
      expected += filled.substr(0, given / 2);
      ASSERT_TRUE(behind.Finish());
      EXPECT_FALSE(behind.Failed());
    }
    EXPECT_EQ(file.Tell(), static_cast<std::int64_t>(expected.size()));
    ASSERT_TRUE(file.Write(":tail"));
    expected += ":tail";
    file.Commit();
    EXPECT_TRUE(ov_test::read_file(target) == expected);
  }
}

// A full disk met behind the writer fails the stream and the file: the
// commit raises the system's reason and the earlier file stays. A stream
// ended without Finish (a cancel) writes no more, and the file it leaves
// is discarded.
TEST(write_behind, a_failure_behind_the_writer_keeps_the_earlier_file) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "grid.grd";
  ov_test::write_file(target, "earlier");
  const std::string piece = pattern(std::size_t(1) << 20, 1);
  {
    platform::TScopedWriteFailure full_disk(std::size_t(3) << 20);
    platform::TAtomicFile file(target.string());
    {
      platform::TWrite_Behind behind(file, std::size_t(1) << 20);
      bool refused = false;
      for (int k = 0; k < 8 && !refused; ++k) refused = !behind.Write(piece.data(), piece.size());
      EXPECT_FALSE(behind.Finish());
      EXPECT_TRUE(behind.Failed());
    }
    EXPECT_TRUE(file.Failed());
    EXPECT_THROW(file.Commit(), EOsError);
  }
  EXPECT_EQ(ov_test::read_file(target), "earlier");
  {
    platform::TAtomicFile file(target.string());
    platform::TWrite_Behind behind(file, std::size_t(1) << 20);
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(behind.Write(piece.data(), piece.size()));
  }
  EXPECT_EQ(ov_test::read_file(target), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}
