/*
 * Drives the text windows as live Qt widgets: the editor frame alone, the modeless windows around
 * it, the modal editor and the shared command actions. Message boxes never reach the screen,
 * because the fixture's message_face records each request and answers it from a queue, or with the
 * request's default answer once the queue is empty. A modal call blocks its caller, so the
 * on_modal handler has to be set up before the call that opens the dialog. Windows left open and
 * the installed window hooks are cleared by the fixture's TearDown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "commands/command_run.h"
#include "commands/ui/action_module.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "commands/usage_counter.h"
#include "windows_fixture.h"

namespace {

using ov_test::on_modal;

class TextWindowTest : public ov_test::WindowsTest {};

TEST_F(TextWindowTest, added_lines_are_asked_about_and_typed_text_is_not) {
  TTextEditorFrame frame;
  frame.Add("one");
  frame.Add("two");
  frame.Add("three");
  EXPECT_TRUE(frame.modified());
  EXPECT_EQ(frame.Text(), "one\ntwo\nthree");
  EXPECT_TRUE(frame.Memo->textCursor().atEnd());

  // Cancel keeps the host open; No lets it close; Yes saves first.
  struct TCase {
    TMessageAnswer answer;
    bool can_close;
  };
  for (const TCase& c : {TCase{TMessageAnswer::Cancel, false}, TCase{TMessageAnswer::No, true}}) {
    message_face.answers = {c.answer};
    // Starts as the opposite of the expected result, so a FrmCloseQuery that left the argument
    // untouched would fail.
    bool can_close = !c.can_close;
    frame.FrmCloseQuery(can_close);
    EXPECT_EQ(can_close, c.can_close);
  }
  // No ReportName is set yet, so the question speaks of "the report"; once it is set, the text
  // ends with the name instead.
  EXPECT_EQ(message_face.requests.back().text, "Do you want to save changes to the report?");

  const std::string saved = (project / "Saved.txt").string();
  message_face.answers = {TMessageAnswer::Yes};
  frame.ReportName = "Statistics";
  frame.InitialDir = project.string();
  // Must come before FrmCloseQuery: the Yes answer opens the file dialog inside that call, and the
  // handler's timer then fires from the dialog's own event loop.
  on_modal<QFileDialog>([&saved](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save report as ...");
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), std::filesystem::path(saved).parent_path().string());
    ov_test::choose_file(dialog, saved);
  });
  bool can_close = false;
  frame.FrmCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  // The file ends its last line with a line feed, which Text() does not return.
  EXPECT_EQ(ov_test::read_file(saved), "one\ntwo\nthree\n");
  EXPECT_TRUE(message_face.requests.back().text.ends_with("\n\nStatistics"));

  // The reminders switched off answer No for a named report.
  frame.Add("four");
  SetVarBool("SYS", "REMINDERS", false);
  // The answer queue is empty by now, so an unwanted box would quietly get its default answer;
  // only the request count can reveal it.
  const std::size_t asked = message_face.requests.size();
  frame.FrmCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_EQ(message_face.requests.size(), asked);

  // Typing clears the mark: closing then asks nothing.
  SetVarBool("SYS", "REMINDERS", true);
  QTest::keyClicks(frame.Memo, "x");
  EXPECT_FALSE(frame.modified());
  frame.FrmCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_EQ(message_face.requests.size(), asked);
}

TEST_F(TextWindowTest, loading_font_steps_wrapping_and_search) {
  const auto file = project / "Report.txt";
  ov_test::write_file(file, "alpha\r\nbeta gamma\r\ngamma\r\n");
  TTextEditorFrame frame;
  // Marks the frame as modified first, so that load has to replace the text and also clear the
  // mark.
  frame.Add("old");
  frame.load(file.string());
  EXPECT_FALSE(frame.modified());
  EXPECT_EQ(frame.file_name, file.string());
  EXPECT_EQ(frame.Text(), "alpha\nbeta gamma\ngamma");
  EXPECT_THROW(frame.load((project / "missing.txt").string()), EOvError);

  QFont font = frame.Memo->font();
  // Starts one step above the smallest size: 2 goes to 1, a second Smaller stays at 1, and one
  // Larger is enough to return to 2.
  font.setPointSize(2);
  frame.Memo->setFont(font);
  frame.Smaller();
  EXPECT_EQ(frame.Memo->font().pointSize(), 1);
  frame.Smaller();
  EXPECT_EQ(frame.Memo->font().pointSize(), 1);
  frame.Larger();
  EXPECT_EQ(frame.Memo->font().pointSize(), 2);

  frame.Word_Wrap_->trigger();
  EXPECT_EQ(frame.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(frame.Word_Wrap_->isChecked());

  // Each search goes on from the match before it. The blocks are 0 "alpha", 1 "beta gamma" and 2
  // "gamma", so the hits are 1, 2 and, after wrapping round, 1.
  EXPECT_TRUE(frame.Find_Text("gamma"));
  EXPECT_EQ(frame.Memo->textCursor().blockNumber(), 1);
  EXPECT_TRUE(frame.Find_Text("gamma"));
  EXPECT_EQ(frame.Memo->textCursor().blockNumber(), 2);
  EXPECT_TRUE(frame.Find_Text("gamma"));  // from the top again
  EXPECT_EQ(frame.Memo->textCursor().blockNumber(), 1);
  EXPECT_FALSE(frame.Find_Text("delta"));
}

TEST_F(TextWindowTest, text_windows_show_files_lists_and_strings) {
  Install_Command_Windows(nullptr);
  const auto file = project / "Listing.txt";
  ov_test::write_file(file, "DEFINE: A B 1\n");
  Show_Text_File(file.string());  // the core entry, through the installed window
  TEditTextDialog* shown = nullptr;
  // The window is looked up among the top-level widgets because Show_Text_File is called here
  // without handing one back.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* text_window = qobject_cast<TEditTextDialog*>(window)) shown = text_window;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle().toStdString(), file.string());
  EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(shown->Editor->CloseBtn->isVisible());
  EXPECT_EQ(shown->Editor->Text(), "DEFINE: A B 1");
  EXPECT_EQ(shown->Editor->InitialDir, project.string());
  // The QPointer turns null when the window is destroyed, whereas the plain pointer would dangle.
  QPointer<TEditTextDialog> closing = shown;
  shown->Editor->CloseBtn->trigger();
  // No event loop runs here, so the deferred deletion that closing leaves behind has to be
  // delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());

  TEditTextDialog* list = Show_Text_List({"a", "b"}, "Lines");
  EXPECT_EQ(list->windowTitle(), "Lines");
  EXPECT_EQ(list->Editor->Text(), "a\nb");
  // CRLF counts as one line break and a lone CR as another, so three lines come out with no empty
  // line between them.
  TEditTextDialog* text = Show_Text_String("x\r\ny\rz");
  EXPECT_EQ(text->windowTitle(), "Edit Dialog");
  EXPECT_EQ(text->Editor->Text(), "x\ny\nz");
}

// The About box's Diagnostics opens the report window while the box itself
// is modal: the report must take clicks (its Close button closes it) and the
// box must answer again afterwards, not sit blocked behind a dead window.
TEST_F(TextWindowTest, a_text_window_opened_from_a_modal_dialog_takes_clicks) {
  Install_Command_Windows(nullptr);
  QDialog box;
  QPointer<TEditTextDialog> report;
  bool closed_by_click = false;
  // Runs inside box.exec(). A failing ASSERT leaves only this lambda, before accept(); on_modal's
  // three-second timer then rejects the box so that the test can end.
  on_modal<QDialog>([&](QDialog* dialog) {
    report = Show_Text_String("date/time : now", "Diagnostic Report");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
    QWidget* close_button = report->Editor->ButtonToolBar->widgetForAction(report->Editor->CloseBtn);
    ASSERT_NE(close_button, nullptr);
    // Clicked through the report's window, as the window system delivers it,
    // so that the application's modality rules apply.
    QTest::mouseClick(report->windowHandle(), Qt::LeftButton, {},
                      close_button->mapTo(report.data(), close_button->rect().center()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing may destroy the window or just hide it. The null test comes first because
    // isVisible() needs a live window.
    closed_by_click = report.isNull() || !report->isVisible();
    dialog->accept();
  });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
  EXPECT_TRUE(closed_by_click) << "the report window opened from a modal dialog ignored its Close button";
}

TEST_F(TextWindowTest, the_modal_editor_returns_the_edited_text_only_through_close) {
  std::string text = "before";
  on_modal<TEditTextDialog>([](TEditTextDialog* dialog) {
    // The edit is made before Escape, so the unchanged string below shows that the new text was
    // dropped, not that there was none.
    dialog->Editor->Memo->setPlainText("after");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(Edit_Text_Modal(text, "Notes"));
  EXPECT_EQ(text, "before");

  on_modal<TEditTextDialog>([](TEditTextDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Notes");
    dialog->Editor->Memo->setPlainText("after\nmore");
    dialog->Editor->CloseBtn->trigger();
  });
  EXPECT_TRUE(Edit_Text_Modal(text, "Notes"));
  EXPECT_EQ(text, "after\nmore");
}

TEST_F(TextWindowTest, shared_actions_open_their_command_modeless) {
  Install_Command_Windows(nullptr);
  // The shared actions of commands the switch can run are enabled.
  Register_Command(strat_2_util_command, [](TCommandContext&) { return TCommandResult{}; });
  TAction_Module module;
  // The handler is needed only while the module is built. A disabled QAction ignores trigger(), so
  // the form opening below shows that the action kept the enabled state it got then.
  Register_Command(strat_2_util_command, nullptr);
  EXPECT_FALSE(module.Action("Aq_2_SHP_")->isEnabled());
  EXPECT_EQ(module.Action_List.size(), 50u);
  QAction* action = module.Action("Strat_2_Util_");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "Stratigraphy Data -> Utilities Datasheet ...");
  EXPECT_EQ(module.Command_Of(action), strat_2_util_command);
  action->trigger();
  std::vector<TSuperMenuForm*> forms;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(window); form && form->isVisible()) forms.push_back(form);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->Command, strat_2_util_command);
  // The form's own flag and Qt's window modality are separate values, and both have to say
  // modeless.
  EXPECT_FALSE(forms[0]->IsModal);
  EXPECT_FALSE(forms[0]->isModal());
  // An action the module does not own must do nothing: the use count below stays at the 1 that
  // came from the trigger.
  QAction stranger;
  module.Execute_Action(&stranger);
  EXPECT_EQ(Command_Use_Count(strat_2_util_command), 1);
}

}  // namespace
