#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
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
// is closed, following clicks and settings made in code; a click on the
// sign works however wide a strip makes the box.
TEST(window_helpers, panel_toggles_show_plus_and_minus) {
  QCheckBox box;
  box.setChecked(true);
  box.resize(33, 40);
  Show_As_Plus_Minus(&box);
  // The sign: an 11-pixel box in the mid colour, strokes in the text colour
  // crossing 5 pixels in. Found by its frame's top left corner.
  const auto sign_at = [&box] {
    const QImage image = box.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == box.palette().color(QPalette::Mid).rgba()) return QPoint(x, y);
    return QPoint(-1, -1);
  };
  const auto ink_at = [&box, &sign_at](int x, int y) {
    const QPoint corner = sign_at();
    return box.grab().toImage().pixel(corner.x() + x, corner.y() + y) == box.palette().color(QPalette::WindowText).rgba();
  };
  const auto upright_stroke = [&] { return ink_at(5, 3); };
  const auto cross_stroke = [&] { return ink_at(3, 5); };
  const auto click = [&box](QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, box.mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&box, &event);
    }
  };
  ASSERT_GE(sign_at().x(), 0);
  EXPECT_TRUE(cross_stroke());
  EXPECT_FALSE(upright_stroke());
  click(sign_at() + QPoint(5, 5));
  EXPECT_FALSE(box.isChecked());
  EXPECT_TRUE(upright_stroke());
  click(sign_at() + QPoint(9, 9));
  EXPECT_TRUE(box.isChecked());
  EXPECT_FALSE(upright_stroke());
  box.setChecked(false);
  EXPECT_TRUE(upright_stroke());
}
