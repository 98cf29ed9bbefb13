// Processes, the desktop and facts about the machine: the part of
// file_utilities.h that starts other programs.
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "platform/desktop_open.h"
#include "platform/mime_associations.h"
#include "platform/process.h"
#include "platform/system_info.h"

namespace {

// pkexec's answers when the user dismissed the authentication or was refused.
constexpr int pkexec_dismissed = 126;
// Run_As_Administrator compares the exit status of pkexec with these two values.
constexpr int pkexec_not_authorised = 127;

// The result codes the error texts below are keyed by.
constexpr int open_no_memory = 8;
// These values have to agree with the case labels in open_error_text, which are written as plain
// numbers.
constexpr int open_file_not_found = 2;
constexpr int open_no_association = 31;

// The pid is used only after a start without error. A child that nobody waits for would remain as
// a zombie once it ends, so the branch without waiting hands it over to be reaped.
void run_arguments(const std::vector<std::string>& arguments, const std::string& folder, bool wait) {
  const platform::TSpawnResult started = platform::Start_Process(arguments, folder);
  if (started.error != 0)
    throw EOsError("Create Process Error #" + std::to_string(started.error) + ": \r\n" +
                   platform::System_Error_Message(started.error));
  if (wait)
    platform::Wait_Process(started.pid);
  else
    platform::Reap_In_Background(started.pid);
}

// Here a failed start ends in a box and the caller carries on; Run_Process calls run_arguments
// directly and lets the exception through.
void run_arguments_reporting(const std::vector<std::string>& arguments) {
  try {
    run_arguments(arguments, "", false);
  } catch (const EOvError& e) {
    Show_Error_Task_Dialog("Run Error", e.what());
  }
}

// One quote anywhere leaves the text as it is, since a second pair around it would upset the later
// splitting. "/opt/my app" gains quotes and so stays one argument.
std::string quoted_unless_quoted(const std::string& text) {
  return text.find('"') == std::string::npos ? "\"" + text + "\"" : text;
}

// The failure code of an opening through xdg-open, nothing on success. Its
// exit codes: 2 a named file does not exist, 3 a required tool is missing,
// 4 the action failed (no application took the item).
std::optional<int> open_failure(const std::string& item) {
  const platform::TOpenResult r = platform::Open_With_Default_Application(item);
  // A failed start has no exit status to judge, so it is handled first: lack of memory keeps its
  // own text, and every other cause reads as a missing association.
  if (r.start_error != 0) return r.start_error == ENOMEM ? open_no_memory : open_no_association;
  // An opening without an exit status counts as success, because nothing is known to have failed.
  if (!r.exit_status || *r.exit_status == 0) return std::nullopt;
  switch (*r.exit_status) {
    case 2:
      return open_file_not_found;
    case 3:
    case 4:
      return open_no_association;
    default:
      // Other codes pass through to open_error_text; 1, for example, gives "1: unknown shell
      // execute error."
      return *r.exit_status;
  }
}

std::string open_error_text(int code, const std::string& item) {
  switch (code) {
    case 0:
    case 8:
      return "Not enough memory or resources to open the file.";
    case 2:
      return "File not found. File = " + item;
    case 3:
      return "File path not found.";
    case 5:
      return "File access denied.";
    case 11:
      return "Invalid application.";
    case 26:
      return "A file sharing violation has occurred.";
    case 27:
    case 31:
      return "Invalid or missing file association.";
    default:
      return std::to_string(code) + ": unknown shell execute error.";
  }
}

}  // namespace

void Run_Process(const std::string& command_line, const std::string& folder, bool wait) {
  run_arguments(platform::Split_Command_Line(command_line), folder, wait);
}

void Run_Command_Line(const std::string& command_line) {
  run_arguments_reporting(platform::Split_Command_Line(command_line));
}

// The two parts are joined into one line that Run_Command_Line splits again, so the quotes are
// what keeps blanks inside a part.
void Run_Quoted_Command(const std::string& program, const std::string& argument) {
  Run_Command_Line(quoted_unless_quoted(program) + " " + quoted_unless_quoted(argument));
}

bool Run_As_Administrator(const std::string& program, const std::string& parameters, std::string& error_text) {
  // program is one element of the list, so blanks in its path need no quotes; parameters is split
  // and does need them around an argument with blanks.
  std::vector<std::string> arguments{"pkexec", program};
  for (auto& p : platform::Split_Command_Line(parameters)) arguments.push_back(std::move(p));
  const platform::TSpawnResult started = platform::Start_Process(arguments);
  if (started.error != 0) {
    error_text = platform::System_Error_Message(started.error);
    return false;
  }
  // The call blocks until the user has answered and the program has ended. ECANCELED and EACCES
  // are used just for their system message.
  switch (platform::Wait_Process(started.pid)) {
    case pkexec_dismissed:
      error_text = platform::System_Error_Message(ECANCELED);
      return false;
    case pkexec_not_authorised:
      error_text = platform::System_Error_Message(EACCES);
      return false;
    default:
      // True means that the program was started with the rights, not that it succeeded: an exit
      // status of 1 also comes here.
      return true;
  }
}

void Open_Document(const std::string& item) {
  if (const auto failure = open_failure(item))
    Show_Error_Task_Dialog("Unable to load \"" + item + "\"", open_error_text(*failure, item));
}

void Shell_Open(const std::string& item) {
  if (const auto failure = open_failure(item))
    Show_Error_Task_Dialog("Hyperlink Error", open_error_text(*failure, item));
}

void Open_In_Text_Editor(const std::string& file_name) {
  // Applications are tried in the order given, and one whose entry yields no command is passed
  // over. The first with a command is final: if it fails to start, "Run Error" is shown and no
  // other is tried.
  for (const auto& id : platform::Applications_For_Mime_Type("text/plain")) {
    const auto command = platform::Desktop_Entry_Command(platform::Find_Desktop_File(id), file_name);
    if (!command.empty()) {
      run_arguments_reporting(command);
      return;
    }
  }
  Show_Error_Task_Dialog("Failed for ASSOCSTR_EXECUTABLE", "No application is set to open plain text files.");
}

bool Extension_Is_Registered(const std::string& extension) {
  // Upper-casing a copy first lets ".exe" meet the ".EXE" test. Mime_Type_Of_Extension is
  // therefore handed upper case and has to accept it.
  std::string key = extension;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key == ".EXE") key = ".COM";
  return !platform::Applications_For_Mime_Type(platform::Mime_Type_Of_Extension(key)).empty();
}

// initial_memory_load is the percentage the caller noted at start; it is only printed and
// subtracted here.
std::string Memory_Status_Report(int initial_memory_load) {
  int error = 0;
  const auto status = platform::Memory_Status(&error);
  if (!status) {
    Report_Run_Information(platform::System_Error_Message(error));
    return {};
  }
  const auto percent = [](int value) { return std::to_string(value) + "%"; };
  // The order of the rows is the order of the report. With 40 at start and a load of 55 now, it
  // shows 45% available, 55% in use and a loss of 15%; the loss is negative when the load has
  // fallen.
  const std::pair<const char*, std::string> lines[] = {
      {"Available Memory", percent(100 - status->memory_load)},
      {"Percent of Memory in Use", percent(status->memory_load)},
      {"Total Physical Memory", Byte_Size_Text(status->total_physical)},
      {"Available Physical Memory", Byte_Size_Text(status->available_physical)},
      {"Total Size of Paging File", Byte_Size_Text(status->total_paging)},
      {"Available Portion of Paging File", Byte_Size_Text(status->available_paging)},
      {"Total Size of Virtual Space", Byte_Size_Text(status->total_virtual)},
      {"Available Portion of Virtual Space", Byte_Size_Text(status->available_virtual)},
      {"Initial Memory Load", percent(initial_memory_load)},
      {"Memory Loss", percent(status->memory_load - initial_memory_load)},
  };
  std::string report;
  for (const auto& [name, value] : lines) report += std::string(name) + " = " + value + "\n";
  return report;
}

std::string Get_Windows_User_Name() { return platform::User_Name(); }

std::string Get_Computer_Name() { return platform::Computer_Name(); }

// Linux window systems never replace a busy window by a stand-in, so there is
// nothing to switch off.
void Disable_Window_Ghosting() {}
