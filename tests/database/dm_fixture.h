#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_environment.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/project_tables.h"
#include "platform/mem_ini_file.h"
#include "platform_db/db_fixture.h"

namespace ov_test {

inline std::string dm_project_folder;
inline std::string read_dm_project_folder() { return dm_project_folder; }

// Remembers what the project database tells its observers.
class TRecordingObserver : public IObserver {
 public:
  std::vector<TConnectionOperation> operations;
  void Update(IConnectionController*, TConnectionOperation ConnectionOp) override {
    operations.push_back(ConnectionOp);
  }
};

// A project database with the project tables on one provider, the program
// environment in a private home (Global INI, a project "Site" with its
// settings file, the shipped tables), the progress window and the message
// boxes recording, and the module dm set to the database's connection
// string, not yet connected.
class DmTest : public DbProviderTest {
 protected:
  std::unique_ptr<ScopedEnvironment> environment;
  std::unique_ptr<ScopedFormatSettings> format;
  TRecordingZardozFace face;
  TRecordingMessageFace messages;
  TEmptyVariableTable variables;
  std::filesystem::path project;

  void SetUp() override {
    environment = std::make_unique<ScopedEnvironment>();
    format = std::make_unique<ScopedFormatSettings>(us_settings());
    DbProviderTest::SetUp();
    if (IsSkipped()) return;
    Set_Zardoz_Face(&face);
    Zardoz_Create((environment->root() / "errors.txt").string(), (environment->root() / "run.log").string());
    Set_Message_Face(&messages);
    Set_Variable_Table(&variables);
    environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment->root() / "install" / "bin" / "orvane16");
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    project = environment->root() / "Site";
    std::filesystem::create_directories(project / "System");
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
    dm_project_folder = project.string();
    Set_Project_Folder_Source(&read_dm_project_folder);
    Create_Tables();
    dm = std::make_unique<Tdm>();
    dm->SetConnectionString(ConnectionString());
  }

  // The project tables of the test's database.
  virtual void Create_Tables() { Create_Project_Database_Tables(db); }

  void TearDown() override {
    if (dm) {
      dm.reset();
      Outfo.reset();
      Set_Project_Folder_Source(nullptr);
      Project_INI.reset();
      DNA.reset();
      Set_Variable_Table(nullptr);
      Set_Message_Face(nullptr);
      Zardoz_Destroy();
      Set_Zardoz_Face(nullptr);
      Zardoz_Cancelled = false;
    }
    DbProviderTest::TearDown();
    format.reset();
    environment.reset();
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> message_texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : messages.seen) texts.push_back(request.text);
    return texts;
  }
  // The first line of every progress-window box shown so far.
  std::vector<std::string> box_messages() const {
    std::vector<std::string> texts;
    for (const auto& box : face.boxes) texts.push_back(box.lines.empty() ? std::string() : box.lines.front());
    return texts;
  }
  // A project information value as stored (null when there is no row).
  TDbValue Stored(const std::string& category, const std::string& item) {
    return Scalar("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = :c AND [Item] = :i",
                  {{"c", TDbValue::Text(category)}, {"i", TDbValue::Text(item)}});
  }
  std::int64_t Count(const std::string& table, const std::string& condition = "1 = 1",
                     const TDbParams& parameters = {}) {
    return Scalar("SELECT Count(*) FROM [" + table + "] WHERE " + condition, parameters).AsInteger();
  }
};

}  // namespace ov_test
