#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "page_editor/ui/page_view_frame.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::PageFixture;

TEST(PageView, ShowsThePageAtItsZoomWithRulersInStep) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVRectangle* rect = f.add_rect(0, {100, 100, 200, 200});
  rect->FBrushStyle = bsSolid;
  rect->FBrushColor = 0x0000FF;
  TPageViewFrame frame;
  frame.resize(600, 400);
  frame.show();
  frame.Attach_Page(&f.page);
  QApplication::processEvents();
  // A letter page at 300 dpi on a 96 dpi screen.
  EXPECT_EQ(frame.FPaintbox->width(), 816);
  EXPECT_EQ(frame.FPaintbox->height(), 1056);
  const QImage shown = frame.FPaintbox->grab().toImage();
  EXPECT_EQ(shown.pixel(144, 144), qRgb(255, 0, 0));
  // Outside the printable area the page is hatched, inside it white.
  bool hatched = false;
  for (int x = 0; x < 20; ++x) hatched |= shown.pixel(x, 10) != qRgb(255, 255, 255);
  EXPECT_TRUE(hatched);
  EXPECT_EQ(shown.pixel(60, 60), qRgb(255, 255, 255));

  f.page.ZoomToRect({100, 100, 100, 100});
  QApplication::processEvents();
  EXPECT_EQ(frame.FPaintbox->width(), 1632);
  EXPECT_DOUBLE_EQ(frame.FTopRuler->Scaler(), 0.5);
  frame.SetScrollPosition(0, 0);
  const int before = frame.FTopRuler->OffsetStart();
  frame.SetScrollPosition(300, 40);
  QApplication::processEvents();
  EXPECT_EQ(frame.FScroller->HorizPos(), 300);
  // 300 screen pixels of scrolling at 200 % are 150 at 100 %.
  EXPECT_NEAR(frame.FTopRuler->OffsetStart(), before - 150, 1);
  // The rulers' markers follow the pointer: 350 pixels into the surface
  // scrolled by 300 is 50 along the ruler.
  QMouseEvent move(QEvent::MouseMove, QPointF(350, 200), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(frame.FPaintbox, &move);
  EXPECT_NEAR(frame.FTopRuler->Position(), 50, 4);
  EXPECT_NEAR(frame.FLeftRuler->Position(), 160, 4);
  f.page.SetUnits(uCM);
  EXPECT_EQ(frame.FLeftRuler->Measure(), smmCentimetre);
}
