#include "core/html_message.h"

#include <iostream>
#include <mutex>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

class THtmlConsoleFace_html_message : public IHtmlMessageFace {
 public:
  int Show(TMsgDlgType type, const std::string& view_html) override {
    {
      std::lock_guard lock(m_mutex);
      std::cerr << TLst::StripHTMLTags(view_html) << '\n';
    }
    return type == mtConfirmation ? mrNo : mrOk;
  }

 private:
  std::mutex m_mutex;
};

THtmlConsoleFace_html_message console_face_html_message;
IHtmlMessageFace* current_face_html_message = &console_face_html_message;
[[maybe_unused]] const bool html_face_slot =
    Register_Window_Slot("Html_Message_Face", [] { return current_face_html_message != &console_face_html_message; });

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void Set_Html_Message_Face(IHtmlMessageFace* face) { current_face_html_message = face ? face : &console_face_html_message; }

std::string Html_View_Text(const std::string& html) { return "<font size=\"+1\">" + html + "</font>"; }

int Html_Message_Dlg(const std::string& html, TMsgDlgType type) {
  // While a script runs, with or without windows (an automation client's
  // script runs in the window), nobody answers a box: it is one of the run's
  // messages, logged, written to the console and (an error) counted like the
  // others, and a question takes its default answer, No.
  if (Zardoz_Exists() && Zardoz_Get_Batch_Mode()) return Zardoz_Message_Dialog(type, TLst::StripHTMLTags(html), 0);
  return current_face_html_message->Show(type, Html_View_Text(html));
}

int Html_Warning(const std::string& html) { return Html_Message_Dlg(html, mtWarning); }

int Html_Information(const std::string& html) { return Html_Message_Dlg(html, mtInformation); }

bool Html_Confirm(const std::string& html) { return Html_Message_Dlg(html, mtConfirmation) == mrYes; }

void Html_Error(const std::string& html) {
  if (!Zardoz_Exists() || !Zardoz_Get_Batch_Mode()) Zardoz_Log_Line(TLst::StripHTMLTags(html));
  Html_Message_Dlg(html, mtError);
}

// --- TLst --------------------------------------------------------------------------

void TLst::AddLn(const std::string& text) {
  View.push_back(Trim_Text(text).empty() ? "<br>" : "<p>" + text + "</p>");
  if (Lst) Lst->push_back(StripHTMLTags(text));
  ++Count;
}

void TLst::AddLnBr(const std::string& text) {
  View.push_back(text + "<br>");
  if (Lst) Lst->push_back(StripHTMLTags(text));
  ++Count;
}

void TLst::Add(const std::string& text) {
  View.push_back(text);
  if (Lst) {
    if (Lst->empty()) throw EOvError("List index out of bounds (-1)");
    Lst->back() += " " + StripHTMLTags(text);
  }
  ++Count;
}

void TLst::LstAddLn() {
  if (Lst) Lst->emplace_back();
}

void TLst::FixLines(int first) {
  if (first < 0 || static_cast<std::size_t>(first) >= View.size()) return;
  for (std::size_t i = static_cast<std::size_t>(first); i < View.size(); ++i) View[i] = "<p>" + View[i] + "</p>";
}

void TLst::SaveToFile(const std::string& file_name) const {
  std::string bytes;
  for (const std::string& line : View) bytes += line + "\n";
  Save_File_Safely(file_name, bytes);
}

std::string TLst::StripHTMLTags(const std::string& text) {
  std::string result = text;
  replace_all(result, "\r\n", "");
  replace_all(result, "&#160;", " ");
  replace_all(result, "<p>", "\r\n");
  replace_all(result, "<P>", "\r\n");
  for (std::size_t open = result.find('<'); open != std::string::npos; open = result.find('<', open)) {
    const std::size_t close = result.find('>', open);
    if (close == std::string::npos) break;
    result.erase(open, close - open + 1);
  }
  return Trim_Text(result);
}
