#include "import_export/conversions/file_list.h"
#include "core/text_utilities.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/command_type.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "datasheet/data_gator.h"

namespace {

// Writes the list into a sheet cleared for it.
class TFile_List_Maker final : public TDataGator {
 public:
  TFile_List_Maker(TSuperGrid& sheet, const std::vector<std::string>& list, std::int32_t column,
                   const std::string& title)
      : TDataGator(create_file_list_command, true, sheet), m_list(list), m_column(column), m_title(title) {}

  bool Process() override {
    GatorGrid.Define_Column(m_column, m_title, ctText, Units_Undefined);
    std::int32_t row = GatorGrid.First_Data_Row();
    for (const std::string& name : m_list) GatorGrid.Add(m_column, row++, name);
    Finalize();
    return true;
  }

 private:
  const std::vector<std::string>& m_list;
  std::int32_t m_column;
  std::string m_title;
};

}  // namespace

std::string File_List_Extensions(std::int32_t file_type, const std::string& target) {
  switch (file_type) {
    case 0: return "*.*";
    case 1: return ".bmp;.jpg;.jpeg;.png";
    case 2: return target;
    case 3: return ".OvMod";
    case 4: return ".mod";
    case 5: return ".grd";
    case 6: return ".vq6";
    case 7: return ".OvGrd";
    case 8: return ".OvRep";
    case 9: return ".OvDat";
    case 10: return ".atd";
    case 11: return ".ov6";
    case 12: return ".s3dxml";
    case 13: return ".Ov2D";
    case 14: return ".Du3Z";
    default: return {};
  }
}

std::vector<std::string> List_Folder_Files(const std::string& folder, const std::string& extension_list) {
  const std::string list = Lower_Case(extension_list);
  std::vector<std::string> names;
  if (list.empty()) return names;
  const bool pattern = list.find('*') != std::string::npos;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code kind_error;
    if (!entry->is_regular_file(kind_error)) continue;
    const std::string name = entry->path().filename().string();
    bool listed = false;
    if (pattern) {
      // "*.*" stands for every file, with an extension or without.
      listed = list == "*.*" || fnmatch(list.c_str(), Lower_Case(name).c_str(), FNM_PERIOD) == 0;
    } else {
      const std::string extension = Lower_Case(entry->path().extension().string());
      listed = !extension.empty() && list.find(extension) != std::string::npos;
    }
    if (listed) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower_Case(a), lb = Lower_Case(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

void Save_File_List_To_Datasheet(TSuperGrid& sheet, const std::vector<std::string>& names, std::int32_t column,
                                 const std::string& title) {
  TFile_List_Maker maker(sheet, names, column, title);
  maker.Process();
}
