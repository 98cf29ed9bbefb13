// An assay table imported from the Borehole Manager's Import menu as a user
// does it: the Text > Single Tables > I-Data item opens the form "Assay
// Import", the file's titles assign the borehole, the depths and a known
// data type by themselves, and OK writes the intervals; the choices are the
// next run's. A first data line that names the depth unit sets the depth
// multiplier.

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/dispatch/ui/assay_import_form.h"
#include "program/program_harness.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

class AssayImportMenu : public ProgramTest {};

TEST_F(AssayImportMenu, the_i_data_item_imports_a_table_through_the_assay_form) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits'");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->ADOConnection1.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES "
                             "('A1', 1, 2, 100, 30)");
  dm->ADOConnection1.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Zinc')");
  dm->OpenDatabase();
  ov_test::write_file(project / "zinc.csv", "Bore,Depth1,Depth2,Zinc,Other\r\nA1,0,2,5.5,x\r\nA1,2,4,6.5,y\r\n");
  // Files whose first data line names their depth unit.
  ov_test::write_file(project / "feet.csv", "Bore,Depth1,Depth2,Zinc\r\n,Feet,Feet,ppm\r\nA1,0,2,5.5\r\n");
  ov_test::write_file(project / "metres.csv", "Bore,Depth1,Depth2,Zinc\r\n,ppm,METERS,\r\nA1,0,2,5.5\r\n");
  SetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", true);
  SetVarInt("EXPORT_TXT", "DELIMITER", ',');

  dialogs.click("backup", "No");
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TfrmAssayImport*>(window);
    if (!form) return false;
    // Depths in feet are brought into the project's metres; a file in metres
    // needs no multiplier.
    form->SetFile((project / "feet.csv").string());
    EXPECT_TRUE(form->cbxMultiply->isChecked());
    EXPECT_NEAR(form->edtMultiplier->value(), 0.3048, 1e-6);
    form->SetFile((project / "metres.csv").string());
    EXPECT_FALSE(form->cbxMultiply->isChecked());
    EXPECT_DOUBLE_EQ(form->edtMultiplier->value(), 1.0);
    form->edtFileName->setText(QString::fromStdString((project / "zinc.csv").string()));
    form->SetFile((project / "zinc.csv").string());
    EXPECT_EQ(form->vleTracks->rowCount(), 5);
    EXPECT_EQ(form->vleTracks->item(0, 1)->text().toStdString(), "Borehole");
    EXPECT_EQ(form->vleTracks->item(2, 1)->text().toStdString(), "Depth 2");
    EXPECT_EQ(form->vleTracks->item(3, 1)->text().toStdString(), "Zinc");
    EXPECT_EQ(form->vleTracks->item(4, 1)->text().toStdString(), "");
    form->btnOK->click();
    return true;
  });
  dialogs.click("project dimensions", "No");
  QAction* item = command_action(csv_2_idata_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();

  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL("SELECT a.[Depth1], a.[Value] FROM [Interval] a INNER JOIN [IntervalType] t ON a.[IntervalTypeId] = "
              "t.[IntervalTypeId] WHERE t.[Name] = 'Zinc' ORDER BY 1");
  rows.Open();
  std::string found;
  for (; !rows.Eof(); rows.Next()) found += rows.Fields(0).AsString() + "=" + rows.Fields(1).AsString() + " ";
  EXPECT_EQ(found, "0=5.5 2=6.5 ");
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "ASSAY_FIELDS_MAP", ""), "Bore,Depth1,Depth2,Zinc,");
}

}  // namespace
}  // namespace ov_program
