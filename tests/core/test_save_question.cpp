/*
 * Puts the save-changes question to a scripted message box: a test queues replies in
 * `messages.answers`, calls Ask_Save_Changes, then inspects the boxes recorded in `messages.seen`.
 * The REMINDERS setting decides whether a file with a name of its own is asked about, while an
 * untitled file is asked about even with reminders off.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/dialog_types.h"
#include "core/program_variables.h"
#include "core/save_question.h"
#include "program_fixture.h"

namespace {

class SaveQuestionTest : public ov_test::ProgramTest {};

}  // namespace

TEST_F(SaveQuestionTest, asks_unless_a_named_file_has_reminders_off) {
  struct Case {
    std::string file_name, target;
    bool reminders;
    TMessageAnswer answer;
    int result;
    std::string question;  // empty: not asked
  };
  // The first two rows show that "untitled" is matched in either case and that such a file's path
  // stays out of the question. In the third row the queued Yes is never used: mrNo comes back
  // without a box.
  const Case cases[] = {
      {"/p/Site/untitled.Ov2D", "", false, TMessageAnswer::Yes, mrYes, "Do you want to save changes?"},
      {"/p/Site/UnTitled3.txt", "report", false, TMessageAnswer::Cancel, mrCancel,
       "Do you want to save changes to the report?"},
      {"/p/Site/Wells.Ov2D", "2D plot", false, TMessageAnswer::Yes, mrNo, ""},
      {"/p/Site/Wells.Ov2D", "2D plot", true, TMessageAnswer::No, mrNo,
       "Do you want to save changes to the 2D plot?\n\n/p/Site/Wells.Ov2D"},
      {"/p/Untitled/Wells.Ov2D", "", true, TMessageAnswer::Yes, mrYes,
       "Do you want to save changes?\n\n/p/Untitled/Wells.Ov2D"},
  };
  for (const Case& c : cases) {
    SetVarBool("SYS", "REMINDERS", c.reminders);
    // The recorder lasts for the whole loop, so an earlier box would upset the count of one.
    messages.seen.clear();
    messages.answers = {c.answer};
    EXPECT_EQ(Ask_Save_Changes(c.file_name, c.target, 0), c.result) << c.file_name;
    if (c.question.empty()) {
      EXPECT_TRUE(messages.seen.empty()) << c.file_name;
      continue;
    }
    ASSERT_EQ(messages.seen.size(), 1u) << c.file_name;
    const TMessageRequest& box = messages.seen.front();
    EXPECT_EQ(box.text, c.question);
    EXPECT_EQ(box.title, "Save warning ...");
    EXPECT_EQ(box.kind, TMessageKind::Question);
    EXPECT_TRUE(box.yes_no && box.with_cancel);
  }
}

TEST_F(SaveQuestionTest, reminders_never_set_still_ask_about_named_files) {
  messages.answers = {TMessageAnswer::No};
  EXPECT_EQ(Ask_Save_Changes("/p/Site/Wells.Ov2D", "", 0), mrNo);
  EXPECT_EQ(messages.seen.size(), 1u);
  // The fallback here is empty, so "1" can only come from a value stored during the question.
  EXPECT_EQ(DNA->Global_INI->ReadString("SYS", "REMINDERS", ""), "1");
}
