/*
 * Copies and updates small folder trees on disk and checks both the files that arrive and what the
 * user is shown. Each fixture test starts from a source of three files, one hidden and one in a
 * subfolder, and an empty target. The fixture's face records progress lines, gauge steps and boxes
 * and supplies the answers to boxes. Copy_Folder and Update_Folder report through it, so a test
 * can tell a skipped file from a copied one. The cancel flag is shared state that a test has to
 * clear before it goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/folder_copy.h"
#include "zardoz_fixture.h"

namespace fs = std::filesystem;
using ov_test::read_file;
using ov_test::write_file;
using ov_test::ZardozTest;

namespace {

class FolderCopyTest : public ZardozTest {
 protected:
  // The base class is constructed first, so its environment is ready when these paths are built.
  // The folders themselves are made in SetUp.
  fs::path source = environment.root() / "src";
  fs::path target = environment.root() / "dst";

  void SetUp() override {
    ZardozTest::SetUp();
    fs::create_directories(source / "sub");
    fs::create_directories(target);
    write_file(source / "a.txt", "new a");
    write_file(source / ".hidden", "h");
    write_file(source / "sub" / "b.txt", "b");
  }
  // Looks for the path followed by " ...", so a path that is merely the beginning of a longer one
  // does not match.
  bool shown_copying(const fs::path& file) const {
    return std::any_of(face.lines.begin(), face.lines.end(), [&](const std::string& line) {
      return line.find((file).string() + " ...") != std::string::npos;
    });
  }
};

}  // namespace

TEST_F(FolderCopyTest, copies_the_tree_with_progress_and_leaves_existing_targets_without_overwrite) {
  write_file(target / "a.txt", "old a");
  // Takes write permission from the target folder and from one source file. The copy has to make
  // the folder writable again and must not hand the file's read-only mode on.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(source / "sub" / "b.txt", fs::perms::owner_write, fs::perm_options::remove);
  // The three flags are, in order: include subfolders, overwrite existing files, and rewrite
  // sample datasheets in the user's number format.
  Copy_Folder(source.string(), target.string() + "/", true, false, false, "*.*");
  EXPECT_EQ(read_file(target / "a.txt"), "old a");
  EXPECT_FALSE(shown_copying(target / "a.txt"));
  EXPECT_EQ(read_file(target / ".hidden"), "h");
  EXPECT_EQ(read_file(target / "sub" / "b.txt"), "b");
  EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status(target / "sub" / "b.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  // The copy keeps the source's time. Update_Folder decides by these times, so a copy stamped with
  // the current time would look newer than its source.
  EXPECT_EQ(fs::last_write_time(target / "sub" / "b.txt"), fs::last_write_time(source / "sub" / "b.txt"));
  EXPECT_TRUE(shown_copying(target / "sub" / "b.txt"));
  // Two of the three counted files went across; the gauge counts in thirds.
  ASSERT_EQ(face.progress.size(), 2u);
  // The order in which a folder lists its files is not fixed, so the skipped a.txt may come first,
  // second or last. The two steps shown are therefore some pair of 33, 67 and 100.
  for (const auto& [percent, caption] : face.progress) EXPECT_TRUE(percent == 33 || percent == 67 || percent == 100);
  EXPECT_TRUE(face.boxes.empty());

  Copy_Folder(source.string(), target.string(), true, true, false, "*.*");
  EXPECT_EQ(read_file(target / "a.txt"), "new a");
}

TEST_F(FolderCopyTest, mask_selects_files_and_folders_and_subfolders_are_optional) {
  // The mask ignores case, so "*.TXT" takes a.txt. It applies to folder names too: sub is passed
  // over with its b.txt, although that file would match and subfolders are asked for.
  Copy_Folder(source.string(), target.string(), true, false, false, "*.TXT");
  EXPECT_TRUE(fs::exists(target / "a.txt"));
  EXPECT_FALSE(fs::exists(target / ".hidden"));
  EXPECT_FALSE(fs::exists(target / "sub"));  // "sub" does not match the mask

  fs::remove_all(target);
  fs::create_directories(target);
  Copy_Folder(source.string(), target.string(), false, false, false, "*.*");
  EXPECT_TRUE(fs::exists(target / ".hidden"));
  EXPECT_FALSE(fs::exists(target / "sub"));
}

TEST_F(FolderCopyTest, update_copies_only_missing_or_older_files) {
  const auto now = fs::last_write_time(source / "a.txt");
  write_file(source / "same.txt", "same new");
  write_file(source / "newer.txt", "newer in source");
  write_file(target / "same.txt", "same old");
  write_file(target / "newer.txt", "older copy");
  write_file(target / "a.txt", "kept, newer than the source");
  // The times are set by hand so that equal, older and newer are exact and do not depend on how
  // fast the files were written. Equal times count as up to date.
  fs::last_write_time(source / "same.txt", now);
  fs::last_write_time(target / "same.txt", now);
  fs::last_write_time(target / "newer.txt", now - std::chrono::hours(1));
  fs::last_write_time(target / "a.txt", now + std::chrono::hours(1));
  Update_Folder(source.string(), target.string(), true, false, "*.*");
  EXPECT_EQ(read_file(target / "same.txt"), "same old");
  EXPECT_EQ(read_file(target / "newer.txt"), "newer in source");
  EXPECT_EQ(read_file(target / "a.txt"), "kept, newer than the source");
  EXPECT_EQ(read_file(target / "sub" / "b.txt"), "b");
  // Three files went across (newer.txt, .hidden, sub/b.txt): the gauge ends
  // at 100, having counted only those.
  ASSERT_EQ(face.progress.size(), 3u);
  EXPECT_EQ(face.progress.back().first, 100);
}

TEST_F(FolderCopyTest, copying_a_folder_onto_itself_does_nothing) {
  // SRC does not exist on a case-sensitive disk, but paths are compared without regard to case, so
  // it counts as the source itself. The last check makes sure no such folder was created.
  const std::string upper_case = (environment.root() / "SRC").string();
  for (const std::string& destination : {source.string() + "/", upper_case, upper_case + "/"}) {
    Copy_Folder(source.string(), destination, true, true, false, "*.*");
    Update_Folder(source.string() + "/", destination, true, false, "*.*");
  }
  // The link has a different name, so comparing the texts of the paths is not enough; it has to be
  // followed to the source.
  fs::create_directory_symlink(source, environment.root() / "link");
  Copy_Folder(source.string(), (environment.root() / "link").string(), true, true, false, "*.*");
  EXPECT_TRUE(face.lines.empty());
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_FALSE(fs::exists(environment.root() / "SRC"));
}

TEST_F(FolderCopyTest, sample_datasheets_are_rewritten_in_the_users_number_format) {
  write_file(source / "sample.ATD", "12.5 1,000.25 12/31/2014\r\nx\r\n");
  write_file(source / "notes.txt", "12.5 1,000.25");
  {
    // The format applies inside these braces alone; the second copy below runs with the settings
    // from before.
    ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
    Copy_Folder(source.string(), target.string(), false, false, true, "*.*");
  }
  EXPECT_EQ(read_file(target / "sample.ATD"), "12,5 1.000,25 31.12.2014\r\nx\r\n");
  EXPECT_EQ(read_file(target / "notes.txt"), "12.5 1,000.25");
  EXPECT_TRUE(shown_copying(target / "sample.ATD"));
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(),
                      "Internationalizing " + (target / "sample.ATD").string() + " ..."),
            face.lines.end());

  // Overwriting is off in the next copy. If the rewritten file stayed, it would be kept and the
  // check would read the comma numbers again.
  fs::remove(target / "sample.ATD");
  Copy_Folder(source.string(), target.string(), false, false, true, "*.*");  // "." and "," already
  EXPECT_EQ(read_file(target / "sample.ATD"), "12.5 1,000.25 12/31/2014\r\nx\r\n");
}

TEST_F(FolderCopyTest, failures_are_reported_per_file_and_cancel_stops_the_walk) {
  fs::remove_all(source / "sub");
  write_file(source / "b.txt", "b");
  fs::create_directories(target / "a.txt");  // folders where the files should go
  fs::create_directories(target / "b.txt");
  // Both matching files would fail, since folders hold their names. Cancel in the first box ends
  // the walk, which is why one box is expected and not two.
  face.answers = {mrCancel};
  Copy_Folder(source.string(), target.string(), true, true, false, "*.txt");
  ASSERT_EQ(face.boxes.size(), 1u);
  const std::string& text = face.boxes[0].lines[0];
  // Either file may come first, so the text is compared only up to the source folder.
  EXPECT_EQ(text.rfind("CopyFile Error: Unable to copy " + source.string() + "/", 0), 0u) << text;
  EXPECT_TRUE(Zardoz_Cancelled);

  // The flag stays set after a cancel and would carry over into the steps below.
  Zardoz_Cancelled = false;
  TFolderProgress progress;
  // In the counting pass Transfer_File raises Total and touches no file, so even the made-up names
  // "x" and "y" cause no box. Count stays 0 until files are really transferred.
  progress.Set_Counting(true);
  progress.Transfer_File("x", "y", false, true);
  EXPECT_TRUE(face.boxes.size() == 1u);  // counting only counts
  progress.Set_Counting(false);
  EXPECT_EQ(progress.Total, 1);
  EXPECT_EQ(progress.Count, 0);
  const std::string missing = (source / "gone.txt").string();
  // The target given is a folder; the message shows that the source's file name is added to it.
  progress.Transfer_File(missing, target.string(), false, true);
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[1].lines[0], "No source: Unable to copy " + missing + " file to " +
                                        (target / "gone.txt").string() + ".  " + missing + " file does not exist.");
}

TEST(folder_copy, subfolder_paths_compare_ignoring_case) {
  // The outer folder comes first and the inner one second; both kinds of slash work.
  EXPECT_TRUE(Is_Subfolder_Path("C:\\Projects", "c:\\projects\\demo"));
  EXPECT_FALSE(Is_Subfolder_Path("C:\\Projects\\Demo", "C:\\Projects"));
  EXPECT_TRUE(Is_Subfolder_Path("/home/u/Projects", "/HOME/u/projects/Demo"));
}

TEST_F(FolderCopyTest, a_destination_inside_the_source_is_not_copied_into_itself) {
  const fs::path inside = source / "backup";
  fs::create_directories(inside);
  // The walk leaves out the destination when it meets it inside the source. Otherwise the copy
  // would find its own output and nest backup in backup.
  Copy_Folder(source.string(), inside.string(), true, true, false, "*.*");
  EXPECT_EQ(read_file(inside / "a.txt"), "new a");
  EXPECT_EQ(read_file(inside / "sub" / "b.txt"), "b");
  EXPECT_FALSE(fs::exists(inside / "backup"));
}
