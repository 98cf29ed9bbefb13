#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/dialog_types.h"

// The run log: a text file that records every progress line and message of a
// run, each entry with the clock time and the time since the previous entry.
// Each entry is written to the file at once, without a buffer, so that it is
// complete even when the program ends abruptly; a file removed or replaced
// during the run is made anew at its path for the next entry. Entries from several threads are written
// one after the other, never interleaved.
//
// Layout: a header of five lines (the date and time of creation, ": log
// created for: " and the program file; an empty line; two legend lines; a
// rule of 58 "-"), then per entry the first line of the message as
//   hh:mm:ss - h:mm:ss:zzz: text
// and every further line indented by 26 blanks.

// The clock of the log: the local date-time now (days since 30 December
// 1899, see core/date_time.h). Replaceable so that tests control the times;
// nullptr restores the system clock.
using TRunLogClock = double (*)();
void Set_Run_Log_Clock(TRunLogClock clock);
double Run_Log_Now();

// The lines of a message, split at CR LF, LF or CR; a final line break does
// not start another line, and an empty text has no lines.
std::vector<std::string> Split_Message_Lines(const std::string& text);

// "WARNING: ", "ERROR: " or "INFO: " (nothing for a confirmation), the
// message, and " (<number>)" when the number is above 0.
std::string Typed_Log_Text(TMsgDlgType type, const std::string& message, int number);

// Two programs running at once (two instances on one project) must not
// start each other's log anew: a log holds a lock on its file while it
// lives, and a log whose file is held by another program takes the first
// free name of "<name>_2<extension>", "<name>_3<extension>" ... instead, so
// the first program keeps the file its path names and the others write one
// file each beside it.
class TRunLog {
 public:
  // An empty path makes Init choose a new temporary file whose name begins
  // with "OV_".
  explicit TRunLog(std::string path = {});
  ~TRunLog();
  TRunLog(const TRunLog&) = delete;
  TRunLog& operator=(const TRunLog&) = delete;

  // Creates the log's folder with its missing parents, takes the file (see
  // above) and writes it anew with the header. False with the reason in
  // error_text when the header cannot be written; false with an empty
  // error_text when the folder cannot be made (nothing written). The log
  // counts as created either way.
  bool Init(std::string& error_text);
  bool Created() const { return m_created; }
  std::string Path() const;

  // One entry; nothing for an empty path or a text without lines. File
  // errors are ignored.
  void Log_Message(const std::string& text);
  void Log_Message(TMsgDlgType type, const std::string& message, int number);

 private:
  // Holds the lock on the file from the first Init on.
  void take_file();
  // Writes an entry at the end of the file (made anew when it is gone).
  void append(const std::string& entry);

  mutable std::mutex m_mutex;
  std::string m_path;
  int m_lock = -1;
  int m_append = -1;  // the file, open for appending from the first entry on
  bool m_created = false;
  double m_previous = 0;  // time of the previous entry
};
