// The Tallyra Export dialog and the Tallyra Import Wizard driven offscreen
// on the sample project: the dialog's folder rule and its export, the
// wizard's navigation, units, template mapping and a run to Finish.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "core/location_fields.h"
#include "database/dm.h"
#include "import_export/tallyra/tl_dat_writer.h"
#include "import_export/tallyra/ui/tl_export_dialog.h"
#include "import_export/tallyra/ui/tl_import_wizard.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Location fields as the dictionary lists them to the wizard's chooser.
class TFieldSource : public ILocationFieldSource {
 public:
  // Gives the wizard three fields without needing a real dictionary. They are enough for the
  // mapping test, which picks the third entry of the chooser.
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    std::vector<TDictFieldRow> rows;
    for (const char* name : {"Owner", "dd_lon", "dd_lat"}) {
      TDictFieldRow row;
      row.FieldName = name;
      row.ShortDescription = name;
      row.ColumnType = "String";
      rows.push_back(row);
    }
    return rows;
  }
};

class TlDialogTest : public ManagerProjectTest {
 protected:
  TempFolder out;
  // The wizard reaches this object through a global pointer, so it must live for as long as it is
  // registered.
  TFieldSource fields;
  void SetUp() override {
    ManagerProjectTest::SetUp();
    // The base SetUp may skip the test, for instance when it cannot run for a provider; the source
    // is then not registered.
    if (!IsSkipped()) Set_Location_Field_Source(&fields);
  }
  void TearDown() override {
    // Unregistered before the fixture is destroyed, so the global pointer never outlives `fields`.
    Set_Location_Field_Source(nullptr);
    ManagerProjectTest::TearDown();
  }
};

TEST_P(TlDialogTest, export_dialog_offers_links_outside_the_project_and_writes_the_current_borehole) {
  TdlgTlExport dialog(*dm);
  // The dialog starts in the project folder, and there the bitmap link group is disabled.
  EXPECT_EQ(dialog.edtPath->text().toStdString(), project.string());
  EXPECT_FALSE(dialog.grpBitmapLink->isEnabled());
  dialog.edtPath->setText(QString::fromStdString(out.path().string()));
  // Setting the text from code does not move the focus, so the exit handler that applies the
  // folder rule is called by hand.
  dialog.edtPathExit();
  EXPECT_TRUE(dialog.grpBitmapLink->isEnabled());
  // Upper case and a closing slash still mean the project folder, so the comparison has to ignore
  // both.
  QString upper = QString::fromStdString(project.string()).toUpper() + "/";
  dialog.edtPath->setText(upper);
  dialog.edtPathExit();
  EXPECT_FALSE(dialog.grpBitmapLink->isEnabled());

  dialog.edtPath->setText(QString::fromStdString(out.path().string()));
  dm->qLocNames.Open();
  // The dialog exports the borehole on which this query stands, so it must be placed on B-1 first.
  ASSERT_TRUE(dm->qLocNames.Locate("BhId", {TDbValue::Integer(sample.B1)}));
  dialog.btnOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(out.path())) files.push_back(entry.path().filename().string());
  // The project has three boreholes; a single file shows that only the current one was written.
  EXPECT_EQ(files, std::vector<std::string>{"B-1.dat"});
  const std::string text = read_file(out / "B-1.dat");
  EXPECT_NE(text.find("SETUP:\t0\t-30.00\t100.00\t200.00\t50.00\t\r\n"), std::string::npos);
  EXPECT_NE(text.find("CURVE:\tTemperature\r\n-1.00\t10\r\n"), std::string::npos);

  // Positive depths: the same values with their sign turned.
  fs::remove(out / "B-1.dat");
  // A new dialog, with the query still standing on B-1. The depth that was -1.00 above must now
  // read 1.00, with the value 10 unchanged.
  TdlgTlExport positive(*dm);
  positive.edtPath->setText(QString::fromStdString(out.path().string()));
  positive.PositiveDepthCb->setChecked(true);
  positive.btnOkClick();
  EXPECT_NE(read_file(out / "B-1.dat").find("CURVE:\tTemperature\r\n1.00\t10\r\n"), std::string::npos);
}

TEST_P(TlDialogTest, wizard_walks_its_pages_and_imports_the_mapped_entities) {
  // Two boreholes written by the export are the wizard's input.
  TTlDatWriter writer(*dm);
  writer.SetOutputPath(out.path().string());
  writer.DepthFactor = -1;
  writer.WriteFiles(olAllLogs, -1);
  // The data is already in the files, so these tables are emptied to make sure that rows found at
  // the end come from the import.
  for (const char* table : {"Point", "Interval", "TmInterval", "IText", "PText"})
    db.Execute(std::string("DELETE FROM [") + table + "]");
  // B-1 must be gone, or the import would meet it as a duplicate.
  db.Execute("DELETE FROM [Location] WHERE [Name] <> 'C-3'");
  write_file(out / "keys.key", "<KEY99>\r\nSAND\t5/3/65535/0/100/Y/1/1\r\n");

  TTL2BHWizFrm wizard(*dm);
  int confirmations = 0;
  bool answer = false;
  // Stands in for the message box, which would block an offscreen run. `answer` is captured by
  // reference, so the test can change the reply between two clicks on Finish.
  wizard.Confirm = [&](const std::string& html) {
    ++confirmations;
    EXPECT_NE(html.find("Imported with no conversion."), std::string::npos);
    return answer;
  };
  wizard.show();
  EXPECT_EQ(wizard.Page(), 0);
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  wizard.Add_Input_Files({(out / "B-1.dat").string(), (out / "A-2.dat").string()});
  EXPECT_TRUE(wizard.btnNext->isEnabled());
  // Item 1 is A-2.dat. Clear removes only the selected entry, so B-1.dat stays and becomes the
  // proposed template on the next page.
  wizard.FilesLb->item(1)->setSelected(true);
  wizard.ClearBtnClick();
  EXPECT_EQ(wizard.InputFiles, std::vector<std::string>{(out / "B-1.dat").string()});

  wizard.NextBackBtnClick(true);
  EXPECT_EQ(wizard.TemplateEd->text().toStdString(), (out / "B-1.dat").string());
  EXPECT_FALSE(wizard.btnNext->isEnabled());  // no keyword file yet
  wizard.KeywordEd->setText(QString::fromStdString((out / "keys.key").string()));
  EXPECT_TRUE(wizard.btnNext->isEnabled());

  wizard.NextBackBtnClick(true);
  EXPECT_EQ(wizard.cbCoordSystem->currentIndex(), 1);  // local metres, as the project
  // The first unit sets the multiplier to 0.3048, the metres in a foot, so a depth of 10 would
  // become 3.048. The second unit sets it back to 1.
  wizard.cbZUnitsCloseUp(0);
  EXPECT_TRUE(wizard.cbMultDepths->isChecked());
  EXPECT_EQ(wizard.edtDepthMult->text().toStdString(), "0.3048");
  wizard.cbZUnitsCloseUp(1);
  EXPECT_EQ(wizard.edtDepthMult->text().toStdString(), "1");
  wizard.cbCoordSystemCloseUp(2);
  EXPECT_EQ(wizard.pcSystemDefaults->currentIndex(), 3);
  EXPECT_FALSE(wizard.System_Page_Allowed(0));
  // Back to the project's own system, so the import below runs without converting coordinates.
  wizard.cbCoordSystemCloseUp(1);

  wizard.NextBackBtnClick(true);
  // Fatal because the checks below use grid cells that are filled when this page is reached.
  ASSERT_EQ(wizard.Page(), 3);
  EXPECT_EQ(wizard.GeoPhysGrd->item(1, 1)->text().toStdString(), "Point-Data");
  EXPECT_EQ(wizard.GeoPhysGrd->item(1, 2)->text().toStdString(), "Temperature");
  EXPECT_EQ(wizard.DateFieldCmb->currentText().toStdString(), "Sample Date");
  // Only Gold is imported: Copper's row is set to none.
  for (int r = 1; r < wizard.GeoChemGrd->rowCount(); ++r)
    if (wizard.GeoChemGrd->item(r, 2)->text() != QStringLiteral("Gold"))
      wizard.Set_Mapping_Cell(wizard.GeoChemGrd, r, 1, "None");

  wizard.NextBackBtnClick(true);
  EXPECT_EQ(wizard.btnNext->text(), QStringLiteral("&Finish"));
  // `answer` is still false, so the question is asked once and the wizard stays open on its last
  // page.
  wizard.NextBackBtnClick(true);  // declined: nothing happens
  EXPECT_EQ(confirmations, 1);
  EXPECT_FALSE(wizard.Ended());
  answer = true;
  wizard.NextBackBtnClick(true);
  EXPECT_TRUE(wizard.Ended());
  EXPECT_EQ(wizard.Count, 1);
  EXPECT_TRUE(wizard.btnClose->isHidden());
  EXPECT_NE(wizard.StatusMem->toPlainText().toStdString().find("  Borehole Added: B-1"), std::string::npos);
  // The files hold -1.00 and -2.00, but the database keeps depths positive downwards, so they come
  // back as 1 and 2.
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [Point] ORDER BY [Depth]"), (std::vector<std::string>{"1|10", "2|12"}));
  // Copper is in the file too; its absence here shows that a row set to "None" is left out.
  EXPECT_EQ(Rows("SELECT T.[Name], [Depth1], [Value] FROM [Interval] A INNER JOIN [IntervalType] T ON "
                 "A.[IntervalTypeId] = T.[IntervalTypeId] ORDER BY 2"),
            (std::vector<std::string>{"Gold|0|1.5", "Gold|5|2.5"}));
  wizard.close();
}

TEST_P(TlDialogTest, configure_page_grows_its_grids_and_maps_a_field_from_one_row) {
  // 27 histograms are used to push the interval grid beyond its usual size.
  std::string text = "SETUP:\t0\t-10\t1\t2\t3\t\r\n";
  for (int i = 1; i <= 27; ++i) text += "HISTOGRAM:\tI" + std::to_string(i) + "\r\nEND-DATA:\r\n";
  text += "LITH:\tSand\r\nEND-DATA:\r\nEDIT-TEXT:\tOwner\r\nA\r\n\r\nEDIT-TEXT:\tDriller\r\nB\r\n\r\n"
          "TADPOLE:\tT1\r\nEND-DATA:\r\nTADPOLE:\tT2\r\nEND-DATA:\r\nTADPOLE:\tT3\r\nEND-DATA:\r\nEND-LOG:\r\n";
  write_file(out / "T.dat", text);
  TTL2BHWizFrm wizard(*dm);
  wizard.show();
  wizard.TemplateFile = (out / "T.dat").string();
  wizard.Load_Template();
  // One heading row, 27 entities and three spare rows make 31. Row 27 holds I27, and row 28 is the
  // first spare one, shown as "none".
  EXPECT_EQ(wizard.GeoChemGrd->rowCount(), 31);
  EXPECT_EQ(wizard.GeoChemGrd->item(27, 2)->text(), QStringLiteral("I27"));
  EXPECT_EQ(wizard.GeoChemGrd->item(28, 1)->text(), QStringLiteral("none"));
  EXPECT_EQ(wizard.LithCmb->currentText(), QStringLiteral("Sand"));
  // The template has a single LITH section, which goes to lithology and leaves nothing to propose
  // for stratigraphy.
  EXPECT_EQ(wizard.StratCmb->currentText(), QStringLiteral("None"));
  EXPECT_EQ(wizard.TadpoleGrd->item(1, 1)->text(), QStringLiteral("T1"));
  EXPECT_EQ(wizard.TadpoleGrd->item(2, 1)->text(), QStringLiteral("T2"));
  EXPECT_EQ(wizard.TadpoleGrd->item(3, 1)->text(), QStringLiteral("T3"));
  ASSERT_EQ(wizard.ETGrid->rowCount(), 2);
  // Guards itemText(2) below, which needs at least three entries.
  ASSERT_GE(wizard.cbxFields->count(), 3);
  const std::string field = wizard.cbxFields->itemText(2).toStdString();
  wizard.cbxFieldsCloseUp(0, field);
  // A field can belong to one row only: giving it to row 1 takes it from row 0, whose mark in
  // column 0 and name in column 2 are both cleared.
  wizard.cbxFieldsCloseUp(1, field);
  EXPECT_EQ(wizard.ETGrid->item(0, 0)->text(), QString());
  EXPECT_EQ(wizard.ETGrid->item(0, 2)->text(), QString());
  EXPECT_EQ(wizard.ETGrid->item(1, 0)->text(), QStringLiteral("1"));
  EXPECT_EQ(wizard.ETGrid->item(1, 2)->text().toStdString(), field);
  // Choosing "None" also removes the row's mark, so column 0 shows whether a row is mapped.
  wizard.cbxFieldsCloseUp(1, "None");
  EXPECT_EQ(wizard.ETGrid->item(1, 0)->text(), QString());
  wizard.close();
}

OV_DB_PROVIDERS(TlDialogTest);

}  // namespace
}  // namespace ov_test
