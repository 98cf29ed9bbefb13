#pragma once

// Scripts of the analysis commands run by the built program on a datasheet
// in a project folder, and what they leave read back: the datasheet as the
// program exports it to text, report files split into lines.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool_batch_fixture.h"

namespace analysis_test {

inline std::vector<std::string> File_Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> Split_Tabs(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

class AnalysisBatchTest : public tool_test::ToolBatchTest {
 protected:
  // The script's lines, then the datasheet exported without titles to
  // Sheet.txt; the exported rows split at the tabs.
  std::vector<std::vector<std::string>> run_and_export(const std::string& lines, std::string* errors = nullptr,
                                                       int* exit_code = nullptr) {
    const ov_test::batch_run result =
        run("0 100 10 0 100 10 0 100 10", lines +
                                               "DEFINE: EXPORT_TXT REPORT_NAME Sheet.txt\r\n"
                                               "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\r\n"
                                               "DEFINE: EXPORT_TXT DELIMITER 9\r\nEXECUTE: tv_2_txt\r\n");
    if (errors) *errors = result.errors;
    if (exit_code) *exit_code = result.exit_code;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : File_Lines(site / "Sheet.txt")) rows.push_back(Split_Tabs(line));
    return rows;
  }
};

}  // namespace analysis_test
