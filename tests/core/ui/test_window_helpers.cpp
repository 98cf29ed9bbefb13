#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/ui/form_style.h"
#include "core/ui/window_helpers.h"

TEST(window_helpers, forms_are_brought_back_onto_the_desktop) {
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  const int right = desktop.x() + desktop.width(), bottom = desktop.y() + desktop.height();
  struct Case {
    QPoint from, kept, nudged;
  };
  const Case cases[] = {
      {{right - 50, bottom - 20}, {right - 200, bottom - 100}, {right - 200, bottom - 100}},
      {{desktop.x() - 30, desktop.y() - 10}, {desktop.x(), desktop.y()}, {desktop.x() - 30, desktop.y() - 10}},
      {{desktop.x() + 10, desktop.y() + 10},
       {desktop.x() + 10, desktop.y() + 10},
       {desktop.x() + 10, desktop.y() + 10}},
  };
  for (const Case& c : cases) {
    QWidget form;
    form.resize(200, 100);
    form.move(c.from);
    Keep_Form_On_Desktop(&form);
    EXPECT_EQ(form.pos(), c.kept);
    form.move(c.from);
    Nudge_Form_Onto_Desktop(&form);
    EXPECT_EQ(form.pos(), c.nudged);
  }
}

TEST(window_helpers, waiting_keeps_the_event_loop_running) {
  bool fired = false;
  QTimer::singleShot(10, [&] { fired = true; });
  QElapsedTimer clock;
  clock.start();
  Wait_Processing_Messages(60);
  EXPECT_TRUE(fired);
  EXPECT_GE(clock.elapsed(), 55);
}

// A panel toggle shows a minus while its panel is open and a plus while it
// is closed, following clicks and settings made in code.
TEST(window_helpers, panel_toggles_show_plus_and_minus) {
  QCheckBox box;
  box.setChecked(true);
  box.resize(12, 40);
  Show_As_Plus_Minus(&box);
  // The sign is 11 pixels square, centred; its strokes cross 5 pixels in.
  const auto ink_at = [&box](int x, int y) {
    const QImage image = box.grab().toImage();
    const int left = (image.width() - 11) / 2, top = (image.height() - 11) / 2;
    return image.pixelColor(left + x, top + y) == box.palette().color(QPalette::WindowText);
  };
  const auto upright_stroke = [&] { return ink_at(5, 3); };
  const auto cross_stroke = [&] { return ink_at(3, 5); };
  EXPECT_TRUE(cross_stroke());
  EXPECT_FALSE(upright_stroke());
  box.click();
  EXPECT_FALSE(box.isChecked());
  EXPECT_TRUE(upright_stroke());
  box.setChecked(true);
  EXPECT_FALSE(upright_stroke());
  EXPECT_TRUE(cross_stroke());
}
