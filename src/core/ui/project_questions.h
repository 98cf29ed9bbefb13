#pragma once

#include <string>

#include "core/message_boxes.h"

// The window's side of the questions that steer the opening of a project, a
// backup, a restore or an archive while it runs (database/new_project_wizard.h).

// The message box, as the request gives it.
TMessageAnswer Ask_Project_Question(const TMessageRequest& question);
// The HTML confirmation box; true on Yes.
bool Ask_Project_Html_Question(const std::string& html);
