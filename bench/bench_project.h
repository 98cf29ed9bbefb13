#pragma once

// The program environment of the benchmarks that work on a project
// database: a private home, a quiet progress window, every setting at its
// default, the run log, and an empty project folder "Bench" with its
// settings file and the shipped data dictionary.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/variable_table.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "platform/mem_ini_file.h"

namespace bench_project {

namespace fs = std::filesystem;

class TQuietFace : public IZardozFace {
 public:
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

// Every setting takes the caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

inline TQuietFace quiet_face;
inline TNoVariables no_variables;
inline std::string project_folder;
inline std::string Project_Folder() { return project_folder; }

inline void Copy_Dictionary(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* name : {"Table", "Field", "Index", "IndexField", "FieldType", "TabSheet", "TabColumn", "Key"})
    fs::copy_file(from / (std::string(name) + ".xml"), to / (std::string(name) + ".xml"),
                  fs::copy_options::overwrite_existing);
}

// Sets up the environment under root (emptied first) and the project
// folder root/Bench, whose System folder gets the dictionary of tables;
// gives the project folder.
inline fs::path Start(const fs::path& root, const fs::path& tables) {
  fs::remove_all(root);
  fs::create_directories(root / "home");
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("OV_REGISTRY_FILE", (root / "none.conf").c_str(), 1);
  Set_Zardoz_Face(&quiet_face);
  Set_Variable_Table(&no_variables);
  Zardoz_Create("", (root / "run.log").string());
  DNA = std::make_unique<TDNA>(std::vector<std::string>{}, root / "install" / "bin" / "orvane16");
  fs::create_directories(DNA->Orvane_Config_Folder);
  DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
  const fs::path project = root / "Bench";
  fs::create_directories(project / "System");
  project_folder = project.string();
  Set_Project_Folder_Source(&Project_Folder);
  Project_INI = std::make_unique<platform::TMemIniFile>((project / "System" / "Menus.ini").string());
  Copy_Dictionary(tables / "Dictionary", root / "master");
  Copy_Dictionary(root / "master", project / "System");
  return project;
}

// Undoes Start (the data modules are freed by the caller first).
inline void Stop(const fs::path& root) {
  Outfo.reset();
  Project_INI.reset();
  DNA.reset();
  Set_Project_Folder_Source(nullptr);
  Zardoz_Destroy();
  Set_Zardoz_Face(nullptr);
  Set_Variable_Table(nullptr);
  fs::remove_all(root);
}

}  // namespace bench_project
