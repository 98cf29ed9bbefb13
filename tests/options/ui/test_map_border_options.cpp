/*
 * Checks the map border options dialog against one table of BORDER settings, stored before a form
 * is built because the form loads its controls during construction. OK writes the controls back
 * and Cancel writes nothing, while the script writer works from the stored settings without a
 * form. The preview is tested by reading pixels from the picture the form draws. Tests that need
 * other values overwrite single settings after storing the table.
 */
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "graphics_tables/ui/color_button.h"
#include "commands/special_menu_node.h"
#include "options/ui/map_border_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

class MapBorderOptionsTest : public ov_test::OptionSettingsTest {};

// One row per setting: section, key, value kind and stored text. A setting added to the dialog
// needs a row here, and the script line counts of 45 and 36 further down change with it.
const std::vector<TStored> border_settings = {
    {"BORDER", "DIMENSIONING", TKind::Int, "3"},
    {"BORDER", "X_MIN", TKind::Real, "1000.5"},
    {"BORDER", "X_MAX", TKind::Real, "2500.25"},
    {"BORDER", "Y_MIN", TKind::Real, "-300"},
    {"BORDER", "Y_MAX", TKind::Real, "700.125"},
    {"BORDER", "HORZ_MARGIN", TKind::Real, "2.5"},
    {"BORDER", "VERT_MARGIN", TKind::Real, "1.25"},
    {"BORDER", "MANUAL_INTERVALS", TKind::Bool, "1"},
    {"BORDER", "X_MINOR", TKind::Real, "50"},
    {"BORDER", "X_MAJOR", TKind::Real, "250"},
    {"BORDER", "Y_MINOR", TKind::Real, "25"},
    {"BORDER", "Y_MAJOR", TKind::Real, "125"},
    {"BORDER", "PLOT_WESTERN_TITLE", TKind::Bool, "1"},
    {"BORDER", "WESTERN_TITLE", TKind::Text, "North (m)"},
    {"BORDER", "PLOT_EASTERN_TITLE", TKind::Bool, "1"},
    {"BORDER", "EASTERN_TITLE", TKind::Text, "Northing East"},
    {"BORDER", "PLOT_SOUTHERN_TITLE", TKind::Bool, "0"},
    {"BORDER", "SOUTHERN_TITLE", TKind::Text, "East (m)"},
    {"BORDER", "PLOT_NORTHERN_TITLE", TKind::Bool, "1"},
    {"BORDER", "NORTHERN_TITLE", TKind::Text, "Top"},
    {"BORDER", "TITLE_SIZE", TKind::Real, "3.5"},
    {"BORDER", "TITLE_COLOR", TKind::Int, "255"},
    {"BORDER", "PLOT_WESTERN_LABELS", TKind::Bool, "0"},
    {"BORDER", "PLOT_EASTERN_LABELS", TKind::Bool, "1"},
    {"BORDER", "PLOT_SOUTHERN_LABELS", TKind::Bool, "0"},
    {"BORDER", "PLOT_NORTHERN_LABELS", TKind::Bool, "1"},
    {"BORDER", "TICK_LABEL_SIZE", TKind::Real, "1.75"},
    {"BORDER", "LABEL_COLOR", TKind::Int, "65280"},
    {"BORDER", "AUTOMATIC_DECIMALS", TKind::Bool, "0"},
    {"BORDER", "DECIMAL_PLACES", TKind::Int, "3"},
    {"BORDER", "PLOT_WEST_AXIS", TKind::Bool, "0"},
    {"BORDER", "PLOT_EAST_AXIS", TKind::Bool, "1"},
    {"BORDER", "PLOT_SOUTH_AXIS", TKind::Bool, "0"},
    {"BORDER", "PLOT_NORTH_AXIS", TKind::Bool, "1"},
    {"BORDER", "BORDER_LTYPE", TKind::Text, "DASH/2/255"},
    {"BORDER", "TICK_STYLE", TKind::Int, "3"},
    {"BORDER", "TICK_SIZE", TKind::Real, "1.5"},
    {"BORDER", "HORIZONTAL_DIVIDERS", TKind::Bool, "1"},
    {"BORDER", "VERTICAL_DIVIDERS", TKind::Bool, "0"},
    {"BORDER", "HORIZONTAL_MAJOR_LTYPE", TKind::Text, "SOLID/3/16711680"},
    {"BORDER", "HORIZONTAL_MINOR_LTYPE", TKind::Text, "DOT/1/8421504"},
    {"BORDER", "VERTICAL_MAJOR_LTYPE", TKind::Text, "DASHDOT/2/0"},
    {"BORDER", "VERTICAL_MINOR_LTYPE", TKind::Text, "DOT/1/255"},
    {"BORDER", "PLOT_PERIMETER", TKind::Bool, "1"},
    {"BORDER", "PERIMETER_LTYPE", TKind::Text, "SOLID/4/32768"},
};

void store_border_settings() {
  for (const TStored& setting : border_settings) ov_test::Store(setting);
}

TEST_F(MapBorderOptionsTest, ok_stores_every_setting_and_cancel_none) {
  store_border_settings();
  {
    TMapBorderForm form(nullptr);
    EXPECT_TRUE(form.Manual_Dimensions->isChecked());
    EXPECT_EQ(form.Dimension_Pages->currentIndex(), 2);
    EXPECT_EQ(form.X_Min->Value(), 1000.5);
    EXPECT_TRUE(form.Tick_Both->isChecked());
    EXPECT_EQ(form.axis_ltype.AsString(), "DASH/2/255");
    EXPECT_EQ(form.Title_Color->Color(), 255);
    // The setting says automatic and the button says manual, so a stored 0 checks it.
    EXPECT_TRUE(form.Manual_Decimals->isChecked());
    // The form holds its own copy by now. With the stored texts emptied, a setting that OK fails
    // to write cannot pass on its old value.
    for (const TStored& setting : border_settings) SetVarString(setting.section, setting.key, "");
    form.OkButton->click();
  }
  for (const TStored& setting : border_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;

  const std::vector<std::string> before = ov_test::Stored_Texts(border_settings);
  TMapBorderForm form(nullptr);
  // An axis box, a radio button, a line type and a text are changed, so a write of one of them on
  // Cancel would show in the comparison.
  form.West_Axis->click();
  form.Tick_None->click();
  form.perimeter_ltype.SetLine("DOT/1/0");
  form.West_Title->setText("changed");
  form.CancelButton->click();
  EXPECT_EQ(ov_test::Stored_Texts(border_settings), before);
}

TEST_F(MapBorderOptionsTest, script_lines_leave_out_the_manual_values_that_are_off) {
  store_border_settings();
  SetVarInt("BORDER", "DIMENSIONING", 2);
  SetVarBool("BORDER", "MANUAL_INTERVALS", false);
  SetVarBool("BORDER", "AUTOMATIC_DECIMALS", true);
  std::vector<std::string> lines;
  ASSERT_TRUE(Border_Options_OCL_Commands(lines, false));
  std::vector<std::string> keys = ov_test::Define_Keys(lines);
  // Each of the three switches drops what depends on it: 2 is not manual, so the four extents go,
  // then the four intervals and the decimal places. 45 - 4 - 4 - 1 leaves 36.
  EXPECT_EQ(keys.size(), 36u);
  EXPECT_EQ(keys.front(), "BORDER DIMENSIONING");
  EXPECT_EQ(keys[1], "BORDER HORZ_MARGIN");
  for (const char* key : {"BORDER X_MIN", "BORDER X_MINOR", "BORDER DECIMAL_PLACES"})
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
  EXPECT_EQ(keys.back(), "BORDER PERIMETER_LTYPE");
  EXPECT_EQ(lines.back(), "DEFINE: BORDER           PERIMETER_LTYPE            SOLID/4/32768");
  lines.clear();
  Border_Options_OCL_Commands(lines, true);
  // Asked for everything, the writer ignores the switches and gives one line per table row.
  EXPECT_EQ(lines.size(), 45u);
  // The option tree's node writes the same lines after its caption.
  Install_Map_Border_Dialog();
  EXPECT_TRUE(Special_Options_Form_Registered("MAP_BORDER"));
  // The dialog was registered by name, outside the objects of this test, so the entry is set back
  // to null before the test ends.
  Register_Special_Options_Form("MAP_BORDER", nullptr);
}

TEST_F(MapBorderOptionsTest, stored_values_out_of_range_check_nothing_and_ok_stores_3) {
  SetVarInt("BORDER", "DIMENSIONING", 7);
  SetVarInt("BORDER", "TICK_STYLE", -1);
  SetVarBool("BORDER", "AUTOMATIC_DECIMALS", true);
  TMapBorderForm form(nullptr);
  // A Qt radio group may have no button checked until one is set, and 7 and -1 match none of them.
  for (QRadioButton* button : {form.Output_Dimensions, form.Automatic_Dimensions, form.Manual_Dimensions,
                               form.Tick_None, form.Tick_Inside, form.Tick_Outside, form.Tick_Both})
    EXPECT_FALSE(button->isChecked()) << button->text().toStdString();
  EXPECT_FALSE(form.Manual_Decimals->isChecked());
  EXPECT_TRUE(form.Decimals_Panel->isHidden());
  form.accept();
  // With no button checked both groups store 3, so the values out of range do not survive an OK.
  EXPECT_EQ(GetVarInt("BORDER", "DIMENSIONING", 0), 3);
  EXPECT_EQ(GetVarInt("BORDER", "TICK_STYLE", 0), 3);
}

TEST_F(MapBorderOptionsTest, the_preview_draws_ticks_where_the_style_puts_them) {
  store_border_settings();
  // The west axis is on with a solid line, and the perimeter and dividers are off, so the pixels
  // sampled beside the axis show only its ticks.
  SetVarBool("BORDER", "PLOT_WEST_AXIS", true);
  SetVarString("BORDER", "BORDER_LTYPE", "SOLID/1/0");
  SetVarBool("BORDER", "PLOT_PERIMETER", false);
  SetVarBool("BORDER", "HORIZONTAL_DIVIDERS", false);
  SetVarBool("BORDER", "VERTICAL_DIVIDERS", false);
  // A minor tick of the west axis at y = 206, x = 100 (clear of the
  // labels): outside it reaches x = 95, inside x = 105.
  auto ink_at = [](TMapBorderForm& form, double x, double y) {
    const QImage image = form.Image->pixmap().toImage();
    const QColor colour = image.pixelColor(form.C.x_local(x), form.C.y_local(y));
    return colour != QColor(Qt::white);
  };
  SetVarInt("BORDER", "TICK_STYLE", 2);
  TMapBorderForm outside(nullptr);
  EXPECT_TRUE(outside.Tick_Outside->isChecked());
  EXPECT_FALSE(outside.Tick_Inside->isChecked() || outside.Tick_Both->isChecked() || outside.Tick_None->isChecked());
  // 97 lies between 95 and 100, on an outside tick only; 103 lies between 100 and 105, on an
  // inside tick only.
  EXPECT_TRUE(ink_at(outside, 97, 206));
  EXPECT_FALSE(ink_at(outside, 103, 206));
  outside.Tick_Inside->click();
  EXPECT_EQ(outside.Tick_Style(), 1);
  EXPECT_FALSE(ink_at(outside, 97, 206));
  EXPECT_TRUE(ink_at(outside, 103, 206));
  // The perimeter box sits lower-left of a perimeter drawn wider with outside ticks.
  outside.Tick_Both->click();
  const int both_y = outside.Perimeter->y();
  outside.Tick_Inside->click();
  // Widget y grows downward, so a smaller y means that the box has moved up with the perimeter.
  EXPECT_LT(outside.Perimeter->y(), both_y);
  // The manual extents page follows the dimension buttons.
  outside.Output_Dimensions->click();
  EXPECT_EQ(outside.Dimension_Pages->currentIndex(), 0);
  outside.Automatic_Dimensions->click();
  EXPECT_EQ(outside.Dimension_Pages->currentIndex(), 1);
}

}  // namespace
