#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program_fixture.h"
#include "core/zardoz.h"
#include "database/project_questions.h"
#include "import_export/exchange/error_obj.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// The report dialog as the window shows it: remembers what it was asked,
// ticks "Hide warnings." when told to and answers with a given button.
struct TFakeReportDialog {
  // Show is called without an object, so what it remembers is static. It lives on from one test to
  // the next, which is why SetUp has to reset all three values.
  static inline std::vector<THideOptionRequest> seen;
  static inline bool tick = false;
  static inline int answer = mrOk;
  static int Show(THideOptionRequest& request) {
    // Copied before Hidden is overwritten, so the list keeps the request as the caller made it.
    // The tick travels back through the reference.
    seen.push_back(request);
    request.Hidden = tick;
    return answer;
  }
};

class ImportReporter : public ::testing::Test {
 protected:
  TempFolder folder;
  TRecordingMessageFace messages;
  fs::path log;

  void SetUp() override {
    log = folder / "ImportError.log";
    TFakeReportDialog::seen.clear();
    TFakeReportDialog::tick = false;
    TFakeReportDialog::answer = mrOk;
    Set_Hide_Option_Dialog(&TFakeReportDialog::Show);
    Set_Message_Face(&messages);
  }
  // The message face is a member of the fixture. The global pointer to it has to go before the
  // fixture does, or a later message would reach a destroyed object.
  void TearDown() override {
    Set_Hide_Option_Dialog(nullptr);
    Set_Message_Face(nullptr);
  }
};

TEST_F(ImportReporter, SeveritiesAreCountedLoggedAndShownByMode) {
  {
    // The inner block ends the reporter before the log is read below, so the text checked there is
    // complete.
    TErrorObj reporter(log.string());
    EXPECT_EQ(reporter.Mode(), elmScreen);
    EXPECT_FALSE(reporter.FileIsOpen());
    reporter.SetMode(elmScreenAndFile);
    // A low message goes to the log without a dialog and without counting. A message of severity
    // esNone does not even reach the log, as the last check on the text shows.
    reporter.ReportError(esLow, "Low", "only logged", -1);
    reporter.ReportError(esNone, "None", "nowhere", -1);
    EXPECT_EQ(reporter.ErrorCount, 0);
    EXPECT_TRUE(TFakeReportDialog::seen.empty());
    reporter.ReportError(esError, "Bad Row", "line 3", 0);
    EXPECT_EQ(reporter.ErrorCount, 1);
    ASSERT_EQ(TFakeReportDialog::seen.size(), 1u);
    EXPECT_EQ(TFakeReportDialog::seen[0].DlgType, mtError);
    EXPECT_EQ(TFakeReportDialog::seen[0].Title, "Bad Row");
    EXPECT_FALSE(TFakeReportDialog::seen[0].OfferCheckBox);
    // With the caller's buttons every severity counts; no dialog in the
    // file mode gives the caller's default.
    TFakeReportDialog::answer = mrNo;
    // No dialog comes up for a low message here either: the result is 0, neither the prepared mrNo
    // nor the default mrYes. It is counted all the same, from 1 to 2.
    EXPECT_EQ(reporter.ReportErrorWReturn(esLow, "Ask", "go on?", mbYes | mbNo, mrYes), 0);
    EXPECT_EQ(reporter.ErrorCount, 2);
    reporter.SetMode(elmFile);
    EXPECT_EQ(reporter.ReportErrorWReturn(esWarning, "Ask", "go on?", mbYes | mbNo, mrYes), mrYes);
    EXPECT_EQ(reporter.ErrorCount, 3);
    reporter.ReportError("Plain", "a warning");
  }
  const std::string text = read_file(log);
  const std::vector<std::string> headings = {"Infomation - Low: ", "Error - Bad Row: ", "Infomation - Ask: ",
                                             "Warning - Ask: ", "Warning - Plain: "};
  // Each search starts behind the previous hit, so the order of the entries is tested along with
  // their presence. "Warning - Plain: " has to stand after "Warning - Ask: ", for example.
  size_t at = 0;
  for (const std::string& heading : headings) {
    const size_t found = text.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << " in\n" << text;
    at = found + heading.size();
  }
  EXPECT_NE(text.find("Bad Row: "), std::string::npos);
  EXPECT_NE(text.find("\nline 3\n\n"), std::string::npos);
  EXPECT_EQ(text.find("None"), std::string::npos);
}

TEST_F(ImportReporter, HideWarningsSendsTheRestOfTheRunToTheLog) {
  TErrorObj reporter(log.string());
  reporter.ShowDisableMsgCbx = true;
  TFakeReportDialog::tick = true;
  reporter.ReportError(esWarning, "First", "shown", -1);
  // ASSERT stops the test here if the list is empty; the next line would otherwise index past its
  // end.
  ASSERT_EQ(TFakeReportDialog::seen.size(), 1u);
  EXPECT_TRUE(TFakeReportDialog::seen[0].OfferCheckBox);
  EXPECT_TRUE(reporter.SuppressDlg());
  EXPECT_EQ(reporter.Mode(), elmFile);
  // The tick moved the reporter from elmScreen to elmFile, and the mode it left is kept as the
  // previous one.
  EXPECT_EQ(reporter.PreviousMode(), elmScreen);
  reporter.ReportError(esWarning, "Second", "logged only", -1);
  EXPECT_EQ(TFakeReportDialog::seen.size(), 1u);
  // Turning the flag off does not bring the dialogs back.
  reporter.SetSuppressDlg(false);
  EXPECT_EQ(reporter.Mode(), elmFile);
  // Closes the log so that the second warning can be read from disk while the reporter still
  // lives.
  reporter.CloseErrFile();
  EXPECT_NE(read_file(log).find("Warning - Second: "), std::string::npos);

  // Without the box offered nothing is hidden.
  bool hidden = true;
  TFakeReportDialog::seen.clear();
  // The last argument goes in as true. The call then gives mrOk and the dialog function is not
  // reached.
  EXPECT_EQ(Message_Dlg_With_Hide_Option("T", "M", mtWarning, mbOK, 0, -1, -1, "", true, hidden), mrOk);
  EXPECT_TRUE(TFakeReportDialog::seen.empty());
}

TEST_F(ImportReporter, AnEarlierLogMovesAsideAndAnEmptyOneIsRemovedOrKept) {
  write_file(log, "earlier run\n");
  // Takes the number 0000, so the earlier log has to go to the next free name,
  // ImportError0001.log, and must not overwrite the older run.
  write_file(folder / "ImportError0000.log", "older run\n");
  {
    TErrorObj reporter(log.string());
    reporter.SetMode(elmFile);
    EXPECT_EQ(read_file(folder / "ImportError0001.log"), "earlier run\n");
    EXPECT_EQ(read_file(log), "");
    // Back to the screen: the log that stayed empty goes.
    reporter.SetMode(elmScreen);
    EXPECT_FALSE(fs::exists(log));
    // Freed with the log open: the empty file stays.
    reporter.SetMode(elmFile);
    EXPECT_TRUE(fs::exists(log));
  }
  EXPECT_TRUE(fs::exists(log));
  // An empty log is reused, not moved aside.
  TErrorObj again(log.string());
  again.SetMode(elmFile);
  EXPECT_FALSE(fs::exists(folder / "ImportError0002.log"));
  again.ReportError(esError, "X", "y", -1);
  // Clearing empties the log but keeps it open, so reporting can go on in the same file.
  again.ClearErrFile();
  EXPECT_TRUE(again.FileIsOpen());
  EXPECT_EQ(read_file(log), "");
}

TEST_F(ImportReporter, NumberedMessagesComeFromTheErrorFile) {
  std::string title, body;
  // Number 0 means no lookup: the caller's text comes back unchanged under a fixed title.
  Lookup_Error_Message(0, "own text", title, body);
  EXPECT_EQ(title, "Undefined Error");
  EXPECT_EQ(body, "own text");

  const fs::path messages_file = folder / "errors.txt";
  // The message file is named here but not written yet, so the first lookup for 12 meets a missing
  // file and has to answer with a message of its own.
  Zardoz_Create(messages_file.string(), (folder / "run.log").string());
  Lookup_Error_Message(12, "own text", title, body);
  EXPECT_EQ(title, "Error File Inaccessable");
  EXPECT_NE(body.find("(3) currently being edited/examined by another user on your network.\nown text"),
            std::string::npos);

  // An entry starts with "#number title" and runs to the line of equal signs. Number 12 lies
  // between two others, so text taken from a neighbour would show. The blank line inside it is
  // kept, CR LF becomes a single LF, and the caller's text follows on a new line after two spaces.
  write_file(messages_file, "#11 Other\r\nnot this\r\n=====\r\n#12 Bad Depth\r\nThe depth is\r\n\r\nnot a number.\r\n"
                            "=====\r\n#13 Next\r\n");
  Lookup_Error_Message(12, "row 4", title, body);
  EXPECT_EQ(title, "Bad Depth");
  EXPECT_EQ(body, "The depth is\n\nnot a number.\n  row 4");
  Lookup_Error_Message(99, "row 5", title, body);
  EXPECT_EQ(title, "Undefined Error");
  EXPECT_EQ(body, "Error # 99 not defined within error table file (" + messages_file.string() +
                      ").\nrow 5\n Please contact Vantorel.");
  // The checks above use EXPECT, which does not leave the test, so a failed one still gets here
  // and the global object does not last into the next test.
  Zardoz_Destroy();
}

TMessageAnswer ask_in_message_box(const TMessageRequest& question) { return Show_Message_Request(question); }

// Without the hide-option dialog the message is shown through the message
// interface; only the window's question hook can answer it, a run without
// one takes the first button.
TEST_F(ImportReporter, WithoutTheDialogOnlyTheWindowsHookAnswers) {
  Set_Hide_Option_Dialog(nullptr);
  TErrorObj reporter(log.string());
  reporter.ReportError(esInformation, "Note", "read 3 blocks", -1);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].kind, TMessageKind::Information);
  EXPECT_EQ(messages.seen[0].text, "read 3 blocks");
  // The queued No is not used by the next call: without the question hook the result is mrYes.
  messages.answers = {TMessageAnswer::No};
  EXPECT_EQ(reporter.ReportErrorWReturn(esWarning, "Ask", "go on?", mbYes | mbNo, mrYes), mrYes);
  ASSERT_EQ(messages.seen.size(), 2u);
  EXPECT_EQ(messages.seen[1].text, "go on?");

  Set_Project_Question(&ask_in_message_box);
  // The destructor takes the hook out however the test ends, so it cannot stay behind for other
  // tests.
  struct TEnd {
    ~TEnd() { Set_Project_Question(nullptr); }
  } end;
  messages.answers = {TMessageAnswer::No};
  EXPECT_EQ(reporter.ReportErrorWReturn(esWarning, "Ask", "go on?", mbYes | mbNo, mrYes), mrNo);
}

}  // namespace
}  // namespace ov_test
