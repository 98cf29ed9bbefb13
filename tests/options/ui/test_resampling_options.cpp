/*
 * Drives the interval and point resampling dialogs without a user and checks what they read from
 * and write to the settings store. Most tests follow one path: store_group fills a settings group,
 * Setgroup_name points the dialog at that group and loads it, controls are changed, and accept or
 * reject ends the edit. The captions, the explanation text and the script lines are checked as
 * well, since they are derived from the same settings. The last test takes the longer route
 * through menu nodes, which need the dialogs to be registered first.
 */
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/resampling_ops_form.h"

namespace {

// Adds nothing to the shared settings fixture; the name of its own groups these tests in the test
// report.
class ResamplingOptionsTest : public ov_test::OptionSettingsTest {};

// Writes all six settings of one group, so a test does not depend on defaults. Interval 2.5,
// cutoff 10 and value -99 are fixed because the explanation texts below quote them; method and the
// two switches are what the tests vary.
void store_group(const std::string& group, int method, bool filter, bool dummy) {
  SetVarFloat(group, "DEPTH_INTERVAL", 2.5);
  SetVarInt(group, "RESAMPLING_METHOD", method);
  SetVarBool(group, "DISTANCE_FILTER", filter);
  SetVarFloat(group, "DISTANCE_FILTER_CUTOFF", 10);
  SetVarBool(group, "ADD_BOGUS_POINTS", dummy);
  SetVarFloat(group, "BOGUS_VALUE", -99);
}

// The caption comes from the group name alone, so no settings are stored here. A known prefix with
// an accepted number gives the long form, as IDATA_3 gives "( I-Data #3)". IDATA_5 and OTHER are
// not recognised and fall back to the plain caption.
TEST_F(ResamplingOptionsTest, captions_follow_the_group_name) {
  struct TCase {
    bool point;
    const char* group;
    const char* caption;
  };
  for (const TCase& c : {TCase{false, "IDATA", "Resampling Options"},
                         TCase{false, "IDATA_3", "Resampling Options ( I-Data #3)"},
                         TCase{false, "TDATA_2", "Resampling Options ( T-Data #2)"},
                         TCase{false, "IDATA_5", "Resampling Options"},
                         TCase{true, "PDATA", "Resampling Options ( P-Data )"},
                         TCase{true, "PDATA_4", "Resampling Options ( P-Data #4)"},
                         TCase{true, "OTHER", "Resampling Options"}}) {
    // The base class pointer lets one loop cover both forms, as Setgroup_name and the title are
    // reached through it.
    std::unique_ptr<TResamplingOptionsForm> dialog;
    if (c.point)
      dialog.reset(new TPdataResamplingOptionsForm(nullptr));
    else
      dialog.reset(new TIdataResamplingOptionsForm(nullptr));
    dialog->Setgroup_name(c.group);
    EXPECT_EQ(dialog->windowTitle().toStdString(), c.caption) << c.group;
  }
}

// Stored method numbers count from 1 while Methods counts from 0, so button i stores i + 1. A
// stored 0 fits no button and the last one is checked instead: index 1 in the interval form, which
// stores 2, and index 3 in the point form.
TEST_F(ResamplingOptionsTest, an_unknown_method_shows_the_last_choice_and_ok_stores_its_number) {
  store_group("TDATA_2", 0, false, false);
  store_group("PDATA_1", 0, false, false);
  TIdataResamplingOptionsForm interval(nullptr);
  interval.Setgroup_name("TDATA_2");
  EXPECT_TRUE(interval.Methods[1]->isChecked());
  // Accepting without touching a control still replaces the stored 0 by the number of the button
  // shown.
  interval.accept();
  EXPECT_EQ(GetVarInt("TDATA_2", "RESAMPLING_METHOD", 0), 2);

  TPdataResamplingOptionsForm point(nullptr);
  point.Setgroup_name("PDATA_1");
  EXPECT_TRUE(point.Methods[3]->isChecked());
  // Moves away from the fallback button: index 2 must be stored as 3.
  point.Methods[2]->click();
  point.Depth_Interval->setText(QStringLiteral("0.5"));
  point.accept();
  EXPECT_EQ(GetVarInt("PDATA_1", "RESAMPLING_METHOD", 0), 3);
  EXPECT_DOUBLE_EQ(GetVarFloat("PDATA_1", "DEPTH_INTERVAL", 0), 0.5);
}

// Being enabled and being checked are separate states of the dummy group. Switching the distance
// filter off greys the group but must not clear its check, or the user's choice would be lost on
// switching the filter back on.
TEST_F(ResamplingOptionsTest, point_dummy_group_follows_the_filter_but_keeps_its_check) {
  store_group("PDATA", 1, true, true);
  TPdataResamplingOptionsForm dialog(nullptr);
  dialog.Setgroup_name("PDATA");
  EXPECT_TRUE(dialog.Dummy_Group->isEnabled());
  dialog.Distance_Filter->setChecked(false);
  EXPECT_FALSE(dialog.Dummy_Group->isEnabled());
  EXPECT_TRUE(dialog.Dummy_Group->isChecked());
  dialog.accept();
  EXPECT_FALSE(GetVarBool("PDATA", "DISTANCE_FILTER", true));
  // The check of the disabled group is stored as it stands, independent of the filter's false.
  EXPECT_TRUE(GetVarBool("PDATA", "ADD_BOGUS_POINTS", false));
}

// Both changes differ from the stored values, so a write on reject would show up as method 2 or as
// a true dummy switch.
TEST_F(ResamplingOptionsTest, cancel_writes_nothing) {
  store_group("IDATA_1", 1, true, false);
  TIdataResamplingOptionsForm dialog(nullptr);
  dialog.Setgroup_name("IDATA_1");
  dialog.Methods[1]->click();
  dialog.Dummy_Group->setChecked(true);
  dialog.reject();
  EXPECT_EQ(GetVarInt("IDATA_1", "RESAMPLING_METHOD", 0), 1);
  // The fallback of true differs from the expected false, so a missing key would fail the check
  // too.
  EXPECT_FALSE(GetVarBool("IDATA_1", "ADD_BOGUS_POINTS", true));
}

// The edits show whole numbers with one decimal, as every real edit of the
// option dialogs does.
TEST_F(ResamplingOptionsTest, explanations_without_a_project_have_no_unit_words) {
  // With both switches on, the text has three paragraphs: method, dummy values, then distance
  // filter. The numbers are formatted like the edits, so 10 reads 10.0 and -99 reads -99.0, and
  // with no unit word the next word follows the number directly.
  store_group("IDATA", 1, true, true);
  TIdataResamplingOptionsForm dialog(nullptr);
  dialog.Setgroup_name("IDATA");
  EXPECT_EQ(dialog.Interval_Units->text(), "Meters");
  EXPECT_EQ(dialog.Explanation,
            "Starting at the top of the hole and moving down the hole in 2.5increments, new intervals will be "
            "created with values equal to the original enclosing interval.\r\n\r\n"
            "Given that the \"Add Dummy Values\" option has been activated, new intervals that reside outside of the "
            "original intervals will be added to the new/temporary dataset. These intervals will be assigned a \"G\" "
            "value of -99.0.\r\n\r\n"
            "Given that the \"Distance Filter\" option has been checked, new dummy intervals that are more than "
            "10.0from the closest original interval will not be added to the new/temporary input data.\r\n\r\n");
  // The text is rebuilt as the controls change, without an accept. With the filter off its
  // paragraph changes to the "not been activated" wording and the dummy paragraph goes, although
  // the dummy group was not unchecked here.
  dialog.Methods[1]->click();
  dialog.Distance_Filter->setChecked(false);
  EXPECT_EQ(dialog.Explanation,
            "Starting at the top of the hole and moving down the hole in 2.5increments, new intervals will be "
            "interpolated based on a weighted-distance from the original intervals (i.e. closer original intervals "
            "have a greater weight on the new estimation).\r\n\r\n"
            "Given that the \"Distance Filter\" option has not been activated, new intervals will be interpolated "
            "for the entire length of the borehole regardless of their distance from an original interval.\r\n\r\n");

  // Method 3 is the spline, button index 2. The point form puts the filter paragraph before the
  // dummy paragraph, the reverse of the interval form, and quotes the cutoff of 10.0 in both.
  store_group("PDATA_2", 3, true, true);
  TPdataResamplingOptionsForm point(nullptr);
  point.Setgroup_name("PDATA_2");
  EXPECT_EQ(point.Explanation,
            "Starting at the top of the hole and moving down the hole in 2.5increments, new points will be "
            "interpolated based on a best-fit spline (e.g. \"French Curve\") method.\r\n\r\n"
            "Given that the \"Distance Filter\" option has been checked, new interpolated points that are more than "
            "10.0from the closest original point will not be added to the new/temporary input data.\r\n\r\n"
            "Given that the \"Add Dummy Values\" option has been activated, new points that reside beyond 10.0from an "
            "original control point will be added. These points will be assigned a \"G\" value of -99.0.");
}

TEST_F(ResamplingOptionsTest, the_nodes_open_their_group_and_list_its_lines) {
  // Registers both dialogs under the names that the node lines use; the nodes look them up by
  // these names.
  Install_Resampling_Options_Dialogs();
  store_group("IDATA_4", 2, false, true);
  // The name before the parentheses selects the dialog and the text inside them is the settings
  // group to open.
  TSpecialMenuNode node(
      Read_Menu_Node_Line(mntSpecial, "400, No, Resampling_Options, IDATA_RESAMPLING_OPTIONS(IDATA_4)"));
  // The handler has to be set before EditValue, which does not return until the modal dialog is
  // closed. The ASSERT leaves just the lambda, not the test.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TIdataResamplingOptionsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Resampling Options ( I-Data #4)");
    dialog->Distance_Filter->setChecked(true);
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("IDATA_4", "DISTANCE_FILTER", false));
  // Turns the dummy switch off in the store so that the next dialog has a dependent value to leave
  // out: BOGUS_VALUE is missing from the five keys below.
  SetVarBool("IDATA_4", "ADD_BOGUS_POINTS", false);
  std::vector<std::string> lines;
  TIdataResamplingOptionsForm dialog(nullptr);
  dialog.Setgroup_name("IDATA_4");
  dialog.save_ocl_commands(lines, false);
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"IDATA_4 DEPTH_INTERVAL", "IDATA_4 RESAMPLING_METHOD", "IDATA_4 DISTANCE_FILTER",
                                      "IDATA_4 DISTANCE_FILTER_CUTOFF", "IDATA_4 ADD_BOGUS_POINTS"}));
  // Emptied so that the size counts the second call alone. With include_all the sixth line, the
  // dummy value, is listed although its switch is off.
  lines.clear();
  dialog.save_ocl_commands(lines, true);
  EXPECT_EQ(lines.size(), 6u);

  TSpecialMenuNode point_node(
      Read_Menu_Node_Line(mntSpecial, "400, No, Resampling_Options, PDATA_RESAMPLING_OPTIONS(PDATA_2)"));
  // Stored after the node was built, so the script must be made from the settings as they are when
  // OCL_Command is called.
  store_group("PDATA_2", 4, false, false);
  const std::string script = point_node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: PDATA_2          RESAMPLING_METHOD          4\r\n"), std::string::npos) << script;
  // The filter is off, so its cutoff line is left out of the node's script.
  EXPECT_EQ(script.find("DISTANCE_FILTER_CUTOFF"), std::string::npos) << script;
  // The registrations outlive the test, so both are taken back.
  Register_Special_Options_Form("IDATA_RESAMPLING_OPTIONS", nullptr);
  Register_Special_Options_Form("PDATA_RESAMPLING_OPTIONS", nullptr);
}

}  // namespace
