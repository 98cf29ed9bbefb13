#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <filesystem>
#include <fstream>

#include "core/errors/ov_error.h"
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
  QImage ellipse(200, 200, QImage::Format_RGB32), curve(200, 100, QImage::Format_RGB32);
  {
    QPainter painter(&ellipse);
    editor.Draw_Ellipse(painter, 200, 200);
  }
  {
    QPainter painter(&curve);
    editor.Draw_Semivariogram(painter, 200, 100);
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

}  // namespace
