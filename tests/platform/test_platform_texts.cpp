/*
 * Small texts with known answers go through the parsers for command lines, desktop entries, MIME
 * globs and the memory figures of /proc. The desktop and glob tests write their input to temporary
 * files, while the others pass strings directly; only the last check reads the running machine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mime_associations.h"
#include "platform/process.h"
#include "platform/system_info.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(command_line, quotes_group_blanks_and_are_removed) {
  struct Case {
    std::string line;
    Words words;
  };
  // Quotes may open in the middle of a word, a lone pair gives an empty argument, and a doubled
  // quote inside quotes stands for one. Backslashes and semicolons are ordinary characters, as no
  // shell is involved.
  const Case cases[] = {
      {"prog a  b", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {"touch pre\"fix and\"post", {"touch", "prefix andpost"}},
      {"echo \"\" \"say \"\"hi\"\"\"", {"echo", "", "say \"hi\""}},
      {"  \t ", {}},
      {"a;rm -rf x", {"a;rm", "-rf", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Split_Command_Line(c.line), c.words) << c.line;
}

TEST(desktop_entries, exec_keys_become_argument_lists) {
  ov_test::TempFolder folder;
  struct Case {
    std::string entry;
    Words command;
  };
  const std::string file = "/data/my notes.txt";
  // File codes take the path, %i and %c vanish, and a command without a file code gets the path
  // appended. In the sh case the file holds two backslashes before $HOME: one level of escaping
  // leaves a single backslash, the quoting level removes that too, and %% becomes one percent
  // sign.
  const Case cases[] = {
      {"Exec=gedit %U", {"gedit", file}},
      {"Exec=\"/opt/my editor/bin/ed\" --new %f", {"/opt/my editor/bin/ed", "--new", file}},
      {"Exec=kate -b %i %c --file=%f", {"kate", "-b", "--file=" + file}},
      {"Exec=ed", {"ed", file}},
      {"Exec=sh -c \"echo \\\\$HOME 100%%\"", {"sh", "-c", "echo $HOME 100%", file}},
      {"Exec=vim %F\nTerminal=true", {"x-terminal-emulator", "-e", "vim", file}},
      {"Name=No command", {}},
  };
  for (const Case& c : cases) {
    const fs::path desktop = folder / "e.desktop";
    // The second group has an Exec of its own, which must not be picked up: the entry with only a
    // Name still gives an empty command.
    ov_test::write_file(desktop, "[Desktop Entry]\n" + c.entry + "\n[Desktop Action x]\nExec=other\n");
    EXPECT_EQ(platform::Desktop_Entry_Command(desktop, file), c.command) << c.entry;
  }
}

TEST(desktop_entries, heaviest_glob_names_the_type) {
  ov_test::ScopedEnvironment env;
  const fs::path data = env.root() / "data";
  fs::create_directories(data / "mime");
  env.set("XDG_DATA_DIRS", data.string());
  ov_test::write_file(
      data / "mime" / "globs2",
      "10:text/x-low:*.dat\n80:application/x-high:*.dat\n50:text/x-c++src:*.C:cs\n50:text/x-csrc:*.c\n");
  EXPECT_EQ(platform::Mime_Type_Of_Extension(".DAT"), "application/x-high");
  // "C" fits both *.C and, ignoring case, *.c at the same weight of 50; the pattern in its exact
  // case is expected. "c" cannot fit *.C, which is marked cs for case-sensitive.
  EXPECT_EQ(platform::Mime_Type_Of_Extension("C"), "text/x-c++src");
  EXPECT_EQ(platform::Mime_Type_Of_Extension("c"), "text/x-csrc");
  EXPECT_EQ(platform::Mime_Type_Of_Extension("xyz"), "");
}

TEST(memory_status, figures_come_from_the_proc_texts) {
  const std::string meminfo =
      "MemTotal:        1000 kB\nMemFree:          100 kB\nMemAvailable:     250 kB\n"
      "SwapTotal:        500 kB\nSwapFree:         400 kB\n";
  const auto s = platform::Parse_Memory_Status(meminfo, "Name:\tx\nVmSize:\t    2048 kB\n", 1 << 30);
  ASSERT_TRUE(s);
  // Load counts MemAvailable, not MemFree: (1000 - 250) / 1000 is 75 percent, where MemFree would
  // give 90.
  EXPECT_EQ(s->memory_load, 75);
  EXPECT_EQ(s->total_physical, 1000u * 1024);
  EXPECT_EQ(s->available_physical, 250u * 1024);
  // Paging figures are memory and swap together: 1000 + 500 in total, 250 + 400 available.
  EXPECT_EQ(s->total_paging, 1500u * 1024);
  EXPECT_EQ(s->available_paging, 650u * 1024);
  EXPECT_EQ(s->total_virtual, 1u << 30);
  EXPECT_EQ(s->available_virtual, (1u << 30) - 2048u * 1024);
  EXPECT_FALSE(platform::Parse_Memory_Status("MemFree: 1 kB\n", "", 0));
  EXPECT_TRUE(platform::Memory_Status());
}
