/*
 * Tests the master form and the frames it hosts for contour lines, colour bands, colour schemes
 * and the colour legend. Tables of settings are shared by the tests: they are stored, a form is
 * opened through a menu node or built directly with a set name, its controls are worked, and the
 * settings or script lines are compared. Larger sets reuse the tables of their parts. Modal
 * dialogs are worked by a handler that must be in place before the dialog opens. Other tests use
 * the legend frame and the colour scheme dialog without the master form.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <sstream>

#include "commands/menu_table.h"
#include "commands/special_menu_node.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/color_legend_frame.h"
#include "options/ui/color_scheme_frame.h"
#include "options/ui/contour_frames.h"
#include "options/ui/master_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

// The master form is registered under the name MASTER_FORM for as long as a test runs, because
// nodes find it by that name. TearDown takes it out again before the base cleans up.
class ContourFramesTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    OptionSettingsTest::SetUp();
    Install_Master_Form();
  }
  void TearDown() override {
    Register_Special_Options_Form("MASTER_FORM", nullptr);
    OptionSettingsTest::TearDown();
  }
};

// These 23 settings match the number of script lines when the whole legend is written. Title,
// border and ticks are switched off while their text and line types are filled in, so a save that
// dropped the details of what is off would be noticed.
const std::vector<TStored> legend_settings = {
    {"2D_COLOR_LEGEND", "PLOT_TITLE", TKind::Bool, "0"},
    {"2D_COLOR_LEGEND", "TITLE", TKind::Text, "Copper (ppm)"},
    {"2D_COLOR_LEGEND", "WIDTH", TKind::Real, "12.5"},
    {"2D_COLOR_LEGEND", "HEIGHT", TKind::Real, "60"},
    {"2D_COLOR_LEGEND", "X_OFFSET", TKind::Real, "3.25"},
    {"2D_COLOR_LEGEND", "Y_OFFSET", TKind::Real, "1.5"},
    {"2D_COLOR_LEGEND", "PLOT_BORDER", TKind::Bool, "0"},
    {"2D_COLOR_LEGEND", "BORDER_LTYPE", TKind::Text, "DASH/2/255"},
    {"2D_COLOR_LEGEND", "PLOT_OUTLINES", TKind::Bool, "1"},
    {"2D_COLOR_LEGEND", "OUTLINE_LTYPE", TKind::Text, "DOT/1/65280"},
    {"2D_COLOR_LEGEND", "PLOT_TICKS", TKind::Bool, "0"},
    {"2D_COLOR_LEGEND", "TICK_LTYPE", TKind::Text, "SOLID/3/16711680"},
    {"2D_COLOR_LEGEND", "TITLE_WIDTH", TKind::Real, "70"},
    {"2D_COLOR_LEGEND", "TITLE_HEIGHT", TKind::Real, "6"},
    {"2D_COLOR_LEGEND", "CELL_WIDTH", TKind::Real, "25"},
    {"2D_COLOR_LEGEND", "CELL_SPACING", TKind::Real, "1"},
    {"2D_COLOR_LEGEND", "LEFT_MARGIN", TKind::Real, "4"},
    {"2D_COLOR_LEGEND", "CENTER_MARGIN", TKind::Real, "3"},
    {"2D_COLOR_LEGEND", "RIGHT_MARGIN", TKind::Real, "2"},
    {"2D_COLOR_LEGEND", "MANUAL_DECIMALS", TKind::Bool, "1"},
    {"2D_COLOR_LEGEND", "SCI_NOT", TKind::Bool, "1"},
    {"2D_COLOR_LEGEND", "DECIMALS", TKind::Int, "3"},
    {"2D_COLOR_LEGEND", "DECIMATION", TKind::Int, "2"},
};

// Serves both COLORFILL and COLORFILL_3D, which differ only in section. Scheme 1 is the
// three-colour one; the colours of other schemes are listed as well because OK stores them
// whatever scheme is chosen.
std::vector<TStored> scheme_settings(const char* section) {
  return {
      {section, "COLOR_SCHEME", TKind::Int, "1"},
      {section, "MIN_COLOR", TKind::Int, "12632256"},
      {section, "MAX_COLOR", TKind::Int, "16777215"},
      {section, "MMM_MIN_COLOR", TKind::Int, "32768"},
      {section, "MMM_MID_COLOR", TKind::Int, "65535"},
      {section, "MMM_MAX_COLOR", TKind::Int, "255"},
      {section, "FALSE_COLOR", TKind::Int, "8421504"},
      {section, "TRUE_COLOR", TKind::Int, "16711935"},
      {section, "CYCLES", TKind::Int, "3"},
      {section, "SHADED_RELIEF", TKind::Bool, "1"},
      {section, "ILLUMINATION_ANGLE", TKind::Int, "200"},
      {section, "ILLUMINATION_INTENSITY", TKind::Int, "75"},
  };
}

// The legend's ACTIVE switch is listed here, with the colorization settings, so the set for the
// legend alone is not expected to store it.
const std::vector<TStored> colorfill_settings = {
    {"COLORFILL", "CONFIRM_INTERVAL", TKind::Bool, "1"},
    {"COLORFILL", "SKIP_LOW_VALUES", TKind::Bool, "1"},
    {"COLORFILL", "SKIP_HIGH_VALUES", TKind::Bool, "0"},
    {"2D_COLOR_LEGEND", "ACTIVE", TKind::Bool, "0"},
    {"COLORFILL", "CLASS_BASED", TKind::Bool, "1"},
    {"COLORFILL", "CLASS_BASED_BOUNDARIES", TKind::Bool, "1"},
    {"COLORFILL", "CLASS_BASED_BOUNDARY_LTYPE", TKind::Text, "DASHDOT/2/0"},
    {"COLORFILL", "LOW_CUTOFF", TKind::Real, "-5.5"},
    {"COLORFILL", "HIGH_CUTOFF", TKind::Real, "950"},
};

// Style 4 is the manual one, yet the table name and details of other styles are listed too, since
// OK must store them all. The table's name is kept under TABLES, not CONTOURS.
const std::vector<TStored> contour_line_settings = {
    {"CONTOURS", "CONTOURING_STYLE", TKind::Int, "4"},
    {"CONTOURS", "CONFIRM", TKind::Bool, "1"},
    {"CONTOURS", "LOGARITHMIC_SUBDIVISIONS", TKind::Bool, "1"},
    {"TABLES", "CONTOUR_LINE_TABLE", TKind::Text, "Levels"},
    {"CONTOURS", "CONTOUR_INTERVAL", TKind::Real, "2.5"},
    {"CONTOURS", "LABELING_INTERVAL", TKind::Real, "12.5"},
    {"CONTOURS", "UNLABELED_LTYPE", TKind::Text, "DOT/1/8421504"},
    {"CONTOURS", "LABELED_LTYPE", TKind::Text, "SOLID/2/0"},
    {"CONTOURS", "SMOOTHING_FACTOR", TKind::Int, "5"},
    {"CONTOURS", "SKIP_ZERO_LEVEL", TKind::Bool, "1"},
    {"CONTOURS", "SKIP_LOW_VALUES", TKind::Bool, "1"},
    {"CONTOURS", "LOW_CUTOFF", TKind::Real, "-20"},
    {"CONTOURS", "SKIP_HIGH_VALUES", TKind::Bool, "1"},
    {"CONTOURS", "HIGH_CUTOFF", TKind::Real, "500"},
    {"CONTOURS", "OMIT_FAULTED_SEGMENTS", TKind::Bool, "1"},
    {"CONTOURS", "FAULT_OMISSION_DISTANCE", TKind::Real, "15"},
    {"CONTOURS", "INCLUDE_LABELS", TKind::Bool, "0"},
    {"CONTOURS", "FONT_COLOR", TKind::Int, "255"},
    {"CONTOURS", "FONT_SIZE", TKind::Real, "2.25"},
    {"CONTOURS", "OPAQUE", TKind::Bool, "1"},
    {"CONTOURS", "OPAQUE_COLOR", TKind::Int, "65535"},
    {"CONTOURS", "LABEL_SPACING", TKind::Real, "40"},
    {"CONTOURS", "AUTOMATIC_DECIMALS", TKind::Bool, "0"},
    {"CONTOURS", "LABEL_DECIMALS", TKind::Int, "2"},
};

// Appends the parts in order and keeps duplicates. The result is a copy, so the temporaries passed
// in need not outlive the call.
std::vector<TStored> joined(std::initializer_list<std::vector<TStored>> parts) {
  std::vector<TStored> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// name goes into the node's MASTER_FORM argument, caption is the window title the form must then
// show, and settings lists what OK has to store. Two sets have the same caption, so a caption
// alone does not identify a set.
struct TMasterSet {
  const char* name;
  const char* caption;
  std::vector<TStored> settings;
};

// COLORIZATION_OPTIONS_2D consists of the scheme, legend and band tables, and CONTOUR_OPTIONS adds
// two layer switches and the line table to that. A setting added to one of the tables is thereby
// checked in each set that contains it.
std::vector<TMasterSet> master_sets() {
  const std::vector<TStored> colorization = joined({scheme_settings("COLORFILL"), legend_settings, colorfill_settings});
  return {
      {"2D_COLOR_LEGEND", "Color Legend", legend_settings},
      {"COLOR_SCHEME_3D", "Color Scheme", scheme_settings("COLORFILL_3D")},
      {"COLORIZATION_OPTIONS_2D", "Colorization Options", colorization},
      {"CONTOUR_LINE_OPTIONS", "Contour Options", contour_line_settings},
      {"CONTOUR_OPTIONS", "Contour Options",
       joined({{{"CONTOURS", "INCLUDE_CONTOURS", TKind::Bool, "0"}, {"COLORFILL", "INCLUDE_COLORFILL", TKind::Bool, "1"}},
               contour_line_settings, colorization})},
  };
}

// With CONTOUR_OPTIONS the fourth field becomes MASTER_FORM(CONTOUR_OPTIONS): the name picks the
// registered form and the text in brackets picks the set it shows.
std::unique_ptr<TSpecialMenuNode> master_node(const std::string& set) {
  return std::make_unique<TSpecialMenuNode>(
      Read_Menu_Node_Line(mntSpecial, "0, No, Options, MASTER_FORM(" + set + ")"));
}


TEST_F(ContourFramesTest, each_set_opens_from_its_node_and_ok_stores_every_setting) {
  for (const TMasterSet& set : master_sets()) {
    for (const TStored& setting : set.settings) ov_test::Store(setting);
    const auto node = master_node(set.name);
    ov_test::On_Next_Modal([&set](QWidget* modal) {
      auto* form = qobject_cast<TMaster_Form*>(modal);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle().toStdString(), set.caption);
      // Whatever the store holds now, OK stores what the dialog shows.
      for (const TStored& setting : set.settings) SetVarString(setting.section, setting.key, "");
      form->Ok_Button->click();
    });
    EXPECT_TRUE(node->EditValue()) << set.name;
    for (const TStored& setting : set.settings)
      EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting))
          << set.name << ": " << setting.section << " " << setting.key;
  }
}

TEST_F(ContourFramesTest, cancel_after_edits_leaves_every_setting_as_stored) {
  for (const TMasterSet& set : master_sets()) {
    for (const TStored& setting : set.settings) ov_test::Store(setting);
    const std::vector<std::string> before = ov_test::Stored_Texts(set.settings);
    const auto node = master_node(set.name);
    ov_test::On_Next_Modal([](QWidget* modal) {
      // Every tab image pressed, every check box clicked, every edit typed.
      for (TPageControl* control : modal->findChildren<TPageControl*>())
        for (TTabSheet* sheet : control->Pages())
          if (sheet->TabVisible()) control->Press_At(5, control->Tab_Point(sheet, 5).y());
      // click does nothing on a disabled box, so just the enabled ones change. Boxes on pages that
      // are not in front are found too, as findChildren searches the whole tree.
      for (QCheckBox* box : modal->findChildren<QCheckBox*>()) box->click();
      for (TOptionRealEdit* edit : modal->findChildren<TOptionRealEdit*>()) edit->setText("7");
      for (TovColorButton* button : modal->findChildren<TovColorButton*>()) button->Set_Color(0x123456);
      auto* form = qobject_cast<TMaster_Form*>(modal);
      ASSERT_NE(form, nullptr);
      form->Cancel_Button->click();
    });
    EXPECT_TRUE(node->EditValue());
    EXPECT_EQ(ov_test::Stored_Texts(set.settings), before) << set.name;
  }
}

TEST_F(ContourFramesTest, tab_images_switch_layers_choose_methods_and_styles) {
  // The settings start as something other than what the presses should leave, apart from the class
  // boundaries, which must come through unchanged.
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  SetVarBool("COLORFILL", "CLASS_BASED", false);
  SetVarBool("COLORFILL", "CLASS_BASED_BOUNDARIES", true);
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
  SetVarInt("COLORFILL", "COLOR_SCHEME", 0);
  SetVarBool("COLORFILL", "SHADED_RELIEF", false);
  TMaster_Form form(nullptr);
  form.Initialize("CONTOUR_OPTIONS");
  form.show();
  TContour_Options_Frame& frame = *form.Contour_Options_Frame;
  // At 20 the press hits the image, and each image flips its own layer: lines go from on to off,
  // bands from off to on.
  ov_test::Press_Tab(frame.PC1, frame.Lines_Sheet, 20);
  ov_test::Press_Tab(frame.PC1, frame.Bands_Sheet, 20);
  TContour_Line_Options_Frame& lines = *frame.Contour_Line_Options_Frame;
  // A press right of the image only shows the page.
  ov_test::Press_Tab(lines.PC1, lines.Logarithmic_Sheet, 40);
  ov_test::Press_Tab(lines.PC1, lines.Manual_Sheet, 12);
  TColorization_Options_2D_Frame& bands = *frame.Colorization_Options_2D_Frame;
  EXPECT_EQ(bands.PC2->ActivePage(), bands.Contours_Sheet);
  // At 40 the press only brings the method page to the front. The next one, on the classification
  // image, changes the method.
  ov_test::Press_Tab(bands.PC1, bands.Method_Sheet, 40);
  ov_test::Press_Tab(bands.PC2, bands.Classification_Sheet, 10);
  TColor_Scheme_Frame& scheme = *bands.Color_Scheme_Frame;
  EXPECT_TRUE(scheme.Cycles_Sheet->TabVisible());
  EXPECT_TRUE(scheme.Shaded_Sheet->TabVisible());
  ov_test::Press_Tab(scheme.PC1, scheme.Direct_Sheet, 10);
  // The direct scheme has neither cycles nor shading.
  EXPECT_FALSE(scheme.Cycles_Sheet->TabVisible());
  EXPECT_FALSE(scheme.Shaded_Sheet->TabVisible());
  // Logical comes first because the direct scheme has hidden the shading tab, and only a scheme
  // that offers shading brings it back for the press that turns it on.
  ov_test::Press_Tab(scheme.PC1, scheme.Logical_Sheet, 10);
  ov_test::Press_Tab(scheme.PC1, scheme.Shaded_Sheet, 10);
  EXPECT_EQ(scheme.Logical_Sheet->ImageIndex(), Radio_Tab_On_Image);
  if (const char* folder = std::getenv("OV_OPTION_SCREENSHOTS")) {
    frame.PC1->SetActivePage(frame.Bands_Sheet);
    bands.PC1->SetActivePage(bands.Scheme_Sheet);
    EXPECT_TRUE(form.grab().save(QString::fromUtf8(folder) + "/contour_options.png"));
  }
  form.Ok_Button->click();
  EXPECT_FALSE(GetVarBool("CONTOURS", "INCLUDE_CONTOURS", true));
  EXPECT_TRUE(GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false));
  EXPECT_EQ(GetVarInt("CONTOURS", "CONTOURING_STYLE", 0), 4);
  EXPECT_TRUE(GetVarBool("COLORFILL", "CLASS_BASED", false));
  EXPECT_TRUE(GetVarBool("COLORFILL", "CLASS_BASED_BOUNDARIES", false));
  EXPECT_EQ(GetVarInt("COLORFILL", "COLOR_SCHEME", 0), 2);
  EXPECT_TRUE(GetVarBool("COLORFILL", "SHADED_RELIEF", false));
}

TEST_F(ContourFramesTest, script_lines_carry_switches_always_and_details_of_what_is_on) {
  // The legend settings are stored once, and a case's own settings stay in the store for the cases
  // after it. Reordering the cases or adding one in between can change what the later ones see.
  for (const TStored& setting : legend_settings) ov_test::Store(setting);
  struct TCase {
    std::string set;
    std::vector<TStored> stored;
    // True writes details even of what is switched off; false leaves them out.
    bool include_all;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    int line_count;  // -1: not checked
  };
  // The legend cases show the rule in numbers. All 23 settings are written at first; then title,
  // border, outlines, ticks and manual decimals are off, so TITLE, three line types and DECIMALS
  // go, and 23 - 5 = 18. With both layers off, CONTOUR_OPTIONS comes down to its two switches.
  const std::vector<TCase> cases = {
      {"2D_COLOR_LEGEND", {}, true, {"2D_COLOR_LEGEND TITLE", "2D_COLOR_LEGEND DECIMALS"}, {}, 23},
      {"2D_COLOR_LEGEND",
       {{"2D_COLOR_LEGEND", "PLOT_OUTLINES", TKind::Bool, "0"}, {"2D_COLOR_LEGEND", "MANUAL_DECIMALS", TKind::Bool, "0"}},
       false,
       {"2D_COLOR_LEGEND PLOT_TITLE", "2D_COLOR_LEGEND DECIMATION"},
       {"2D_COLOR_LEGEND TITLE", "2D_COLOR_LEGEND BORDER_LTYPE", "2D_COLOR_LEGEND DECIMALS"},
       18},
      // Contours as method: no boundary lines though the box is checked;
      // the legend's layout though the legend is off.
      {"COLORIZATION_OPTIONS_2D",
       {{"COLORFILL", "CLASS_BASED", TKind::Bool, "0"},
        {"COLORFILL", "CLASS_BASED_BOUNDARIES", TKind::Bool, "1"},
        {"2D_COLOR_LEGEND", "ACTIVE", TKind::Bool, "0"},
        {"COLORFILL", "COLOR_SCHEME", TKind::Int, "3"}},
       false,
       {"COLORFILL CLASS_BASED", "2D_COLOR_LEGEND WIDTH", "2D_COLOR_LEGEND ACTIVE", "TABLES COLORFILL_TABLE"},
       {"COLORFILL CLASS_BASED_BOUNDARIES", "COLORFILL MIN_COLOR", "COLORFILL CYCLES"},
       -1},
      {"CONTOUR_LINE_OPTIONS",
       {{"CONTOURS", "CONTOURING_STYLE", TKind::Int, "3"}, {"CONTOURS", "INCLUDE_LABELS", TKind::Bool, "0"}},
       false,
       {"TABLES CONTOUR_LINE_TABLE", "CONTOURS INCLUDE_LABELS"},
       {"CONTOURS CONFIRM", "CONTOURS LOGARITHMIC_SUBDIVISIONS", "CONTOURS CONTOUR_INTERVAL", "CONTOURS FONT_COLOR",
        "CONTOURS LABEL_DECIMALS"},
       -1},
      {"CONTOUR_LINE_OPTIONS",
       {{"CONTOURS", "CONTOURING_STYLE", TKind::Int, "4"}},
       false,
       {"CONTOURS CONTOUR_INTERVAL", "CONTOURS LABELING_INTERVAL"},
       {"CONTOURS CONFIRM", "TABLES CONTOUR_LINE_TABLE"},
       -1},
      {"CONTOUR_OPTIONS",
       {{"CONTOURS", "INCLUDE_CONTOURS", TKind::Bool, "0"}, {"COLORFILL", "INCLUDE_COLORFILL", TKind::Bool, "0"}},
       false,
       {"CONTOURS INCLUDE_CONTOURS", "COLORFILL INCLUDE_COLORFILL"},
       {},
       2},
      // The 3D scheme never offers shading, yet lists it.
      {"COLOR_SCHEME_3D",
       {{"COLORFILL_3D", "COLOR_SCHEME", TKind::Int, "2"}},
       false,
       {"COLORFILL_3D SHADED_RELIEF", "COLORFILL_3D FALSE_COLOR"},
       {"COLORFILL_3D CYCLES", "COLORFILL_3D MIN_COLOR"},
       -1},
      {"NO_SUCH_SET", {}, true, {}, {}, 0},
      {"contour_options", {}, true, {}, {}, 0},
  };
  for (const TCase& test : cases) {
    for (const TStored& setting : test.stored) ov_test::Store(setting);
    std::vector<std::string> lines;
    // An unknown set name gives true and no lines, as the last two cases show. Names are matched
    // with case, so contour_options is not CONTOUR_OPTIONS.
    EXPECT_TRUE(Master_Options_OCL_Commands(test.set, lines, test.include_all));
    const std::vector<std::string> keys = ov_test::Define_Keys(lines);
    for (const std::string& key : test.present)
      EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << test.set << " lacks " << key;
    for (const std::string& key : test.absent)
      EXPECT_EQ(std::find(keys.begin(), keys.end(), key), keys.end()) << test.set << " has " << key;
    if (test.line_count >= 0) {
      EXPECT_EQ(static_cast<int>(lines.size()), test.line_count) << test.set;
    }
  }
  // The contour table's line names what the button shows, saved or not;
  // a colour table never stored shows as undefined.
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 3);
  SetVarString("TABLES", "COLORFILL_TABLE", "");
  SetVarInt("COLORFILL", "COLOR_SCHEME", 3);
  TMaster_Form form(nullptr);
  form.Initialize("CONTOUR_OPTIONS");
  // The new name is set on the button and not stored, so Benches in the script line can come only
  // from the control.
  form.Contour_Options_Frame->Contour_Line_Options_Frame->Contour_Table->setText("Benches");
  std::vector<std::string> lines;
  form.Save_OCL(lines, true);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "DEFINE: TABLES           CONTOUR_LINE_TABLE         Benches"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "DEFINE: TABLES           COLORFILL_TABLE            undefined"),
            lines.end());
}

TEST_F(ContourFramesTest, a_scheme_without_a_tab_shows_none_and_is_stored_unchanged) {
  // Scheme 5 belongs to none of the five tabs, so no tab gets the on image. With no choice made,
  // OK has to write 5 back instead of the number of some tab.
  SetVarInt("COLORFILL_3D", "COLOR_SCHEME", 5);
  TMaster_Form form(nullptr);
  form.Initialize("COLOR_SCHEME_3D");
  TColor_Scheme_Frame& frame = *form.Color_Scheme_Frame;
  for (TTabSheet* sheet : {frame.Two_Colors_Sheet, frame.Three_Colors_Sheet, frame.Logical_Sheet, frame.Custom_Sheet,
                           frame.Direct_Sheet})
    EXPECT_EQ(sheet->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_FALSE(frame.Shaded_Sheet->TabVisible());
  form.accept();
  EXPECT_EQ(GetVarInt("COLORFILL_3D", "COLOR_SCHEME", 0), 5);
}

TEST_F(ContourFramesTest, the_colour_scheme_dialog_edits_the_callers_values_only_on_ok) {
  // The project's colour table, as the database side hands it over.
  Set_Load_MinMaxColor_Array([](const std::string& name, bool, TColorfill_Array& colors) {
    // The array is filled for Grades alone, so three colours in the frame show that the dialog
    // asked for the table by the name it was given.
    if (name == "Grades") colors = {{0, 1, 255}, {1, 2, 65280}, {2, 3, 16711680}};
  });
  for (const bool ok : {false, true}) {
    std::int32_t scheme = 0, cycles = 2, angle = 45, intensity = 30;
    TColor min = 0xC0C0C0, max = 0xFFFFFF, low = 1, mid = 2, high = 3, true_color = 255, false_color = 0;
    std::string table = "Grades";
    bool shaded = false;
    ov_test::On_Next_Modal([ok](QWidget* modal) {
      auto* dialog = qobject_cast<TCopsForm*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Color Scheme");
      TColor_Scheme_Frame& frame = *dialog->Frame;
      // Shading is withheld by the caller.
      EXPECT_FALSE(frame.Shaded_Sheet->TabVisible());
      EXPECT_EQ(frame.colors.size(), 3u);
      frame.PC1->Press_At(5, frame.PC1->Tab_Point(frame.Three_Colors_Sheet, 5).y());
      frame.Mmm_Mid_Button->Set_Color(0x00FFFF);
      frame.Cycles_Edit->setValue(4);
      (ok ? dialog->OkButton : dialog->CancelButton)->click();
    });
    // The values are passed by reference and change only after OK; the function returns whether OK
    // was pressed. The last argument, true, withholds shading.
    EXPECT_EQ(Edit_Color_Scheme(scheme, min, max, low, mid, high, true_color, false_color, cycles, table, shaded,
                                angle, intensity, true),
              ok);
    EXPECT_EQ(scheme, ok ? 1 : 0);
    EXPECT_EQ(mid, ok ? 0x00FFFF : 2);
    EXPECT_EQ(cycles, ok ? 4 : 2);
    EXPECT_EQ(min, 0xC0C0C0);
    EXPECT_EQ(table, "Grades");
  }
  // The stored scheme without a window.
  for (const TStored& setting : scheme_settings("COLORFILL_3D")) ov_test::Store(setting);
  std::int32_t scheme = 0, cycles = 0;
  TColor min = 0, max = 0, low = 0, mid = 0, high = 0, true_color = 0, false_color = 0;
  std::string table;
  SetVarString("TABLES", "COLORFILL_TABLE_3D", "Assays");
  // True selects the 3D settings: the scheme and colours come from COLORFILL_3D and the table's
  // name from COLORFILL_TABLE_3D under TABLES. The results are thus the values given by
  // scheme_settings, with 1, 65535 and 3 among them.
  Read_Colorfill_Options(true, scheme, min, max, low, mid, high, true_color, false_color, cycles, table);
  EXPECT_EQ(scheme, 1);
  EXPECT_EQ(mid, 65535);
  EXPECT_EQ(cycles, 3);
  EXPECT_EQ(table, "Assays");
  // The loader is global as well, so it is removed for the tests that follow.
  Set_Load_MinMaxColor_Array(nullptr);
}

TEST_F(ContourFramesTest, the_legend_frame_keeps_hidden_line_types_and_its_limits) {
  for (const TStored& setting : legend_settings) ov_test::Store(setting);
  // The frame works without the master form, provided that Initialize loads the settings before
  // use and Save is called to store them.
  TColor_Legend_2D_Frame frame(nullptr);
  frame.Initialize();
  frame.show();
  EXPECT_FALSE(frame.Title->isEnabled());
  EXPECT_TRUE(frame.Border_Sample->isHidden());
  // PLOT_BORDER is stored as 0, which hides the line sample. The click turns the border on and
  // shows the sample, and Save then writes the stored line type unchanged: being hidden has not
  // cost the frame its value.
  frame.Plot_Border->click();
  EXPECT_FALSE(frame.Border_Sample->isHidden());
  frame.Save();
  EXPECT_EQ(GetVarString("2D_COLOR_LEGEND", "BORDER_LTYPE", ""), "DASH/2/255");
  EXPECT_EQ(frame.DecimateEd->minimum(), 1);
  EXPECT_EQ(frame.Decimals->maximum(), 10);
}

}  // namespace
