/*
 * Checks how documents, links and text files are handed to desktop programs and how file types are
 * looked up, without touching the real desktop. The fixture puts scripts ahead of the system's
 * programs on PATH and points the XDG folders at its own tables. What was started is read from the
 * script's log, and what the user would have been told from a recording message face.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// Answers Ok at once, so no message waits for a user.
class TRecordingFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    return TMessageAnswer::Ok;
  }
};

// A private desktop: fake programs first on PATH that write their arguments,
// one a line, to a log, and XDG data folders with our own MIME tables.
class DesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin());
    fs::create_directories(data() / "mime");
    fs::create_directories(data() / "applications");
    const char* path = std::getenv("PATH");
    // The old PATH is kept behind the fake folder because the scripts still need mv.
    env.set("PATH", bin().string() + ":" + (path ? path : "/usr/bin:/bin"));
    env.set("XDG_DATA_DIRS", data().string());
    // The etc folder is not created here, so no default application is set until a test writes
    // one.
    env.set("XDG_CONFIG_DIRS", (env.root() / "etc").string());
    Set_Message_Face(&face);
  }
  // The face is a member of the fixture, so the pointer has to be cleared before the fixture is
  // destroyed.
  void TearDown() override { Set_Message_Face(nullptr); }

  fs::path bin() const { return env.root() / "bin"; }
  fs::path data() const { return env.root() / "data"; }
  fs::path log() const { return env.root() / "log.txt"; }

  // A program that logs its arguments and exits with the given code. The log
  // appears whole (written aside, then renamed) so a waiting test never reads
  // it half-written.
  fs::path fake_program(const std::string& name, int exit_code = 0) {
    const fs::path p = bin() / name;
    // The quoted "$@" keeps each argument whole and printf repeats its format for each, so an
    // argument with blanks still takes one line.
    ov_test::write_file(
        p, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log().string() + ".part'\nmv '" + log().string() + ".part' '" +
               log().string() + "'\nexit " + std::to_string(exit_code) + "\n");
    ::chmod(p.c_str(), 0755);
    return p;
  }

  std::string logged() {
    // The started program may still be running when the opening call returns, so this waits up to
    // 300 times 10 milliseconds, about 3 seconds. If no log appears the result is an empty text.
    for (int i = 0; i < 300 && !fs::exists(log()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(log()) ? ov_test::read_file(log()) : std::string();
  }

  ov_test::ScopedEnvironment env;
  TRecordingFace face;
};

}  // namespace

TEST_F(DesktopFixture, documents_open_through_xdg_open_with_one_argument) {
  fake_program("xdg-open");
  // Full of characters a shell would act on. It must arrive unchanged as one argument, which shows
  // that no shell took it apart.
  const std::string item = "/data/a b;$(rm x)|c.txt";
  Open_Document(item);
  EXPECT_EQ(logged(), item + "\n");
  EXPECT_TRUE(face.seen.empty());
}

TEST_F(DesktopFixture, failed_openings_are_shown_by_their_kind) {
  struct Case {
    int exit_code;
    bool hyperlink;
    std::string title, text;
  };
  // The exit code of xdg-open picks the text: 2 is a missing file, 4 a missing association, and 1
  // falls to the general text that quotes the code. The title depends on which function was
  // called.
  const Case cases[] = {
      {2, false, "Unable to load \"/x/gone.txt\"", "File not found. File = /x/gone.txt"},
      {4, true, "Hyperlink Error", "Invalid or missing file association."},
      {1, true, "Hyperlink Error", "1: unknown shell execute error."},
  };
  for (const Case& c : cases) {
    fake_program("xdg-open", c.exit_code);
    face.seen.clear();
    if (c.hyperlink)
      Shell_Open("/x/gone.txt");
    else
      Open_Document("/x/gone.txt");
    // Checked without waiting, so the exit code must already be known when the call returns.
    ASSERT_EQ(face.seen.size(), 1u) << c.exit_code;
    EXPECT_EQ(face.seen[0].kind, TMessageKind::Error);
    EXPECT_EQ(face.seen[0].title, c.title);
    EXPECT_EQ(face.seen[0].text, c.text);
  }
}

TEST_F(DesktopFixture, registered_extensions_come_from_the_mime_tables) {
  // The lookup goes from extension to MIME type here, from type to a desktop file in
  // mimeinfo.cache, and then needs that file to exist. For ".ovgrd" the chain ends at
  // gone.desktop, which is not written.
  ov_test::write_file(data() / "mime" / "globs2",
                      "# comment\n50:text/plain:*.txt\n60:application/x-ov-grid:*.ovgrd\n"
                      "50:application/x-ms-dos-executable:*.com\n50:text/x-c:*.C:cs\n");
  ov_test::write_file(data() / "applications" / "mimeinfo.cache",
                      "[MIME Cache]\ntext/plain=editor.desktop;\napplication/x-ov-grid=gone.desktop;\n"
                      "application/x-ms-dos-executable=dos.desktop;\n");
  ov_test::write_file(data() / "applications" / "editor.desktop", "[Desktop Entry]\nExec=editor %f\n");
  ov_test::write_file(data() / "applications" / "dos.desktop", "[Desktop Entry]\nExec=dos %f\n");
  struct Case {
    std::string extension;
    bool registered;
  };
  // The dot and the letter case do not matter, so "TXT" is found through *.txt.
  const Case cases[] = {
      {".txt", true},   {"TXT", true}, {".ovgrd", false},  // its application's file is gone
      {".EXE", true},                                      // looked up as .COM
      {".none", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Extension_Is_Registered(c.extension), c.registered) << c.extension;
}

TEST_F(DesktopFixture, text_editor_is_the_default_application_for_plain_text) {
  // With no default application for text/plain, a message appears and nothing is started.
  Open_In_Text_Editor("/notes/read me.txt");
  ASSERT_EQ(face.seen.size(), 1u);
  EXPECT_EQ(face.seen[0].title, "Failed for ASSOCSTR_EXECUTABLE");

  const fs::path editor = fake_program("my-editor");
  fs::create_directories(env.root() / "etc");
  ov_test::write_file(env.root() / "etc" / "mimeapps.list", "[Default Applications]\ntext/plain=mine.desktop\n");
  // The quoted program path and the option must be split as the desktop entry format asks, and %F
  // replaced by the file name as a single argument despite its blank.
  ov_test::write_file(data() / "applications" / "mine.desktop",
                      "[Desktop Entry]\nName=Mine\nExec=\"" + editor.string() + "\" --new-window %F\n");
  // Drops the message from the first attempt, so the final check covers only the second.
  face.seen.clear();
  Open_In_Text_Editor("/notes/read me.txt");
  EXPECT_EQ(logged(), "--new-window\n/notes/read me.txt\n");
  EXPECT_TRUE(face.seen.empty());
}
