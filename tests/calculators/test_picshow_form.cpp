// The picture-show window driven offscreen: navigation, playing once, in
// reverse and until Stop, the display choices and the settings it keeps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "calculators/ui/picshow_form.h"
#include "commands/settings_fixture.h"

namespace {

namespace fs = std::filesystem;

class PicShowFormTest : public ov_test::SettingsTest {
 protected:
  // Writes three 20 x 10 pictures, red, green and blue, so that one pixel tells which of them is
  // shown. PNG is lossless, which lets the colours be compared exactly. Calling it again in the
  // same test overwrites the same files.
  std::vector<std::string> pictures() {
    std::vector<std::string> files;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int k = 0; k < 3; ++k) {
      QImage image(20, 10, QImage::Format_RGB32);
      image.fill(colors[k]);
      files.push_back((project / ("p" + std::to_string(k) + ".png")).string());
      EXPECT_TRUE(image.save(QString::fromStdString(files.back())));
    }
    return files;
  }
};

TEST_F(PicShowFormTest, navigation_is_clamped_and_play_runs_once_forwards_or_backwards) {
  // Set before the form is built, because the form takes its starting choices from the settings.
  // With no delay and no loop, Play comes back after one quick pass.
  SetVarInt("PICSHOW", "DELAY", 0);
  SetVarBool("PICSHOW", "LOOP", false);
  const std::vector<std::string> files = pictures();
  TPicShowForm form(files);
  form.show();
  EXPECT_EQ(form.Image_Number(), 0);
  EXPECT_EQ(form.windowTitle().toStdString(), files[0]);
  form.End_Button->click();
  EXPECT_EQ(form.Image_Number(), 2);
  form.Next_Button->click();
  // Next on the last picture stays there; it does not wrap round to the first.
  EXPECT_EQ(form.Image_Number(), 2);
  form.Back_Button->click();
  EXPECT_EQ(form.Image_Number(), 1);
  form.Reset_Button->click();
  form.Back_Button->click();
  EXPECT_EQ(form.Image_Number(), 0);
  EXPECT_EQ(form.Image->Picture().pixelColor(0, 0), QColor(Qt::red));

  form.Play_Button->click();  // returns when the show is over
  EXPECT_FALSE(form.Playing());
  EXPECT_EQ(form.Image_Number(), 2) << "one pass, stopped on the last";
  EXPECT_EQ(form.Image->Picture().pixelColor(0, 0), QColor(Qt::blue));
  // Starts from picture 2, where Play left off, and runs down to 0.
  form.Reverse_Button->click();
  EXPECT_EQ(form.Image_Number(), 0);
}

TEST_F(PicShowFormTest, stop_during_a_looping_show_keeps_the_picture_and_clears_itself) {
  SetVarInt("PICSHOW", "DELAY", 30);
  SetVarBool("PICSHOW", "LOOP", true);
  TPicShowForm form(pictures());
  form.show();
  int shown_at_stop = -1;
  // Play's click does not return while the show loops, so Stop has to come from a timer started
  // beforehand, which fires while the show waits between pictures. At 30 ms a picture, 200 ms is
  // nominally enough for more than one pass of the three.
  QTimer::singleShot(200, &form, [&] {
    // Noted before Stop is clicked, so the later comparison fails if the show moves on by even one
    // picture.
    shown_at_stop = form.Image_Number();
    form.Stop_Button->click();
  });
  form.Play_Button->click();  // loops until Stop
  EXPECT_FALSE(form.Playing());
  EXPECT_EQ(form.Image_Number(), shown_at_stop);
  // The next Play is not stopped by the old request.
  form.Loop->setChecked(false);
  form.Delay->setValue(0);
  form.Reset_Button->click();
  form.Play_Button->click();
  // A stop request left over from the first show would end this pass before it reached the last
  // picture.
  EXPECT_EQ(form.Image_Number(), 2);
}

TEST_F(PicShowFormTest, autofit_proportion_and_transparency_decide_what_the_panel_shows) {
  TPicShowForm form(pictures());
  form.setWindowState(Qt::WindowNoState);
  form.resize(500, 400);
  form.show();
  form.Transparent->setChecked(false);
  form.AutoFit->setChecked(false);
  form.X_Equals_Y->setChecked(true);
  // Without autofit the picture keeps its own 20 x 10 pixels, whatever the size of the panel.
  EXPECT_EQ(form.Image->Picture_Rect().size(), QSize(20, 10));
  form.AutoFit->setChecked(true);
  const QSize room = form.Image->size();
  const QRect fitted = form.Image->Picture_Rect();
  EXPECT_EQ(fitted.width(), room.width());
  // The picture is twice as wide as high, so at the panel's full width its height is half of that;
  // the tolerance of 1 allows for rounding.
  EXPECT_NEAR(fitted.height(), room.width() / 2, 1);
  form.X_Equals_Y->setChecked(false);
  // With the proportion given up, the picture is stretched over the whole panel.
  EXPECT_EQ(form.Image->Picture_Rect(), QRect(QPoint(0, 0), room));

  // A one-coloured picture made transparent leaves only the background.
  form.Background_Color->setCurrentText("Yellow");
  const QPoint middle = form.Image->Picture_Rect().center();
  EXPECT_EQ(form.Image->grab().toImage().pixelColor(middle), QColor(Qt::red));
  // All the picture's pixels have the same colour, so the middle one turns transparent whichever
  // pixel the transparent colour is taken from.
  form.Transparent->setChecked(true);
  EXPECT_EQ(form.Image->grab().toImage().pixelColor(middle), QColor(Qt::yellow));
}

TEST_F(PicShowFormTest, the_choices_are_kept_and_hide_brings_the_controls_back_on_a_click) {
  {
    TPicShowForm form(pictures());
    form.show();
    form.AutoFit->setChecked(true);
    form.X_Equals_Y->setChecked(false);
    form.Loop->setChecked(true);
    form.Transparent->setChecked(true);
    form.Background_Color->setCurrentText("Navy");
    form.Delay->setValue(750);
    form.Hide_Button->click();
    EXPECT_FALSE(form.MenuBar->isVisible());
    EXPECT_FALSE(form.Main_Menu->isVisible());
    // The signal is emitted directly, which tests its connection to the controls without a
    // simulated mouse click.
    emit form.Image->Clicked();
    EXPECT_TRUE(form.MenuBar->isVisible());
    form.Close_Action->trigger();
  }
  // For the yes-or-no settings the fallback is the opposite of the expected value, so a key that
  // was never written fails the check.
  EXPECT_TRUE(GetVarBool("PICSHOW", "AUTOFIT", false));
  EXPECT_FALSE(GetVarBool("PICSHOW", "XEQUALSY", true));
  EXPECT_TRUE(GetVarBool("PICSHOW", "LOOP", false));
  EXPECT_TRUE(GetVarBool("PICSHOW", "TRANSPARENT", false));
  EXPECT_EQ(GetVarInt("PICSHOW", "BACKGROUND", 0), 0x800000);  // navy: blue 128 in the third byte
  EXPECT_EQ(GetVarInt("PICSHOW", "DELAY", 0), 750);
  TPicShowForm again(pictures());
  EXPECT_EQ(again.Background_Color->currentText(), "Navy");
  EXPECT_EQ(again.Delay->value(), 750);
  EXPECT_TRUE(again.Loop->isChecked());

  // An empty list: nothing to play or write.
  TPicShowForm empty({});
  EXPECT_FALSE(empty.Play_Button->isEnabled());
  // Making a video is barred along with playing, as there is no first picture to take the frame
  // size from.
  EXPECT_FALSE(empty.Create_AVI_Action->isEnabled());
}

}  // namespace
