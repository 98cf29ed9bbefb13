#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/zardoz.h"
#include "page_editor/page.h"
#include "page_editor/page_print.h"
#include "page_editor/render/page_painter.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::PageFixture;

namespace {

QImage White_Image(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Draws the page's objects onto the image at the page's zoom.
void Paint_On(PageFixture& f, QImage& image) {
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 96, 96);
  f.page.ScreenDraw->Canvas = &canvas;
  f.page.Paint(*f.page.ScreenDraw);
  f.page.ScreenDraw->Canvas = nullptr;
}

}  // namespace

TEST(PageDrawing, ShapesLandWhereTheScalerPutsThem) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVRectangle* rect = f.add_rect(0, {100, 100, 200, 150});
  rect->FFillType = ftStock;
  rect->FBrushStyle = bsSolid;
  rect->FBrushColor = 0x0000FF;  // red
  rect->FPen = {0x000000, 1, psSolid};
  QImage image = White_Image(400, 300);
  Paint_On(f, image);
  // 100 inch100 are 96 pixels at 96 dpi.
  EXPECT_EQ(image.pixel(120, 120), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(96, 120), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(94, 120), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(120, 145), qRgb(255, 255, 255));

  // At zoom 200 everything doubles.
  f.page.ZoomToRect({0, 0, 0, 0});
  QImage zoomed = White_Image(500, 400);
  Paint_On(f, zoomed);
  EXPECT_EQ(zoomed.pixel(250, 200), qRgb(255, 0, 0));
  EXPECT_EQ(zoomed.pixel(188, 200), qRgb(255, 255, 255));

  // A hidden layer draws nothing.
  f.page.Layers.Entries[0].Checked = false;
  QImage hidden = White_Image(500, 400);
  Paint_On(f, hidden);
  EXPECT_EQ(hidden, White_Image(500, 400));
}

TEST(PageDrawing, PenStyleNoneDrawsNothingAndWideDashesKeepTheirGaps) {
  PageFixture f;
  f.add_layer("L", 0);
  for (const std::int32_t width : {1, 4}) {
    auto* line = f.add_line<TOVLine>(gtLine, 0, {{10, 50}, {300, 50}});
    line->FPen = {0, width, psClear};
  }
  QImage image = White_Image(400, 200);
  Paint_On(f, image);
  EXPECT_EQ(image, White_Image(400, 200));

  f.page.GObjects.Clear();
  auto* dashed = f.add_line<TOVLine>(gtLine, 0, {{10, 50}, {400, 50}});
  dashed->FPen = {0, 4, psDash};
  Paint_On(f, image);
  int inked = 0, blank = 0;
  for (int x = 20; x < 370; ++x) (qGray(image.pixel(x, 48)) < 128 ? inked : blank)++;
  EXPECT_GT(inked, 100);
  EXPECT_GT(blank, 40);
}

TEST(PageDrawing, RubberOutlinesEraseThemselves) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVRectangle* rect = f.add_rect(0, {50, 50, 250, 200});
  rect->FBrushStyle = bsSolid;
  rect->FBrushColor = 0x00FF00;
  QImage image = White_Image(300, 300);
  Paint_On(f, image);
  const QImage before = image;
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 96, 96);
  TDraw scaler(&canvas, 100, 96, 96);
  rect->DrawRubber(scaler, 7, 9);
  EXPECT_NE(image, before);
  rect->DrawRubber(scaler, 7, 9);
  f.page.GObjects.DrawRubber(scaler, 0, 0);  // nothing selected: the list is the page's
  rect->FHandleList.ActiveHandleIndex = 4;  // lower right
  rect->StartResize(scaler);
  rect->Resize(30, 20, scaler);
  rect->Resize(-5, 5, scaler);
  rect->Resize(0, 0, scaler);
  // The outline at its last place is still drawn; drawing it once more
  // leaves the picture as it was.
  scaler.RubberRect(rect->SizeRect, clNavy);
  f.page.GObjects.DrawRubber(scaler, 0, 0);
  painter.end();
  EXPECT_EQ(image, before);
}

TEST(PageDrawing, ArrowHeadsAtOneOrBothEnds) {
  const std::vector<TPoint> head = TOVArrow::Head_Points({0, 0}, {100, 0}, 20, 90);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[0].X, 86);
  EXPECT_EQ(std::abs(head[0].Y), 14);
  EXPECT_EQ(head[1].X, 100);
  EXPECT_EQ(head[2].X, 86);
  EXPECT_EQ(head[0].Y, -head[2].Y);

  for (const bool both : {false, true}) {
    PageFixture f;
    f.add_layer("L", 0);
    auto* arrow = f.add_line<TOVArrow>(gtArrow, 0, {{100, 100}, {300, 100}});
    arrow->FPen = {0, 1, psSolid};
    arrow->FHeadStyle = hsStick;
    arrow->FHeadAngle = 90;
    arrow->FHeadSize = 25;  // 24 pixels
    arrow->FBiDirectional = both;
    QImage image = White_Image(400, 200);
    Paint_On(f, image);
    // The barb at the tip (288, 96) runs back to about (271, 79); an open
    // head leaves its inside white.
    EXPECT_LT(qGray(image.pixel(276, 84)), 128);
    EXPECT_EQ(image.pixel(281, 93), qRgb(255, 255, 255));
    // The tail's head, only when asked: (96, 96) out to about (113, 79).
    EXPECT_EQ(qGray(image.pixel(108, 84)) < 128, both);
  }
}

TEST(PageDrawing, PrintedInBandsAtThePrinterResolution) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVRectangle* rect = f.add_rect(0, {100, 200, 300, 1000});
  rect->FBrushStyle = bsSolid;
  rect->FBrushColor = 0xFF0000;  // blue
  rect->FPen.Style = psClear;
  // The printable area of a letter page at 300 dpi with quarter-inch
  // offsets; the printer's painter starts at the printable area.
  QImage printed = White_Image(2400, 3150);
  QPainter printer(&printed);
  TPrinterGeometry geometry{300, 300, 2550, 3300, {75, 75}};
  TPrinterDraw draw(geometry, Image_Band_Maker(printer));
  EXPECT_EQ(draw.TileHt, 3300);
  while (!draw.EOPrint()) {
    f.page.Paint(draw);
    draw.NextTile();
  }
  printer.end();
  // One inch from the left edge is 300 dots, 225 into the printable area.
  EXPECT_EQ(printed.pixel(226, 600), qRgb(0, 0, 255));
  EXPECT_EQ(printed.pixel(223, 600), qRgb(255, 255, 255));
  EXPECT_EQ(printed.pixel(600, 2920), qRgb(0, 0, 255));
  EXPECT_EQ(printed.pixel(600, 2927), qRgb(255, 255, 255));
}

TEST(PageDrawing, PrintingGoesBandByBandAndStopsWhenCancelled) {
  PageFixture f;
  f.add_layer("L", 0);
  f.add_rect(0, {0, 0, 100, 100});
  // A printer page so wide that its bands are 1000 rows: four of them.
  struct TCountingBand : TPrinterBand {
    QImage image{10, 10, QImage::Format_RGB32};
    QPainter painter{&image};
    TQPainterPageCanvas canvas{painter, 300, 300};
    int puts = 0;
    int cancel_after = 0;
    TPageCanvas& Canvas() override { return canvas; }
    void Put(std::int32_t) override {
      if (++puts == cancel_after) Zardoz_Cancelled = true;
    }
    void Clear() override {}
  };
  for (const int cancel_after : {0, 2}) {
    TCountingBand* band = nullptr;
    TPrinterDraw draw({300, 300, 98304, 3300, {0, 0}}, [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
      auto made = std::make_unique<TCountingBand>();
      made->cancel_after = cancel_after;
      band = made.get();
      return made;
    });
    EXPECT_EQ(draw.TileHt, 1000);
    Zardoz_Cancelled = false;
    EXPECT_EQ(Print_Page_Bands(f.page, draw), cancel_after == 0);
    EXPECT_EQ(band->puts, cancel_after == 0 ? 4 : 2);
    Zardoz_Cancelled = false;
  }
}
