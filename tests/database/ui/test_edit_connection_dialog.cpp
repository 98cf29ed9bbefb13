#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/message_boxes.h"
#include "database/ui/edit_connection_dialog.h"
#include "platform/db/db_connection.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace {

class TRecordingFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    return request.default_answer;
  }
};

class EditConnectionDialog : public ::testing::Test {
 protected:
  ov_test::TempFolder folder;
  TRecordingFace face;
  void SetUp() override { Set_Message_Face(&face); }
  void TearDown() override { Set_Message_Face(nullptr); }
};

TEST_F(EditConnectionDialog, the_fixed_folder_option_belongs_to_embedded_databases) {
  TdlgEditConnection dialog;
  struct {
    const char* text;
    bool shown;
  } cases[] = {
      {"", true},
      {"Provider=SQLite;Data Source=/tmp/a.sqlite", true},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.mdb", true},
      {"Provider=PostgreSQL;Server=h;Port=5432;Database=d;User ID=u;Integrated Security=SSPI", false},
      {"Provider=SQLOLEDB;Data Source=h;Initial Catalog=d", false},
  };
  for (const auto& c : cases) {
    dialog.SetConnString(c.text);
    EXPECT_EQ(dialog.chkDataSourceFixed->isVisibleTo(&dialog), c.shown) << c.text;
  }
}

TEST_F(EditConnectionDialog, a_connection_is_tested_before_it_is_kept) {
  TdlgEditConnection dialog;
  const std::string existing = "Provider=SQLite;Data Source=" + (folder / "project.sqlite").string();
  TDbConnection::Create_Database(existing);
  dialog.SetConnString(existing);
  EXPECT_TRUE(dialog.TestConnection());
  ASSERT_EQ(face.seen.size(), 1u);
  EXPECT_EQ(face.seen[0].text, "Test connection succeed.");

  dialog.SetConnString("Provider=SQLite;Data Source=" + (folder / "no" / "such" / "x.sqlite").string());
  EXPECT_FALSE(dialog.TestConnection());
  ASSERT_EQ(face.seen.size(), 2u);
  EXPECT_EQ(face.seen[1].kind, TMessageKind::Error);
  EXPECT_EQ(face.seen[1].text.rfind("Test connection failed.\r", 0), 0u) << face.seen[1].text;
}

TEST_F(EditConnectionDialog, hand_editing_is_kept_or_cancelled) {
  TdlgEditConnection dialog;
  dialog.SetConnString("first");
  dialog.btnEditConnStr->click();
  EXPECT_TRUE(dialog.HandEditing());
  EXPECT_FALSE(dialog.memImportConnectionString->isReadOnly());
  EXPECT_FALSE(dialog.btnOk->isEnabled());
  EXPECT_EQ(dialog.btnEditConnStr->text(), "Save Connection String");
  dialog.memImportConnectionString->setPlainText("typed");
  dialog.btnCancel->click();  // cancels the editing only
  EXPECT_FALSE(dialog.HandEditing());
  EXPECT_EQ(dialog.ConnString(), "first");
  EXPECT_EQ(dialog.result(), 0);

  dialog.btnEditConnStr->click();
  dialog.memImportConnectionString->setPlainText("typed");
  dialog.btnEditConnStr->click();
  EXPECT_EQ(dialog.ConnString(), "typed");
  EXPECT_TRUE(dialog.btnOk->isEnabled());
  EXPECT_TRUE(dialog.memImportConnectionString->isReadOnly());
}

TEST_F(EditConnectionDialog, settings_keys_are_read_and_written_without_a_password) {
  platform::TMemIniFile ini(folder / "project.ini");
  TdlgEditConnection dialog;
  dialog.ReadFromIni(ini);
  EXPECT_FALSE(dialog.ExecuteScripts());  // a missing key reads false here
  EXPECT_TRUE(dialog.DataSourceFixed());
  dialog.SetConnString("Provider=PostgreSQL;Server=h;Database=d;User ID=u;Password=secret");
  dialog.SetLoginPrompt(true);
  dialog.SetExecuteScripts(true);
  dialog.WriteToIni();  // no file given and none set: nothing happens
  EXPECT_EQ(ini.ReadString("GENERAL", "DATA_SOURCE", "none"), "none");
  dialog.IniFile = &ini;
  dialog.WriteToIni();
  platform::TMemIniFile saved(folder / "project.ini");
  const std::string source = saved.ReadString("GENERAL", "DATA_SOURCE", "");
  EXPECT_EQ(source.find("secret"), std::string::npos);
  EXPECT_NE(source.find("Server=h"), std::string::npos);
  EXPECT_TRUE(saved.ReadBool("GENERAL", "LOGIN_PROMPT", false));
  EXPECT_TRUE(saved.ReadBool("GENERAL", "EXECUTE_SCRIPTS", false));
  EXPECT_TRUE(saved.ReadBool("GENERAL", "DATA_SOURCE_FIXED", false));
}

}  // namespace
