/*
 * Moves files and a folder from a scratch home into its trash, then checks the moved bytes, the
 * info record and the refusal of a missing path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/trash.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

TEST(trash, items_move_to_the_home_trash_with_their_info) {
  ov_test::ScopedEnvironment env;
  const fs::path folder = env.home() / "my data";
  fs::create_directories(folder / "sub");
  ov_test::write_file(folder / "well 1.txt", "one");
  ov_test::write_file(folder / "sub" / "x", "");

  ASSERT_TRUE(platform::Move_To_Trash(folder / "well 1.txt"));
  const fs::path trash = env.home() / ".local/share/Trash";
  EXPECT_FALSE(fs::exists(folder / "well 1.txt"));
  EXPECT_EQ(ov_test::read_file(trash / "files" / "well 1.txt"), "one");
  const std::string info = ov_test::read_file(trash / "info" / "well 1.txt.trashinfo");
  // Searching back from position 0 tests for a prefix, since the date after it differs between
  // runs. Spaces in the path are written as %20 while its slashes stay.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + (env.home() / "my%20data/well%201.txt").string() + "\nDeletionDate=", 0),
            0u)
      << info;
  // Only the sample date's length counts: 20 characters must follow the prefix checked above, as
  // many as a date, a time and a line break take.
  EXPECT_EQ(info.size(), std::string("[Trash Info]\nPath=\nDeletionDate=2024-01-31T12:00:00\n").size() +
                             (env.home() / "my%20data/well%201.txt").string().size());

  // A second item of the same name gets its own entry; folders go whole.
  ov_test::write_file(folder / "well 1.txt", "two");
  ASSERT_TRUE(platform::Move_To_Trash(folder / "well 1.txt"));
  EXPECT_EQ(ov_test::read_file(trash / "files" / "well 1.2.txt"), "two");
  EXPECT_TRUE(fs::exists(trash / "info" / "well 1.2.txt.trashinfo"));
  ASSERT_TRUE(platform::Move_To_Trash(folder / "sub"));
  EXPECT_TRUE(fs::exists(trash / "files" / "sub" / "x"));

  std::string error;
  EXPECT_FALSE(platform::Move_To_Trash(folder / "missing", &error));
  EXPECT_FALSE(error.empty());
}
