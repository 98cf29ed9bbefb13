#include "core/memo_file.h"

#include <filesystem>

#include "core/program_environment.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"

TMemoResult Read_Memo_Block(const std::string& file_path, const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_path, error)) return TMemoResult::No_File;
  const std::vector<std::string> file_lines = Read_Text_File_Lines(file_path);
  const std::string opening = "<" + name + ">";
  const std::string closing = "</" + name + ">";
  auto line = file_lines.begin();
  while (line != file_lines.end() && *line != opening) ++line;
  if (line == file_lines.end()) return TMemoResult::Missing_Opening;
  for (++line; line != file_lines.end(); ++line) {
    if (*line == closing) return TMemoResult::Found;
    lines.push_back(*line);
  }
  return TMemoResult::Missing_Closing;
}

std::string Memo_File_Path() {
  if (!DNA) throw EOvError("The program environment has not been made yet");
  return (std::filesystem::path(DNA->Orvane_Tables_Folder) / "memos.txt").string();
}

std::string Memo_Problem_Text(TMemoResult result, const std::string& file_path, const std::string& name) {
  switch (result) {
    case TMemoResult::Missing_Opening: return "Unable to locate <" + name + "> in " + file_path + ".";
    case TMemoResult::Missing_Closing: return "Unable to locate </" + name + "> in " + file_path + ".";
    default: return {};
  }
}

void Load_Memo_Text(std::vector<std::string>& memo, const std::string& name) {
  const std::string path = Memo_File_Path();
  const std::string problem = Memo_Problem_Text(Read_Memo_Block(path, name, memo), path, name);
  if (!problem.empty()) Zardoz_Error(problem);
}
