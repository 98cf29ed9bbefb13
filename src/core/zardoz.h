#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "core/dialog_types.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"

// The progress and message procedures of every long operation. Engines call
// only the Zardoz_ procedures below; what the user sees is drawn by a
// replaceable face: the console face (the default) writes to stderr and
// answers every box with its default button, never blocking; the window face
// of core/ui/zardoz_window.h draws the progress window with its memo, gauge
// and buttons. Everything shown is also written to the run log.
//
// Threads: Zardoz_Show_Line, Zardoz_Log_Line, Zardoz_Progress and the stage
// procedures may be called from worker threads (the window face posts them
// to the user-interface thread; log entries are serialised). The message
// boxes belong to the user-interface thread. Long loops test
// Zardoz_Cancelled between rows, layers or files.

// The global cancel flag. Besides the flag it counts the requests to cancel,
// so that a command can tell afterwards that it was cancelled even when a
// loop that stopped on the flag has cleared it again.
class TZardozCancelFlag {
 public:
  TZardozCancelFlag& operator=(bool value) {
    store(value);
    return *this;
  }
  operator bool() const { return m_set.load(); }
  bool load() const { return m_set.load(); }
  void store(bool value) {
    if (value) m_requests.fetch_add(1);
    m_set.store(value);
  }
  // How often the flag has been set in this run of the program.
  unsigned Requests() const { return m_requests.load(); }

 private:
  std::atomic<bool> m_set{false};
  std::atomic<unsigned> m_requests{0};
};

// Set by Cancel (the progress window's button, Cancel in an error box, a
// declined Halt); cleared when a command starts and when the outermost
// command ends (TZardozCommandScope), by Zardoz_Close outside a command, and
// by every new message box, so a warning or question shown during an
// operation clears a cancel given before. Engines never clear it: a cancel
// stops every later step of the command, not only the loop that saw it.
extern TZardozCancelFlag Zardoz_Cancelled;

// The run of one command. Its start is the one place where a command
// forgets a cancel given before it; while any command runs, Zardoz_Close
// leaves a cancel standing; the end of the outermost command clears it.
class TZardozCommandScope {
 public:
  TZardozCommandScope();
  ~TZardozCommandScope();
  TZardozCommandScope(const TZardozCommandScope&) = delete;
  TZardozCommandScope& operator=(const TZardozCommandScope&) = delete;
};
// True while a command runs (a TZardozCommandScope is alive).
bool Zardoz_Command_Running();
// Remembers the requests to cancel made so far; Cancelled() tells whether
// one has been made since, whether or not the flag is still set.
class TZardozCancelWatch {
 public:
  bool Cancelled() const { return Zardoz_Cancelled.Requests() != m_start; }

 private:
  unsigned m_start = Zardoz_Cancelled.Requests();
};
// The plain "Aborted" box that ends a cancelled operation, shown once for
// the latest request to cancel however many steps report it.
void Zardoz_Show_Aborted();

// Cancellable code that stops on Zardoz_Cancelled raises EZardozAbort
// (core/ov_error.h).

// In batch mode (a command script running): btLogError only logs errors,
// btShowError still shows them. Either way they are counted.
enum TBatchType : int { btLogError = 0, btShowError = 1 };

// What a modal box shows: caption, the icon of its type, the memo lines and
// the buttons. The gauge is never shown in a box.
struct TZardozBox {
  TMsgDlgType type = mtInformation;
  std::string caption;
  std::vector<std::string> lines;
  bool cancel_button = false;    // modal result mrCancel
  bool continue_button = false;  // mrOk, the default button
  bool halt_button = false;      // mrAbort
  bool yes_button = false;       // mrYes
  bool no_button = false;        // mrNo
  bool yes_to_all_button = false;  // mrYesToAll
};

class IZardozFace {
 public:
  virtual ~IZardozFace() = default;
  // Shows the window when hidden, adds the line(s) to the memo and lets
  // pending window events run (so that a click on Cancel is seen).
  virtual void Show_Line(const std::string& text) = 0;
  // Shows the window and the gauge when hidden. A percent of 0 to 100 goes to
  // the gauge and the caption to the window; -1 leaves both unchanged.
  virtual void Progress(int percent, const std::string& caption) = 0;
  // Gauge 0, memo emptied.
  virtual void Clear() = 0;
  // Hides (and clears) the window.
  virtual void Close() = 0;
  // Shows a box modally and returns its modal result.
  virtual int Show_Box(const TZardozBox& box) = 0;
  // The question whether Halt should end the program, with the buttons
  // Cancel and Abort; returns mrCancel or mrAbort.
  virtual int Confirm_Halt(const std::string& text) = 0;
  // Hides or shows the progress window's Cancel button, for loops that
  // cannot stop halfway. Faces without a button ignore it.
  virtual void Show_Cancel_Button(bool /*visible*/) {}
};

// Installs a face (not owned); nullptr restores the console face.
void Set_Zardoz_Face(IZardozFace* face);
IZardozFace& Zardoz_Face();

// What Halt does after the user confirmed it: end the program with the exit
// code. Replaceable so that tests can observe it; nullptr restores std::exit.
using TZardozTerminate = void (*)(int exit_code);
void Set_Zardoz_Terminate(TZardozTerminate terminate);

// --- The progress window's life and fields ------------------------------------

// Made once by the start-up checks: remembers the error-message file and the
// run-log path (empty: a new temporary file named "OV_..."), clears the cancel
// flag, batch mode and the error count, and creates the run log when this
// Zardoz has not created it yet. From then on the texts of the message
// interface (core/message_boxes.h) go to the run log too. A second call keeps
// the log already created.
void Zardoz_Create(const std::string& error_file_path, const std::string& log_file_path);
// Starts the run log anew (its header only), as every outermost command
// script does; shows "Unable to create the log file: " and the reason when the
// file cannot be written.
void Zardoz_Init_Log();
// At exit (and between tests): forgets the window's fields and the log.
void Zardoz_Destroy();
bool Zardoz_Exists();

std::string Zardoz_Get_Error_File_Path();
// The run log in use; empty before Zardoz_Create.
std::string Zardoz_Get_Log_File_Path();

// Batch mode follows the program environment's Batch_Mode. While it is on,
// the boxes of the message interface are answered by the console face, so a
// script never waits for a click.
void Zardoz_Set_Batch_Mode(bool batch_mode);
bool Zardoz_Get_Batch_Mode();
void Zardoz_Set_Batch_Type(TBatchType batch_type);
TBatchType Zardoz_Get_Batch_Type();
// Errors met in batch mode; the script processor resets it before a script.
// Error boxes of the message interface (ShowError) count as well.
void Zardoz_Set_Batch_Errors(int batch_errors);
int Zardoz_Get_Batch_Errors();

// The run log is rewritten by the next run, so a batch run also writes each
// of its warnings, errors, notes and answered questions to stderr, one line
// each (further lines of a message indented), led by the place in the
// script that was being carried out: "demo.ocl:12: error: No grid.". The
// script processor installs the place; outside a script the line starts
// with the kind.
using TZardozScriptPlace = std::string (*)();
void Set_Zardoz_Script_Place(TZardozScriptPlace place);
void Zardoz_Echo_Message(TMsgDlgType type, const std::string& message);
// Something that also wants each of those messages as it is written (an
// automation client learns why its script's lines failed): the place
// ("demo.ocl:12", empty outside a script), the kind ("error", "warning",
// "note" or "question") and the whole message. One listener at a time;
// nullptr removes it.
using TZardozEchoListener = void (*)(const std::string& place, const std::string& kind, const std::string& message);
void Set_Zardoz_Echo_Listener(TZardozEchoListener listener);

// --- Progress --------------------------------------------------------------------

void Zardoz_Show_Line(const std::string& text);
void Zardoz_Log_Line(const std::string& text);
// A typed entry ("WARNING: ", "ERROR: ", "INFO: "; " (n)" for a number above 0).
void Zardoz_Log_Message(TMsgDlgType type, const std::string& message, int number);
// Gauge := done * 100 / total rounded, held within 0 to 100; caption
// "Processing <n>%". A total of 0 only shows the window.
void Zardoz_Progress(double done, double total);
// A multi-stage operation: each stage reports its own done count, the
// gauge shows their sum against the total. An index outside the stages is
// ignored.
void Zardoz_Init_Stages(int stage_count);
void Zardoz_Stage_Progress(int stage_index, int done, int total);
void Zardoz_Clear();
// The progress window's Cancel button hidden (false) or shown again (true).
void Zardoz_Show_Cancel_Button(bool visible);
// Hides the window and forgets the stages; clears the cancel flag when no
// command runs.
void Zardoz_Close();

// The formatted forms use the user's number format (core/format_text.h).
template <typename... Arguments>
void Zardoz_Show_Line_Fmt(std::string_view format, const Arguments&... arguments) {
  Zardoz_Show_Line(Format_Text(format, arguments...));
}
template <typename... Arguments>
void Zardoz_Log_Line_Fmt(std::string_view format, const Arguments&... arguments) {
  Zardoz_Log_Line(Format_Text(format, arguments...));
}

// --- Message boxes -----------------------------------------------------------------

// The box of a type (warning, error, information, confirmation) with the
// message and, for a number other than 0, the numbered explanation from the
// error-message file: the first line holding "#<number> " opens the entry
// (the rest of that line after its first blank joins the caption) and the
// lines after it up to one beginning with "=" are its text.
TZardozBox Zardoz_Box(TMsgDlgType type, const std::string& message, int number, const std::string& error_file_path);

// Shows the box and returns its modal result. In batch mode an error adds 1
// to the error count, and unless it is an error with btShowError the box is
// only written to the run log and 0 is returned. Raises EOvError when
// Zardoz_Create has not run yet.
int Zardoz_Message_Dialog(TMsgDlgType type, const std::string& message, int number);
int Zardoz_Warning(const std::string& message, int number = 0);
int Zardoz_Information(const std::string& message, int number = 0);
int Zardoz_Warning_Number(int number);
int Zardoz_Information_Number(int number);
// Cancel sets Zardoz_Cancelled; Halt asks whether to end the program, and
// ends it on Abort or sets Zardoz_Cancelled on Cancel.
void Zardoz_Error(const std::string& message, int number = 0);
void Zardoz_Error_Number(int number);
// True when the answer is Yes; false in batch mode.
bool Zardoz_Confirm(const std::string& message, int number = 0);
// A confirmation with the buttons Yes, No and Yes to All, for a question
// asked once per item of a run: mrYes, mrYesToAll, or anything else for
// No. In batch mode it is logged and answered mrNo.
int Zardoz_Confirm_Yes_To_All(const std::string& message);

template <typename... Arguments>
void Zardoz_Warning_Fmt(std::string_view format, const Arguments&... arguments) {
  Zardoz_Warning(Format_Text(format, arguments...), 0);
}
template <typename... Arguments>
void Zardoz_Information_Fmt(std::string_view format, const Arguments&... arguments) {
  Zardoz_Information(Format_Text(format, arguments...), 0);
}
template <typename... Arguments>
void Zardoz_Error_Fmt(std::string_view format, const Arguments&... arguments) {
  Zardoz_Error(Format_Text(format, arguments...), 0);
}
template <typename... Arguments>
bool Zardoz_Confirm_Fmt(std::string_view format, const Arguments&... arguments) {
  return Zardoz_Confirm(Format_Text(format, arguments...), 0);
}
