/*
 * Checks the solid modeling options dialog: how it loads its many settings, which tabs it shows,
 * and what it stores and scripts. A flavour given to the constructor decides which settings key
 * holds the algorithm and which tabs are on offer. The dialog reads the store when it is built, so
 * settings must be written before that, and it writes back on OK. PC1 holds one tab for each
 * algorithm, of which one can be chosen, and PC2 holds the option tabs. Viewing a tab and choosing
 * it are separate acts, and several tests depend on the difference.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/kriging_frames.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/solid_algor.h"
#include "options/ui/solid_smoothing_frame.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

// Gives these tests a name of their own; setup, settings store and project folder come from the
// base fixture.
class SolidModelingOptionsTest : public ov_test::OptionSettingsTest {};

// Every setting the dialog itself stores, each at a value other than its default.
const std::vector<TStored> solid_settings = {
    {"MOD", "ALGORITHM", TKind::Int, "7"},
    {"PROJECT", "HARDWIRE_DIMENSIONS", TKind::Bool, "0"},
    {"SOLID_RESOLUTION", "HORIZONTAL_DENSITY", TKind::Int, "120"},
    {"SOLID_RESOLUTION", "VERTICAL_DENSITY", TKind::Int, "70"},
    {"PROJECT", "CONFIRM_DIMENSIONS", TKind::Bool, "1"},
    {"MOD", "DWEIGHT_DIRECTION", TKind::Int, "135"},
    {"MOD", "DWEIGHT_STRENGTH", TKind::Int, "1"},
    {"MOD", "IDW_HORIZONTAL_EXPONENT", TKind::Real, "2.75"},
    {"MOD", "IDW_VERTICAL_EXPONENT", TKind::Real, "1.25"},
    {"MOD", "IDW_ALL_POINTS", TKind::Int, "1"},
    {"MOD", "IDW_MAX_POINTS", TKind::Int, "17"},
    {"MOD", "IDW_MAX_POINTS_BH", TKind::Int, "5"},
    {"MOD", "IDW_SEARCH_RADIUS_MODE", TKind::Int, "0"},
    {"MOD", "IDW_SEARCH_RADIUS_PERCENT", TKind::Int, "33"},
    {"MOD", "IDW_SEARCH_RADIUS_DISTANCE", TKind::Real, "450.5"},
    {"MOD", "IDW_HOR_INCREMENT", TKind::Int, "5"},
    {"MOD", "IDW_VERT_INCREMENT", TKind::Int, "1"},
    {"TABLES", "IDWTB_SECTOR_TABLE", TKind::Text, "Sectors A"},
    {"MOD", "IDWTB_MINIMUM_POINTS", TKind::Int, "15"},
    {"MOD", "IDWTB_DISTANCE_MULTIPLIER", TKind::Real, "1.5"},
    {"MOD", "IDWTB_WEIGHTING_EXPONENT", TKind::Real, "3.125"},
    {"MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS", TKind::Bool, "0"},
    {"MOD", "PROBABILITY_HORIZONTAL_FILTER", TKind::Bool, "1"},
    {"MOD", "PROBABILITY_HORIZONTAL_CUTOFF", TKind::Real, "75.5"},
    {"MOD", "PROBABILITY_VERTICAL_FILTER", TKind::Bool, "1"},
    {"MOD", "PROBABILITY_VERTICAL_CUTOFF", TKind::Real, "4.25"},
    {"DECLUSTER_XYZG", "ACTIVE", TKind::Bool, "1"},
    {"MOD", "ADD_POINTS", TKind::Bool, "1"},
    {"MOD", "HORZ_CUTOFF", TKind::Bool, "1"},
    {"MOD", "HORZ_PERCENT", TKind::Bool, "0"},
    {"MOD", "HORZ_PERCENT_DIST", TKind::Int, "12"},
    {"MOD", "HORZ_MAP_UNITS_DIST", TKind::Real, "250"},
    {"MOD", "VERT_CUTOFF", TKind::Bool, "1"},
    {"MOD", "VERT_PERCENT", TKind::Bool, "1"},
    {"MOD", "VERT_PERCENT_DIST", TKind::Int, "8"},
    {"MOD", "VERT_MAP_UNITS_DIST", TKind::Real, "6.5"},
    {"MOD", "LOGARITHMIC", TKind::Bool, "1"},
    {"SOLID", "SMOOTH", TKind::Bool, "1"},
    {"MOD", "HIGH_FIDELITY", TKind::Bool, "1"},
    {"MOD", "MAX_DISTANCE_FILTER", TKind::Bool, "1"},
    {"MOD", "MAX_DISTANCE_EQUALS_PERCENT", TKind::Bool, "0"},
    {"MOD", "MAX_DISTANCE_CUTOFF_PERCENT", TKind::Real, "22.5"},
    {"MOD", "MAX_DISTANCE_CUTOFF_UNITS", TKind::Real, "310"},
    {"MOD", "POLYGON_FILTER", TKind::Bool, "1"},
    {"MOD", "POLYGON_IGNORE_EXTERIOR", TKind::Bool, "0"},
    {"MOD", "POLYGON_IN_TABLE", TKind::Bool, "1"},
    {"TABLES", "POLYGON_TABLE", TKind::Text, "Lease Outline"},
    {"STRATABOUND", "UPPER_FILTER", TKind::Bool, "1"},
    {"STRATABOUND", "UPPER_FILTER_AUTOMATIC", TKind::Bool, "0"},
    {"STRATABOUND", "SUPERFACE_BUFFER_SIZE", TKind::Int, "3"},
    {"STRATABOUND", "LOWER_FILTER", TKind::Bool, "1"},
    {"STRATABOUND", "LOWER_FILTER_AUTOMATIC", TKind::Bool, "1"},
    {"STRATABOUND", "SUBFACE_BUFFER_SIZE", TKind::Int, "4"},
    {"MOD", "TILT", TKind::Bool, "1"},
    {"MOD", "TILT_DIRECTION", TKind::Int, "215"},
    {"MOD", "TILT_INCLINATION", TKind::Int, "-30"},
    {"MOD", "WARP", TKind::Bool, "1"},
    {"MOD", "FAULTED", TKind::Bool, "1"},
    {"MOD", "FAULT_ASSIGN", TKind::Bool, "1"},
    {"MOD", "FAULT_G_VALUE", TKind::Real, "-99.5"},
    {"MOD", "G_EQUALS_COLOR", TKind::Bool, "1"},
    {"NULL", "SET_UNDEFINED_TO_NULL", TKind::Bool, "0"},
    {"NULL", "UNDEFINED_G_VALUE", TKind::Real, "-1.5"},
};

// Gives a test one known state in which most values differ from the defaults. Tests that need
// something else overwrite single keys afterwards, before they build a dialog.
void store_solid_settings() {
  for (const TStored& setting : solid_settings) ov_test::Store(setting);
}

// Collects the script of a dialog in a fresh list and strips the values, leaving "SECTION KEY"
// texts in script order.
std::vector<std::string> keys_of(TSolidAlgor& dialog, bool include_all) {
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, include_all);
  return ov_test::Define_Keys(lines);
}

// For tests that care about whether a line is present, but not about its place or its count.
bool has(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A full round trip through the dialog: store, load, blank the store, press OK, compare. A setting
// that is loaded but not written, or written from the wrong control, fails with its section and
// key in the message.
TEST_F(SolidModelingOptionsTest, ok_stores_every_setting_as_the_dialog_showed_it) {
  store_solid_settings();
  for (const char* grid : {"Top.OvGrd", "Bottom.OvGrd", "Warp.OvGrd"}) ov_test::write_file(project / grid, "<OVGRD/>");
  ov_test::write_file(project / "Faults.OvFlt", "faults");
  SetVarString("STRATABOUND", "SUPERFACE_GRID", "Top.OvGrd");
  SetVarString("STRATABOUND", "SUBFACE_GRID", "Bottom.OvGrd");
  SetVarString("MOD", "WARPING_GRID", "Warp.OvGrd");
  SetVarString("MOD", "FAULT_FILE_NAME", "Faults.OvFlt");

  TSolidAlgor dialog(nullptr, Generic_Flavor);
  dialog.show();
  EXPECT_EQ(dialog.Chosen_Algorithm(), 7);
  // The stored algorithm both chooses its tab and brings it to the front; the option pages start
  // on the dimensions.
  EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Algorithm_Sheets[7]);
  EXPECT_EQ(dialog.PC2->ActivePage(), dialog.Dimensions_Sheet);
  EXPECT_EQ(dialog.Idwtb_Sector_Table->text(), "Sectors A");
  EXPECT_EQ(dialog.Polygon_Table->text(), "Lease Outline");
  EXPECT_EQ(dialog.Sector_Width->currentText(), "60 Degrees");
  EXPECT_TRUE(dialog.Closest_Within_Sector->isChecked());
  EXPECT_TRUE(dialog.Radius_Units->isChecked());
  EXPECT_EQ(dialog.Tilting_Sheet->ImageIndex(), Check_Tab_On_Image);
  // The bare name in the store is completed with the project folder when it is loaded into the
  // edit.
  EXPECT_EQ(dialog.Upper_Grid->FileName().toStdString(), (project / "Top.OvGrd").string());
  EXPECT_EQ(dialog.Fault_File->DefaultExt, ".OvFlt");
  EXPECT_TRUE(dialog.Polygon_File->DefaultExt.isEmpty());
  // The frames in their three-dimensional forms.
  EXPECT_FALSE(dialog.Krig_Frame->Title->isHidden());
  EXPECT_FALSE(dialog.Decluster_Frame->Vertical_Panel->isHidden());
  EXPECT_EQ(dialog.Help_Groups.size(), 24u);

  // Blanks the store while the dialog is open. Without this step a setting that OK forgets to
  // write would still be read back with its old value, and the comparison would prove nothing.
  for (const TStored& setting : solid_settings) SetVarString(setting.section, setting.key, "");
  dialog.OkButton->click();
  // Settings are compared through their kind and not as raw text, so a number may be stored in
  // another spelling than the table uses.
  for (const TStored& setting : solid_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.section << " " << setting.key;
  // Grids of the project folder by their bare names; the fault file as the edit holds it.
  EXPECT_EQ(GetVarString("STRATABOUND", "SUPERFACE_GRID", ""), "Top.OvGrd");
  EXPECT_EQ(GetVarString("MOD", "WARPING_GRID", ""), "Warp.OvGrd");
  EXPECT_EQ(GetVarString("MOD", "FAULT_FILE_NAME", ""), (project / "Faults.OvFlt").string());
}

// A stored number that the flavour does not accept falls back to a default tab, and OK then stores
// that default in place of the old number. Each case gets a dialog of its own, as the algorithm is
// read on construction.
TEST_F(SolidModelingOptionsTest, the_stored_algorithm_chooses_the_tab_in_each_flavour) {
  struct TCase {
    TSolid_Algorithmic_Flavor flavor;
    const char* key;
    int stored;
    int shown;     // the tab chosen and shown
    int after_ok;  // what OK stores
  };
  // The generic flavour turns 6, 11 and 0 into 10, and the lithologic one turns 16 into 13. The
  // colour flavour accepts 16, so the same number can be valid in one flavour and replaced in
  // another.
  const TCase cases[] = {
      {Generic_Flavor, "ALGORITHM", 6, 10, 10},     {Generic_Flavor, "ALGORITHM", 11, 10, 10},
      {Generic_Flavor, "ALGORITHM", 0, 10, 10},     {Color_Flavor, "ALGORITHM", 16, 16, 16},
      {Generic_Flavor, "ALGORITHM", 14, 14, 14},    {Lithologic_Flavor, "LITH_ALGORITHM", 16, 13, 13},
      {Lithologic_Flavor, "LITH_ALGORITHM", 15, 15, 15}, {Lithologic_Flavor, "LITH_ALGORITHM", 12, 12, 12},
  };
  for (const TCase& test : cases) {
    // The lithologic flavour has its own key, so its choice and that of the other flavours do not
    // overwrite each other.
    SetVarInt("MOD", test.key, test.stored);
    TSolidAlgor dialog(nullptr, test.flavor);
    dialog.show();
    EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Algorithm_Sheets[test.shown]) << test.stored;
    EXPECT_EQ(dialog.Algorithm_Sheets[test.shown]->ImageIndex(), Radio_Tab_On_Image);
    dialog.accept();
    EXPECT_EQ(GetVarInt("MOD", test.key, 0), test.after_ok) << test.flavor << " " << test.stored;
  }
}

// The stored 16 and the unrelated ALGORITHM value 8 are set up so that the two results can be told
// apart: the lithologic key must become 13 while the other key keeps its 8.
TEST_F(SolidModelingOptionsTest, the_lithologic_flavour_offers_its_four_algorithms_and_kriging_stores_extrusion) {
  SetVarInt("MOD", "LITH_ALGORITHM", 16);
  SetVarInt("MOD", "ALGORITHM", 8);
  TSolidAlgor dialog(nullptr, Lithologic_Flavor);
  dialog.show();
  // These algorithms are not on offer in this flavour, and their tabs are hidden.
  for (int code : {5, 4, 8, 10, 9, 7}) EXPECT_FALSE(dialog.Algorithm_Sheets[code]->TabVisible()) << code;
  EXPECT_TRUE(dialog.Algorithm_Sheets[16]->TabVisible());
  EXPECT_TRUE(dialog.Solid_Smoothing_Frame->Method_Group->isHidden());
  // Pressing the image chooses tab 16 and lights it, yet OK stores 13. This matches the loading
  // rule, where a stored 16 is shown as 13.
  ov_test::Press_Tab(dialog.PC1, dialog.Algorithm_Sheets[16], 10);
  EXPECT_EQ(dialog.Algorithm_Sheets[16]->ImageIndex(), Radio_Tab_On_Image);
  dialog.OkButton->click();
  EXPECT_EQ(GetVarInt("MOD", "LITH_ALGORITHM", 0), 13);
  EXPECT_EQ(GetVarInt("MOD", "ALGORITHM", 0), 8);
}

// A press that hits no tab clears the choice. OK then stores the flavour's default, 10 or 13, and
// not the 12 that was stored before. Both keys start at 12, so a kept value would be noticed in
// either flavour.
TEST_F(SolidModelingOptionsTest, a_press_below_the_last_tab_leaves_no_algorithm_chosen) {
  for (TSolid_Algorithmic_Flavor flavor : {Generic_Flavor, Lithologic_Flavor}) {
    SetVarInt("MOD", "ALGORITHM", 12);
    SetVarInt("MOD", "LITH_ALGORITHM", 12);
    TSolidAlgor dialog(nullptr, flavor);
    dialog.show();
    // Takes the position of tab 14 and goes 300 pixels further down, so the press lands below the
    // tabs whatever their height.
    const QPoint last = dialog.PC1->Tab_Point(dialog.Algorithm_Sheets[14], 10);
    dialog.PC1->Press_At(10, last.y() + 300);
    for (const auto& [code, sheet] : dialog.Algorithm_Sheets) EXPECT_EQ(sheet->ImageIndex(), Radio_Tab_Off_Image);
    dialog.accept();
    EXPECT_EQ(GetVarInt("MOD", flavor == Lithologic_Flavor ? "LITH_ALGORITHM" : "ALGORITHM", 0),
              flavor == Lithologic_Flavor ? 13 : 10);
  }
}

// Visibility of the option tabs follows the page in view, while what is stored follows the state
// of the options. A hidden option therefore keeps its value and must still reach both the store
// and the script.
TEST_F(SolidModelingOptionsTest, the_page_viewed_hides_options_that_keep_their_state) {
  store_solid_settings();
  SetVarInt("MOD", "ALGORITHM", 10);
  TSolidAlgor colour(nullptr, Color_Flavor);
  colour.show();
  // The colour flavour hides this tab from the start, although its setting is on in the store.
  EXPECT_FALSE(colour.G_Color_Sheet->TabVisible());
  ov_test::Press_Tab(colour.PC1, colour.Algorithm_Sheets[13], 40);  // viewed, not chosen
  // A press at 40 lands beside the image, so the page changes but the algorithm stays at 10. The
  // presses at 10 in other tests hit the image.
  EXPECT_EQ(colour.Chosen_Algorithm(), 10);
  for (TTabSheet* sheet : {colour.Cutoff_H_Sheet, colour.Cutoff_V_Sheet, colour.Distance_Sheet,
                           colour.Logarithm_Sheet, colour.HiFi_Sheet, colour.G_Color_Sheet})
    EXPECT_FALSE(sheet->TabVisible()) << sheet->Caption().toStdString();
  EXPECT_TRUE(colour.Tilting_Sheet->TabVisible());
  // Viewing another page works out the visible tabs afresh: warping goes, and the horizontal
  // cutoff that page 13 had hidden comes back.
  ov_test::Press_Tab(colour.PC1, colour.Algorithm_Sheets[12], 40);
  EXPECT_FALSE(colour.Warping_Sheet->TabVisible());
  EXPECT_TRUE(colour.Cutoff_H_Sheet->TabVisible());
  colour.accept();
  // Both tabs were hidden at some point, and their switches must still be stored as true.
  EXPECT_TRUE(GetVarBool("MOD", "HORZ_CUTOFF", false));
  EXPECT_TRUE(GetVarBool("MOD", "G_EQUALS_COLOR", false));
  std::vector<std::string> keys = keys_of(colour, false);
  EXPECT_TRUE(has(keys, "MOD HORZ_CUTOFF"));
  EXPECT_TRUE(has(keys, "MOD G_EQUALS_COLOR"));
}

// Starts with the optional parts off, so that the first script is short enough to compare in full
// and in order. Later parts switch single options on and look for the lines that this adds or
// leaves out.
TEST_F(SolidModelingOptionsTest, script_lines_carry_the_stored_algorithm_and_switched_on_options) {
  store_solid_settings();
  SetVarInt("MOD", "ALGORITHM", 8);
  SetVarInt("MOD", "IDW_ALL_POINTS", 0);
  for (const char* key : {"TILT", "WARP", "FAULTED", "POLYGON_FILTER", "HORZ_CUTOFF", "VERT_CUTOFF",
                          "MAX_DISTANCE_FILTER", "ADD_POINTS"})
    SetVarBool("MOD", key, false);
  SetVarBool("SOLID", "SMOOTH", false);
  SetVarBool("DECLUSTER_XYZG", "ACTIVE", false);
  SetVarBool("STRATABOUND", "UPPER_FILTER", false);
  SetVarBool("STRATABOUND", "LOWER_FILTER", false);
  // The undefined value line is needed just when undefined nodes are not set to null, so true
  // keeps it out of the first script.
  SetVarBool("NULL", "SET_UNDEFINED_TO_NULL", true);
  // With the dimensions taken from elsewhere, the two density lines of SOLID_RESOLUTION are not
  // listed.
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  TSolidAlgor dialog(nullptr, Generic_Flavor);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  // Most options that are off still give their switch line, so running the script also turns them
  // off. Two differ: ADD_POINTS lists its four columns even when off, and FAULTED is left out
  // altogether. Of the algorithm settings, those belonging to number 8 are listed.
  const std::vector<std::string> expected = {
      "MOD ALGORITHM", "MOD IDW_HORIZONTAL_EXPONENT", "MOD IDW_VERTICAL_EXPONENT", "MOD IDW_ALL_POINTS",
      "MOD IDW_MAX_POINTS", "MOD IDW_MAX_POINTS_BH", "PROJECT HARDWIRE_DIMENSIONS", "PROJECT CONFIRM_DIMENSIONS",
      "DECLUSTER_XYZG ACTIVE", "MOD ADD_POINTS", "MOD ADD_POINTS_X_COLUMN", "MOD ADD_POINTS_Y_COLUMN",
      "MOD ADD_POINTS_Z_COLUMN", "MOD ADD_POINTS_G_COLUMN", "MOD TILT", "MOD WARP", "MOD LOGARITHMIC",
      "SOLID SMOOTH", "MOD HIGH_FIDELITY", "MOD G_EQUALS_COLOR", "STRATABOUND UPPER_FILTER",
      "STRATABOUND LOWER_FILTER", "MOD MAX_DISTANCE_FILTER", "MOD POLYGON_FILTER", "MOD HORZ_CUTOFF",
      "MOD VERT_CUTOFF", "NULL SET_UNDEFINED_TO_NULL"};
  EXPECT_EQ(ov_test::Define_Keys(lines), expected);
  // Section and key are padded to fixed columns, so this also checks the spacing of the line.
  EXPECT_EQ(lines[0], "DEFINE: MOD              ALGORITHM                  8");

  // The user's value for undefined nodes, highest probability with one
  // filter on, faults with a value: their lines come in; a probability
  // cutoff that is off stays out even with include_all.
  SetVarBool("NULL", "SET_UNDEFINED_TO_NULL", false);
  SetVarInt("MOD", "ALGORITHM", 14);
  SetVarBool("MOD", "PROBABILITY_VERTICAL_FILTER", false);
  SetVarBool("MOD", "FAULTED", true);
  SetVarBool("STRATABOUND", "LOWER_FILTER", true);
  // A second dialog is needed, because the first one keeps the settings it loaded.
  TSolidAlgor second(nullptr, Generic_Flavor);
  std::vector<std::string> keys = keys_of(second, false);
  for (const char* key : {"NULL UNDEFINED_G_VALUE", "MOD PROBABILITY_HORIZONTAL_CUTOFF", "MOD FAULT_G_VALUE",
                          "MOD FAULTED", "STRATABOUND SUBFACE_GRID"})
    EXPECT_TRUE(has(keys, key)) << key;
  // IDW_ALL_POINTS belongs to algorithm 8 and goes with it; the upper grid stays out because its
  // filter is off, while the lower filter is on and brings its grid.
  for (const char* key : {"MOD PROBABILITY_VERTICAL_CUTOFF", "MOD IDW_ALL_POINTS", "STRATABOUND SUPERFACE_GRID"})
    EXPECT_FALSE(has(keys, key)) << key;
  // With include_all the settings of algorithms not chosen are listed too, and so are both sources
  // of the polygon, the table and the file, though the filter uses one at a time.
  keys = keys_of(second, true);
  EXPECT_FALSE(has(keys, "MOD PROBABILITY_VERTICAL_CUTOFF"));
  // The last two keys come from the embedded smoothing and kriging frames, so the dialog has to
  // pass include_all on to them.
  for (const char* key : {"MOD DWEIGHT_DIRECTION", "TABLES IDWTB_SECTOR_TABLE", "MOD IDW_SEARCH_RADIUS_PERCENT",
                          "TABLES POLYGON_TABLE", "MOD POLYGON_FILE", "SOLID_SMOOTH ITERATIONS", "KRIG NEIGHBORS"})
    EXPECT_TRUE(has(keys, key)) << key;

  // Through the option tree's node: a blank line and the caption first.
  Install_Solid_Modeling_Options_Dialog();
  // The text in parentheses selects the flavour, so the script must carry LITH_ALGORITHM as its
  // algorithm key.
  std::string rest = "8, No, Block_Model, SOLID_MODELING_OPTIONS(LITHOLOGY)";
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, rest));
  const std::string text = node.OCL_Command();
  EXPECT_EQ(text.substr(0, 3), " \r\n");
  EXPECT_NE(text.find("DEFINE: MOD              LITH_ALGORITHM"), std::string::npos);
  EXPECT_NE(text.find("LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS"), std::string::npos);
  // Removes the dialog from the shared registry, so that it does not stay registered after the
  // test.
  Register_Special_Options_Form("SOLID_MODELING_OPTIONS", nullptr);
}

// Two cases share the stored settings. In the first, turning a switch off and accepting must leave
// the values behind it alone. In the second, changes of several kinds are made and then cancelled.
TEST_F(SolidModelingOptionsTest, add_points_off_leaves_the_columns_and_cancel_writes_nothing) {
  store_solid_settings();
  SetVarInt("MOD", "ADD_POINTS_X_COLUMN", 6);
  {
    TSolidAlgor dialog(nullptr, Generic_Flavor);
    dialog.show();
    // ADD_POINTS is stored as on, so one press on the image of its tab turns it off.
    ov_test::Press_Tab(dialog.PC2, dialog.Add_Points_Sheet, 10);
    EXPECT_FALSE(dialog.Add_Points);
    dialog.accept();
  }
  EXPECT_FALSE(GetVarBool("MOD", "ADD_POINTS", true));
  // Column 6 stays in the store, so switching the option on again later brings the user's columns
  // back.
  EXPECT_EQ(GetVarInt("MOD", "ADD_POINTS_X_COLUMN", 0), 6);

  // Taken after the first dialog has written its changes, so the comparison at the end measures
  // the second dialog alone.
  const std::vector<std::string> before = ov_test::Stored_Texts(solid_settings);
  TSolidAlgor dialog(nullptr, Generic_Flavor);
  dialog.show();
  // Touches a radio tab, a check tab, a button and a number, since each kind of control could
  // write to the store by a way of its own.
  ov_test::Press_Tab(dialog.PC1, dialog.Algorithm_Sheets[9], 10);
  ov_test::Press_Tab(dialog.PC2, dialog.Tilting_Sheet, 10);
  dialog.Undefined_Null->click();
  dialog.Tilt_Direction->setValue(5);
  dialog.CancelButton->click();
  EXPECT_EQ(ov_test::Stored_Texts(solid_settings), before);
}

// Each pair of checks looks at the state that follows from the stored settings and then at the
// state after a click, so both the loading and the change of a choice must apply the rule.
TEST_F(SolidModelingOptionsTest, enabling_rules_follow_the_choices) {
  store_solid_settings();
  TSolidAlgor dialog(nullptr, Generic_Flavor);
  dialog.show();
  EXPECT_EQ(dialog.Nodes_Group->title(), "Nodes");
  EXPECT_FALSE(dialog.Dimensions_Button->isEnabled());
  // A group that is switched off loses its title as well as its enabled state, so the empty title
  // is part of the rule. HARDWIRE_DIMENSIONS is stored as false, which is why the density starts
  // enabled and the button does not.
  dialog.Output_Dimensions->click();
  EXPECT_TRUE(dialog.Nodes_Group->title().isEmpty());
  EXPECT_FALSE(dialog.Horizontal_Density->isEnabled());
  EXPECT_TRUE(dialog.Dimensions_Button->isEnabled());
  // The upper grid is not automatic in the stored settings and can be edited; the lower one is
  // automatic, so its edit is disabled and its group has no title.
  EXPECT_TRUE(dialog.Upper_Grid->isEnabled());
  EXPECT_FALSE(dialog.Lower_Grid->isEnabled());
  EXPECT_TRUE(dialog.Lower_Grid_Group->title().isEmpty());
  // The polygon page is not the one in front, so plain visibility would be false for everything on
  // it. Asking relative to the sheet tells whether the group would show once the page is opened.
  EXPECT_FALSE(dialog.Polygon_File_Group->isVisibleTo(dialog.Polygon_Sheet));
  dialog.Within_File->click();
  EXPECT_TRUE(dialog.Polygon_File_Group->isVisibleTo(dialog.Polygon_Sheet));
  EXPECT_FALSE(dialog.Polygon_Table_Group->isVisibleTo(dialog.Polygon_Sheet));
  // The stored search radius is a distance, so its edit starts enabled; choosing the percentage
  // must disable it.
  EXPECT_TRUE(dialog.Idw_Search_Radius_Distance->isEnabled());
  dialog.Radius_Percent->click();
  EXPECT_FALSE(dialog.Idw_Search_Radius_Distance->isEnabled());
  dialog.Fast->click();
  // Choosing the fast search swaps the stacked page, so its own settings take the place of the
  // others.
  EXPECT_EQ(dialog.Search_Pages->currentIndex(), 1);
  // SET_UNDEFINED_TO_NULL is stored as false, so the value can be edited until the null choice is
  // clicked.
  EXPECT_TRUE(dialog.Undefined_G_Value->isEnabled());
  dialog.Undefined_Null->click();
  EXPECT_FALSE(dialog.Undefined_G_Value->isEnabled());
}

}  // namespace
