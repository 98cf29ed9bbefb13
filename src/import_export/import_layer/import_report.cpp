#include "import_export/import_layer/import_report.h"

#include <filesystem>

#include "core/message_boxes.h"
#include "core/project_file_names.h"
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


std::string count_of_rows(std::size_t count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

}  // namespace

std::string Some_Of(const std::vector<std::string>& items, std::size_t shown) {
  std::string text;
  for (std::size_t k = 0; k < items.size() && k < shown; ++k) text += (k ? "; " : "") + items[k];
  if (items.size() > shown) text += "; and " + std::to_string(items.size() - shown) + " more";
  return text;
}

void Log_Import_Entry(TErrorSeverity severity, const std::string& caption, const std::string& text,
                      std::unique_ptr<TErrorObj>* own) {
  try {
    if (ErrorObj) {
      // A run's reporter that only shows its messages keeps them in its log
      // too from now on: an import names every outcome there. It is not
      // switched back, since opening the log again would move this entry
      // aside as an earlier run's.
      if (ErrorObj->Mode() == elmScreen) ErrorObj->SetMode(elmScreenAndFile);
      else if (ErrorObj->Mode() == elmNone) ErrorObj->SetMode(elmFile);
      if (severity > esLow) ++ErrorObj->ErrorCount;
      ErrorObj->LogError(severity, caption, text);
      return;
    }
    // No run keeps a log (a file refused before its import began): the
    // entry starts the project's log anew, as an import's own log does.
    std::unique_ptr<TErrorObj> single;
    std::unique_ptr<TErrorObj>& log = own ? *own : single;
    if (!log) {
      const std::string folder = Current_Project_Folder();
      if (folder.empty()) return;
      log = std::make_unique<TErrorObj>((std::filesystem::path(folder) / "ImportError.log").string());
      log->SetMode(elmFile);
    }
    log->LogError(severity, caption, text);
  } catch (const std::exception& error) {
    // A log that cannot be written must not hide the import's own message.
    Zardoz_Error(error.what());
  }
}

TImportReport::TImportReport(std::string file) : m_file(std::move(file)) {}

void TImportReport::log(TErrorSeverity severity, const std::string& caption, const std::string& text) {
  Log_Import_Entry(severity, caption, text, &m_own_log);
}

void TImportReport::Nothing_Imported(const std::string& reason) {
  const bool stopped = !reason.empty() && (reason.back() == '.' || reason.back() == '?');
  const std::string text = reason + (stopped ? " " : ". ") + "Nothing was imported.";
  log(esError, "Import refused", text + all_rows(m_bad_rows));
  Report_Run_Error("Import refused", text + shown_rows(m_bad_rows, Rows_Shown));
}

void TImportReport::Rows_Skipped() {
  if (m_bad_rows.empty()) return;
  const std::string text = count_of_rows(m_bad_rows.size()) + " of " + Import_File_Name(m_file) +
                           " could not be read and " + (m_bad_rows.size() == 1 ? "was" : "were") +
                           " skipped; the other rows were imported:";
  log(esWarning, "Rows skipped", text + all_rows(m_bad_rows));
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Rows skipped";
  request.text = text + shown_rows(m_bad_rows, Rows_Shown);
  Report_Run_Request(request);
}

void TImportReport::Warning(const std::string& caption, const std::string& text) {
  log(esWarning, caption, text);
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = caption;
  request.text = text;
  Report_Run_Request(request);
}

void TImportReport::Note(const std::string& caption, const std::string& text) {
  log(esInformation, caption, text);
  Zardoz_Log_Line(caption + ": " + text);
}
