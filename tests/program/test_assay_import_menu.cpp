// An assay table imported from the Borehole Manager's Import menu as a user
// does it: the Text > Single Tables > I-Data item opens the form "Assay
// Import", the file's titles assign the borehole, the depths and a known
// data type by themselves, and OK writes the intervals; the choices are the
// next run's. A first data line that names the depth unit sets the depth
// multiplier.

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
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
#include "core/ui/mapping_drag_drop.h"
#include "database_tools/ui/track_name_dialog.h"
#include "import_export/dispatch/ui/assay_import_form.h"
#include "options/ui/ascii_table_form.h"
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
    // A required target left out keeps the form open with the reason.
    form->vleTracks->selectRow(2);
    form->Remove();
    form->btnOK->click();
    EXPECT_TRUE(form->isVisible());
    form->vleTracks->selectRow(2);
    // The message took the focus from the file name: the assignments stay.
    EXPECT_EQ(form->vleTracks->item(2, 1)->text().toStdString(), "");
    EXPECT_TRUE(form->Add("Depth 2"));
    EXPECT_FALSE(form->cbxAppend->isChecked());
    EXPECT_FALSE(form->edtNewValue->isEnabled());  // only with "Replace"
    form->btnOK->click();
    return true;
  });
  dialogs.click("You must select a column for Depth 2.", "OK");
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

// A drop of the mime data at a cell of the view (or at its top left for a
// list), as a drag the user lets go there delivers it.
void Assay_Drop(QAbstractItemView* view, QPoint at, QMimeData* data) {
  // The application hands a drop to the widget that took the drag's entry.
  QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  delete data;
}

QPoint Assay_Value_Cell(QTableWidget* grid, int row) { return grid->visualItemRect(grid->item(row, 1)).center(); }

std::vector<std::string> Assay_Targets(QTableWidget* grid) {
  std::vector<std::string> targets;
  for (int row = 0; row < grid->rowCount(); ++row) targets.push_back(grid->item(row, 1)->text().toStdString());
  return targets;
}

bool Assay_Listed(QListWidget* list, const char* text) {
  return !list->findItems(QString::fromLatin1(text), Qt::MatchExactly).isEmpty();
}

// The form's delimiter follows the file, can be any character of the ASCII
// table, and its targets move by drag and drop; "&Type Table" opens
// the point types' editor and the list offers a type added there.
TEST_F(AssayImportMenu, the_form_takes_any_delimiter_drags_targets_and_edits_the_type_table) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  dm->ADOConnection1.Execute("INSERT INTO [PointType] ([Name], [Visible]) VALUES ('Lead', 1)");
  dm->OpenDatabase();
  ov_test::write_file(project / "lead.txt", "Bore;Depth;Lead;Note\r\nA1;1;5;x\r\n");
  TAssayImportSettings settings;
  settings.ReaderDelim = ',';
  settings.hasColumnTitles = true;
  TfrmAssayImport form(aitPoint, irtAscii, settings, nullptr);
  form.show();
  EXPECT_EQ(form.btnDelimiter->text().toStdString(), "Change Delimeter [,]");
  EXPECT_EQ(form.btnTypeTable->toolTip().toStdString(), "Edit the P-Data Type Table");
  // The first data line holds no comma: its semicolon becomes the delimiter.
  form.SetFile((project / "lead.txt").string());
  EXPECT_EQ(form.btnDelimiter->text().toStdString(), "Change Delimeter [;]");
  EXPECT_EQ(Assay_Targets(form.vleTracks), (std::vector<std::string>{"Borehole", "Depth", "Lead", ""}));

  // A row's target dropped on the note row moves there; dropped on the
  // list it goes back; a target of the list dropped on a row is assigned.
  Assay_Drop(form.vleTracks, Assay_Value_Cell(form.vleTracks, 3), TMappingDragDrop::Row_Data(2));
  EXPECT_EQ(Assay_Targets(form.vleTracks), (std::vector<std::string>{"Borehole", "Depth", "", "Lead"}));
  Assay_Drop(form.lbAvailable, QPoint(5, 5), TMappingDragDrop::Row_Data(3));
  EXPECT_EQ(Assay_Targets(form.vleTracks), (std::vector<std::string>{"Borehole", "Depth", "", ""}));
  EXPECT_TRUE(Assay_Listed(form.lbAvailable, "Lead"));
  Assay_Drop(form.vleTracks, Assay_Value_Cell(form.vleTracks, 2), TMappingDragDrop::Item_Data(QStringLiteral("Lead")));
  EXPECT_EQ(Assay_Targets(form.vleTracks), (std::vector<std::string>{"Borehole", "Depth", "Lead", ""}));
  EXPECT_FALSE(Assay_Listed(form.lbAvailable, "Lead"));
  // Dropped on the key column nothing happens.
  Assay_Drop(form.vleTracks, form.vleTracks->visualItemRect(form.vleTracks->item(3, 0)).center(),
          TMappingDragDrop::Row_Data(0));
  EXPECT_EQ(Assay_Targets(form.vleTracks), (std::vector<std::string>{"Borehole", "Depth", "Lead", ""}));

  // A colon, which no short list of delimiters offers, from the full table.
  dialogs.expect([&](QWidget* window) {
    auto* table = qobject_cast<TAsciiTableForm*>(window);
    if (!table) return false;
    EXPECT_EQ(table->Grid->rowCount(), 256);
    table->Grid->setCurrentCell(':', 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(table->Grid, &enter);
    return true;
  });
  form.btnDelimiter->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(form.btnDelimiter->text().toStdString(), "Change Delimeter [:]");
  EXPECT_EQ(form.ReaderDelim(), ':');
  EXPECT_EQ(form.vleTracks->rowCount(), 1);  // no colon in the file: one column
  EXPECT_EQ(form.Settings().ReaderDelim, ':');

  dialogs.expect([&](QWidget* window) {
    auto* editor = qobject_cast<TdlgName*>(window);
    if (!editor) return false;
    dm->ADOConnection1.Execute("INSERT INTO [PointType] ([Name], [Visible]) VALUES ('Zinc', 1)");
    editor->reject();
    return true;
  });
  EXPECT_FALSE(Assay_Listed(form.lbAvailable, "Zinc"));
  form.btnTypeTable->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(Assay_Listed(form.lbAvailable, "Zinc"));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

// The stratigraphy form has formations, not tracks, and no negative-value
// rule; OK without a file says so and keeps the form open.
TEST_F(AssayImportMenu, the_stratigraphy_form_and_ok_without_a_file) {
  open_window();
  dm->ADOConnection1.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Chalk', 1)");
  TAssayImportSettings settings;
  TfrmAssayImport form(aitStratTops, irtAscii, settings, nullptr);
  form.show();
  EXPECT_TRUE(form.gbNegative->isHidden());
  EXPECT_EQ(form.vleTracks->horizontalHeaderItem(1)->text().toStdString(), "Formations");
  EXPECT_EQ(form.cbxAppend->toolTip().toStdString(), "Append to formations without clearing existing data");
  EXPECT_TRUE(Assay_Listed(form.lbAvailable, "Top:Chalk"));
  EXPECT_TRUE(Assay_Listed(form.lbAvailable, "Base:Chalk"));
  EXPECT_EQ(form.Help_Topic(), 1458);
  dialogs.click("No file has be opened to import.", "OK");
  form.btnOK->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(form.isVisible());
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

}  // namespace
}  // namespace ov_program
