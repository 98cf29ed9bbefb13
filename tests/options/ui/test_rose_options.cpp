/*
 * Checks the rose diagram options dialog in its two modes, one for lines and one for directions.
 * Set_Rose_Mode sets the mode outside the dialog and must be called before a TRoseOps is
 * constructed, which then shows or hides tabs to suit. Tests store settings, build the dialog,
 * change its controls, and look either at the stored result after accept or at the script keys
 * that lines_of collects from the dialog's current state. The fixture starts each test with the
 * optional plot parts and filters off and puts the mode back afterwards.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/rose_ops_form.h"

namespace {

class RoseOptionsTest : public ov_test::OptionSettingsTest {
 protected:
  // The base fixture has to be set up first, since the settings are written into what it prepares.
  // With these switches off, a dependent script line appears just where a test turns its switch on
  // or asks for all lines.
  void SetUp() override {
    ov_test::OptionSettingsTest::SetUp();
    for (const char* key : {"ROTATE_DATA", "BIDIRECTIONAL", "PLOT_CIRCLES", "PLOT_RAYS", "PLOT_PETALS", "PLOT_MEAN_RAY",
                            "PLOT_MEAN_ARC", "PLOT_TITLE", "PLOT_LEGEND"})
      SetVarBool("ROSE", key, false);
    for (const char* key : {"FILTER_1", "FILTER_2"}) SetVarBool("AZIMUTH_FILTER", key, false);
    for (const char* key : {"MIN_LENGTH_FILTER", "MAX_LENGTH_FILTER"}) SetVarBool("LENGTH_FILTER", key, false);
  }
  // The mode is shared state that outlives a dialog, so it is reset here; otherwise the next test
  // would build its dialog in the mode left behind.
  void TearDown() override {
    Set_Rose_Mode("");
    ov_test::OptionSettingsTest::TearDown();
  }
};

// Starts from an empty list on each call and reduces the script lines to "SECTION KEY", so that
// tests can compare order and presence without the values.
std::vector<std::string> lines_of(TRoseOps& dialog, bool include_all) {
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, include_all);
  return ov_test::Define_Keys(lines);
}

// The lower-case key must work like the upper-case one. Line mode shows the length filters and
// hides the direction page; direction mode does the reverse and hides the line page as well.
TEST_F(RoseOptionsTest, the_node_key_selects_the_line_mode_in_any_case) {
  Set_Rose_Mode("rose_from_xy");
  TRoseOps line(nullptr);
  EXPECT_TRUE(line.Line_Mode);
  EXPECT_TRUE(line.Check_Sheets[TRoseOps::Minimum_Length_Filter]->TabVisible());
  EXPECT_FALSE(line.Direction_Sheet->TabVisible());
  Set_Rose_Mode("ROSE_OPTIONS");
  TRoseOps direction(nullptr);
  EXPECT_FALSE(direction.Line_Mode);
  EXPECT_FALSE(direction.Check_Sheets[TRoseOps::Minimum_Length_Filter]->TabVisible());
  EXPECT_FALSE(direction.Check_Sheets[TRoseOps::Maximum_Length_Filter]->TabVisible());
  EXPECT_FALSE(direction.Line_Sheet->TabVisible());
}

// FREQUENCY_BASED is false, so LENGTH_TYPE follows it. Of the two length filters both switches are
// listed, but just the maximum, which is on, brings its value. FILTER_1 lists its switch while
// off, and FILTER_2 does not appear at all then.
TEST_F(RoseOptionsTest, line_mode_lines_follow_frequency_or_length) {
  Set_Rose_Mode("ROSE_FROM_XY");
  SetVarBool("ROSE", "FREQUENCY_BASED", false);
  SetVarBool("LENGTH_FILTER", "MAX_LENGTH_FILTER", true);
  TRoseOps dialog(nullptr);
  EXPECT_EQ(lines_of(dialog, false),
            (std::vector<std::string>{"ROSE FULL_DIAGRAM", "ROSE FREQUENCY_BASED", "ROSE LENGTH_TYPE",
                                      "LENGTH_FILTER MIN_LENGTH_FILTER", "LENGTH_FILTER MAX_LENGTH_FILTER",
                                      "LENGTH_FILTER MAX_LENGTH", "AZIMUTH_FILTER FILTER_1",
                                      "ROSE RADIUS_EQUALS_MAX_VALUE", "ROSE MINIMUM_RADIUS"}));
}

// No mode is set here, so the test relies on the one that the fixture's reset leaves. FREQ_TYPE 1
// checks Occurrences and 2 stands for Percent.
TEST_F(RoseOptionsTest, direction_mode_stores_the_direction_page_and_leaves_length_filters) {
  SetVarInt("ROSE", "FREQ_TYPE", 1);
  SetVarBool("LENGTH_FILTER", "MIN_LENGTH_FILTER", true);
  TRoseOps dialog(nullptr);
  EXPECT_TRUE(dialog.Direction_Occurrences->isChecked());
  dialog.Direction_Percent->click();
  EXPECT_EQ(lines_of(dialog, false)[1], "ROSE FREQ_TYPE");
  dialog.accept();
  EXPECT_EQ(GetVarInt("ROSE", "FREQ_TYPE", 0), 2);
  // The length filter tabs are hidden in direction mode, and accept must leave the stored switch
  // true.
  EXPECT_TRUE(GetVarBool("LENGTH_FILTER", "MIN_LENGTH_FILTER", false));
}

// No confidence button stands for 85, so none is checked and accept must keep the stored number.
// Left_Justification is stored by its index: 2 checks button 2, and clicking button 1 stores 1.
TEST_F(RoseOptionsTest, a_confidence_interval_of_no_button_is_kept) {
  SetVarInt("ROSE", "CONFIDENCE_INTERVAL", 85);
  SetVarInt("ROSE", "LEFT_JUSTIFICATION", 2);
  TRoseOps dialog(nullptr);
  for (QRadioButton* button : dialog.Confidence) EXPECT_FALSE(button->isChecked());
  EXPECT_TRUE(dialog.Left_Justification[2]->isChecked());
  dialog.Left_Justification[1]->click();
  EXPECT_FALSE(dialog.Left_Justification[2]->isChecked());
  dialog.accept();
  EXPECT_EQ(GetVarInt("ROSE", "CONFIDENCE_INTERVAL", 0), 85);
  EXPECT_EQ(GetVarInt("ROSE", "LEFT_JUSTIFICATION", 0), 1);
}

// With include_all, values that depend on a switch are listed although it is off, while the
// switches named below stay out. The arrowhead size is the exception, as it needs its own switch
// even then.
TEST_F(RoseOptionsTest, include_all_lists_every_dependent_line_but_the_arrowhead_size_only_with_its_arrowhead) {
  SetVarBool("ROSE", "MEAN_RAY_ARROWHEAD", false);
  TRoseOps dialog(nullptr);
  std::vector<std::string> keys = lines_of(dialog, true);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ROSE MEAN_RAY_ARROWHEAD_SIZE"), 0);
  // Counting rather than searching also catches a line written twice.
  for (const char* key : {"ROSE CIRCLE_MAX_SIZE", "ROSE PETAL_FILL_INTERVALS", "ROSE EXTREMELY_ANOMALOUS_COLOR",
                          "ROSE LEGEND_VERT_DIVIDER_LTYPE", "ROSE TITLE", "AZIMUTH_FILTER FILTER_2_MAX"})
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << key;
  for (const char* key : {"ROSE PLOT_CIRCLES", "ROSE PLOT_LEGEND", "AZIMUTH_FILTER FILTER_2", "ROSE ROTATE_DATA"})
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
  // The new check reaches the script without an accept, because the lines are built from the
  // dialog and not from the store.
  dialog.Arrowhead->setChecked(true);
  keys = lines_of(dialog, false);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ROSE MEAN_RAY_ARROWHEAD_SIZE"), 0);  // the mean ray is off
  // Sets the tab's state directly, without a press. Now both conditions hold, mean ray on and
  // arrowhead on, and the size line appears without include_all.
  dialog.Checks[TRoseOps::Mean_Ray] = true;
  keys = lines_of(dialog, false);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ROSE MEAN_RAY_ARROWHEAD_SIZE"), 1);
}

// Fill styles count from 1 and Fill_Sheets from 0: stored style 2 lights sheet 1, and pressing
// sheet 2 gives style 3. TRANSPARENT_PETALS is the reverse of the Fill_Interiors check, so true
// shows it unchecked.
TEST_F(RoseOptionsTest, petal_fill_tabs_and_check_tabs_are_chosen_on_their_images) {
  SetVarInt("ROSE", "PETAL_FILL_STYLE", 2);
  SetVarBool("ROSE", "TRANSPARENT_PETALS", true);
  TRoseOps dialog(nullptr);
  // The presses below go by position, so the dialog is given a size and shown first to have its
  // tabs laid out.
  dialog.resize(800, 700);
  dialog.show();
  EXPECT_FALSE(dialog.Fill_Interiors->isChecked());
  EXPECT_EQ(dialog.Fill_Sheets[1]->ImageIndex(), Radio_Tab_On_Image);
  // Petals is a check tab, so a press on its image toggles it from off to on, whereas the fill
  // tabs act as a radio group.
  ov_test::Press_Tab(dialog.PC1, dialog.Check_Sheets[TRoseOps::Petals], 8);
  EXPECT_TRUE(dialog.Checks[TRoseOps::Petals]);
  ov_test::Press_Tab(dialog.PC2, dialog.Fill_Sheets[2], 8);
  EXPECT_EQ(dialog.Petal_Fill_Style, 3);
  EXPECT_EQ(dialog.Fill_Sheets[1]->ImageIndex(), Radio_Tab_Off_Image);
  // Below the tabs: every fill tab unchosen, the style kept.
  dialog.PC2->Press_At(8, dialog.PC2->height() - 2);
  for (TTabSheet* sheet : dialog.Fill_Sheets) EXPECT_EQ(sheet->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_EQ(dialog.Petal_Fill_Style, 3);
  dialog.Fill_Interiors->setChecked(true);
  dialog.Title_Caption->setText(QStringLiteral("Joints"));
  // Style 3 is stored even though no fill tab is lit any more, as accept takes the kept style and
  // not the images.
  dialog.accept();
  EXPECT_TRUE(GetVarBool("ROSE", "PLOT_PETALS", false));
  EXPECT_EQ(GetVarInt("ROSE", "PETAL_FILL_STYLE", 0), 3);
  EXPECT_FALSE(GetVarBool("ROSE", "TRANSPARENT_PETALS", true));
  EXPECT_EQ(GetVarString("ROSE", "TITLE", ""), "Joints");
}

// The text in parentheses reaches the dialog as its mode, so the line page must be active without
// a call of Set_Rose_Mode here.
TEST_F(RoseOptionsTest, the_option_node_sets_the_mode_and_lists_its_lines) {
  Install_Rose_Diagram_Options_Dialog();
  TSpecialMenuNode node(
      Read_Menu_Node_Line(mntSpecial, "181, No, Rose_Diagram_Options, ROSE_DIAGRAM_OPTIONS(ROSE_FROM_XY)"));
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TRoseOps*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Line_Mode);
    dialog->Half->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_FALSE(GetVarBool("ROSE", "FULL_DIAGRAM", true));
  // FREQUENCY_BASED is listed in line mode, where direction mode has FREQ_TYPE, so finding it
  // shows that the node's mode also holds for the script.
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: ROSE             FREQUENCY_BASED"), std::string::npos) << script;
  // Takes the registration back, as it would otherwise outlast the test.
  Register_Special_Options_Form("ROSE_DIAGRAM_OPTIONS", nullptr);
}

}  // namespace
