#pragma once

#include <QWidget>
#include <string>

#include "commands/frame_events.h"

class QAction;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

// The report text frame: a memo with a tool bar and small pull-down menus
// to save, print, mail, copy, search and change the font. The options form
// puts it on its report pages; the text windows host it for text shown on
// its own.
//
// "modified" means: the text holds lines the program added since it was
// last loaded or saved. Every change of the memo clears it and Add sets it
// again after its line is in, so text the user types is never asked about.
class TTextEditorFrame : public QWidget, public IFrameEvents {
  Q_OBJECT

 public:
  explicit TTextEditorFrame(QWidget* parent = nullptr);

  // Appends the line, puts the caret at the end of the text and sets modified.
  void Add(const std::string& line);
  void Clear();
  // Loads the file into the memo (a byte-order mark selects the encoding,
  // else UTF-8 or the legacy code page) and clears modified; raises EOsError
  // when the file cannot be read.
  void load(const std::string& file_name);
  bool modified() const { return m_modified; }
  // The memo's text, lines separated by "\n".
  std::string Text() const;

  // The save dialog; true when the text was written and modified cleared.
  bool Save_Execute();
  // Writes the memo's lines to the file, each ended by a line feed.
  void Save_To_File(const std::string& file_name);
  void Larger();
  void Smaller();
  void Set_Word_Wrap(bool on);
  // Searches forward from the caret (wrapping to the top once); false
  // when the text does not occur.
  bool Find_Text(const QString& text);
  // Hands subject and text to the desktop's mail program as a mailto: link.
  void Mail_To();

  // IFrameEvents
  void FrmClose() override {}
  // With modified set, asks whether to save the report (Cancel refuses; Yes
  // saves and refuses when the save was cancelled).
  void FrmCloseQuery(bool& can_close) override;
  // The frame look, and the focus in the memo.
  void FrmActivate() override;
  void FrmResized() override {}
  // Copies the selection for ecCopy; other edit commands are ignored.
  void FrmEdit(TEditCommand command) override;

  // The file last loaded.
  std::string file_name;
  // The name offered when asking to save; empty means "untitled".
  std::string ReportName;
  // The folder where the save dialog starts.
  std::string InitialDir;

  QToolBar* MenuBar = nullptr;
  QToolBar* ButtonToolBar = nullptr;
  QPlainTextEdit* Memo = nullptr;
  // Hidden unless the host shows it; closes the window of the frame.
  QAction* CloseBtn = nullptr;
  QAction* MailBtn = nullptr;
  QAction* Save_Action_ = nullptr;
  QAction* Print_Action_ = nullptr;
  QAction* Copy_All_Action_ = nullptr;
  QAction* Font_Action_ = nullptr;
  QAction* Larger_Action_ = nullptr;
  QAction* Smaller_Action_ = nullptr;
  QAction* Copy_Action_ = nullptr;
  QAction* SearchFind_Action_ = nullptr;
  QAction* SearchFindNext1 = nullptr;
  QAction* Word_Wrap_ = nullptr;

 private:
  void build_actions();
  void build_bars();
  void print_text();
  void choose_font();
  void find_first();
  void find_next();

  bool m_modified = false;
  QString m_find_text;
};
