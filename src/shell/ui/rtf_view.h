#pragma once

#include <QDialog>
#include <string>

class QAction;
class QTextEdit;

// The rich-text viewer and editor: open and save files (rich text or plain
// text), edit, character styles, alignment, bullets, fonts, word wrap.
// Closing without OK after a change asks whether to save it.
class TfrmRtfView : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRtfView(QWidget* owner = nullptr);

  // Loads a file: RTF (or plain text) into the editor; a file that cannot
  // be read leaves the editor empty.
  void Open_File(const std::string& file_name);
  // Saves as plain text when the extension is ".txt" (any case), otherwise
  // as rich text.
  void Save_File(const std::string& file_name);
  // The editor's content as RTF, and replacing it.
  std::string Rtf() const;
  void Set_Rtf(const std::string& rtf);
  // Toggles bold, italic, underline or strikeout on the selection.
  void Toggle_Style(int style);

  QTextEdit* memRtf = nullptr;
  bool Modified = false;
  std::string DefaultDir;
  QAction* Bold_Action = nullptr;
  QAction* Italic_Action = nullptr;
  QAction* Underline_Action = nullptr;
  QAction* Strikeout_Action = nullptr;
  QAction* Bullets_Action = nullptr;

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Update_Actions();
};

// The project notes: shown in the viewer at their stored place and size and
// written back with that place when the viewer closes with OK. True always.
bool Process_Project_Notes();
