#pragma once

#include <string>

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
// As ShowMessage: the plain information box.
void Report_Run_Information(const std::string& text);
// As ShowError: the error box with its title.
void Report_Run_Error(const std::string& title, const std::string& text);
// As Html_Error: the HTML error box, its text without tags in the run log.
void Report_Run_Html_Error(const std::string& html);

// Shows the messages kept since the last call, oldest first, and forgets
// them. The command runner calls it once its engine has returned.
void Show_Run_Messages();
