#include "core/program_information.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/known_folders.h"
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

TDisplayModeSource display_mode_source = nullptr;
[[maybe_unused]] const bool display_mode_slot =
    Register_Window_Slot("Display_Mode_Source", [] { return static_cast<bool>(display_mode_source); });

std::string read_first_line(const char* file) {
  std::ifstream stream(file);
  std::string line;
  std::getline(stream, line);
  return line;
}

std::string duration_text(double seconds) {
  const long long total = static_cast<long long>(seconds);
  const long long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60;
  std::string text;
  if (days > 0) text += std::to_string(days) + (days == 1 ? " day " : " days ");
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", hours, minutes, total % 60);
  return text + clock;
}

std::string system_up_time_text() {
  const std::string line = read_first_line("/proc/uptime");
  if (line.empty()) return {};
  return duration_text(std::strtod(line.c_str(), nullptr));
}

// The process's start from /proc/self/stat (field 22, clock ticks after boot).
std::string program_up_time_text() {
  const std::string stat = read_first_line("/proc/self/stat");
  const std::size_t close = stat.rfind(')');
  const std::string uptime = read_first_line("/proc/uptime");
  if (close == std::string::npos || uptime.empty()) return {};
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index)
    if (index == 22) {
      const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(::sysconf(_SC_CLK_TCK));
      return duration_text(std::strtod(uptime.c_str(), nullptr) - started);
    }
  return {};
}

std::string language_text() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

std::string processor_name() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);)
    if (line.rfind("model name", 0) == 0) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) return Trim_Text(line.substr(colon + 1));
    }
  return {};
}

std::string allocated_memory_text() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) {
      const std::uint64_t kilobytes = std::strtoull(line.c_str() + 6, nullptr, 10);
      return Byte_Size_Text(kilobytes * 1024);
    }
  return {};
}

// Each value of the report under its own guard: one that fails is left out.
template <typename Producer>
std::string guarded(Producer producer) {
  try {
    return producer();
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string Diagnostics_Report_Text(const std::string& heading) {
  std::string report;
  report.reserve(5000);
  add_item(report, "date/time        : ", now_text());
  add_item(report, "operating system : ", guarded(operating_system_text));
  add_item(report, "memory           : ", guarded(memory_text));
  add_item(report, "system language  : ", guarded(language_text));
  add_item(report, "system up time   : ", guarded(system_up_time_text));
  add_item(report, "program up time  : ", guarded(program_up_time_text));
  const std::string processor = guarded(processor_name);
  if (!processor.empty()) {
    const unsigned count = std::thread::hardware_concurrency();
    if (count <= 1)
      add_item(report, "processor        : ", processor);
    else
      report += "processors       : " + std::to_string(count) + "x " + processor + "\n";
  }
  if (display_mode_source) add_item(report, "display mode     : ", guarded(display_mode_source));
  char process_id[32];
  std::snprintf(process_id, sizeof process_id, "$%x", static_cast<unsigned>(::getpid()));
  add_item(report, "process id       : ", process_id);
  add_item(report, "allocated memory : ", guarded(allocated_memory_text));
  if (DNA) report += "Orvane " + DNA->Orvane_Exe_Version() + "\n";
  if (::geteuid() == 0) report += "The current user has admin rights\n";
  report += "\n";
  Report_COM_Registration("Orvane16.OV_OCL", true, report);
  report += "\n\n";
  if (!(DNA && DNA->Diag)) {
    if (!heading.empty()) report += heading + "\n\n";
    report += "\n";
  }
  if (DNA) report += DNA->FolderReport();
  return report;
}

bool Report_COM_Registration(const std::string& prog_id, bool report_failures, std::string& report) {
  const std::filesystem::path service =
      platform::Local_App_Data_Folder() / "dbus-1" / "services" /
      (prog_id + ".service");
  std::ifstream file(service);
  if (!file) {
    if (report_failures) report += "Registry key HKCR\\" + prog_id + "\\CLSID could not be opened.\n";
    return false;
  }
  std::string program;
  for (std::string line; std::getline(file, line);)
    if (line.rfind("Exec=", 0) == 0) program = Trim_Text(line.substr(5));
  if (program.empty()) {
    if (report_failures) report += "COM Class " + prog_id + " is not registered.\n";
    return false;
  }
  report += "COM Class " + prog_id + " is registered: " + prog_id + "\n";
  report += "  using: " + program + "\n";
  return true;
}

void Set_Display_Mode_Source(TDisplayModeSource source) { display_mode_source = source; }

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
