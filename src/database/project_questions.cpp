/*
 * Passes each question to the handler installed for it; while that pointer is null, the question
 * goes to Report_Run_Request and the default answer is returned at once. A later Set call replaces
 * the handler, and setting null brings the default back.
 */
#include "database/project_questions.h"

#include "core/html_message.h"
#include "core/run_messages.h"
#include "core/service_slots.h"

namespace {

TProjectQuestion project_question = nullptr;
TProjectHtmlQuestion project_html_question = nullptr;
// The lambda reads the pointer when it is called, so a handler installed after start-up still
// counts.
[[maybe_unused]] const bool project_question_slot =
    Register_Window_Slot("Project_Question", [] { return project_question != nullptr; });
[[maybe_unused]] const bool project_html_question_slot =
    Register_Window_Slot("Project_Html_Question", [] { return project_html_question != nullptr; });

}  // namespace

void Set_Project_Question(TProjectQuestion question) { project_question = question; }
void Set_Project_Html_Question(TProjectHtmlQuestion question) { project_html_question = question; }

TMessageAnswer Project_Question_Answer(const TMessageRequest& question) {
  if (project_question) return project_question(question);
  Report_Run_Request(question);
  return question.default_answer;
}

bool Project_Html_Question_Answer(const std::string& html) {
  if (project_html_question) return project_html_question(html);
  // A script's console has the box's text without its tags, as the HTML box
  // writes it there.
  Report_Run_Request(Yes_No_Request("", TLst::StripHTMLTags(html)));
  return false;
}
