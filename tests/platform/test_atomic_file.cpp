#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors/ov_error.h"
#include "platform/atomic_file.h"
#include "platform/guarded_file_mapping.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using platform::TAtomicFile;

std::size_t files_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string failure_of(const std::function<void()>& save) {
  try {
    save();
  } catch (const EOsError& error) {
    return error.what();
  }
  return "(no failure)";
}

}  // namespace

TEST(atomic_file, a_full_disk_keeps_the_old_file_and_says_why) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "map.txt";
  ov_test::write_file(target, "the previous contents");
  // The disk fills up in the middle of a write, then in the middle of a
  // later one: both times the target keeps its bytes and nothing is left.
  for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{5}, std::uint64_t{12}}) {
    SCOPED_TRACE(room);
    platform::TScopedWriteFailure full_disk(room);
    const std::string reason = failure_of([&] {
      TAtomicFile file(target.string());
      EXPECT_TRUE(file.Write("first part ") || room < 11);
      file.Write(std::string(100, 'x'));
      EXPECT_TRUE(file.Failed());
      file.Commit();
    });
    EXPECT_EQ(reason, "Unable to write " + target.string() + ": No space left on device");
    EXPECT_EQ(ov_test::read_file(target), "the previous contents");
    EXPECT_EQ(files_in(folder.path()), 1u);
  }
  // Without the limit the same save goes through.
  platform::Write_File_Atomically(target.string(), "new contents");
  EXPECT_EQ(ov_test::read_file(target), "new contents");
}

TEST(atomic_file, two_writers_of_one_file_never_share_a_temporary) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "Menus.Ini";
  ov_test::write_file(target, "old");
  ::chmod(target.c_str(), 0640);
  // Two programs saving the same file at once: each writes its own
  // temporary, and whichever renames last wins whole.
  TAtomicFile first(target.string()), second(target.string());
  EXPECT_NE(first.Temporary_Name(), second.Temporary_Name());
  EXPECT_EQ(fs::path(first.Temporary_Name()).parent_path(), folder.path());
  ASSERT_TRUE(first.Write("from the first program"));
  ASSERT_TRUE(second.Write("from the second program"));
  first.Commit();
  EXPECT_EQ(ov_test::read_file(target), "from the first program");
  second.Commit();
  EXPECT_EQ(ov_test::read_file(target), "from the second program");
  EXPECT_EQ(files_in(folder.path()), 1u);
  // The replacement keeps the permissions of the file it replaced.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A save killed before its rename leaves its temporary; a later save into
// the folder removes it, once its process is gone and it has lain untouched
// for a while, and leaves every other file alone.
TEST(atomic_file, a_later_save_removes_what_a_killed_save_left) {
  ov_test::TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), own = std::to_string(::getpid());
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool old, removed;
  };
  const std::vector<Case> cases{
      {".Map.Ov2D." + dead + ".a1B2c3", true, true},     // abandoned
      {".Map.Ov2D." + dead + ".d4E5f6", false, false},   // written just now
      {".Map.Ov2D." + own + ".g7H8i9", true, false},     // this run's own
      {".Map.Ov2D.1.j1K2l3", true, false},               // a live process
      {"Map.Ov2D." + dead + ".m4N5o6", true, false},     // no leading dot
      {".Map.Ov2D." + dead + ".p7Q8", true, false},      // not a temporary's suffix
      {".Map.Ov2D.x" + dead + ".r9S1t2", true, false},   // no process number
  };
  for (const Case& c : cases) {
    ov_test::write_file(folder / c.name, "left");
    if (c.old) fs::last_write_time(folder / c.name, hour_ago);
  }
  platform::Write_File_Atomically((folder / "Other.txt").string(), "new");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  EXPECT_EQ(ov_test::read_file(folder / "Other.txt"), "new");
}

TEST(atomic_file, failures_report_the_system_reason_not_success) {
  ov_test::TempFolder folder;
  // A missing folder, a target that is a folder, and a file abandoned
  // without a commit.
  const fs::path missing = folder / "no such folder" / "a.txt";
  EXPECT_EQ(failure_of([&] { platform::Write_File_Atomically(missing.string(), "x"); }),
            "Unable to write " + missing.string() + ": No such file or directory");
  fs::create_directory(folder / "taken");
  EXPECT_EQ(failure_of([&] { platform::Write_File_Atomically((folder / "taken").string(), "x"); }),
            "Unable to write " + (folder / "taken").string() + ": Is a directory");
  {
    TAtomicFile abandoned((folder / "b.txt").string());
    abandoned.Write("never committed");
  }
  EXPECT_FALSE(fs::exists(folder / "b.txt"));
  EXPECT_EQ(files_in(folder.path()), 1u);  // the folder "taken" only
}

TEST(atomic_file, writes_seeks_and_reads_build_the_file_a_library_streams) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "image.bin";
  TAtomicFile file(target.string());
  // A header patched after the body, as image writers do.
  ASSERT_TRUE(file.Write("....body"));
  ASSERT_TRUE(file.Seek(0, SEEK_SET));
  ASSERT_TRUE(file.Write("HEAD"));
  ASSERT_TRUE(file.Seek(0, SEEK_END));
  EXPECT_EQ(file.Tell(), 8);
  ASSERT_TRUE(file.Seek(-4, SEEK_CUR));
  char back[4] = {};
  EXPECT_EQ(file.Read(back, 4), 4u);
  EXPECT_EQ(std::string(back, 4), "body");
  EXPECT_FALSE(file.Seek(-20, SEEK_CUR));
  file.Commit();
  EXPECT_EQ(ov_test::read_file(target), "HEADbody");
}

TEST(atomic_file, a_large_write_between_small_ones_lands_byte_for_byte) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "map.Ov2D";
  ov_test::write_file(target, "the previous plot");
  // A plot's colour fill: tens of megabytes written in one go, starting off
  // any page boundary, between the small pieces of the stream around it.
  std::string fill((std::size_t(64) << 20) + 4099, '\0');
  for (std::size_t i = 0; i < fill.size(); ++i) fill[i] = static_cast<char>((i * 7) ^ (i >> 12));
  TAtomicFile file(target.string());
  ASSERT_TRUE(file.Write("head:"));
  ASSERT_TRUE(file.Write(fill));
  ASSERT_TRUE(file.Write(":tail"));
  EXPECT_EQ(file.Tell(), static_cast<std::int64_t>(fill.size() + 10));
  // The old file stays whole until the commit.
  EXPECT_EQ(ov_test::read_file(target), "the previous plot");
  ASSERT_TRUE(file.Seek(5 + 4096, SEEK_SET));
  char back[3] = {};
  EXPECT_EQ(file.Read(back, 3), 3u);
  EXPECT_EQ(std::string(back, 3), fill.substr(4096, 3));
  // A patch inside the bulk, which went past the page cache where the file
  // system allows: read back before the commit and kept after it.
  ASSERT_TRUE(file.Seek(5 + 8190, SEEK_SET));
  ASSERT_TRUE(file.Write("PATCH"));
  fill.replace(8190, 5, "PATCH");
  ASSERT_TRUE(file.Seek(5 + 8188, SEEK_SET));
  char patched[9] = {};
  EXPECT_EQ(file.Read(patched, 9), 9u);
  EXPECT_EQ(std::string(patched, 9), fill.substr(8188, 9));
  file.Commit();
  const auto written = platform::TGuarded_File_Mapping::Open(target.string(), 0);
  ASSERT_TRUE(written);
  const std::string_view bytes(written->Data(), written->Size());
  ASSERT_EQ(bytes.size(), fill.size() + 10);
  EXPECT_EQ(bytes.substr(0, 5), "head:");
  EXPECT_TRUE(bytes.substr(5, fill.size()) == fill);
  EXPECT_EQ(bytes.substr(5 + fill.size()), ":tail");
  EXPECT_EQ(files_in(folder.path()), 1u);
  // A full disk met by a large write: nothing written, the old file kept.
  platform::TScopedWriteFailure full_disk(100);
  EXPECT_NE(failure_of([&] { platform::Write_File_Atomically(target.string(), fill); }), "(no failure)");
  EXPECT_EQ(fs::file_size(target), fill.size() + 10);
}

// The runs of a large block made on several threads are written by those
// threads at their places, in no order, into room reserved for them: the
// file is what one stream would have written, and the writes after the
// block go on from the current position, which the runs left alone. A disk
// without room for the reservation fails there, before a byte of the block
// is made, and the save says why.
TEST(atomic_file, runs_written_at_their_places_on_threads_make_the_file_and_a_reservation_without_room_fails) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "fill.Ov2D";
  ov_test::write_file(target, "the previous plot");
  constexpr std::size_t run = (std::size_t(1) << 20) + 13, runs = 12;
  std::string block(run * runs, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 13) ^ (i >> 11));
  {
    TAtomicFile file(target.string());
    ASSERT_TRUE(file.Write("head:"));
    ASSERT_TRUE(file.Reserve(static_cast<std::int64_t>(block.size())));
    EXPECT_EQ(file.Tell(), 5);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 3; ++t)
      threads.emplace_back([&, t] {
        for (std::size_t k = runs - 1 - t; k < runs; k -= 3)
          EXPECT_TRUE(file.Write_At(static_cast<std::int64_t>(5 + k * run), block.data() + k * run, run)) << k;
      });
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(file.Seek(static_cast<std::int64_t>(5 + block.size()), SEEK_SET));
    ASSERT_TRUE(file.Write(":tail"));
    EXPECT_EQ(ov_test::read_file(target), "the previous plot");
    file.Commit();
  }
  EXPECT_TRUE(ov_test::read_file(target) == "head:" + block + ":tail");
  EXPECT_EQ(files_in(folder.path()), 1u);

  const std::string kept = ov_test::read_file(target);
  platform::TScopedWriteFailure full_disk(5 + block.size() - 1);
  const std::string reason = failure_of([&] {
    TAtomicFile file(target.string());
    ASSERT_TRUE(file.Write("head:"));
    EXPECT_FALSE(file.Reserve(static_cast<std::int64_t>(block.size())));
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Write_At(5, block.data(), run));
    file.Commit();
  });
  EXPECT_EQ(reason, "Unable to write " + target.string() + ": No space left on device");
  EXPECT_TRUE(ov_test::read_file(target) == kept);
  EXPECT_EQ(files_in(folder.path()), 1u);
}

// A save of the bytes a file already holds leaves it alone (same inode: a
// replacement is made while the old file still exists, so it never shares
// its inode); any other bytes, also of the same length, or a missing file
// are written as usual.
TEST(atomic_file, a_save_of_unchanged_bytes_leaves_the_file_alone) {
  ov_test::TempFolder folder;
  const std::string target = (folder / "settings.ini").string();
  const auto inode = [&] {
    struct stat status {};
    return ::stat(target.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
  };
  EXPECT_FALSE(platform::File_Holds(target, ""));
  EXPECT_TRUE(platform::Write_File_If_Changed(target, "a=1\r\n"));
  const ino_t first = inode();
  EXPECT_FALSE(platform::Write_File_If_Changed(target, "a=1\r\n"));
  EXPECT_EQ(inode(), first);
  for (const std::string changed : {"a=2\r\n", "a=1\r\nb", "a=1", ""}) {
    SCOPED_TRACE(changed);
    EXPECT_TRUE(platform::Write_File_If_Changed(target, changed));
    EXPECT_EQ(ov_test::read_file(target), changed);
  }
  // Unflushed commits replace the file the same way.
  TAtomicFile marker(target);
  marker.Write("open\n");
  marker.Commit(false);
  EXPECT_EQ(ov_test::read_file(target), "open\n");
  EXPECT_EQ(files_in(folder.path()), 1u);
}

// A command's saves take effect at once (it may read them back) and are taken
// back with its journal: replaced files come back with their bytes, new
// files go, and no second name is left behind either way.
TEST(output_journal, a_rolled_back_command_leaves_the_folder_as_it_was) {
  ov_test::TempFolder folder;
  const fs::path map = folder / "map.Ov2D", grid = folder / "grid.OvGrd";
  ov_test::write_file(map, "the user's map");
  {
    platform::TOutputJournal journal;
    platform::Write_File_Atomically(map.string(), "first try");
    platform::Write_File_Atomically(map.string(), "second try");
    platform::Write_File_Atomically(grid.string(), "a new grid");
    EXPECT_EQ(ov_test::read_file(map), "second try");
    EXPECT_EQ(journal.Targets(), (std::vector<std::string>{map.string(), map.string(), grid.string()}));
  }  // neither kept nor rolled back: the end of the scope takes it all back
  EXPECT_EQ(ov_test::read_file(map), "the user's map");
  EXPECT_FALSE(fs::exists(grid));
  EXPECT_EQ(files_in(folder.path()), 1u);

  {
    platform::TOutputJournal journal;
    platform::Write_File_Atomically(map.string(), "the new map");
    journal.Keep();
    journal.Roll_Back();  // after Keep, nothing is left to take back
  }
  EXPECT_EQ(ov_test::read_file(map), "the new map");
  EXPECT_EQ(files_in(folder.path()), 1u);
}

TEST(output_journal, an_inner_command_keeps_its_files_only_into_the_outer_one) {
  ov_test::TempFolder folder;
  const fs::path report = folder / "report.txt", plot = folder / "plot.Ov2D", kept_plot = folder / "kept.Ov2D";
  ov_test::write_file(report, "old report");
  {
    platform::TOutputJournal outer;
    {
      platform::TOutputJournal inner;
      platform::Write_File_Atomically(report.string(), "inner report");
      inner.Keep();
    }
    {
      platform::TOutputJournal failed_inner;
      platform::Write_File_Atomically(plot.string(), "inner plot");
      failed_inner.Roll_Back();
    }
    EXPECT_FALSE(fs::exists(plot));
    EXPECT_EQ(ov_test::read_file(report), "inner report");
    EXPECT_EQ(outer.Targets(), std::vector<std::string>{report.string()});
    outer.Roll_Back();
  }
  EXPECT_EQ(ov_test::read_file(report), "old report");
  EXPECT_EQ(files_in(folder.path()), 1u);
  // With no journal open a save is final at once.
  platform::Write_File_Atomically(kept_plot.string(), "plot");
  { platform::TOutputJournal later; }
  EXPECT_EQ(ov_test::read_file(kept_plot), "plot");
}
