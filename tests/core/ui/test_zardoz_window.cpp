/*
 * Drives the progress window and the message boxes of TZardozWindowFace through the Zardoz calls,
 * and checks their contents, the result of each button and the shared Zardoz_Cancelled flag. The
 * progress window doesn't block, so the tests read it directly. A box blocks in a modal loop, so
 * its action is queued first and runs inside that loop. Progress from worker threads is posted, so
 * it reaches the window only when the UI thread runs its event queue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <thread>

#include "core/ui/zardoz_window.h"
#include "core/zardoz.h"
#include "support/test_environment.h"

namespace {

// Set by record_termination() instead of ending the program; -1 means that it has not been called.
int terminated_with = -1;
void record_termination(int code) { terminated_with = code; }

// Runs the action on the next modal window once the current call opens it.
void on_next_modal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

void click(QWidget* window, const char* button) {
  auto* found = window->findChild<QPushButton*>(button);
  // The ASSERT leaves this helper, not the test that called it, and keeps a null button from being
  // clicked.
  ASSERT_NE(found, nullptr) << button;
  found->click();
}

QStringList visible_buttons(QWidget* window) {
  QStringList names;
  // isHidden() tells whether the button itself was hidden, whereas isVisible() would also be false
  // under a parent that isn't shown. The window must have all five buttons, hidden or not.
  for (const char* name : {"CancelButton", "ContinueButton", "HaltButton", "YesButton", "NoButton"})
    if (!window->findChild<QPushButton*>(name)->isHidden()) names << name;
  return names;
}

class ZardozWindowTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  TZardozWindowFace face;
  // The face is set before Zardoz_Create() and taken away after Zardoz_Destroy(), so it is in
  // place during both calls.
  void SetUp() override {
    Set_Zardoz_Face(&face);
    Zardoz_Create("", (environment.root() / "log.txt").string());
  }
  void TearDown() override {
    Zardoz_Destroy();
    Set_Zardoz_Face(nullptr);
    Set_Zardoz_Terminate(nullptr);
    // The flag is global, so a test that ends in a cancel must not leave it true for the next one.
    Zardoz_Cancelled = false;
  }
};

}  // namespace

TEST_F(ZardozWindowTest, progress_window_shows_lines_and_gauge_and_cancel_keeps_it_open) {
  TZardoz* window = face.Window();
  EXPECT_FALSE(window->isVisible());
  Zardoz_Show_Line("one\ntwo");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Memo->toPlainText(), "one\ntwo");
  EXPECT_EQ(window->windowTitle(), "Please stand by ...");
  Zardoz_Progress(50, 200);
  EXPECT_EQ(window->Gauge->value(), 25);
  EXPECT_EQ(window->windowTitle(), "Processing 25%");
  // A total of 0 gives no percentage, so the gauge keeps the 25 it got from 50 of 200.
  Zardoz_Progress(7, 0);
  EXPECT_EQ(window->Gauge->value(), 25);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // Cancel sets the flag and leaves the window open. It is Zardoz_Close() that hides it, empties
  // the memo, and resets the gauge, the flag and the wait cursor.
  window->CancelButton->click();
  EXPECT_TRUE(Zardoz_Cancelled);
  EXPECT_TRUE(window->isVisible());

  Zardoz_Close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(Zardoz_Cancelled);
  EXPECT_TRUE(window->Memo->toPlainText().isEmpty());
  EXPECT_EQ(window->Gauge->value(), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ZardozWindowTest, boxes_give_the_modal_result_of_their_buttons) {
  struct Case {
    std::function<int()> call;
    const char* button;
    int expected;
    QString caption;
    QStringList buttons;
    bool cancelled;
  };
  const QStringList error_buttons{"CancelButton", "ContinueButton", "HaltButton"};
  // Zardoz_Confirm() gives a bool, which is turned into mrYes or mrNo so that all rows compare an
  // int. The loop doesn't reset the cancel flag, and the one row that sets it stands last.
  const Case cases[] = {
      {[] { return Zardoz_Warning("careful"); }, "ContinueButton", mrOk, "Warning!", {"ContinueButton"}, false},
      {[] { return Zardoz_Information("done"); }, "ContinueButton", mrOk, "Information:", {"ContinueButton"}, false},
      {[] { return Zardoz_Confirm("sure?") ? mrYes : mrNo; },
       "YesButton",
       mrYes,
       "Confirm:",
       {"YesButton", "NoButton"},
       false},
      {[] { return Zardoz_Confirm("sure?") ? mrYes : mrNo; },
       "NoButton",
       mrNo,
       "Confirm:",
       {"YesButton", "NoButton"},
       false},
      {[] { return Zardoz_Message_Dialog(mtError, "bad", 0); }, "ContinueButton", mrOk, "Error:", error_buttons, false},
      {[] { return Zardoz_Message_Dialog(mtError, "bad", 0); }, "CancelButton", mrCancel, "Error:", error_buttons,
       true},
  };
  for (const Case& c : cases) {
    QString caption, memo;
    QStringList buttons;
    bool gauge_hidden = false;
    on_next_modal([&](QWidget* box) {
      // The box is read before the click, because the click ends the modal call.
      caption = box->windowTitle();
      buttons = visible_buttons(box);
      memo = box->findChild<QPlainTextEdit*>("Memo")->toPlainText();
      gauge_hidden = box->findChild<QProgressBar*>("Gauge")->isHidden();
      click(box, c.button);
    });
    EXPECT_EQ(c.call(), c.expected) << c.button;
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_TRUE(gauge_hidden);
    EXPECT_TRUE(memo.endsWith(QString(76, '_')));
    EXPECT_EQ(Zardoz_Cancelled.load(), c.cancelled) << c.button;
  }
}

TEST_F(ZardozWindowTest, escape_cancels_only_where_cancel_is_shown) {
  // The warning has no Cancel button, so Escape must leave it open, and then_continue closes it
  // with mrOk. The error box gets no such help: Escape alone has to end it and set the flag.
  auto press_escape = [](QWidget* box, bool then_continue) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &escape);
    if (then_continue && box->isVisible()) click(box, "ContinueButton");
  };
  on_next_modal([&](QWidget* box) { press_escape(box, true); });
  EXPECT_EQ(Zardoz_Warning("no cancel here"), mrOk);
  on_next_modal([&](QWidget* box) { press_escape(box, false); });
  Zardoz_Error("escape", 0);
  EXPECT_TRUE(Zardoz_Cancelled);
}

TEST_F(ZardozWindowTest, halt_asks_before_ending_the_program) {
  Set_Zardoz_Terminate(&record_termination);
  for (const auto answer : {QMessageBox::Cancel, QMessageBox::Abort}) {
    terminated_with = -1;
    QString question;
    on_next_modal([&](QWidget* box) {
      // The halt click opens a second modal box inside the first one's loop. Its action is
      // therefore queued from within the outer action, just before that click.
      on_next_modal([&](QWidget* confirm) {
        auto* message_box = qobject_cast<QMessageBox*>(confirm);
        ASSERT_NE(message_box, nullptr);
        question = message_box->text();
        message_box->button(answer)->click();
      });
      click(box, "HaltButton");
    });
    Zardoz_Error("stuck", 0);
    EXPECT_TRUE(question.startsWith("Abort should only be used when there is no other way to close the program."));
    // Abort passes exit code 0 to the termination function and leaves the flag false. Cancel keeps
    // the program running, with -1 still in place, but sets the flag.
    EXPECT_EQ(terminated_with, answer == QMessageBox::Abort ? 0 : -1);
    EXPECT_EQ(Zardoz_Cancelled.load(), answer == QMessageBox::Cancel);
  }
}

TEST_F(ZardozWindowTest, worker_threads_post_their_progress_to_the_window) {
  std::thread worker([] {
    Zardoz_Show_Line("from a worker");
    Zardoz_Progress(3, 4);
  });
  worker.join();
  // After join() both posts are in the queue, and running it here delivers them on the UI thread;
  // 3 of 4 shows as 75.
  QCoreApplication::processEvents();
  EXPECT_EQ(face.Window()->Memo->toPlainText(), "from a worker");
  EXPECT_EQ(face.Window()->Gauge->value(), 75);
  Zardoz_Close();
}

// The workers' last steps are still queued when the job, back on the UI
// thread, closes the window: they must not show it again afterwards.
TEST_F(ZardozWindowTest, progress_queued_by_workers_before_the_close_does_not_reopen_the_window) {
  Zardoz_Show_Line("gridding");
  std::thread worker([] {
    Zardoz_Progress(99, 100);
    Zardoz_Progress(100, 100);
  });
  // join() waits without running events, so both steps are still undelivered when Zardoz_Close()
  // is called. They arrive in processEvents() after it.
  worker.join();
  Zardoz_Close();
  QCoreApplication::processEvents();
  // The title goes into the failure text because it holds the percentage, which tells which late
  // step showed the window again.
  EXPECT_FALSE(face.Window()->isVisible()) << face.Window()->windowTitle().toStdString();
}
