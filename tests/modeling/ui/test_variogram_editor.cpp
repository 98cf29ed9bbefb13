#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "modeling/gridding/geostat.h"
#include "modeling/ui/variogram_editor.h"
#include "support/test_environment.h"

namespace {

class VariogramEditorTest : public ::testing::Test {
 protected:
  ov_test::TempFolder folder;
  TGeoStat geostat;
  TVariogramEditor editor;

  void SetUp() override {
    geostat.Spoke_Spacing = 90;
    geostat.Spoke_Tolerance = 45;
    geostat.Distance_Increment = 10;
    geostat.Distance_Tolerance = 5;
    geostat.Cutoff_Distance = 200;
    geostat.max_lag_variance = 50;
    geostat.Lag_Stream = {{0, 10, 5, 3}, {0, 20, 12, 4}, {90, 10, 7, 2}, {90, 20, 15, 5}};
    for (int t = 0; t < 8; ++t) geostat.Variograms[static_cast<std::size_t>(t)] = {"", 2, 30, 100, 10, 74.6, 40, 0};
    editor.Geostats = &geostat;
  }
};

TEST_F(VariogramEditorTest, opening_moves_the_sliders_and_writes_the_parameters_back_in_slider_steps) {
  editor.Initialize(6);
  const TVariogram_Rec& m = geostat.Variograms[6];
  // 74.6 is 37.3 % of the cutoff: position 63, written back as exactly 37 %.
  EXPECT_EQ(editor.MajorRangeSlider->value(), 63);
  EXPECT_DOUBLE_EQ(m.major_range, 0.37 * 200);
  EXPECT_DOUBLE_EQ(m.minor_range, 0.20 * 200);
  EXPECT_DOUBLE_EQ(m.nugget, 0.04 * 50);
  EXPECT_EQ(editor.MaxDistance->text(), "200.0");
  EXPECT_NEAR(m.correlation, geostat.Correlation_Coefficient(6), 1E-12);
  EXPECT_FALSE(editor.MajorRangeError->isVisibleTo(&editor));

  editor.MajorDirectionSlider->setValue(0);  // the top end
  EXPECT_EQ(m.major_direction, 180);
  EXPECT_EQ(m.minor_direction, 270);
  editor.MinorRangeSlider->setValue(10);  // the minor range above the major one
  EXPECT_TRUE(editor.MajorRangeError->isVisibleTo(&editor));
}

TEST_F(VariogramEditorTest, settings_file_round_trip_and_a_bad_file) {
  editor.Initialize(2);
  const std::string file = (folder.path() / "vario.txt").string();
  editor.Save_Settings(file);
  TGeoStat other = geostat;
  for (auto& m : other.Variograms) m = {"", 0, 1, 0, 90, 100, 50, 0};
  TVariogramEditor second;
  second.Geostats = &other;
  second.Initialize(0);
  second.Load_Settings(file);
  EXPECT_EQ(second.VarioType->currentIndex(), 2);
  EXPECT_NEAR(other.Variograms[2].major_range, geostat.Variograms[2].major_range, 0.01);
  EXPECT_NEAR(other.Variograms[2].nugget, geostat.Variograms[2].nugget, 0.01);

  std::ofstream(folder.path() / "bad.txt") << "x <--- Type of variogram.\r\n";
  EXPECT_THROW(second.Load_Settings((folder.path() / "bad.txt").string()), EOvError);
}

TEST_F(VariogramEditorTest, draws_the_ellipse_and_the_semivariogram) {
  editor.Initialize(6);
  QImage ellipse(200, 200, QImage::Format_RGB32), curve(300, 200, QImage::Format_RGB32);
  {
    QPainter painter(&ellipse);
    editor.Draw_Ellipse(painter, 200, 200);
  }
  {
    QPainter painter(&curve);
    editor.Draw_Semivariogram(painter, 300, 200);
  }
  auto count = [](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(ellipse, qRgb(255, 0, 0)), 100);  // the red ellipse
  EXPECT_GT(count(curve, qRgb(255, 0, 0)), 100);    // the red model curves
  EXPECT_GT(count(curve, qRgb(0, 255, 255)), 5);    // lags joined in aqua
}

// The semivariogram has axes a model can be read off: ticks at round lag
// distances and semivariances from 0 to the cutoff and the largest lag
// semivariance, their numbers outside the plot area, whatever the size of
// the numbers.
TEST_F(VariogramEditorTest, the_semivariogram_has_axes_with_round_ticks_and_room_for_their_numbers) {
  struct axis_case {
    double cutoff, max_variance;
    std::vector<double> distances, variances;
    int distance_decimals, variance_decimals;
  };
  const axis_case cases[] = {
      {200, 50, {0, 50, 100, 150, 200}, {0, 10, 20, 30, 40, 50}, 0, 0},
      {1234.5, 0.0042, {0, 250, 500, 750, 1000}, {0, 0.001, 0.002, 0.003, 0.004}, 0, 3},
      {3, 7.3, {0, 1, 2, 3}, {0, 2, 4, 6}, 0, 0},
      {0.6, 1, {0, 0.2, 0.4, 0.6}, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1, 1},
  };
  QImage image(400, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  const QFontMetricsF metrics(painter.font());
  for (const axis_case& c : cases) {
    const TSemivariogramAxes axes = Semivariogram_Axes(metrics, 400, 300, c.cutoff, c.max_variance);
    ASSERT_EQ(axes.distance_ticks.size(), c.distances.size()) << c.cutoff;
    for (std::size_t k = 0; k < c.distances.size(); ++k) EXPECT_NEAR(axes.distance_ticks[k], c.distances[k], 1E-9);
    ASSERT_EQ(axes.variance_ticks.size(), c.variances.size()) << c.max_variance;
    for (std::size_t k = 0; k < c.variances.size(); ++k) EXPECT_NEAR(axes.variance_ticks[k], c.variances[k], 1E-12);
    EXPECT_EQ(axes.distance_decimals, c.distance_decimals) << c.cutoff;
    EXPECT_EQ(axes.variance_decimals, c.variance_decimals) << c.max_variance;
    // The widest number and the axis title fit left of the plot, a line of
    // numbers and the title below it.
    double widest = 0;
    for (const double v : axes.variance_ticks)
      widest = std::max(widest, metrics.horizontalAdvance(
                                    QString::fromStdString(Real_To_Text(axes.variance_decimals, v))));
    EXPECT_GT(axes.plot.left(), widest + metrics.height()) << c.max_variance;
    EXPECT_GT(300 - axes.plot.bottom(), 2 * metrics.height());
    EXPECT_GT(axes.plot.width(), 250);
    EXPECT_GT(axes.plot.height(), 180);
  }
  // A narrow picture takes fewer distance steps, so that its numbers stand
  // apart.
  const TSemivariogramAxes narrow = Semivariogram_Axes(metrics, 170, 300, 1234.5, 0.0042);
  ASSERT_GE(narrow.distance_ticks.size(), 2u);
  EXPECT_LT(narrow.distance_ticks.size(), 5u);
  const double step = narrow.distance_ticks[1] - narrow.distance_ticks[0];
  EXPECT_GT(narrow.plot.width() * step / 1234.5,
            metrics.horizontalAdvance(
                QString::fromStdString(Real_To_Text(narrow.distance_decimals, narrow.distance_ticks.back()))));
  painter.end();

  // Drawn: black axes along the plot's left and lower edges, and each lag
  // marked where its distance and semivariance fall on them.
  editor.Initialize(6);
  editor.AllDirections->setChecked(true);
  {
    QPainter drawing(&image);
    editor.Draw_Semivariogram(drawing, 400, 300);
  }
  const TSemivariogramAxes axes = Semivariogram_Axes(metrics, 400, 300, 200, 50);
  const QRect plot = axes.plot.toRect();
  int black_bottom = 0, black_left = 0;
  for (int x = plot.left() + 5; x < plot.right() - 5; ++x)
    black_bottom += image.pixel(x, qRound(axes.plot.bottom())) == qRgb(0, 0, 0);
  for (int y = plot.top() + 5; y < plot.bottom() - 5; ++y)
    black_left += image.pixel(qRound(axes.plot.left()), y) == qRgb(0, 0, 0);
  EXPECT_GT(black_bottom, (plot.width() - 10) * 9 / 10);
  EXPECT_GT(black_left, (plot.height() - 10) * 9 / 10);
  for (const Lag_Type& lag : geostat.Lag_Stream) {
    const QPointF at(axes.plot.left() + axes.plot.width() * lag.Distance / 200,
                     axes.plot.bottom() - axes.plot.height() * lag.Variance / 50);
    // A black cross around the point (the model curve drawn afterwards may
    // cover part of it).
    const QPoint p = at.toPoint();
    int crossed = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) crossed += image.pixel(p + QPoint(dx, dy)) == qRgb(0, 0, 0);
    EXPECT_GE(crossed, 3) << lag.Distance << " " << lag.Variance;
  }
  // Text stands left of the plot (the semivariance numbers) and below it.
  auto ink = [&](const QRect& box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(ink(QRect(0, plot.top(), plot.left() - 6, plot.height())), 50);
  EXPECT_GT(ink(QRect(plot.left(), plot.bottom() + 6, plot.width(), 300 - plot.bottom() - 7)), 50);
}

}  // namespace
