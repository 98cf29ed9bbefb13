#pragma once

#include <string>

// The one interface through which engines show a message or ask a question.
// The face that answers is replaceable: the console face (the default) writes
// to stderr and answers with the default button, never blocking; the window
// face of core/ui shows a modal box. In batch mode the program keeps the
// console face, so a script never waits for a click.

enum class TMessageKind { Information, Warning, Error, Question };

enum class TMessageAnswer { Ok, Yes, No, Cancel };

struct TMessageRequest {
  TMessageKind kind = TMessageKind::Information;
  std::string title;        // window caption or main instruction
  std::string text;         // the message body
  bool yes_no = false;      // Yes/No buttons instead of OK
  bool with_cancel = false; // adds Cancel
  TMessageAnswer default_answer = TMessageAnswer::Ok;
  // The caller has counted this error and written it to the console itself
  // (a script error shown in a box as well).
  bool already_reported = false;
};

class IMessageFace {
 public:
  virtual ~IMessageFace() = default;
  virtual TMessageAnswer Show(const TMessageRequest& request) = 0;
};

// Installs a face (not owned); nullptr restores the console face.
void Set_Message_Face(IMessageFace* face);
IMessageFace& Message_Face();

// Something that also wants every message text, such as the run log.
// One listener at a time; nullptr removes it.
using TMessageListener = void (*)(const TMessageRequest& request);
void Set_Message_Listener(TMessageListener listener);

void ShowMessage(const std::string& text);
void ShowError(const std::string& title, const std::string& text);
bool AskYesNo(const std::string& title, const std::string& text, bool default_yes = false);
// The request AskYesNo shows: a question with Yes and No.
TMessageRequest Yes_No_Request(const std::string& title, const std::string& text, bool default_yes = false);
TMessageAnswer Show_Message_Request(const TMessageRequest& request);
