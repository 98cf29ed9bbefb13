#include "core/project_file_names.h"

#include <filesystem>
#include <system_error>

#include "core/file_utilities.h"
#include "core/option_read_record.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"

namespace {

TProjectFolderSource folder_source = nullptr;
[[maybe_unused]] const bool folder_source_slot =
    Register_Batch_Slot("Project_Folder_Source", [] { return static_cast<bool>(folder_source); });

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
  Note_Option_Read(section, name, value);
  return value;
}

void SetVarFileName(const std::string& section, const std::string& name, const std::string& value) {
  std::string stored = value;
  if (section != "SYS") Strip_Project_Folder(stored);
  SetVarString(section, name, stored);
}

std::string ListVarFileName(const std::vector<std::string>& list, const std::string& name,
                            const std::string& default_value) {
  std::string value = ListVarString(list, name, default_value);
  const std::string project = Current_Project_Folder();
  if (!value.empty() && !Has_Folder_Part(value) && !project.empty()) value = project + "/" + value;
  return value;
}

std::string Project_Grid_File_Name(const std::string& name, const std::string& suffix) {
  const std::string prefix = DNA ? DNA->UserPrefix() : std::string();
  std::string folder = Current_Project_Folder() + "/";
  if (!prefix.empty()) folder += prefix + "_";
  return folder + Make_Safe_File_Name(std::string(), name, suffix, "OvGrd");
}

std::string Preview_Picture_File(const std::string& folder, const std::string& file_name) {
  return (std::filesystem::path(folder) / "System" / "Previews" / (file_name + ".preview.jpg")).string();
}

void Resolve_Project_Subfolder(std::string& folder) {
  const std::string project = Current_Project_Folder();
  folder = without_trailing_separators(folder);
  if (!folder.empty() && !Has_Folder_Part(folder) && !project.empty()) folder = project + "/" + folder;
}

void Apply_User_Prefix() {
  if (!DNA) return;
  const std::string prefix = DNA->Global_INI ? GetVarString("SYS", "USER_PREFIX", std::string()) : std::string();
  const std::string project = Current_Project_Folder();
  if (!Project_INI || project.empty()) {
    DNA->Set_UserPrefix(prefix);
    return;
  }
  const std::string new_file = Project_Settings_File_Name(project, prefix);
  const std::string old_file = Project_INI->FileName().string();
  if (Texts_Equal(new_file, old_file, false)) return;

  Project_INI->UpdateFile();
  Project_INI.reset();
  std::error_code error;
  if (!std::filesystem::exists(new_file, error)) {
    std::filesystem::copy_file(old_file, new_file, error);
    if (error) Zardoz_Error(error.message());
  }
  Project_INI = std::make_unique<platform::TMemIniFile>(new_file);
  DNA->Set_UserPrefix(prefix);
}
