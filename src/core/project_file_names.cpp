#include "core/project_file_names.h"

#include "core/program_variables.h"
#include "core/text_utilities.h"

namespace {

TProjectFolderSource folder_source = nullptr;

std::string without_trailing_separators(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

void Set_Project_Folder_Source(TProjectFolderSource source) { folder_source = source; }

std::string Current_Project_Folder() {
  return folder_source ? without_trailing_separators(folder_source()) : std::string();
}

bool Has_Folder_Part(const std::string& file_name) { return file_name.find_first_of("/\\") != std::string::npos; }

void Strip_Project_Folder(std::string& file_name) {
  const std::string project = Current_Project_Folder();
  const auto separator = file_name.find_last_of("/\\");
  if (project.empty() || separator == std::string::npos) return;
  if (Texts_Equal(without_trailing_separators(file_name.substr(0, separator + 1)), project, false))
    file_name.erase(0, separator + 1);
}

std::string GetVarFileName(const std::string& section, const std::string& name, const std::string& default_value) {
  std::string value = GetVarString(section, name, default_value);
  if (value.empty()) value = default_value;
  const std::string project = Current_Project_Folder();
  if (section != "SYS" && !value.empty() && !Has_Folder_Part(value) && !project.empty()) value = project + "/" + value;
  return value;
}

void SetVarFileName(const std::string& section, const std::string& name, const std::string& value) {
  std::string stored = value;
  if (section != "SYS") Strip_Project_Folder(stored);
  SetVarString(section, name, stored);
}
