#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <map>

#include "commands/ui/col_config.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/file_dialogs.h"
#include "commands/ui/folder_browser.h"
#include "commands/ui/recent_form.h"
#include "windows_fixture.h"

namespace {

using ov_test::on_modal;

class DialogTest : public ov_test::WindowsTest {};

TEST_F(DialogTest, the_folder_browser_returns_the_chosen_folder_with_a_delimiter) {
  Install_Command_Windows(nullptr);
  const auto chosen = project / "Maps";
  std::filesystem::create_directories(chosen);
  on_modal<QFileDialog>([&chosen](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Select Project Data Folder ...");
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));  // new folders allowed
    ov_test::choose_file(dialog, chosen.string());
  });
  std::string folder = project.string();
  ASSERT_TRUE(Browse_For_Folder("   ", true, folder));  // the core prompt, through the dialog
  EXPECT_EQ(folder, chosen.string() + "/");

  on_modal<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Output Folder");
    EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
    dialog->reject();
  });
  EXPECT_FALSE(Browse_For_Folder_Dialog("Output Folder", false, folder));
  EXPECT_EQ(folder, chosen.string() + "/");
}

TEST_F(DialogTest, the_recent_list_shows_existing_entries_but_the_current_one) {
  const auto history = project / "History.txt";
  std::string chosen = "stale";
  EXPECT_FALSE(Select_Recent_Item("Recent Projects", history.string(), false, chosen, ""));
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(message_face.requests.back().text, "History list is empty.");

  for (const char* name : {"Alpha", "Beta", "Gamma"}) std::filesystem::create_directories(project / name);
  ov_test::write_file(history, (project / "Gamma").string() + "\n" + (project / "Gone").string() + "\n" +
                                   (project / "alpha").string() + "\n" + (project / "Beta").string() + "\n" +
                                   (project / "Alpha").string() + "\n");
  {
    // The current project is left out whatever its case; missing folders too.
    TRecentForm form("Recent Projects", history.string(), false, (project / "ALPHA").string());
    ASSERT_EQ(form.List->count(), 2);
    EXPECT_EQ(form.List->item(0)->text().toStdString(), (project / "Gamma").string());
    EXPECT_EQ(form.Selected(), (project / "Gamma").string());
    form.SortBox->click();
    EXPECT_EQ(form.List->item(0)->text().toStdString(), (project / "Beta").string());
    EXPECT_NE(form.BrowseButton, nullptr);
  }
  on_modal<TRecentForm>([](TRecentForm* form) {
    EXPECT_EQ(form->windowTitle(), "Recent Projects");
    form->List->setCurrentRow(1);
    form->OkButton->click();
  });
  ASSERT_TRUE(Select_Recent_Item("Recent Projects", history.string(), false, chosen, (project / "Alpha").string()));
  EXPECT_EQ(chosen, (project / "Beta").string());

  // A file list offers no Browse; with nothing to list it says so instead
  // of opening empty. Clear deletes the history.
  TRecentForm files("Recent Datasheets", history.string(), true, "");
  EXPECT_EQ(files.BrowseButton, nullptr);
  EXPECT_EQ(files.List->count(), 0);
  message_face.requests.clear();
  EXPECT_FALSE(Select_Recent_Item("Recent Datasheets", history.string(), true, chosen, ""));
  ASSERT_EQ(message_face.requests.size(), 1u);
  EXPECT_EQ(message_face.requests.back().text, "History list is empty.");
  on_modal<TRecentForm>([](TRecentForm* form) { form->ClearButton->click(); });
  EXPECT_FALSE(Select_Recent_Item("Recent Projects", history.string(), false, chosen, ""));
  EXPECT_FALSE(std::filesystem::exists(history));
}

// A datasheet of four data columns (grid columns 2 to 5) kept in memory.
class TFakeGrid : public IColumnConfigGrid {
 public:
  struct TColumn {
    std::string title;
    int type = 18;
    TOV_Units unit = Units_Undefined;
  };
  std::map<int, TColumn> columns{{2, {"Easting", 21, XY_UTM_Meters}},
                                 {3, {"Density", 5, Units_Undefined}},
                                 {4, {"Depth", 23, Linear_Feet}},
                                 {5, {"Rock", 13, Units_Undefined}}};
  int current = 1;
  int selected = -1;
  int renewals = 0;
  bool at_first_row = false;

  int Column_Count() const override { return 6; }
  int Current_Column() const override { return current; }
  void Set_Current_Column(int column) override { current = column; }
  void Select_Column(int column) override { selected = column; }
  std::string Column_Title(int column) const override { return columns.at(column).title; }
  void Set_Column_Title(int column, const std::string& title) override { columns[column].title = title; }
  int Column_Type(int column) const override { return columns.at(column).type; }
  void Set_Column_Type(int column, int type) override { columns[column].type = type; }
  TOV_Units Column_Unit(int column) const override { return columns.at(column).unit; }
  void Set_Column_Unit(int column, TOV_Units unit) override { columns[column].unit = unit; }
  void Go_To_First_Data_Row() override { at_first_row = true; }
  void Renew() override { ++renewals; }
  QPoint Client_Origin() const override { return {10, 20}; }
  int Column_Width(int) const override { return 40; }
  int Row_Height(int) const override { return 18; }
  int Grid_Line_Width() const override { return 1; }
};

TEST_F(DialogTest, the_column_dialog_edits_type_unit_and_title_column_by_column) {
  TFakeGrid grid;
  TColConfig dialog(grid);
  // The row-switch column was current: column 2 is configured.
  EXPECT_EQ(grid.current, 2);
  EXPECT_EQ(grid.selected, 2);
  EXPECT_EQ(dialog.windowTitle(), "Column #1 Parameters ...");
  EXPECT_EQ(dialog.pos(), QPoint(10 + 40 + 2, 20 + 36 + 3));
  EXPECT_EQ(dialog.Column_Title->text(), "Easting");
  EXPECT_TRUE(dialog.Type_Button(21)->isChecked());
  EXPECT_EQ(dialog.XY_List->currentText(), "UTM Meters");
  EXPECT_TRUE(dialog.XY_List->isEnabled());
  EXPECT_FALSE(dialog.Area_List->isEnabled());
  EXPECT_EQ(dialog.Area_List->currentText(), "Square Meters");
  EXPECT_EQ(dialog.XY_List->count(), 7);
  // It fits a screen 1000 pixels high with room for its frame and a panel.
  dialog.show();
  QApplication::processEvents();
  EXPECT_LE(dialog.frameGeometry().height(), 700);
  EXPECT_LE(dialog.minimumSizeHint().height(), 700);

  // Moving right stores the column first.
  dialog.Column_Title->setText("East");
  dialog.Right_Button->click();
  EXPECT_EQ(grid.columns[2].title, "East");
  EXPECT_EQ(grid.columns[2].unit, XY_UTM_Meters);
  EXPECT_TRUE(grid.at_first_row);
  EXPECT_GE(grid.renewals, 1);
  EXPECT_EQ(grid.current, 3);
  EXPECT_EQ(dialog.Density_List->currentText(), "Undefined");

  // Text stores no unit whatever a list shows.
  dialog.Type_Button(18)->click();
  EXPECT_FALSE(dialog.Density_List->isEnabled());
  dialog.Right_Button->click();
  EXPECT_EQ(grid.columns[3].type, 18);
  EXPECT_EQ(grid.columns[3].unit, Units_Undefined);
  EXPECT_EQ(dialog.Linear_List->currentText(), "Feet");

  // The pick-list names come from the tables folder; choosing one titles the column.
  for (const char* name : {"Pik_Rocks.txt", "Pik_Colors.txt", "Other.txt"}) ov_test::write_file(tables / name, "x\n");
  EXPECT_EQ(TColConfig::Pick_List_Names(), (QStringList{"Colors", "Rocks"}));
  dialog.Right_Button->click();
  EXPECT_TRUE(dialog.Select_PickList->isEnabled());
  dialog.Right_Button->click();  // the last column: nothing moves
  EXPECT_EQ(grid.current, 5);

  // Closing stores, even without OK.
  dialog.Column_Title->setText("Lithology");
  dialog.reject();
  EXPECT_EQ(grid.columns[5].title, "Lithology");
  EXPECT_EQ(grid.columns[5].type, 13);
}

TEST_F(DialogTest, file_filters_match_names_in_any_case) {
  EXPECT_EQ(Qt_Name_Filters("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*"),
            (QStringList{"OCL (*.ocl) (*.[oO][cC][lL])", "All Files (*.*) (*)"}));
}

}  // namespace
