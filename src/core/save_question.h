#pragma once

#include <string>

// The question whether to save a changed document before it closes.
//
// A document that has a name (its bare file name, lower-cased, does not hold
// "untitled") is not asked about while the SYS variable REMINDERS is off:
// the answer is then No. Otherwise the box "Save warning ..." asks
// "Do you want to save changes to the <target>?" ("?" alone without a
// target), followed for a named document by an empty line and the full file
// name. The result is the modal result of the answer: mrYes (6), mrNo (7) or
// mrCancel (2).
//
// In a script run an untitled document is not asked about either: the
// answer is No (its changes are dropped, with a line in the run log), since
// no one could name the file.
//
// REMINDERS is on until the user turns it off, so that a setting never read
// before cannot make changes vanish without a question.
int Ask_Save_Changes(const std::string& file_name, const std::string& target, int help_context);
