#include "shell/program/ov_application.h"

#include <clocale>
#include <exception>
#include <iostream>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/zardoz.h"
#include "shell/crash_report.h"
#include "shell/ui/warning_dialogs.h"

namespace {

bool dialog_open = false;

}  // namespace

TOvApplication::TOvApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt sets the C library to the user's locale, whose numbers may have a
  // decimal comma: the libraries that write and read files through it (XML
  // numbers, printf and strtod) would then write "1,5" into files that other
  // programs read. The program's own number texts follow the user's settings
  // apart from this.
  std::setlocale(LC_NUMERIC, "C");
  // The desktop's own file dialogs match file masks case-sensitively, so a
  // scene saved as "SITE.DU3Z" or a grid from another system named "*.GRD"
  // would not be listed; Qt's own dialog matches them whatever their case,
  // and it is the one most of the program's prompts already show.
  setAttribute(Qt::AA_DontUseNativeDialogs, true);
}

bool TOvApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const EZardozAbort&) {
    // The one abort ends an operation whose reason the user has already
    // been shown (a required value left empty, Cancel, a declined
    // question): it is not an unexpected error.
    if (Zardoz_Exists()) Zardoz_Log_Line("Operation aborted.");
  } catch (const std::exception& failure) {
    Handle_Unexpected_Exception(failure.what());
  } catch (...) {
    Handle_Unexpected_Exception("An exception of an unknown type.");
  }
  return false;
}

void Handle_Unexpected_Exception(const std::string& message) {
  // Whatever happens while the error is being reported must not end the
  // program either.
  try {
    Update_Crash_Report_Context();
    if (Zardoz_Exists()) Zardoz_Log_Message(mtError, "Unexpected error: " + message, 0);
    const bool batch = DNA && DNA->Batch_Mode();
    if (batch || dialog_open) {
      if (batch) {
        std::cerr << "Unexpected error: " << message << "\n";
        Write_Crash_Report(message);
      }
      return;
    }
    dialog_open = true;
    bool ignore = false;
    try {
      ignore = Show_Exception_Dialog(message);
    } catch (...) {
      dialog_open = false;
      throw;
    }
    dialog_open = false;
    if (ignore) return;
    if (Write_Crash_Report(message))
      ShowMessage("The error report was written to " + Crash_Report_Path() +
                  ".\r\n\r\nYour data are still open: save your work, and restart the program if it does not "
                  "behave as expected.");
    else
      ShowError("Orvane16", "The error report could not be written to " + Crash_Report_Path() + ".");
  } catch (const std::exception& failure) {
    std::cerr << "Unexpected error while reporting an error: " << failure.what() << "\n";
  } catch (...) {
    std::cerr << "Unexpected error while reporting an error.\n";
  }
}
