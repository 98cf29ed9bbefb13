#pragma once

#include <QDialog>
#include <string>
#include <vector>

class TTextEditorFrame;

// The small text window: one report text frame ("Editor") filling it, Esc
// closes it, and a modeless window frees itself when closed. Its save dialog
// starts in the current project's folder.
class TEditTextDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TEditTextDialog(QWidget* owner = nullptr);

  TTextEditorFrame* Editor = nullptr;
};

// The text windows that commands and scripts open for text of their own.
// An empty caption keeps the window's caption "Edit Dialog".

// A stay-on-top window captioned with the file name, showing the file;
// modeless. This is the text-file window of core Show_Text_File once the
// command windows are installed. A file that cannot be read raises EOsError
// and no window stays open.
TEditTextDialog* Show_Text_File_Window(const std::string& file_name);
// A modeless window showing the lines.
TEditTextDialog* Show_Text_List(const std::vector<std::string>& lines, const std::string& caption = {});
// A modeless window showing the text, split into lines at its line breaks.
TEditTextDialog* Show_Text_String(const std::string& text, const std::string& caption = {});
// The text in a modal window. Its Close button ends it with OK and the whole
// edited text is written back; Esc or the window's close box leave the text
// as it was (the result is then false). A key typed into a grid cell that
// opened the window is given as typed: it is added at the end of the text
// and typing goes on after it, so the key that started the edit is kept.
bool Edit_Text_Modal(std::string& text, const std::string& caption = {}, const std::string& typed = {});
