#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/html_message.h"
#include "core/program_environment.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/scoped_format_settings.h"
#include "database/data_modules.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace ov_test {

class TRecordingHtmlFace : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return 7;  // No to every question, OK otherwise
  }
};

// The program as it stands once started: the environment in a private home
// (Global INI, the shipped tables), the progress window, message and HTML
// boxes recording, and the data modules with the current project made, no
// project open yet. The process's folder is put back afterwards, since a
// project change moves into the project folder.
class TProgramModules {
 public:
  TProgramModules() {
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    Set_Zardoz_Face(&zardoz);
    Zardoz_Create((environment.root() / "errors.txt").string(), (environment.root() / "run.log").string());
    Set_Message_Face(&messages);
    Set_Html_Message_Face(&html);
    Set_Variable_Table(&variables);
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment.root() / "install" / "bin" / "orvane16");
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    Create_Data_Modules();
  }
  ~TProgramModules() {
    Free_Data_Modules();
    Project_INI.reset();
    DNA.reset();
    Set_Variable_Table(nullptr);
    Set_Html_Message_Face(nullptr);
    Set_Message_Face(nullptr);
    Zardoz_Destroy();
    Set_Zardoz_Face(nullptr);
    Zardoz_Cancelled = false;
    std::error_code error;
    std::filesystem::current_path(saved_folder, error);
  }
  TProgramModules(const TProgramModules&) = delete;
  TProgramModules& operator=(const TProgramModules&) = delete;

  std::filesystem::path root() const { return environment.root(); }
  // Texts of the run log (where a script's boxes go), the progress-window
  // boxes, message boxes and HTML boxes shown.
  std::string all_messages() const {
    std::string text = read_file(Zardoz_Get_Log_File_Path());
    for (const auto& box : zardoz.boxes)
      for (const auto& line : box.lines) text += line + "\n";
    for (const auto& request : messages.seen) text += request.text + "\n";
    for (const auto& shown : html.shown) text += shown + "\n";
    return text;
  }

  std::filesystem::path saved_folder = std::filesystem::current_path();
  ScopedEnvironment environment;
  ScopedFormatSettings format{us_settings()};
  TRecordingZardozFace zardoz;
  TRecordingMessageFace messages;
  TRecordingHtmlFace html;
  TEmptyVariableTable variables;
};

}  // namespace ov_test
