/*
 * Opens the HTML message boxes through a face that each test sets for its own length, and presses
 * the buttons from code. A box call blocks in a modal loop, so a test first queues an action with
 * a zero timer and then makes the call. The action runs inside that loop, reads the box's children
 * by object name and clicks a button, which lets the call return. The face is a local object, so
 * each test sets the global face back to null before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

#include "core/ui/html_message_window.h"
#include "core/zardoz.h"

namespace {

// Runs the action on the modal window that the next call opens.
void on_next_modal_html_message_window(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

QStringList button_names(QWidget* box) {
  QStringList names;
  for (QPushButton* button : box->findChildren<QPushButton*>()) names << button->objectName();
  return names;
}

}  // namespace

TEST(html_message_window, buttons_give_their_results_and_cancel_in_an_error_sets_the_flag) {
  THtmlMessageWindowFace face;
  Set_Html_Message_Face(&face);
  struct Case {
    std::function<int()> call;
    const char* button;
    int expected;
    QString caption;
    QStringList buttons;
    bool cancelled;
  };
  const Case cases[] = {
      {[] { return Html_Warning("<b>w</b>"); }, "OkButton", mrOk, "Warning!", {"OkButton"}, false},
      {[] { return Html_Message_Dlg("e", mtError); }, "OkButton", mrOk, "Error!", {"OkButton", "CancelButton"}, false},
      {[] { return Html_Message_Dlg("e", mtError); },
       "CancelButton",
       mrCancel,
       "Error!",
       {"OkButton", "CancelButton"},
       true},
      {[] { return Html_Information("i"); }, "OkButton", mrOk, "Information:", {"OkButton"}, false},
      {[] { return Html_Confirm("c") ? mrYes : mrNo; }, "NoButton", mrNo, "Confirm:", {"YesButton", "NoButton"}, false},
      {[] { return Html_Confirm("c") ? mrYes : mrNo; },
       "YesButton",
       mrYes,
       "Confirm:",
       {"YesButton", "NoButton"},
       false},
  };
  for (const Case& c : cases) {
    // Cleared for each row, because a row that cancels an error leaves the flag true and the next
    // one expects false.
    Zardoz_Cancelled = false;
    QString caption;
    QStringList buttons;
    on_next_modal_html_message_window([&](QWidget* box) {
      caption = box->windowTitle();
      buttons = button_names(box);
      box->findChild<QPushButton*>(c.button)->click();
    });
    // The action has to be queued before this call, which returns only after a button is clicked.
    // By then caption and buttons are filled, so they are compared afterwards.
    EXPECT_EQ(c.call(), c.expected) << c.button;
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(Zardoz_Cancelled.load(), c.cancelled);
  }
  Zardoz_Cancelled = false;
  Set_Html_Message_Face(nullptr);
}

TEST(html_message_window, view_shows_the_html_and_ctrl_c_copies_it_without_tags) {
  THtmlMessageWindowFace face;
  Set_Html_Message_Face(&face);
  QString shown;
  on_next_modal_html_message_window([&](QWidget* box) {
    shown = box->findChild<QTextBrowser*>("View")->toPlainText();
    // Copying is tested with a key release sent to the box itself, not to the text view, and
    // before the OK click closes the box.
    QKeyEvent copy(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(box, &copy);
    box->findChild<QPushButton*>("OkButton")->click();
  });
  Html_Information("<p><b>Grid</b>&#160;saved</p>");
  // &#160; is a no-break space, which toPlainText() turns into an ordinary one, so a plain space
  // is expected.
  EXPECT_EQ(shown, "Grid saved");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Grid saved");
  Set_Html_Message_Face(nullptr);
}
