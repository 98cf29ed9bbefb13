/*
 * These tests drive the ternary options form from stored "TERNARY" values to stored values or
 * script lines. Each one sets its values first and then builds the form, which takes its state
 * from them. It then changes that state through tab presses, widgets or the form's own members.
 * Script lines follow the form's current state, while only accepting the form writes back to the
 * store.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "core/composite_options.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/option_tabs.h"
#include "options/ui/tern_ops_form.h"

namespace {

class TernaryOptionsTest : public ov_test::OptionSettingsTest {};

// With include_all false the form writes only the keys its current choices call for; with true it
// writes the whole set.
std::vector<std::string> keys_of(TTernOpsForm& dialog, bool include_all) {
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, include_all);
  return ov_test::Define_Keys(lines);
}

// One space follows the group name here, the form Define_Keys returns; the raw script pads the
// name to a column.
std::vector<std::string> ternary(std::initializer_list<const char*> keys) {
  std::vector<std::string> out;
  for (const char* key : keys) out.push_back(std::string("TERNARY ") + key);
  return out;
}

// These keys close the list whatever is switched on. The list is initialized directly from braces,
// so its array lives as long as the list itself.
const std::initializer_list<const char*> text_keys = {"PRIMARY_TITLE_COLOR", "PRIMARY_TITLE_SIZE",
                                                      "SECONDARY_TITLE_COLOR", "SECONDARY_TITLE_SIZE",
                                                      "VERTEX_LABEL_COLOR", "VERTEX_LABEL_SIZE"};

TEST_F(TernaryOptionsTest, script_lines_follow_the_switched_groups_and_the_chosen_overlay) {
  // A switch that is off still writes its own key; only the keys that depend on it drop out.
  for (const char* key : {"PLOT_SUBDIVISIONS", "PLOT_PERIMETER", "LABEL_AXES", "PLOT_TICKS"})
    SetVarBool("TERNARY", key, false);
  SetVarBool("TERNARY", "PLOT_CLASSIFICATION_OVERLAY", true);
  // Type 2 brings in the two SCHLEE keys expected below and no other overlay's.
  SetVarInt("TERNARY", "CLASSIFICATION_TYPE", 2);
  // Grids belong to the subdivisions, so while those are off even a checked major grid adds no
  // key.
  SetVarBool("TERNARY", "PLOT_MAJOR_GRID", true);
  TTernOpsForm dialog(nullptr);
  std::vector<std::string> expected =
      ternary({"PLOT_SUBDIVISIONS", "PLOT_PERIMETER", "LABEL_AXES", "PLOT_TICKS", "PLOT_CLASSIFICATION_OVERLAY",
               "CLASSIFICATION_TYPE", "PLOT_SCHLEE_BW_POLYGONS", "PLOT_SCHLEE_LABELS"});
  for (const std::string& key : ternary(text_keys)) expected.push_back(key);
  EXPECT_EQ(keys_of(dialog, false), expected);

  // Subdivisions on: a line type only for the grid that is checked.
  dialog.Checks[TTernOpsForm::Subdivisions] = true;
  std::vector<std::string> keys = keys_of(dialog, false);
  // The major grid is still on from the stored value above, so it alone brings a line type.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "TERNARY MAJOR_GRID_LTYPE"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "TERNARY MINOR_GRID_LTYPE"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "TERNARY DIVISION_INTERVAL_10_2"), 1);

  // Everything: all four overlays in order and every key once.
  keys = keys_of(dialog, true);
  EXPECT_EQ(keys.size(), 31u);
  // Positions are compared as iterators into keys, so keys must not change in between. A missing
  // key gives end(), which fails a comparison when it stands on the left.
  const auto at = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), std::string("TERNARY ") + key); };
  EXPECT_LT(at("PLOT_FOLK_LABELS_1"), at("PLOT_SCHLEE_BW_POLYGONS"));
  EXPECT_LT(at("PLOT_SHEPARD_LABELS"), at("PLOT_USDA_BW_POLYGONS"));
  EXPECT_LT(at("PLOT_USDA_LABELS"), at("PRIMARY_TITLE_COLOR"));
}

TEST_F(TernaryOptionsTest, tabs_toggle_on_their_images_and_ok_stores_what_they_show) {
  SetVarBool("TERNARY", "PLOT_PERIMETER", false);
  // No overlay page stands for 7, so all the radio images below start off.
  SetVarInt("TERNARY", "CLASSIFICATION_TYPE", 7);
  SetVarLineType("TERNARY", "PERIMETER_LTYPE", LType{psDash, 3, 255});
  TTernOpsForm dialog(nullptr);
  dialog.resize(800, 600);
  dialog.show();
  for (TTabSheet* sheet : dialog.Classification_Sheets) EXPECT_EQ(sheet->ImageIndex(), Radio_Tab_Off_Image);
  // Beyond the image strip a press only shows the page.
  ov_test::Press_Tab(dialog.PC1, dialog.Check_Sheets[TTernOpsForm::Perimeter], Tab_Image_Strip + 20);
  EXPECT_EQ(dialog.PC1->ActivePage(), dialog.Check_Sheets[TTernOpsForm::Perimeter]);
  EXPECT_FALSE(dialog.Checks[TTernOpsForm::Perimeter]);
  // Offset 8 lies on the tab's image, so this press toggles the check as well.
  ov_test::Press_Tab(dialog.PC1, dialog.Check_Sheets[TTernOpsForm::Perimeter], 8);
  EXPECT_TRUE(dialog.Checks[TTernOpsForm::Perimeter]);
  EXPECT_EQ(dialog.Check_Sheets[TTernOpsForm::Perimeter]->ImageIndex(), Check_Tab_On_Image);
  dialog.Primary_Title_Size->setText(QStringLiteral("4.25"));
  dialog.accept();
  EXPECT_TRUE(GetVarBool("TERNARY", "PLOT_PERIMETER", false));
  // An unknown classification is written back as it was.
  EXPECT_EQ(GetVarInt("TERNARY", "CLASSIFICATION_TYPE", 0), 7);
  EXPECT_EQ(GetVarString("TERNARY", "PERIMETER_LTYPE", ""), "DASH/3/255");
  EXPECT_DOUBLE_EQ(GetVarFloat("TERNARY", "PRIMARY_TITLE_SIZE", 0), 4.25);

  // The second dialog starts from what the first one stored, including the 7 that the radio press
  // below replaces.
  TTernOpsForm again(nullptr);
  again.resize(800, 600);
  again.show();
  // The overlay page is brought up first, beyond its image so its check stays as it is, because
  // PC2 is pressed next.
  ov_test::Press_Tab(again.PC1, again.Check_Sheets[TTernOpsForm::Classification_Overlays], Tab_Image_Strip + 20);
  ov_test::Press_Tab(again.PC2, again.Classification_Sheets[3], 8);
  EXPECT_EQ(again.Classification, TTernOpsForm::USDA);
  EXPECT_EQ(again.Classification_Sheets[3]->ImageIndex(), Radio_Tab_On_Image);
  // Folk is not the chosen overlay, yet its setting is stored too: accepting does not limit itself
  // to the chosen page.
  again.Folk_BW->click();
  again.accept();
  // The stored number is the sheet's index plus one: sheet 3 gives 4.
  EXPECT_EQ(GetVarInt("TERNARY", "CLASSIFICATION_TYPE", 0), 4);
  EXPECT_TRUE(GetVarBool("TERNARY", "PLOT_FOLK_BW_POLYGONS", false));
}

TEST_F(TernaryOptionsTest, the_node_shows_the_dialog_and_cancel_stores_nothing) {
  Install_Ternary_Options_Dialog();
  SetVarBool("TERNARY", "LABEL_AXES", false);
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "168, No, Ternary_Options, TERNARY_OPTIONS"));
  // The handler is set before EditValue, which does not return until the dialog is closed.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TTernOpsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Checks[TTernOpsForm::Axis_Labeling] = true;
    dialog->CancelButton->click();
  });
  node.EditValue();
  // The fallback is true, so a lost value would fail here just as a changed one would.
  EXPECT_FALSE(GetVarBool("TERNARY", "LABEL_AXES", true));
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: TERNARY          VERTEX_LABEL_SIZE"), std::string::npos) << script;
  EXPECT_EQ(script.find("PLOT_10_PERCENT_LABELS"), std::string::npos) << script;
  // The form registration outlives the test, so it is taken back for the tests that follow.
  Register_Special_Options_Form("TERNARY_OPTIONS", nullptr);
}

}  // namespace
