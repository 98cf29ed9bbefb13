/*
 * Checks three option dialogs, for value filters, callout boxes and cell labels: each must load
 * its controls from stored variables, enable or hide controls to suit the choices, write back on
 * OK and list itself as script lines. The tests fill the store before building a dialog, work its
 * controls, then read the store again after accept() or a click on OK. Script lines are compared
 * as ordered section and key pairs. Two tests open their dialog through a menu node, whose
 * EditValue runs it modally, so the code that presses the buttons is queued beforehand.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <vector>

#include "commands/menu_table.h"
#include "commands/menu_tree.h"
#include "commands/special_menu_node.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/callout_form.h"
#include "options/ui/cell_map_form.h"
#include "options/ui/g_filter_ops_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"

namespace {

class FilterAndLabelDialogsTest : public ov_test::OptionSettingsTest {};

// SetGroup_Name picks both the caption and the section that is read and written. Captions go by
// the exact group name: TDATA_1 has one of its own while TDATA gets the general one.
TEST_F(FilterAndLabelDialogsTest, g_filter_captions_follow_the_group_and_the_group_is_the_section) {
  struct TCase {
    const char* group;
    const char* caption;
  };
  for (const TCase& c : {TCase{"IDATA", "G-Filter Options ( I-Data )"}, TCase{"IDATA_2", "G-Filter Options ( I-Data #2)"},
                         TCase{"PDATA", "G-Filter Options ( P-Data )"}, TCase{"PDATA_4", "G-Filter Options ( P-Data #4)"},
                         TCase{"TDATA_1", "G-Filter Options ( T-Data #1)"}, TCase{"TDATA", "G-Filter Options"},
                         TCase{"XYZG_INPUT", "G-Filter Optiosn ( XYZG Data)"}, TCase{"MAP", "G-Filter Options"}}) {
    TGFilterOpsForm dialog(nullptr);
    dialog.SetGroup_Name(c.group);
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption) << c.group;
  }
  // An unlisted group still reads and writes its own section.
  SetVarBool("MAP", "REPLACE_HIGHS", true);
  SetVarFloat("MAP", "REPLACE_HIGHS_CUTOFF", 250.5);
  TGFilterOpsForm dialog(nullptr);
  dialog.SetGroup_Name("MAP");
  EXPECT_TRUE(dialog.Replace_Highs->isChecked());
  EXPECT_EQ(dialog.Replace_Highs_Cutoff->Value(), 250.5);
  EXPECT_FALSE(dialog.Discard_Lows_Cutoff->isEnabled());
  EXPECT_TRUE(dialog.Replace_Highs_Replacement->isEnabled());
  dialog.Discard_Lows->setChecked(true);
  EXPECT_TRUE(dialog.Discard_Lows_Cutoff->isEnabled());
  // A cutoff this small shows that the text reaches the store at full precision: kept to six
  // decimals it would come back as zero, and EXPECT_DOUBLE_EQ allows just a few units in the last
  // place.
  dialog.Discard_Lows_Cutoff->setText(QStringLiteral("-0.000000125"));
  dialog.Replace_Highs_Replacement->setText(QStringLiteral("-3.5"));
  dialog.accept();
  EXPECT_TRUE(GetVarBool("MAP", "DISCARD_LOWS", false));
  EXPECT_DOUBLE_EQ(GetVarFloat("MAP", "DISCARD_LOWS_CUTOFF", 0), -0.000000125);
  EXPECT_DOUBLE_EQ(GetVarFloat("MAP", "REPLACE_HIGHS_REPLACEMENT", 0), -3.5);
  EXPECT_FALSE(GetVarBool("IDATA", "DISCARD_LOWS", false));
}

TEST_F(FilterAndLabelDialogsTest, g_filter_lines_list_a_filters_values_only_when_it_is_on) {
  for (const char* key : {"DISCARD_LOWS", "DISCARD_HIGHS", "REPLACE_LOWS", "REPLACE_HIGHS"})
    SetVarBool("XYZG_INPUT", key, false);
  TGFilterOpsForm dialog(nullptr);
  dialog.SetGroup_Name("XYZG_INPUT");
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"XYZG_INPUT DISCARD_LOWS", "XYZG_INPUT DISCARD_HIGHS", "XYZG_INPUT REPLACE_LOWS",
                                      "XYZG_INPUT REPLACE_HIGHS"}));
  // Cleared before the next call, so that the lines counted are those of one call.
  lines.clear();
  dialog.save_ocl_commands(lines, true);
  // Four switches, a cutoff for each and a replacement for the two replacing filters: 4 + 4 + 2 =
  // 10, although the switches are all off.
  EXPECT_EQ(lines.size(), 10u);
  // Checked without accept(), so the list must follow the boxes of the open dialog. The cutoff and
  // the replacement come straight after their own switch.
  dialog.Replace_Lows->setChecked(true);
  lines.clear();
  dialog.save_ocl_commands(lines, false);
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"XYZG_INPUT DISCARD_LOWS", "XYZG_INPUT DISCARD_HIGHS", "XYZG_INPUT REPLACE_LOWS",
                                      "XYZG_INPUT REPLACE_LOWS_CUTOFF", "XYZG_INPUT REPLACE_LOWS_REPLACEMENT",
                                      "XYZG_INPUT REPLACE_HIGHS"}));
}

TEST_F(FilterAndLabelDialogsTest, the_g_filter_node_of_a_log_track_opens_its_own_group) {
  Install_G_Filter_Options_Dialog();
  TSpecialMenuNode node(Read_Menu_Node_Line(mntSpecial, "255, No, ___G-Filter_Options, G_FILTER_OPTIONS(PDATA_3)"));
  EXPECT_TRUE(node.CheckKey);
  // Queued before EditValue, which does not return until the dialog closes; the click on OK in
  // here is what lets the test go on.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TGFilterOpsForm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "G-Filter Options ( P-Data #3)");
    dialog->Discard_Highs->setChecked(true);
    dialog->OkButton->click();
  });
  EXPECT_TRUE(node.EditValue());
  EXPECT_TRUE(GetVarBool("PDATA_3", "DISCARD_HIGHS", false));
  EXPECT_FALSE(GetVarBool("PDATA_2", "DISCARD_HIGHS", false));
  // The cutoff line is there because the dialog left DISCARD_HIGHS on. The section name is padded
  // with blanks to a fixed column, so the text searched for needs exactly this spacing.
  const std::string script = node.OCL_Command();
  EXPECT_NE(script.find("DEFINE: PDATA_3          DISCARD_HIGHS_CUTOFF"), std::string::npos) << script;
  Register_Special_Options_Form("G_FILTER_OPTIONS", nullptr);
}

TEST_F(FilterAndLabelDialogsTest, callout_position_and_leader_codes_round_trip) {
  struct TCase {
    int stored_position, stored_leader, position, leader;
  };
  // A position no button stands for checks none and OK stores the last
  // code; likewise an unknown leader style stores the single line.
  for (const TCase& c : {TCase{0, 0, 0, 0}, TCase{9, 1, 9, 1}, TCase{17, 2, 17, 2}, TCase{18, 5, 17, 2}}) {
    SetVarInt("CALLOUT", "POSITION", c.stored_position);
    SetVarInt("CALLOUT", "LEADER_STYLE", c.stored_leader);
    TCalloutForm dialog(nullptr);
    int checked = 0;
    // isChecked() adds 1 or 0, so this counts the checked buttons. Codes 0 to 17 have a button
    // each, which gives 1; the stored 18 gives 0.
    for (QRadioButton* button : dialog.Positions) checked += button->isChecked();
    EXPECT_EQ(checked, c.stored_position <= 17 ? 1 : 0) << c.stored_position;
    dialog.accept();
    // The default -1 is no valid code, so a variable that OK did not store fails the check.
    EXPECT_EQ(GetVarInt("CALLOUT", "POSITION", -1), c.position) << c.stored_position;
    EXPECT_EQ(GetVarInt("CALLOUT", "LEADER_STYLE", -1), c.leader) << c.stored_leader;
  }
  // This dialog opens on what the last case left, position 17 and leader style 2. That is why
  // button 17 is the one to watch when button 4 is clicked.
  TCalloutForm dialog(nullptr);
  dialog.Positions[4]->click();  // NE
  EXPECT_FALSE(dialog.Positions[17]->isChecked());
  dialog.Triangle_Leader->click();
  dialog.Perimeter_Color->Set_Color(0x0000FF);
  dialog.Opaque_Background->setChecked(true);
  dialog.Offset->setText(QStringLiteral("12.5"));
  dialog.accept();
  EXPECT_EQ(GetVarInt("CALLOUT", "POSITION", -1), 4);
  EXPECT_EQ(GetVarInt("CALLOUT", "LEADER_STYLE", -1), 1);
  EXPECT_EQ(GetVarInt("CALLOUT", "PERIMETER_COLOR", -1), 0x0000FF);
  EXPECT_TRUE(GetVarBool("CALLOUT", "OPAQUE_BACKGROUND", false));
  EXPECT_DOUBLE_EQ(GetVarFloat("CALLOUT", "OFFSET", 0), 12.5);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"CALLOUT POSITION", "CALLOUT PERIMETER_COLOR", "CALLOUT OPAQUE_BACKGROUND",
                                      "CALLOUT BACKGROUND_COLOR", "CALLOUT OFFSET", "CALLOUT LEADER_STYLE"}));
}

TEST_F(FilterAndLabelDialogsTest, cell_labeling_shows_only_the_controls_its_choices_use_and_lists_them) {
  // Borders are off yet stored as monochrome, a pair that tells hiding a control apart from
  // leaving its setting out of the script.
  SetVarBool("CELLMAP", "PLOT_BORDERS", false);
  SetVarBool("CELLMAP", "MONOCHROME_BORDERS", true);
  SetVarBool("CELLMAP", "MONOCHROME_FONT", false);
  SetVarBool("CELLMAP", "OPAQUE", true);
  SetVarBool("CELLMAP", "AUTO_DECIMALS", true);
  SetVarInt("CELLMAP", "FONT_ANGLE", 45);
  TCellMapForm dialog(nullptr);
  EXPECT_TRUE(dialog.No_Borders->isChecked());
  // isHidden() is used because the dialog is never shown: isVisible() would be false for every
  // control in it, hidden on purpose or not.
  EXPECT_TRUE(dialog.Border_Color_Group->isHidden());
  EXPECT_TRUE(dialog.Font_Color->isHidden());
  EXPECT_FALSE(dialog.Opaque_Color->isHidden());
  EXPECT_FALSE(dialog.Decimals->isEnabled());
  EXPECT_EQ(dialog.Font_Angle->value(), 45);
  std::vector<std::string> lines;
  dialog.save_ocl_commands(lines, false);
  // The border colour is listed while "Monochrome" is checked, although the
  // group is hidden with "No Borders"; automatic decimals end the list.
  EXPECT_EQ(ov_test::Define_Keys(lines),
            (std::vector<std::string>{"CELLMAP MONOCHROME_FONT", "CELLMAP PLOT_BORDERS", "CELLMAP OPAQUE",
                                      "CELLMAP OPAQUE_COLOR", "CELLMAP MONOCHROME_BORDERS", "CELLMAP BORDER_COLOR",
                                      "CELLMAP FONT_ANGLE", "CELLMAP NO_ZEROES", "CELLMAP NO_NULLS",
                                      "CELLMAP AUTO_DECIMALS"}));
  dialog.Borders->click();
  dialog.Manual_Decimals->click();
  // Variable borders keep the group in view but hide the single colour in it, and OK stores them
  // as MONOCHROME_BORDERS off.
  dialog.Variable_Borders->click();
  EXPECT_FALSE(dialog.Border_Color_Group->isHidden());
  EXPECT_TRUE(dialog.Border_Color->isHidden());
  EXPECT_TRUE(dialog.Decimals->isEnabled());
  dialog.Decimals->setValue(3);
  dialog.OkButton->click();
  EXPECT_TRUE(GetVarBool("CELLMAP", "PLOT_BORDERS", false));
  EXPECT_FALSE(GetVarBool("CELLMAP", "MONOCHROME_BORDERS", true));
  EXPECT_FALSE(GetVarBool("CELLMAP", "AUTO_DECIMALS", true));
  EXPECT_EQ(GetVarInt("CELLMAP", "DECIMALS", 0), 3);
  lines.clear();
  dialog.save_ocl_commands(lines, true);
  // Two more than the ten lines of the first list: include-all also lists what the choices would
  // leave out.
  EXPECT_EQ(lines.size(), 12u);
}

// The maps that draw callout boxes (time graphs, hydrographs) reach the
// "Callout Box Options" dialog from their option trees, and what it stores is
// what the trees' own nodes show.
TEST_F(FilterAndLabelDialogsTest, the_callout_maps_open_the_callout_box_options_from_their_trees) {
  Install_Callout_Options_Dialog();
  for (const char* menu : {"bm_timegraph_map", "bm_hydrograph_map"}) {
    TMenuTree tree;
    ASSERT_TRUE(tree.load_menu(menu, false)) << menu;
    TSpecialMenuNode* callout = nullptr;
    std::vector<TMenuNode*> nodes(tree.Top_Nodes().begin(), tree.Top_Nodes().end());
    // A breadth-first walk with the vector as its own queue. It goes by index because push_back
    // may move the elements and so invalidate an iterator, and size() is read anew on each round
    // to take in the added children. If several nodes match, the last one found stays.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      for (TMenuNode* child : nodes[k]->Children()) nodes.push_back(child);
      if (auto* special = dynamic_cast<TSpecialMenuNode*>(nodes[k]); special && special->Section == "CALLOUT_OPTIONS")
        callout = special;
    }
    ASSERT_NE(callout, nullptr) << menu;
    EXPECT_TRUE(callout->Has_Editor()) << menu;
    // Reset for each menu, so that the 10 stored through the first tree cannot make the second one
    // pass.
    SetVarInt("CALLOUT", "POSITION", 0);
    // A zero timer fires once an event loop runs, which here is the modal loop inside EditValue;
    // by then the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TCalloutForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Callout Box Options"));
      dialog->Positions[10]->click();
      dialog->accept();
    });
    EXPECT_TRUE(callout->EditValue()) << menu;
    EXPECT_EQ(GetVarInt("CALLOUT", "POSITION", -1), 10) << menu;
  }
}

}  // namespace
