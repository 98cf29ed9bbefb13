/*
 * Checks the gridding dialog, its kriging and declustering frames, and the tab control it is built
 * on. The dialog loads from the store when it is built and writes on OK, so the tests fill the
 * store, build, act and read back. Method tabs carry a radio image and option tabs a check image;
 * a press on the image makes the choice, while one beside it just shows the page. The same
 * settings are also listed as script lines, cut down to what the chosen method and switches use.
 * The two frames are run on their own as well, in a three-dimensional form.
 */
#include <algorithm>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "core/text_conversions.h"
#include "options/ui/grid_algor.h"
#include "options/ui/kriging_frames.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

// The project folder that the first test writes its file to comes from the base fixture.
class GriddingOptionsTest : public ov_test::OptionSettingsTest {};

// Every setting of the dialog, each at a value other than its default.
const std::vector<TStored> gridding_settings = {
    {"GRIDDING", "METHOD", TKind::Int, "11"},
    {"GRIDDING", "DWEIGHT_METHOD", TKind::Int, "2"},
    {"GRIDDING", "BIDIRECTIONAL_AUTOMATIC", TKind::Bool, "1"},
    {"GRIDDING", "BIDIRECTIONAL_REPORT", TKind::Bool, "1"},
    {"GRIDDING", "BIDIRECTIONAL_DIRECTION", TKind::Real, "38"},
    {"GRIDDING", "BIDIRECTIONAL_STRENGTH", TKind::Int, "0"},
    {"GRIDDING", "BIDIRECTIONAL_BIAS", TKind::Real, "0.35"},
    {"GRIDDING", "UNIDIRECTIONAL_DIRECTION", TKind::Real, "270"},
    {"GRIDDING", "UNIDIRECTIONAL_STRENGTH", TKind::Int, "3"},
    {"GRIDDING", "UNIDIRECTIONAL_BIAS", TKind::Real, "0.15"},
    {"GRIDDING", "UNIDIRECTIONAL_TOLERANCE", TKind::Int, "12"},
    {"GRIDDING", "DWTB_DEFAULT_EXPONENT", TKind::Real, "2.5"},
    {"PROJECT", "HARDWIRE_DIMENSIONS", TKind::Bool, "1"},
    {"GRIDSIZE", "DIMENSIONING_METHOD", TKind::Int, "2"},
    {"GRIDSIZE", "AVE_MIN_DISTANCE_SCALER", TKind::Real, "0.75"},
    {"GRIDSIZE", "NODE_DENSITY", TKind::Int, "120"},
    {"PROJECT", "CONFIRM_DIMENSIONS", TKind::Bool, "1"},
    {"GRIDDING", "INVERSE_EXPONENT", TKind::Real, "3.25"},
    {"GRIDDING", "INVERSE_POINTS", TKind::Int, "12"},
    {"GRIDDING", "SECTOR_SEARCH", TKind::Bool, "1"},
    {"GRIDDING", "TOTAL_SECTORS", TKind::Int, "9"},
    {"GRIDDING", "SECTOR_DIST_TYPE", TKind::Int, "0"},
    {"GRIDDING", "SECTOR_PERCENT_RADIUS", TKind::Int, "40"},
    {"GRIDDING", "SECTOR_UNITS_RADIUS", TKind::Real, "1234.5"},
    {"GRIDDING", "POINTS_PER_SECTOR", TKind::Int, "3"},
    {"VARIO", "AUTOMATIC_SAMPLING", TKind::Bool, "0"},
    {"VARIO", "SPOKE_SPACING", TKind::Real, "30"},
    {"VARIO", "SPOKE_TOLERANCE", TKind::Real, "15"},
    {"VARIO", "DISTANCE_INCREMENT", TKind::Real, "12.345678"},
    {"VARIO", "DISTANCE_TOLERANCE", TKind::Real, "6"},
    {"VARIO", "CUTOFF_DISTANCE", TKind::Real, "800"},
    {"KRIG", "VARIOGRAM_TYPE", TKind::Int, "3"},
    {"VARIO", "PRE_GRIDDED", TKind::Bool, "1"},
    {"VARIO", "EDIT_VARIOGRAMS", TKind::Bool, "1"},
    {"VARIO", "CREATE_VARIOGRAM_REPORT", TKind::Bool, "1"},
    {"VARIO", "CREATE_VARIOGRAM_MATRIX", TKind::Bool, "1"},
    {"VARIO", "INCLUDE_EXPONENTIAL_WITH_NUGGET", TKind::Bool, "1"},
    {"VARIO", "INCLUDE_LINEAR_WITHOUT_NUGGET", TKind::Bool, "1"},
    {"VARIO", "INCLUDE_SPHERICAL_WITH_NUGGET", TKind::Bool, "0"},
    {"VARIO", "VARIOGRAMS_PER_ROW", TKind::Int, "6"},
    {"KRIG", "NEIGHBORS", TKind::Int, "24"},
    {"GRIDDING", "TREND_ORDER", TKind::Int, "4"},
    {"TREND_RESIDUALS", "ORDER", TKind::Int, "0"},
    {"TRIGRID", "ADD_EDGE_POINTS", TKind::Bool, "1"},
    {"TRIGRID", "DEFAULT_Z_IS_NULL", TKind::Bool, "0"},
    {"TRIGRID", "DEFAULT_Z", TKind::Real, "-12.5"},
    {"HYBRID", "TRIANGULATION", TKind::Bool, "0"},
    {"HYBRID", "TREND", TKind::Bool, "1"},
    {"HYBRID", "KRIGING", TKind::Bool, "1"},
    {"HYBRID", "INVERSE", TKind::Bool, "0"},
    {"HYBRID", "DWEIGHT", TKind::Bool, "1"},
    {"HYBRID", "CLOSEST_POINT", TKind::Bool, "1"},
    {"HYBRID", "TRIANGULATION_WEIGHT", TKind::Real, "0.5"},
    {"HYBRID", "TREND_WEIGHT", TKind::Real, "2"},
    {"HYBRID", "KRIGING_WEIGHT", TKind::Real, "3"},
    {"HYBRID", "INVERSE_WEIGHT", TKind::Real, "4"},
    {"HYBRID", "DWEIGHT_WEIGHT", TKind::Real, "5"},
    {"HYBRID", "CLOSEST_POINT_WEIGHT", TKind::Real, "6.5"},
    {"DECLUSTER_XYZ", "ACTIVE", TKind::Bool, "1"},
    {"DECLUSTER_XYZ", "METHOD", TKind::Int, "3"},
    {"DECLUSTER_XYZ", "RESOLUTION", TKind::Int, "7"},
    {"DECLUSTER_XYZ", "REPORT", TKind::Bool, "1"},
    {"GRIDDING", "LOGARITHMIC", TKind::Bool, "1"},
    {"GRIDDING", "HIGH_FIDELITY", TKind::Bool, "1"},
    {"GRIDDING", "POLYENHANCE", TKind::Bool, "1"},
    {"GRIDDING", "POLYENHANCE_ORDER", TKind::Int, "2"},
    {"GRIDDING", "SMOOTH", TKind::Bool, "1"},
    {"GRIDDING", "SMOOTHING_FILTER_SIZE", TKind::Int, "5"},
    {"GRIDDING", "SMOOTHING_PASSES", TKind::Int, "3"},
    {"GRIDDING", "SMOOTH_NULL_NODES", TKind::Bool, "1"},
    {"GRIDDING", "DENSIFY", TKind::Bool, "1"},
    {"GRIDDING", "DENSIFICATION_PASSES", TKind::Int, "2"},
    {"GRIDDING", "SAVE_DENSIFICATION_POINTS", TKind::Bool, "1"},
    {"GRIDDING", "DENSIFICATION_FILE", TKind::Text, "Dense.txt"},
    {"GRIDDING", "MAX_DISTANCE_FILTER", TKind::Bool, "1"},
    {"GRIDDING", "MAX_DISTANCE_CUTOFF", TKind::Real, "15.5"},
    {"GRIDDING", "MAX_DISTANCE_NULL", TKind::Bool, "0"},
    {"GRIDDING", "MAX_DISTANCE_REPLACEMENT", TKind::Real, "99.5"},
    {"GRIDDING", "Z_EQUALS_COLOR", TKind::Bool, "1"},
    {"SD_TO_GRID", "USE_ALL", TKind::Bool, "0"},
    {"SD_TO_GRID", "MAX_POINTS", TKind::Int, "7"},
    {"SD_TO_GRID", "USE_DISTANCE", TKind::Bool, "1"},
    {"SD_TO_GRID", "DISTANCE_CUTOFF", TKind::Real, "250"},
    {"GENERAL", "FAULTED", TKind::Bool, "1"},
    {"GENERAL", "FAULT_MULTIPLIER", TKind::Real, "4.5"},
};

// The values must be ones the controls can show unchanged. A direction of 37.5 would come back as
// 38, and a sector count of 10 would not be written at all, so the round trip would fail for
// either.
void store_all() {
  for (const TStored& setting : gridding_settings) ov_test::Store(setting);
}

TEST_F(GriddingOptionsTest, ok_stores_every_setting_as_the_dialog_showed_it) {
  // The file has to exist before the dialog is built, or its name would show as empty and fail
  // both the check of the text and the round trip.
  ov_test::write_file(project / "Dense.txt", "1 2 3\n");
  store_all();
  TGridAlgor dialog(nullptr);
  // What the dialog shows of the stored settings.
  EXPECT_EQ(dialog.Chosen_Method(), 11);
  // Method_Sheets is keyed by method code, so the stored 11 leads straight to its sheet.
  EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Method_Sheets[11]);
  EXPECT_EQ(dialog.Chosen_Dweight_Method(), 2);
  // The entry pairs the angle with the stored count: 360 degrees / 9 sectors = 40.
  EXPECT_EQ(dialog.Sector_Angle->currentText(), "40 Degrees (9 Sectors)");
  EXPECT_TRUE(dialog.Trend_Orders[4]->isChecked());
  EXPECT_TRUE(dialog.Decluster_Frame->Highest->isChecked());
  EXPECT_EQ(dialog.Densification_File->text(), "Dense.txt");
  EXPECT_EQ(dialog.Decluster_Sheet->ImageIndex(), Check_Tab_On_Image);
  EXPECT_EQ(dialog.PC2->ActivePage(), dialog.Dimensions_Sheet);
  // Shown in the two-dimensional form: no title, neighbours shown.
  EXPECT_TRUE(dialog.Krig_Frame->Title->isHidden());
  EXPECT_FALSE(dialog.Krig_Frame->Neighbors_Panel->isHidden());

  // Everything stored again by OK in the store's own forms, then each
  // variable changed in the store to see that OK writes them all.
  for (const TStored& setting : gridding_settings) SetVarString(setting.section, setting.key, "");
  dialog.accept();
  for (const TStored& setting : gridding_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.section << " " << setting.key;
}

TEST_F(GriddingOptionsTest, cancel_after_changes_writes_nothing_and_the_next_opening_shows_the_stored_values) {
  store_all();
  // Texts are compared rather than parsed values, so even the same number rewritten in another
  // form would show.
  const std::vector<std::string> before = ov_test::Stored_Texts(gridding_settings);
  {
    TGridAlgor dialog(nullptr);
    dialog.show();
    // Both presses are at x 10, on the images: the first picks method 8, the second switches the
    // stored smoothing off.
    ov_test::Press_Tab(dialog.PC1, dialog.Method_Sheets[8], 10);
    ov_test::Press_Tab(dialog.PC2, dialog.Smooth_Sheet, 10);
    // The edits go to the dialog itself and to both embedded frames, since the frames have a Save
    // of their own and must not write before OK either.
    dialog.Inverse_Exponent->setText("9");
    dialog.Krig_Frame->Automatic->click();
    dialog.Decluster_Frame->Average->click();
    dialog.Hybrid_Methods[0]->click();
    // Shows that the changes were taken up before Cancel; without this the test would pass even if
    // the presses had missed.
    EXPECT_EQ(dialog.Chosen_Method(), 8);
    EXPECT_FALSE(dialog.Smooth);
    dialog.CancelButton->click();
  }
  EXPECT_EQ(ov_test::Stored_Texts(gridding_settings), before);
  // A second dialog loads from the store again, so no choice made in the cancelled one may linger
  // in it.
  TGridAlgor again(nullptr);
  EXPECT_EQ(again.Chosen_Method(), 11);
  EXPECT_TRUE(again.Smooth);
}

TEST_F(GriddingOptionsTest, clicks_on_the_tab_images_choose_the_method_and_switch_the_options) {
  // Smoothing starts off and the logarithm on, so one press has to switch on and the other off.
  SetVarInt("GRIDDING", "METHOD", 2);
  SetVarBool("GRIDDING", "SMOOTH", false);
  SetVarBool("GRIDDING", "LOGARITHMIC", true);
  TGridAlgor dialog(nullptr);
  // Shown first because the presses go by the positions of the tabs, which need a laid out dialog.
  dialog.show();
  // To the right of the image: the page shows, the method stays.
  ov_test::Press_Tab(dialog.PC1, dialog.Method_Sheets[8], 25);
  EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Method_Sheets[8]);
  EXPECT_EQ(dialog.Chosen_Method(), 2);
  // The image reaches up to x 24: a press there chooses the method, where the one at 25 only
  // turned the page.
  ov_test::Press_Tab(dialog.PC1, dialog.Method_Sheets[12], 24);
  EXPECT_EQ(dialog.Chosen_Method(), 12);
  // The method tabs act as one radio group, so choosing 12 clears the image of the stored method
  // 2.
  EXPECT_EQ(dialog.Method_Sheets[2]->ImageIndex(), Radio_Tab_Off_Image);
  // The faults tab shows only for the methods that honour faults.
  EXPECT_FALSE(dialog.Faulted_Sheet->TabVisible());
  ov_test::Press_Tab(dialog.PC1, dialog.Method_Sheets[5], 30);
  // The page in view decides here, not the chosen method: the press at x 30 only opens page 5, and
  // OK below still stores 12.
  EXPECT_TRUE(dialog.Faulted_Sheet->TabVisible());
  ov_test::Press_Tab(dialog.PC2, dialog.Smooth_Sheet, 24);
  ov_test::Press_Tab(dialog.PC2, dialog.Logarithmic_Sheet, 4);
  // At x 25 the declustering page opens without being switched on, which is why ACTIVE is stored
  // as false at the end.
  ov_test::Press_Tab(dialog.PC2, dialog.Decluster_Sheet, 25);
  EXPECT_EQ(dialog.PC2->ActivePage(), dialog.Decluster_Sheet);
  EXPECT_TRUE(dialog.Smooth);
  EXPECT_FALSE(dialog.Logarithmic);
  dialog.OkButton->click();
  // The defaults given to these reads all differ from the expected values, so a variable that OK
  // failed to write cannot pass.
  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", 0), 12);
  EXPECT_TRUE(GetVarBool("GRIDDING", "SMOOTH", false));
  EXPECT_FALSE(GetVarBool("GRIDDING", "LOGARITHMIC", true));
  EXPECT_FALSE(GetVarBool("DECLUSTER_XYZ", "ACTIVE", true));
}

TEST_F(GriddingOptionsTest, a_press_in_the_image_strip_below_the_last_tab_leaves_no_method_and_ok_stores_2) {
  SetVarInt("GRIDDING", "METHOD", 8);
  TGridAlgor dialog(nullptr);
  dialog.show();
  // The point is taken from the last method tab and moved 200 down, below the tabs, while x 10
  // stays in the column of their images.
  const QPoint last = dialog.PC1->Tab_Point(dialog.Method_Sheets[14], 10);
  dialog.PC1->Press_At(10, last.y() + 200);
  // The press clears every method image, that of the stored 8 included, and sets none.
  for (const auto& [code, sheet] : dialog.Method_Sheets) EXPECT_EQ(sheet->ImageIndex(), Radio_Tab_Off_Image) << code;
  dialog.accept();
  // Two fallbacks must be kept apart: no choice is saved as 2, while an unknown method in the
  // store is loaded as 5.
  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", 0), 2);
}

TEST_F(GriddingOptionsTest, stored_values_the_controls_cannot_show_open_as_the_rules_say) {
  // A setting as it is put in the store, and the same setting as OK should leave it. The two are
  // equal where the dialog must not write over a value it cannot show.
  struct TCase {
    TStored stored;
    TStored after_ok;
  };
  const TCase cases[] = {
      // Unknown methods open on kriging, which OK stores.
      {{"GRIDDING", "METHOD", TKind::Int, "9"}, {"GRIDDING", "METHOD", TKind::Int, "5"}},
      {{"GRIDDING", "METHOD", TKind::Int, "0"}, {"GRIDDING", "METHOD", TKind::Int, "5"}},
      {{"GRIDDING", "METHOD", TKind::Int, "15"}, {"GRIDDING", "METHOD", TKind::Int, "5"}},
      // A sector count the list does not hold is not written over.
      {{"GRIDDING", "TOTAL_SECTORS", TKind::Int, "10"}, {"GRIDDING", "TOTAL_SECTORS", TKind::Int, "10"}},
      // A bias direction shows rounded, halves to even, and is stored so.
      {{"GRIDDING", "BIDIRECTIONAL_DIRECTION", TKind::Real, "37.5"},
       {"GRIDDING", "BIDIRECTIONAL_DIRECTION", TKind::Real, "38"}},
      {{"GRIDDING", "BIDIRECTIONAL_DIRECTION", TKind::Real, "36.5"},
       {"GRIDDING", "BIDIRECTIONAL_DIRECTION", TKind::Real, "36"}},
      // No weighting variant chosen: OK stores bidirectional.
      {{"GRIDDING", "DWEIGHT_METHOD", TKind::Int, "7"}, {"GRIDDING", "DWEIGHT_METHOD", TKind::Int, "1"}},
      // A declustering method without a button: OK stores 0.
      {{"DECLUSTER_XYZ", "METHOD", TKind::Int, "7"}, {"DECLUSTER_XYZ", "METHOD", TKind::Int, "0"}},
      // Neither distance type chosen: nothing written over.
      {{"GRIDDING", "SECTOR_DIST_TYPE", TKind::Int, "4"}, {"GRIDDING", "SECTOR_DIST_TYPE", TKind::Int, "4"}},
      // A fault table the project does not hold shows empty and is stored so.
      {{"GENERAL", "FAULT_TABLE", TKind::Text, "Gone"}, {"GENERAL", "FAULT_TABLE", TKind::Text, ""}},
      // A densification file that does not exist likewise.
      {{"GRIDDING", "DENSIFICATION_FILE", TKind::Text, "Missing.txt"},
       {"GRIDDING", "DENSIFICATION_FILE", TKind::Text, ""}},
      // The trend order 6 is the one left when none of 0 to 5 is checked.
      {{"GRIDDING", "TREND_ORDER", TKind::Int, "9"}, {"GRIDDING", "TREND_ORDER", TKind::Int, "6"}},
  };
  // The cases share one store and each accept() writes the dialog's settings, so a case opens on
  // what the ones before it left: METHOD is 5 from the fourth case on.
  for (const TCase& test : cases) {
    ov_test::Store(test.stored);
    TGridAlgor dialog(nullptr);
    // The section is compared as well, because GRIDDING and DECLUSTER_XYZ both have a METHOD.
    if (std::string(test.stored.key) == "METHOD" && std::string(test.stored.section) == "GRIDDING") {
      EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Method_Sheets[5]);
    }
    if (std::string(test.stored.key) == "TOTAL_SECTORS") {
      // An index of -1 is a combo box with nothing selected; in that state OK leaves the stored 10
      // alone.
      EXPECT_EQ(dialog.Sector_Angle->currentIndex(), -1);
    }
    if (std::string(test.stored.key) == "BIDIRECTIONAL_DIRECTION") {
      // Halves go to the even neighbour: 37.5 shows as 38, and 36.5 as 36, where rounding halves
      // up would give 37.
      EXPECT_EQ(dialog.Bi_Direction->value(), std::stoi(ov_test::Expected(test.after_ok)));
    }
    if (std::string(test.stored.key) == "METHOD" && std::string(test.stored.section) == "DECLUSTER_XYZ") {
      // The buttons are looked up in the group instead of being named, so one added to it later is
      // covered too.
      for (QRadioButton* button : dialog.Decluster_Frame->Method_Group->findChildren<QRadioButton*>())
        EXPECT_FALSE(button->isChecked());
    }
    dialog.accept();
    EXPECT_EQ(ov_test::Read_Back(test.after_ok), ov_test::Expected(test.after_ok))
        << test.stored.section << " " << test.stored.key << " " << test.stored.value;
  }
}

TEST_F(GriddingOptionsTest, the_enabling_rules_follow_the_choices) {
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", false);
  SetVarInt("GRIDSIZE", "DIMENSIONING_METHOD", 1);
  SetVarBool("VARIO", "AUTOMATIC_SAMPLING", true);
  SetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false);
  TGridAlgor dialog(nullptr);
  dialog.show();
  // With the dimensions not hardwired, dimensioning method 1 opens the scalar for input and keeps
  // the node density closed.
  EXPECT_FALSE(dialog.Dimensions_Button->isEnabled());
  EXPECT_TRUE(dialog.Scalar->isEnabled());
  EXPECT_FALSE(dialog.Node_Density->isEnabled());
  // Manual_Dimensions swaps the two fields and, as the buttons exclude each other, clears
  // Average_Minimum_Distance.
  dialog.Manual_Dimensions->click();
  EXPECT_FALSE(dialog.Scalar->isEnabled());
  EXPECT_TRUE(dialog.Node_Density->isEnabled());
  EXPECT_FALSE(dialog.Average_Minimum_Distance->isChecked());
  // Output_Dimensions overrides the choice just made: its own button opens, the dimensioning group
  // is disabled, and the node density that was open a moment ago closes again.
  dialog.Output_Dimensions->click();
  EXPECT_TRUE(dialog.Dimensions_Button->isEnabled());
  EXPECT_FALSE(dialog.Dimensioning_Group->isEnabled());
  EXPECT_FALSE(dialog.Node_Density->isEnabled());
  // The kriging frame: sampling settings only by hand, items only with
  // the matrix.
  EXPECT_FALSE(dialog.Krig_Frame->Variography_Options->isEnabled());
  EXPECT_FALSE(dialog.Krig_Frame->Items->isEnabled());
  dialog.Krig_Frame->Manual->click();
  dialog.Krig_Frame->Matrix_Cb->click();
  EXPECT_TRUE(dialog.Krig_Frame->Variography_Options->isEnabled());
  EXPECT_TRUE(dialog.Krig_Frame->Items->isEnabled());
  EXPECT_FALSE(dialog.Krig_Frame->Automatic->isChecked());
  // Runs just when the environment variable is set. It must name an existing folder, as save()
  // returns false otherwise. The picture comes after the checks, so turning to page 5 and resizing
  // cannot affect them.
  if (const char* folder = std::getenv("OV_OPTION_SCREENSHOTS")) {
    dialog.PC1->SetActivePage(dialog.Method_Sheets[5]);
    dialog.resize(dialog.sizeHint());
    EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(folder) + "/gridding_options.png"));
  }
}


TEST_F(GriddingOptionsTest, script_lines_hold_the_stored_method_and_switched_on_options_only) {
  store_all();
  // store_all has switched these options on. Off again, each leaves just its switch in the list,
  // such as GRIDDING SMOOTH without the filter size and the passes. Hardwired dimensions likewise
  // keep the GRIDSIZE lines out.
  SetVarInt("GRIDDING", "METHOD", 2);
  SetVarBool("GRIDDING", "SECTOR_SEARCH", false);
  for (const char* key : {"POLYENHANCE", "SMOOTH", "DENSIFY", "MAX_DISTANCE_FILTER"}) SetVarBool("GRIDDING", key, false);
  SetVarBool("DECLUSTER_XYZ", "ACTIVE", false);
  SetVarBool("GENERAL", "FAULTED", false);
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  SetVarString("GENERAL", "FAULT_TABLE", "");
  TGridAlgor dialog(nullptr);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  // Method 2 brings the two INVERSE lines. LOGARITHMIC, HIGH_FIDELITY and Z_EQUALS_COLOR are still
  // on from store_all but have no further lines to bring.
  const std::vector<std::string> expected = {
      "GENERAL FAULT_TABLE",       "GRIDDING METHOD",      "GRIDDING INVERSE_EXPONENT",
      "GRIDDING INVERSE_POINTS",   "GRIDDING SECTOR_SEARCH", "PROJECT HARDWIRE_DIMENSIONS",
      "DECLUSTER_XYZ ACTIVE",      "GRIDDING LOGARITHMIC", "GRIDDING HIGH_FIDELITY",
      "GRIDDING POLYENHANCE",      "GRIDDING SMOOTH",      "GRIDDING DENSIFY",
      "GRIDDING MAX_DISTANCE_FILTER", "GRIDDING Z_EQUALS_COLOR", "GENERAL FAULTED"};
  EXPECT_EQ(ov_test::Define_Keys(lines), expected);
  // The lines run in step with the expected keys, so index 1 is the METHOD line. Section and key
  // are padded to fixed columns, which other readers of the exact text depend on as this check
  // does.
  EXPECT_EQ(lines[1], "DEFINE: GRIDDING         METHOD                     2");
  // The number is read from the store instead of being spelled out, so the check holds in whatever
  // form 3.25 was written.
  EXPECT_EQ(lines[2], "DEFINE: GRIDDING         INVERSE_EXPONENT           " + GetVarString("GRIDDING", "INVERSE_EXPONENT", ""));

  // Kriging, automatic sampling: no distance or variogram lines; the
  // matrix switched on brings its items.
  SetVarInt("GRIDDING", "METHOD", 5);
  SetVarBool("VARIO", "AUTOMATIC_SAMPLING", true);
  // A new dialog is needed, because the first one loaded its controls before the method and the
  // sampling were changed.
  TGridAlgor kriging(nullptr);
  lines.clear();
  kriging.save_ocl_commands(lines, false);
  std::vector<std::string> keys = ov_test::Define_Keys(lines);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "VARIO SPOKE_SPACING"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "KRIG VARIOGRAM_TYPE"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "KRIG NEIGHBORS"), 1);
  // store_all does not set this variable, so its line shows that the matrix items are listed even
  // without a value stored by the test.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "VARIO INCLUDE_SPHERICAL_WITHOUT_NUGGET"), 1);
  // The inverse lines came with method 2 and must be gone with method 5.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "GRIDDING INVERSE_EXPONENT"), 0);

  // Everything with include-all: every method's group, in order.
  lines.clear();
  kriging.save_ocl_commands(lines, true);
  keys = ov_test::Define_Keys(lines);
  // Each key has to occur exactly once: a missing line fails, and so does one that two groups both
  // list.
  for (const TStored& setting : gridding_settings)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(setting.section) + " " + setting.key), 1)
        << setting.section << " " << setting.key;
  // The closest point comes before the triangulation in the script, the reverse of their order in
  // gridding_settings. For an absent key find() gives end(), but the counts above would already
  // have reported that.
  EXPECT_LT(std::find(keys.begin(), keys.end(), "HYBRID CLOSEST_POINT") - keys.begin(),
            std::find(keys.begin(), keys.end(), "HYBRID TRIANGULATION") - keys.begin());
}

TEST_F(GriddingOptionsTest, kriging_and_declustering_frames_in_their_three_dimensional_form) {
  const std::vector<TStored> settings = {
      {"KRIG", "NEIGHBORS", TKind::Int, "20"},
      {"VARIO", "AUTOMATIC_SAMPLING", TKind::Bool, "1"},
      {"DECLUSTER_XYZG", "METHOD", TKind::Int, "4"},
      {"DECLUSTER_XYZG", "HORIZONTAL_RESOLUTION", TKind::Int, "15"},
      {"DECLUSTER_XYZG", "VERTICAL_RESOLUTION", TKind::Int, "30"},
      {"DECLUSTER_XYZG", "REPORT", TKind::Bool, "1"},
  };
  for (const TStored& setting : settings) ov_test::Store(setting);
  // A marker in the two-dimensional section that Save must not touch; 3 is none of the values
  // stored above.
  SetVarInt("DECLUSTER_XYZ", "RESOLUTION", 3);
  TKrig_Frame krig(nullptr);
  // Passing false asks for the three-dimensional form: the title shows and Kriging_Group is
  // hidden, while in the gridding dialog it is the title that is hidden.
  krig.Initialize(false);
  EXPECT_FALSE(krig.Title->isHidden());
  EXPECT_TRUE(krig.Kriging_Group->isHidden());
  TDecluster_Frame decluster(nullptr);
  decluster.Initialize(false);
  EXPECT_FALSE(decluster.Vertical_Panel->isHidden());
  // Method code 4 is the Lowest button, next to code 3 for Highest in the first test.
  EXPECT_TRUE(decluster.Lowest->isChecked());
  EXPECT_EQ(decluster.Vertical_Resolution->value(), 30);
  // Blanked after both frames have loaded, so what is read back below can only have come from
  // their Save calls.
  for (const TStored& setting : settings) SetVarString(setting.section, setting.key, "");
  krig.Save();
  decluster.Save();
  for (const TStored& setting : settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.section << " " << setting.key;
  // The two-dimensional section is left alone.
  EXPECT_EQ(GetVarInt("DECLUSTER_XYZ", "RESOLUTION", 0), 3);
  std::vector<std::string> lines;
  // Both frames append to the same vector, kriging first, so the last four keys are those of the
  // declustering frame.
  krig.Save_OCL(lines, false);
  decluster.Save_OCL(lines, false);
  std::vector<std::string> keys = ov_test::Define_Keys(lines);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "KRIG NEIGHBORS"), 1);
  const std::vector<std::string> tail(keys.end() - 4, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"DECLUSTER_XYZG METHOD", "DECLUSTER_XYZG HORIZONTAL_RESOLUTION",
                                            "DECLUSTER_XYZG VERTICAL_RESOLUTION", "DECLUSTER_XYZG REPORT"}));
}

TEST_F(GriddingOptionsTest, the_option_node_opens_the_dialog_and_lists_its_settings) {
  Install_Gridding_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "7, No, Gridding_Options, GRIDDING_OPTIONS"));
  SetVarInt("GRIDDING", "METHOD", 1);
  // Set up before EditValue, which comes back only once the dialog is closed. The press at x 8
  // falls on the image and so changes the method from 1 to 7.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TGridAlgor*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Gridding Options");
    ov_test::Press_Tab(dialog->PC1, dialog->Method_Sheets[7], 8);
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", 0), 7);
  const std::string script = node.OCL_Command();
  // rfind() limited to position 0 gives 0 only when the script begins with this text: a line with
  // a single blank, the title line after a colon, then the first setting, with CR LF line ends.
  EXPECT_EQ(script.rfind(" \r\n: Gridding Options\r\nDEFINE: GENERAL          FAULT_TABLE", 0), 0u) << script;
  EXPECT_NE(script.find("DEFINE: GRIDDING         METHOD                     7\r\n"), std::string::npos);
  Register_Special_Options_Form("GRIDDING_OPTIONS", nullptr);
}

// The check and radio tab operations on a control of their own.
TEST(OptionTabs, presses_switch_check_tabs_and_choose_radio_tabs_only_on_their_images) {
  TPageControl control(nullptr);
  control.resize(400, 300);
  TTabSheet* plain = control.Add_Sheet("Plain");
  TTabSheet* check = control.Add_Sheet("Check", Check_Tab_Off_Image);
  TTabSheet* first = control.Add_Sheet("First", Radio_Tab_On_Image);
  TTabSheet* second = control.Add_Sheet("Second", Radio_Tab_Off_Image);
  control.show();
  // The y coordinate says which tab is meant, and x whether the press hit its image, so a height
  // taken at x 0 serves for every press below.
  const int y_check = control.Tab_Point(check, 0).y();
  bool option = false;
  struct TPress {
    int x;
    bool expected;
  };
  // Traced from off: 24 is still on the image and switches on, 25 is past it and changes nothing,
  // 0 switches off, and 24 switches on again.
  for (const TPress press : {TPress{24, true}, TPress{25, true}, TPress{0, false}, TPress{24, true}}) {
    Toggle_Check_Tab(press.x, y_check, option, check);
    EXPECT_EQ(option, press.expected) << press.x;
    EXPECT_EQ(check->ImageIndex(), option ? Check_Tab_On_Image : Check_Tab_Off_Image);
  }
  // A press on another tab leaves the check tab alone.
  Toggle_Check_Tab(5, control.Tab_Point(first, 0).y(), option, check);
  EXPECT_TRUE(option);

  int value = 0;
  const int y_second = control.Tab_Point(second, 0).y();
  // The same press is offered to each tab in turn with its number. First is not under it and loses
  // its image; Second is, and puts 2 in value. A caller therefore has to go through all tabs of
  // the group, or an old image stays on.
  for (auto [sheet, number] : {std::pair{first, 1}, std::pair{second, 2}}) Select_Checked_Tab(10, y_second, number, value, sheet);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(first->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_EQ(second->ImageIndex(), Radio_Tab_On_Image);
  value = 0;
  Select_Checked_Tab(10, y_second, 2, value, second);
  EXPECT_EQ(value, 2);
  // The press is on the right tab, but x 30 is beside the image, so 1 is not taken over.
  Select_Checked_Tab(30, control.Tab_Point(first, 0).y(), 1, value, first);
  EXPECT_EQ(value, 2);

  // Every page becomes a radio tab, the pressed one chosen.
  Select_Radio_Tab_At(&control, 3, control.Tab_Point(plain, 0).y());
  EXPECT_EQ(plain->ImageIndex(), Radio_Tab_On_Image);
  EXPECT_EQ(check->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_EQ(second->ImageIndex(), Radio_Tab_Off_Image);

  // Activating a plain page leaves every radio tab unchosen.
  check->SetImageIndex(Check_Tab_On_Image);
  plain->SetImageIndex(-1);
  first->SetImageIndex(Radio_Tab_On_Image);
  Activate_Radio_Tab(&control, plain);
  EXPECT_EQ(control.ActivePage(), plain);
  EXPECT_EQ(first->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_EQ(check->ImageIndex(), Check_Tab_On_Image);
  // Activation takes no coordinates: it shows the page and, where that page has a radio image,
  // chooses it as well.
  Activate_Radio_Tab(&control, second);
  EXPECT_EQ(second->ImageIndex(), Radio_Tab_On_Image);
  EXPECT_EQ(control.ActivePage(), second);
  // A hidden tab takes no presses; the tabs below move up.
  check->SetTabVisible(false);
  // y_check was measured while Check was still visible; with that tab hidden, the same spot
  // belongs to First.
  EXPECT_EQ(control.Tab_At(5, y_check), first);
}

}  // namespace
