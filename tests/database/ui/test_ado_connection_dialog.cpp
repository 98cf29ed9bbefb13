/*
 * Checks how connection strings are stored in a data link file, shown again by the dialog that
 * loads it, and put together from separate edit boxes. The dialogs are driven through their
 * widgets and are never shown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "database_tools/ui/ado_connection_dialog.h"
#include "support/test_environment.h"

namespace {

TEST(ado_connection_dialog, a_data_link_file_keeps_the_string_without_its_password) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "my.udl").string();
  Write_UDL_File(file, "Provider=PostgreSQL;Server=h;Database=d;User ID=u;Password=secret;Integrated Security=SSPI");
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GE(bytes.size(), 4u);
  // The file starts with the UTF-16 little-endian byte order mark, then "[" in two bytes. The
  // explicit length is needed because the literal contains a zero byte.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE[\0", 4));
  // Six letters with a zero byte between each pair make 11 bytes, the UTF-16 form of the password.
  EXPECT_EQ(bytes.find(std::string("s\0e\0c\0r\0e\0t", 11)), std::string::npos);

  TdlgADOConn dialog;
  dialog.Load(file);
  EXPECT_NE(dialog.ConnectionString().find("Server=h"), std::string::npos);
  EXPECT_EQ(dialog.ConnectionString().find("secret"), std::string::npos);
  EXPECT_TRUE(dialog.btnSave->isEnabled());
  EXPECT_EQ(dialog.lblProvider->text().toStdString(), dialog.ConnectionString());
}

TEST(ado_connection_dialog, the_data_link_builds_both_engines_strings) {
  TdlgDataLink link("Provider=SQLite;Data Source=/data/a.sqlite");
  EXPECT_EQ(link.cmbProvider->currentIndex(), 0);
  EXPECT_EQ(link.ConnectionString(), "Provider=SQLite;Data Source=/data/a.sqlite");
  // Index 1 is PostgreSQL, which has no use for a file, so that box is disabled.
  link.cmbProvider->setCurrentIndex(1);
  EXPECT_FALSE(link.edtFile->isEnabled());
  link.edtServer->setText("db.example");
  link.edtPort->setText("5433");
  link.edtDatabase->setText("Wells");
  link.edtUser->setText("geo");
  EXPECT_EQ(link.ConnectionString(),
            "Provider=PostgreSQL;Server=db.example;Port=5433;Database=Wells;User ID=geo;Integrated Security=SSPI");
}

}  // namespace
