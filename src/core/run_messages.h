#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/message_boxes.h"

// What an engine has to tell its user while a command runs: a warning, an
// error it has dealt with, a note. The engine reports it here and goes on or
// returns; it never stops its run for a box that waits for a click (and a
// worker thread never opens one).
//
// Whenever no command runs, and in a script, the message is shown at once
// as the box procedures show it (core/zardoz.h, core/message_boxes.h): a
// script writes the same console line and log entry with the same exit
// status, a window asked directly shows the same box. While a command runs
// in the window the message is kept, and the command runner shows each one,
// in the order reported, in the same box once the engine has returned
// (Show_Run_Messages).

// As Zardoz_Warning: the warning box, a number other than 0 with its
// numbered explanation from the error-message file.
void Report_Run_Warning(const std::string& message, int number = 0);
// As Zardoz_Information: the progress window's information box, a number
// other than 0 with its numbered explanation.
void Report_Run_Note(const std::string& message, int number = 0);
// As ShowMessage: the plain information box (a TRunMessage of this kind may
// also give its title).
void Report_Run_Information(const std::string& text);
// As ShowError: the error box with its title.
void Report_Run_Error(const std::string& title, const std::string& text);
// As Html_Error: the HTML error box, its text without tags in the run log.
void Report_Run_Html_Error(const std::string& html);
// As Html_Information: the HTML information box.
void Report_Run_Html_Information(const std::string& html);

// Shows the messages kept since the last call, oldest first, and forgets
// them. The command runner calls it once its engine has returned.
void Show_Run_Messages();

// A message that a step of an engine hands back to its caller instead of
// reporting it. A window's own step (opening a template in a wizard, say)
// runs while its command runs, where a reported message would wait for the
// command's end: the window shows what the step handed back as soon as the
// step has returned, and a script run reports it. Empty: nothing to say.
struct TRunMessage {
  enum class TKind { Warning, Note, Information, Error, Html_Error, Html_Information };
  TKind Kind = TKind::Error;
  std::string Title;
  std::string Text;
  int Number = 0;

  bool Empty() const { return Text.empty() && Number == 0; }
  static TRunMessage Error(std::string title, std::string text) {
    return {TKind::Error, std::move(title), std::move(text), 0};
  }
  static TRunMessage Information(std::string text) { return {TKind::Information, {}, std::move(text), 0}; }
};

// Shows the message at once in its box, as the procedures above name them;
// nothing when it is empty. For a window, after the step that made it.
void Show_Run_Message(const TRunMessage& message);
// Reports the message as the procedures above do; nothing when it is empty.
void Report_Run_Message(const TRunMessage& message);

// A box of the message interface itself (core/message_boxes.h: its kind,
// title and buttons as the request gives them), reported as the messages
// above are: kept while a command runs in the window, shown at once
// otherwise. A question is thus asked once its engine has returned, by the
// command that ran it; `answered` (when given) then gets the answer and may
// hand back a message, which is shown at once. In a script the console
// answers with the request's default, where it arose, as a box did.
using TRunAnswered = std::function<TRunMessage(TMessageAnswer answer)>;
void Report_Run_Request(const TMessageRequest& request, TRunAnswered answered = {});
