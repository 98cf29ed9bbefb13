/*
 * Tests the palette form in two ways: by calling accept directly on a form that is not shown, to
 * see which ranges it refuses, and by running the modal dialog with queued actions. The second
 * test first stores settings, which the form reads when it opens; OK then writes the choice both
 * to the caller's variables and back to the settings. A final cancelled run checks that the
 * caller's scheme stays as it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "graphics_fixture.h"
#include "graphics_tables/ui/palette_maker.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;

namespace {

// Has to be called before the dialog opens: the action waits in the event queue until the modal
// loop picks it up, and it must close the form or the dialog call would not return.
void When_Shown(std::function<void(TColorMakerForm&)> act) {
  QTimer::singleShot(0, [act] {
    auto* form = qobject_cast<TColorMakerForm*>(QApplication::activeModalWidget());
    if (form) act(*form);
  });
}

}  // namespace

TEST_F(GraphicsTest, the_palette_maker_refuses_ranges_that_make_no_table) {
  TColorMakerForm form;
  struct TCase {
    const char *minimum, *maximum, *increment, *message;
  };
  for (const TCase& c :
       std::vector<TCase>{{"10", "10", "1", "Z-Range Minimum and Maximum are the same"},
                          {"0", "5", "8", "Z-Range Increment (8.00) is larger than the range of values (5.00)"},
                          {"0", "5", "0", "Z-Range Increment cannot be zero"}}) {
    // Each refusal must add exactly one message, so those of the previous case are removed first.
    messages.requests.clear();
    form.z_minimum->setText(c.minimum);
    form.z_maximum->setText(c.maximum);
    form.z_increment->setText(c.increment);
    form.accept();
    ASSERT_EQ(messages.requests.size(), 1u) << c.message;
    EXPECT_EQ(messages.requests[0].text, c.message);
    EXPECT_EQ(messages.requests[0].kind, TMessageKind::Error);
    // A fresh dialog already has this result, and a successful accept would change it, so it shows
    // that the form refused to close.
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
}

TEST_F(GraphicsTest, the_palette_maker_returns_and_stores_the_choice) {
  // Scheme 1 is the three-colour ramp, so the form opens with that button checked, the middle
  // colour shown and the two-colour control hidden.
  SetVarInt("COLORFILL", "COLOR_SCHEME", 1);
  SetVarInt("COLORFILL", "MMM_MIN_COLOR", 0xFF0000);
  SetVarInt("COLORFILL", "MMM_MID_COLOR", 0x00FF00);
  SetVarInt("COLORFILL", "MMM_MAX_COLOR", 0x0000FF);
  SetVarInt("COLORFILL", "CYCLES", 2);
  When_Shown([](TColorMakerForm& form) {
    EXPECT_EQ(form.windowTitle(), "Palettes");
    EXPECT_TRUE(form.MinMidMax->isChecked());
    EXPECT_TRUE(form.MinColor->isHidden());
    EXPECT_FALSE(form.mmm_mid->isHidden());
    EXPECT_EQ(form.color_cycles->value(), 2);
    // The three-colour preview starts blue, passes green and ends red, twice.
    const QImage preview = form.mmm_image->pixmap().toImage();
    EXPECT_EQ(pixel_color(preview, 0, 5), 0x000000);    // frame
    // Blue is the high byte. The ramp may already have moved slightly towards green in this
    // column, so just that byte is compared.
    EXPECT_EQ(pixel_color(preview, 1, 5) >> 16, 0xFF);  // nearly pure blue
    // Two cycles of 100 pixels each: columns 1 and 101 sit at the same place in their cycles, and
    // 50 and 150 are the middles.
    EXPECT_EQ(pixel_color(preview, 1, 5), pixel_color(preview, 101, 5));
    EXPECT_EQ(pixel_color(preview, 50, 5), 0x00FF00);
    EXPECT_EQ(pixel_color(preview, 150, 5), 0x00FF00);
    // The range falls from 10 to 0 while the increment is positive. The form accepts this and
    // returns 0 to 10 with the increment still 1.
    form.z_minimum->setText("10");
    form.z_maximum->setText("0");
    form.z_increment->setText("1");
    form.OkButton->click();
  });
  double z_min = 0, z_max = 0, z_increment = 0;
  // None of the expected results is -1, so an output the dialog failed to write would be noticed.
  std::int32_t scheme = -1, min_color = -1, mid_color = -1, max_color = -1, cycles = -1;
  ASSERT_TRUE(Palette_Maker_Dialog(z_min, z_max, z_increment, scheme, min_color, mid_color, max_color, cycles));
  // The increment's sign disagreed with the range: the range texts were swapped.
  EXPECT_DOUBLE_EQ(z_min, 0);
  EXPECT_DOUBLE_EQ(z_max, 10);
  EXPECT_DOUBLE_EQ(z_increment, 1);
  EXPECT_EQ(scheme, 1);
  EXPECT_EQ(min_color, 0xFF0000);
  EXPECT_EQ(mid_color, 0x00FF00);
  EXPECT_EQ(max_color, 0x0000FF);
  EXPECT_EQ(cycles, 2);
  // The default of -1 would come back if OK had not stored the value.
  EXPECT_DOUBLE_EQ(GetVarFloat("GENERAL", "COLORFILL_Z_MAX", -1), 10);
  EXPECT_EQ(GetVarInt("COLORFILL", "COLOR_SCHEME", -1), 1);

  When_Shown([](TColorMakerForm& form) {
    // Changes the scheme before cancelling, so the check at the end would catch a choice that
    // leaked through.
    form.MinMax->setChecked(true);
    form.CancelButton->click();
  });
  EXPECT_FALSE(Palette_Maker_Dialog(z_min, z_max, z_increment, scheme, min_color, mid_color, max_color, cycles));
  EXPECT_EQ(scheme, 1);
}
