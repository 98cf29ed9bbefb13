/*
 * Follows messages from the moment running code reports them to the moment the user sees them.
 * Outside a command they are shown at once; under a TZardozCommandScope they are kept until
 * Show_Run_Messages; in batch mode they go to stderr straight away. Warnings and notes appear as
 * boxes of the progress window, information and errors go to the message face, and the fixture
 * records both. Faces and batch mode are process-wide, so each test has to leave them as it found
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "zardoz_fixture.h"

namespace ov_test {
namespace {

using Lines = std::vector<std::string>;

class TRecordingMessages : public IMessageFace {
 public:
  std::vector<TMessageRequest> shown;
  // The user's answers to the questions, in turn; the default once they run out.
  std::vector<TMessageAnswer> answers;
  TMessageAnswer Show(const TMessageRequest& request) override {
    shown.push_back(request);
    // Only questions use up an answer; plain messages return their default at once.
    if (!request.yes_no || answers.empty()) return request.default_answer;
    // Copied before erase, which would leave a reference to the first element invalid.
    const TMessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

TMessageRequest Log_Question(const std::string& log) {
  TMessageRequest question;
  question.title = "Information";
  question.text = "There were 2 import errors. Would you like to view the error log: \r" + log;
  question.yes_no = true;
  // The default is what a script answers, so with No a batch run goes on without the log.
  question.default_answer = TMessageAnswer::No;
  return question;
}

class RunMessagesTest : public ZardozTest {
 protected:
  TRecordingMessages message_face;
  void SetUp() override {
    ZardozTest::SetUp();
    Set_Message_Face(&message_face);
  }
  void TearDown() override {
    Show_Run_Messages();  // nothing may be left for the next test
    // The face is a member of this fixture, so the global pointer has to be cleared before the
    // fixture is destroyed; flushing comes first so that leftovers still reach this face.
    Set_Message_Face(nullptr);
    ZardozTest::TearDown();
  }
  void Report_One_Of_Each() {
    Report_Run_Warning("Contour interval has been adjusted to 5");
    Report_Run_Note("Total Area = 12.50 acres");
    Report_Run_Information("Grid has been converted");
    Report_Run_Error("Error", "Unable to load grid g.OvGrd in object 3");
  }
  Lines Shown() const {
    Lines texts;
    // Boxes are listed before messages whatever their real order, so a comparison proves the order
    // within each group only. A box without lines would break front().
    for (const TZardozBox& box : face.boxes) texts.push_back("box: " + box.lines.front());
    for (const TMessageRequest& request : message_face.shown) texts.push_back(request.title + "|" + request.text);
    return texts;
  }
};

TEST_F(RunMessagesTest, outside_a_command_each_is_shown_at_once_as_its_box) {
  Report_One_Of_Each();
  EXPECT_EQ(Shown(), (Lines{"box: Contour interval has been adjusted to 5", "box: Total Area = 12.50 acres",
                            "|Grid has been converted", "Error|Unable to load grid g.OvGrd in object 3"}));
  ASSERT_EQ(message_face.shown.size(), 2u);
  EXPECT_EQ(message_face.shown[1].kind, TMessageKind::Error);
}

TEST_F(RunMessagesTest, while_a_command_runs_in_the_window_they_wait_for_the_engine_to_return) {
  {
    const TZardozCommandScope command;
    Report_One_Of_Each();
    // From a worker thread too: kept, never shown from there.
    std::thread worker([] { Report_Run_Warning("from a worker"); });
    // Joined before the checks, so the worker's warning is surely in the store and is counted
    // below as the third box.
    worker.join();
    EXPECT_TRUE(face.boxes.empty());
    EXPECT_TRUE(message_face.shown.empty());
    // The command scope is still open here: the call itself releases what was kept, not the end of
    // the scope.
    Show_Run_Messages();
    EXPECT_EQ(Shown(), (Lines{"box: Contour interval has been adjusted to 5", "box: Total Area = 12.50 acres",
                              "box: from a worker", "|Grid has been converted",
                              "Error|Unable to load grid g.OvGrd in object 3"}));
    ASSERT_EQ(face.boxes.size(), 3u);
    EXPECT_EQ(face.boxes[0].type, mtWarning);
    EXPECT_EQ(face.boxes[1].type, mtInformation);
  }
  // Called again after the scope has closed: 3 boxes and 2 messages still make 5, so showing a
  // message also removes it.
  Show_Run_Messages();
  EXPECT_EQ(face.boxes.size() + message_face.shown.size(), 5u) << "each is shown once";
}

// A message that a window's own step hands back is shown by the window as
// soon as the step returns, though the command that opened the window still
// runs; reported instead, it waits for that command's end.
TEST_F(RunMessagesTest, a_message_handed_back_is_shown_at_once_and_a_reported_one_waits) {
  const TZardozCommandScope command;
  // An empty message is dropped by both Show_Run_Message and Report_Run_Message, so a step can
  // hand back its result without testing it first.
  Show_Run_Message({});
  Show_Run_Message(TRunMessage::Error("Error", "The file is not an import template."));
  Show_Run_Message(TRunMessage::Information("The template does not contain an import filename."));
  EXPECT_EQ(Shown(), (Lines{"Error|The file is not an import template.",
                            "|The template does not contain an import filename."}));
  EXPECT_EQ(message_face.shown[0].kind, TMessageKind::Error);
  EXPECT_EQ(message_face.shown[1].kind, TMessageKind::Information);
  Report_Run_Message({});
  Report_Run_Message(TRunMessage::Error("Error", "Unable to load grid g.OvGrd in object 3"));
  // Still 2: the reported error waits although the shown ones went through.
  EXPECT_EQ(message_face.shown.size(), 2u);
  Show_Run_Messages();
  ASSERT_EQ(message_face.shown.size(), 3u) << "the empty ones are no box";
  EXPECT_EQ(message_face.shown[2].text, "Unable to load grid g.OvGrd in object 3");
}

TEST_F(RunMessagesTest, a_script_writes_the_same_console_lines_where_they_arise) {
  Zardoz_Set_Batch_Mode(true);
  const TZardozCommandScope command;
  // Capturing starts before the report, because in batch mode the lines are written during the
  // call and not at Show_Run_Messages.
  testing::internal::CaptureStderr();
  Report_One_Of_Each();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console,
            "warning: Contour interval has been adjusted to 5\nnote: Total Area = 12.50 acres\n"
            "note: Grid has been converted\n"
            "error: Error: Unable to load grid g.OvGrd in object 3\n");
  EXPECT_TRUE(face.boxes.empty());
  // The error box counts against the script as ShowError's did; the warning does not.
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 1);
  testing::internal::CaptureStderr();
  Show_Run_Messages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing kept to be shown twice";
  Zardoz_Set_Batch_Mode(false);
}

// A question an engine leaves to its command is asked once the engine has
// returned, after what it reported before, and only the answer the user
// gives decides what follows it.
TEST_F(RunMessagesTest, a_question_reported_in_a_command_is_asked_when_the_engine_returns) {
  struct TCase {
    TMessageAnswer answer;
    Lines shown;
  };
  const TCase cases[] = {
      // Shown() lists the progress window's boxes before the message boxes.
      {TMessageAnswer::Yes,
       {"box: the log's text", "|before",
        "Information|There were 2 import errors. Would you like to view the error log: \rImportError.log"}},
      {TMessageAnswer::No,
       {"|before", "Information|There were 2 import errors. Would you like to view the error log: \rImportError.log"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer == TMessageAnswer::Yes ? "Yes" : "No");
    // The fixture lives through both cases, so the records of the first are cleared before the
    // second.
    face.boxes.clear();
    message_face.shown.clear();
    message_face.answers = {c.answer};
    // Declared outside the scope because the handler holds it by reference and runs later, inside
    // Show_Run_Messages.
    std::vector<TMessageAnswer> heard;
    {
      const TZardozCommandScope command;
      Report_Run_Information("before");
      // The handler's return value is itself a message: Yes gives a warning that is shown as a
      // box, No an empty one that shows nothing.
      Report_Run_Request(Log_Question("ImportError.log"), [&](TMessageAnswer answer) {
        heard.push_back(answer);
        return answer == TMessageAnswer::Yes ? TRunMessage{TRunMessage::TKind::Warning, {}, "the log's text", 0}
                                             : TRunMessage{};
      });
      EXPECT_TRUE(message_face.shown.empty()) << "not asked while the engine runs";
      EXPECT_TRUE(heard.empty());
      Show_Run_Messages();
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(heard, std::vector<TMessageAnswer>{c.answer});
    ASSERT_EQ(message_face.shown.size(), 2u);
    EXPECT_TRUE(message_face.shown[1].yes_no);
    EXPECT_EQ(message_face.shown[1].default_answer, TMessageAnswer::No);
  }
}

TEST_F(RunMessagesTest, a_script_answers_a_reported_question_with_its_default_where_it_arises) {
  Zardoz_Set_Batch_Mode(true);
  Set_Message_Face(nullptr);  // the console face of a script run
  const TZardozCommandScope command;
  std::vector<TMessageAnswer> heard;
  testing::internal::CaptureStderr();
  TMessageRequest warning;
  warning.kind = TMessageKind::Warning;
  warning.title = "Warning";
  warning.text = "Unknown file type.";
  // A request may come without a handler; it is then only written out.
  Report_Run_Request(warning);
  Report_Run_Request(Log_Question("ImportError.log"), [&](TMessageAnswer answer) {
    heard.push_back(answer);
    return TRunMessage{};
  });
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING: Warning: Unknown file type.\n"
            "Information: There were 2 import errors. Would you like to view the error log: \rImportError.log\n");
  // The handler has already run with No, before any call of Show_Run_Messages.
  EXPECT_EQ(heard, std::vector<TMessageAnswer>{TMessageAnswer::No});
  testing::internal::CaptureStderr();
  Show_Run_Messages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing kept to be asked twice";
  Zardoz_Set_Batch_Mode(false);
}

}  // namespace
}  // namespace ov_test
