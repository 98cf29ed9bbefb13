/*
 * Wires one memo to a set of actions shared by the pull-down menus, the button bar and the
 * keyboard shortcuts, so a command runs the same handler however it is reached. Text comes in line
 * by line through Add or as a whole through load, and leaves through the save, print, clipboard
 * and mail handlers, which read the memo itself. Both find commands go through Find_Text, which
 * keeps the search text for the next call. Whether closing has to ask first depends on m_modified,
 * which the memo's change signal resets and FrmCloseQuery reads.
 */
#include "commands/ui/text_editor_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "commands/ui/file_dialogs.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/save_question.h"
#include "core/text_file_reader.h"
#include "core/ui/form_style.h"

namespace {

// SP_CustomBase stands for "no icon" here; it is the default, and the icon is set only for another
// value.
QAction* make_action(QObject* owner, const char* caption, const QKeySequence& shortcut, const char* hint,
                     QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  // The shortcut works only while the focus is in the widget that holds the action or in one of
  // its children, so two of these frames in one window do not compete for the same keys.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The part before "|" is the short hint, the rest the long one.
  const QString text = QString::fromUtf8(hint);
  // "Find|Finds the specified text" gives the tool tip "Find" and the status tip "Finds the
  // specified text". A hint without a bar is its own first and last section, so both tips get the
  // whole text.
  action->setToolTip(text.section('|', 0, 0));
  action->setStatusTip(text.section('|', -1));
  if (icon != QStyle::SP_CustomBase) action->setIcon(QApplication::style()->standardIcon(icon));
  return action;
}

}  // namespace

// The order matters: build_actions connects to Memo, build_bars places the finished actions, and
// Set_Word_Wrap uses both Memo and Word_Wrap_.
TTextEditorFrame::TTextEditorFrame(QWidget* parent) : QWidget(parent) {
  Memo = new QPlainTextEdit(this);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  build_actions();
  build_bars();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(MenuBar);
  layout->addWidget(ButtonToolBar);
  layout->addWidget(Memo, 1);
  Set_Word_Wrap(true);
  // The signal arrives while the memo call that changed the text is still running. Code that wants
  // m_modified set must therefore set it after its last change to the text.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { m_modified = false; });
  // Without a parent the style waits until FrmActivate, which applies it in either case.
  if (parent) Apply_Frame_Style(this);
}

void TTextEditorFrame::build_actions() {
  Save_Action_ =
      make_action(this, "Save", QKeySequence(Qt::CTRL | Qt::Key_S), "Save to file", QStyle::SP_DialogSaveButton);
  Print_Action_ = make_action(this, "Print", QKeySequence(Qt::CTRL | Qt::Key_P), "Print the text");
  Copy_All_Action_ = make_action(this, "Copy &All", {}, "Copy all of the text to the clipboard");
  Font_Action_ = make_action(this, "&Font", QKeySequence(Qt::CTRL | Qt::Key_A), "Change the font");
  Larger_Action_ = make_action(this, "&Larger", {}, "Increase the font size", QStyle::SP_ArrowUp);
  Smaller_Action_ = make_action(this, "&Smaller", {}, "Decrease the font size", QStyle::SP_ArrowDown);
  Copy_Action_ =
      make_action(this, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy the highlighted text to the clipboard");
  SearchFind_Action_ =
      make_action(this, "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F), "Find|Finds the specified text");
  SearchFindNext1 = make_action(this, "Find &Next", QKeySequence(Qt::Key_F3), "Find Next|Repeats the last find");
  MailBtn = make_action(this, "Mail To", {}, "Send email message with text");
  Word_Wrap_ = make_action(this, "&Word Wrap", {}, "Turn Word Wrap on or off");
  Word_Wrap_->setCheckable(true);
  CloseBtn = make_action(this, "Close", {}, "Close this dialog", QStyle::SP_DialogCloseButton);
  CloseBtn->setVisible(false);
  // With the shortcut context chosen in make_action, a shortcut needs its action added to a widget
  // that contains the focus. Adding the actions to the frame makes the keys work while the caret
  // is in the memo.
  addActions(
      {Save_Action_, Print_Action_, Copy_All_Action_, Font_Action_, Copy_Action_, SearchFind_Action_, SearchFindNext1});

  connect(Save_Action_, &QAction::triggered, this, [this] { Save_Execute(); });
  connect(Print_Action_, &QAction::triggered, this, &TTextEditorFrame::print_text);
  connect(Copy_Action_, &QAction::triggered, Memo, &QPlainTextEdit::copy);
  // The selection stays on the whole text afterwards, so the earlier caret position is lost.
  connect(Copy_All_Action_, &QAction::triggered, this, [this] {
    Memo->selectAll();
    Memo->copy();
  });
  connect(Font_Action_, &QAction::triggered, this, &TTextEditorFrame::choose_font);
  connect(Larger_Action_, &QAction::triggered, this, &TTextEditorFrame::Larger);
  connect(Smaller_Action_, &QAction::triggered, this, &TTextEditorFrame::Smaller);
  connect(Word_Wrap_, &QAction::triggered, this, [this](bool on) { Set_Word_Wrap(on); });
  connect(SearchFind_Action_, &QAction::triggered, this, &TTextEditorFrame::find_first);
  connect(SearchFindNext1, &QAction::triggered, this, &TTextEditorFrame::find_next);
  connect(MailBtn, &QAction::triggered, this, &TTextEditorFrame::Mail_To);
  // Closes the top-level window around the frame, not just the frame.
  connect(CloseBtn, &QAction::triggered, this, [this] { window()->close(); });
}

void TTextEditorFrame::build_bars() {
  MenuBar = new QToolBar(this);
  // A null entry in the list becomes a separator in the menu.
  auto add_menu = [this](const char* caption, std::initializer_list<QAction*> actions) {
    auto* button = new QToolButton(MenuBar);
    button->setText(QString::fromUtf8(caption));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    for (QAction* action : actions) {
      if (action)
        menu->addAction(action);
      else
        menu->addSeparator();
    }
    button->setMenu(menu);
    MenuBar->addWidget(button);
  };
  add_menu("File", {Save_Action_, nullptr, Print_Action_});
  add_menu("Edit", {Copy_Action_, Copy_All_Action_, nullptr, SearchFind_Action_, SearchFindNext1});
  add_menu("View", {Font_Action_, Larger_Action_, Smaller_Action_, Word_Wrap_});

  ButtonToolBar = new QToolBar(this);
  ButtonToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (QAction* action : {Save_Action_, Print_Action_, MailBtn, Copy_Action_, Copy_All_Action_, Font_Action_,
                          Larger_Action_, Smaller_Action_, CloseBtn}) {
    ButtonToolBar->addAction(action);
    // The bar creates the button itself, so it has to be looked up by its action to get a minimum
    // size.
    if (QWidget* button = ButtonToolBar->widgetForAction(action)) button->setMinimumSize(50, 37);
  }
}

void TTextEditorFrame::Add(const std::string& line) {
  Memo->appendPlainText(QString::fromStdString(line));
  // appendPlainText adds the line at the end without moving the caret, so the caret is moved by
  // hand to keep the newest line in view.
  QTextCursor end = Memo->textCursor();
  end.movePosition(QTextCursor::End);
  Memo->setTextCursor(end);
  Memo->ensureCursorVisible();
  m_modified = true;
}

// Clearing text also resets m_modified, through the textChanged connection, so an emptied memo
// does not ask to be saved.
void TTextEditorFrame::Clear() { Memo->clear(); }

void TTextEditorFrame::load(const std::string& name) {
  file_name = name;
  QStringList lines;
  // The whole file is read before the memo is touched, so a read that throws leaves the shown text
  // as it was.
  for (const std::string& line : Read_Text_File_Lines(name)) lines << QString::fromStdString(line);
  Memo->setPlainText(lines.join('\n'));
  m_modified = false;
}

std::string TTextEditorFrame::Text() const { return Memo->toPlainText().toStdString(); }

void TTextEditorFrame::Save_To_File(const std::string& name) {
  std::string text = Text();
  // The memo's text has no line feed after its last line, so one is added: "a\nb" is written as
  // "a\nb\n". An empty memo gives an empty file, not one blank line.
  if (!text.empty()) text += '\n';
  Save_File_Safely(name, text);
  // Reached only when Save_File_Safely returns; if it throws, m_modified stays as it was and
  // closing can still ask.
  m_modified = false;
}

bool TTextEditorFrame::Save_Execute() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save report as ...");
  request.Folder = QString::fromStdString(InitialDir);
  request.File_Name = QStringLiteral("Report.txt");
  request.Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("txt");
  std::string chosen;
  if (!Ask_Save_File_Name(this, request, chosen)) return false;
  Save_To_File(chosen);
  return true;
}

void TTextEditorFrame::print_text() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Prints from a separate document holding only the plain text, so the memo's font, wrapping and
  // selection do not carry over to the paper.
  QTextDocument document;
  document.setPlainText(Memo->toPlainText());
  document.print(&printer);
}

void TTextEditorFrame::choose_font() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, Memo->font(), this);
  if (ok) Memo->setFont(font);
}

void TTextEditorFrame::Larger() {
  QFont font = Memo->font();
  font.setPointSize(font.pointSize() + 1);
  Memo->setFont(font);
}

void TTextEditorFrame::Smaller() {
  QFont font = Memo->font();
  // Stops at one point, since a point size must be above zero. pointSize() is -1 for a font sized
  // in pixels, and such a font is left alone too.
  if (font.pointSize() <= 1) return;
  font.setPointSize(font.pointSize() - 1);
  Memo->setFont(font);
}

void TTextEditorFrame::Set_Word_Wrap(bool on) {
  Memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Wrapped lines never run past the right edge, so the horizontal bar is needed only with
  // wrapping off.
  Memo->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // Keeps the menu's check mark right when the call comes from code. setChecked does not emit
  // triggered, so this does not call back into Set_Word_Wrap.
  Word_Wrap_->setChecked(on);
}

// The text is stored before searching, so find_next repeats it even after a failed search. A match
// becomes the selection and the next search starts behind it, which is how repeated calls walk
// through the text.
bool TTextEditorFrame::Find_Text(const QString& text) {
  m_find_text = text;
  if (text.isEmpty()) return false;
  if (Memo->find(text)) return true;
  // The second search starts at the top and can reach matches before the old caret. If it fails
  // too, the caret and selection are put back, so a failed search does not move the user.
  const QTextCursor kept = Memo->textCursor();
  Memo->moveCursor(QTextCursor::Start);
  if (Memo->find(text)) return true;
  Memo->setTextCursor(kept);
  return false;
}

void TTextEditorFrame::find_first() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                             QLineEdit::Normal, m_find_text, &ok);
  // A cancelled dialog or an empty entry ends quietly and leaves the previous search text in
  // place.
  if (ok && !text.isEmpty() && !Find_Text(text)) ShowMessage("Cannot find \"" + text.toStdString() + "\"");
}

void TTextEditorFrame::find_next() {
  if (m_find_text.isEmpty()) {
    find_first();
    return;
  }
  if (!Find_Text(m_find_text)) ShowMessage("Cannot find \"" + m_find_text.toStdString() + "\"");
}

void TTextEditorFrame::Mail_To() {
  // Percent-encoding keeps characters such as "&" or line feeds in the text from breaking up the
  // link: "a&b" becomes "a%26b". The result is plain ASCII, so the Latin-1 conversion below loses
  // nothing.
  const QByteArray link = "mailto:?subject=" + QUrl::toPercentEncoding(window()->windowTitle()) +
                          "&body=" + QUrl::toPercentEncoding(Memo->toPlainText());
  // xdg-email opens the user's mail program with a compose window; where
  // it is missing the desktop's handler of mailto: links does the same.
  if (QProcess::startDetached(QStringLiteral("xdg-email"), {QString::fromLatin1(link)})) return;
  if (!QDesktopServices::openUrl(QUrl::fromEncoded(link)))
    ShowError("Mail To", "No mail program is set up on this computer.");
}

void TTextEditorFrame::FrmCloseQuery(bool& can_close) {
  can_close = true;
  if (!m_modified) return;
  switch (Ask_Save_Changes(ReportName.empty() ? std::string("untitled") : ReportName, "report", 0)) {
    case 2:  // Cancel
      can_close = false;
      break;
    case 6:  // Yes
      Save_Execute();
      // A cancelled save dialog leaves m_modified set, so the flag itself tells whether the text
      // was written and the frame may close.
      can_close = !m_modified;
      break;
    // Any other answer closes without saving; can_close is still true from the start.
    default:
      break;
  }
}

void TTextEditorFrame::FrmActivate() {
  Apply_Frame_Style(this);
  Memo->setFocus();
}

void TTextEditorFrame::FrmEdit(TEditCommand command) {
  if (command == ecCopy) Memo->copy();
}
