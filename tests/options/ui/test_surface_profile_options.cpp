/*
 * Checks the surface profile dialog and the polyline frame that edits line, label and symbol
 * settings. Both work on a section named by the caller, through Primary, Load() and Save(), or
 * through the argument in the menu line. The first test compares script lines with stored
 * switches, the second follows the symbol buttons to a single type number and back, and the third
 * runs the dialog from a menu node and reads what OK stored.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <filesystem>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "core/composite_options.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/polyline_frame.h"
#include "options/ui/surface_profile_form.h"

namespace {

// Inherits the project folder in which the last test creates its grid file.
class SurfaceProfileOptionsTest : public ov_test::OptionSettingsTest {};

// Reduces the script to its section and key names, so the tests compare which lines are written
// and in what order, not their values.
std::vector<std::string> keys_of(const TSurfaceProfileOptionsForm& dialog, bool include_all) {
  std::vector<std::string> lines;
  dialog.Save_OCL(lines, include_all);
  return ov_test::Define_Keys(lines);
}

TEST_F(SurfaceProfileOptionsTest, script_lines_follow_the_stored_switches) {
  SetVarBool("SURFACE_PROFILE", "ADD_LABELS", false);
  SetVarBool("SURFACE_PROFILE", "ADD_SYMBOLS", false);
  SetVarInt("SURFACE_PROFILE", "SYMBOL_TYPE", 3);
  TSurfaceProfileOptionsForm dialog(nullptr);
  // Names the section to list. It is set by hand because no menu node opens the dialog here.
  dialog.Primary = "SURFACE_PROFILE";
  // With both switches off, ADD_LABELS is still written but ADD_SYMBOLS is not.
  EXPECT_EQ(keys_of(dialog, false),
            (std::vector<std::string>{"SURFACE_PROFILE GRID_NAME", "SURFACE_PROFILE LINE_STYLE",
                                      "SURFACE_PROFILE SMOOTHING", "SURFACE_PROFILE ADD_LABELS"}));
  // Listing everything adds the symbols (the symbol too) but never the
  // labels of a profile without labels.
  EXPECT_EQ(keys_of(dialog, true),
            (std::vector<std::string>{"SURFACE_PROFILE GRID_NAME", "SURFACE_PROFILE LINE_STYLE",
                                      "SURFACE_PROFILE SMOOTHING", "SURFACE_PROFILE ADD_LABELS",
                                      "SURFACE_PROFILE ADD_SYMBOLS", "SURFACE_PROFILE SYMBOL_TYPE",
                                      "SURFACE_PROFILE SYM", "SURFACE_PROFILE SYMBOL_SIZE",
                                      "SURFACE_PROFILE SYMBOL_SPACING"}));
  // The dialog is already built, yet the next list follows these changes: Save_OCL takes the
  // switches from the store, not from the widgets.
  SetVarBool("SURFACE_PROFILE", "ADD_LABELS", true);
  SetVarBool("SURFACE_PROFILE", "LABEL_OPAQUE", false);
  SetVarBool("SURFACE_PROFILE", "ADD_SYMBOLS", true);
  const std::vector<std::string> keys = keys_of(dialog, false);
  // Skips the grid name, line style, smoothing and ADD_LABELS keys, so the list must hold at least
  // four entries. SYM is absent from the rest, unlike in the full list.
  const std::vector<std::string> tail(keys.begin() + 4, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SURFACE_PROFILE LABEL_CAPTION", "SURFACE_PROFILE LABEL_COLOR",
                                            "SURFACE_PROFILE LABEL_SIZE", "SURFACE_PROFILE LABEL_SPACING",
                                            "SURFACE_PROFILE LABEL_OPAQUE", "SURFACE_PROFILE ADD_SYMBOLS",
                                            "SURFACE_PROFILE SYMBOL_TYPE", "SURFACE_PROFILE SYMBOL_SIZE",
                                            "SURFACE_PROFILE SYMBOL_SPACING"}));
}

TEST_F(SurfaceProfileOptionsTest, the_symbol_buttons_set_the_symbol_type) {
  SetVarInt("SECTION_SURFACE", "SYMBOL_TYPE", 0);
  // The frame is tested without its dialog, so the test calls Load() and Save() itself and can use
  // another section.
  TPolyline_Frame frame(nullptr);
  frame.Load("SECTION_SURFACE");
  // No type: no family chosen, every panel off.
  for (QRadioButton* family : {frame.Hatchures, frame.Triangles, frame.Other}) EXPECT_FALSE(family->isChecked());
  for (QWidget* panel : {frame.Hatchure_Panel, frame.Triangle_Panel, frame.Other_Panel})
    EXPECT_FALSE(panel->isEnabled());
  // click() has no effect on a disabled button, so the type stays 0 until Add_Symbols is checked.
  frame.Other->click();
  EXPECT_EQ(frame.Symbol_Type, 0);  // the group is off: its buttons are disabled
  frame.Add_Symbols->setChecked(true);
  frame.Other->click();
  EXPECT_EQ(frame.Symbol_Type, 8);
  EXPECT_TRUE(frame.Other_Panel->isEnabled());
  // The triangle panel is still disabled here, but setChecked() works regardless, where click()
  // would not. Choosing the family then reads the preset direction: reverse gives 7, forward 6.
  frame.Triangle_Reverse->setChecked(true);
  frame.Triangles->click();
  EXPECT_EQ(frame.Symbol_Type, 7);
  EXPECT_FALSE(frame.Other->isChecked());
  EXPECT_TRUE(frame.Triangle_Panel->isEnabled());
  frame.Triangle_Forward->click();
  EXPECT_EQ(frame.Symbol_Type, 6);
  EXPECT_FALSE(frame.Triangle_Reverse->isChecked());
  // The type combines family and position: Hatchures alone gives 1, and Centered moves it to 3.
  frame.Hatchures->click();
  EXPECT_EQ(frame.Symbol_Type, 1);  // no hatchure position checked yet: left
  frame.Hatchure_Centered->click();
  EXPECT_EQ(frame.Symbol_Type, 3);
  frame.Smoothing->setValue(4);
  frame.Save("SECTION_SURFACE");
  EXPECT_EQ(GetVarInt("SECTION_SURFACE", "SYMBOL_TYPE", 0), 3);
  EXPECT_EQ(GetVarInt("SECTION_SURFACE", "SMOOTHING", 0), 4);

  // A fresh frame shows that the stored 3 is enough to restore both the family and the position.
  TPolyline_Frame loaded(nullptr);
  loaded.Load("SECTION_SURFACE");
  EXPECT_TRUE(loaded.Hatchures->isChecked());
  EXPECT_TRUE(loaded.Hatchure_Centered->isChecked());
  EXPECT_FALSE(loaded.Hatchure_Left->isChecked());
}

TEST_F(SurfaceProfileOptionsTest, the_node_edits_its_section_and_ok_stores_the_grid_and_the_line) {
  Install_Surface_Profile_Options_Dialog();
  // Puts a file of that name in the project folder, to match the grid name stored next.
  ov_test::write_file(project / "Ground.OvGrd", "<OVGRD/>");
  SetVarString("SURFACE_PROFILE", "GRID_NAME", "Ground.OvGrd");
  SetVarLineType("SURFACE_PROFILE", "LINE_STYLE", LType{psSolid, 2, 0});
  // The text in parentheses is the section to edit. The dialog is registered under the name before
  // it, as the last line of the test shows.
  TSpecialMenuNode node(Read_Menu_Node_Line(
      mntSpecial, "53, No, _Surface_Profile_Options, SURFACE_PROFILE_OPTIONS(SURFACE_PROFILE)"));
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TSurfaceProfileOptionsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Checked before use, since the lines below go through this pointer.
    ASSERT_NE(dialog->Attributes, nullptr);
    // Searches for the name instead of comparing, so a folder in front of it is accepted. The
    // store must still hold the bare name after OK.
    EXPECT_NE(dialog->Grid_Edit->FileName().toStdString().find("Ground.OvGrd"), std::string::npos);
    // Sets the frame's own line style without going through a colour dialog, and OK stores that
    // value.
    dialog->Attributes->Line_Style.color = 255;
    dialog->Attributes->Add_Labels->setChecked(true);
    dialog->Attributes->Label_Caption->setText(QStringLiteral("Ground"));
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_EQ(GetVarString("SURFACE_PROFILE", "GRID_NAME", ""), "Ground.OvGrd");
  EXPECT_EQ(GetVarLineType("SURFACE_PROFILE", "LINE_STYLE").color, 255);
  EXPECT_TRUE(GetVarBool("SURFACE_PROFILE", "ADD_LABELS", false));
  EXPECT_EQ(GetVarString("SURFACE_PROFILE", "LABEL_CAPTION", ""), "Ground");
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: SURFACE_PROFILE  LABEL_CAPTION              Ground"), std::string::npos) << script;
  Register_Special_Options_Form("SURFACE_PROFILE_OPTIONS", nullptr);
}

}  // namespace
