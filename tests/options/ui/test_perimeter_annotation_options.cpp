/*
 * Checks the PROFILE_OPTIONS dialog in two ways: which script lines its state produces, and how
 * its switches enable controls and store values. Settings are stored before the dialog is built,
 * and the helpers then ask the open dialog for its lines, so changes not yet saved count as well.
 * The last test opens the dialog through an option tree node, which needs the dialog registered
 * first.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/option_tabs.h"
#include "options/ui/prosec_ops_form.h"

namespace {

class PerimeterAnnotationOptionsTest : public ov_test::OptionSettingsTest {};

std::vector<std::string> keys_of(TProSecOpsForm& dialog, bool include_all) {
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, include_all);
  return ov_test::Define_Keys(lines);
}

// Whole keys are compared, so TITLE does not match PLOT_TITLE or TITLE_SIZE. A count of 1 also
// rules out a key written twice.
int count(const std::vector<std::string>& keys, const char* key) {
  return static_cast<int>(std::count(keys.begin(), keys.end(), std::string("PROFILE_OPTIONS ") + key));
}

TEST_F(PerimeterAnnotationOptionsTest, script_lines_follow_the_switches_and_manual_choices) {
  SetVarBool("PROFILE_OPTIONS", "PLOT_HORIZONTAL_REFERENCE_LINES", false);
  SetVarBool("PROFILE_OPTIONS", "MANUAL_VERTICAL_DECIMALS", false);
  SetVarBool("PROFILE_OPTIONS", "PLOT_TITLE", false);
  SetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", 1);
  TProSecOpsForm dialog(nullptr);
  std::vector<std::string> keys = keys_of(dialog, false);
  // Manual decimals leave no line at all when off, not even the switch, while PLOT_TITLE still
  // writes its own line and drops only the title's details. Method 1 is not manual, so the minimum
  // elevation goes too.
  for (const char* key : {"MANUAL_VERTICAL_DECIMALS", "VERTICAL_DECIMALS", "TITLE", "TITLE_SIZE",
                          "HORIZONTAL_REFERENCE_LINES_AUTOMATIC", "MINIMUM_ELEVATION"})
    EXPECT_EQ(count(keys, key), 0) << key;
  for (const char* key : {"VERTICAL_EXAGGERATION", "PLOT_TITLE", "VERTICAL_AXES_CAPTION", "DIMENSION_METHOD"})
    EXPECT_EQ(count(keys, key), 1) << key;
  // Listing everything still leaves out the details of reference lines
  // that are off.
  keys = keys_of(dialog, true);
  for (const char* key : {"HORIZONTAL_REFERENCE_LINES_AUTOMATIC", "HORIZONTAL_REFERENCE_LINES_INTERVAL",
                          "HORIZONTAL_REFERENCE_LINES_LTYPE", "HORIZONTAL_REFERENCE_LINES_BACKGROUND"})
    EXPECT_EQ(count(keys, key), 0) << key;
  EXPECT_EQ(count(keys, "VERTICAL_DECIMALS"), 1);
  EXPECT_EQ(count(keys, "MAXIMUM_ELEVATION"), 1);

  // Reference lines on with automatic intervals: no interval line.
  dialog.Checks[TProSecOpsForm::Reference_Lines] = true;
  dialog.R_Automatic->setChecked(true);
  keys = keys_of(dialog, false);
  EXPECT_EQ(count(keys, "HORIZONTAL_REFERENCE_LINES_AUTOMATIC"), 1);
  EXPECT_EQ(count(keys, "HORIZONTAL_REFERENCE_LINES_INTERVAL"), 0);
  EXPECT_EQ(count(keys, "HORIZONTAL_REFERENCE_LINES_LTYPE"), 1);
}

TEST_F(PerimeterAnnotationOptionsTest, a_manual_elevation_range_enables_and_lists_its_limits) {
  SetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", 2);
  SetVarFloat("PROFILE_OPTIONS", "MINIMUM_ELEVATION", -120.5);
  TProSecOpsForm dialog(nullptr);
  EXPECT_TRUE(dialog.Manual_Range->isChecked());
  EXPECT_TRUE(dialog.Minimum_Elevation->isEnabled());
  // Adjusting belongs to method 0 and the limits to method 2, so each choice disables the other's
  // controls.
  EXPECT_FALSE(dialog.Adjust_Output_Dimensions->isEnabled());
  const std::vector<std::string> keys = keys_of(dialog, false);
  EXPECT_EQ(count(keys, "MINIMUM_ELEVATION"), 1);
  EXPECT_EQ(count(keys, "MAXIMUM_ELEVATION"), 1);
  dialog.Output_Dimensions->click();
  EXPECT_FALSE(dialog.Minimum_Elevation->isEnabled());
  EXPECT_TRUE(dialog.Adjust_Output_Dimensions->isEnabled());
  dialog.accept();
  EXPECT_EQ(GetVarInt("PROFILE_OPTIONS", "DIMENSION_METHOD", -1), 0);
  // Choosing output dimensions only disables the limit; its value outlives the OK.
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE_OPTIONS", "MINIMUM_ELEVATION", 0), -120.5);
}

TEST_F(PerimeterAnnotationOptionsTest, check_tabs_enable_their_pages_and_cancel_stores_nothing) {
  Install_Perimeter_Annotation_Options_Dialog();
  SetVarBool("PROFILE_OPTIONS", "PLOT_VERTICAL_AXES", false);
  SetVarBool("PROFILE_OPTIONS", "INCLUDE_Y_AXIS", true);
  // The last field is the name the dialog is registered under, which is how EditValue finds it.
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "53, No, Perimeter_Annotation, PROSEC_OPTIONS"));
  // This must be set up before EditValue, which does not return until the modal dialog closes.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TProSecOpsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Dual_Axis->isChecked());
    EXPECT_FALSE(dialog->V_Dimensions->isEnabled());
    ov_test::Press_Tab(dialog->PC1, dialog->Check_Sheets[TProSecOpsForm::Vertical_Axes], 8);
    // The press flips the tab's switch and enables its page, while the interval panel waits for
    // its own manual choice.
    EXPECT_TRUE(dialog->Checks[TProSecOpsForm::Vertical_Axes]);
    EXPECT_TRUE(dialog->V_Dimensions->isEnabled());
    EXPECT_FALSE(dialog->V_Interval_Panel->isEnabled());  // automatic intervals
    dialog->V_Manual_Intervals->click();
    EXPECT_TRUE(dialog->V_Interval_Panel->isEnabled());
    dialog->CancelButton->click();
  });
  node.EditValue();
  // The default is the opposite of the expected value, so a missing setting cannot pass.
  EXPECT_FALSE(GetVarBool("PROFILE_OPTIONS", "PLOT_VERTICAL_AXES", true));
  EXPECT_FALSE(GetVarBool("PROFILE_OPTIONS", "MANUAL_Y_INTERVALS", true));

  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TProSecOpsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The cancelled change was not stored, so the dialog opens with this tab off again and the
    // same press turns it on.
    ov_test::Press_Tab(dialog->PC1, dialog->Check_Sheets[TProSecOpsForm::Vertical_Axes], 8);
    dialog->V_Caption->setText(QStringLiteral("Elevation (m)"));
    dialog->OkButton->click();
  });
  node.EditValue();
  EXPECT_TRUE(GetVarBool("PROFILE_OPTIONS", "PLOT_VERTICAL_AXES", false));
  EXPECT_EQ(GetVarString("PROFILE_OPTIONS", "VERTICAL_AXES_CAPTION", ""), "Elevation (m)");
  Register_Special_Options_Form("PROSEC_OPTIONS", nullptr);
}

}  // namespace
