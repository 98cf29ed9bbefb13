/*
 * Checks the colour arithmetic against fixed values, then the colour picker with a fake in place
 * of the real dialog. The spectrum and HSV tests need no fixture because they call plain
 * functions. The picker test steers the fake through file-level variables, and follows a custom
 * colour from the dialog into the saved file and back through Load_Custom_Colors.
 */
#include <gtest/gtest.h>

#include "graphics_fixture.h"
#include "graphics_tables/color_helpers.h"

using ov_test::GraphicsTest;
using ov_test::read_file;

TEST(color_helpers, spectrum_ramp_runs_magenta_to_red_with_black_for_no_data) {
  struct TCase {
    double value, min, range;
    TColor expected;
  };
  // The ramp has five stretches of 256 steps, 0 to 1279. Halfway, 639 = 2 * 256 + 127 falls in the
  // third stretch, where green is full and blue has dropped to 255 - 127 = 128. At 319 = 256 + 63
  // green has risen to 63.
  const std::vector<TCase> cases{
      {0, 0, 10, RGB_Color(255, 0, 255)},  // at the minimum
      {5, 0, 10, RGB_Color(0, 255, 128)},  // d = 639, e = 127
      {10, 0, 10, RGB_Color(255, 0, 0)},   // d = 1279, e = 255
      {-0.001, 0, 10, RGB_Color(255, 0, 255)},
      {-100, 0, 10, RGB_Color(255, 0, 0)},  // more than 7.8 ranges below
      {20, 0, 10, RGB_Color(255, 0, 0)},
      {2.5, 0, 10, RGB_Color(0, 63, 255)},  // d = 319: blue to cyan
      {7, 1, 0, 0},                         // no range
      {-1E27, 0, 10, 0},                    // no data
  };
  for (const TCase& c : cases) EXPECT_EQ(Spectrum_Color(c.value, c.min, c.range), c.expected) << c.value;
}

TEST(color_helpers, hsv_conversions_and_adjustments) {
  // The three outputs are shared by the cases, so the grey one proves that hue and saturation are
  // really written: the case before it leaves 330 and 255 behind, and grey must set both to 0.
  int hue = 0, saturation = 0, value = 0;
  struct TCase {
    TColor color;
    int hue, saturation, value;
  };
  for (const TCase& c : std::vector<TCase>{{RGB_Color(0, 0, 255), 240, 255, 255},
                                           {RGB_Color(255, 0, 0), 0, 255, 255},
                                           {RGB_Color(255, 0, 128), 330, 255, 255},
                                           {RGB_Color(100, 100, 100), 0, 0, 100},
                                           {RGB_Color(0, 128, 64), 150, 255, 128}}) {
    Color_To_HSV(c.color, hue, saturation, value);
    EXPECT_EQ(hue, c.hue) << c.color;
    EXPECT_EQ(saturation, c.saturation) << c.color;
    EXPECT_EQ(value, c.value) << c.color;
    // Converts back from the expected numbers, not the computed ones, so an error in one direction
    // cannot hide an error in the other.
    EXPECT_EQ(HSV_To_Color(c.hue, static_cast<std::uint8_t>(c.saturation), static_cast<std::uint8_t>(c.value)), c.color)
        << c.color;
  }
  // A negative hue is not wrapped round to 300; it gives black.
  EXPECT_EQ(HSV_To_Color(-60, 255, 255), 0);
  // Channels shift separately and stop at the limits: 250 + 10 is held at 255, and in the next
  // check 10 - 20 at 0.
  EXPECT_EQ(Shift_Color_Brightness(RGB_Color(250, 10, 128), 10), RGB_Color(255, 20, 138));
  EXPECT_EQ(Shift_Color_Brightness(RGB_Color(250, 10, 128), -20), RGB_Color(230, 0, 108));
  EXPECT_EQ(Lighten_Color(0), RGB_Color(127, 127, 127));
  // The threshold lies between 128 and 129: a channel of 128 turns to 255, one of 129 to 0.
  EXPECT_EQ(Contrasting_Color(RGB_Color(128, 129, 0)), RGB_Color(255, 0, 255));
  EXPECT_EQ(Color_To_RGB(static_cast<TColor>(0x80000005)), 5);
  // Removing the saturation keeps the HSV value of 255, so pure blue becomes white and not grey.
  EXPECT_EQ(Scale_Color_Saturation(RGB_Color(0, 0, 255), 0), RGB_Color(255, 255, 255));
  // The colours are random, so a number of draws is needed to give the upper bound of each channel
  // a real trial.
  for (int i = 0; i < 50; ++i) {
    const TColor random = Random_Color();
    EXPECT_LT(Red_Of(random), 255);
    EXPECT_LT(Green_Of(random), 255);
    EXPECT_LT(Blue_Of(random), 255);
  }
}

namespace {
TColor dialog_answer = 0;
bool dialog_accepts = false;
TColor dialog_start = -1;
// Touches the custom colours and the chosen colour just when it accepts; a cancelled dialog leaves
// both as they were.
bool Fake_Color_Dialog(TColor start, TCustomColors& custom, TColor& chosen) {
  dialog_start = start;
  if (!dialog_accepts) return false;
  custom[1] = RGB_Color(1, 2, 3);
  chosen = dialog_answer;
  return true;
}
}  // namespace

TEST_F(GraphicsTest, the_colour_picker_keeps_custom_colours_and_answers_system_colours_as_black) {
  Set_Color_Dialog_Face(&Fake_Color_Dialog);
  const std::string file_name = Custom_Colors_File_Name();
  dialog_accepts = false;
  EXPECT_EQ(Pick_Custom_Color(static_cast<TColor>(0x80000005)), 0);  // cancelled system colour
  EXPECT_EQ(Pick_Custom_Color(RGB_Color(9, 9, 9)), RGB_Color(9, 9, 9));
  dialog_accepts = true;
  dialog_answer = RGB_Color(200, 100, 50);
  EXPECT_EQ(Pick_Custom_Color(0), RGB_Color(200, 100, 50));
  Set_Color_Dialog_Face(nullptr);
  const std::string saved = read_file(file_name);
  // Custom colours are written red first under letters, A for entry 0 and B for entry 1. Each line
  // takes 7 + 6 + 2 = 15 characters, so 30 cover the first two.
  EXPECT_EQ(saved.substr(0, 30), "ColorA=FFFFFF\r\nColorB=010203\r\n");
  const TCustomColors loaded = Load_Custom_Colors(file_name);
  EXPECT_EQ(loaded[1], RGB_Color(1, 2, 3));
  // An entry the dialog did not touch comes back white.
  EXPECT_EQ(loaded[15], RGB_Color(255, 255, 255));
}
