/*
 * Checks the wizard header by its texts, its repaints and the pixels it draws, and Draw_Bitmap()
 * by single pixels on a small canvas. The pixel tests draw into a QImage and compare colours
 * without their alpha. For the header, the background, symbol square and edge are compared with
 * roles of the widget's own palette, so the checks hold under any colour scheme that keeps those
 * roles distinct. Repaints are counted by an event filter on a header in a shown window, after the
 * event queue has been run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include "core/ui/bitmap_drawing.h"
#include "core/ui/wizard_header.h"

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes the event on, so the widget still paints while it is being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Draws the widget at its current size without showing it, so image coordinates are widget
// coordinates.
QImage rendered(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  widget.render(&image);
  return image;
}

// The mask drops the alpha byte, so that colours from images of different formats can be compared.
QRgb rgb_at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb rgb_of(QPalette::ColorRole role, const QWidget& widget) { return widget.palette().color(role).rgb() & 0xFFFFFF; }

}  // namespace

TEST(wizard_header, captions_and_comments_follow_the_page) {
  TOvWizardHeader header;
  EXPECT_EQ(header.Get_PageNo(), 1);
  EXPECT_EQ(header.sizeHint().height(), 60);
  EXPECT_EQ(header.Current_Caption(), "Caption");
  EXPECT_EQ(header.Current_Comment(), "Some comment text");
  EXPECT_TRUE(header.Get_CaptionFont().bold());
  header.Set_Captions({"A", "B", "C"});
  header.Set_Comments({"first", "second"});
  struct Case {
    int page;
    const char* caption;
    const char* comment;
  };
  // Pages count from 0. A number past the end takes the last entry and a negative one the first,
  // for each list by its own length: page 2 gives the third caption, "C", but "second", the last
  // of the two comments.
  const Case cases[] = {{0, "A", "first"}, {2, "C", "second"}, {7, "C", "second"}, {-3, "A", "first"}};
  for (const Case& c : cases) {
    header.Set_PageNo(c.page);
    EXPECT_EQ(header.Current_Caption(), c.caption) << c.page;
    EXPECT_EQ(header.Current_Comment(), c.comment) << c.page;
  }
}

TEST(wizard_header, repaints_only_on_a_change) {
  QWidget window;
  // The window is the parent and deletes the header.
  auto* header = new TOvWizardHeader(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(header);
  layout->addStretch();
  window.resize(400, 200);
  window.show();
  // Gets the first paint over before the counter is installed, so it isn't counted for the first
  // step.
  QApplication::processEvents();
  TPaintCounter counter;
  header->installEventFilter(&counter);
  struct Step {
    std::function<void()> change;
    bool repaints;
  };
  // Each step starts from the state the earlier ones left, so their order matters. Page 1 is the
  // default, so setting it changes nothing, and an empty symbol is no change until "J" has been
  // set.
  const Step steps[] = {
      {[&] { header->Set_PageNo(1); }, false},
      {[&] { header->Set_PageNo(2); }, true},
      {[&] { header->Set_Symbol(QString()); }, false},
      {[&] { header->Set_Symbol("J"); }, true},
      {[&] { header->Set_Glyph(QImage(8, 8, QImage::Format_RGB32)); }, false},
      {[&] { header->Set_Captions({"A"}); }, true},
  };
  for (const auto& step : steps) {
    counter.paints = 0;
    step.change();
    // Paints asked for with update() come through the event queue and may be merged, so the queue
    // is run first and the check asks whether there was a paint, not how many.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints > 0, step.repaints);
  }
}

TEST(wizard_header, symbol_square_picture_and_etched_edge) {
  // Buffered and direct drawing must give the same picture, so all the checks run for both.
  for (const bool buffered : {false, true}) {
    TOvWizardHeader header;
    header.resize(300, 60);
    header.Set_BufferedDraw(buffered);
    header.Set_Symbol("JK");
    QImage image = rendered(header);
    // Only the first character of "JK" is kept.
    EXPECT_EQ(header.Get_Symbol(), "J");
    EXPECT_EQ(rgb_at(image, 5, 5), rgb_of(QPalette::Base, header));
    EXPECT_EQ(rgb_at(image, 300 - 48, 7), rgb_of(QPalette::Highlight, header));  // the symbol square's corner
    EXPECT_EQ(rgb_at(image, 300 - 4, 30), rgb_of(QPalette::Base, header));
    // The edge takes the last two rows of the 60-pixel height, dark at 58 and light at 59.
    EXPECT_EQ(rgb_at(image, 100, 58), rgb_of(QPalette::Dark, header));
    EXPECT_EQ(rgb_at(image, 100, 59), rgb_of(QPalette::Light, header));

    // A 40-pixel picture sits 10 pixels from the top and the right; its
    // bottom-left colour is transparent, and it replaces the symbol.
    QImage picture(20, 40, QImage::Format_RGB32);
    picture.fill(qRgb(200, 0, 0));
    picture.setPixel(0, 39, qRgb(0, 200, 0));
    // A second green pixel inside the picture shows that transparency goes by colour and not by
    // place. It lands at (275, 15), where the background must show.
    picture.setPixel(5, 5, qRgb(0, 200, 0));
    header.Set_Glyph(picture);
    image = rendered(header);
    // The picture is 20 wide, so it covers x 270 to 289 and y 10 to 49. The points at x 290 and y
    // 9 lie just outside it.
    EXPECT_EQ(rgb_at(image, 300 - 10 - 20, 10), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb_at(image, 300 - 10 - 1, 10 + 39 - 1), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb_at(image, 300 - 10, 10), rgb_of(QPalette::Base, header));
    EXPECT_EQ(rgb_at(image, 300 - 30, 9), rgb_of(QPalette::Base, header));
    EXPECT_EQ(rgb_at(image, 300 - 30 + 5, 10 + 5), rgb_of(QPalette::Base, header));  // transparent
    EXPECT_NE(rgb_at(image, 300 - 48, 7), rgb_of(QPalette::Highlight, header));
  }
}

TEST(bitmap_drawing, stretching_transparency_and_styles) {
  QImage bitmap(4, 2, QImage::Format_RGB32);
  bitmap.fill(qRgb(255, 0, 0));
  // The single white pixel marks the bottom-left corner, so a wrong scale, offset or tile shows up
  // as white in the wrong place.
  bitmap.setPixel(0, 1, qRgb(255, 255, 255));
  QPalette palette;
  palette.setColor(QPalette::Button, qRgb(10, 10, 10));
  palette.setColor(QPalette::Light, qRgb(250, 250, 250));
  palette.setColor(QPalette::Dark, qRgb(100, 100, 100));
  const QRgb back = qRgb(0, 0, 255) & 0xFFFFFF, red = qRgb(255, 0, 0) & 0xFFFFFF;
  struct Case {
    const char* name;
    TBitmapDrawOptions options;
    QRect rectangle;
    std::vector<std::pair<QPoint, QRgb>> pixels;
  };
  TBitmapDrawOptions none, stretch, proportional, tile, transparent, offset, disabled, greyed;
  stretch.stretch = TBitmapStretch::Stretch;
  proportional.stretch = TBitmapStretch::Proportional;
  tile.stretch = TBitmapStretch::Tile;
  transparent.transparent = true;
  transparent.transparent_colour = QColor(255, 255, 255);
  offset.offset = QPoint(3, 2);
  // In this case (4, 2) lies one pixel right of and below the bitmap's last pixel, (3, 1), and
  // must be light, while (5, 3) lies beyond that and must have the button colour.
  disabled.style = TBitmapDrawStyle::Disabled;
  greyed.style = TBitmapDrawStyle::Greyed;
  // The bitmap is 4 by 2. Proportional scaling into 8 by 8 doubles it to 8 by 4, so row 3 is
  // bitmap and row 4 background. Tiles repeat every 4 columns and 2 rows, so (8, 3) is white like
  // (0, 1). The offset (3, 2) in a 7 by 4 rectangle leaves room for exactly the bitmap, from (3,
  // 2) to (6, 3).
  const Case cases[] = {
      {"none", none, QRect(0, 0, 10, 10), {{{3, 0}, red}, {{4, 0}, back}, {{0, 2}, back}, {{0, 1}, 0xFFFFFF}}},
      {"stretch", stretch, QRect(0, 0, 8, 8), {{{7, 0}, red}, {{7, 7}, red}, {{0, 7}, 0xFFFFFF}}},
      {"proportional", proportional, QRect(0, 0, 8, 8), {{{7, 3}, red}, {{7, 4}, back}, {{0, 3}, 0xFFFFFF}}},
      {"tile", tile, QRect(0, 0, 10, 5), {{{4, 0}, red}, {{4, 1}, 0xFFFFFF}, {{9, 4}, red}, {{8, 3}, 0xFFFFFF}}},
      {"transparent", transparent, QRect(0, 0, 10, 10), {{{0, 1}, back}, {{1, 1}, red}}},
      {"offset", offset, QRect(0, 0, 7, 4), {{{2, 2}, back}, {{3, 2}, red}, {{6, 3}, red}, {{7, 3}, back}}},
      {"disabled",
       disabled,
       QRect(0, 0, 6, 4),
       {{{0, 0}, qRgb(100, 100, 100) & 0xFFFFFF},
        {{4, 2}, qRgb(250, 250, 250) & 0xFFFFFF},
        {{5, 3}, qRgb(10, 10, 10) & 0xFFFFFF}}},
      {"greyed", greyed, QRect(0, 0, 4, 2), {{{0, 1}, qRgb(250, 250, 250) & 0xFFFFFF}, {{1, 1}, red}}},
  };
  for (const Case& c : cases) {
    QImage canvas(12, 12, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    QPainter painter(&canvas);
    Draw_Bitmap(painter, c.rectangle, bitmap, c.options, palette);
    painter.end();
    for (const auto& [point, colour] : c.pixels)
      EXPECT_EQ(rgb_at(canvas, point.x(), point.y()), colour) << c.name << " at " << point.x() << "," << point.y();
  }
  EXPECT_EQ(Corner_Pixel(bitmap, TBitmapCorner::Bottom_Left), 0xFFFFFFu);
  EXPECT_EQ(Corner_Pixel(bitmap, TBitmapCorner::Top_Right), red);
  // A null image has no corners, and the answer is 0.
  EXPECT_EQ(Corner_Pixel(QImage(), TBitmapCorner::Top_Left), 0u);
}
