/*
 * Tests the forms used on a tablet: the row editor, the nested sheet editor, the sensor dialogs,
 * the options and the pick list. Each modal form is handled by an action queued before the call
 * that opens it, and the effects are then checked on the sheet, in the saved files or in the SYS
 * variables. Answers to messages and file dialogs are queued in the fixture in the same way. The
 * SYS variables must be set before a form is created or opened, since the forms take their
 * starting state from them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "core/program_variables.h"
#include "datasheet/tablet_sensors.h"
#include "datasheet_tools/ui/datasheet_row_editor.h"
#include "datasheet_tools/ui/pick_list_form.h"
#include "datasheet_tools/ui/sensors_dialog.h"
#include "datasheet_tools/ui/super_grid_editor.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/tablet_base.h"
#include "sheet_window_fixture.h"

namespace {

using ov_test::on_next_modal;
using ov_test::SheetWindowTest;

// The editor shows the names in column 0 and the values in column 1. The rectangle is in the
// coordinates of the grid's viewport, the same ones the edit box is compared in.
QRect value_cell(TDatasheet_Row_Editor& editor, int row) {
  return editor.DataGrid->visualRect(editor.DataGrid->model()->index(row, 1));
}

TEST_F(SheetWindowTest, the_row_editor_shows_one_row_and_writes_edits_straight_into_the_sheet) {
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load(sheet_file));
  sheet.Row = 1;  // the units row
  // Set inside the queued action and tested after exec, so that the expectations in it cannot be
  // skipped unnoticed.
  bool checked = false;
  on_next_modal([&](QWidget* modal) {
    auto& editor = *dynamic_cast<TDatasheet_Row_Editor*>(modal);
    checked = true;
    // Opening the editor moves the sheet from the units row to its first data row.
    EXPECT_EQ(sheet.Row, sheet.First_Data_Row());
    EXPECT_EQ(editor.Row_Text(0), "1");
    EXPECT_EQ(editor.DataGrid->item(1, 0)->text(), "Use");
    // Each editor row stands for the sheet column of the same number, so row 3 is column 3, and
    // row 5 below edits column 5.
    EXPECT_EQ(editor.DataGrid->item(3, 0)->text(), "Depth");
    EXPECT_EQ(editor.DataGrid->rowCount(), sheet.ColCount());
    EXPECT_FALSE(editor.Start_Button->isEnabled());
    EXPECT_TRUE(editor.End_Button->isEnabled());
    EXPECT_TRUE(editor.GPS_Button->isHidden());

    // Moves on to data row 2, the row that the edits below change and that the last check reads
    // through Grid_Row_Of(2).
    editor.Forward_Button->click();
    EXPECT_EQ(editor.Row_Text(3), "12");
    // The Use row toggles without an edit box; the header row does nothing.
    editor.Cell_Double_Click(1, 1);
    EXPECT_EQ(sheet.Cells(1, sheet.Row), "0");
    EXPECT_TRUE(editor.Cell_Editor->isHidden());
    editor.Cell_Double_Click(0, 1);
    EXPECT_TRUE(editor.Cell_Editor->isHidden());

    // A text field opens the edit box; Escape leaves the cell as it was.
    editor.Cell_Double_Click(5, 1);
    ASSERT_TRUE(editor.Cell_Editor->isVisible());
    EXPECT_EQ(editor.Cell_Editor->geometry(), value_cell(editor, 5));
    editor.Cell_Editor->setText("soaked");
    QTest::keyClick(editor.Cell_Editor, Qt::Key_Escape);
    EXPECT_EQ(sheet.Cells(5, sheet.Row), "wet");
    editor.Cell_Double_Click(5, 1);
    editor.Cell_Editor->setText("soaked");
    QTest::keyClick(editor.Cell_Editor, Qt::Key_Return);
    EXPECT_EQ(sheet.Cells(5, sheet.Row), "soaked");

    editor.End_Button->click();
    // Grid rows count from 0, so the last one is RowCount() - 1.
    EXPECT_EQ(sheet.Row, sheet.RowCount() - 1);
    EXPECT_FALSE(editor.End_Button->isEnabled());
    EXPECT_FALSE(editor.Forward_Button->isEnabled());
    EXPECT_TRUE(editor.Back_Button->isEnabled());
    // Cancel closes the form without undoing anything: the edits are already in the sheet, which
    // the checks after exec confirm.
    editor.Cancel_Button->click();
  });
  TDatasheet_Row_Editor editor;
  // The editor works on the test's own sheet through this pointer, so it has to be set before
  // exec.
  editor.SuperGrid = &sheet;
  editor.exec();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(sheet.Modified());
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(2)), "soaked");
}

TEST_F(SheetWindowTest, the_nested_editor_opens_edits_and_saves_linked_sheets) {
  std::string name = "Wells.txt";
  // No action is queued here because the call is expected to refuse with a message box, leaving
  // the name as it was.
  EXPECT_FALSE(Edit_Nested_Datasheet("Log", name));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(name, "Wells.txt");

  // A bare name is taken from the project folder; OK saves the edit.
  name = "Wells.ovDat";
  on_next_modal([this](QWidget* modal) {
    auto& editor = *dynamic_cast<TSuperGridEditor*>(modal);
    EXPECT_EQ(editor.windowTitle(), "Well log");
    TSuperGrid& sheet = editor.Frame()->SuperGrid();
    EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(3)), "1,234.5");
    sheet.Set_Cells(5, sheet.Grid_Row_Of(3), "damp");
    // The cell is changed directly on the sheet, so the test marks the sheet as modified itself
    // before pressing OK.
    sheet.Set_Modified(true);
    // The No is queued for a question raised from here on. The edit still has to reach the file,
    // which the reload below checks.
    messages.answers.push_back(TMessageAnswer::No);
    editor.btnOk->click();
  });
  EXPECT_TRUE(Edit_Nested_Datasheet("Well log", name));
  EXPECT_EQ(name, "Wells.ovDat");
  TSuperGrid saved(Generic_Personality);
  ASSERT_TRUE(saved.XML_Load(sheet_file));
  EXPECT_EQ(saved.Cells(5, saved.Grid_Row_Of(3)), "damp");

  // An empty cell opens an empty sheet; OK asks for a name and keeps it bare.
  name.clear();
  // The file dialog answers with a full path inside the project folder, while the name handed back
  // is just "Core.ovDat".
  dialogs.files.push_back((project / "Core.ovDat").string());
  on_next_modal([](QWidget* modal) {
    auto& editor = *dynamic_cast<TSuperGridEditor*>(modal);
    TSuperGrid& sheet = editor.Frame()->SuperGrid();
    EXPECT_TRUE(sheet.Cell_Is_Empty(2, sheet.First_Data_Row()));
    sheet.Set_Cells(2, sheet.First_Data_Row(), "core 1");
    editor.btnOk->click();
  });
  EXPECT_TRUE(Edit_Nested_Datasheet("", name));
  EXPECT_EQ(name, "Core.ovDat");
  EXPECT_TRUE(std::filesystem::exists(project / "Core.ovDat"));

  on_next_modal([](QWidget* modal) { dynamic_cast<TSuperGridEditor*>(modal)->btnCancel->click(); });
  EXPECT_FALSE(Edit_Nested_Datasheet("Core", name));
}

TEST_F(SheetWindowTest, the_sensor_dialog_reports_no_sensor_and_still_saves_date_and_time) {
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load(sheet_file));
  sheet.Row = sheet.Grid_Row_Of(2);
  SetVarBool("SYS", "OVS_DISPLAY_DATE", true);
  SetVarBool("SYS", "OVS_DISPLAY_XY", true);
  SetVarBool("SYS", "OVS_DISPLAY_PLS", true);
  SetVarBool("SYS", "OVS_AUTOMATIC_SAMPLING", true);
  // The variable holds the column number plus one: 6 stands for column 5, where the date is found
  // after OK.
  SetVarInt("SYS", "OVS_DATE_COLUMN", 5 + 1);  // Notes
  // Deliberately above the upper bound of 60, so the dialog has to bring it down.
  SetVarInt("SYS", "OVS_SAMPLING_INTERVAL", 75);
  SetVarString("SYS", "OVS_AZIMUTH_SENSOR", "Inclinometer");
  SetVarString("SYS", "OVS_TILT_X_FIELD", "TiltX");
  std::string date_text;
  on_next_modal([&](QWidget* modal) {
    auto& dialog = *dynamic_cast<TSensorsDialog*>(modal);
    EXPECT_EQ(dialog.Sensor_State_Label->text(), "No sensors detected.");
    EXPECT_TRUE(dialog.Value_Panels[svEasting]->text().isEmpty());
    // The position is displayed but has no reading, so its panel is visible and empty, while the
    // elevation was not asked for and its panel stays hidden.
    EXPECT_TRUE(dialog.Value_Panels[svEasting]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Value_Panels[svElevation]->isVisibleTo(&dialog));
    date_text = dialog.Value_Panels[svDate]->text().toStdString();
    EXPECT_EQ(date_text.size(), 8u);
    EXPECT_EQ(dialog.Column_Lists[svDate]->currentText(), "Notes");
    EXPECT_EQ(dialog.Connection_Lists[0]->count(), 0);
    // Public Land Survey keeps automatic sampling off; the interval stays within 1 .. 60.
    EXPECT_FALSE(dialog.Auto_Sample);
    EXPECT_EQ(dialog.Sampling_Interval, 60);
    // The interval is already at its upper bound, so the button must leave it at 60.
    dialog.Increase_Time_Button->click();
    EXPECT_EQ(dialog.Sampling_Interval, 60);
    dialog.Ok_Button->click();
  });
  Show_Sensor_Detector(sheet);
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(2)), date_text);
  EXPECT_TRUE(sheet.Modified());
  // The default passed is true, so a false result can come only from the value the dialog stored.
  EXPECT_FALSE(GetVarBool("SYS", "OVS_AUTOMATIC_SAMPLING", true));
  // The dialog took the stored sensor of each quantity.
  EXPECT_EQ(Sensor_Assignments()[saAzimuth].Sensor, "Inclinometer");
  EXPECT_EQ(Sensor_Assignments()[saTiltX].Field, "TiltX");

  on_next_modal([](QWidget* modal) {
    auto& diagnostics = *dynamic_cast<TTabletDiagnostics*>(modal);
    const QString text = diagnostics.Memo->toPlainText();
    EXPECT_EQ(text.count("No sensors detected."), 2);
    EXPECT_TRUE(text.startsWith("Passes = 100\nSingle Activation:"));
    diagnostics.reject();
  });
  Show_Sensor_Diagnostics();
  EXPECT_TRUE(std::filesystem::exists(project / "Sensor_Diagnostics.txt"));
}

TEST_F(SheetWindowTest, tablet_options_keep_the_font_within_bounds_and_store_the_window_size) {
  SetVarInt("SYS", "TABLET_FONT_SIZE", 13);
  SetVarInt("SYS", "TABLET_DIALOG_SIZE", 0);
  TTabletOptions options;
  options.show();
  EXPECT_EQ(options.Application_Title->text(), "Tablet Options");
  EXPECT_TRUE(options.Main_Setup_Button->isHidden());
  // One step down from 13 reaches the minimum of 12, which disables the button.
  options.Reduce_Font_Button->click();
  EXPECT_EQ(options.Example_Text->text(), "Font Size = 12 Pixels (Min)");
  EXPECT_FALSE(options.Reduce_Font_Button->isEnabled());
  EXPECT_TRUE(options.Enlarge_Font_Button->isEnabled());
  // A click on a disabled Qt button does nothing, so the stored size stays at 12.
  options.Reduce_Font_Button->click();
  EXPECT_EQ(GetVarInt("SYS", "TABLET_FONT_SIZE", 0), 12);
  options.Small_Dialog_Button->click();
  // The setting is stored at the click, with no OK needed. The default of -1 would show up if
  // nothing had been stored.
  EXPECT_EQ(GetVarInt("SYS", "TABLET_DIALOG_SIZE", -1), 1);
  EXPECT_TRUE(options.Small_Dialog_Button->property("highlighted").toBool());
  options.Fixed_Portrait->click();
  EXPECT_EQ(GetVarInt("SYS", "TABLET_ORIENTATION", -1), 1);

  // A tablet opened with the small size sits at 800 x 800; a title-bar double
  // click maximises it and a second one restores it.
  TTabletOptions small;
  small.show();
  EXPECT_EQ(small.size(), QSize(800, 800));
  QTest::mouseDClick(small.Title_Text_Panel, Qt::LeftButton);
  EXPECT_TRUE(small.windowState() & Qt::WindowMaximized);
  QTest::mouseDClick(small.Title_Text_Panel, Qt::LeftButton);
  EXPECT_FALSE(small.windowState() & Qt::WindowMaximized);
}

TEST_F(SheetWindowTest, a_missing_pick_list_is_reported_and_the_value_stays) {
  std::string value = "A";
  EXPECT_FALSE(Pick_From_Pick_List((tables / "Pik_Colour.txt").string(), value));
  EXPECT_EQ(value, "A");
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(),
            "Unable to locate Pick-List file: " + (tables / "Pik_Colour.txt").string());

  // Two lines with the value: the last one is selected; OK keeps it.
  on_next_modal([](QWidget* modal) {
    auto& form = *dynamic_cast<TPickListForm*>(modal);
    // Rows count from 0, so this is the third line of the list.
    EXPECT_EQ(form.List_Box->currentRow(), 2);
    form.Ok_Button->click();
  });
  // OK counts as a pick even when the chosen value equals the old one, so the call returns true.
  EXPECT_TRUE(Pick_From_Pick_List((tables / "Pik_Lithology.txt").string(), value));
  EXPECT_EQ(value, "A");
}

}  // namespace
