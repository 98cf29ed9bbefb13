// The borehole-data legend frames in the master option form: one legend of
// each kind and the four on their check tabs, with what OK stores and which
// script lines they write.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "commands/menu_tree.h"
#include "commands/special_menu_node.h"
#include "options/ui/legend_2d_frames.h"
#include "options/ui/master_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

// Fixture for the legend tests. The four legend kinds share one set of keys and differ in their
// section, so a single table of values serves them all.
class LegendFramesTest : public ov_test::OptionSettingsTest {
 protected:
  // Reduces each script line to "SECTION KEY" by skipping the first word and ignoring the value,
  // so tests can check presence and order alone.
  static std::vector<std::string> keys_of(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string define, section, key;
      words >> define >> section >> key;
      keys.push_back(section + " " + key);
    }
    return keys;
  }
  // The 18 settings common to every legend kind, with a value for each. The real numbers all
  // differ, so two edits wired to each other's keys would show up. ACTIVE and SORTORDER are left
  // out because they are handled separately: the first belongs to the four-legend form, the second
  // to lithology.
  static std::vector<TStored> legend_settings(const char* section) {
    return {{section, "PLOT_TITLE", TKind::Bool, "1"},      {section, "TITLE", TKind::Text, "Units"},
            {section, "WIDTH", TKind::Real, "12.5"},        {section, "HEIGHT", TKind::Real, "40"},
            {section, "X_OFFSET", TKind::Real, "3.25"},     {section, "Y_OFFSET", TKind::Real, "-2"},
            {section, "FILL_BACKGROUND", TKind::Bool, "0"}, {section, "PLOT_PATTERNS", TKind::Bool, "1"},
            {section, "PLOT_BORDER", TKind::Bool, "0"},     {section, "BORDER_LTYPE", TKind::Text, "DASH/2/255"},
            {section, "PLOT_DIVIDERS", TKind::Bool, "1"},   {section, "TITLE_WIDTH", TKind::Real, "70"},
            {section, "TITLE_HEIGHT", TKind::Real, "4.5"},  {section, "CELL_WIDTH", TKind::Real, "25"},
            {section, "CELL_SPACING", TKind::Real, "1.5"},  {section, "LEFT_MARGIN", TKind::Real, "6"},
            {section, "CENTER_MARGIN", TKind::Real, "7"},   {section, "RIGHT_MARGIN", TKind::Real, "8"}};
  }
};

// Runs the same round trip on each kind: fill the section, open the form, blank the section, press
// OK and read it back. Only the lithology legend has a sorting page.
TEST_F(LegendFramesTest, each_legend_set_shows_and_stores_its_own_section) {
  struct {
    const char* set;
    const char* section;
    const char* caption;
    bool sorting;
  } const sets[] = {{"2D_AQUIFER_LEGEND", "2D_LEGEND_AQUIFERS", "Aquifer Legend", false},
                    {"2D_CONSTRUCTION_LEGEND", "2D_LEGEND_CONSTRUCTION", "Well Construction Legend", false},
                    {"2D_LITHOLOGY_LEGEND", "2D_LEGEND_LITHOLOGY", "Lithology Legend", true},
                    {"2D_STRATIGRAPHY_LEGEND", "2D_LEGEND_STRATIGRAPHY", "Stratigraphy Legend", false}};
  for (const auto& set : sets) {
    const std::vector<TStored> settings = legend_settings(set.section);
    for (const TStored& setting : settings) ov_test::Store(setting);
    // Set for every kind, including those that do not use it; only the lithology frame is expected
    // to show it, as Sort_By_Keyword.
    SetVarBool(set.section, "SORTORDER", true);
    TMaster_Form form(nullptr);
    form.Initialize(set.set);
    ASSERT_NE(form.Legend_2D_Frame, nullptr) << set.set;
    EXPECT_EQ(form.windowTitle().toStdString(), set.caption);
    TLegend_2D_Frame& frame = *form.Legend_2D_Frame;
    EXPECT_TRUE(frame.Title_Group->isChecked());
    EXPECT_EQ(frame.Legend_Title->text(), "Units");
    EXPECT_DOUBLE_EQ(frame.Y_Offset->Value(), -2);
    // The colour is the last part of the stored line style, "DASH/2/255".
    EXPECT_EQ(frame.Border_Ltype.color, 255);
    EXPECT_EQ(frame.Sorting_Sheet->TabVisible(), set.sorting) << set.set;
    EXPECT_EQ(frame.PC1->ActivePage(), frame.Size_Sheet);
    if (set.sorting) EXPECT_TRUE(frame.Sort_By_Keyword->isChecked());

    // Whatever the store holds now, OK stores what the frame shows.
    for (const TStored& setting : settings) SetVarString(setting.section, setting.key, "");
    // Blank serves as a marker: it must survive OK for the three kinds without sorting and be
    // overwritten for lithology.
    SetVarString(set.section, "SORTORDER", "");
    // Sorting by G value is stored as false and by keyword as true. The choice is made in each
    // frame, even where the sorting page is hidden, to show that such a frame does not store it.
    frame.Sort_By_G_Value->setChecked(true);
    form.accept();
    for (const TStored& setting : settings)
      EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << set.set << " " << setting.key;
    // The default text is not empty, so a missing key would not pass for a blank one.
    EXPECT_EQ(GetVarString(set.section, "SORTORDER", "untouched").empty(), !set.sorting) << set.set;
    if (set.sorting) EXPECT_FALSE(GetVarBool(set.section, "SORTORDER", true));
  }
}

TEST_F(LegendFramesTest, a_legend_lists_its_switches_always_and_the_title_and_border_line_only_when_used) {
  for (const TStored& setting : legend_settings("2D_LEGEND_STRATIGRAPHY")) ov_test::Store(setting);
  std::vector<std::string> lines;
  Master_Options_OCL_Commands("2D_STRATIGRAPHY_LEGEND", lines, false);
  // The border is off in the table, so its line style drops out and 17 of the 18 settings remain.
  // The title is on, and its text follows directly after PLOT_TITLE.
  ASSERT_EQ(lines.size(), 17u);
  for (const std::string& key : keys_of(lines)) EXPECT_NE(key, "2D_LEGEND_STRATIGRAPHY BORDER_LTYPE");
  EXPECT_EQ(keys_of(lines)[1], "2D_LEGEND_STRATIGRAPHY TITLE");
  lines.clear();
  SetVarBool("2D_LEGEND_STRATIGRAPHY", "PLOT_TITLE", false);
  Master_Options_OCL_Commands("2D_STRATIGRAPHY_LEGEND", lines, false);
  // Turning the title off removes only its text, giving 16; TITLE_WIDTH and TITLE_HEIGHT are still
  // listed.
  EXPECT_EQ(lines.size(), 16u);
  lines.clear();
  Master_Options_OCL_Commands("2D_STRATIGRAPHY_LEGEND", lines, true);
  // The full listing brings back both the title and the line style although their switches are
  // off.
  EXPECT_EQ(lines.size(), 18u);
  lines.clear();
  Master_Options_OCL_Commands("2D_LITHOLOGY_LEGEND", lines, true);
  // Lithology adds its sort order behind the common settings, which makes 19 lines for that kind.
  EXPECT_EQ(keys_of(lines).back(), "2D_LEGEND_LITHOLOGY SORTORDER");
  lines.clear();
  Master_Options_OCL_Commands("2D_CONSTRUCTION_LEGEND", lines, true);
  for (const std::string& key : keys_of(lines)) EXPECT_NE(key, "2D_LEGEND_CONSTRUCTION SORTORDER");
}

// Only lithology starts switched on, so the marks, the short listing and the effect of a press can
// each be told apart from the other three.
TEST_F(LegendFramesTest, the_four_legends_switch_on_their_tab_marks_and_only_those_on_list_their_lines) {
  SetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", false);
  SetVarBool("2D_LEGEND_LITHOLOGY", "ACTIVE", true);
  SetVarBool("2D_LEGEND_STRATIGRAPHY", "ACTIVE", false);
  SetVarBool("2D_LEGEND_CONSTRUCTION", "ACTIVE", false);
  {
    TMaster_Form form(nullptr);
    form.Initialize("2D_LEGENDS");
    ASSERT_NE(form.Multiple_Legend_2D_Frame, nullptr);
    EXPECT_EQ(form.windowTitle(), "Legends");
    TMultiple_Legend_2D_Frame& frame = *form.Multiple_Legend_2D_Frame;
    EXPECT_EQ(frame.Lithology_Sheet->ImageIndex(), Check_Tab_On_Image);
    EXPECT_EQ(frame.Aquifers_Sheet->ImageIndex(), Check_Tab_Off_Image);
    // The first page opens even though its legend is off; the active legend does not decide the
    // page.
    EXPECT_EQ(frame.PC1->ActivePage(), frame.Aquifers_Sheet);
    EXPECT_TRUE(frame.Lithology_Frame->Sorting_Sheet->TabVisible());
    EXPECT_FALSE(frame.Aquifer_Frame->Sorting_Sheet->TabVisible());

    std::vector<std::string> lines;
    form.Save_OCL(lines, false);
    // ACTIVE of each, and the lithology legend's own 18 (title on, border on
    // by the table's defaults, with its sort order).
    EXPECT_EQ(lines.size(), 4u + 19u);
    // Each legend writes its ACTIVE line first and its own settings after it. Aquifers is off, so
    // the lithology line follows at once, and construction, also off, ends the list with its
    // ACTIVE line.
    EXPECT_EQ(keys_of(lines)[0], "2D_LEGEND_AQUIFERS ACTIVE");
    EXPECT_EQ(keys_of(lines)[1], "2D_LEGEND_LITHOLOGY ACTIVE");
    EXPECT_EQ(keys_of(lines).back(), "2D_LEGEND_CONSTRUCTION ACTIVE");

    // A press on the stratigraphy tab's mark switches it on; on its caption
    // it only shows the page.
    frame.PC1->Press_At(5, frame.PC1->Tab_Point(frame.Stratigraphy_Sheet, 5).y());
    EXPECT_TRUE(frame.Plot_Stratigraphy);
    // Lithology was already on. Had the press at 60 counted as one on the mark, it would have been
    // switched off.
    frame.PC1->Press_At(60, frame.PC1->Tab_Point(frame.Lithology_Sheet, 60).y());
    EXPECT_TRUE(frame.Plot_Lithology);
    // The construction legend is off, but OK stores its settings too, as the title read back below
    // shows.
    frame.Construction_Frame->Legend_Title->setText("Casing");
    form.accept();
  }
  EXPECT_TRUE(GetVarBool("2D_LEGEND_STRATIGRAPHY", "ACTIVE", false));
  EXPECT_TRUE(GetVarBool("2D_LEGEND_LITHOLOGY", "ACTIVE", false));
  EXPECT_FALSE(GetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", true));
  EXPECT_EQ(GetVarString("2D_LEGEND_CONSTRUCTION", "TITLE", ""), "Casing");
  std::vector<std::string> all;
  Master_Options_OCL_Commands("2D_LEGENDS", all, true);
  // With everything listed, the switches no longer matter: 4 ACTIVE lines, 18 settings for each of
  // the 4 legends and the one lithology sort order make 77.
  EXPECT_EQ(all.size(), 4u + 18u * 4 + 1);
}

// The strip-log section and profile option trees open the Legends dialog.
TEST_F(LegendFramesTest, the_strip_log_section_and_profile_menus_open_the_legends) {
  Install_Master_Form();
  for (const char* menu : {"LOG_SECTION", "LOG_PROFILE"}) {
    TMenuTree tree;
    ASSERT_TRUE(tree.load_menu(menu, false)) << menu;
    TSpecialMenuNode* legends = nullptr;
    // The node is picked by type and caption together, since the type alone would also accept any
    // other special node in the tree.
    for (TMenuNode* node : tree.Nodes())
      if (auto* special = dynamic_cast<TSpecialMenuNode*>(node); special && node->Caption == "Legends")
        legends = special;
    ASSERT_NE(legends, nullptr) << menu;
    // Needed in each pass because the press toggles the mark. Without it the second menu would
    // start with aquifers on, as the first pass stored it, and the press would switch it off.
    SetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", false);
    // Must be set up before EditValue opens the dialog. The handler presses the mark of the
    // aquifers tab and then OK, which lets EditValue return.
    ov_test::On_Next_Modal([](QWidget* modal) {
      auto* form = qobject_cast<TMaster_Form*>(modal);
      ASSERT_NE(form, nullptr);
      ASSERT_NE(form->Multiple_Legend_2D_Frame, nullptr);
      TPageControl* tabs = form->Multiple_Legend_2D_Frame->PC1;
      tabs->Press_At(5, tabs->Tab_Point(form->Multiple_Legend_2D_Frame->Aquifers_Sheet, 5).y());
      form->Ok_Button->click();
    });
    legends->EditValue();
    EXPECT_TRUE(GetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", false)) << menu;
  }
  // Clears the named registration, so the master form does not stay registered after this test.
  Register_Special_Options_Form("MASTER_FORM", nullptr);
}

}  // namespace
