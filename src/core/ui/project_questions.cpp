#include "core/ui/project_questions.h"

#include "core/html_message.h"

TMessageAnswer Ask_Project_Question(const TMessageRequest& question) { return Show_Message_Request(question); }

bool Ask_Project_Html_Question(const std::string& html) { return Html_Confirm(html); }
