/*
 * Shows the messages and questions of a run, either at once or after the command that raised them.
 * The Report_Run_ functions wrap their arguments in a TRunMessage or TRunRequest and pass it to
 * Report, which shows it directly or adds it to kept under kept_mutex. Show_Run_Messages later
 * empties that list and shows its entries in the order they were added. Show_Run_Message bypasses
 * the list.
 */
#include "core/run_messages.h"

#include <mutex>
#include <variant>
#include <vector>

#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/zardoz.h"

namespace {

struct TRunRequest {
  TMessageRequest Request;
  TRunAnswered Answered;
};
using TKept = std::variant<TRunMessage, TRunRequest>;

std::mutex kept_mutex;
std::vector<TKept> kept;

void Show(const TRunMessage& message) {
  switch (message.Kind) {
    case TRunMessage::TKind::Warning:
      Zardoz_Warning(message.Text, message.Number);
      break;
    case TRunMessage::TKind::Note:
      Zardoz_Information(message.Text, message.Number);
      break;
    case TRunMessage::TKind::Information: {
      // The plain information box, with the message's title when it has one.
      TMessageRequest request;
      request.title = message.Title;
      request.text = message.Text;
      Show_Message_Request(request);
      break;
    }
    case TRunMessage::TKind::Error:
      ShowError(message.Title, message.Text);
      break;
    case TRunMessage::TKind::Html_Error:
      Html_Error(message.Text);
      break;
    case TRunMessage::TKind::Html_Information:
      Html_Information(message.Text);
      break;
  }
}

void Show(const TRunRequest& request) {
  const TMessageAnswer answer = Show_Message_Request(request.Request);
  if (!request.Answered) return;
  const TRunMessage follow_up = request.Answered(answer);
  // The follow-up goes to Show, not Report, so it appears right after its question and ahead of
  // the remaining kept messages.
  if (!follow_up.Empty()) Show(follow_up);
}

void Show(const TKept& message) {
  // The overload is chosen by the type held. A type added to TKept needs its own Show: without one
  // it would convert back to TKept and call this function endlessly.
  std::visit([](const auto& m) { Show(m); }, message);
}

// A script answers every box on its console without waiting, so it shows
// the message where it arose, next to the line that made it; so does a
// window when no command will show it afterwards.
void Report(TKept message) {
  if (Zardoz_Get_Batch_Mode() || !Zardoz_Command_Running()) {
    Show(message);
    return;
  }
  std::lock_guard lock(kept_mutex);
  kept.push_back(std::move(message));
}

}  // namespace

void Report_Run_Warning(const std::string& message, int number) {
  Report(TRunMessage{TRunMessage::TKind::Warning, std::string(), message, number});
}

void Report_Run_Note(const std::string& message, int number) {
  Report(TRunMessage{TRunMessage::TKind::Note, std::string(), message, number});
}

void Report_Run_Information(const std::string& text) {
  Report(TRunMessage{TRunMessage::TKind::Information, std::string(), text, 0});
}

void Report_Run_Error(const std::string& title, const std::string& text) {
  Report(TRunMessage{TRunMessage::TKind::Error, title, text, 0});
}

void Report_Run_Html_Error(const std::string& html) {
  Report(TRunMessage{TRunMessage::TKind::Html_Error, std::string(), html, 0});
}

void Report_Run_Html_Information(const std::string& html) {
  Report(TRunMessage{TRunMessage::TKind::Html_Information, std::string(), html, 0});
}

void Show_Run_Messages() {
  std::vector<TKept> shown;
  {
    std::lock_guard lock(kept_mutex);
    // The list is taken under the lock but shown after its release: an Answered callback that
    // reports something would otherwise lock kept_mutex twice on one thread. Whatever is kept
    // meanwhile waits for the next call.
    shown.swap(kept);
  }
  for (const TKept& message : shown) Show(message);
}

void Show_Run_Message(const TRunMessage& message) {
  if (!message.Empty()) Show(message);
}

void Report_Run_Message(const TRunMessage& message) {
  if (!message.Empty()) Report(message);
}

void Report_Run_Request(const TMessageRequest& request, TRunAnswered answered) {
  Report(TRunRequest{request, std::move(answered)});
}
