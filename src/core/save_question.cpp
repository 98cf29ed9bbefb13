#include "core/save_question.h"

#include <filesystem>

#include "core/dialog_types.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"

namespace {

std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

int Ask_Save_Changes(const std::string& file_name, const std::string& target, int /*help_context*/) {
  const std::string bare = std::filesystem::path(file_name).filename().string();
  const bool named = ascii_lower(bare).find("untitled") == std::string::npos;
  if (named && !GetVarBool("SYS", "REMINDERS", true)) return mrNo;
  // A script has no one to name an untitled document: Yes would open a Save
  // As that nobody answers and refuse the replacement, so that the command
  // after it fails and later lines go on with what was there before.
  if (!named && DNA && DNA->Batch_Mode()) {
    Zardoz_Log_Line("The changes to the untitled " + (target.empty() ? std::string("document") : target) +
                    " are not saved: a script saves them only where it asks to.");
    return mrNo;
  }

  std::string tail = target.empty() ? "?" : " to the " + target + "?";
  if (named) tail += "\n\n" + file_name;
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.title = "Save warning ...";
  request.text = "Do you want to save changes" + tail;
  request.yes_no = true;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Yes;
  switch (Show_Message_Request(request)) {
    case TMessageAnswer::Yes:
      return mrYes;
    case TMessageAnswer::No:
      return mrNo;
    default:
      return mrCancel;
  }
}
