#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "import_export/exchange/error_obj.h"

// The one channel through which an import tells the user what came of a
// file. Every message goes to the import log ImportError.log (the reporter
// ErrorObj of the run, when there is one) and to the user: in the window as
// a message box, in a script on stderr with the script's name and line,
// where an error also makes the script fail. A long list is shown with its
// first rows and the count, and kept whole in the log.
class TImportReport {
 public:
  explicit TImportReport(std::string file);

  const std::string& File() const { return m_file; }

  // A row that cannot be read, as Bad_Row_Text (row_validation.h) words it.
  void Add_Bad_Row(std::string text) { m_bad_rows.push_back(std::move(text)); }
  const std::vector<std::string>& Bad_Rows() const { return m_bad_rows; }

  // Nothing of the file was imported, and why; with the bad rows when they
  // are the reason. Shown as an error.
  void Nothing_Imported(const std::string& reason);
  // The bad rows were left out and the rest imported: each of them and
  // their count, shown as a warning.
  void Rows_Skipped();
  // A problem that did not stop the import, shown as a warning.
  void Warning(const std::string& caption, const std::string& text);
  // A line for the import log and the run log only.
  void Note(const std::string& caption, const std::string& text);

  // How many rows of a list a message shows; the log holds them all.
  static constexpr std::size_t Rows_Shown = 20;

 private:
  void log(TErrorSeverity severity, const std::string& caption, const std::string& text);
  std::string m_file;
  std::vector<std::string> m_bad_rows;
  // The project's log this report started when no import ran one: every
  // entry of the report goes to it, so that they stay together.
  std::unique_ptr<TErrorObj> m_own_log;
};

// The first `shown` of the items joined by "; ", followed by "; and 3 more"
// when there are more: a report names what it can without running on.
std::string Some_Of(const std::vector<std::string>& items, std::size_t shown);

// One entry of the import log ImportError.log, not shown: the log of the
// running import (ErrorObj), made to keep its messages if it only showed
// them, or, when no import runs yet (a file refused before it was opened),
// the project folder's log started anew in `own` (kept there for the
// entries after it; none: for this entry alone).
void Log_Import_Entry(TErrorSeverity severity, const std::string& caption, const std::string& text,
                      std::unique_ptr<TErrorObj>* own = nullptr);
