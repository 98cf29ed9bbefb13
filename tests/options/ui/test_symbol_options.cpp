/*
 * Checks the symbol options dialog: loading and storing its settings, switching symbol kinds on
 * their tabs, enabling controls, and listing script lines. The settings go into the store before
 * the dialog is built, since the dialog loads them on construction. The column lists also depend
 * on a datasheet, which only the first test supplies. Tests without one therefore leave most
 * stored column numbers unchecked.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "options/ui/datasheet_columns_fixture.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/sym_ops_form.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

class SymbolOptionsTest : public ov_test::OptionSettingsTest {};

// Every setting of the dialog, each away from its default; the columns fit
// a datasheet of six data columns (2 to 7).
const std::vector<TStored> symbol_settings = {
    {"SYMAP", "PLOT_UNISYM", TKind::Bool, "0"},
    {"SYMAP", "UNISYM_SYMBOL", TKind::Text, "22/255"},
    {"SYMAP", "UNISYM_FIXED", TKind::Bool, "0"},
    {"SYMAP", "UNISYM_FIXED_SIZE", TKind::Real, "1.75"},
    {"SYMAP", "UNISYM_Z_COLUMN", TKind::Int, "5"},
    {"SYMAP", "UNISYM_LINEAR", TKind::Bool, "0"},
    {"SYMAP", "UNISYM_SCALER", TKind::Real, "2.5"},
    {"SYMAP", "UNISYM_MIN", TKind::Real, "0.25"},
    {"SYMAP", "UNISYM_MAX", TKind::Real, "4.5"},
    {"SYMAP", "PLOT_COLMSYM", TKind::Bool, "1"},
    {"SYMAP", "COLMSYM_SYMBOL_COLUMN", TKind::Int, "6"},
    {"SYMAP", "COLMSYM_FIXED", TKind::Bool, "1"},
    {"SYMAP", "COLMSYM_FIXED_SIZE", TKind::Real, "3.25"},
    {"SYMAP", "COLMSYM_Z_COLUMN", TKind::Int, "7"},
    {"SYMAP", "COLMSYM_LINEAR", TKind::Bool, "1"},
    {"SYMAP", "COLMSYM_SCALER", TKind::Real, "1.5"},
    {"SYMAP", "COLMSYM_MIN", TKind::Real, "-1.5"},
    {"SYMAP", "COLMSYM_MAX", TKind::Real, "9.5"},
    {"SYMAP", "PLOT_CIRCSYM", TKind::Bool, "1"},
    {"SYMAP", "CIRCSYM_PERIMETER_THICKNESS", TKind::Int, "6"},
    {"SYMAP", "FILL_CIRCSYM", TKind::Bool, "1"},
    {"SYMAP", "MONOCHROME_CIRCSYM", TKind::Bool, "0"},
    {"SYMAP", "MONOCHROME_CIRCSYM_COLOR", TKind::Int, "65535"},
    {"SYMAP", "CIRCSYM_COLOR_COLUMN", TKind::Int, "4"},
    {"SYMAP", "CIRCSYM_FIXED", TKind::Bool, "0"},
    {"SYMAP", "CIRCSYM_FIXED_SIZE", TKind::Real, "0.5"},
    {"SYMAP", "CIRCSYM_Z_COLUMN", TKind::Int, "3"},
    {"SYMAP", "CIRCSYM_LINEAR", TKind::Bool, "0"},
    {"SYMAP", "CIRCSYM_SCALER", TKind::Real, "0.75"},
    {"SYMAP", "CIRCSYM_MIN", TKind::Real, "1.25"},
    {"SYMAP", "CIRCSYM_MAX", TKind::Real, "6.25"},
    {"SYMAP", "PLOT_TABSYM", TKind::Bool, "1"},
    {"SYMAP", "TABSYM_Z_COLUMN", TKind::Int, "2"},
    {"TABLES", "SYMBOL_RANGE_TABLE", TKind::Text, "Gold Ranges"},
    {"SYMAP", "INCLUDE_IMAGES", TKind::Bool, "1"},
    {"SYMAP", "IMAGE_NAME_COLUMN", TKind::Int, "7"},
    {"SYMAP", "IMAGE_SCALE_TYPE", TKind::Int, "2"},
    {"SYMAP", "IMAGE_MAP_UNITS_WIDTH", TKind::Real, "12.123456789"},
    {"SYMAP", "IMAGE_MAP_UNITS_HEIGHT", TKind::Real, "8.5"},
    {"SYMAP", "IMAGE_MAP_PERCENT_WIDTH", TKind::Real, "4.5"},
    {"SYMAP", "IMAGE_MAP_PERCENT_HEIGHT", TKind::Real, "3.5"},
    {"SYMAP", "INCLUDE_HYPERLINKS", TKind::Bool, "1"},
    {"SYMAP", "HYPERLINK_COLUMN", TKind::Int, "3"},
    {"TABLES", "HYPERLINK_TABLE", TKind::Text, "Links.tab"},
};

TEST_F(SymbolOptionsTest, ok_keeps_every_stored_setting_and_the_hidden_hyperlinks_tab) {
  // Must exist before the dialog, which fills its lists from these columns. They count from 2, so
  // X is 2, Au is 5 and Photo is 7, which is why UNISYM_Z_COLUMN 5 shows as Au below.
  ov_test::TUtilitiesColumns columns({"X", "Y", "Z", "Au", "Ag", "Photo"});
  for (const TStored& setting : symbol_settings) ov_test::Store(setting);
  TSymOpsForm dialog(nullptr);
  // The tab is hidden, but its settings still have to survive OK. They are part of the table
  // compared at the end.
  EXPECT_FALSE(dialog.Hyperlinks_Sheet->TabVisible());
  EXPECT_EQ(dialog.Unisym.Column->currentText(), "Au");
  EXPECT_EQ(dialog.Image_Column->currentText(), "Photo");
  EXPECT_EQ(dialog.Range_Table_Button->text(), "Gold Ranges");
  dialog.accept();
  for (const TStored& setting : symbol_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;
}

TEST_F(SymbolOptionsTest, tabs_are_switched_on_their_images_independently) {
  for (const TStored& setting : symbol_settings) ov_test::Store(setting);
  TSymOpsForm dialog(nullptr);
  // The presses below are aimed at positions on the tabs, so the dialog gets a definite size and
  // is shown first.
  dialog.resize(700, 500);
  dialog.show();
  // At offset 8 the press lands on the tab's image and flips the switch: uniform goes from 0 to 1
  // and circles from 1 to 0.
  ov_test::Press_Tab(dialog.PC, dialog.Uniform_Sheet, 8);
  ov_test::Press_Tab(dialog.PC, dialog.Circles_Sheet, 8);
  ov_test::Press_Tab(dialog.PC, dialog.Images_Sheet, 60);  // on the caption: only shows the page
  EXPECT_TRUE(dialog.uniform_checkbox);
  EXPECT_FALSE(dialog.circles_checkbox);
  EXPECT_TRUE(dialog.Include_Images);
  // The page follows the last press, while the switches keep their own state, so several symbol
  // kinds can be on at once.
  EXPECT_EQ(dialog.PC->ActivePage(), dialog.Images_Sheet);
  dialog.accept();
  EXPECT_TRUE(GetVarBool("SYMAP", "PLOT_UNISYM", false));
  EXPECT_FALSE(GetVarBool("SYMAP", "PLOT_CIRCSYM", true));
  // This tab was not pressed, so its stored 1 must come through unchanged.
  EXPECT_TRUE(GetVarBool("SYMAP", "PLOT_COLMSYM", false));
  EXPECT_TRUE(GetVarBool("SYMAP", "INCLUDE_IMAGES", false));
}

TEST_F(SymbolOptionsTest, script_lines_of_a_variable_linear_uniform_symbol) {
  for (const TStored& setting : symbol_settings) ov_test::Store(setting);
  SetVarBool("SYMAP", "PLOT_UNISYM", true);
  SetVarBool("SYMAP", "UNISYM_LINEAR", true);
  // Switches the other kinds off, so that each of them adds just its own switch line to the list.
  for (const char* key : {"PLOT_COLMSYM", "PLOT_CIRCSYM", "PLOT_TABSYM", "INCLUDE_IMAGES", "INCLUDE_HYPERLINKS"})
    SetVarBool("SYMAP", key, false);
  TSymOpsForm dialog(nullptr);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  // A variable size brings the column in place of the fixed size, and linear scaling brings the
  // scaler in place of minimum and maximum.
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"SYMAP PLOT_UNISYM", "SYMAP UNISYM_SYMBOL", "SYMAP UNISYM_FIXED",
                                      "SYMAP UNISYM_Z_COLUMN", "SYMAP UNISYM_LINEAR", "SYMAP UNISYM_SCALER",
                                      "SYMAP PLOT_COLMSYM", "SYMAP PLOT_CIRCSYM", "SYMAP PLOT_TABSYM",
                                      "SYMAP INCLUDE_IMAGES", "SYMAP INCLUDE_HYPERLINKS"}));
  EXPECT_EQ(lines[1], "DEFINE: SYMAP            UNISYM_SYMBOL              22/255");
  lines.clear();
  dialog.save_ocl_commands(lines, true);
  // The full list has one line for each of the 44 settings in the table, whichever kinds are
  // switched on.
  EXPECT_EQ(lines.size(), symbol_settings.size());
}

TEST_F(SymbolOptionsTest, circle_and_image_lines_follow_their_choices) {
  for (const TStored& setting : symbol_settings) ov_test::Store(setting);
  SetVarBool("SYMAP", "PLOT_COLMSYM", false);
  SetVarBool("SYMAP", "PLOT_TABSYM", false);
  SetVarBool("SYMAP", "INCLUDE_HYPERLINKS", false);
  // Type 1 means map units, so the list gets the two unit sizes. The 2 in the table stands for
  // percent and would bring the other pair.
  SetVarInt("SYMAP", "IMAGE_SCALE_TYPE", 1);
  TSymOpsForm dialog(nullptr);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  // The circles are variable and not linear, so minimum and maximum appear and the scaler does
  // not. Being not monochrome, they list the colour column and leave out the single colour.
  // PLOT_UNISYM is 0 and stays a lone line.
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"SYMAP PLOT_UNISYM", "SYMAP PLOT_COLMSYM", "SYMAP PLOT_CIRCSYM",
                                      "SYMAP CIRCSYM_FIXED", "SYMAP CIRCSYM_Z_COLUMN", "SYMAP CIRCSYM_LINEAR",
                                      "SYMAP CIRCSYM_MIN", "SYMAP CIRCSYM_MAX", "SYMAP MONOCHROME_CIRCSYM",
                                      "SYMAP CIRCSYM_COLOR_COLUMN", "SYMAP FILL_CIRCSYM",
                                      "SYMAP CIRCSYM_PERIMETER_THICKNESS", "SYMAP PLOT_TABSYM",
                                      "SYMAP INCLUDE_IMAGES", "SYMAP IMAGE_NAME_COLUMN", "SYMAP IMAGE_SCALE_TYPE",
                                      "SYMAP IMAGE_MAP_UNITS_WIDTH", "SYMAP IMAGE_MAP_UNITS_HEIGHT",
                                      "SYMAP INCLUDE_HYPERLINKS"}));
}

TEST_F(SymbolOptionsTest, enabling_rules_and_a_scale_type_that_chooses_none) {
  for (const TStored& setting : symbol_settings) ov_test::Store(setting);
  // Neither 1 nor 2, so no size button is checked and all four size fields stay disabled.
  SetVarInt("SYMAP", "IMAGE_SCALE_TYPE", 0);
  TSymOpsForm dialog(nullptr);
  EXPECT_FALSE(dialog.Map_Units->isChecked() || dialog.Percent_Size->isChecked());
  for (QWidget* edit : std::initializer_list<QWidget*>{dialog.Units_Width, dialog.Units_Height,
                                                       dialog.Percent_Width, dialog.Percent_Height})
    EXPECT_FALSE(edit->isEnabled());
  // Uniform symbol: variable, range.
  EXPECT_TRUE(dialog.Unisym.Size_Group->title().isEmpty());
  EXPECT_EQ(dialog.Unisym.Scaling_Group->title(), "Scaling");
  // UNISYM_LINEAR is 0, so the range fields are active and the multiplier is not.
  EXPECT_FALSE(dialog.Unisym.Multiplier->isEnabled());
  EXPECT_TRUE(dialog.Unisym.Maximum->isEnabled());
  // A uniform size needs no data column, so the Size group gets its title back while the column
  // group loses its title and the range is disabled.
  dialog.Unisym.Uniform->click();
  EXPECT_EQ(dialog.Unisym.Size_Group->title(), "Size");
  EXPECT_TRUE(dialog.Unisym.Column_Group->title().isEmpty());
  EXPECT_FALSE(dialog.Unisym.Maximum->isEnabled());
  // Circle colour: variable shows the column group, monochrome the button.
  EXPECT_EQ(dialog.Color_Column_Group->title(), "Color Column");
  EXPECT_TRUE(dialog.Monochrome_Color->isHidden());
  dialog.Monochrome->click();
  EXPECT_TRUE(dialog.Color_Column_Group->title().isEmpty());
  EXPECT_FALSE(dialog.Monochrome_Color->isHidden());
  dialog.accept();
  // The fallback is -1, so a 0 here shows that the key really holds the type that selects neither
  // button, and that OK did not replace it.
  EXPECT_EQ(GetVarInt("SYMAP", "IMAGE_SCALE_TYPE", -1), 0);
  EXPECT_TRUE(GetVarBool("SYMAP", "UNISYM_FIXED", false));
  EXPECT_TRUE(GetVarBool("SYMAP", "MONOCHROME_CIRCSYM", false));
  // No datasheet: the lists select nothing and store 1.
  EXPECT_EQ(GetVarInt("SYMAP", "UNISYM_Z_COLUMN", 0), 1);
}

TEST_F(SymbolOptionsTest, a_hyperlink_table_in_a_folder_shows_by_its_file_name) {
  // The folder need not exist for this test. Only the part after the last slash is shown, and OK
  // stores that short name over the full path.
  SetVarString("TABLES", "HYPERLINK_TABLE", "/elsewhere/sub/Links.tab");
  SetVarBool("SYMAP", "INCLUDE_HYPERLINKS", true);
  TSymOpsForm dialog(nullptr);
  EXPECT_EQ(dialog.Hyperlink_Table->text(), "Links.tab");
  dialog.accept();
  EXPECT_EQ(GetVarString("TABLES", "HYPERLINK_TABLE", ""), "Links.tab");
}

TEST_F(SymbolOptionsTest, the_option_node_opens_the_dialog) {
  Install_Symbol_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "209, No, Symbol_Options, SYMBOL_OPTIONS"));
  // Starts from a known 0, because the click in the handler toggles the check box and must end at
  // 1.
  SetVarBool("SYMAP", "FILL_CIRCSYM", false);
  // Set before EditValue(), which blocks until the handler has pressed OK.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TSymOpsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Symbol Options");
    dialog->Fill->click();
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("SYMAP", "FILL_CIRCSYM", false));
  // A result of 0 means that the script starts with the blank line, the title and the first DEFINE
  // line.
  EXPECT_EQ(node.OCL_Command().rfind(" \r\n: Symbol Options\r\nDEFINE: SYMAP            PLOT_UNISYM", 0), 0u);
  // Replaces the registered dialog with nullptr, so the entry does not stay in place after this
  // test.
  Register_Special_Options_Form("SYMBOL_OPTIONS", nullptr);
}

}  // namespace
