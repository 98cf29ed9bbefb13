#include "commands/menu_inspection.h"

#include <algorithm>
#include <filesystem>

#include "commands/command_services.h"
#include "commands/menu_table.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"

namespace {

std::string squeezed_upper(const std::string& line) {
  std::string text;
  for (const char c : line)
    if (c != ' ') text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool declares_nothing(const std::string& line) {
  return line.empty() || contains(line, "BLANK,") || contains(line, "SPECIAL,") || contains(line, "IMBED,") ||
         contains(line, "DOWNLOAD") || contains(line, "INCOL") || contains(line, "OUTCOL") || line == "END" ||
         line.front() == ':' || (contains(line, "<") && contains(line, ">")) ||
         (contains(line, "[") && contains(line, "]"));
}

// "SECTION,KEY" of a node line: the fields after the fourth comma, up to the
// second comma after that.
std::string section_and_key(std::string line) {
  for (int i = 0; i < 4; ++i) {
    const auto comma = line.find(',');
    if (comma == std::string::npos) break;
    line.erase(0, comma + 1);
  }
  const auto first = line.find(',');
  if (first != std::string::npos) {
    const auto second = line.find(',', first + 1);
    if (second != std::string::npos) line.erase(second);
  }
  return line;
}

}  // namespace

std::string Inspect_Menus() {
  const std::string table = TMenuTable::Table_File_Name();
  const std::vector<std::string> lines = Read_Text_File_Lines(table);
  struct TRecord {
    std::string pair;
    std::size_t line;
  };
  std::vector<TRecord> records;
  std::string previous;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const std::string line = squeezed_upper(lines[number]);
    if (declares_nothing(line)) continue;
    if (!contains(line, ",")) ShowMessage("Something I cannot handle = \"" + line + "\"");
    const std::string pair = section_and_key(line);
    if (pair != previous) records.push_back({pair, number});
    previous = pair;
  }
  // Line numbers of one pair in numeric order: sorted as text, line 21 would
  // come before line 4 and hide that duplicate.
  std::sort(records.begin(), records.end(),
            [](const TRecord& a, const TRecord& b) { return a.pair != b.pair ? a.pair < b.pair : a.line < b.line; });

  std::string report = "Possible Duplicates:\r\n\r\n";
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].pair != records[i - 1].pair || records[i].line - records[i - 1].line <= 15) continue;
    std::string shown = std::to_string(records[i].line);
    if (shown.size() < 5) shown.insert(0, 5 - shown.size(), ' ');
    report += shown + ": " + records[i].pair + "\r\n";
  }
  // The program's tables folder belongs to the installation (and may not be
  // writable); the report is the user's, so it goes to the project.
  const std::string file_name = (std::filesystem::path(Current_Project_Folder()) / "Menu_Test_Results.txt").string();
  Save_File_Safely(file_name, report);
  // A script run has no desktop to show the report on; it names the file.
  if (DNA && DNA->Batch_Mode()) {
    Zardoz_Information("The menu check was written to " + file_name + ".");
    return file_name;
  }
  if (const auto& open = Command_Services().Open_Document)
    open(file_name);
  else
    Open_Document(file_name);
  return file_name;
}
