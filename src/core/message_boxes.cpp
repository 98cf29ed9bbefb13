/*
 * Carries the messages and questions of the engines to whichever face is installed and brings the
 * answer back. ShowMessage, ShowError and AskYesNo fill in a request and send it through
 * Show_Message_Request, which tells the listener first and then asks the face. Face and listener
 * are one pointer each for the whole program, so installing one replaces the one before it.
 */
#include "core/message_boxes.h"

#include <iostream>

#include "core/service_slots.h"

namespace {

class TConsoleFace : public IMessageFace {
 public:
  TMessageAnswer Show(const TMessageRequest& request) override {
    const char* prefix = "";
    switch (request.kind) {
      case TMessageKind::Warning: prefix = "WARNING: "; break;
      case TMessageKind::Error: prefix = "ERROR: "; break;
      case TMessageKind::Question: prefix = "QUESTION: "; break;
      case TMessageKind::Information: break;
    }
    std::cerr << prefix;
    if (!request.title.empty()) std::cerr << request.title << ": ";
    std::cerr << request.text << '\n';
    return request.default_answer;
  }
};

TConsoleFace console_face;
// Never null: Set_Message_Face puts the console face in place of nullptr, so Message_Face and
// Show_Message_Request use it unchecked.
IMessageFace* current_face = &console_face;
TMessageListener current_listener = nullptr;

// The window face shows boxes; a script run answers them on the console.
[[maybe_unused]] const bool message_face_slot =
    Register_Window_Slot("Message_Face", [] { return current_face != &console_face; });

}  // namespace

void Set_Message_Face(IMessageFace* face) { current_face = face ? face : &console_face; }

IMessageFace& Message_Face() { return *current_face; }

void Set_Message_Listener(TMessageListener listener) { current_listener = listener; }

TMessageAnswer Show_Message_Request(const TMessageRequest& request) {
  // The listener comes before the face, because a modal box returns only after the click and the
  // text should be noted by then.
  if (current_listener) current_listener(request);
  return current_face->Show(request);
}

void ShowMessage(const std::string& text) {
  TMessageRequest r;
  r.text = text;
  Show_Message_Request(r);
}

void ShowError(const std::string& title, const std::string& text) {
  TMessageRequest r;
  r.kind = TMessageKind::Error;
  r.title = title;
  r.text = text;
  Show_Message_Request(r);
}

TMessageRequest Yes_No_Request(const std::string& title, const std::string& text, bool default_yes) {
  TMessageRequest r;
  r.kind = TMessageKind::Question;
  r.title = title;
  r.text = text;
  r.yes_no = true;
  r.default_answer = default_yes ? TMessageAnswer::Yes : TMessageAnswer::No;
  return r;
}

bool AskYesNo(const std::string& title, const std::string& text, bool default_yes) {
  // Only Yes gives true. On the console face the answer is default_yes itself.
  return Show_Message_Request(Yes_No_Request(title, text, default_yes)) == TMessageAnswer::Yes;
}
