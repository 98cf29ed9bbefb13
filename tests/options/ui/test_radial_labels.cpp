/*
 * Checks the RADLAB labelling dialog: eight label positions, a shared perimeter style and an
 * orientation. Settings are stored first, FormShow loads them into the controls and accept stores
 * the controls again, while save_ocl_commands lists script lines from the open dialog. Positions
 * counts from 0 but its settings count from 1, so Positions[3] goes with PLOT_4. Stored column
 * numbers are likewise one above the list index.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/datasheet_columns_fixture.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/rad_lab_form.h"

namespace {

class RadialLabelsTest : public ov_test::OptionSettingsTest {
 protected:
  // After the base fixture is ready, all eight positions are off, opaque and on column n. A test
  // then switches on only what it needs, and a column that OK resets to 0 can be told from its
  // starting value.
  void SetUp() override {
    ov_test::OptionSettingsTest::SetUp();
    for (int n = 1; n <= 8; ++n) {
      const std::string number = std::to_string(n);
      SetVarBool("RADLAB", "PLOT_" + number, false);
      SetVarBool("RADLAB", "OPAQUE_" + number, true);
      SetVarInt("RADLAB", "COLUMN_" + number, n);
    }
  }
};

// A perimeter style is stored as three switches. The dialog offers only some of their
// combinations, so a test can store one that has no button.
void store_style(bool frame, bool pointer, bool leader) {
  SetVarBool("RADLAB", "PERIMETER_FRAME", frame);
  SetVarBool("RADLAB", "PERIMETER_POINTER", pointer);
  SetVarBool("RADLAB", "PERIMETER_LEADER", leader);
}

TEST_F(RadialLabelsTest, only_checked_positions_write_their_lines) {
  SetVarBool("RADLAB", "PLOT_4", true);
  SetVarBool("RADLAB", "PLOT_5", true);
  SetVarBool("RADLAB", "OPAQUE_5", false);
  store_style(true, false, false);
  TRadLabForm dialog(nullptr);
  dialog.FormShow();
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  std::vector<std::string> expected;
  // Each position writes its PLOT line, and only a checked one adds the rest: six more for
  // position 4, but five for position 5, which is not opaque and so has no background line.
  for (int n = 1; n <= 8; ++n) {
    const std::string number = std::to_string(n);
    expected.push_back("RADLAB PLOT_" + number);
    if (n == 4)
      for (const char* key : {"COLUMN_", "FOREGROUND_", "OPAQUE_", "BACKGROUND_", "PREFIX_", "SUFFIX_"})
        expected.push_back(std::string("RADLAB ") + key + number);
    if (n == 5)
      for (const char* key : {"COLUMN_", "FOREGROUND_", "OPAQUE_", "PREFIX_", "SUFFIX_"})
        expected.push_back(std::string("RADLAB ") + key + number);
  }
  // The frame is on and the leader off, so the frame's colour and thickness are listed and no
  // leader details follow.
  for (const char* key : {"FONT_SIZE", "OFFSET", "AUTO_OFFSET", "ORIENTATION", "PERIMETER_POINTER",
                          "PERIMETER_FRAME", "FRAME_COLOR", "FRAME_THICKNESS", "PERIMETER_LEADER"})
    expected.push_back(std::string("RADLAB ") + key);
  EXPECT_EQ(ov_test::Define_Keys(lines), expected);
  lines.clear();
  dialog.save_ocl_commands(lines, true);
  // All eight positions give seven lines each, then come four general ones and seven for the
  // perimeter: 56 + 4 + 7 is 67.
  EXPECT_EQ(lines.size(), 8u * 7 + 4 + 7);
}

TEST_F(RadialLabelsTest, a_style_not_in_the_table_checks_none_and_ok_stores_frame_and_leader) {
  store_style(true, true, true);
  SetVarInt("RADLAB", "ORIENTATION", 7);
  TRadLabForm dialog(nullptr);
  dialog.FormShow();
  for (QRadioButton* style : dialog.Perimeter_Styles) EXPECT_FALSE(style->isChecked());
  EXPECT_FALSE(dialog.Horizontal->isChecked() || dialog.Radial->isChecked() || dialog.Block->isChecked());
  // Nothing chosen: both line lines are written.
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  const std::vector<std::string> keys = ov_test::Define_Keys(lines);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "RADLAB LEADER_COLOR"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "RADLAB FRAME_COLOR"), 1);
  // With no button checked, OK falls back to frame and leader without pointer, and to orientation
  // 3, so the stored combination and the 7 are both replaced.
  dialog.accept();
  EXPECT_TRUE(GetVarBool("RADLAB", "PERIMETER_FRAME", false));
  EXPECT_FALSE(GetVarBool("RADLAB", "PERIMETER_POINTER", true));
  EXPECT_TRUE(GetVarBool("RADLAB", "PERIMETER_LEADER", false));
  EXPECT_EQ(GetVarInt("RADLAB", "ORIENTATION", 0), 3);
}

TEST_F(RadialLabelsTest, columns_come_from_the_datasheet_and_store_as_item_plus_one) {
  // Declared before the dialog, the columns outlive it, since locals are destroyed in reverse
  // order.
  ov_test::TUtilitiesColumns columns({"East", "North", "Gold", "Silver"});
  SetVarInt("RADLAB", "COLUMN_1", 3);
  SetVarInt("RADLAB", "COLUMN_2", 9);
  TRadLabForm dialog(nullptr);
  dialog.FormShow();
  EXPECT_EQ(dialog.Positions[0].Column->count(), 4);
  // Column 3 is list index 2, Gold. Column 9 is past the four columns, so nothing is selected for
  // position 2.
  EXPECT_EQ(dialog.Positions[0].Column->currentText(), "Gold");
  EXPECT_EQ(dialog.Positions[1].Column->currentIndex(), -1);
  dialog.Positions[1].Column->setCurrentIndex(3);
  dialog.accept();
  EXPECT_EQ(GetVarInt("RADLAB", "COLUMN_1", 0), 3);
  EXPECT_EQ(GetVarInt("RADLAB", "COLUMN_2", 0), 4);
}

TEST_F(RadialLabelsTest, without_a_datasheet_the_lists_are_empty_and_ok_stores_zero) {
  TRadLabForm dialog(nullptr);
  dialog.FormShow();
  EXPECT_EQ(dialog.Positions[0].Column->count(), 0);
  dialog.accept();
  // An empty combo box has index -1 in Qt, and one added to it stores 0.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(GetVarInt("RADLAB", "COLUMN_" + std::to_string(n), -1), 0);
}

TEST_F(RadialLabelsTest, enabling_rules_and_stored_edits) {
  store_style(false, false, false);
  TRadLabForm dialog(nullptr);
  dialog.FormShow();
  TRadLabForm::TPosition& south = dialog.Positions[3];
  EXPECT_FALSE(south.Prefix->isEnabled());
  // isHidden reports a widget's own hidden state, so it tells the controls apart even when the
  // dialog is not on screen and isVisible would be false for all of them.
  EXPECT_TRUE(south.Foreground->isHidden());
  EXPECT_TRUE(south.Background->isHidden());
  south.Plot->click();
  EXPECT_TRUE(south.Prefix->isEnabled());
  EXPECT_FALSE(south.Foreground->isHidden());
  EXPECT_FALSE(south.Background->isHidden());
  south.Opaque->click();
  EXPECT_TRUE(south.Background->isHidden());
  south.Prefix->setText(QStringLiteral("Au: "));
  south.Suffix->setText(QStringLiteral(" g/t"));

  EXPECT_FALSE(dialog.Outline_Label->isEnabled());
  EXPECT_TRUE(dialog.Frame_Color->isHidden());
  dialog.Perimeter_Styles[1]->click();  // frame, no leader
  EXPECT_TRUE(dialog.Outline_Label->isEnabled());
  EXPECT_TRUE(dialog.Frame_Thickness->isEnabled());
  EXPECT_FALSE(dialog.Line_Label->isEnabled());
  dialog.Perimeter_Styles[3]->click();  // leader only
  EXPECT_FALSE(dialog.Perimeter_Styles[1]->isChecked());
  EXPECT_FALSE(dialog.Outline_Label->isEnabled());
  EXPECT_TRUE(dialog.Line_Label->isEnabled());
  EXPECT_FALSE(dialog.Leader_Color->isHidden());
  dialog.Radial->click();
  dialog.Font_Size->setText(QStringLiteral("2.5"));
  dialog.accept();
  EXPECT_TRUE(GetVarBool("RADLAB", "PLOT_4", false));
  EXPECT_FALSE(GetVarBool("RADLAB", "OPAQUE_4", true));
  EXPECT_EQ(GetVarString("RADLAB", "PREFIX_4", ""), "Au: ");
  EXPECT_EQ(GetVarString("RADLAB", "SUFFIX_4", ""), " g/t");
  EXPECT_FALSE(GetVarBool("RADLAB", "PERIMETER_FRAME", true));
  EXPECT_TRUE(GetVarBool("RADLAB", "PERIMETER_LEADER", false));
  EXPECT_EQ(GetVarInt("RADLAB", "ORIENTATION", 0), 2);
  EXPECT_DOUBLE_EQ(GetVarFloat("RADLAB", "FONT_SIZE", 0), 2.5);
}

TEST_F(RadialLabelsTest, the_option_node_shows_the_dialog_with_its_settings) {
  Install_Radial_Label_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "181, No, Labeling_Options, RADLAB_OPTIONS"));
  // The dialog reads the settings when it opens, so storing after the node was built is early
  // enough.
  SetVarBool("RADLAB", "PLOT_8", true);
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TRadLabForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Labeling Options");
    EXPECT_TRUE(dialog->Positions[7].Plot->isChecked());
    dialog->Positions[7].Plot->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_FALSE(GetVarBool("RADLAB", "PLOT_8", true));
  // Without a datasheet every column list was empty: OK stored 0.
  SetVarBool("RADLAB", "PLOT_2", true);
  // The node writes from the stored settings with no dialog open: position 2 is on and lists its
  // column, while position 8 was switched off and does not.
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: RADLAB           COLUMN_2                   0\r\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("COLUMN_8"), std::string::npos) << script;
  Register_Special_Options_Form("RADLAB_OPTIONS", nullptr);
}

}  // namespace
