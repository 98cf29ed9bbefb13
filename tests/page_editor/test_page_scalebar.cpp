#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "page_editor/page_scalebar.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_scalebar_dialog.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;

namespace {

TOVScaleBar* Add_Bar(PageFixture& f, const TRect& r) {
  auto bar = std::make_unique<TOVScaleBar>(&f.page, gtScaleBar, 0);
  bar->SetRect(r);
  bar->SetInitialPosition();
  return static_cast<TOVScaleBar*>(f.page.AddObject(std::move(bar)));
}

std::vector<std::pair<int, std::string>> Labels_Of(const TOVScaleBar& bar, const TDraw& scaler) {
  std::vector<std::pair<int, std::string>> labels;
  for (const auto& label : bar.Labels(scaler)) labels.emplace_back(label.At, label.Text);
  return labels;
}

// The page painted at 100 pixels to the inch on white.
QImage Painted_Bar_Page(PageFixture& f) {
  QImage image(500, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 100, 100);
  TExportDraw scaler(&canvas, 100, 100, 100);
  f.page.Paint(scaler);
  return image;
}

}  // namespace

TEST(PageScaleBar, IntervalsFollowTheMapScaleInInchesOrCentimetres) {
  PageFixture f;
  TOVScaleBar* bar = Add_Bar(f, {0, 0, 500, 100});
  EXPECT_EQ(bar->FPosition, spBottom);
  bar->FScaler = 1000;
  bar->FMajorInterval = 500;
  bar->FMinorInterval = 100;
  TDraw screen(nullptr, 100, 96, 96);
  double major = 0, minor = 0;
  bar->Interval_Lengths(screen, major, minor);
  EXPECT_DOUBLE_EQ(major, 48);
  EXPECT_DOUBLE_EQ(minor, 9.6);
  bar->FUnits = uCM;
  bar->FMajorInterval = 1000;
  bar->Interval_Lengths(screen, major, minor);
  EXPECT_NEAR(major, 37.795, 0.001);
  // A negative scale is drawn by its length.
  bar->FScaler = -1000;
  bar->Interval_Lengths(screen, major, minor);
  EXPECT_NEAR(major, 37.795, 0.001);

  TOVScaleBar* tall = Add_Bar(f, {0, 0, 100, 500});
  EXPECT_EQ(tall->FPosition, spLeft);
  EXPECT_EQ(tall->FAngle, 180);
}

TEST(PageScaleBar, TicksAndLabelsStandAtEveryMajorIntervalThatFits) {
  PageFixture f;
  // 4.5 major intervals of 100 pixels between margins of 12.
  TOVScaleBar* bar = Add_Bar(f, {0, 0, 474, 100});
  bar->FScaler = 100;
  bar->FMajorInterval = 100;
  bar->FMinorInterval = 10;
  bar->FDecimals = 1;
  bar->FStart = 50;
  TDraw scaler(nullptr, 100, 100, 100);
  const std::vector<std::pair<int, std::string>> expected = {
      {12, "50.0"}, {112, "150.0"}, {212, "250.0"}, {312, "350.0"}, {412, "450.0"}};
  EXPECT_EQ(Labels_Of(*bar, scaler), expected);
  bar->FScaleBarStyle = ssLine;
  EXPECT_EQ(Labels_Of(*bar, scaler), expected);
  // A major interval longer than the bar keeps only the start label.
  bar->FScaleBarStyle = ssBar;
  bar->FMajorInterval = 1000;
  EXPECT_EQ(Labels_Of(*bar, scaler), (std::vector<std::pair<int, std::string>>{{12, "50.0"}}));
  bar->FLabels = false;
  EXPECT_TRUE(Labels_Of(*bar, scaler).empty());
  // A scale so small that segments would be specks draws none (and does
  // not walk the bar for ever).
  bar->FLabels = true;
  bar->FMajorInterval = 1E-12;
  EXPECT_TRUE(Labels_Of(*bar, scaler).empty());
}

TEST(PageScaleBar, FilledBarsAlternateOnTwoHalvesOfTheBar) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVScaleBar* bar = Add_Bar(f, {0, 0, 474, 100});
  bar->FScaler = 100;
  bar->FMajorInterval = 100;
  bar->FMinorInterval = 10;
  bar->FScaleColor = 0x0000FF;
  bar->FLabels = false;
  const QImage image = Painted_Bar_Page(f);
  // The bar from (12, 12) to (462, 37): majors below its middle, minors above.
  const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  EXPECT_EQ(image.pixel(50, 30), red);
  EXPECT_EQ(image.pixel(160, 30), white);
  EXPECT_EQ(image.pixel(250, 30), red);
  EXPECT_EQ(image.pixel(15, 18), red);
  EXPECT_EQ(image.pixel(26, 18), white);
  EXPECT_EQ(image.pixel(36, 18), red);
  // Nothing past the fourth whole segment, nothing below the bar.
  EXPECT_EQ(image.pixel(440, 30), white);
  EXPECT_EQ(image.pixel(50, 60), white);
}

// Under a lying bar the labels read across the page, centred on their
// ticks: "1100" is wider than it is high, its middle at its tick.
TEST(PageScaleBar, LabelsUnderALyingBarStandUprightOnTheirTicks) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVScaleBar* bar = Add_Bar(f, {0, 0, 474, 100});
  bar->FScaler = 100;
  bar->FMajorInterval = 100;
  bar->FMinorInterval = 10;
  bar->FDecimals = 0;
  bar->FStart = 1000;
  const QImage image = Painted_Bar_Page(f);
  // The ink below the bar (which ends at 37) between the ticks either side
  // of the one at 112.
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  for (int y = 40; y < image.height(); ++y)
    for (int x = 63; x < 162; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "no label under the tick at 112";
  EXPECT_GT(right - left, bottom - top) << "the label stands on its side";
  EXPECT_NEAR((left + right) / 2.0, 112, 3);
}

TEST(PageScaleBar, RoundTripsByteForByte) {
  PageFixture f;
  TOVScaleBar* bar = Add_Bar(f, {10, 20, 410, 120});
  bar->FScaleBarStyle = ssLine;
  bar->FScaler = 2.5;
  bar->FUnits = uCM;
  bar->FMinorInterval = 0;
  bar->FDecimals = 3;
  bar->FFont = {"DejaVu Sans", 9, 3, 0x00FF00};
  bar->FLabels = false;
  bar->FStart = -12.25;
  const std::string bytes = f.page.SaveToBytes();
  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 1);
  auto* again = dynamic_cast<TOVScaleBar*>(g.page.GObjects[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->FFont.Name, "DejaVu Sans");
  EXPECT_DOUBLE_EQ(again->FStart, -12.25);
  EXPECT_EQ(again->FHandleList.Count(), 8);
  EXPECT_EQ(g.page.SaveToBytes(), bytes);
}

TEST(PageScaleBar, TheDialogChecksTheIntervalsAndTheScaleBeforeApplying) {
  PageFixture f;
  f.page.FUnits = uCM;
  TOVScaleBar* bar = Add_Bar(f, {0, 0, 500, 100});
  TScaleBarFrm dialog(nullptr, *bar);
  EXPECT_EQ(dialog.windowTitle(), "Scalebar Options");
  EXPECT_NEAR(dialog.ThicknessEd->value(), 0.25 * 2.54, 1E-9);
  EXPECT_TRUE(dialog.PositionRb[spBottom]->isChecked());
  AnsweringFace ok(TMessageAnswer::Ok);
  dialog.MajorEd->setValue(100);
  dialog.MinorEd->setValue(30);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "The major interval is not equally divied by the minor interval.");
  EXPECT_DOUBLE_EQ(bar->FMinorInterval, 10);
  // "Close" stays open while a value is wrong.
  dialog.CancelBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(ok.count, 2);
  dialog.MinorEd->setValue(25);
  dialog.ScaleEd->setValue(0);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "The Scale cannot be equal to zero.");

  dialog.ScaleEd->setValue(5000);
  dialog.UnitsCmb->setCurrentIndex(0);
  dialog.LineRb->setChecked(true);
  dialog.PositionRb[spTop]->setChecked(true);
  dialog.ThicknessEd->setValue(2.54);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.count, 3);
  EXPECT_EQ(bar->FScaleBarStyle, ssLine);
  EXPECT_EQ(bar->FPosition, spTop);
  EXPECT_DOUBLE_EQ(bar->FScaler, 5000);
  EXPECT_DOUBLE_EQ(bar->FMinorInterval, 25);
  EXPECT_EQ(bar->FUnits, uInch);
  EXPECT_EQ(bar->FMajorThickness, 100);
  dialog.CancelBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A bar takes the scale of the plot it lies on, else of the nearest plot,
// per inch or per centimetre as the bar counts; a page without a plot (or
// whose plots have no scale) leaves the bar's scale alone.
TEST(PageScaleBar, TakesTheScaleOfThePlotUnderItOrNearestToIt) {
  struct Case {
    const char* what;
    TRect bar;
    TOVUnits units;
    bool plots;
    double scale_of_far_plot;
    bool taken;
    double scaler;
  };
  // The near plot (254 units per inch) spans 0..400 x 0..300, the far one
  // (1000 per inch) 1000..1400 x 0..300.
  const Case cases[] = {
      {"on the near plot", {50, 50, 350, 90}, uInch, true, 1000, true, 254},
      {"on the far plot", {1050, 50, 1350, 90}, uInch, true, 1000, true, 1000},
      {"below, nearer the first", {0, 400, 500, 440}, uInch, true, 1000, true, 254},
      {"in centimetres", {50, 50, 350, 90}, uCM, true, 1000, true, 100},
      {"the far plot has no scale", {1050, 50, 1350, 90}, uInch, true, 0, true, 254},
      {"no plot on the page", {50, 50, 350, 90}, uInch, false, 1000, false, 100},
  };
  for (const Case& c : cases) {
    PageFixture f;
    if (c.plots) {
      const std::pair<TRect, double> plots[] = {{{0, 0, 400, 300}, 254}, {{1000, 0, 1400, 300}, c.scale_of_far_plot}};
      for (const auto& [r, scale] : plots) {
        auto plot = std::make_unique<TOVScenaro>(&f.page, gtScenaro, 0);
        plot->SetRect(r);
        plot->FXScale = scale;
        plot->FYScale = scale;
        f.page.AddObject(std::move(plot));
      }
    }
    TOVScaleBar* bar = Add_Bar(f, c.bar);
    bar->FUnits = c.units;
    bar->FScaler = 100;
    EXPECT_EQ(bar->Take_Plot_Scale(), c.taken) << c.what;
    EXPECT_NEAR(bar->FScaler, c.scaler, 1e-9) << c.what;
  }
}
