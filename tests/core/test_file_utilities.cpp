/*
 * Runs the file helpers against real files and processes and compares the names, bytes and message
 * boxes that come out. Disk tests work in temporary folders, with a scoped environment where the
 * helper depends on the home or temporary folder. Several things tested here are process-wide: the
 * message face, the current folder, the number format and the list of temporary names already
 * handed out. Guards or explicit calls set these before the helper runs and put them back after,
 * so one test does not leak into the next. Simulated full disks last just for an inner scope, so
 * that the same step can be retried with room again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/text_file_reader.h"
#include "platform/atomic_file.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// Answers Ok at once, so a helper that shows a box carries on without a user, and keeps the
// request so that a test can check title, text and number of boxes.
class TRecordingFace_file_utilities : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    return TMessageAnswer::Ok;
  }
};

// Records the message boxes shown while it lives.
class TMessageRecorder {
 public:
  // The face is handed over by address, so the recorder has to outlive the calls it watches. The
  // destructor sets the pointer to null before the member is destroyed. It does not bring back an
  // earlier face, so recorders must not be nested.
  TMessageRecorder() { Set_Message_Face(&face); }
  ~TMessageRecorder() { Set_Message_Face(nullptr); }
  const std::vector<TMessageRequest>& seen() const { return face.seen; }

 private:
  TRecordingFace_file_utilities face;
};

// An empty file is enough where a test looks at which names are taken or removed.
void touch(const fs::path& p) { ov_test::write_file(p, ""); }

// Runs in another folder and comes back.
class TWorkingFolder {
 public:
  // The old folder is read in the initialiser, before the body changes it. The current folder
  // belongs to the whole process, so relative paths elsewhere shift too while this object lives.
  explicit TWorkingFolder(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
  ~TWorkingFolder() { fs::current_path(m_old); }

 private:
  fs::path m_old;
};

// Looks up to 200 times with 10 ms between, so it gives up after about two seconds and returns at
// once when the file is there. It serves commands whose end the caller does not wait for.
bool wait_for_file(const fs::path& p) {
  for (int i = 0; i < 200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(p);
}

}  // namespace

TEST(temp_files, the_temporary_folder_is_the_processs_own_under_tmpdir) {
  ov_test::ScopedEnvironment env;
  const fs::path folder = Get_Temp_Folder();
  // The folder's text ends in a separator, so the first parent_path just drops that and the second
  // one climbs to the temporary folder.
  EXPECT_EQ(folder.parent_path().parent_path(), env.temp());
  // rfind with start position 0 can match at the front alone, so a result of 0 means "begins
  // with". The same idiom is used for prefixes further down.
  EXPECT_EQ(folder.parent_path().filename().string().rfind("orvane16-", 0), 0u) << folder;
  // Owner-only: nobody else can take or plant its predictable names.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Get_Temp_Folder(), folder.string());
  // Gone (a cleaner emptied the system's folder): made again.
  fs::remove_all(folder);
  const fs::path again = Get_Temp_Folder();
  EXPECT_TRUE(fs::is_directory(again));
  // Another TMPDIR, as each test sets: a folder under that one.
  {
    ov_test::ScopedEnvironment other;
    EXPECT_EQ(fs::path(Get_Temp_Folder()).parent_path().parent_path(), other.temp());
  }
  // Left empty, the clean-up at exit removes it.
  const fs::path last = Get_Temp_Folder();
  // The other environment's scope has ended, so this folder is under the first one again; nothing
  // was written to it since it was made anew.
  Delete_Temp_Files();
  EXPECT_FALSE(fs::exists(last));
}

TEST(temp_files, numbered_names_skip_the_names_already_taken) {
  ov_test::ScopedEnvironment env;
  const std::string temp = Get_Temp_Folder();
  touch(fs::path(temp) / "OV_1.tmp");
  touch(fs::path(temp) / "OV_2.tmp");
  EXPECT_EQ(Make_Numbered_Temp_File_Name(), temp + "OV_3.tmp");
  // A name handed out is not handed out again, written or not.
  EXPECT_EQ(Make_Numbered_Temp_File_Name(), temp + "OV_4.tmp");

  struct Case {
    std::string stem, extension, expected;
  };
  // Each pair of stem and extension has its own count. "png" and ".png" are the same extension and
  // share one, giving 1 and then 2; an empty extension means "tmp" and starts again at 1.
  for (const Case& c :
       {Case{"map", "png", "OV_map_1.png"}, Case{"map", ".png", "OV_map_2.png"}, Case{"map", "", "OV_map_1.tmp"}})
    EXPECT_EQ(Make_Temp_File_Name_Ext(c.stem, c.extension), temp + c.expected) << c.stem << " " << c.extension;
  touch(fs::path(temp) / "OV_map_3.png");
  // The count stands at 2, so 3 would be next, but that file now exists on disk and 4 is given.
  // Both the names handed out and the files present are respected.
  EXPECT_EQ(Make_Temp_File_Name_Ext("map", "png"), temp + "OV_map_4.png");
  // Without an extension the name counts as "tmp", so it follows the OV_map_1.tmp that the empty
  // extension got above.
  EXPECT_EQ(Make_Temp_File_Name("map"), temp + "OV_map_2.tmp");

  // The length 3 is needed: built from the bare literal, the string would end at the zero byte and
  // the test would not show that binary content survives. The empty stem leaves two underscores in
  // the name.
  const std::string saved = Save_Stream_To_Temp_File(std::string("a\0b", 3), "bin");
  EXPECT_EQ(saved, temp + "OV__1.bin");
  EXPECT_EQ(ov_test::read_file(saved), std::string("a\0b", 3));
}

TEST(temp_files, system_temp_file_is_created_empty_with_the_prefix) {
  ov_test::ScopedEnvironment env;
  const fs::path made = Make_System_Temp_File_Name("OV_");
  ASSERT_FALSE(made.empty());
  // Here parent_path only drops the trailing separator of the folder's text, so the file lies
  // inside the process's own folder.
  EXPECT_EQ(made.parent_path(), fs::path(Get_Temp_Folder()).parent_path());
  EXPECT_EQ(made.filename().string().rfind("OV_", 0), 0u);
  EXPECT_EQ(made.extension(), ".tmp");
  EXPECT_EQ(fs::file_size(made), 0u);
  // The first file already exists, so the same prefix must lead to another name.
  EXPECT_NE(Make_System_Temp_File_Name("OV_"), made.string());
}

TEST(temp_files, clean_up_removes_the_tmp_files_this_process_named_and_nothing_else) {
  ov_test::ScopedEnvironment env;
  ov_test::TempFolder work;
  Delete_Temp_Files();  // forget the names earlier tests handed out
  const fs::path numbered = Make_Numbered_Temp_File_Name();
  const fs::path stemmed = Make_Temp_File_Name("map");
  const fs::path system = Make_System_Temp_File_Name("ov_");
  const fs::path picture = Make_Temp_File_Name_Ext("map", "png");
  // A report only the program's own window shows goes whatever its name.
  const fs::path report = Make_Temp_File_Name("Kriging Report") + ".txt";
  // Adding ".txt" makes this a different name from the one handed out, so the clean-up knows it
  // through this call alone. The picture was handed out but not registered, and its extension
  // keeps it.
  Remove_Temp_File_At_Exit(report.string());
  // The system file is not in this list because the call that named it has already created it.
  for (const fs::path& ours : {numbered, stemmed, picture, report}) touch(ours);
  // Another running copy's files in the shared folder, and the user's own
  // temporary files where the program was started, are not ours to remove.
  for (const char* name : {"OV_77.tmp", "ov_map_9.TMP", "other.tmp"}) touch(env.temp() / name);
  for (const char* name : {"a.tmp", "B.TMP", "keep.txt"}) touch(work / name);
  {
    // The clean-up runs from inside the work folder so that a deletion by pattern in the current
    // folder would hit a.tmp and B.TMP and be noticed below.
    TWorkingFolder in(work.path());
    Delete_Temp_Files();
  }
  for (const fs::path& gone : {numbered, stemmed, system, report}) EXPECT_FALSE(fs::exists(gone)) << gone;
  EXPECT_TRUE(fs::exists(picture)) << "other extensions stay";
  // Without the picture the process's folder would have gone as well.
  fs::remove(picture);
  Delete_Temp_Files();
  EXPECT_FALSE(fs::exists(report.parent_path()));
  for (const char* kept : {"OV_77.tmp", "ov_map_9.TMP", "other.tmp"}) EXPECT_TRUE(fs::exists(env.temp() / kept)) << kept;
  for (const char* kept : {"a.tmp", "B.TMP", "keep.txt"}) EXPECT_TRUE(fs::exists(work / kept)) << kept;
}

TEST(file_names, backup_name_takes_the_first_free_three_digit_number) {
  ov_test::TempFolder folder;
  const std::string data = (folder / "data.mdb").string();
  EXPECT_EQ(Make_Backup_File_Name(data), (folder / "data000.mdb").string());
  touch(folder / "data000.mdb");
  EXPECT_EQ(Make_Backup_File_Name(data), (folder / "data001.mdb").string());
  char name[32];
  // With 000 already there, this fills the numbers up to 999. Three digits are a least width and
  // not a limit, so the next name is data1000.
  for (int n = 1; n <= 999; ++n) {
    std::snprintf(name, sizeof name, "data%03d.mdb", n);
    touch(folder / name);
  }
  EXPECT_EQ(Make_Backup_File_Name(data), (folder / "data1000.mdb").string());
  // Takes the remaining four-digit numbers. With 0 to 9999 used up the helper has to throw instead
  // of returning a name that exists.
  for (int n = 1000; n <= 9999; ++n) touch(folder / ("data" + std::to_string(n) + ".mdb"));
  // EXPECT_THROW checks the type alone. The inner catch compares the message and then rethrows;
  // without the rethrow the outer check would see no exception and fail.
  EXPECT_THROW(
      {
        try {
          Make_Backup_File_Name(data);
        } catch (const EOvError& e) {
          EXPECT_STREQ(e.what(), "Could not make a file backup name");
          throw;
        }
      },
      EOvError);
}

TEST(file_names, unique_numbered_and_safe_names) {
  ov_test::TempFolder folder;
  const std::string report = (folder / "report.txt").string();
  // Numbering starts at 1 even though report.txt itself does not exist: the plain name is never
  // the result here.
  EXPECT_EQ(Make_Unique_Numbered_File_Name(report), (folder / "report_1.txt").string());
  touch(folder / "report_1.txt");
  EXPECT_EQ(Make_Unique_Numbered_File_Name(report), (folder / "report_2.txt").string());

  struct Case {
    std::string folder, name, suffix, extension, expected;
  };
  // Characters are dropped, not replaced, so removing the quotes and the ampersand from the second
  // name leaves two spaces between 7 and x. A suffix that is blank adds no underscore, a folder
  // that ends in a slash gets no second one, and the UTF-8 bytes of an extension are kept.
  const Case cases[] = {
      {"/out", "A/B:C?", " ", "t*xt", "/out/ABC?.txt"},
      {"/out/", "well \"7\" & 'x'", "run 2", "csv", "/out/well 7  x_run 2.csv"},
      {"/out", "a<b>c|d\\e", "<x>", "d\xC3\xA9j\xC3\xA0", "/out/abcde_x.d\xC3\xA9j\xC3\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Make_Safe_File_Name(c.folder, c.name, c.suffix, c.extension), c.expected);
}

TEST(file_names, special_folders_and_long_names) {
  ov_test::ScopedEnvironment env;
  const std::string home = env.home().string();
  EXPECT_EQ(Get_Special_Folder(CSIDL_PERSONAL), home + "/Documents/");
  EXPECT_EQ(Get_Special_Folder(CSIDL_LOCAL_APPDATA), home + "/.local/share/");
  // The common data folder is taken from this variable, so the test points it into its own root
  // before asking.
  env.set("OV_COMMON_DATA", (env.root() / "common").string());
  EXPECT_EQ(Get_Special_Folder(CSIDL_COMMON_APPDATA), (env.root() / "common").string() + "/");
  EXPECT_EQ(Get_Special_Folder(CSIDL_COMMON_DOCUMENTS), home + "/Public/");
  // This identifier yields an empty text and no exception, so a caller has to check before adding
  // a file name to it.
  EXPECT_EQ(Get_Special_Folder(0x0007), "");

  // The ".." is resolved, so Documents drops out of the result. A path that does not exist gives
  // an empty text, as the next check shows.
  EXPECT_EQ(Get_Long_Path_Name((env.home() / "Documents" / ".." / "Public").string()), home + "/Public");
  EXPECT_EQ(Get_Long_Path_Name((env.home() / "missing").string()), "");
}

TEST(file_names, program_name_and_date) {
  EXPECT_EQ(Exe_Base_Name(), "TEST_CORE");
  EXPECT_FALSE(Is_Next_Version_Exe());
  const std::string date = Exe_Build_Date_Text();
  // Month and day carry no leading zero: 3 fits the pattern and 03 does not. regex_match has to
  // cover the whole text, so nothing may follow the day.
  EXPECT_TRUE(std::regex_match(date, std::regex(R"(20\d\d\.[1-9]\d?\.[1-9]\d?)"))) << date;
}

TEST(file_copy, same_file_is_left_alone_and_failures_are_shown) {
  ov_test::TempFolder folder;
  const fs::path a = folder / "a.txt";
  ov_test::write_file(a, "source");
  TMessageRecorder boxes;

  // Names that differ in case alone count as the same file. On a case-sensitive file system a real
  // copy would create A.TXT, which the check below rules out. The next call reaches the same file
  // through a "." in the path.
  Copy_File_Checked(a.string(), (folder / "A.TXT").string());
  Copy_File_Checked(a.string(), (folder.path() / "." / "a.txt").string());
  EXPECT_FALSE(fs::exists(folder / "A.TXT"));
  EXPECT_EQ(ov_test::read_file(a), "source");
  EXPECT_TRUE(boxes.seen().empty());

  const std::string missing = (folder / "none.txt").string(), target = (folder / "t.txt").string();
  Copy_File_Checked(missing, target);
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "No Source");
  EXPECT_EQ(boxes.seen()[0].text,
            "Unable to copy " + missing + " file to " + target + ".  " + missing + " file does not exist.");

  // The source exists but the target's folder does not. The copy does not create it; the failure
  // comes as a second box with another title than that of a missing source.
  Copy_File_Checked(a.string(), (folder / "no_such_folder" / "t.txt").string());
  ASSERT_EQ(boxes.seen().size(), 2u);
  EXPECT_EQ(boxes.seen()[1].title, "CopyFile Error");
  EXPECT_EQ(boxes.seen()[1].text.rfind("Unable to copy " + a.string() + " to ", 0), 0u);
}

TEST(file_copy, copy_replaces_a_read_only_target_and_leaves_it_writable) {
  ov_test::TempFolder folder;
  ov_test::write_file(folder / "s.txt", "new");
  ov_test::write_file(folder / "t.txt", "old");
  ::chmod((folder / "s.txt").c_str(), 0444);
  ::chmod((folder / "t.txt").c_str(), 0444);
  // Both files are set to 0444. The copy has to get past the read-only target and must not pass
  // the source's read-only mode on to the result.
  Copy_File_Checked((folder / "s.txt").string(), (folder / "t.txt").string());
  EXPECT_EQ(ov_test::read_file(folder / "t.txt"), "new");
  EXPECT_NE(fs::status(folder / "t.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A copy onto a disk that fills up (a new project's dictionary files): the
// old file keeps its bytes, a new one is not left empty under its name, and
// the reason is shown; with room again the same copy goes through.
TEST(file_copy, a_copy_onto_a_full_disk_leaves_no_cut_file_under_the_real_name) {
  ov_test::TempFolder folder;
  ov_test::write_file(folder / "Field.xml", std::string(5000, 'f'));
  ov_test::write_file(folder / "old.xml", "the previous dictionary");
  const std::string source = (folder / "Field.xml").string();
  const fs::path folder_to = folder / "System";
  fs::create_directories(folder_to);
  ov_test::write_file(folder_to / "old.xml", "the previous dictionary");
  TMessageRecorder boxes;
  {
    // The source has 5000 bytes against the 1000 given here, and both copies fail while this
    // object lives. The braces end it before the results are read and the copy is tried again.
    platform::TScopedWriteFailure full_disk(1000);
    Copy_File_Checked(source, (folder_to / "old.xml").string());
    Copy_File_Checked(source, (folder_to / "Field.xml").string());
  }
  ASSERT_EQ(boxes.seen().size(), 2u);
  EXPECT_EQ(boxes.seen()[1].title, "CopyFile Error");
  EXPECT_EQ(boxes.seen()[1].text, "Unable to copy " + source + " to " + (folder_to / "Field.xml").string() +
                                      ". No space left on device");
  EXPECT_EQ(ov_test::read_file(folder_to / "old.xml"), "the previous dictionary");
  EXPECT_FALSE(fs::exists(folder_to / "Field.xml"));
  // The one entry is old.xml. A temporary file left by either failed copy would make the count
  // higher.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_to), fs::directory_iterator()), 1);
  Copy_File_Checked(source, (folder_to / "Field.xml").string());
  EXPECT_EQ(ov_test::read_file(folder_to / "Field.xml"), std::string(5000, 'f'));
  // Still the two boxes of the failed copies: a copy that succeeds shows none.
  EXPECT_EQ(boxes.seen().size(), 2u);
}

// A finished file made in the temporary folder and published on another disk
// (a project on a mounted drive): a full disk there is named as such, the
// previous file keeps its bytes and no temporary is left beside it.
TEST(file_copy, replacing_across_file_systems_on_a_full_disk_keeps_the_previous_file) {
  ov_test::TempFolder folder;
  const fs::path target = folder / "Elevation.OvGrd";
  ov_test::write_file(target, "the previous grid");
  // /dev/shm is a file system in memory on Linux, normally apart from the one that holds the test
  // folder. The process id keeps test runs at the same time from using one file.
  const fs::path source = fs::path("/dev/shm") / ("replace_test_" + std::to_string(::getpid()) + ".tmp");
  struct stat shm {}, here {};
  // A rename cannot cross file systems, so the case exists only when the two device numbers
  // differ. If either folder cannot be examined or both are on one device, the test is skipped
  // instead of passing without having tested anything.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system to publish across";
  ov_test::write_file(source, std::string(3000, 'g'));
  {
    platform::TScopedWriteFailure full_disk(1000);
    try {
      Replace_File_Safely(source.string(), target.string());
      ADD_FAILURE() << "a save onto a full disk was reported as done";
    } catch (const EOsError& error) {
      // The message names the final target, not a temporary file, and gives the system's reason.
      EXPECT_EQ(std::string(error.what()), "Unable to write " + target.string() + ": No space left on device");
    }
  }
  EXPECT_EQ(ov_test::read_file(target), "the previous grid");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  // With room again the same step publishes the whole file.
  Replace_File_Safely(source.string(), target.string());
  EXPECT_EQ(ov_test::read_file(target), std::string(3000, 'g'));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(text_readers, tab_fields_follow_line_and_file_ends) {
  struct Field {
    std::string text;
    bool end_of_line, end_of_file;
  };
  struct Case {
    std::string input;
    std::vector<Field> fields;
  };
  // A line end that closes the file sets both flags on the last field, so no empty field follows
  // "3.5". After "x" the next line begins with a tab, which gives an empty field with neither flag
  // set.
  const Case cases[] = {
      {"12\t3.5\r\n", {{"12", false, false}, {"3.5", true, true}}},
      {"7.25", {{"7.25", true, true}}},
      {"a\tb\r\nc\n", {{"a", false, false}, {"b", true, false}, {"c", true, true}}},
      {"x\r\ty", {{"x", true, false}, {"", false, false}, {"y", true, true}}},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    for (const Field& f : c.fields) {
      // Starts with other text so that the empty field in the last case proves the call clears
      // what was there.
      std::string field = "junk";
      bool eol = false, eof = false;
      Read_Tab_Field(in, field, eol, eof);
      EXPECT_EQ(field, f.text) << c.input;
      EXPECT_EQ(eol, f.end_of_line) << c.input << " field " << f.text;
      EXPECT_EQ(eof, f.end_of_file) << c.input << " field " << f.text;
    }
  }
}

TEST(text_readers, skip_line_passes_one_line_end) {
  std::istringstream in("first\r\nsecond\nthird");
  bool eof = false;
  // Passes "first" with its CR LF and no more, so getline then returns "second" whole.
  Skip_Line_Text_File(in, eof);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "second");
  // This skip consumes "third", which has no line end, and still reports no end of file. The flag
  // comes with the next skip, which finds nothing left; a loop must therefore test it after each
  // call.
  Skip_Line_Text_File(in, eof);
  EXPECT_FALSE(eof);
  Skip_Line_Text_File(in, eof);
  EXPECT_TRUE(eof);
}

TEST(text_readers, cleaned_lines_lose_blanks_and_comments) {
  ov_test::TempFolder folder;
  const fs::path file = folder / "list.txt";
  // The UTF-8 mark goes, text from the bar on is cut, runs of blanks shrink to one and the ends
  // are trimmed. A line with nothing left becomes "BLANK:" instead of vanishing, so six input
  // lines give six entries and positions still match the file.
  ov_test::write_file(file, "\xEF\xBB\xBF  a   b  | a comment\r\n|whole comment\r\n\r\n   \nkeep  one|\r\n  x");
  std::vector<std::string> lines{"old"};
  ASSERT_EQ(Load_Cleaned_Text_Lines(file.string(), lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a b", "BLANK:", "BLANK:", "BLANK:", "keep one", "x"}));
  EXPECT_EQ(Load_Cleaned_Text_Lines((folder / "none.txt").string(), lines), -1);

  // A megabyte of blanks is cleaned in one pass, not one blank at a time
  // (which takes minutes); the bound leaves room for a busy machine.
  const std::string blanks(1 << 20, ' ');
  // Puts 1,048,576 blanks at the start, between the words, before and after the bar, and in front
  // of the second line's comment, so leading, inner and trailing runs are each long.
  ov_test::write_file(file, blanks + "a" + blanks + "b" + blanks + "|" + blanks + "\n" + blanks + "|x");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Load_Cleaned_Text_Lines(file.string(), lines), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(lines, (std::vector<std::string>{"a b", "BLANK:"}));
}

TEST(udl_files, connection_string_and_errors) {
  ov_test::TempFolder folder;
  // Builds UTF-16 little-endian with its byte order mark by putting a zero byte after each
  // character, which is right for ASCII text alone.
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
      out += c;
      out += '\0';
    }
    return out;
  };
  const std::string connection = "Provider=PostgreSQL;Server=db;Database=wells";
  ov_test::write_file(folder / "good.udl", utf16("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                                                 connection + "\r\n"));
  // This file has the right header but is not UTF-16, and the next is UTF-16 with another header.
  // Both are refused, so a UDL file needs the two together.
  ov_test::write_file(folder / "plain.udl", "[oledb]\r\n; comment\r\n" + connection + "\r\n");
  ov_test::write_file(folder / "other.udl", utf16("[odbc]\r\n" + connection + "\r\n"));

  TMessageRecorder boxes;
  std::string text = "stale";
  EXPECT_TRUE(Read_UDL_Connection_String((folder / "good.udl").string(), text));
  EXPECT_EQ(text, connection);
  EXPECT_TRUE(boxes.seen().empty());

  struct Case {
    std::string file, message;
  };
  // The folder's own path exists but cannot be read as a file, so it gets the message about
  // opening. A name of 5000 letters is beyond what Linux accepts, which is told apart from a name
  // that was not found.
  const Case failures[] = {
      {(folder / "plain.udl").string(), "File is not a UDL format file"},
      {(folder / "other.udl").string(), "File is not a UDL format file"},
      {(folder / "missing.udl").string(), "File name was not found"},
      {folder.path().string(), "Could not open UDL file, isufficient permissions or the file is locked"},
      {"", "No file name was given"},
      {(folder / std::string(5000, 'n')).string(), "Invalid file name"},
  };
  for (const Case& c : failures) {
    // Set again on each pass, so the empty text checked below comes from this call and not from
    // the one before.
    text = "stale";
    EXPECT_FALSE(Read_UDL_Connection_String(c.file, text)) << c.message;
    EXPECT_EQ(text, "");
    ASSERT_FALSE(boxes.seen().empty());
    EXPECT_EQ(boxes.seen().back().title, "File Open Error");
    EXPECT_EQ(boxes.seen().back().text, c.message);
  }
}

TEST(processes, run_process_passes_arguments_without_a_shell) {
  ov_test::TempFolder folder;
  // A shell would split this name at the space, end the command at the semicolon and run the part
  // in brackets. The file must appear under the literal name, and no file called "a" may exist.
  const fs::path odd = folder / "a b;$(echo x).txt";
  Run_Process("/usr/bin/touch \"" + odd.string() + "\"", "", true);
  EXPECT_TRUE(fs::exists(odd));
  EXPECT_FALSE(fs::exists(folder / "a"));

  // The second argument is the folder the program runs in, which is where the relative name lands.
  // The last one makes the call wait, so the file can be checked straight away.
  Run_Process("touch relative.txt", folder.path().string(), true);
  EXPECT_TRUE(fs::exists(folder / "relative.txt"));

  // The argument is passed without quotes although it holds a space. The result is polled for
  // because this call takes no flag to wait.
  Run_Quoted_Command("/usr/bin/touch", (folder / "quoted name.txt").string());
  EXPECT_TRUE(wait_for_file(folder / "quoted name.txt"));
}

TEST(processes, failed_starts_raise_or_are_shown) {
  try {
    Run_Process("/no/such/program arg", "", true);
    ADD_FAILURE() << "no exception";
  } catch (const EOsError& e) {
    // 2 is the system's error number for a missing file, and its text follows on a new line.
    // Run_Process throws this; Run_Command_Line below shows the same text in a box and does not
    // throw.
    EXPECT_EQ(std::string(e.what()), "Create Process Error #2: \r\nNo such file or directory");
  }
  TMessageRecorder boxes;
  Run_Command_Line("/no/such/program");
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].title, "Run Error");
  EXPECT_EQ(boxes.seen()[0].text, "Create Process Error #2: \r\nNo such file or directory");
}

TEST(captions, ampersands_are_doubled) {
  struct Case {
    std::string in, out;
  };
  // Each ampersand is doubled without a look at its neighbour, so "&&" becomes four. Text must be
  // escaped once: a second pass would double it again.
  for (const Case& c : {Case{"", ""}, Case{"Save & Close", "Save && Close"}, Case{"&&", "&&&&"}, Case{"none", "none"}})
    EXPECT_EQ(Escape_Ampersands(c.in), c.out);
}

TEST(number_texts, grouping_is_stripped_only_from_numbers) {
  const TFormatSettings saved = Local_Format_Settings();
  TFormatSettings german;
  german.DecimalSeparator = ",";
  german.ThousandSeparator = ".";
  struct Case {
    bool english;
    std::string in, out;
  };
  // The separators decide what is grouping. Under the German settings "1,234.5" loses its dot and
  // keeps the comma as decimal sign, giving "1,2345". Text that is not a number, such as "a,b" or
  // "x.5", comes back unchanged.
  const Case cases[] = {
      {true, "1,234.5", "1234.5"}, {true, "a,b", "a,b"},         {true, "-12,345,678", "-12345678"},
      {true, "12.5", "12.5"},      {false, "1.234,5", "1234,5"}, {false, "1,234.5", "1,2345"},
      {false, "x.5", "x.5"},
  };
  for (const Case& c : cases) {
    Set_Local_Format_Settings(c.english ? TFormatSettings() : german);
    EXPECT_EQ(Strip_Grouping_If_Number(c.in), c.out) << c.in;
  }
  // The settings are shared by the whole process. The loop uses EXPECT, which does not leave the
  // test on a failed comparison, so this line is still reached.
  Set_Local_Format_Settings(saved);
}

TEST(memory_report, ten_lines_that_agree_with_each_other) {
  std::istringstream report(Memory_Status_Report(30));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 10u);
  const std::string prefixes[] = {"Available Memory = ",
                                  "Percent of Memory in Use = ",
                                  "Total Physical Memory = ",
                                  "Available Physical Memory = ",
                                  "Total Size of Paging File = ",
                                  "Available Portion of Paging File = ",
                                  "Total Size of Virtual Space = ",
                                  "Available Portion of Virtual Space = ",
                                  "Initial Memory Load = 30%",
                                  "Memory Loss = "};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << lines[i];
  // stoi stops at the percent sign. With a load of 45 the first line has to say 55% and the last
  // 15%, that is 45 less the 30 passed in; a load below 30 gives a negative loss.
  const int load = std::stoi(lines[1].substr(prefixes[1].size()));
  EXPECT_EQ(lines[0], prefixes[0] + std::to_string(100 - load) + "%");
  EXPECT_EQ(lines[9], prefixes[9] + std::to_string(load - 30) + "%");
  for (size_t i = 2; i < 8; ++i)
    EXPECT_TRUE(lines[i].find("Bytes") != std::string::npos ||
                lines[i].find("B", prefixes[i].size()) != std::string::npos)
        << lines[i];
}

// A text file's lines under any line end; a folder given as the file is an
// error, not a file of no lines.
TEST(text_files, lines_of_a_file_and_a_folder_refused) {
  ov_test::TempFolder folder;
  // CR LF counts as one line end and a lone CR as another, so no empty lines appear, and the last
  // line needs no end.
  ov_test::write_file(folder / "mixed.txt", "one\r\ntwo\nthree\rfour");
  EXPECT_EQ(Read_Text_File_Lines((folder / "mixed.txt").string()),
            (std::vector<std::string>{"one", "two", "three", "four"}));
  std::filesystem::create_directories(folder / "sub");
  try {
    Read_Text_File_Lines((folder / "sub").string());
    ADD_FAILURE() << "a folder was read";
  } catch (const EOsError& error) {
    EXPECT_NE(std::string(error.what()).find("It is a folder, not a file."), std::string::npos);
  }
  EXPECT_THROW(Read_Text_File_Lines((folder / "none.txt").string()), EOsError);
}

// The file is read in blocks and decoded as a whole: a file longer than a
// block keeps the line that straddles the block end, a UTF-8 mark is dropped,
// UTF-16 and legacy bytes come out as UTF-8.
TEST(text_files, lines_of_long_marked_and_legacy_files) {
  ov_test::TempFolder folder;
  std::string long_text;
  std::vector<std::string> long_lines;
  for (int i = 0; long_text.size() < 200000; ++i) {
    long_lines.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'x'));
    long_text += long_lines.back() + "\r\n";
  }
  // The UTF-16 text gives its length, 8, because the zero bytes would otherwise cut it short. The
  // byte E9 before a line end is not valid UTF-8, so that file is read as legacy text and the
  // letter becomes C3 A9. An empty file gives no lines, not one empty line.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"long.txt", long_text, long_lines},
      {"marked.txt", "\xEF\xBB\xBFone\ntwo", {"one", "two"}},
      {"utf16.txt", std::string("\xFF\xFEo\0k\0\n\0", 8), {"ok"}},
      {"legacy.txt", "caf\xE9\r\n", {"caf\xC3\xA9"}},
      {"empty.txt", "", {}},
  };
  for (const auto& c : cases) {
    ov_test::write_file(folder / c.name, c.bytes);
    EXPECT_EQ(Read_Text_File_Lines((folder / c.name).string()), c.lines) << c.name;
  }
}
