#include "core/program_information.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <thread>

#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/system_info.h"

namespace {

std::string now_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string operating_system_text() {
  utsname name{};
  if (::uname(&name) != 0) return {};
  return std::string(name.sysname) + " " + name.release + " (" + name.machine + ")";
}

std::string memory_text() {
  const auto status = platform::Memory_Status();
  if (!status) return {};
  return std::to_string(status->memory_load) + "% of " + Byte_Size_Text(status->total_physical) + " in use";
}

void add_item(std::string& report, const char* label, const std::string& value) {
  if (!value.empty()) report += std::string(label) + value + "\n";
}

}  // namespace

std::string Diagnostics_Report_Text(const std::string& heading) {
  std::string report;
  report.reserve(5000);
  add_item(report, "date/time        : ", now_text());
  add_item(report, "operating system : ", operating_system_text());
  add_item(report, "memory           : ", memory_text());
  char process_id[32];
  std::snprintf(process_id, sizeof process_id, "$%x", static_cast<unsigned>(::getpid()));
  add_item(report, "process id       : ", process_id);
  if (DNA) report += "Orvane " + DNA->Orvane_Exe_Version() + "\n";
  if (::geteuid() == 0) report += "The current user has admin rights\n";
  report += "\n\n";
  if (!(DNA && DNA->Diag)) {
    if (!heading.empty()) report += heading + "\n\n";
    report += "\n";
  }
  if (DNA) report += DNA->FolderReport();
  return report;
}

std::string Diagnostics_Report_Path() {
  if (!DNA) return {};
  return DNA->Documents_Folder + "OvDiagReport.txt";
}

void Show_Diagnostics_Report(const std::string& heading, bool show) {
  try {
    const std::string report = Diagnostics_Report_Text(heading);
    if (show) {
      const std::string file = Make_Temp_File_Name_Ext("Diagnostic Report", ".txt");
      Save_File_Safely(file, report);
      Show_Text_File(file);
    } else {
      Save_File_Safely(Diagnostics_Report_Path(), "\xEF\xBB\xBF" + report);
    }
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
}

int Get_Processor_Count(bool quiet) {
  const unsigned count = std::thread::hardware_concurrency();
  if (count > 0) return static_cast<int>(count);
  if (!quiet)
    Show_Error_Task_Dialog(
        "Failed To Find The Number of Processors (CPU's)",
        "Some modeling routines are multi-threaded and can benefit from using multiple CPU's.  You can override the "
        "default setting of 1 CPU from the Tools | Preferences menu.\r\nWARNING: Specifying more CPU's than are "
        "actually available will slow the processing. ");
  return 1;
}
