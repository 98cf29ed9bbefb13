/*
 * Runs menu nodes whose choices come from the project's database: tracks, type tables, location
 * fields, boreholes and lookup tables. A node is built from a menu table line, lists what the
 * project holds, and keeps its value in the settings under its section and key, which the tests
 * read back directly. Open_Project fills and connects the sample database; a test that leaves it
 * out sees the nodes without a project. The field source and the dialogs are global hooks, so the
 * fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include "commands/layer_menu_nodes.h"
#include "commands/menu_fields.h"
#include "commands/menu_value_nodes.h"
#include "commands/option_node_dialogs.h"
#include "commands/table_menu_node.h"
#include "commands/track_menu_nodes.h"
#include "core/location_fields.h"
#include "database/misc_table_maker.h"
#include "database/project_db_fixture.h"

namespace {

// Next_Comma_Field cuts the keyword off the front of rest, so it must run before rest is parsed:
// "LITH, 0, No, ..." gives the keyword LITH and leaves the fields after it.
std::unique_ptr<TMenuNode> node_of_project_data_nodes(const std::string& line) {
  std::string rest = line;
  const std::string keyword = Next_Comma_Field(rest);
  return Create_Menu_Node(Read_Menu_Node_Line(Menu_Node_Type_Of(keyword), rest));
}

// The Location fields as the data dictionary would describe them.
class TFakeLocationFields : public ILocationFieldSource {
 public:
  // Two Float and two String fields, with Name and Easting required, let the LOCFIELD lines give
  // different lists: the line ending in 1 lists Easting and Depth_To_Water, the Float fields, and
  // the one ending in County lists Depth_To_Water and County, those not required.
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    TDictFieldRow name{"Name", "Borehole Name", "String"};
    name.Required = true;
    TDictFieldRow easting{"Easting", "Easting (X)", "Float"};
    easting.Required = true;
    return {name, easting, {"Depth_To_Water", "Water Depth", "Float"}, {"County", "County Name", "String"}};
  }
};

class ProjectDataNodes : public ov_test::ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  TFakeLocationFields fields;

  // Called by the tests rather than from SetUp, so that one of them can run without a project.
  // Sand is inserted before Clay but has the higher GValue, so a list that starts with Clay shows
  // the sort by GValue. The rows go in before the database is opened for the nodes.
  void Open_Project() {
    p = ov_test::Build_Sample_Project(db);
    for (const auto& [table, name, order] : {std::tuple{"LithType", "Sand", 2}, std::tuple{"LithType", "Clay", 1},
                                             std::tuple{"StratType", "Upper", 1}, std::tuple{"AquiferType", "Main", 1},
                                             std::tuple{"BitmapType", "Core photo", 1}})
      db.Execute(std::string("INSERT INTO [") + table + "] ([Name], [GValue]) VALUES (:n, :g)",
                 {{"n", TDbValue::Text(name)}, {"g", TDbValue::Integer(order)}});
    dm->OpenDatabase();
    Set_Location_Field_Source(&fields);
  }
  // The dialogs hold lambdas that capture the test object, and the field source is one of its
  // members, so both hooks are dropped before the base class tears down.
  void TearDown() override {
    Option_Node_Dialogs() = TOptionNodeDialogs();
    Set_Location_Field_Source(nullptr);
    ProjectDbTest::TearDown();
  }
  // The fallback text keeps a key that was not written apart from one stored empty.
  std::string stored(const std::string& section, const std::string& key) {
    return Settings_File_Of(section).ReadString(section, key, "<missing>");
  }
};

// Each kind lists the project's own entries, takes the first as its
// default, replaces a stored value the project lacks when it is read, and
// writes the entry's name.
TEST_P(ProjectDataNodes, each_kind_lists_the_projects_entries_and_writes_the_chosen_name) {
  Open_Project();
  struct TCase {
    const char* line;
    std::vector<std::string> list;
    std::string stored_default;
    const char* edit;
    std::string stored_edit;
    const char* define;  // after the edit
  };
  // Track kinds store the record's number and the type kinds its name, while LOCFIELD shows a
  // description and stores the field name: choosing "Water Depth" stores Depth_To_Water. A default
  // the project lacks gives way to the first entry, as Gravel does to Clay.
  const TCase cases[] = {
      {"IDATA_TRACK, 0, No, Assay, LOG, ASSAY, 4", {"Gold", "Copper"}, std::to_string(p.Gold), "copper",
       std::to_string(p.Copper), "Copper"},
      {"ITEXT_TRACK, 0, No, Notes, LOG, NOTES, 1", {"Note"}, std::to_string(p.Note), "Note", std::to_string(p.Note),
       "Note"},
      {"PDATA_TRACK, 0, No, Points, LOG, POINTS, 1", {"Temperature"}, std::to_string(p.Temperature), "Temperature",
       std::to_string(p.Temperature), "Temperature"},
      {"PTEXT_TRACK, 0, No, Tags, LOG, TAGS, 1", {"Tag"}, std::to_string(p.Tag), "Tag", std::to_string(p.Tag), "Tag"},
      {"TTRACK, 0, No, Levels, LOG, LEVELS, 1", {"Level"}, std::to_string(p.Level), "Level", std::to_string(p.Level),
       "Level"},
      {"LITH, 0, No, Lithology, LOG, LITH, Gravel", {"Clay", "Sand"}, "Clay", "SAND", "Sand", "Sand"},
      {"STRAT, 0, No, Unit, LOG, STRAT, ", {"Upper"}, "Upper", "Upper", "Upper", "Upper"},
      {"AQUIFER, 0, No, Aquifer, LOG, AQUIFER, ", {"Main"}, "Main", "main", "Main", "Main"},
      {"BITMAP_TYPE, 0, No, Picture, LOG, PICTURE, ", {"Core photo"}, "Core photo", "Core photo", "Core photo",
       "Core photo"},
      {"LOCFIELD, 0, No, Depth_Field, LOG, DEPTH_FIELD, 1", {"Easting (X)", "Water Depth"}, "Easting", "Water Depth",
       "Depth_To_Water", "Depth_To_Water"},
      {"LOCFIELD, 0, No, Label_Field, LOG, LABEL_FIELD, County", {"Water Depth", "County Name"}, "Depth_To_Water",
       "County Name", "County", "County"},
      {"LOGNAME, 0, No, Borehole, LOG, BOREHOLE, ", {"A-2", "B-1", "C-3"}, "A-2", "c-3", "C-3", "C-3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto node = node_of_project_data_nodes(c.line);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Edit_Kind(), TNodeEditKind::Combo_Box);
    EXPECT_EQ(node->Pick_List(), c.list);
    node->SetToDefault();
    node->Save();
    EXPECT_EQ(stored("LOG", node->Key), c.stored_default);
    node->Read();
    EXPECT_TRUE(node->CheckNode()) << node->ErrMsg;
    // An accepted edit is stored without a call to Save. The entry is matched in any case but kept
    // as the project spells it, so "SAND" stores Sand; a refused edit leaves the stored value as
    // it was.
    EXPECT_TRUE(node->Accept_Edit(c.edit)) << node->ErrMsg;
    EXPECT_EQ(stored("LOG", node->Key), c.stored_edit);
    EXPECT_EQ(node->OCL_Command(), Define_Line("LOG", node->Key, c.define));
    EXPECT_FALSE(node->Accept_Edit("Nowhere"));
    EXPECT_EQ(stored("LOG", node->Key), c.stored_edit);
  }
}

TEST_P(ProjectDataNodes, stored_values_the_project_lacks_are_replaced_when_read) {
  Open_Project();
  // No track has this number, so Read puts the first one in the settings, not just in the node.
  SetVarInt("LOG", "ASSAY", 9999);
  auto assay = node_of_project_data_nodes("IDATA_TRACK, 0, No, Assay, LOG, ASSAY, 4");
  assay->Read();
  EXPECT_EQ(stored("LOG", "ASSAY"), std::to_string(p.Gold));
  EXPECT_EQ(assay->AsString(), "Gold");

  // A name that differs only in case passes and is kept as stored.
  SetVarString("LOG", "LITH", "sAnD");
  auto lith = node_of_project_data_nodes("LITH, 0, No, Lithology, LOG, LITH, Gravel");
  lith->Read();
  EXPECT_TRUE(lith->CheckNode()) << lith->ErrMsg;
  EXPECT_EQ(stored("LOG", "LITH"), "sAnD");
  SetVarString("LOG", "LITH", "Gravel");
  lith->Read();
  EXPECT_EQ(stored("LOG", "LITH"), "Clay");

  // LOCFIELD shows the stored field's description, the first for an unknown field.
  SetVarString("LOG", "DEPTH_FIELD", "Depth_To_Water");
  auto depth = node_of_project_data_nodes("LOCFIELD, 0, No, Depth_Field, LOG, DEPTH_FIELD, 1");
  depth->Read();
  EXPECT_EQ(depth->AsString(), "Water Depth");
  SetVarString("LOG", "DEPTH_FIELD", "Nothing");
  depth->Read();
  EXPECT_EQ(depth->AsString(), "Easting (X)");
}

// The second buttons open the type editors of the data dictionary; a name
// they give back (in any case) becomes the value once the list is read again.
TEST_P(ProjectDataNodes, second_buttons_edit_the_type_tables_and_take_the_name_given_back) {
  Open_Project();
  auto assay = node_of_project_data_nodes("IDATA_TRACK, 0, No, Assay, LOG, ASSAY, 4");
  assay->Read();
  EXPECT_EQ(assay->Second_Button_Hint(), "Edit I-Data type table");
  EXPECT_EQ(assay->Second_Button_Icon(), 248);
  EXPECT_FALSE(assay->Second_Button_Click());
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos);
  // Plays the editor: it adds a track and gives its name back in capitals. The node must list the
  // tracks again before it looks the name up, or Zinc would not be found.
  Option_Node_Dialogs().Pick_Track_Name_Dialog = [this](TDataTrackType kind, std::string& name) {
    EXPECT_EQ(kind, dttIData);
    EXPECT_EQ(name, "Gold");
    db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Visible]) VALUES ('Zinc', 3, :t)",
               {{"t", TDbValue::Boolean(true)}});
    name = "ZINC";
    return true;
  };
  EXPECT_TRUE(assay->Second_Button_Click());
  EXPECT_EQ(assay->AsString(), "Zinc");
  EXPECT_EQ(assay->OCL_Command(), Define_Line("LOG", "ASSAY", "Zinc"));

  auto lith = node_of_project_data_nodes("LITH, 0, No, Lithology, LOG, LITH, Clay");
  lith->Read();
  EXPECT_EQ(lith->Second_Button_Hint(), "Edit LithType table");
  // GValue 3 puts Gravel after Clay (1) and Sand (2) in the list checked below.
  Option_Node_Dialogs().Show_Fk_Editor_And_Pick = [this](TLayerTrackType kind, std::string& name, bool) {
    EXPECT_EQ(kind, lttLith);
    db.Execute("INSERT INTO [LithType] ([Name], [GValue]) VALUES ('Gravel', 3)");
    name = "Gravel";
    return true;
  };
  EXPECT_TRUE(lith->Second_Button_Click());
  EXPECT_EQ(stored("LOG", "LITH"), "Gravel");
  EXPECT_EQ(lith->Pick_List(), (std::vector<std::string>{"Clay", "Sand", "Gravel"}));
}

TEST_P(ProjectDataNodes, the_borehole_switch_lists_only_enabled_boreholes_and_back) {
  Open_Project();
  auto node = node_of_project_data_nodes("LOGNAME, 0, No, Borehole, LOG, BOREHOLE, ");
  auto* names = dynamic_cast<TLognameMenuNode*>(node.get());
  ASSERT_TRUE(names);
  EXPECT_EQ(names->Second_Button_Hint(), "Showing all boreholes");
  EXPECT_TRUE(names->Second_Button_Toggles());
  names->Second_Button_Click();
  EXPECT_TRUE(names->Second_Button_Down());
  EXPECT_EQ(names->Second_Button_Hint(), "Showing only Enabled boreholes");
  EXPECT_EQ(names->Pick_List(), (std::vector<std::string>{"B-1", "C-3"}));
  // With the filter on and no borehole enabled any more, two clicks go to the full list and back,
  // so the filtered list is read anew and is empty; one more click lists all three.
  db.Execute("UPDATE [Location] SET [Enabled] = :f", {{"f", TDbValue::Boolean(false)}});
  names->Second_Button_Click();
  names->Second_Button_Click();
  EXPECT_TRUE(names->Pick_List().empty());
  names->Second_Button_Click();
  EXPECT_EQ(names->Pick_List().size(), 3u);
}

TEST_P(ProjectDataNodes, lookup_tables_of_the_projects_kind_are_listed_and_checked) {
  Open_Project();
  // Two tables of different kinds: the node's line ends in Contour, so Pairs must not be listed.
  TMTableMaker::CreateTable(mttContour)->Load("Levels", &dm->ADOConnection1);
  TMTableMaker::CreateTable(mttXyPair)->Load("Pairs", &dm->ADOConnection1);
  auto node = node_of_project_data_nodes("TABLE, 0, No, Contours, LOG, CONTOURS, Maps\\Levels.tab, Contour");
  auto* table = dynamic_cast<TTableMenuNode*>(node.get());
  ASSERT_TRUE(table && table->fTableMaker);
  table->Read();
  EXPECT_EQ(table->Value, "Levels");
  EXPECT_EQ(table->Pick_List(), std::vector<std::string>{"Levels"});
  EXPECT_TRUE(table->CheckNode()) << table->ErrMsg;
  // Accept_Edit takes the name of a table of the wrong kind; CheckNode is what refuses it.
  EXPECT_TRUE(table->Accept_Edit("Pairs"));
  EXPECT_FALSE(table->CheckNode());
  EXPECT_EQ(table->ErrMsg, "The table \"Pairs\" does not exist.");
}

// Without a connected project the data-bound kinds fail their checks; unit
// kinds keep working.
TEST_P(ProjectDataNodes, without_a_connected_project_only_unit_kinds_pass) {
  // Open_Project is not called, so there is no track to name and the command line carries an empty
  // name.
  auto assay = node_of_project_data_nodes("IDATA_TRACK, 0, No, Assay, LOG, ASSAY, 4");
  assay->SetToDefault();
  EXPECT_EQ(assay->OCL_Command(), Define_Line("LOG", "ASSAY", ""));
  EXPECT_FALSE(assay->CheckNode());
  EXPECT_EQ(assay->ErrMsg, "The 'I-Data' track is invalid.");
  for (const char* line : {"LITH, 0, No, Lithology, LOG, LITH, Clay", "LOGNAME, 0, No, Borehole, LOG, BOREHOLE, B-1",
                           "LOCFIELD, 0, No, Depth_Field, LOG, DEPTH_FIELD, 1"}) {
    SCOPED_TRACE(line);
    auto node = node_of_project_data_nodes(line);
    node->Read();
    EXPECT_FALSE(node->CheckNode());
    // These kinds fail without a text of their own, so a caller must go by the return value and
    // not by ErrMsg.
    EXPECT_EQ(node->ErrMsg, "");
    EXPECT_TRUE(node->Pick_List().empty());
  }
  auto units = node_of_project_data_nodes("U_LENGTH, 0, No, Length_Units, LOG, LENGTH, Furlongs");
  // Unlike the track and type kinds with a project open, a unit node keeps an unknown default on
  // reading and leaves it to CheckNode.
  units->Read();
  EXPECT_FALSE(units->CheckNode());
  EXPECT_EQ(units->ErrMsg, "'Furlongs' was not found for Length Units.");
  EXPECT_TRUE(units->Accept_Edit("Meters"));
  EXPECT_TRUE(units->CheckNode());
}

// TEST_P tests run only for a suite that is instantiated, which happens here for the database
// providers.
OV_DB_PROVIDERS(ProjectDataNodes);

}  // namespace
