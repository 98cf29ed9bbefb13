/*
 * Writes a crash report to one text file in the configuration folder, by two routes. The signal
 * and terminate handlers use only the path and header that Update_Crash_Report_Context copied into
 * fixed buffers, and write nothing while the path is empty. Write_Crash_Report serves ordinary
 * code, gathers the header afresh and saves the same layout to the same file.
 */
#include "shell/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>

#include "core/program_environment.h"
#include "core/safe_save.h"
#include "database/global_obj.h"

namespace {

constexpr const char* Report_File_Name = "Orvane_Crash_Report.txt";
constexpr int Fatal_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What a signal handler writes, copied beforehand because a handler may not
// allocate or take locks.
char report_path[4096] = {};
char report_header[8192] = {};
// Set once a report of the ending has been written, so that the abort that
// follows the terminate handler does not write over it.
volatile std::sig_atomic_t report_written = 0;
std::mutex context_mutex;

// Cuts text that does not fit: a 4096-byte target keeps at most 4095 bytes and the terminator. The
// size must be at least 1, or size - 1 would wrap around.
void copy_text(char* target, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(target, text.data(), length);
  target[length] = '\0';
}

std::string header_text() {
  std::string header = "Orvane16 crash report\n";
  header += "version info: ";
  // Before a project object exists the version comes from the program environment; with neither,
  // the value stays blank but its line remains.
  if (GlobalObj)
    header += GlobalObj->VersionStr();
  else if (DNA)
    header += DNA->Orvane_Exe_Version();
  header += "\nproject: ";
  if (GlobalObj) header += GlobalObj->project_folder();
  header += "\n";
  return header;
}

void write_all(int file, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // A write may take only part of the text: if 60 of 100 bytes go out, the next round starts at
    // byte 60 with 40 left. An error ends the loop quietly.
    const ssize_t written = ::write(file, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Only async-signal-safe calls: open, write, backtrace_symbols_fd, close.
void write_report_from_handler(const char* reason) {
  if (report_path[0] == '\0') return;
  const int file = ::open(report_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  write_all(file, report_header);
  write_all(file, "reason: ");
  write_all(file, reason);
  write_all(file, "\nbacktrace:\n");
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, file);
  ::close(file);
}

// Returns string literals, so the handler needs no allocation to name the signal.
const char* signal_reason(int signal_number) {
  switch (signal_number) {
    case SIGSEGV:
      return "fatal signal SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "fatal signal SIGBUS (bus error)";
    case SIGFPE:
      return "fatal signal SIGFPE (arithmetic error)";
    case SIGILL:
      return "fatal signal SIGILL (illegal instruction)";
    case SIGABRT:
      return "fatal signal SIGABRT (abort)";
    default:
      return "fatal signal";
  }
}

void on_fatal_signal(int signal_number) {
  if (!report_written) {
    // Set before writing, so a different fatal signal raised by the report code skips straight to
    // the default action.
    report_written = 1;
    write_report_from_handler(signal_reason(signal_number));
  }
  // The signal is blocked while its handler runs, so the raised one takes effect on return and the
  // process ends with the original signal as its status.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void on_terminate() {
  std::string reason = "std::terminate was called";
  // Null when terminate was called without an exception, for example by destroying a joinable
  // thread; the general reason then stands.
  if (const std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (const std::exception& failure) {
      reason = std::string("an exception no code caught: ") + failure.what();
    } catch (...) {
      reason = "an exception of an unknown type that no code caught";
    }
  }
  if (!report_written) {
    report_written = 1;
    write_report_from_handler(reason.c_str());
  }
  // Keeps abort from entering on_fatal_signal again.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

std::string Crash_Report_Path() {
  if (!DNA || DNA->Orvane_Config_Folder.empty()) return {};
  return (std::filesystem::path(DNA->Orvane_Config_Folder) / Report_File_Name).string();
}

void Install_Crash_Handlers() {
  // The first backtrace loads the unwinder, which allocates; a handler must
  // find it loaded.
  void* frames[2];
  ::backtrace(frames, 2);
  struct sigaction action {};
  action.sa_handler = &on_fatal_signal;
  sigemptyset(&action.sa_mask);
  // The handler is dropped on entry, so the same fault inside it ends the process instead of
  // looping.
  action.sa_flags = SA_RESETHAND;
  for (const int signal_number : Fatal_Signals) ::sigaction(signal_number, &action, nullptr);
  std::set_terminate(&on_terminate);
}

// Call it again after the project or configuration folder changes, because the handlers see only
// the last copy. The lock keeps two updates from mixing; the handlers do not take it.
void Update_Crash_Report_Context() {
  std::lock_guard lock(context_mutex);
  copy_text(report_path, sizeof report_path, Crash_Report_Path());
  copy_text(report_header, sizeof report_header, header_text());
}

// Leaves report_written alone, so a crash later in the run still writes its own report over this
// one.
bool Write_Crash_Report(const std::string& reason) {
  const std::string path = Crash_Report_Path();
  if (path.empty()) return false;
  std::string report = header_text() + "reason: " + reason + "\nbacktrace:\n";
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  if (char** names = ::backtrace_symbols(frames, count)) {
    for (int i = 0; i < count; ++i) report += std::string(names[i]) + "\n";
    // The names and their array are one allocation, so a single free releases both.
    std::free(names);
  }
  try {
    Save_File_Safely(path, report);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
