/*
 * Takes the problems an import reports, counts them and passes each to the log file, a script's
 * stderr and a dialog, as the mode allows. ReportError and ReportErrorWReturn drive this in a
 * fixed order: LogError, Echo_To_Script, ShowErrDlg, and last the end of the program for a
 * catastrophic report. Mode and log are tied together: SetMode opens or closes the file, and a
 * hide box ticked in the dialog comes back through SetSuppressDlg, which moves reporting to the
 * file. A report that carries a message number first gets its caption and text from
 * Lookup_Error_Message.
 */
#include "import_export/exchange/error_obj.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_end.h"
#include "core/project_file_names.h"
#include "core/run_log.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "platform/text_lines.h"
#include "core/zardoz.h"
#include "database/project_questions.h"

std::unique_ptr<TErrorObj> ErrorObj;

namespace {

namespace fs = std::filesystem;

THideOptionDialog hide_option_dialog = nullptr;

// The constant exists for its initializer, which registers the slot during static initialization.
// The lambda reads the pointer when it is called, so a dialog installed later is still seen.
[[maybe_unused]] const bool hide_option_dialog_slot =
    Register_Window_Slot("Import_Report_Dialog", [] { return hide_option_dialog != nullptr; });

// Names are held as UTF-8. The char8_t cast makes the path constructor read them as such; a plain
// char pointer would be read in the platform's own narrow encoding, which on Windows breaks names
// with other letters.
fs::path Path_Of(const std::string& name) { return fs::path(reinterpret_cast<const char8_t*>(name.c_str())); }

bool In_Screen_Mode(TErrorLogMode mode) { return mode == elmScreen || mode == elmScreenAndFile; }
bool In_File_Mode(TErrorLogMode mode) { return mode == elmFile || mode == elmScreenAndFile; }

// esLow shares the default word with esInformation. esNone does not get this far, because LogError
// returns on it first.
const char* Severity_Word(TErrorSeverity severity) {
  switch (severity) {
    case esWarning: return "Warning";
    case esError: return "Error";
    case esCatastrophic: return "Catastrophic Error";
    default: return "Infomation";
  }
}

// Without the hide-option dialog the window's project question hook asks;
// a script (or a run with no window) is shown the text on its console and
// takes the default, which stands for the dialog's first button.
int Message_Through_Interface(const std::string& title, const std::string& text, TMsgDlgType type,
                              TMsgDlgButtons buttons) {
  TMessageRequest request;
  request.kind = type == mtError         ? TMessageKind::Error
                 : type == mtWarning     ? TMessageKind::Warning
                 : type == mtConfirmation ? TMessageKind::Question
                                          : TMessageKind::Information;
  request.title = title;
  request.text = text;
  // Of the button bits, mbYes and mbCancel shape the question. For example mbYes | mbNo | mbCancel
  // is 1 + 2 + 8 = 11 and gives a yes/no question with cancel and the default Yes; mbOK alone is 4
  // and gives the default Ok, returned as mrOk.
  request.yes_no = (buttons & mbYes) != 0;
  request.with_cancel = (buttons & mbCancel) != 0;
  request.default_answer = request.yes_no ? TMessageAnswer::Yes : TMessageAnswer::Ok;
  switch (Project_Question_Answer(request)) {
    case TMessageAnswer::Yes: return mrYes;
    case TMessageAnswer::No: return mrNo;
    case TMessageAnswer::Cancel: return mrCancel;
    default: return mrOk;
  }
}

}  // namespace

void Set_Hide_Option_Dialog(THideOptionDialog dialog) { hide_option_dialog = dialog; }

int Message_Dlg_With_Hide_Option(const std::string& Title, const std::string& Msg, TMsgDlgType DlgType,
                                 TMsgDlgButtons Buttons, int /*HelpCtx*/, int Left, int Top,
                                 const std::string& /*HelpFile*/, bool OfferCheckBox, bool& Hidden) {
  // Hidden counts only while the box is offered; a caller that offers no box gets its message
  // shown whatever Hidden holds.
  if (OfferCheckBox && Hidden) return mrOk;
  // On this path Hidden keeps the caller's value, since no check box was there to change it.
  if (!hide_option_dialog || Zardoz_Get_Batch_Mode())
    return Message_Through_Interface(Title, Msg, DlgType, Buttons);
  THideOptionRequest request;
  request.Title = Title;
  request.Msg = Msg;
  request.DlgType = DlgType;
  // The request has no help context or help file, so the Help button is taken out. If it was the
  // only one (128 & ~128 = 0), the dialog would have no button to close it with, hence the mbOK
  // below.
  request.Buttons = Buttons & ~static_cast<unsigned>(mbHelp);
  if (request.Buttons == 0) request.Buttons = mbOK;
  request.Left = Left;
  request.Top = Top;
  request.OfferCheckBox = OfferCheckBox;
  const int result = hide_option_dialog(request);
  if (OfferCheckBox) Hidden = request.Hidden;
  return result;
}

// --- The reporter -----------------------------------------------------------------------

TErrorObj::TErrorObj(const std::string& FileName) {
  fErrFilename = FileName.empty() ? (Path_Of(Current_Project_Folder()) / "Error.log").string() : FileName;
  ShowDisableMsgCbx = false;
  ResetErrorObj();
  fPreviousMode = fMode;
}

TErrorObj::~TErrorObj() {
  if (fFileIsOpen) {
    fFile.close();
    fFileIsOpen = false;
  }
}

void TErrorObj::ResetErrorObj() {
  ErrorCount = 0;
  // Leaving a file mode here also closes the log, so a reset during a run ends the current log
  // file. On a new object the mode is elmScreen already and SetMode returns at once.
  SetMode(elmScreen);
  fSuppressDlg = false;
}

void TErrorObj::SetMode(TErrorLogMode value) {
  if (value == fMode) return;
  fMode = value;
  // Changing between elmFile and elmScreenAndFile touches neither branch while the log is open, so
  // the entries go on in the same file.
  if (In_File_Mode(value) && !fFileIsOpen)
    OpenErrFile();
  else if (!In_File_Mode(value) && fFileIsOpen)
    CloseErrFile();
}

void TErrorObj::SetSuppressDlg(bool value) {
  if (value == fSuppressDlg) return;
  fSuppressDlg = value;
  // Suppressing dialogs must not lose reports, so a mode that shows them becomes elmFile, which
  // opens the log if needed. The former mode is kept for PreviousMode; setting the flag back to
  // false does not restore it.
  if (value && In_Screen_Mode(fMode)) {
    fPreviousMode = fMode;
    SetMode(elmFile);
  }
}

void TErrorObj::SetErrFilename(const std::string& value) {
  if (value == fErrFilename) return;
  const bool was_open = fFileIsOpen;
  // The log is closed while fErrFilename still holds the old name, because CloseErrFile uses that
  // name to find and delete a log that stayed empty.
  if (was_open) CloseErrFile();
  fErrFilename = value;
  if (was_open) OpenErrFile();
}

void TErrorObj::Echo_To_Script(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg) const {
  // A script's run shows no dialog, and the import log is one file among
  // many: its warnings and errors go to stderr with the script's place as
  // well, unless the message interface shows them there already.
  if (!Zardoz_Get_Batch_Mode() || In_Screen_Mode(fMode) || Severity < esWarning) return;
  Zardoz_Echo_Message(Severity == esWarning ? mtWarning : mtError, Cptn.empty() ? Msg : Cptn + ": " + Msg);
}

void TErrorObj::ReportError(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg,
                            int error_number) {
  // The comparison relies on the order of TErrorSeverity: esInformation and above count, esNone
  // and esLow do not.
  if (Severity > esLow) ++ErrorCount;
  std::string caption = Cptn, text = Msg;
  if (error_number > 0) Lookup_Error_Message(error_number, Msg, caption, text);
  // The log entry is written before the dialog waits for the user and before a catastrophic report
  // ends the program, so the entry is already in the file by then.
  if (In_File_Mode(fMode)) LogError(Severity, caption, text);
  Echo_To_Script(Severity, caption, text);
  if (In_Screen_Mode(fMode)) ShowErrDlg(Severity, caption, text, mbOK);
  if (Severity == esCatastrophic) Zardoz_Terminate_Program(1);
}

int TErrorObj::ReportErrorWReturn(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg,
                                  TMsgDlgButtons Buttons, int DefaultRtn) {
  ++ErrorCount;
  if (In_File_Mode(fMode)) LogError(Severity, Cptn, Msg);
  Echo_To_Script(Severity, Cptn, Msg);
  int result = DefaultRtn;
  if (In_Screen_Mode(fMode)) result = ShowErrDlg(Severity, Cptn, Msg, Buttons);
  if (Severity == esCatastrophic) Zardoz_Terminate_Program(1);
  return result;
}

int TErrorObj::ShowErrDlg(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg,
                          TMsgDlgButtons Buttons) {
  if (Severity == esNone || Severity == esLow) return 0;
  const TMsgDlgType type = Severity == esInformation ? mtInformation : Severity == esWarning ? mtWarning : mtError;
  // The flag goes in as the box's state and comes out as the user left it. When no box is offered
  // it returns unchanged, and SetSuppressDlg then does nothing.
  bool hidden = fSuppressDlg;
  const int result =
      Message_Dlg_With_Hide_Option(Cptn, Msg, type, Buttons, 0, -1, -1, HelpFile, ShowDisableMsgCbx, hidden);
  SetSuppressDlg(hidden);
  return result;
}

void TErrorObj::LogError(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg) {
  if (!fFileIsOpen || Severity == esNone) return;
  const TFormatSettings& local = Local_Format_Settings();
  const double now = Run_Log_Now();
  std::string heading = Severity_Word(Severity);
  if (!Cptn.empty()) heading += " - " + Cptn;
  heading += ": " + Date_To_Short_Text(now, local) + " " + Time_To_Long_Text(now, local);
  // Cleared so that a value read after a failed write comes from this write and not from an
  // earlier call.
  errno = 0;
  fFile << heading << "\n" << Msg << "\n\n";
  // Without the flush the text could stay in the stream's buffer, and a full disk would show up
  // only at some later entry or at closing.
  fFile.flush();
  if (fFile) return;
  // A log that cannot be written must not hide what the import had to say:
  // on a full disk the import itself fails too, and the user needs that
  // reason, not the log's. The log is given up for the rest of the run and
  // the user told once, beside the import's own messages.
  const int error = errno;
  fFile.close();
  fFileIsOpen = false;
  std::string why = "the disk refused it";
  if (error == ENOSPC || error == EFBIG || error == EDQUOT)
    why = "the disk is full (" + std::string(std::strerror(error)) + ")";
  else if (error != 0)
    why = std::strerror(error);
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Import log";
  request.text = "The import log \"" + fErrFilename + "\" could not be written: " + why +
                 ". The import's messages are shown, but not kept in the log.";
  // Sent straight to the run's messages and not through ReportError, which would count it as an
  // import problem and lead back into LogError.
  Report_Run_Request(request);
}

std::string TErrorObj::NextBackupName() const {
  const fs::path file = Path_Of(fErrFilename);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() + "/" : std::string();
  const std::string base = file.stem().string(), extension = file.extension().string();
  // Takes the first free name beside the log: Error.log gives Error0000.log, then Error0001.log,
  // up to Error9999.log. An empty result means that all 10000 names are taken.
  for (int number = 0; number <= 9999; ++number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%4.4d", number);
    const std::string candidate = folder + base + digits + extension;
    std::error_code error;
    if (!fs::exists(Path_Of(candidate), error)) return candidate;
  }
  return {};
}

void TErrorObj::OpenErrFile() {
  if (fErrFilename.empty()) return;
  const fs::path file = Path_Of(fErrFilename);
  std::error_code error;
  // On failure file_size returns the largest unsigned value, which would pass as a filled log; the
  // error test after it rules that out.
  if (fs::exists(file, error) && fs::file_size(file, error) > 0 && !error) {
    // The earlier run's log moves aside; when it cannot, the new run still
    // starts with an empty log, since the earlier entries are no part of it.
    const std::string backup = NextBackupName();
    std::error_code moved;
    if (!backup.empty()) fs::rename(file, Path_Of(backup), moved);
    fFile.open(file, std::ios::binary | std::ios::trunc);
  } else {
    // The file is missing or empty here, so there is no earlier log to keep and no backup name is
    // used up.
    fFile.open(file, std::ios::binary | std::ios::app);
  }
  if (!fFile.is_open()) throw EOvError("The import log \"" + fErrFilename + "\" could not be opened.");
  fFileIsOpen = true;
}

void TErrorObj::CloseErrFile() {
  if (!fFileIsOpen) return;
  // Closing comes first, as it writes out what the stream still buffers; the size read below is
  // then the real one.
  fFile.close();
  fFileIsOpen = false;
  std::error_code error;
  const fs::path file = Path_Of(fErrFilename);
  if (fs::exists(file, error) && fs::file_size(file, error) == 0 && !error) fs::remove(file, error);
}

void TErrorObj::ClearErrFile() {
  if (!fFileIsOpen) return;
  CloseErrFile();
  // Opened directly and not through OpenErrFile, which would move a filled log to a backup name.
  // Here its entries are meant to go.
  fFile.open(Path_Of(fErrFilename), std::ios::binary | std::ios::trunc);
  if (!fFile.is_open()) throw EOvError("The import log \"" + fErrFilename + "\" could not be opened.");
  fFileIsOpen = true;
}

// --- Numbered messages ----------------------------------------------------------------------

void Lookup_Error_Message(int number, const std::string& text, std::string& title, std::string& body) {
  title = "Undefined Error";
  if (number <= 0) {
    body = text;
    return;
  }
  const std::string path = DNA ? DNA->Error_File_Path : Zardoz_Get_Error_File_Path();
  std::ifstream file(Path_Of(path), std::ios::binary);
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(Path_Of(path), error) || !file) {
    title = "Error File Inaccessable";
    body = "Normally, this screen is used to display an extended error description with"
           " suggestions about how to solve the associated problem.  Unfortunately, the"
           " file that contains these error messages cannot be properly accessed."
           " The error message file (" + path + ") is either;\n"
           " (1) not installed,\n"
           " (2) not installed within the same subdirectory as the program, or\n"
           " (3) currently being edited/examined by another user on your network.\n" + text;
    return;
  }
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = Split_Text_Lines(content);
  // The blank after the number keeps 12 from matching the entry of 123: the key is "#12 ", which
  // "#123 " does not contain.
  const std::string key = "#" + std::to_string(number) + " ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(key) == std::string::npos) continue;
    const size_t blank = lines[i].find(' ');
    title = lines[i].substr(blank + 1);
    body.clear();
    // The body runs to the next line that begins with '=' or to the end of the file. With "#12 Bad
    // depth", "Check the units." and "====" the title is "Bad depth" and the body "Check the
    // units.", followed by the caller's text.
    for (size_t j = i + 1; j < lines.size() && (lines[j].empty() || lines[j][0] != '='); ++j) body += lines[j] + "\n";
    body += "  " + text;
    return;
  }
  // Reached when no line holds the key; the title is then still the "Undefined Error" set at the
  // start.
  body = "Error # " + std::to_string(number) + " not defined within error table file (" + path + ").\n" + text +
         "\n Please contact Vantorel.";
}
