#include "import_export/import_layer/import_report.h"

#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/import_rows.h"

namespace {

// The rows of a list as a message shows them: the first ones and what is left.
std::string shown_rows(const std::vector<std::string>& rows, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < rows.size() && i < most; ++i) text += "\n" + rows[i];
  if (rows.size() > most)
    text += "\n... and " + std::to_string(rows.size() - most) + " more (every row is in ImportError.log)";
  return text;
}

std::string all_rows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "\r\n" + row;
  return text;
}

// Into the log only: the user is told through the message interface, so
// that a script's stderr carries each message once.
void log_entry(TErrorSeverity severity, const std::string& caption, const std::string& text) {
  if (!ErrorObj) return;
  if (severity > esLow) ++ErrorObj->ErrorCount;
  ErrorObj->LogError(severity, caption, text);
}

std::string count_of_rows(std::size_t count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

}  // namespace

TImportReport::TImportReport(std::string file) : m_file(std::move(file)) {}

void TImportReport::Nothing_Imported(const std::string& reason) {
  const bool stopped = !reason.empty() && (reason.back() == '.' || reason.back() == '?');
  const std::string text = reason + (stopped ? " " : ". ") + "Nothing was imported.";
  log_entry(esError, "Import refused", text + all_rows(m_bad_rows));
  Report_Run_Error("Import refused", text + shown_rows(m_bad_rows, Rows_Shown));
}

void TImportReport::Rows_Skipped() {
  if (m_bad_rows.empty()) return;
  const std::string text = count_of_rows(m_bad_rows.size()) + " of " + Import_File_Name(m_file) +
                           " could not be read and " + (m_bad_rows.size() == 1 ? "was" : "were") +
                           " skipped; the other rows were imported:";
  log_entry(esWarning, "Rows skipped", text + all_rows(m_bad_rows));
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Rows skipped";
  request.text = text + shown_rows(m_bad_rows, Rows_Shown);
  Report_Run_Request(request);
}

void TImportReport::Warning(const std::string& caption, const std::string& text) {
  log_entry(esWarning, caption, text);
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = caption;
  request.text = text;
  Report_Run_Request(request);
}

void TImportReport::Note(const std::string& caption, const std::string& text) {
  log_entry(esInformation, caption, text);
  Zardoz_Log_Line(caption + ": " + text);
}
