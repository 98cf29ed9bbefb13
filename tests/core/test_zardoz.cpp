/*
 * Drives the run log, the progress window and the message boxes through a recording face and a
 * clock set by hand, then compares what was shown with what was logged. Most tests use the shared
 * fixture, which has the window created and the face installed; the plain ones manage the window
 * or a TRunLog on their own. The window, its cancel flag, the batch settings and the installed
 * hooks are shared by the whole process, so the tests that put in a local face take it out again
 * before it goes. Batch mode is checked apart, since there questions get their default answer and
 * errors are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/run_log.h"
#include "core/service_slots.h"
#include "platform/known_folders.h"
#include "zardoz_fixture.h"

using ov_test::set_fake_clock;
using ov_test::ZardozTest;
using Lines = std::vector<std::string>;

namespace {

const std::string Rule76(76, '_');
// Further lines of an entry are set in by 26, two more than the 24 characters of clock and elapsed
// time before the first line's text.
const std::string Indent26(26, ' ');

// -1 means that the hook was not called, since 0 is a code it can receive.
int terminated_with = -1;
void record_termination(int code) { terminated_with = code; }

// Answers Yes to everything, so a No in a test proves that this face was not asked.
class TCountingMessageFace : public IMessageFace {
 public:
  int shown = 0;
  TMessageAnswer Show(const TMessageRequest&) override {
    ++shown;
    return TMessageAnswer::Yes;
  }
};

}  // namespace

TEST_F(ZardozTest, run_log_has_the_header_then_entries_with_clock_and_elapsed_times) {
  // The header is stamped 9:15:00, so the first entry shows 1.250 seconds elapsed.
  set_fake_clock(9, 15, 1, 250);
  Zardoz_Log_Line("first");
  // Elapsed time runs from the previous entry and not from the start: 10:17:03.007 less
  // 9:15:01.250 is 1:02:01.757.
  set_fake_clock(10, 17, 3, 7);
  // One call makes one entry, whatever kind of line break it holds. The break at the end adds no
  // empty line.
  Zardoz_Show_Line("a\nb\r\nc\n");
  Zardoz_Log_Line("");
  // The clock counts in days, so a millisecond is 1/86,400,000. The entry shows 0:00:00:001
  // because whole days drop out of the elapsed time.
  ov_test::fake_now += 1.0 + 1.0 / 86'400'000;  // a day and a millisecond later
  Zardoz_Log_Line("next day");
  // A clock set back gives an elapsed time of zero, not a negative one.
  set_fake_clock(10, 0, 0, 0);  // the clock went back
  Zardoz_Log_Line("earlier");

  const Lines lines = Split_Message_Lines(ov_test::read_file(log_path));
  // Asserted, because the iterators below reach up to the fifth line.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "3/5/2024 9:15:00 AM: log created for: " + platform::Executable_Path().string());
  EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 5),
            (Lines{"", "time (hours:minutes:seconds) -", "elapsed time (hours:minutes:seconds:milliseconds): message",
                   std::string(58, '-')}));
  EXPECT_EQ(entries(), (Lines{"09:15:01 - 0:00:01:250: first", "10:17:03 - 1:02:01:757: a", Indent26 + "b",
                              Indent26 + "c", "10:17:03 - 0:00:00:001: next day", "10:00:00 - 0:00:00:000: earlier"}));
  // The face gets the text unsplit with its own line breaks, and lines that are only logged do not
  // reach it.
  EXPECT_EQ(face.lines, Lines{"a\nb\r\nc\n"});
}

TEST_F(ZardozTest, typed_entries_carry_their_prefix_and_number) {
  // The number is added only when it is above zero, so 0 and -3 leave no trace. A confirmation has
  // no prefix.
  Zardoz_Log_Message(mtWarning, "low disk", 0);
  Zardoz_Log_Message(mtError, "no grid", 12);
  Zardoz_Log_Message(mtInformation, "done", -3);
  Zardoz_Log_Message(mtConfirmation, "go on?", 4);
  const Lines expected{"WARNING: low disk", "ERROR: no grid (12)", "INFO: done", "go on? (4)"};
  EXPECT_EQ(messages(), expected);
}

TEST_F(ZardozTest, formatted_lines_use_the_users_number_format) {
  ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
  // The decimal comma comes from the settings in force, and the doubled percent sign prints one.
  Zardoz_Show_Line_Fmt("%d rows, %.2f%%", 12, 2.5);
  Zardoz_Log_Line_Fmt("%s", "only logged");
  EXPECT_EQ(face.lines, Lines{"12 rows, 2,50%"});
  EXPECT_EQ(messages(), (Lines{"12 rows, 2,50%", "only logged"}));
}

TEST(zardoz_log, logs_to_a_new_temporary_file_or_a_new_folder_and_reports_a_failed_header) {
  ov_test::ScopedEnvironment environment;
  TCountingMessageFace message_face;
  Set_Message_Face(&message_face);
  // An empty log path makes a log in a folder of its own under the temporary folder. The path is
  // asked for before Zardoz_Destroy, and the file is still there to be read afterwards.
  Zardoz_Create("", "");
  const std::filesystem::path temp_log = Zardoz_Get_Log_File_Path();
  Zardoz_Destroy();
  EXPECT_EQ(temp_log.parent_path().parent_path(), environment.temp());
  EXPECT_EQ(temp_log.filename().string().rfind("OV_", 0), 0u);
  EXPECT_TRUE(ov_test::read_file(temp_log).find("log created for") != std::string::npos);

  // Neither folder exists yet, so both have to be made on the way to the file.
  Zardoz_Create("", (environment.root() / "a" / "b" / "log.txt").string());
  Zardoz_Destroy();
  EXPECT_TRUE(std::filesystem::is_regular_file(environment.root() / "a" / "b" / "log.txt"));
  EXPECT_EQ(message_face.shown, 0);

  ov_test::write_file(environment.root() / "plain", "x");  // a file where the folder should be
  // The folder for the log cannot be made because a file has its name. The run goes on without a
  // log and without a message.
  Zardoz_Create("", (environment.root() / "plain" / "log.txt").string());
  Zardoz_Log_Line("goes nowhere");
  Zardoz_Destroy();
  EXPECT_EQ(message_face.shown, 0);

  // Here the folder exists but the header cannot be written, and this is the case that is
  // reported, once.
  Zardoz_Create("", environment.root().string());  // a folder cannot be written as the log
  Zardoz_Destroy();
  EXPECT_EQ(message_face.shown, 1);
  Set_Message_Face(nullptr);
}

TEST(zardoz_log, a_second_program_does_not_start_the_first_programs_log_anew) {
  ov_test::TempFolder folder;
  const std::string path = (folder / "Orvane_Log.txt").string();
  std::string error_text;
  // Held by pointer so that the first program can end in the middle of the test.
  auto first = std::make_unique<TRunLog>(path);
  ASSERT_TRUE(first->Init(error_text));
  first->Log_Message("first program at work");
  // A second program starts while the first runs, then starts a script
  // (which starts its log anew): the first program's log stays whole.
  TRunLog second(path);
  ASSERT_TRUE(second.Init(error_text));
  second.Log_Message("second program");
  // Starting anew empties the second program's own file and must not go back to the plain name,
  // which the first still holds.
  ASSERT_TRUE(second.Init(error_text));
  EXPECT_EQ(second.Path(), (folder / "Orvane_Log_2.txt").string());
  first->Log_Message("still there");
  const std::string kept = ov_test::read_file(path);
  EXPECT_NE(kept.find("first program at work"), std::string::npos);
  EXPECT_NE(kept.find("still there"), std::string::npos);
  EXPECT_EQ(kept.find("second program"), std::string::npos);
  EXPECT_NE(ov_test::read_file(second.Path()).find("log created for"), std::string::npos);
  // Once the first program has ended, the next one takes the named file again.
  first.reset();
  TRunLog third(path);
  ASSERT_TRUE(third.Init(error_text));
  EXPECT_EQ(third.Path(), path);
  // Taking over the name starts the file anew, so the entries of the ended program are gone.
  EXPECT_EQ(ov_test::read_file(path).find("first program at work"), std::string::npos);
}

// Every entry is in the file as soon as it is logged; a log removed or
// replaced during the run is made anew at its path by the next entry, and a
// start anew (a script's) writes after the new header.
TEST(zardoz_log, entries_reach_the_file_at_once_and_a_removed_log_is_made_anew) {
  ov_test::TempFolder folder;
  const std::filesystem::path path = folder / "Orvane_Log.txt";
  std::string error_text;
  TRunLog log(path.string());
  ASSERT_TRUE(log.Init(error_text));
  // Opens the path afresh on each call, so it sees the file now at that path and not the one the
  // log may still hold open. The colon before the name and the line end after it keep other text
  // from matching.
  const auto entries = [&] {
    Lines texts;
    const std::string text = ov_test::read_file(path);
    for (const std::string& name : {"one", "two", "three", "four", "five", "six"})
      if (text.find(": " + name + "\n") != std::string::npos) texts.push_back(name);
    return texts;
  };
  log.Log_Message("one");
  EXPECT_EQ(entries(), (Lines{"one"}));
  log.Log_Message("two");
  EXPECT_EQ(entries(), (Lines{"one", "two"}));
  std::filesystem::remove(path);
  log.Log_Message("three");
  EXPECT_EQ(entries(), (Lines{"three"}));
  // The old file lives on under another name while an empty one takes its path. A check that the
  // path exists would therefore not be enough: the log has to notice that it is a different file.
  std::filesystem::rename(path, folder / "kept.txt");
  ov_test::write_file(folder / "new.txt", "");
  std::filesystem::rename(folder / "new.txt", path);
  log.Log_Message("four");
  EXPECT_EQ(entries(), (Lines{"four"}));
  ASSERT_TRUE(log.Init(error_text));
  log.Log_Message("five");
  EXPECT_EQ(entries(), (Lines{"five"}));
  EXPECT_NE(ov_test::read_file(path).find("log created for"), std::string::npos);
  // An entry written through the old open file would have ended up here.
  EXPECT_EQ(ov_test::read_file(folder / "kept.txt").find("four"), std::string::npos);
}

TEST_F(ZardozTest, progress_gauge_and_caption) {
  struct Case {
    double done, total;
    int percent;
    std::string caption;
  };
  // A total of 0 allows no percentage, so the face gets -1 and an empty caption. Other values are
  // held between 0 and 100 and rounded: 2 of 3 is 66.7 and shows as 67.
  const Case cases[] = {{50, 200, 25, "Processing 25%"},
                        {1, 0, -1, ""},
                        {300, 200, 100, "Processing 100%"},
                        {-5, 10, 0, "Processing 0%"},
                        {2, 3, 67, "Processing 67%"}};
  for (const Case& c : cases) {
    face.progress.clear();
    Zardoz_Progress(c.done, c.total);
    ASSERT_EQ(face.progress.size(), 1u);
    EXPECT_EQ(face.progress[0], std::make_pair(c.percent, c.caption)) << c.done << " of " << c.total;
  }
}

TEST_F(ZardozTest, stages_add_up_and_close_forgets_them) {
  Zardoz_Init_Stages(3);
  // Each call replaces the count of its own stage, and the gauge shows the sum over all stages: 10
  // of 40 is 25%, 10 + 10 is 50% and 20 + 10 is 75%.
  Zardoz_Stage_Progress(1, 10, 40);
  Zardoz_Stage_Progress(0, 10, 40);
  Zardoz_Stage_Progress(1, 20, 40);
  // Three stages are numbered 0 to 2, so 3 and -1 are ignored and do not move the gauge.
  Zardoz_Stage_Progress(3, 5, 40);
  Zardoz_Stage_Progress(-1, 5, 40);
  EXPECT_EQ(face.progress, (std::vector<std::pair<int, std::string>>{
                               {25, "Processing 25%"}, {50, "Processing 50%"}, {75, "Processing 75%"}}));
  Zardoz_Cancelled = true;
  Zardoz_Clear();
  Zardoz_Close();
  EXPECT_EQ(face.clears, 1);
  EXPECT_EQ(face.closes, 1);
  EXPECT_FALSE(Zardoz_Cancelled);
  Zardoz_Stage_Progress(0, 10, 40);
  // With the stages forgotten, the call above reports nothing and the count stays at 3.
  EXPECT_EQ(face.progress.size(), 3u);
}

TEST_F(ZardozTest, boxes_show_caption_buttons_and_text_and_errors_are_logged) {
  // One answer for each box, in the order of the calls below.
  face.answers = {mrOk, mrOk, mrYes, mrNo, mrOk};
  EXPECT_EQ(Zardoz_Warning("careful\nreally"), mrOk);
  Zardoz_Error_Fmt("%d files failed", 2);
  EXPECT_TRUE(Zardoz_Confirm("Proceed?"));
  EXPECT_FALSE(Zardoz_Confirm_Fmt("Delete %s?", "x"));
  EXPECT_EQ(Zardoz_Information("fine"), mrOk);
  ASSERT_EQ(face.boxes.size(), 5u);
  EXPECT_EQ(face.boxes[0].caption, "Warning!");
  // The message is split at its line breaks and closed by the rule.
  EXPECT_EQ(face.boxes[0].lines, (Lines{"careful", "really", Rule76}));
  EXPECT_TRUE(face.boxes[0].continue_button && !face.boxes[0].cancel_button && !face.boxes[0].yes_button);
  EXPECT_EQ(face.boxes[1].caption, "Error:");
  EXPECT_TRUE(face.boxes[1].cancel_button && face.boxes[1].continue_button && face.boxes[1].halt_button);
  EXPECT_EQ(face.boxes[2].caption, "Confirm:");
  EXPECT_TRUE(face.boxes[2].yes_button && face.boxes[2].no_button && !face.boxes[2].continue_button);
  EXPECT_EQ(face.boxes[4].caption, "Information:");
  // Of the five boxes only the error reaches the log.
  EXPECT_EQ(messages(), Lines{"ERROR: 2 files failed"});
}

TEST_F(ZardozTest, cancel_in_an_error_box_sets_the_flag_and_every_new_box_clears_it) {
  face.answers = {mrCancel};
  Zardoz_Error("failed", 0);
  EXPECT_TRUE(Zardoz_Cancelled);
  // Showing a box clears the flag first, so code that has to react to a cancel must look at it
  // before the next message.
  Zardoz_Warning("after the cancel");
  EXPECT_FALSE(Zardoz_Cancelled);

  // Set by hand to show that the error box itself clears the old cancel, as its answer here is OK.
  Zardoz_Cancelled = true;
  face.answers = {mrOk};
  Zardoz_Error("continued", 0);
  EXPECT_FALSE(Zardoz_Cancelled);
}

// A command's start forgets an earlier cancel; inside the command a cancel
// outlives the closing of the progress window (an engine step that closes
// it must not let the next step run on), and only the end of the outermost
// command clears it. Outside a command the window's closing clears it.
TEST_F(ZardozTest, a_cancel_stands_until_the_command_ends) {
  Zardoz_Cancelled = true;
  {
    const TZardozCommandScope command;
    EXPECT_TRUE(Zardoz_Command_Running());
    EXPECT_FALSE(Zardoz_Cancelled) << "a cancel given before the command";
    Zardoz_Cancelled = true;
    Zardoz_Close();
    EXPECT_TRUE(Zardoz_Cancelled);
    {
      const TZardozCommandScope inner;
      EXPECT_FALSE(Zardoz_Cancelled) << "each command starts afresh";
      Zardoz_Cancelled = true;
    }
    EXPECT_TRUE(Zardoz_Cancelled) << "the outer command stops on it too";
  }
  EXPECT_FALSE(Zardoz_Command_Running());
  EXPECT_FALSE(Zardoz_Cancelled);
  // No command is running any more, so now the closing of the window is enough to clear the flag.
  Zardoz_Cancelled = true;
  Zardoz_Close();
  EXPECT_FALSE(Zardoz_Cancelled);
}

TEST_F(ZardozTest, halt_asks_then_ends_the_program_or_cancels) {
  // Replaces the ending of the program by a note of the code, since a real one would end the test
  // run.
  Set_Zardoz_Terminate(&record_termination);
  terminated_with = -1;
  // Abort in the error box only leads to a second question, whose answer is halt_answer. Cancel
  // there sets the cancel flag and lets the program live; Abort ends it.
  face.answers = {mrAbort, mrAbort};
  face.halt_answer = mrCancel;
  Zardoz_Error("broken", 0);
  EXPECT_TRUE(Zardoz_Cancelled);
  EXPECT_EQ(terminated_with, -1);
  ASSERT_EQ(face.halt_questions.size(), 1u);
  EXPECT_EQ(face.halt_questions[0],
            "Abort should only be used when there is no other way to close the program.\n\n"
            "Do you want to cancel the current process or terminate " +
                Exe_Base_Name() + "?");

  face.halt_answer = mrAbort;
  Zardoz_Error_Number(0);
  EXPECT_EQ(terminated_with, 0);
  // Takes the recording function out again, so that later tests do not run with it.
  Set_Zardoz_Terminate(nullptr);
}

TEST_F(ZardozTest, batch_mode_logs_and_counts_without_showing) {
  Zardoz_Set_Batch_Mode(true);
  Zardoz_Set_Batch_Type(btLogError);
  // A Yes lies ready, so the No below shows that the question was answered without a box.
  face.answers = {mrYes};
  EXPECT_FALSE(Zardoz_Confirm("Overwrite?"));
  Zardoz_Error("bad row", 12);
  // With no box there is no button, and the result is mrNone. Only errors raise the batch count.
  EXPECT_EQ(Zardoz_Warning("odd value"), mrNone);
  Zardoz_Information_Number(5);
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 1);

  // Errors now get their box and can cancel again, but they are still counted. Warnings stay in
  // the log alone.
  Zardoz_Set_Batch_Type(btShowError);
  face.answers = {mrCancel};
  Zardoz_Error("shown anyway", 0);
  EXPECT_TRUE(Zardoz_Cancelled);
  Zardoz_Warning("only logged");
  // Even a warning that shows no box clears an earlier cancel.
  EXPECT_FALSE(Zardoz_Cancelled);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].caption, "Error:");
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 2);

  EXPECT_EQ(messages(), (Lines{"Overwrite?", "ERROR: bad row (12)", "WARNING: odd value", "INFO:  (5)",
                               "ERROR: shown anyway", "WARNING: only logged"}));
}

TEST_F(ZardozTest, a_bare_number_in_a_script_run_says_the_tables_title_and_first_paragraph) {
  // An entry starts with its number and title and runs to the line of equals signs. The blank line
  // ends its first paragraph, so the advice below it must not appear on the console.
  ov_test::write_file(error_path,
                      "#12 Missing grid file\r\n"
                      "The grid file could not\r\n"
                      "be found.\r\n"
                      "\r\n"
                      "Check the folder.\r\n"
                      "=====\r\n");
  Zardoz_Set_Batch_Mode(true);
  Zardoz_Set_Batch_Type(btLogError);
  // Started before the messages, because only what is written from here on is captured.
  testing::internal::CaptureStderr();
  Zardoz_Error_Number(12);
  Zardoz_Error("own words", 12);
  Zardoz_Warning_Number(99);  // no entry: the number alone, as before
  const std::string console = testing::internal::GetCapturedStderr();
  // The title and the paragraph, joined to one line, stand in for the empty message. A message
  // with words of its own keeps them and gets only the number.
  EXPECT_EQ(console,
            "error: Missing grid file: The grid file could not be found. (12)\nerror: own words (12)\n"
            "warning:  (99)\n");
  EXPECT_EQ(messages(), (Lines{"ERROR: Missing grid file: The grid file could not be found. (12)",
                               "ERROR: own words (12)", "WARNING:  (99)"}));
}

TEST_F(ZardozTest, message_interface_goes_to_the_run_log_and_never_blocks_in_batch_mode) {
  TCountingMessageFace message_face;
  Set_Message_Face(&message_face);
  ShowError("CopyFile Error", "Unable to copy");
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 0);  // shown to someone, not counted
  Zardoz_Set_Batch_Mode(true);
  testing::internal::CaptureStderr();
  // The face would say Yes, so the No shows that it was not asked.
  EXPECT_FALSE(AskYesNo("Replace", "Replace the file?"));
  // An error box of a script run fails the run like one of the progress window.
  ShowError("Insert Error", "Borehole B1 was not added");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 1);
  EXPECT_EQ(console,
            "question: Replace: Replace the file? (answered No)\nerror: Insert Error: Borehole B1 was not added\n");
  // Still 1 from the box before batch mode: neither the question nor the error of the script run
  // reached the face.
  EXPECT_EQ(message_face.shown, 1);
  Zardoz_Set_Batch_Mode(false);
  EXPECT_TRUE(AskYesNo("Replace", "Replace the file?"));
  EXPECT_EQ(message_face.shown, 2);
  Set_Message_Face(nullptr);
  // The log has all four messages, whether they were shown to somebody or not.
  EXPECT_EQ(messages(), (Lines{"ERROR: CopyFile Error: Unable to copy", "Replace: Replace the file?",
                               "ERROR: Insert Error: Borehole B1 was not added", "Replace: Replace the file?"}));
}

// Runs without the fixture, because no progress window may exist here.
TEST(zardoz_boxes, need_the_progress_window_first) {
  EXPECT_FALSE(Zardoz_Exists());
  try {
    Zardoz_Warning("too early");
    FAIL();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The Zardoz non-modal dialog must be created before calling any modal dialogs.");
  }
  EXPECT_STREQ(EZardozAbort().what(), "Operation aborted");
}

TEST_F(ZardozTest, numbered_boxes_read_their_entry_from_the_error_message_file) {
  // The table mixes what the reader must cope with: text before the first entry, both kinds of
  // line end, closing lines of different length, a number in the middle of a line and a last entry
  // without a closing line.
  ov_test::write_file(error_path,
                      "Messages of the program\r\n"
                      "#12 Missing grid file\r\n"
                      "The grid file could not be found.\r\n"
                      "\r\n"
                      "Check the folder.\r\n"
                      "=====\r\n"
                      "#112 Other entry\n"
                      "Other text\n"
                      "=\n"
                      "Entry #7 Last one\n"
                      "Last line\n");
  const std::string path = error_path.string();
  struct Case {
    TMsgDlgType type;
    std::string message;
    int number;
    std::string caption;
    Lines lines;
  };
  // A message stands above the entry's text between two rules; without one, the text follows the
  // empty first line directly. An unknown number puts a notice in place of the title and still
  // shows the message. Number 0 looks nothing up. In the title of entry 7 the number stays,
  // because its line does not begin with it.
  const Case cases[] = {
      {mtError,
       "grid.grd",
       12,
       "Error: Missing grid file",
       {"", Rule76, "grid.grd", "The grid file could not be found.", "", "Check the folder.", Rule76}},
      {mtWarning, "", 112, "Warning! Other entry", {"", "Other text", Rule76}},
      {mtInformation, "x", 7, "Information: #7 Last one", {"", Rule76, "x", "Last line", Rule76}},
      {mtConfirmation,
       "m",
       99,
       "Confirm:",
       {"Error # 99 is not defined within error table file (" + path + ").", "Please contact Vantorel.", Rule76, "m",
        Rule76}},
      {mtError, "", 0, "Error:", {"", Rule76}},
  };
  for (const Case& c : cases) {
    const TZardozBox box = Zardoz_Box(c.type, c.message, c.number, path);
    EXPECT_EQ(box.caption, c.caption) << c.number;
    EXPECT_EQ(box.lines, c.lines) << c.number;
  }

  const std::string missing = (environment.root() / "none.txt").string();
  const TZardozBox box = Zardoz_Box(mtError, "msg", 5, missing);
  EXPECT_EQ(box.caption, "Error:");
  // Five lines about the missing table, the number, and the message between two rules make nine.
  ASSERT_EQ(box.lines.size(), 9u);
  EXPECT_EQ(box.lines[0], "Error: The \"Error Table\" (" + missing + ") is missing ...");
  // Compares only the first 42 characters, the opening of a longer line.
  EXPECT_EQ(box.lines[1].substr(0, 42), "Normally, this screen is used to display a");
  EXPECT_EQ(box.lines[4], "   (3) currently being edited/examined by another user on your network.");
  EXPECT_EQ(Lines(box.lines.begin() + 5, box.lines.end()), (Lines{"Message Number = 5", Rule76, "msg", Rule76}));

  face.answers = {mrOk};
  // Goes through the whole call this time, which finds the table without being given its path.
  Zardoz_Warning_Number(12);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].caption, "Warning! Missing grid file");
}

TEST_F(ZardozTest, entries_from_several_threads_are_never_interleaved) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      // Two lines in each entry, so that another thread's entry pushed between them would show.
      for (int i = 0; i < 50; ++i) Zardoz_Log_Line("worker " + std::to_string(t) + "\nline " + std::to_string(i));
    });
  for (std::thread& worker : workers) worker.join();
  const Lines got = entries();
  // Four threads with 50 entries of two lines each; asserted because the loop reads in pairs.
  ASSERT_EQ(got.size(), 400u);
  for (std::size_t i = 0; i < got.size(); i += 2) {
    // The text starts after the 24 characters of the time columns, and the line after it must be a
    // continuation, set in by 26. Two first lines in a row would mean that an entry had been
    // broken up.
    EXPECT_EQ(got[i].substr(24, 7), "worker ");
    EXPECT_EQ(got[i + 1].substr(0, 31), Indent26 + "line ");
  }
}

// The progress window's hook and the message boxes' hook are filled apart: the
// window face installs one before the other, and the start-up check must see
// each as it stands.
TEST_F(ZardozTest, the_progress_window_hook_is_filled_by_its_own_face) {
  // Looks a hook up by its registered name and asks whether it is filled at this moment. An
  // unknown name fails the test, so a plain false cannot hide a renamed hook.
  const auto installed = [](const std::string& name) {
    for (const TServiceSlot& slot : Service_Slots())
      if (slot.Name == name) return slot.Installed();
    ADD_FAILURE() << name << " is not registered";
    return false;
  };
  // Empties only the message hook; the window's hook still has the fixture's face.
  Set_Message_Face(nullptr);
  EXPECT_TRUE(installed("Zardoz_Face"));
  EXPECT_FALSE(installed("Message_Face"));
  Set_Zardoz_Face(nullptr);
  TCountingMessageFace messages;
  Set_Message_Face(&messages);
  EXPECT_FALSE(installed("Zardoz_Face"));
  EXPECT_TRUE(installed("Message_Face"));
  // The local face is taken out before it is destroyed, and the fixture's own face goes back in
  // for whatever the fixture does after the test.
  Set_Message_Face(nullptr);
  Set_Zardoz_Face(&face);
}
