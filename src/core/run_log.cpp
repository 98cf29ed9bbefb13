/*
 * Writes the run log: Init picks the file, locks it and writes the header, then each Log_Message
 * splits its text, works out the time since the previous entry and appends the result. The file is
 * held through two descriptors, m_lock for the flock and m_append for the entries, both -1 until
 * opened and closed in the destructor. m_mutex covers the path, the descriptors and m_previous, so
 * take_file and append count on their caller holding it. The times come from current_clock, which
 * all logs share.
 */
#include "core/run_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "platform/known_folders.h"

namespace {

constexpr long long Milliseconds_Per_Day_run_log = 86'400'000;

double system_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  double date = 0, time = 0;
  Try_Encode_Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  // tm_sec can be 60 in a leap second, so it is held at 59.
  Try_Encode_Time(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(now.tv_nsec / 1'000'000),
                  time);
  return Combine_Date_Time(date, time);
}

TRunLogClock current_clock = &system_now;

std::string creation_text(double now) {
  const TFormatSettings& local = Local_Format_Settings();
  return Date_To_Short_Text(now, local) + " " + Time_To_Long_Text(now, local);
}

}  // namespace

void Set_Run_Log_Clock(TRunLogClock clock) { current_clock = clock ? clock : &system_now; }

double Run_Log_Now() { return current_clock(); }

std::vector<std::string> Split_Message_Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    // CR LF is stepped over as one break, so "a\r\n\r\nb" gives "a", "" and "b" rather than extra
    // empty lines.
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string Typed_Log_Text(TMsgDlgType type, const std::string& message, int number) {
  std::string text;
  switch (type) {
    case mtWarning:
      text = "WARNING: ";
      break;
    case mtError:
      text = "ERROR: ";
      break;
    case mtInformation:
      text = "INFO: ";
      break;
    case mtConfirmation:
      break;
  }
  text += message;
  if (number > 0) text += " (" + std::to_string(number) + ")";
  return text;
}

TRunLog::TRunLog(std::string path) : m_path(std::move(path)) {}

TRunLog::~TRunLog() {
  if (m_append >= 0) ::close(m_append);
  if (m_lock >= 0) ::close(m_lock);
}

namespace {

// Whether the descriptor still writes the file that the path names.
bool writes_file_at(int fd, const std::string& path) {
  struct stat open_file {}, named {};
  // Device and inode together identify a file, so another file put at the same path is noticed; a
  // removed one makes stat fail and also gives false.
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
         open_file.st_ino == named.st_ino;
}

}  // namespace

void TRunLog::append(const std::string& entry) {
  // The file stays open from one entry to the next; one removed or replaced
  // meanwhile is made anew at the path, as opening it for each entry did.
  if (m_append >= 0 && !writes_file_at(m_append, m_path)) {
    ::close(m_append);
    m_append = -1;
  }
  // O_APPEND puts each write at the current end even after Init has truncated the file. A file
  // made here starts with the entry itself, since Init alone writes the header.
  if (m_append < 0) m_append = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (m_append < 0) return;
  // Straight to the file, without a buffer of our own: what was logged is
  // in the file however the program ends.
  std::size_t written = 0;
  while (written < entry.size()) {
    // One write may take only part of the entry, so the loop carries on from what was written. An
    // interrupted call is repeated; any other failure drops the rest.
    const ssize_t n = ::write(m_append, entry.data() + written, entry.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

void TRunLog::take_file() {
  // A later Init keeps the file already locked.
  if (m_lock >= 0) return;
  const std::filesystem::path wanted(m_path);
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path candidate = wanted;
    if (n > 1)
      candidate =
          wanted.parent_path() / (wanted.stem().string() + "_" + std::to_string(n) + wanted.extension().string());
    // Opened without O_TRUNC: until the lock is gained this may be another program's log, whose
    // content must survive. Names derive from the wanted path each time, so run.log is followed by
    // run_2.log, then run_3.log.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // the write of the header reports why
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      m_lock = fd;
      m_path = candidate.string();
      return;
    }
    ::close(fd);
  }
}

std::string TRunLog::Path() const {
  std::lock_guard lock(m_mutex);
  return m_path;
}

bool TRunLog::Init(std::string& error_text) {
  std::lock_guard lock(m_mutex);
  error_text.clear();
  m_created = true;
  if (m_path.empty()) m_path = Make_System_Temp_File_Name("OV_");
  if (m_path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) return false;
  }
  // Must come before the truncating open below: it may change m_path, and truncating first would
  // wipe a log that another program holds.
  take_file();
  const double now = current_clock();
  std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
  if (file) {
    file << creation_text(now) << ": log created for: " << platform::Executable_Path().string() << "\n"
         << "\n"
         << "time (hours:minutes:seconds) -\n"
         << "elapsed time (hours:minutes:seconds:milliseconds): message\n"
         << std::string(58, '-') << "\n";
    // Flushed so that a failed write shows in the stream's state before the test below, not unseen
    // when the stream closes.
    file.flush();
  }
  if (!file) {
    error_text = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  m_previous = now;
  return true;
}

void TRunLog::Log_Message(const std::string& text) {
  const std::vector<std::string> lines = Split_Message_Lines(text);
  std::lock_guard lock(m_mutex);
  if (m_path.empty() || lines.empty()) return;
  const double now = current_clock();
  // Clock values are in days, so a difference of 0.5 is 43,200,000 ms. A clock set back counts as
  // 0, and whole days are dropped: 25 hours shows as 1:00:00:000.
  long long elapsed = std::llround((now - m_previous) * static_cast<double>(Milliseconds_Per_Day_run_log));
  if (elapsed < 0) elapsed = 0;
  elapsed %= Milliseconds_Per_Day_run_log;
  m_previous = now;
  const TDateTimeParts clock = Decode_Date_Time(now);
  // An elapsed 3,723,004 ms is written as 1:02:03:004.
  std::string entry = Format_Text_Settings(US_Format_Settings(), "%.2d:%.2d:%.2d - %d:%.2d:%.2d:%.3d: %s\n", clock.Hour,
                                           clock.Minute, clock.Second, elapsed / 3'600'000, elapsed / 60'000 % 60,
                                           elapsed / 1000 % 60, elapsed % 1000, lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) entry += std::string(26, ' ') + lines[i] + "\n";
  append(entry);
}

void TRunLog::Log_Message(TMsgDlgType type, const std::string& message, int number) {
  Log_Message(Typed_Log_Text(type, message, number));
}
