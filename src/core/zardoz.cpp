#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "core/program_end.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ended_runs.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/run_log.h"
#include "core/service_slots.h"

TZardozCancelFlag Zardoz_Cancelled;

void Zardoz_Show_Aborted() {
  static std::atomic<unsigned> reported{0};
  const unsigned requests = Zardoz_Cancelled.Requests();
  if (reported.exchange(requests) == requests) return;
  ShowMessage("Aborted");
}

namespace {

const std::string Underscores(76, '_');

// Answers every box with its default button and never waits: the face of a
// run without a display.
class TZardozConsoleFace_zardoz : public IZardozFace {
 public:
  void Show_Line(const std::string& text) override {
    std::lock_guard lock(m_mutex);
    std::cerr << text << '\n';
  }
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    {
      std::lock_guard lock(m_mutex);
      std::cerr << box.caption << '\n';
      for (const std::string& line : box.lines) std::cerr << line << '\n';
    }
    return box.type == mtConfirmation ? mrNo : mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }

 private:
  std::mutex m_mutex;
};

TZardozConsoleFace_zardoz console_face_zardoz;
IZardozFace* current_face_zardoz = &console_face_zardoz;

void exit_program(int exit_code) { std::exit(exit_code); }
TZardozTerminate current_terminate = &exit_program;
[[maybe_unused]] const bool zardoz_face_slot =
    Register_Window_Slot("Zardoz_Face", [] { return current_face_zardoz != &console_face_zardoz; });

struct TZardozState {
  std::string error_file_path;
  std::shared_ptr<TRunLog> log;
  std::atomic<bool> batch_mode{false};
  std::atomic<int> batch_type{btLogError};
  std::atomic<int> batch_errors{0};
};

std::mutex state_mutex;
std::shared_ptr<TZardozState> state;

std::mutex stages_mutex;
std::vector<int> stages;

TZardozScriptPlace script_place = nullptr;
TZardozEchoListener echo_listener = nullptr;
std::mutex echo_mutex;

const char* echo_kind(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "warning: ";
    case mtError:
      return "error: ";
    case mtInformation:
      return "note: ";
    case mtConfirmation:
      break;
  }
  return "question: ";
}

const char* answer_text(TMessageAnswer answer) {
  switch (answer) {
    case TMessageAnswer::Ok:
      return "OK";
    case TMessageAnswer::Yes:
      return "Yes";
    case TMessageAnswer::No:
      break;
    case TMessageAnswer::Cancel:
      return "Cancel";
  }
  return "No";
}

TMsgDlgType type_of(TMessageKind kind);

// Answers the message interface in batch mode with each request's default
// and writes it to the console; the run log gets it through the listener.
class TBatchMessageFace : public IMessageFace {
 public:
  TMessageAnswer Show(const TMessageRequest& request) override {
    if (request.already_reported) return request.default_answer;
    std::string text = request.title.empty() ? request.text : request.title + ": " + request.text;
    // A box with Yes and No asks, whatever its icon.
    const bool question = request.kind == TMessageKind::Question || request.yes_no;
    if (question) text += std::string(" (answered ") + answer_text(request.default_answer) + ")";
    Zardoz_Echo_Message(question ? mtConfirmation : type_of(request.kind), text);
    return request.default_answer;
  }
};

TBatchMessageFace batch_message_face;

// The message face that batch mode replaced by the batch face.
IMessageFace* face_before_batch = nullptr;

std::shared_ptr<TZardozState> current_state() {
  std::lock_guard lock(state_mutex);
  return state;
}

TMsgDlgType type_of(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning:
      return mtWarning;
    case TMessageKind::Error:
      return mtError;
    case TMessageKind::Question:
      return mtConfirmation;
    case TMessageKind::Information:
      break;
  }
  return mtInformation;
}

void log_message_box(const TMessageRequest& request) {
  const std::string text = request.title.empty() ? request.text : request.title + ": " + request.text;
  Zardoz_Log_Message(type_of(request.kind), text, 0);
  // An error box of the message interface is as much a failure of the run as
  // one of the progress window.
  if (request.kind == TMessageKind::Error && !request.yes_no && !request.already_reported && Zardoz_Get_Batch_Mode()) {
    if (const auto s = current_state()) ++s->batch_errors;
  }
}

// Memo lines of a text: one line per line of the text, one empty line for
// an empty text.
void add_text(std::vector<std::string>& lines, const std::string& text) {
  const std::vector<std::string> parts = Split_Message_Lines(text);
  if (parts.empty()) lines.emplace_back();
  lines.insert(lines.end(), parts.begin(), parts.end());
}

void add_message_block(std::vector<std::string>& lines, const std::string& message) {
  if (!message.empty()) add_text(lines, Underscores + "\n" + message);
}

// The entry of `number` in the error table: the rest of its "#" line (the
// title) and its lines up to the next line that starts with "=". False when
// the table has no entry for it.
bool read_numbered_entry(std::istream& file, int number, std::string& title, std::vector<std::string>& text) {
  const std::string key = "#" + std::to_string(number) + " ";
  std::string line;
  auto next_line = [&] {
    if (!std::getline(file, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  while (next_line()) {
    if (line.find(key) == std::string::npos) continue;
    title = line.substr(line.find(' ') + 1);
    while (next_line() && (line.empty() || line[0] != '=')) text.push_back(line);
    return true;
  }
  return false;
}

// What a script run's console and log say for a numbered message given
// without words of its own: the entry's title and its first paragraph, on
// one line. Empty when the table has no entry for the number.
std::string numbered_summary(int number, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string title;
  std::vector<std::string> text;
  if (!file || !read_numbered_entry(file, number, title, text)) return {};
  std::string summary = title;
  for (std::size_t k = 0; k < text.size() && !text[k].empty(); ++k) summary += (k == 0 ? ": " : " ") + text[k];
  return summary;
}

void add_numbered_text(TZardozBox& box, const std::string& message, int number, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code ec;
  if (!file || std::filesystem::is_directory(path, ec)) {
    const std::string n = std::to_string(number);
    box.lines.push_back("Error: The \"Error Table\" (" + path + ") is missing ...");
    box.lines.push_back(
        "Normally, this screen is used to display an extended error description with suggestions about how to solve "
        "the associated problem.  Unfortunately, the file that contains these error messages cannot be properly "
        "accessed. The error message file (" +
        path + ") is either:");
    box.lines.push_back("   (1) not installed,");
    box.lines.push_back("   (2) not installed within the same subdirectory as the program, or");
    box.lines.push_back("   (3) currently being edited/examined by another user on your network.");
    box.lines.push_back("Message Number = " + n);
    add_message_block(box.lines, message);
    return;
  }
  std::string title;
  std::vector<std::string> text;
  if (read_numbered_entry(file, number, title, text)) {
    box.caption += " " + title;
    box.lines.emplace_back();
    add_message_block(box.lines, message);
    box.lines.insert(box.lines.end(), text.begin(), text.end());
    return;
  }
  box.lines.push_back("Error # " + std::to_string(number) + " is not defined within error table file (" + path + ").");
  box.lines.push_back("Please contact Vantorel.");
  add_message_block(box.lines, message);
}

std::string halt_question() {
  return "Abort should only be used when there is no other way to close the program.\n\n"
         "Do you want to cancel the current process or terminate " +
         Exe_Base_Name() + "?";
}

}  // namespace

void Set_Zardoz_Face(IZardozFace* face) { current_face_zardoz = face ? face : &console_face_zardoz; }

IZardozFace& Zardoz_Face() { return *current_face_zardoz; }

void Set_Zardoz_Terminate(TZardozTerminate terminate) { current_terminate = terminate ? terminate : &exit_program; }

void Zardoz_Terminate_Program(int exit_code) { current_terminate(exit_code); }

// --- Life and fields --------------------------------------------------------------

void Zardoz_Create(const std::string& error_file_path, const std::string& log_file_path) {
  auto created = std::make_shared<TZardozState>();
  created->error_file_path = error_file_path;
  std::shared_ptr<TZardozState> previous = current_state();
  if (previous && previous->log->Created()) {
    created->log = previous->log;
  } else {
    created->log = std::make_shared<TRunLog>(log_file_path);
  }
  Zardoz_Cancelled = false;
  Zardoz_Set_Batch_Mode(false);
  {
    std::lock_guard lock(state_mutex);
    state = created;
  }
  if (!created->log->Created()) {
    std::string error_text;
    if (!created->log->Init(error_text) && !error_text.empty())
      ShowError("", "Unable to create the log file: " + error_text + "\n" + created->log->Path());
  }
  Set_Message_Listener(&log_message_box);
}

void Zardoz_Init_Log() {
  const auto s = current_state();
  if (!s) return;
  std::string error_text;
  if (!s->log->Init(error_text) && !error_text.empty())
    ShowError("", "Unable to create the log file: " + error_text + "\n" + s->log->Path());
  // What this run put right of a killed one, said before the log began anew.
  for (const std::string& line : Take_Ended_Runs_Lines()) s->log->Log_Message(line);
}

void Zardoz_Destroy() {
  Set_Message_Listener(nullptr);
  Zardoz_Set_Batch_Mode(false);
  std::lock_guard lock(state_mutex);
  state.reset();
}

bool Zardoz_Exists() { return current_state() != nullptr; }

std::string Zardoz_Get_Error_File_Path() {
  const auto s = current_state();
  return s ? s->error_file_path : std::string();
}

std::string Zardoz_Get_Log_File_Path() {
  const auto s = current_state();
  return s ? s->log->Path() : std::string();
}

void Zardoz_Set_Batch_Mode(bool batch_mode) {
  if (const auto s = current_state()) s->batch_mode = batch_mode;
  if (batch_mode && !face_before_batch) {
    face_before_batch = &Message_Face();
    Set_Message_Face(&batch_message_face);
  } else if (!batch_mode && face_before_batch) {
    Set_Message_Face(face_before_batch);
    face_before_batch = nullptr;
  }
}

bool Zardoz_Get_Batch_Mode() {
  const auto s = current_state();
  return s && s->batch_mode;
}

void Zardoz_Set_Batch_Type(TBatchType batch_type) {
  if (const auto s = current_state()) s->batch_type = batch_type;
}

TBatchType Zardoz_Get_Batch_Type() {
  const auto s = current_state();
  return s ? static_cast<TBatchType>(s->batch_type.load()) : btLogError;
}

void Zardoz_Set_Batch_Errors(int batch_errors) {
  if (const auto s = current_state()) s->batch_errors = batch_errors;
}

int Zardoz_Get_Batch_Errors() {
  const auto s = current_state();
  return s ? s->batch_errors.load() : 0;
}

void Set_Zardoz_Script_Place(TZardozScriptPlace place) { script_place = place; }

void Set_Zardoz_Echo_Listener(TZardozEchoListener listener) { echo_listener = listener; }

void Zardoz_Echo_Message(TMsgDlgType type, const std::string& message) {
  const std::string place = script_place ? script_place() : std::string();
  if (echo_listener) {
    std::string kind = echo_kind(type);
    echo_listener(place, kind.substr(0, kind.find(':')), message);
  }
  std::string head = place;
  if (!head.empty()) head += ": ";
  head += echo_kind(type);
  std::vector<std::string> lines;
  for (std::string& line : Split_Message_Lines(message))
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(std::move(line));
  std::string text = head + (lines.empty() ? std::string() : lines.front()) + '\n';
  for (std::size_t i = 1; i < lines.size(); ++i) text += "  " + lines[i] + '\n';
  std::lock_guard lock(echo_mutex);
  std::cerr << text << std::flush;
}

// --- Progress -------------------------------------------------------------------------

void Zardoz_Show_Line(const std::string& text) {
  Zardoz_Face().Show_Line(text);
  Zardoz_Log_Line(text);
}

void Zardoz_Show_Passed_Over(const std::string& text) {
  if (Zardoz_Get_Batch_Mode())
    Zardoz_Warning(text);
  else
    Zardoz_Show_Line(text);
}

void Zardoz_Log_Line(const std::string& text) {
  if (const auto s = current_state()) s->log->Log_Message(text);
}

void Zardoz_Log_Message(TMsgDlgType type, const std::string& message, int number) {
  if (const auto s = current_state()) s->log->Log_Message(type, message, number);
}

void Zardoz_Progress(double done, double total) {
  if (total == 0) {
    Zardoz_Face().Progress(-1, std::string());
    return;
  }
  double percent = done * 100 / total;
  if (std::isnan(percent)) percent = 0;
  const int gauge = static_cast<int>(std::lround(std::clamp(percent, 0.0, 100.0)));
  Zardoz_Face().Progress(gauge, "Processing " + std::to_string(gauge) + "%");
}

void Zardoz_Init_Stages(int stage_count) {
  std::lock_guard lock(stages_mutex);
  stages.assign(static_cast<std::size_t>(std::max(stage_count, 0)), 0);
}

void Zardoz_Stage_Progress(int stage_index, int done, int total) {
  double sum = 0;
  {
    std::lock_guard lock(stages_mutex);
    if (stage_index < 0 || static_cast<std::size_t>(stage_index) >= stages.size()) return;
    stages[static_cast<std::size_t>(stage_index)] = done;
    for (const int stage_done : stages) sum += stage_done;
  }
  Zardoz_Progress(sum, total);
}

void Zardoz_Clear() { Zardoz_Face().Clear(); }

void Zardoz_Show_Cancel_Button(bool visible) { Zardoz_Face().Show_Cancel_Button(visible); }

namespace {
std::atomic<int> running_commands{0};
}  // namespace

TZardozCommandScope::TZardozCommandScope() {
  running_commands.fetch_add(1);
  Zardoz_Cancelled = false;
}

TZardozCommandScope::~TZardozCommandScope() {
  if (running_commands.fetch_sub(1) == 1) Zardoz_Cancelled = false;
}

bool Zardoz_Command_Running() { return running_commands.load() > 0; }

void Zardoz_Close() {
  Zardoz_Face().Close();
  if (!Zardoz_Command_Running()) Zardoz_Cancelled = false;
  std::lock_guard lock(stages_mutex);
  stages.clear();
}

// --- Message boxes -------------------------------------------------------------------

TZardozBox Zardoz_Box(TMsgDlgType type, const std::string& message, int number, const std::string& error_file_path) {
  TZardozBox box;
  box.type = type;
  switch (type) {
    case mtWarning:
      box.caption = "Warning!";
      box.continue_button = true;
      break;
    case mtError:
      box.caption = "Error:";
      box.cancel_button = box.continue_button = box.halt_button = true;
      break;
    case mtInformation:
      box.caption = "Information:";
      box.continue_button = true;
      break;
    case mtConfirmation:
      box.caption = "Confirm:";
      box.yes_button = box.no_button = true;
      break;
  }
  if (number == 0)
    add_text(box.lines, message);
  else
    add_numbered_text(box, message, number, error_file_path);
  box.lines.push_back(Underscores);
  return box;
}

int Zardoz_Message_Dialog(TMsgDlgType type, const std::string& message, int number) {
  const auto s = current_state();
  if (!s) throw EOvError("The Zardoz non-modal dialog must be created before calling any modal dialogs.");
  Zardoz_Cancelled = false;
  if (s->batch_mode) {
    if (type == mtError) ++s->batch_errors;
    // A bare number tells a script's reader nothing: the table's title and
    // first paragraph stand in for the missing words.
    const std::string said =
        message.empty() && number > 0 ? numbered_summary(number, s->error_file_path) : message;
    std::string echoed = number > 0 ? said + " (" + std::to_string(number) + ")" : said;
    if (type == mtConfirmation) echoed += " (answered No)";
    Zardoz_Echo_Message(type, echoed);
    if (type != mtError || s->batch_type != btShowError) {
      s->log->Log_Message(type, said, number);
      return mrNone;
    }
    // The console has the error already; only a window shows it again.
    if (current_face_zardoz == &console_face_zardoz) {
      s->log->Log_Message(type, said, number);
      return mrOk;
    }
  }
  const TZardozBox box = Zardoz_Box(type, message, number, s->error_file_path);
  if (type == mtError) s->log->Log_Message(type, message, number);
  return Zardoz_Face().Show_Box(box);
}

int Zardoz_Warning(const std::string& message, int number) { return Zardoz_Message_Dialog(mtWarning, message, number); }

int Zardoz_Information(const std::string& message, int number) {
  return Zardoz_Message_Dialog(mtInformation, message, number);
}

int Zardoz_Warning_Number(int number) { return Zardoz_Warning(std::string(), number); }

int Zardoz_Information_Number(int number) { return Zardoz_Information(std::string(), number); }

void Zardoz_Error(const std::string& message, int number) {
  const int result = Zardoz_Message_Dialog(mtError, message, number);
  if (result == mrCancel) {
    Zardoz_Cancelled = true;
  } else if (result == mrAbort) {
    if (Zardoz_Face().Confirm_Halt(halt_question()) == mrAbort)
      current_terminate(0);
    else
      Zardoz_Cancelled = true;
  }
}

void Zardoz_Error_Number(int number) { Zardoz_Error(std::string(), number); }

bool Zardoz_Confirm(const std::string& message, int number) {
  return Zardoz_Message_Dialog(mtConfirmation, message, number) == mrYes;
}

int Zardoz_Confirm_Yes_To_All(const std::string& message) {
  const auto s = current_state();
  if (!s) throw EOvError("The Zardoz non-modal dialog must be created before calling any modal dialogs.");
  Zardoz_Cancelled = false;
  if (s->batch_mode) {
    Zardoz_Echo_Message(mtConfirmation, message + " (answered No)");
    s->log->Log_Message(mtConfirmation, message, 0);
    return mrNo;
  }
  TZardozBox box = Zardoz_Box(mtConfirmation, message, 0, s->error_file_path);
  box.yes_to_all_button = true;
  return Zardoz_Face().Show_Box(box);
}
