/*
 * Tests the cage options dialog, with its panels, grids, labels, dimensions and preview, against
 * the settings under CAGE. The fixture starts with every panel and grid off; a test stores what it
 * needs, builds the dialog from it and clicks controls. The preview image follows those clicks, so
 * its pixels can be read at once. Edits reach the settings when the dialog is accepted, and a
 * rejected dialog leaves them alone.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "commands/menu_table.h"
#include "commands/option_node_dialogs.h"
#include "commands/special_menu_node.h"
#include "core/text_conversions.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/cage_options_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"

namespace {

class CageOptionsTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    ov_test::OptionSettingsTest::SetUp();
    for (const char* side : {"WEST", "EAST", "SOUTH", "NORTH", "BASE", "TOP"}) {
      SetVarBool("CAGE", std::string(side) + "_PANEL", false);
      SetVarBool("CAGE", std::string(side) + "_GRID", false);
    }
    SetVarInt("CAGE", "DIMENSION_METHOD", 1);
  }
};

TEST_F(CageOptionsTest, script_lines_without_panels_and_with_everything) {
  SetVarBool("CAGE", "WEST_GRID", true);  // a grid without its panel is not written
  TCageOptionsForm dialog(nullptr);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  EXPECT_EQ(lines.size(), 31u);
  const std::vector<std::string> keys = ov_test::Define_Keys(lines);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "CAGE WEST_GRID"), 0);
  EXPECT_EQ(keys[6], "CAGE MANUAL_XY_INTERVAL");
  EXPECT_EQ(keys.back(), "CAGE DIMENSION_METHOD");

  SetVarBool("CAGE", "NORTH_PANEL", true);
  SetVarInt("CAGE", "DIMENSION_METHOD", 2);
  TCageOptionsForm manual(nullptr);
  lines.clear();
  manual.save_ocl_commands(lines, false);
  // One panel on adds two lines and manual dimensions add eight: 31 + 2 + 8 = 41. Writing
  // everything gives 51, ten more, which is as many as two lines for each of the other five sides.
  EXPECT_EQ(lines.size(), 31u + 2 + 8);
  lines.clear();
  manual.save_ocl_commands(lines, true);
  EXPECT_EQ(lines.size(), 51u);
  const std::vector<std::string> all = ov_test::Define_Keys(lines);
  // The interval keys occur twice when everything is written, so code that counts or looks up keys
  // in this script cannot take them as unique.
  EXPECT_EQ(std::count(all.begin(), all.end(), "CAGE XY_INTERVAL"), 2);
  EXPECT_EQ(std::count(all.begin(), all.end(), "CAGE Z_INTERVAL"), 2);
}

TEST_F(CageOptionsTest, a_dimension_method_that_chooses_none_is_kept) {
  // 3 fits none of the three radio buttons, so all stay off and the controls that depend on them
  // are disabled. OK must keep the number, since no button has replaced it.
  SetVarInt("CAGE", "DIMENSION_METHOD", 3);
  TCageOptionsForm dialog(nullptr);
  EXPECT_FALSE(dialog.Output_Dimensions->isChecked() || dialog.Automatic_Dimensions->isChecked() ||
               dialog.Manual_Dimensions->isChecked());
  EXPECT_FALSE(dialog.Adjust_Dimensions->isEnabled());
  EXPECT_FALSE(dialog.Manual_Panel->isEnabled());
  dialog.accept();
  EXPECT_EQ(GetVarInt("CAGE", "DIMENSION_METHOD", 0), 3);
}

TEST_F(CageOptionsTest, extents_round_trip_and_text_that_is_no_number_is_stored_as_failure) {
  SetVarFloat("CAGE", "X_MIN", 1250.5);
  SetVarFloat("CAGE", "Z_MAX", -12.125);
  TCageOptionsForm dialog(nullptr);
  EXPECT_EQ(dialog.Extents[0]->text(), QString::fromStdString(Real_To_Text(6, 1250.5)));
  dialog.Manual_Dimensions->click();
  EXPECT_TRUE(dialog.Manual_Panel->isEnabled());
  dialog.Extents[1]->setText(QStringLiteral("wide"));
  dialog.accept();
  EXPECT_DOUBLE_EQ(GetVarFloat("CAGE", "X_MIN", 0), 1250.5);
  EXPECT_DOUBLE_EQ(GetVarFloat("CAGE", "Z_MAX", 0), -12.125);
  // Extents[1] is X_MAX. The unreadable text does not stop OK; -1.7E308 is stored to mark the
  // failure, and the extents checked above keep their values.
  EXPECT_EQ(GetVarFloat("CAGE", "X_MAX", 0), -1.7E308);
  EXPECT_EQ(GetVarInt("CAGE", "DIMENSION_METHOD", 0), 2);
}

TEST_F(CageOptionsTest, on_off_buttons_panels_and_the_preview) {
  SetVarInt("CAGE", "BASE_PANEL_COLOR", 255);
  // Colours are stored with red in the low byte: 255 is red and 65280, which is 255 * 256, is
  // green, the QColor(0, 255, 0) expected for the top face.
  SetVarInt("CAGE", "TOP_PANEL_COLOR", 65280);
  TCageOptionsForm dialog(nullptr);
  for (TovColorButton* button : dialog.Panel_Colors) EXPECT_TRUE(button->isHidden());
  // The middle of the top face is white before, the top colour after.
  const QPoint top_middle(168, 74);
  EXPECT_EQ(dialog.Preview.pixelColor(top_middle), QColor(Qt::white));
  // Index 5 is the top, by the order west, east, south, north, base, top.
  dialog.Panels[5]->click();
  EXPECT_FALSE(dialog.Panel_Colors[5]->isHidden());
  EXPECT_EQ(dialog.Preview.pixelColor(top_middle), QColor(0, 255, 0));

  dialog.Labels_On->click();
  for (QCheckBox* box : dialog.Labels) EXPECT_TRUE(box->isChecked());
  // Every label edge has text: the left of the south-west vertical edge
  // and the area under the base's south edge hold black pixels.
  auto has_ink = [&](QRect area) {
    // value() is the largest of the red, green and blue parts, so under 80 means nearly black, and
    // a coloured face with one bright part does not count. QRect(13, 120, 28, 160) covers x 13 to
    // 40 and y 120 to 279, both ends included.
    for (int x = area.left(); x <= area.right(); ++x)
      for (int y = area.top(); y <= area.bottom(); ++y)
        if (dialog.Preview.pixelColor(x, y).value() < 80) return true;
    return false;
  };
  EXPECT_TRUE(has_ink(QRect(13, 120, 28, 160)));
  EXPECT_TRUE(has_ink(QRect(30, 276, 170, 12)));
  dialog.Labels_Off->click();
  EXPECT_FALSE(has_ink(QRect(13, 120, 28, 160)));

  dialog.Panels_On->click();
  dialog.Grids_On->click();
  dialog.accept();
  for (const char* side : {"WEST", "EAST", "SOUTH", "NORTH", "BASE", "TOP"}) {
    EXPECT_TRUE(GetVarBool("CAGE", std::string(side) + "_PANEL", false)) << side;
    EXPECT_TRUE(GetVarBool("CAGE", std::string(side) + "_GRID", false)) << side;
  }
  EXPECT_FALSE(GetVarBool("CAGE", "SW_LABELS", true));
}

TEST_F(CageOptionsTest, intervals_decimals_and_the_font_are_stored_on_ok_only) {
  SetVarBool("CAGE", "MANUAL_XY_INTERVAL", false);
  SetVarBool("CAGE", "AUTOMATIC_VERTICAL_DECIMALS", true);
  SetVarString("CAGE", "FONT", "Arial/10/0");
  // Replaces the font editor with a function that changes the text at once, so no window opens.
  // The hook is global and is reset to nullptr below.
  Option_Node_Dialogs().Edit_Font_3D = [](std::string& text) { text = "Courier/14/255"; };
  {
    TCageOptionsForm dialog(nullptr);
    EXPECT_FALSE(dialog.XY_Interval->isEnabled());
    dialog.Font_Button->click();
    dialog.reject();
  }
  EXPECT_EQ(GetVarString("CAGE", "FONT", ""), "Arial/10/0");
  TCageOptionsForm dialog(nullptr);
  dialog.Manual_XY_Interval->click();
  EXPECT_TRUE(dialog.XY_Interval->isEnabled());
  dialog.XY_Interval->setText(QStringLiteral("250"));
  dialog.Manual_Z_Decimals->click();
  EXPECT_TRUE(dialog.Z_Decimals->isEnabled());
  dialog.Z_Decimals->setValue(3);
  dialog.Font_Button->click();
  dialog.accept();
  Option_Node_Dialogs().Edit_Font_3D = nullptr;
  EXPECT_TRUE(GetVarBool("CAGE", "MANUAL_XY_INTERVAL", false));
  EXPECT_DOUBLE_EQ(GetVarFloat("CAGE", "XY_INTERVAL", 0), 250);
  EXPECT_FALSE(GetVarBool("CAGE", "AUTOMATIC_VERTICAL_DECIMALS", true));
  EXPECT_EQ(GetVarInt("CAGE", "VERTICAL_DECIMALS", 0), 3);
  EXPECT_EQ(GetVarString("CAGE", "FONT", ""), "Courier/14/255");
}

TEST_F(CageOptionsTest, the_option_node_opens_the_dialog) {
  Install_Cage_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "324, No, Cage_Options, CAGE_OPTIONS"));
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TCageOptionsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Cage Options");
    dialog->Panels[0]->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("CAGE", "WEST_PANEL", false));
  const std::string script = node.OCL_Command();
  // rfind with position 0 can match only at the start, so this checks that the script begins with
  // the heading and the west panel's line.
  EXPECT_EQ(script.rfind(" \r\n: Cage Options\r\nDEFINE: CAGE             WEST_PANEL                 1\r\n", 0), 0u)
      << script;
  Register_Special_Options_Form("CAGE_OPTIONS", nullptr);
}

}  // namespace
