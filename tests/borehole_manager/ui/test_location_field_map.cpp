/*
 * Tests how datasheet columns are matched to Location fields: first on the bare map, then through
 * its dialog, then through the engine command that copies a sheet into Location. The map carries
 * the shared state: Prepare fills Rows and Items, choices change the row labels, and Apply turns
 * labels back into field positions. The dialog works on the caller's map, so the tests read
 * results from the map and not only from the grid. Picking "< new >" goes through a global hook
 * that outlives a test, so the fixture clears it at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "database/location_field_map.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_field_map_dialog.h"
#include "borehole_manager/ui/new_field_dialog.h"
#include "database/dict_data.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/sheet_project_fixture.h"

namespace ov_test {
namespace {

class LocationFieldMap : public SheetProjectTest {
 protected:
  // A skip raised inside the base SetUp only leaves that function, so IsSkipped is tested here
  // before anything is registered. The last test reads the "< new >" hook without installing one,
  // so it relies on this set-up having done so.
  void SetUp() override {
    SheetProjectTest::SetUp();
    if (IsSkipped()) return;
    Register_Borehole_Manager();
  }
  void TearDown() override {
    // Other tests install their own function in this global hook. Clearing it here keeps one
    // test's answer from reaching the next.
    Set_Ask_New_Location_Field(nullptr);
    SheetProjectTest::TearDown();
  }
  // Gives the index within the fields qLocData has now, in the numbering that Prepare takes and
  // Apply returns, where -1 means no field. The first test calls SetLocData before it uses this.
  int Position(const char* field) { return dm->qLocData.FieldByName(field).Index(); }
  std::vector<std::string> Labels(const TLocationFieldMap& map) {
    std::vector<std::string> labels;
    for (const auto& row : map.Rows) labels.push_back(row.Label);
    return labels;
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : face.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The result is an index for the dialog's Choose_Item. The -1 for an unknown label also lets
  // tests assert that a field is not offered.
  int Item(const TLocationFieldMap& map, const std::string& label) {
    for (size_t i = 0; i < map.Items.size(); ++i)
      if (map.Items[i] == label) return static_cast<int>(i);
    return -1;
  }
  // A dictionary field added as the "New Field" dialog would.
  static bool add_depth_to_water(const std::vector<std::string>&, std::string& name, std::string& label, int& type) {
    // Name and label arrive holding the caller's proposal and are overwritten with the field
    // really added. A false from AddAField is passed on as the hook's own answer.
    name = "WaterDepth";
    label = "Depth to Water";
    type = 3;
    return dmDict->AddAField("Location", name, label, "", "Float", true, 0, false);
  }
};

TEST_P(LocationFieldMap, TheProposalIsShownWithTitlesLabelsAndWithoutDuplicates) {
  dm->SetLocData(-1);
  TLocationFieldMap map;
  // Columns 2..7: the name, Easting twice, an untitled column, Symbol, nothing.
  map.Prepare({"Hole", "East", "East again", "", "Sym", "Other"},
              {-1, Position("Easting"), Position("Easting"), Position("Northing"), Position("SymbolTypeId"), -1}, 1);
  ASSERT_EQ(map.Rows.size(), 6u);
  // Rows start at sheet column 2, so the untitled row at index 3 is named after column 3 + 2 = 5.
  EXPECT_EQ(map.Rows[3].Title, "Column  5");
  // Row 0 was passed with position -1 and still gets "Borehole Name", because the last argument of
  // Prepare, 1, marks the first row as the name. The second Easting is emptied and logged, the
  // first one keeps the field.
  EXPECT_EQ(Labels(map), (std::vector<std::string>{"Borehole Name", "Easting", "", "Northing", "Symbol", ""}));
  EXPECT_TRUE(Logged("'Easting' was duplicated at row 3."));
  // The next check copies the first four items through iterators, so a shorter list has to stop
  // the test here.
  ASSERT_GE(map.Items.size(), 5u);
  EXPECT_EQ((std::vector<std::string>(map.Items.begin(), map.Items.begin() + 4)),
            (std::vector<std::string>{"", "< new >", "Symbol", "Google Earth Icon"}));
  EXPECT_EQ(Item(map, "UTM X"), -1) << "hidden coordinate fields come only through the selector";

  // A choice moves from the row that had it; the name comes back apart.
  map.Choose(5, "Easting");
  map.Choose(2, "Total Depth");
  std::vector<int> entries;
  int name_row = 0;
  map.Apply(entries, name_row);
  // The name row counts from 1, while the rows given to Choose count from 0.
  EXPECT_EQ(name_row, 1);
  // Two rows give -1 for different reasons: row 0 holds the name, which is returned through
  // name_row, and row 1 lost Easting to row 5.
  EXPECT_EQ(entries, (std::vector<int>{-1, -1, Position("TotalDepth"), Position("Northing"), Position("SymbolTypeId"),
                                       Position("Easting")}));
}

TEST_P(LocationFieldMap, TheDialogChoosesFieldsAndAddsCoordinateSystems) {
  TLocationFieldMap map;
  // With positions of -1 and no name row, each row starts unmapped, even those whose titles match
  // a coordinate field.
  map.Prepare({"Hole", "UTM X", "UTM Y", "Local X", "Extra"}, {-1, -1, -1, -1, -1}, -1);
  TdlgLocFieldMap dialog(map);
  dialog.show();
  EXPECT_EQ(dialog.grdHeader->rowCount(), 5);
  EXPECT_EQ(dialog.grdHeader->item(4, 0)->text(), QStringLiteral("Extra"));
  // The cursor stays in the field column, with the drop-down over it.
  dialog.grdHeader->setCurrentCell(0, 0);
  EXPECT_EQ(dialog.grdHeader->currentColumn(), 1);
  EXPECT_TRUE(dialog.cbxFields->isVisible());
  dialog.Choose_Item(Item(map, "Borehole Name"));
  dialog.grdHeader->setCurrentCell(4, 1);
  // Row 0 already holds this label. Choosing it for row 4 has to empty row 0 in the map and also
  // in its grid cell, which the next two checks compare.
  dialog.Choose_Item(Item(map, "Borehole Name"));
  EXPECT_EQ(Labels(map), (std::vector<std::string>{"", "", "", "", "Borehole Name"}));
  EXPECT_EQ(dialog.grdHeader->item(0, 1)->text(), QString());

  // "All" checks every system box; only the UTM ones are kept here.
  dialog.Run_Selector = [](TdlgCoordFieldsSelect& selector) {
    selector.cbAll->setChecked(true);
    for (QCheckBox* box : selector.Systems) EXPECT_TRUE(box->isChecked());
    for (int i = 0; i < 4; ++i) selector.Systems[i]->setChecked(false);
    return true;
  };
  dialog.btnAddCoordinates->click();
  // Adding the UTM fields also maps the still empty rows whose titles equal the new labels, here
  // rows 1 and 2. "Local X" stays empty because its system was unticked.
  EXPECT_EQ(Labels(map), (std::vector<std::string>{"", "UTM X", "UTM Y", "", "Borehole Name"}));
  EXPECT_NE(Item(map, "UTM Datum"), -1);
  EXPECT_EQ(Item(map, "Local X"), -1);
  // Choose_Item takes an index into Items, so the drop-down has to grow together with that list.
  EXPECT_EQ(dialog.cbxFields->count(), static_cast<int>(map.Items.size()));

  // With no "New Field" dialog installed the item says so and maps nothing.
  Set_Ask_New_Location_Field(nullptr);
  dialog.grdHeader->setCurrentCell(3, 1);
  dialog.Choose_Item(1);
  EXPECT_NE(messages.seen.back().text.find("not available yet"), std::string::npos);
  EXPECT_EQ(map.Rows[3].Label, "");
  EXPECT_FALSE(map.FieldAdded);
}

// The datasheet's copy into Location through the dialog: the user names the
// borehole column, adds the UTM fields and a new field, and the rows land
// in those fields.
TEST_P(LocationFieldMap, TheCopyIntoLocationUsesTheMappingOfTheDialog) {
  DNA->Set_Batch_Mode(false);
  Set_Ask_New_Location_Field(&add_depth_to_water);
  fill({"N-7|1|2|3|4|5|500100.5|4400200.25|12.5"}, 9);
  // The nine titles take columns 2 to 10, so dialog row n is sheet column n + 2, and "Water" in
  // column 10 is row 8.
  std::int32_t col = 2;
  for (const auto& [title, unit] : std::vector<std::pair<const char*, TOV_Units>>{{"Hole", Units_Undefined},
                                                                                  {"Easting", XY_LCS_Meters},
                                                                                  {"Northing", XY_LCS_Meters},
                                                                                  {"Elevation", Linear_Meters},
                                                                                  {"Collar Elevation", Linear_Meters},
                                                                                  {"Total Depth", Linear_Meters},
                                                                                  {"UTM X", Units_Undefined},
                                                                                  {"UTM Y", Units_Undefined},
                                                                                  {"Water", Units_Undefined}})
    sheet().Define_Column(col++, title, TSuperGrid::Get_ColType(unit), unit);

  bool shown = false;
  // The engine call further down blocks in the modal dialog, so the answers are queued first and
  // run inside the dialog's event loop. If another window or none is active, shown stays false and
  // the test fails on it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TdlgLocFieldMap*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    dialog->grdHeader->setCurrentCell(0, 1);
    dialog->Choose_Item(Item(dialog->Map, "Borehole Name"));
    dialog->Run_Selector = [](TdlgCoordFieldsSelect& selector) {
      selector.Systems[4]->setChecked(true);
      return true;
    };
    dialog->Add_Coordinate_Fields();
    dialog->grdHeader->setCurrentCell(8, 1);
    dialog->Choose_Item(1);  // "< new >"
    EXPECT_TRUE(dialog->Map.FieldAdded);
    EXPECT_EQ(dialog->Map.Rows[8].Label, "Depth to Water");
    dialog->accept();
  });
  messages.answers = {TMessageAnswer::No, TMessageAnswer::No};  // no backup, no dimension update
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  ASSERT_TRUE(shown);
  EXPECT_EQ(Count("Location", "[Name] = 'N-7'"), 1);
  EXPECT_NEAR(Location_Value("N-7", "utm_x"), 500100.5, 1E-9);
  EXPECT_NEAR(Location_Value("N-7", "utm_y"), 4400200.25, 1E-9);
  EXPECT_NEAR(Location_Value("N-7", "WaterDepth"), 12.5, 1E-9);
  // This column was not touched in the dialog: the proposal matched "Total Depth" by itself, and
  // the sixth cell, 5, arrives there.
  EXPECT_NEAR(Location_Value("N-7", "TotalDepth"), 5, 1E-9);
}

TEST_P(LocationFieldMap, ANewFieldOfACancelledMapStaysInTheDictionaryOnly) {
  Set_Ask_New_Location_Field(&add_depth_to_water);
  TLocationFieldMap map;
  map.Prepare({"Hole", "Water"}, {-1, -1}, 1);
  TdlgLocFieldMap dialog(map);
  dialog.grdHeader->setCurrentCell(1, 1);
  dialog.Choose_Item(1);
  dialog.reject();
  ASSERT_TRUE(map.FieldAdded);
  // cdField has to stand on the Location table's fields before Locate can search them by name.
  dmDict->PositionCdTable("Location");
  EXPECT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("WaterDepth")}, {true, false}));
  // The dataset is closed and opened again so that its field list is read anew. The old list could
  // not show whether the field had reached the database.
  dm->qLocData.Close();
  dm->SetLocData(-1);
  EXPECT_EQ(dm->qLocData.FindField("WaterDepth"), nullptr);
}

// The program's own "< new >" answer is the New Field dialog, proposing the
// column's name and title; OK leaves the field in the dictionary.
TEST_P(LocationFieldMap, NewItemOpensTheNewFieldDialogWithTheProposal) {
  const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
  ASSERT_TRUE(ask);
  std::string proposed_name, proposed_label;
  // The timer fires inside the modal loop that ask starts, so it can read the proposal and press
  // OK while ask is still waiting.
  QTimer::singleShot(50, [&] {
    auto* dialog = qobject_cast<TdlgNewField*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    proposed_name = dialog->edtFieldName->text().toStdString();
    proposed_label = dialog->edtShortDesc->text().toStdString();
    // A name other than the proposed one is typed, so the later check on name can tell the user's
    // text from the proposal.
    dialog->edtFieldName->setText("WaterLevel");
    dialog->btnOk->click();
  });
  std::string name = "Water_Level", label = "Water Level";
  int type = -1;
  ASSERT_TRUE(ask({"Easting", "Northing"}, name, label, type));
  EXPECT_EQ(proposed_name, "Water_Level");
  EXPECT_EQ(proposed_label, "Water Level");
  EXPECT_EQ(name, "WaterLevel");
  dmDict->PositionCdTable("Location");
  EXPECT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("WaterLevel")}, {true, false}));
}

OV_DB_PROVIDERS(LocationFieldMap);

}  // namespace
}  // namespace ov_test
