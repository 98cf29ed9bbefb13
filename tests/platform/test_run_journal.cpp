// Runs killed with SIGKILL at points of their saves and commands, and the
// next run that finds what they left: the folder is as it was before the
// unfinished command (or as the finished one left it), no temporary or
// kept copy is left, and the killed run's private folder is gone.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/run_journal.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

using TFolderState = std::map<std::string, std::string>;

TFolderState folder_state(const fs::path& folder) {
  TFolderState files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ov_test::read_file(entry.path());
  return files;
}

std::vector<std::string> run_folders(const fs::path& temp) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp))
    if (entry.path().filename().string().rfind("orvane16-", 0) == 0) names.push_back(entry.path().filename().string());
  return names;
}

// Runs `work` in a child process, which kills itself (SIGKILL) where the
// case says; the child's number.
pid_t run_killed(const std::function<void(const fs::path&)>& work, const fs::path& project) {
  const pid_t child = ::fork();
  if (child == 0) {
    work(project);
    ::raise(SIGKILL);
    ::_exit(3);  // never reached
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return child;
}

struct TKillCase {
  const char* name;
  std::function<void(const fs::path&)> work;
  TFolderState after;  // the project folder once the next run has started
  const char* reported;  // a line the next run reports
};

const TFolderState Before = {{"map.Ov2D", "the user's map"}, {"report.txt", "the user's report"}};

void half_save(const fs::path& file) {
  platform::TAtomicFile save(file.string());
  save.Write(std::string(100000, 'x'));
  ::raise(SIGKILL);
}

}  // namespace

TEST(run_journal, a_killed_run_is_put_right_by_the_next_one) {
  const TKillCase cases[] = {
      {"killed while writing a replacement",
       [](const fs::path& p) {
         platform::TOutputJournal command;
         half_save(p / "map.Ov2D");
       },
       Before, "an unfinished save of process"},
      {"killed after replacing a file and making a new one",
       [](const fs::path& p) {
         platform::TOutputJournal command;
         platform::Write_File_Atomically((p / "map.Ov2D").string(), "the new map");
         platform::Write_File_Atomically((p / "grid.OvGrd").string(), "a new grid");
         half_save(p / "report.txt");
       },
       Before, "Put back"},
      {"killed after replacing a file twice",
       [](const fs::path& p) {
         platform::TOutputJournal command;
         platform::Write_File_Atomically((p / "map.Ov2D").string(), "first try");
         platform::Write_File_Atomically((p / "map.Ov2D").string(), "second try");
         ::raise(SIGKILL);
       },
       Before, "Put back"},
      {"killed after an inner command kept its files into the outer one",
       [](const fs::path& p) {
         platform::TOutputJournal script;
         {
           platform::TOutputJournal command;
           platform::Write_File_Atomically((p / "report.txt").string(), "inner report");
           command.Keep();
         }
         platform::Write_File_Atomically((p / "grid.OvGrd").string(), "a new grid");
         ::raise(SIGKILL);
       },
       Before, "a new file of a command that process"},
      {"killed after the command kept its files",
       [](const fs::path& p) {
         platform::TOutputJournal command;
         platform::Write_File_Atomically((p / "map.Ov2D").string(), "the new map");
         command.Keep();
         half_save(p / "report.txt");
       },
       {{"map.Ov2D", "the new map"}, {"report.txt", "the user's report"}}, "an unfinished save of process"},
      {"killed between making a temporary and naming it",
       [](const fs::path& p) {
         // What a save does in that instant: the pattern is recorded, the
         // file made, and the run ends before the name is.
         std::string pattern = (p / (".map.Ov2D." + std::to_string(::getpid()) + ".XXXXXX")).string();
         platform::run_journal::Temporary_Planned(pattern);
         const int made = ::mkstemp(pattern.data());
         if (made >= 0) (void)::write(made, "half", 4);
         ::raise(SIGKILL);
       },
       Before, "an unfinished save of process"},
      {"killed in a save outside any command",
       [](const fs::path& p) {
         platform::Write_File_Atomically((p / "map.Ov2D").string(), "saved for good");
         half_save(p / "report.txt");
       },
       {{"map.Ov2D", "saved for good"}, {"report.txt", "the user's report"}}, "an unfinished save of process"},
  };
  for (const TKillCase& kill_case : cases) {
    SCOPED_TRACE(kill_case.name);
    ov_test::ScopedEnvironment environment;
    const fs::path project = environment.root() / "Site";
    fs::create_directories(project);
    for (const auto& [name, bytes] : Before) ov_test::write_file(project / name, bytes);
    const pid_t killed = run_killed(kill_case.work, project);
    EXPECT_EQ(run_folders(environment.temp()).size(), 1u);

    const std::vector<std::string> report = platform::Finish_Ended_Runs();
    EXPECT_EQ(folder_state(project), kill_case.after);
    EXPECT_EQ(run_folders(environment.temp()), std::vector<std::string>{});
    std::string text;
    for (const std::string& line : report) text += line + "\n";
    EXPECT_NE(text.find(kill_case.reported), std::string::npos) << text;
    EXPECT_NE(text.find("Removed the temporary folder"), std::string::npos) << text;
    EXPECT_NE(text.find("process " + std::to_string(killed)), std::string::npos) << text;
    // Finished once: the next run has nothing left to do.
    EXPECT_EQ(platform::Finish_Ended_Runs(), std::vector<std::string>{});
  }
}

// A run that still lives keeps its folder, its temporaries and its
// command's outputs, whoever looks; once it is killed, the next look puts
// them right.
TEST(run_journal, a_living_run_is_left_alone) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Site";
  fs::create_directories(project);
  for (const auto& [name, bytes] : Before) ov_test::write_file(project / name, bytes);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::TOutputJournal command;
    platform::Write_File_Atomically((project / "map.Ov2D").string(), "the new map");
    platform::TAtomicFile save((project / "report.txt").string());
    save.Write("half a report");
    (void)!::write(ready[1], "r", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const TFolderState running = folder_state(project);
  EXPECT_EQ(running.size(), 4u);  // the map's kept copy and the report's temporary
  EXPECT_EQ(platform::Finish_Ended_Runs(), std::vector<std::string>{});
  EXPECT_EQ(folder_state(project), running);
  EXPECT_EQ(run_folders(environment.temp()).size(), 1u);

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(platform::Finish_Ended_Runs().size(), 3u);  // the map, the report's temporary, the folder
  EXPECT_EQ(folder_state(project), Before);
  EXPECT_EQ(run_folders(environment.temp()), std::vector<std::string>{});
  ::close(ready[0]);
  ::close(ready[1]);
}

// A save's temporary outside the program's folders is named in the journal
// as it is, whatever its characters: a name with a tab or a line break is
// still found and removed.
TEST(run_journal, names_with_tabs_and_line_breaks_are_recorded_whole) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Site\twith\ntabs";
  fs::create_directories(project);
  ov_test::write_file(project / "a\\b.txt", "old");
  run_killed(
      [](const fs::path& p) {
        platform::TOutputJournal command;
        platform::Write_File_Atomically((p / "a\\b.txt").string(), "new");
        ::raise(SIGKILL);
      },
      project);
  EXPECT_EQ(platform::Finish_Ended_Runs().size(), 2u);  // the file and the folder
  EXPECT_EQ(folder_state(project), (TFolderState{{"a\\b.txt", "old"}}));
}

// --- What reaches the disk before a save acts on it ---------------------------------------------

namespace {

// The journal as it stood each time the run flushed it to disk, with the
// state of the target that the case watches; and the folders flushed.
struct TFlushSeen {
  std::string journal;
  nlink_t target_links = 0;
  bool kept_there = false;
};
std::vector<TFlushSeen> journal_flushes;
std::vector<std::string> folders_flushed;
std::string watched_target, watched_kept_prefix;
bool watching = false;

std::string descriptor_path(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

void note_flush(int fd) {
  if (!watching) return;
  const fs::path path = descriptor_path(fd);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    folders_flushed.push_back(path.string());
    return;
  }
  if (path.filename() != "journal" || path.parent_path().filename().string().rfind("orvane16-", 0) != 0) return;
  TFlushSeen seen;
  seen.journal = ov_test::read_file(path);
  struct stat status {};
  if (::stat(watched_target.c_str(), &status) == 0) seen.target_links = status.st_nlink;
  for (const auto& entry : fs::directory_iterator(fs::path(watched_target).parent_path()))
    if (entry.path().filename().string().rfind(watched_kept_prefix, 0) == 0) seen.kept_there = true;
  journal_flushes.push_back(seen);
}

}  // namespace

// The program's own flushes pass through here in this test program, and on
// to the system.
extern "C" int fdatasync(int fd) {
  note_flush(fd);
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd) {
  note_flush(fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

// A power cut is not a kill: what the kernel has not written is lost. The
// record of a kept copy is on disk before the copy takes the user's file,
// and the record that the command finished before its kept copies go, each
// with the journal's name in its folder; otherwise the next run could not
// put the user's file back, or would put an old file back over a finished
// command's output.
TEST(run_journal, kept_copies_and_finished_commands_reach_the_disk_before_they_are_acted_on) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Site";
  fs::create_directories(project);
  ov_test::write_file(project / "map.Ov2D", "the user's map");
  watched_target = (project / "map.Ov2D").string();
  watched_kept_prefix = ".map.Ov2D." + std::to_string(::getpid()) + ".kept-";
  journal_flushes.clear();
  folders_flushed.clear();
  watching = true;
  {
    platform::TOutputJournal command;
    platform::Write_File_Atomically(watched_target, "the new map");
    command.Keep();
  }
  watching = false;
  EXPECT_EQ(ov_test::read_file(project / "map.Ov2D"), "the new map");

  // The commit's record, flushed while the user's file had one name only
  // (its kept copy is a second link, made after the flush).
  const auto commit = std::find_if(journal_flushes.begin(), journal_flushes.end(), [](const TFlushSeen& seen) {
    return seen.journal.find("C\t") != std::string::npos && seen.journal.find(".kept-") != std::string::npos;
  });
  ASSERT_NE(commit, journal_flushes.end());
  EXPECT_EQ(commit->target_links, 1u);
  // The end's record, flushed while the kept copy was still there.
  const auto ended = std::find_if(journal_flushes.begin(), journal_flushes.end(), [](const TFlushSeen& seen) {
    return seen.journal.find("\nK\t") != std::string::npos;
  });
  ASSERT_NE(ended, journal_flushes.end());
  EXPECT_TRUE(ended->kept_there);
  // The run folder that holds the journal, and the temporary folder that
  // holds the run folder.
  const fs::path run_folder = platform::Run_Temp_Folder();
  EXPECT_NE(std::find(folders_flushed.begin(), folders_flushed.end(), run_folder.string()), folders_flushed.end());
  EXPECT_NE(std::find(folders_flushed.begin(), folders_flushed.end(), run_folder.parent_path().string()),
            folders_flushed.end());
}
