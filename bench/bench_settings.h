/*
 * Gives the gridding engines fixed answers about the project and a settings environment that lasts
 * for the whole process. Bench_Settings_Setup has to run before an engine reads its options: each
 * call registers the stub project, while the folders, DNA and Project_INI are made on the first
 * call and then shared. That call also redirects the home and temporary folders, which changes the
 * paths Bench_File gives afterwards.
 */
#pragma once

// A throw-away program environment for the gridding benchmarks: a private
// folder with the global and project settings files, so that the gridding
// engines can read their options.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "modeling/modeling_services.h"
#include "platform/mem_ini_file.h"

// A project in metres over 0 .. 100,000 on both axes.
class TBench_Project : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override {
    TModeling_Project_Units u;
    u.Out_XY_Units = XY_UTM_Meters;
    u.Out_Z_Units = Linear_Meters;
    return u;
  }
  // Each axis is minimum, maximum, spacing and nodes: 100000 / 100 + 1 = 1001.
  TModeling_Project_Dimensions Project_Dimensions() override {
    return {0, 100000, 100, 1001, 0, 100000, 100, 1001, 0, 1, 1, 2};
  }
  bool Fault_Table_Exists(const std::string&) override { return false; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return {}; }
  bool Confirm_No_Points_In_Window() override { return true; }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { return true; }
};

inline void Bench_Settings_Setup() {
  // Static, because the registered pointer is used after this function returns.
  static TBench_Project project;
  Set_Modeling_Services(&project);
  static bool done = false;
  if (done) return;
  done = true;
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "ov_gridding_bench";
  std::filesystem::create_directories(root / "home");
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
    setenv(name, (root / "home").c_str(), 1);
  // root is worked out before this, as temp_directory_path follows TMPDIR on POSIX systems.
  setenv("TMPDIR", root.c_str(), 1);
  DNA = std::make_unique<TDNA>(std::vector<std::string>{}, root / "install" / "bin" / "orvane16");
  std::filesystem::create_directories(DNA->Orvane_Config_Folder);
  DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
  Project_INI = std::make_unique<platform::TMemIniFile>(root / "project.ini");
  SetVarBool("GENERAL", "FAULTED", false);
}

inline std::string Bench_File(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}
