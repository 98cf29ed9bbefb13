#pragma once

#include <string>

#include "core/message_boxes.h"

// The questions whose answers steer the opening of a project, the check and
// the making of its database, a change of its collar coordinates, a backup, a
// restore or an archive while it runs. The window installs how they are
// asked; without the window (a script, a program with no window) nobody can
// answer while the operation runs, so each question is reported as a
// script's console writes it (the question with "(answered ...)", and its
// log entry) and takes its default answer.

// A question as the message box shows it; returns the answer.
using TProjectQuestion = TMessageAnswer (*)(const TMessageRequest& question);
void Set_Project_Question(TProjectQuestion question);
// A question in the HTML confirmation box (Yes and No, default No); true on Yes.
using TProjectHtmlQuestion = bool (*)(const std::string& html);
void Set_Project_Html_Question(TProjectHtmlQuestion question);

// The answers: the window's, or else the default.
TMessageAnswer Project_Question_Answer(const TMessageRequest& question);
bool Project_Html_Question_Answer(const std::string& html);
