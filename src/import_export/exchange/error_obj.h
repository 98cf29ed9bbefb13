#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "core/dialog_types.h"

// How bad a reported import problem is; esLow and esNone are not counted,
// esCatastrophic ends the program once the report is shown.
enum TErrorSeverity { esNone, esLow, esInformation, esWarning, esError, esCatastrophic };

// Where reports go: nowhere, to a dialog, to the log file, or to both.
enum TErrorLogMode { elmNone, elmScreen, elmFile, elmScreenAndFile };

// The buttons of a report dialog, combined as a set of bits.
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbHelp = 1u << 7,
};
using TMsgDlgButtons = unsigned;

// The reporter through which an import tells its problems: it counts them,
// writes them with a time stamp to the import log, shows them in a dialog,
// or both, as its mode says; in a script's run its warnings and errors also
// reach stderr with the script's name and line. A dialog can offer "Hide warnings.", with which
// the user sends every further report of the run to the log only. A report
// may name a message number of the program's error-message file instead of
// giving its own caption and text.
class TErrorObj {
 public:
  // An empty file name means "Error.log" in the project folder.
  explicit TErrorObj(const std::string& FileName);
  // Closes an open log; an empty one stays on disk.
  ~TErrorObj();
  TErrorObj(const TErrorObj&) = delete;
  TErrorObj& operator=(const TErrorObj&) = delete;

  void ResetErrorObj();
  void ReportError(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg, int error_number);
  void ReportError(const std::string& Cptn, const std::string& Msg) { ReportError(esWarning, Cptn, Msg, -1); }
  // As ReportError with the caller's buttons (every severity is counted):
  // the button pressed, or DefaultRtn when no dialog is shown.
  int ReportErrorWReturn(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg,
                         TMsgDlgButtons Buttons, int DefaultRtn);
  // One entry of the open log: a heading with the severity, the caption and
  // the time, the message and an empty line. A log that cannot be written
  // (a full disk) is closed for the rest of the run and the user warned
  // once, with the reason; the caller's report goes on.
  void LogError(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg);
  // Closes the log and deletes it when it stayed empty.
  void CloseErrFile();
  // An open log closed as CloseErrFile does, then started again empty.
  void ClearErrFile();

  TErrorLogMode Mode() const { return fMode; }
  void SetMode(TErrorLogMode value);
  bool SuppressDlg() const { return fSuppressDlg; }
  void SetSuppressDlg(bool value);
  const std::string& ErrFilename() const { return fErrFilename; }
  void SetErrFilename(const std::string& value);
  bool FileIsOpen() const { return fFileIsOpen; }
  TErrorLogMode PreviousMode() const { return fPreviousMode; }

  std::string HelpFile;
  int ErrorCount = 0;
  bool ShowDisableMsgCbx = false;

 private:
  TErrorLogMode fMode = elmScreen;
  TErrorLogMode fPreviousMode = elmScreen;
  bool fFileIsOpen = false;
  std::ofstream fFile;
  std::string fErrFilename;
  bool fSuppressDlg = false;

  void OpenErrFile();
  std::string NextBackupName() const;
  void Echo_To_Script(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg) const;
  int ShowErrDlg(TErrorSeverity Severity, const std::string& Cptn, const std::string& Msg, TMsgDlgButtons Buttons);
};

// The reporter of the import that runs; empty between imports. The import
// that starts a run creates it and frees it when the run ends.
extern std::unique_ptr<TErrorObj> ErrorObj;

// Shows a message dialog that may offer the "Hide warnings." check box.
// With the box offered and Hidden already set nothing is shown and the
// result is mrOk. Otherwise the dialog's result, Hidden taking the box's
// state. Left and Top below 0 centre the dialog. Without a window (batch
// mode, or no dialog installed) the message goes through the program's
// message interface, which logs it and gives the default answer.
int Message_Dlg_With_Hide_Option(const std::string& Title, const std::string& Msg, TMsgDlgType DlgType,
                                 TMsgDlgButtons Buttons, int HelpCtx, int Left, int Top, const std::string& HelpFile,
                                 bool OfferCheckBox, bool& Hidden);

// What the window face of that dialog gets and gives back.
struct THideOptionRequest {
  std::string Title, Msg;
  TMsgDlgType DlgType = mtWarning;
  TMsgDlgButtons Buttons = mbOK;
  int Left = -1, Top = -1;
  bool OfferCheckBox = false;
  bool Hidden = false;  // in: ignored; out: the box's state
};
using THideOptionDialog = int (*)(THideOptionRequest& request);
// Installed by the window face; nullptr removes it.
void Set_Hide_Option_Dialog(THideOptionDialog dialog);

// A numbered message of the error-message file (the program environment's
// Error_File_Path): its title and its body followed by the caller's text.
void Lookup_Error_Message(int number, const std::string& text, std::string& title, std::string& body);
