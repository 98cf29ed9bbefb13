/*
 * Checks that the surface and fault option dialogs load the GRIDMAP settings, react to clicks, and
 * write back on OK but not on cancel. The tests fill the settings store first and build the dialog
 * afterwards, because the widgets take their state when the dialog is constructed. Results are
 * then read from the store, or from the DEFINE lines that the two OCL functions produce out of it.
 * The last test takes the whole path through a menu node, which reaches the dialog by its
 * registered name.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/fault_ops_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/surf_ops_form.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

class SurfaceOptionsTest : public ov_test::OptionSettingsTest {};

// Every setting the surface dialog stores, each away from its default.
const std::vector<TStored> surface_settings = {
    {"GRIDMAP", "FLAT_SURFACE", TKind::Bool, "1"},
    {"GRIDMAP", "FLAT_SURFACE_ELEVATION", TKind::Real, "125.25"},
    {"GRIDMAP", "PLOT_3D_FAULTS", TKind::Bool, "1"},
    {"GRIDMAP", "3D_FAULT_STYLE", TKind::Int, "2"},
    {"GRIDMAP", "3D_FAULT_LINE_COLOR", TKind::Int, "65280"},
    {"GRIDMAP", "3D_FAULT_LINE_WIDTH", TKind::Int, "7"},
    {"GRIDMAP", "3D_FAULT_LINE_VERTICAL_OFFSET", TKind::Real, "2.123456"},
    {"GRIDMAP", "3D_FAULT_PANEL_COLOR", TKind::Int, "16711680"},
    {"GRIDMAP", "3D_PANEL_HEIGHT_AUTOMATIC", TKind::Bool, "0"},
    {"GRIDMAP", "3D_PANEL_HEIGHT_UPPER_OFFSET", TKind::Real, "33.5"},
    {"GRIDMAP", "3D_PANEL_HEIGHT_LOWER_OFFSET", TKind::Real, "44.5"},
    {"GRIDMAP", "SKIRT", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_AUTOBASE", TKind::Bool, "0"},
    {"GRIDMAP", "SKIRT_BASE_ELEVATION", TKind::Real, "-250.5"},
    {"GRIDMAP", "SKIRT_FILL_BACKGROUND", TKind::Bool, "0"},
    {"GRIDMAP", "SKIRT_BACKGROUND_COLOR", TKind::Int, "123456"},
    {"GRIDMAP", "SKIRT_FILL_BASE", TKind::Bool, "0"},
    {"GRIDMAP", "SKIRT_BASE_COLOR", TKind::Int, "654321"},
    {"GRIDMAP", "SKIRT_FRAME_COLOR", TKind::Int, "255"},
    {"GRIDMAP", "SKIRT_FRAME_CORNERS", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_FRAME_TOP", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_FRAME_BASE", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_FRAME_RADIUS", TKind::Real, "0.375"},
    {"GRIDMAP", "SKIRT_DIVIDERS", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_DIVIDER_COLOR", TKind::Int, "8421504"},
    {"GRIDMAP", "SKIRT_DIVIDER_RADIUS", TKind::Real, "0.125"},
    {"GRIDMAP", "SKIRT_BEVEL", TKind::Bool, "1"},
    {"GRIDMAP", "SKIRT_BEVEL_OFFSET", TKind::Real, "2.5"},
};

TEST_F(SurfaceOptionsTest, ok_keeps_every_stored_setting_and_cancel_writes_nothing) {
  for (const TStored& setting : surface_settings) ov_test::Store(setting);
  {
    // The inner scope destroys the cancelled dialog before the next one is built, so the second
    // dialog starts from the store alone.
    TSurfOpsForm dialog(nullptr);
    // FLAT_SURFACE is stored as 1, so ending on Relief leaves the dialog different from the store.
    // Without such a pending change, a reject() that saved would go unnoticed.
    dialog.Flat->click();
    dialog.Relief->click();
    dialog.reject();
  }
  for (const TStored& setting : surface_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;
  {
    // Accepted untouched, so a difference afterwards can only come from the load and save round
    // trip, for example 2.123456 being rounded by its edit field.
    TSurfOpsForm dialog(nullptr);
    dialog.accept();
  }
  for (const TStored& setting : surface_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;
}

TEST_F(SurfaceOptionsTest, clicks_are_stored_on_ok) {
  for (const TStored& setting : surface_settings) ov_test::Store(setting);
  TSurfOpsForm dialog(nullptr);
  // Corners is stored as 1, so one click clears it. It comes before No_Skirt because click() does
  // nothing on a disabled button, and No_Skirt disables the skirt groups.
  dialog.Corners->click();
  dialog.Relief->click();
  dialog.No_Skirt->click();
  dialog.Polylines->click();
  dialog.Line_Width->setValue(3);
  // setText() works on a disabled field as well, so the elevation can be changed after the skirt
  // is off. OK must store it all the same: -12.75 is expected below although SKIRT becomes false.
  dialog.Base_Elevation->setText(QStringLiteral("-12.75"));
  dialog.accept();
  // The last argument of each read differs from the expected value, so a key that merely fell back
  // to it would fail the check.
  EXPECT_FALSE(GetVarBool("GRIDMAP", "FLAT_SURFACE", true));
  EXPECT_FALSE(GetVarBool("GRIDMAP", "SKIRT", true));
  EXPECT_EQ(GetVarInt("GRIDMAP", "3D_FAULT_STYLE", 0), 1);
  EXPECT_FALSE(GetVarBool("GRIDMAP", "SKIRT_FRAME_CORNERS", true));
  EXPECT_EQ(GetVarInt("GRIDMAP", "3D_FAULT_LINE_WIDTH", 0), 3);
  EXPECT_DOUBLE_EQ(GetVarFloat("GRIDMAP", "SKIRT_BASE_ELEVATION", 0), -12.75);
}

TEST_F(SurfaceOptionsTest, enabling_rules_follow_skirt_faults_and_styles) {
  for (const TStored& setting : surface_settings) ov_test::Store(setting);
  // Replaces the 2 from the table with a value that matches neither Polylines (1) nor Panels (2).
  SetVarInt("GRIDMAP", "3D_FAULT_STYLE", 0);
  TSurfOpsForm dialog(nullptr);
  // A style that is neither: no button, the panel page; OK stores panels.
  EXPECT_FALSE(dialog.Polylines->isChecked());
  EXPECT_FALSE(dialog.Panels->isChecked());
  EXPECT_EQ(dialog.FaultOptions->currentWidget(), dialog.Panel_Page);
  EXPECT_TRUE(dialog.Skirt_Groups[4]->isEnabled());
  EXPECT_EQ(dialog.Skirt_Groups[4]->title(), "Dividers");
  // The dialog is not shown in this test, so isVisible() would be false for every child.
  // isHidden() reports only whether the widget itself was hidden explicitly.
  EXPECT_FALSE(dialog.Divider_Color->isHidden());

  // Turning faults off selects a third page and disables both style buttons, but it does not clear
  // the style, as the stored 2 at the end shows.
  dialog.No_Faults->click();
  EXPECT_EQ(dialog.FaultOptions->currentWidget(), dialog.Disabled_Page);
  EXPECT_FALSE(dialog.Panels->isEnabled());
  EXPECT_FALSE(dialog.Polylines->isEnabled());

  dialog.No_Skirt->click();
  // A group that is switched off loses its title as well as being disabled, so both have to change
  // together.
  for (QGroupBox* group : dialog.Skirt_Groups) {
    EXPECT_TRUE(group->title().isEmpty());
    EXPECT_FALSE(group->isEnabled());
  }
  for (QLabel* picture : dialog.Skirt_Pictures) EXPECT_TRUE(picture->isHidden());
  // Switching the skirt back on must restore the blanked titles. Base_Elevation is usable again at
  // once because SKIRT_AUTOBASE is stored as 0, and Auto_Base then takes it away.
  dialog.Skirt->click();
  EXPECT_EQ(dialog.Skirt_Groups[0]->title(), "Base Elevation");
  EXPECT_TRUE(dialog.Base_Elevation->isEnabled());
  dialog.Auto_Base->click();
  EXPECT_FALSE(dialog.Base_Elevation->isEnabled());
  dialog.No_Dividers->click();
  EXPECT_TRUE(dialog.Divider_Color->isHidden());
  EXPECT_FALSE(dialog.Divider_Radius->isEnabled());

  dialog.accept();
  // The style went in as 0 and comes out as 2, since OK stores panels whenever Polylines is not
  // checked. The line width keeps its 7 although its page was not on display.
  EXPECT_EQ(GetVarInt("GRIDMAP", "3D_FAULT_STYLE", 0), 2);
  EXPECT_FALSE(GetVarBool("GRIDMAP", "PLOT_3D_FAULTS", true));
  EXPECT_EQ(GetVarInt("GRIDMAP", "3D_FAULT_LINE_WIDTH", 0), 7);
}

TEST_F(SurfaceOptionsTest, script_lines_follow_skirt_and_fault_choices) {
  for (const TStored& setting : surface_settings) ov_test::Store(setting);
  SetVarBool("GRIDMAP", "SKIRT", false);
  SetVarBool("GRIDMAP", "FLAT_SURFACE", false);
  std::vector<std::string> lines;
  Surface_Options_OCL_Commands(lines, false);
  // PLOT_3D_FAULTS is 1 here, yet no fault detail is listed: with the skirt off this list ends at
  // SKIRT. FLAT_SURFACE 0 likewise leaves out its elevation.
  EXPECT_EQ(ov_test::Define_Keys(lines), (std::vector<std::string>{"GRIDMAP FLAT_SURFACE", "GRIDMAP BOOLEAN_COLORS",
                                                                   "GRIDMAP PLOT_3D_FAULTS", "GRIDMAP SKIRT"}));
  // The columns are fixed: the section name is padded to 17 characters and the key to 27 before
  // the value.
  EXPECT_EQ(lines[0], "DEFINE: GRIDMAP          FLAT_SURFACE               0");

  // Skirt on, panels with a manual height, no dividers, no bevel.
  SetVarBool("GRIDMAP", "SKIRT", true);
  SetVarBool("GRIDMAP", "SKIRT_DIVIDERS", false);
  SetVarBool("GRIDMAP", "SKIRT_BEVEL", false);
  lines.clear();
  Surface_Options_OCL_Commands(lines, false);
  std::vector<std::string> keys = ov_test::Define_Keys(lines);
  // A detail appears only when its switch calls for it. SKIRT_AUTOBASE 0 brings the base
  // elevation, while both fill switches at 0 leave out their colours. Style 2 gives the panel
  // colour and no polyline keys, and the manual height adds the two offsets. Order matters,
  // because whole vectors are compared.
  const std::vector<std::string> expected = {
      "GRIDMAP FLAT_SURFACE", "GRIDMAP BOOLEAN_COLORS", "GRIDMAP PLOT_3D_FAULTS", "GRIDMAP SKIRT",
      "GRIDMAP SKIRT_AUTOBASE", "GRIDMAP SKIRT_BASE_ELEVATION", "GRIDMAP SKIRT_FILL_BACKGROUND",
      "GRIDMAP SKIRT_FILL_BASE", "GRIDMAP SKIRT_FRAME_COLOR", "GRIDMAP SKIRT_FRAME_CORNERS", "GRIDMAP SKIRT_FRAME_TOP",
      "GRIDMAP SKIRT_FRAME_BASE", "GRIDMAP SKIRT_FRAME_RADIUS", "GRIDMAP SKIRT_DIVIDERS", "GRIDMAP SKIRT_BEVEL",
      "GRIDMAP 3D_FAULT_STYLE", "GRIDMAP 3D_FAULT_PANEL_COLOR", "GRIDMAP 3D_PANEL_HEIGHT_AUTOMATIC",
      "GRIDMAP 3D_PANEL_HEIGHT_UPPER_OFFSET", "GRIDMAP 3D_PANEL_HEIGHT_LOWER_OFFSET"};
  EXPECT_EQ(keys, expected);

  lines.clear();
  Surface_Options_OCL_Commands(lines, true);
  // With the flag set, the switches no longer filter anything: the 28 settings of the table plus
  // one give 29 lines, even with skirt dividers and bevel off.
  EXPECT_EQ(lines.size(), surface_settings.size() + 1);  // and BOOLEAN_COLORS
}

TEST_F(SurfaceOptionsTest, fault_dialog_lines_by_style) {
  // One combination of style and height mode with the exact keys it must produce, in order.
  struct TCase {
    int style;
    bool automatic;
    std::vector<std::string> keys;
  };
  const std::vector<TCase> cases = {
      {1, true,
       {"GRIDMAP 3D_FAULT_STYLE", "GRIDMAP 3D_FAULT_LINE_COLOR", "GRIDMAP 3D_FAULT_LINE_WIDTH",
        "GRIDMAP 3D_FAULT_LINE_VERTICAL_OFFSET"}},
      {2, true, {"GRIDMAP 3D_FAULT_STYLE", "GRIDMAP 3D_FAULT_PANEL_COLOR", "GRIDMAP 3D_PANEL_HEIGHT_AUTOMATIC"}},
      {2, false,
       {"GRIDMAP 3D_FAULT_STYLE", "GRIDMAP 3D_FAULT_PANEL_COLOR", "GRIDMAP 3D_PANEL_HEIGHT_AUTOMATIC",
        "GRIDMAP 3D_PANEL_HEIGHT_UPPER_OFFSET", "GRIDMAP 3D_PANEL_HEIGHT_LOWER_OFFSET"}},
      {0, false, {"GRIDMAP 3D_FAULT_STYLE"}},
  };
  for (const TCase& c : cases) {
    SetVarInt("GRIDMAP", "3D_FAULT_STYLE", c.style);
    SetVarBool("GRIDMAP", "3D_PANEL_HEIGHT_AUTOMATIC", c.automatic);
    std::vector<std::string> lines;
    Fault_Options_OCL_Commands(lines, false);
    // Style 2 occurs twice, so the failure message prints the height mode too.
    EXPECT_EQ(ov_test::Define_Keys(lines), c.keys) << c.style << " " << c.automatic;
  }
  std::vector<std::string> lines;
  // The loop ended on style 0, which lists a single key, so the 8 lines here come from the flag
  // and not from the style.
  Fault_Options_OCL_Commands(lines, true);
  EXPECT_EQ(lines.size(), 8u);
}

TEST_F(SurfaceOptionsTest, fault_dialog_enables_by_style_and_stores_on_ok) {
  SetVarInt("GRIDMAP", "3D_FAULT_STYLE", 1);
  SetVarBool("GRIDMAP", "3D_PANEL_HEIGHT_AUTOMATIC", true);
  TFaultOpsForm dialog(nullptr);
  EXPECT_TRUE(dialog.Line_Width->isEnabled());
  EXPECT_FALSE(dialog.Line_Color->isHidden());
  EXPECT_TRUE(dialog.Panel_Color->isHidden());
  EXPECT_TRUE(dialog.Panel_Group->title().isEmpty());
  // Manual belongs to the panel style, so it stays disabled while polylines are chosen.
  EXPECT_FALSE(dialog.Manual->isEnabled());
  dialog.Panels->click();
  EXPECT_FALSE(dialog.Polylines->isChecked());
  EXPECT_EQ(dialog.Panel_Group->title(), "Panel Options");
  EXPECT_TRUE(dialog.Polyline_Group->title().isEmpty());
  // Choosing panels is not enough for the offsets: the height is still automatic until Manual is
  // clicked.
  EXPECT_FALSE(dialog.Upper_Offset->isEnabled());
  dialog.Manual->click();
  EXPECT_TRUE(dialog.Upper_Offset->isEnabled());
  EXPECT_FALSE(dialog.Height_Picture->isHidden());
  dialog.Upper_Offset->setText(QStringLiteral("12.5"));
  dialog.accept();
  EXPECT_EQ(GetVarInt("GRIDMAP", "3D_FAULT_STYLE", 0), 2);
  EXPECT_FALSE(GetVarBool("GRIDMAP", "3D_PANEL_HEIGHT_AUTOMATIC", true));
  EXPECT_DOUBLE_EQ(GetVarFloat("GRIDMAP", "3D_PANEL_HEIGHT_UPPER_OFFSET", 0), 12.5);
}

TEST_F(SurfaceOptionsTest, the_option_node_opens_the_dialog_and_lists_surface_then_fault_lines) {
  Install_Surface_Options_Dialog();
  // The last field of the menu line is the name under which the dialog was installed, so the two
  // must match.
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "235, No, Surface_Options, SURFACE_OPTIONS"));
  SetVarBool("GRIDMAP", "SKIRT", false);
  SetVarInt("GRIDMAP", "3D_FAULT_STYLE", 1);
  // The handler must be set before EditValue(), which does not return until the modal dialog
  // closes.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TSurfOpsForm*>(modal);
    // A failed ASSERT leaves only this lambda, not the test, but it keeps the null pointer from
    // being used below.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "3-D Surface Options");
    dialog->Skirt->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("GRIDMAP", "SKIRT", false));
  // Undoes what the dialog stored, so that the script takes the short form with four surface
  // lines.
  SetVarBool("GRIDMAP", "SKIRT", false);
  const std::string script = node.OCL_Command();
  // rfind() with position 0 can match only at the start, so a result of 0 means that the script
  // begins with this text.
  EXPECT_EQ(script.rfind(" \r\n: Surface Options\r\nDEFINE: GRIDMAP          FLAT_SURFACE", 0), 0u) << script;
  // The fault display lines follow the surface's own four.
  EXPECT_NE(script.find("SKIRT                      0\r\nDEFINE: GRIDMAP          3D_FAULT_STYLE             1\r\n"),
            std::string::npos)
      << script;
  // The registration is not tied to the node's lifetime, so the test replaces it with nullptr
  // before it ends.
  Register_Special_Options_Form("SURFACE_OPTIONS", nullptr);
}

}  // namespace
