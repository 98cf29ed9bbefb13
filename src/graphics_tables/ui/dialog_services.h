#pragma once

#include <functional>
#include <string>

class QWidget;

// What the pickers and designers of the graphics tables ask the user beyond
// their own controls: file names, a line of text, help. Each form holds the
// asking functions as members, so that a test or a script face can answer
// in place of the user.

struct TFileDialogRequest {
  std::string Title;
  // Description and mask pairs separated by "|".
  std::string Filter;
  std::string Default_Extension;
  // A file (selected) or a folder to start in.
  std::string Initial;
  bool Save = false;
  bool Must_Exist = false;
  bool Overwrite_Prompt = false;
};

// True with the chosen file name.
using TFileDialogFace = std::function<bool(const TFileDialogRequest& request, std::string& file_name)>;
// The program's own file dialog, owned by the active window.
bool Run_File_Dialog(const TFileDialogRequest& request, std::string& file_name);

// An input box: caption, prompt and the text in and out; true on OK.
using TTextQuestion = std::function<bool(const std::string& caption, const std::string& prompt, std::string& text)>;
bool Ask_Text_Input(const std::string& caption, const std::string& prompt, std::string& text);

// The Help button of a form: the page of the program's help that the web
// topic names, else the page of the help context number, shown in the help
// window; under the next major version's program name a web topic is that
// version's online help page.
void Show_Form_Help(int help_context, const std::string& web_topic = std::string());
