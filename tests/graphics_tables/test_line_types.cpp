/*
 * Checks the line sample drawn for a colour, width and style, and the modal dialog in which a user
 * picks one. The preview tests draw into images and read the pixels of row 15, the middle of a box
 * 30 pixels high. The dialog tests queue their actions with When_Shown before they call
 * Line_Type_Dialog, because that call blocks until the dialog closes. The queued actions therefore
 * have to end with OK or Cancel.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "graphics_fixture.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/line_type_dialog.h"

using ov_test::pixel_color;
using ov_test::white_image;

namespace {

QImage Preview(const LType& line, int left, int top, int right, int bottom, bool selected, bool enabled) {
  QImage image = white_image(60, 40);
  // The dark green ground differs from the box and line colours tested, so pixels the preview
  // leaves untouched can be recognised. The image is also higher than the usual box, which leaves
  // rows below it.
  image.fill(Qt::darkGreen);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  Draw_Line_Type_Preview(canvas, line, left, top, right, bottom, selected, enabled);
  return image;
}

// Sends both halves of a click straight to the widget, and each is handled before sendEvent
// returns, so the result can be checked on the next line. A disabled widget ignores them as it
// would a real click.
void Click(QWidget* widget) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// Runs `act` on the modal dialog as soon as it is shown.
void When_Shown(std::function<void(TLineTypeDialog&)> act) {
  // A timer of zero fires once an event loop runs, here the dialog's own. The action is copied
  // into the lambda because this function has returned by then and its parameter is gone.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<TLineTypeDialog*>(QApplication::activeModalWidget());
    if (dialog) act(*dialog);
  });
}

}  // namespace

TEST(line_type_preview, frame_and_sample_line_follow_selection_and_state) {
  const LType red_dash = Make_LType(0x0000FF, 3, psDash);
  struct TCase {
    bool selected, enabled;
    int frame, inside, line;
  };
  // Selection changes just the frame colour. The disabled state replaces all three colours with
  // greys, so the red of the line does not show.
  for (const TCase& c : std::vector<TCase>{{false, true, 0x000000, 0xFFFFFF, 0x0000FF},
                                           {true, true, 0x0000FF, 0xFFFFFF, 0x0000FF},
                                           {false, false, 0xC0C0C0, 0xF0F0F0, 0x808080}}) {
    const QImage image = Preview(red_dash, 0, 0, 60, 30, c.selected, c.enabled);
    EXPECT_EQ(pixel_color(image, 0, 5), c.frame) << c.selected << c.enabled;
    EXPECT_EQ(pixel_color(image, 30, 5), c.inside) << c.selected << c.enabled;
    EXPECT_EQ(pixel_color(image, 9, 15), c.line) << c.selected << c.enabled;     // the first dash
    EXPECT_EQ(pixel_color(image, 30, 35), 0x008000) << c.selected << c.enabled;  // below the box
  }
  // Bottom above Top draws the same; a style beyond dash-dot-dot draws solid.
  EXPECT_EQ(Preview(red_dash, 0, 30, 60, 0, false, true), Preview(red_dash, 0, 0, 60, 30, false, true));
  EXPECT_EQ(Preview(Make_LType(0x0000FF, 2, psClear), 0, 0, 60, 30, false, true),
            Preview(Make_LType(0x0000FF, 2, psSolid), 0, 0, 60, 30, false, true));
  // Dashes leave gaps that a solid line does not.
  auto gaps = [](const QImage& image) {
    // The line measured is black, so a pixel that is not 0 on its row counts as gap. The columns
    // start at 4 and end at 55 to keep the frame and the line ends out.
    int count = 0;
    for (int x = 4; x < 56; ++x) count += pixel_color(image, x, 15) != 0;
    return count;
  };
  EXPECT_GT(gaps(Preview(Make_LType(0, 1, psDash), 0, 0, 60, 30, false, true)), 5);
  EXPECT_EQ(gaps(Preview(Make_LType(0, 1, psSolid), 0, 0, 60, 30, false, true)), 0);
  QImage on_image = white_image(60, 30);
  Draw_Line_Type_On_Image(on_image, Make_LType(0, 1, psSolid));
  // One image starts white and the other dark green, so equality also proves that the preview
  // paints every pixel of its box.
  EXPECT_EQ(on_image, Preview(Make_LType(0, 1, psSolid), 0, 0, 60, 30, false, true).copy(0, 0, 60, 30));
}

TEST(line_type_preview, dashes_and_gaps_scale_with_the_line_width) {
  // Along the sample line of a wide preview: dashes three widths long, dots
  // one width, gaps one width (a pixel either way for the anti-aliased
  // ends); a solid line has no gap. A line of no width draws one pixel wide.
  struct TCase {
    TPenStyle style;
    bool dashes, dots;
  };
  const std::vector<TCase> cases{{psSolid, false, false},
                                 {psDash, true, false},
                                 {psDot, false, true},
                                 {psDashDot, true, true},
                                 {psDashDotDot, true, true}};
  for (const TCase& c : cases) {
    for (const int width : {1, 2, 3, 5}) {
      QImage image = white_image(300, 30);
      {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        TQPainterCanvas canvas(painter);
        Draw_Line_Type_Preview(canvas, Make_LType(0, width, c.style), 0, 0, 300, 30, false, true);
      }
      // Runs of dark and light pixels between the ends of the line.
      std::vector<std::pair<bool, int>> runs;
      for (int x = 12; x < 288; ++x) {
        // The ends of dashes are blended with the ground, so a middle grey decides whether such a
        // pixel belongs to the dash or to the gap.
        const bool dark = qGray(image.pixel(x, 15)) < 128;
        if (runs.empty() || runs.back().first != dark)
          runs.emplace_back(dark, 1);
        else
          ++runs.back().second;
      }
      // The first and last runs are cut by the ends.
      ASSERT_GE(runs.size(), 1u);
      std::vector<int> dark_runs, gaps;
      // Writing i + 1 < size keeps the loop from running when there is a single run, and sorts the
      // inner runs into dark and light.
      for (std::size_t i = 1; i + 1 < runs.size(); ++i) (runs[i].first ? dark_runs : gaps).push_back(runs[i].second);
      const std::string what = std::string(Line_Style_Caption(c.style)) + " width " + std::to_string(width);
      // A solid line must leave here: it has no inner runs, and the minimum and maximum below
      // would be read from an empty list.
      if (c.style == psSolid) {
        EXPECT_EQ(runs.size(), 1u) << what;
        EXPECT_TRUE(runs[0].first) << what;
        continue;
      }
      // Ten gaps are within reach even for the longest pattern with one gap: a dash of width 5
      // repeats every 15 + 5 = 20 pixels, about 13 times in the 276 measured. Gaps alternate with
      // dashes, so this also guarantees dark runs for the next step.
      ASSERT_GE(gaps.size(), 10u) << what;
      for (const int gap : gaps) EXPECT_NEAR(gap, width, 1) << what;
      const int longest = *std::max_element(dark_runs.begin(), dark_runs.end());
      const int shortest = *std::min_element(dark_runs.begin(), dark_runs.end());
      // A dash-dot line of width 3 should have 9 as its longest run and 3 as its shortest. A style
      // with one kind of mark has the same expected length for both.
      EXPECT_NEAR(longest, c.dashes ? 3 * width : width, 1) << what;
      EXPECT_NEAR(shortest, c.dots ? width : 3 * width, 1) << what;
    }
  }
  const QImage thin = Preview(Make_LType(0, 0, psSolid), 0, 0, 60, 30, false, true);
  for (int x = 5; x < 55; ++x) ASSERT_LT(qGray(thin.pixel(x, 15)), 128) << x;
}

TEST(line_type_dialog, opens_on_the_line_and_returns_the_clicked_choice) {
  LType line = Make_LType(0x00FF00, 0, psDot);
  When_Shown([](TLineTypeDialog& dialog) {
    EXPECT_EQ(dialog.Line_Width, 1);  // width 0 opens as 1
    EXPECT_EQ(dialog.windowTitle(), "Select Line Properties ...");
    // Images are addressed by style from 0 and width from 1, so (3, 4) is dash-dot, 4 pixels wide.
    EXPECT_EQ(dialog.Image(3, 4)->objectName(), "dash_dot_04");
    EXPECT_EQ(dialog.Image(1, 3)->toolTip(), "Dashed Line Style - 3 Pixels Wide");
    EXPECT_EQ(dialog.Image(0, 1)->toolTip(), "Solid Line Style - 1 Pixel Wide");
    Click(dialog.Image(3, 4));
    dialog.OkButton->click();
  });
  ASSERT_TRUE(Line_Type_Dialog(line, true));
  EXPECT_EQ(line.style, psDashDot);
  EXPECT_EQ(line.width, 4);
  EXPECT_EQ(line.color, 0x00FF00);
}

TEST(line_type_dialog, without_width_only_the_first_column_can_be_chosen_and_cancel_keeps_the_line) {
  LType line = Make_LType(0x123456, 3, psDash);
  When_Shown([](TLineTypeDialog& dialog) {
    // The line comes in with width 3, but with the width choice off the dialog starts at 1, and OK
    // returns that 1 instead of the old width.
    EXPECT_EQ(dialog.Line_Width, 1);
    EXPECT_FALSE(dialog.Image(0, 2)->isEnabled());
    EXPECT_TRUE(dialog.Image(4, 1)->isEnabled());
    Click(dialog.Image(2, 5));  // disabled: ignored
    EXPECT_EQ(dialog.Line_Style, psDash);
    Click(dialog.Image(4, 1));
    EXPECT_EQ(dialog.Line_Style, psDashDotDot);
    dialog.OkButton->click();
  });
  ASSERT_TRUE(Line_Type_Dialog(line, false));
  EXPECT_EQ(line.style, psDashDotDot);
  EXPECT_EQ(line.width, 1);

  // Style 6 lies beyond dash-dot-dot. Cancel must give back even such a value unchanged, not one
  // the dialog put in its place.
  LType kept = Make_LType(0x123456, 2, static_cast<TPenStyle>(6));
  When_Shown([](TLineTypeDialog& dialog) {
    // These changes stay in the dialog's own state, which Cancel drops.
    Click(dialog.Image(0, 5));
    dialog.Set_Color(0);
    dialog.CancelButton->click();
  });
  EXPECT_FALSE(Line_Type_Dialog(kept, true));
  EXPECT_EQ(kept.style, 6);
  EXPECT_EQ(kept.width, 2);
  EXPECT_EQ(kept.color, 0x123456);
}
