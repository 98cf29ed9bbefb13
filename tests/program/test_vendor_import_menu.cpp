// A vendor well-data file imported from the Borehole Manager's Import menu
// as a user does it: the IHS item opens the field-map wizard, the user
// picks the file, leaves the borehole options, steps through the IHS
// defaults and the field grid and finishes; the well is then in the project
// with its position, tops and casing.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/vendor/ui/loc_field_map_wizard.h"
#include "import_export_vendor/vendor_files.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Adds nothing to ProgramTest; the name of its own gives the tests below a separate suite in the
// test listing and in filters.
class VendorImportMenu : public ProgramTest {};

// The answers to the windows are queued before the menu item is triggered, and the database is
// read only after none is left pending. Keep that order when adding a step.
TEST_F(VendorImportMenu, the_ihs_item_imports_a_well_through_the_field_map_wizard) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  // Old rows go first so that the inserts below don't leave two values for one item. The whole
  // DBUnits category is dropped, but of Units only the output units.
  dm->ADOConnection1.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND "
                             "[Item] = 'Output Units')");
  // The file gives latitude 31.5 and longitude -102.25, while the project is in UTM metres, so the
  // import has to project the position. Zone 14 is centred on -99 degrees; the well lies 3.25
  // degrees west of that, which puts its easting far below 500000, at about 191290.
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_UTM_Meters')", "('DBUnits', 'Z Units', 'Linear_Feet')",
                          "('DBUnits', 'UTM Zone', '14')", "('DBUnits', 'UTM Datum', '22')",
                          "('Units', 'Output Units', 'XY_UTM_Meters')"})
    dm->ADOConnection1.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  dm->OpenDatabase();
  const fs::path file = project / "wells.97f";
  // CHASE at 250 stands before ADMIRE at 100 in the file, so the rows expected below can't come
  // from pairing the tops in file order.
  ov_test::write_file(file, ov_test::Lines({ov_test::Ihs_Header("Fixed", 1), ov_test::Ihs_Label(true, "4200100001"),
                                            ov_test::Ihs_A("4200100001", "31.5", "-102.25", "OIL", "2500", "8000",
                                                           "20210315"),
                                            ov_test::Ihs_C("ACME OIL", "SMITH", "2"), ov_test::Ihs_Top("CHASE", "250"),
                                            ov_test::Ihs_Top("ADMIRE", "100"), ov_test::Ihs_Casing("8 5/8", "1200"),
                                            ov_test::Ihs_Label(false, "4200100001")}));
  dialogs.click("backup", "No");
  std::vector<std::string> pages_seen;
  dialogs.expect([&](QWidget* window) {
    auto* wizard = qobject_cast<TfrmLocFieldMapForm*>(window);
    if (!wizard) return false;
    EXPECT_EQ(wizard->windowTitle().toStdString(), "Map IHS Import Fields to Location Fields");
    // No file yet: Next stays off.
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    wizard->edtFileName->setText(QString::fromStdString(file.string()));
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    // The choice made here is read back at the end as CLEANSTRAT being true.
    wizard->rgCleanStrat->button(0)->click();
    // Each label is read after its click, so it belongs to the page just reached: the first click
    // leads from File to Borehole Options, the third to Location Fields, where the button has
    // turned into Finish.
    for (int step = 0; step < 3; ++step) {
      wizard->btnNext->click();
      pages_seen.push_back(wizard->btnNext->text().toStdString());
    }
    // The fourth click lands on the button as Finish and ends the wizard.
    wizard->btnNext->click();
    return true;
  });
  dialogs.click("Stratigraphy", "No");
  dialogs.click("project dimensions", "No");
  QAction* item = command_action(ihs_2_bm_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 30000));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
  // File, Borehole Options, IHS Defaults, Location Fields: the last page finishes.
  EXPECT_EQ(pages_seen, (std::vector<std::string>{"&Next", "&Next", "&Finish"}));

  TDbQuery wells(dm->ADOConnection1);
  wells.SetSQL("SELECT [Name], [Easting], [Northing], [TotalDepth], [API] FROM [Location] WHERE [Name] = '4200100001'");
  wells.Open();
  // Stops here if the well is missing, since the checks below read fields of the current row.
  ASSERT_FALSE(wells.Eof());
  EXPECT_NEAR(wells.FieldByName("Easting").AsFloat(), 191290.253, 0.05);
  EXPECT_NEAR(wells.FieldByName("Northing").AsFloat(), 3489594.427, 0.05);
  EXPECT_DOUBLE_EQ(wells.FieldByName("TotalDepth").AsFloat(), 8000);
  EXPECT_EQ(wells.FieldByName("API").AsString(), "4200100001");
  TDbQuery strat(dm->ADOConnection1);
  strat.SetSQL("SELECT s.[Depth1], s.[Depth2] FROM [Stratigraphy] s INNER JOIN [Location] L ON s.[BhId] = L.[BhId] "
               "WHERE L.[Name] = '4200100001' ORDER BY s.[Depth1]");
  strat.Open();
  std::vector<std::string> rows;
  for (; !strat.Eof(); strat.Next())
    rows.push_back(strat.FieldByName("Depth1").AsString() + "-" + strat.FieldByName("Depth2").AsString());
  // ADMIRE ends where CHASE begins, giving 100-250. CHASE has no top below it, so its Depth2 reads
  // as empty text and the row ends at the dash; the total depth of 8000 is not used as its base.
  EXPECT_EQ(rows, (std::vector<std::string>{"100-250", "250-"}));
  // The wizard's choices are the next run's.
  EXPECT_TRUE(GetVarBool("IHS_2_BM", "CLEANSTRAT", false));
  // The wizard was given the full path, but the stored name has no folder, as the file lies in the
  // project folder.
  EXPECT_EQ(GetVarString("IHS_2_BM", "FILE_NAME", ""), "wells.97f");
}

}  // namespace
}  // namespace ov_program
