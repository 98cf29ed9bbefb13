#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>

#include <string>
#include <vector>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/manager_fixture.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/las/ui/las_bulk_import_dialog.h"
#include "core/ui/wizard_header.h"
#include "import_export/las/ui/las_import_wizard.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/text_editor_frame.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// Counts the progress window's reports.
class TProgressFace : public IZardozFace {
 public:
  std::vector<int> percents;
  std::vector<std::string> lines;
  void Show_Line(const std::string& text) override { lines.push_back(text); }
  void Progress(int percent, const std::string&) override { percents.push_back(percent); }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

// Closes the next modal box as soon as it shows.
void Answer_Next_Box() {
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
}

class LasDialogTest : public ManagerProjectTest {
 protected:
  TempFolder folder;
  TProgressFace face;
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Ensure_Well_Identifier_Fields(db);
    Set_Zardoz_Face(&face);
  }
  void TearDown() override {
    Set_Zardoz_Face(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    ManagerProjectTest::TearDown();
  }
};

// A folder of 100 files through the dialog: the progress gauge moves, the
// boreholes are added, and the files it could not import are listed in
// the "Unprocessed LAS Files" window.
TEST_P(LasDialogTest, BulkImporterImportsAFolderOfHundredFiles) {
  for (int i = 1; i <= 100; ++i) {
    std::string rows;
    for (int s = 0; s < 40; ++s) rows += std::to_string(s) + " " + std::to_string(i * 1000 + s) + "\n";
    const std::string curve = i == 100 ? "SP.MV : sp\n" : "GR.GAPI : gamma\n";
    write_file(folder / ("well" + std::to_string(1000 + i) + ".las"),
               "~V\nVERS. 2.0 : v\n~W\nSTRT.M 0 : s\nSTOP.M 39 : s\nSTEP.M 1 : s\nNULL. -999.25 : n\n"
               "WELL. W-" + std::to_string(i) + " : w\n~C\nDEPT.M : d\n" + curve + "~A\n" + rows);
  }
  TfrmLasBulkImporter importer(&db);
  importer.edtLasDir->setText(QString::fromStdString(folder.path().string()));
  EXPECT_FALSE(importer.btnImport->isEnabled());  // no curve listed yet
  ASSERT_TRUE(importer.Add_Curve("GR"));
  EXPECT_TRUE(importer.btnImport->isEnabled());
  Answer_Next_Box();
  EXPECT_FALSE(importer.Add_Curve("gr"));
  importer.cbAddWells->setChecked(true);
  importer.cbAddCurves->setChecked(true);
  importer.ImportCurves();
  EXPECT_EQ(importer.result(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point]"), (std::vector<std::string>{std::to_string(99 * 40 + 3)}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Location] WHERE [Name] LIKE 'W-%'"), (std::vector<std::string>{"100"}));
  EXPECT_EQ(importer.Problems(), (std::vector<std::string>{"Name: \"W-100\" [well1100.las] no requested curve(s) found."}));
  EXPECT_GE(face.percents.size(), 99u * 20);
  EXPECT_EQ(face.lines.back(), "Working on file 100: well1100.las");
  bool listed = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    listed = listed || (w->isVisible() && w->windowTitle() == "Unprocessed LAS Files");
  EXPECT_TRUE(listed);
}

// A curve dragged out of the list is deleted where it lands on the form or
// its link group, and kept when it is dropped back on the list.
TEST_P(LasDialogTest, BulkImporterCurveDraggedOutOfTheListIsDeleted) {
  TfrmLasBulkImporter importer(&db);
  importer.resize(700, 500);
  importer.show();
  for (const char* name : {"CALI", "GR", "SP"}) ASSERT_TRUE(importer.Add_Curve(name));
  EXPECT_TRUE(importer.lbxCurves->dragEnabled());
  const QPoint on_list = importer.lbxCurves->mapTo(&importer, importer.lbxCurves->rect().center());
  EXPECT_FALSE(importer.Curve_Dropped_At(1, on_list));
  ASSERT_EQ(importer.Curves().size(), 3u);
  QWidget* link = importer.rgLinkOn[0]->parentWidget();
  EXPECT_TRUE(importer.Curve_Dropped_At(1, link->mapTo(&importer, link->rect().center())));
  ASSERT_EQ(importer.Curves().size(), 2u);
  EXPECT_EQ(importer.Curves()[0].Name, "CALI");
  EXPECT_EQ(importer.Curves()[1].Name, "SP");
  EXPECT_EQ(importer.lbxCurves->count(), 2);
  EXPECT_TRUE(importer.Curve_Dropped_At(0, QPoint(2, 2)));
  ASSERT_EQ(importer.Curves().size(), 1u);
  EXPECT_EQ(importer.Curves()[0].Name, "SP");
}

// The wizard on a version 1.2 file: the header items, the curves with a
// type preassigned by name, the borehole name from the file; Finish writes
// the chosen curves into the borehole named on the last page.
TEST_P(LasDialogTest, WizardImportsOneFile) {
  db.Execute("INSERT INTO [PointType] ([Name]) VALUES ('dt')");
  db.Execute("UPDATE [Location] SET [Elevation] = 49.65 WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}});
  TLASOvImportDlg wizard(*dm);
  wizard.InputFile = (data_folder() / "las" / "las12_sample.las").string();
  wizard.show();
  QApplication::processEvents();
  EXPECT_EQ(wizard.grdHeader->rowCount(), 20);  // the Name item, the well and parameter items
  EXPECT_EQ(wizard.grdHeader->item(0, 2)->text(), "ANY ET AL OIL WELL #12");
  EXPECT_EQ(wizard.lblWrap->text(), "One line per depth step.");
  ASSERT_EQ(wizard.grdCurve->rowCount(), 8);
  EXPECT_EQ(wizard.LasImp.DataCols[1]->FieldName, "dt");
  // A second curve given the same type takes it away from the first.
  wizard.Choose_Curve_Type(2, "dt");
  EXPECT_EQ(wizard.LasImp.DataCols[1]->FieldName, " none");
  wizard.Choose_Curve_Type(1, "dt");
  EXPECT_EQ(wizard.LasImp.DataCols[2]->FieldName, " none");
  EXPECT_TRUE(wizard.LasImp.DataCols[2]->Include);
  wizard.LasImp.DataCols[2]->Include = false;
  wizard.Next();
  wizard.Next();
  wizard.Next();
  ASSERT_EQ(wizard.Page(), 3);
  EXPECT_EQ(wizard.btnNext->text(), "Finish");
  EXPECT_EQ(wizard.cbxName->currentText(), "ANY ET AL OIL WELL #12");
  EXPECT_EQ(wizard.edtTotalDepth->text(), "1670.0000");  // the log's deeper end, its STRT
  // Named after an existing borehole, the wizard shows its stored collar.
  wizard.Back();
  wizard.Back();
  wizard.cbxName->setCurrentText("B-1");
  wizard.Next();
  wizard.Next();
  EXPECT_EQ(wizard.LasImp.WellName, "B-1");
  EXPECT_EQ(wizard.edtEasting->text(), "100");
  // Shown as typed, not as the binary value's seventeen digits.
  EXPECT_EQ(wizard.edtElevation->text(), "49.65");
  wizard.edtTotalDepth->setText("");
  Answer_Next_Box();
  EXPECT_FALSE(wizard.Validate());
  wizard.edtTotalDepth->setText("1700");
  wizard.Next();  // Finish
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT P.[Depth], P.[Value] FROM [Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = "
                 "T.[PointTypeId] WHERE T.[Name] = 'dt' AND P.[BhId] = :b ORDER BY P.[Depth]",
                 {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"1669.75|123.45", "1669.875|123.45", "1670|123.45"}));
  EXPECT_EQ(Rows("SELECT [TotalDepth], [Easting], [Northing] FROM [Location] WHERE [BhId] = :b",
                 {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"1700|100|200"}));
  EXPECT_TRUE(Rows("SELECT [PointTypeId] FROM [PointType] WHERE [Name] = 'RHOB'").empty());
}

// A header row the user unticks is not written, however the required
// edits of the last page were filled: the borehole's total depth stays.
TEST_P(LasDialogTest, WizardWritesNoUntickedItem) {
  dm->SetZUnits(Linear_Meters);
  write_file(folder / "feet.las",
             "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.F 0 : s\nSTOP.F 39 : s\nSTEP.F 13 : s\nNULL. -999.25 : n\n"
             "WELL. B-1 : w\n~C\nDEPT.F : d\nGR.GAPI : g\n~A\n0 10\n13 11\n26 12\n39 13\n");
  TLASOvImportDlg wizard(*dm);
  wizard.InputFile = (folder / "feet.las").string();
  wizard.show();
  QApplication::processEvents();
  int stop = -1;
  for (int r = 0; r < wizard.grdHeader->rowCount(); ++r)
    if (wizard.grdHeader->item(r, 1)->text() == "STOP") stop = r;
  ASSERT_GE(stop, 0);
  ASSERT_EQ(wizard.grdHeader->item(stop, 0)->checkState(), Qt::Checked);
  wizard.grdHeader->item(stop, 0)->setCheckState(Qt::Unchecked);
  wizard.LasImp.DataCols[1]->Include = true;
  for (int page = 0; page < 3; ++page) wizard.Next();
  ASSERT_EQ(wizard.Page(), 3);
  // The edit shows the stored depth, not the unticked row's 39 feet.
  EXPECT_EQ(wizard.edtTotalDepth->text(), "30");
  EXPECT_TRUE(wizard.chkConvertDepth->isChecked());  // a file in feet, a project in metres
  wizard.Next();  // Finish
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(Rows("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"30"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = T.[PointTypeId] "
                 "WHERE T.[Name] = 'GR' AND P.[BhId] = :b",
                 {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"4"}));
}

// Presses the given button of the next message box as soon as it shows,
// and keeps its text.
void Press_In_Next_Box(QMessageBox::StandardButton button, QString& text) {
  QTimer::singleShot(0, [button, &text] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      box->button(button)->click();
    }
  });
}

// Finish with a total depth above the data the borehole holds asks first:
// No keeps the stored total depth, Yes sets the file's.
TEST_P(LasDialogTest, WizardAsksBeforeSettingATotalDepthAboveTheData) {
  db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) "
             "VALUES ('LITH-1', 0, 0, 0, 14.5, 1)");
  const int lith = dm->GetBoreholeByName("LITH-1");
  db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) VALUES (:b, :t, 14.5, 1)",
             {{"b", TDbValue::Integer(lith)}, {"t", TDbValue::Integer(sample.Temperature)}});
  write_file(folder / "lith.las",
             "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 0 : s\nSTOP.M 14.2 : s\nSTEP.M 14.2 : s\n"
             "NULL. -999.25 : n\nWELL. LITH-1 : w\n~C\nDEPT.M : d\nGR.GAPI : g\n~A\n0 10\n14.2 11\n");
  for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
    TLASOvImportDlg wizard(*dm);
    wizard.InputFile = (folder / "lith.las").string();
    wizard.show();
    QApplication::processEvents();
    wizard.LasImp.DataCols[1]->Include = true;
    for (int page = 0; page < 3; ++page) wizard.Next();
    ASSERT_EQ(wizard.Page(), 3);
    EXPECT_EQ(wizard.edtTotalDepth->text(), "14.2");
    // The GR rows of the first round go, so that no other question comes.
    db.Execute("DELETE FROM [Point] WHERE [BhId] = :b AND [Depth] < 14.5", {{"b", TDbValue::Integer(lith)}});
    QString asked;
    Press_In_Next_Box(button, asked);
    wizard.Next();  // Finish
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_NE(asked.toStdString().find("holds data down to 14.5 (Point), below the total depth 14.2"),
              std::string::npos)
        << asked.toStdString();
    EXPECT_EQ(Rows("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(lith)}}),
              (std::vector<std::string>{button == QMessageBox::No ? "14.5" : "14.2"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = T.[PointTypeId] "
                   "WHERE T.[Name] = 'GR' AND P.[BhId] = :b",
                   {{"b", TDbValue::Integer(lith)}}),
              (std::vector<std::string>{"2"}));
  }
}

// The file edit reads the file once its name is typed (Enter or leaving the
// edit), not at each keystroke: a half-typed "/" raises no box. The header
// shows each page's own caption, and Report writes and shows the curves.
TEST_P(LasDialogTest, WizardReadsATypedNameOnceAndReportsItsCurves) {
  TLASOvImportDlg wizard(*dm);
  wizard.show();
  QApplication::processEvents();
  wizard.edtLASName->setText("/");
  wizard.edtLASName->setText((data_folder() / "las" / "las12_sample.las").string().c_str());
  EXPECT_EQ(wizard.grdCurve->rowCount(), 0);  // nothing read while typing
  emit wizard.edtLASName->editingFinished();
  ASSERT_EQ(wizard.grdCurve->rowCount(), 8);
  EXPECT_EQ(wizard.header->Current_Caption(), "Select File");
  wizard.Next();
  EXPECT_EQ(wizard.header->Current_Caption(), "Select Curves");
  wizard.btnReport->click();
  const std::string report = read_file(project / "untitled.txt");
  EXPECT_NE(report.find("las12_sample.las\r\n\r\nName"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nRHOB  "), std::string::npos) << report;
  bool shown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    shown = shown || (w->isVisible() && w->windowTitle().endsWith("untitled.txt"));
  EXPECT_TRUE(shown);
}

// The report's units stand under "Units" and its values under "Min" and
// "Max": in the file each tab-separated cell holds its own column's value,
// and in the window that shows it every cell starts where its title starts
// (a proportional font or wrapped lines shift them into the next column).
// A unit of letters wider than one byte is padded by letters, not bytes.
TEST_P(LasDialogTest, ReportPutsEachCurvesUnitsAndRangeUnderTheirTitles) {
  const auto las = folder / "units.las";
  write_file(las,
             "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 10 : s\nSTOP.M 12 : s\nSTEP.M 1 : s\n"
             "NULL. -999.25 : n\nWELL. BH-7 : w\n~C\nDEPT.M : depth\nDT.\xC2\xB5s/ft : sonic\n"
             "WWWWWWWW.OHMM : resistivity\nGR.GAPI : gamma\n~A\n10 80.5 12 45\n11 82.25 13 50\n12 79 11.5 55\n");
  TLASOvImportDlg wizard(*dm);
  wizard.show();
  wizard.edtLASName->setText(las.string().c_str());
  emit wizard.edtLASName->editingFinished();
  ASSERT_EQ(wizard.grdCurve->rowCount(), 4);
  wizard.Next();
  wizard.btnScan->click();
  wizard.btnReport->click();
  QApplication::processEvents();

  const std::string file = read_file(project / "untitled.txt");
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < file.size()) {
    const size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << file;
    const QStringList cells = QString::fromStdString(file.substr(at, end - at)).split('\t');
    std::vector<std::string> row;
    for (const QString& cell : cells) {
      if (cells.size() > 1) {
        EXPECT_EQ(cell.size(), 18) << file;
      }
      row.push_back(cell.trimmed().toStdString());
    }
    rows.push_back(row);
    at = end + 2;
  }
  ASSERT_EQ(rows.size(), 8u) << file;
  const std::vector<std::vector<std::string>> table{{"Name", "Units", "Min", "Max"},
                                                    {"------"},
                                                    {"DEPT", "M", "10.0", "12.0"},
                                                    {"DT", "\xC2\xB5s/ft", "79.0", "82.25"},
                                                    {"WWWWWWWW", "OHMM", "11.5", "13.0"},
                                                    {"GR", "GAPI", "45.0", "55.0"}};
  for (size_t r = 0; r < table.size(); ++r) EXPECT_EQ(rows[r + 2], table[r]) << file;

  TEditTextDialog* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().endsWith("untitled.txt")) shown = qobject_cast<TEditTextDialog*>(w);
  ASSERT_NE(shown, nullptr);
  QPlainTextEdit* memo = shown->Editor->Memo;
  // The left edge of each cell on screen, line by line.
  const auto cell_edges = [memo](int line) {
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    std::vector<int> edges;
    int start = 0;
    for (const QString& cell : block.text().split('\t')) {
      QTextCursor cursor(block);
      cursor.setPosition(block.position() + start);
      edges.push_back(memo->cursorRect(cursor).left());
      start += static_cast<int>(cell.size()) + 1;
    }
    return edges;
  };
  const std::vector<int> titles = cell_edges(2);
  ASSERT_EQ(titles.size(), 4u);
  for (int line = 4; line < 8; ++line) {
    EXPECT_EQ(cell_edges(line), titles) << "line " << line << ": "
                                        << memo->document()->findBlockByNumber(line).text().toStdString();
    EXPECT_EQ(memo->document()->findBlockByNumber(line).lineCount(), 1) << "line " << line << " wraps";
  }
}

OV_DB_PROVIDERS(LasDialogTest);

}  // namespace
}  // namespace ov_test
