#pragma once

#include <string>
#include <vector>

#include "core/dialog_types.h"

// Message boxes whose text is HTML (bold names, italic paths, paragraphs),
// for messages that collect many lines, such as database checks and imports.
// While a script runs (batch mode, also in the window for an automation
// client) a box is not shown: its text without tags is one of the run's
// messages, as the progress window's boxes are, and a question answers No.

// Draws the box. The default face writes the text without tags to stderr and
// answers with the default button (OK, or No for a question); the window face
// of core/ui/html_message_window.h shows it modally.
class IHtmlMessageFace {
 public:
  virtual ~IHtmlMessageFace() = default;
  // view_html is the whole text of the view; returns the modal result.
  virtual int Show(TMsgDlgType type, const std::string& view_html) = 0;
};

// Installs a face (not owned); nullptr restores the console face.
void Set_Html_Message_Face(IHtmlMessageFace* face);

// The view's text: the HTML one size larger ("<font size="+1">...</font>").
std::string Html_View_Text(const std::string& html);

// The modal result: OK 1, Cancel 2, Yes 6, No 7. Cancel in an error box sets
// Zardoz_Cancelled.
int Html_Message_Dlg(const std::string& html, TMsgDlgType type);
int Html_Warning(const std::string& html);
int Html_Information(const std::string& html);
bool Html_Confirm(const std::string& html);
// Also writes the text without tags to the run log.
void Html_Error(const std::string& html);

// Builds an HTML message line by line, with a plain-text twin for logs and
// reports when Lst is set.
class TLst {
 public:
  std::vector<std::string> View;            // the HTML lines
  std::vector<std::string>* Lst = nullptr;  // the plain lines; not owned
  int Count = 0;                            // Add, AddLn and AddLnBr calls

  // "<p>text</p>", or "<br>" for a blank text; the plain text as a new line.
  void AddLn(const std::string& text);
  // "text<br>"; the plain text as a new line.
  void AddLnBr(const std::string& text);
  // The text as a new HTML line, and a blank and the plain text at the end of
  // the last plain line, which must exist (EOvError otherwise).
  void Add(const std::string& text);
  // An empty plain line only.
  void LstAddLn();
  // Wraps every HTML line from first to the end in "<p>" and "</p>"; nothing
  // when first lies outside the lines.
  void FixLines(int first);
  // Saves the HTML lines, one a line, in UTF-8.
  void SaveToFile(const std::string& file_name) const;

  // Line breaks (CR LF) dropped, "&#160;" made a blank, "<p>" made a line
  // break, every "<...>" removed, the result trimmed.
  static std::string StripHTMLTags(const std::string& text);
};
