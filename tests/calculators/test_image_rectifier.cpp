#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>

#include <array>
#include <filesystem>
#include <string>

#include "calculators/image_rectifier.h"
#include "commands/settings_fixture.h"
#include "platform/errors/ov_error.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

TEST(ImageTransform, three_points_give_the_affine_map_and_a_line_gives_none) {
  // x right = south, rows down = west (the picture's top faces east).
  const std::array<xy_type, 3> pixels = {xy_type{0, 0}, xy_type{10, 0}, xy_type{0, 10}};
  const std::array<xy_type, 3> map = {xy_type{100, 200}, xy_type{100, 190}, xy_type{90, 200}};
  TImageTransform t;
  ASSERT_TRUE(Solve_Image_Transform(pixels, map, t));
  const xy_type corner = t.Map(xy_type{39, 19});
  EXPECT_DOUBLE_EQ(corner.x, 81);
  EXPECT_DOUBLE_EQ(corner.y, 161);
  EXPECT_FALSE(Solve_Image_Transform({xy_type{0, 0}, xy_type{1, 1}, xy_type{2, 2}}, map, t));
}

class ImageRectifierTest : public ov_test::SettingsTest {
 protected:
  // 40 x 20 pixels, blue with a red top row; its top faces east on the map.
  // The three control pixels have colours of their own, so that GDAL can
  // find them in the rectified picture by their map positions.
  TRectifierOptions east_facing_picture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    for (int x = 0; x < 40; ++x) image.setPixelColor(x, 0, QColor(255, 0, 0));
    TRectifierOptions o = with_control_points(image, {xy_type{0, 0}, xy_type{10, 0}, xy_type{0, 10}},
                                              {xy_type{100, 200}, xy_type{100, 190}, xy_type{90, 200}});
    o.list_dimensions = true;
    return o;
  }
  TRectifierOptions with_control_points(QImage image, const std::array<xy_type, 3>& pixels,
                                        const std::array<xy_type, 3>& map) {
    for (std::size_t k = 0; k < 3; ++k)
      image.setPixelColor(static_cast<int>(pixels[k].x), static_cast<int>(pixels[k].y), Control_Colors[k]);
    const fs::path input = folder() / "scan.png";
    EXPECT_TRUE(image.save(QString::fromStdString(input.string())));
    TRectifierOptions o;
    o.input_file = input.string();
    o.output_file = (folder() / "north_up.png").string();
    o.report_file = (folder() / "report.txt").string();
    o.pixels = pixels;
    o.map = map;
    o.world_file = true;
    return o;
  }
  fs::path folder() {
    const fs::path path = project / "rectify";
    fs::create_directories(path);
    return path;
  }
  // GDAL, reading the picture through its world file, finds each control
  // point's colour at the control point's map position.
  static void expect_control_points_where_gdal_finds_them(const TRectifierOptions& o) {
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      QProcess gdal;
      gdal.start("gdallocationinfo", {"-valonly", "-geoloc", QString::fromStdString(o.output_file),
                                      QString::number(o.map[k].x, 'f', 6), QString::number(o.map[k].y, 'f', 6)});
      ASSERT_TRUE(gdal.waitForFinished(60000));
      const QStringList bands = QString::fromUtf8(gdal.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
      ASSERT_GE(bands.size(), 3) << gdal.readAllStandardError().toStdString();
      EXPECT_EQ(QColor(bands[0].toInt(), bands[1].toInt(), bands[2].toInt()), Control_Colors[k]);
    }
  }
  static inline const QColor Control_Colors[3] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 255)};
};

// The control points are pixel centres: the picture's corners lie half a
// pixel beyond them, so its 40 x 20 pixels span 40 x 20 m at 1 m a pixel,
// from (80.5, 160.5) to (100.5, 200.5) once turned north up.
TEST_F(ImageRectifierTest, the_picture_is_turned_north_up_with_its_world_file) {
  TRectifierOptions o = east_facing_picture();
  const TRectifierResult result = Rectify_Image(o);
  ASSERT_TRUE(result.success);
  EXPECT_DOUBLE_EQ(result.west, 80.5);
  EXPECT_DOUBLE_EQ(result.east, 100.5);
  EXPECT_DOUBLE_EQ(result.south, 160.5);
  EXPECT_DOUBLE_EQ(result.north, 200.5);
  QImage rectified(QString::fromStdString(o.output_file));
  ASSERT_EQ(rectified.width(), 20);
  ASSERT_EQ(rectified.height(), 40);
  // The picture's top row now runs down its eastern edge.
  EXPECT_EQ(rectified.pixelColor(19, 20), QColor(255, 0, 0));
  EXPECT_EQ(rectified.pixelColor(0, 20), QColor(0, 0, 255));
  const std::string report = ov_test::read_file(o.report_file);
  for (const char* line : {"   X-Pixels ... 40\r\n", "Initial Image Orientation = N90.00\r\n",
                           "   X-Min (Western Border ) = 80.500000\r\n", "World File: "})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  QProcess gdal;
  gdal.start("gdalinfo", {QString::fromStdString(o.output_file)});
  ASSERT_TRUE(gdal.waitForFinished(60000));
  const QString info = QString::fromUtf8(gdal.readAllStandardOutput());
  EXPECT_TRUE(info.contains("Size is 20, 40")) << info.toStdString();
  EXPECT_TRUE(info.contains("Pixel Size = (1.000000000000000,-1.000000000000000)")) << info.toStdString();
  EXPECT_TRUE(info.contains("Origin = (80.500000000000000,200.500000000000000)")) << info.toStdString();
  expect_control_points_where_gdal_finds_them(o);
}

// 800 pixels clicked over 2,000 m: the world file's pixel is 2.5 m, as the
// control points say, and each clicked pixel comes back at its own place.
TEST_F(ImageRectifierTest, the_world_file_puts_every_control_point_where_it_was_clicked) {
  QImage image(800, 400, QImage::Format_RGB32);
  image.fill(QColor(200, 200, 200));
  TRectifierOptions o = with_control_points(image, {xy_type{0, 0}, xy_type{799, 0}, xy_type{0, 399}},
                                            {xy_type{1000, 5000}, xy_type{2997.5, 5000}, xy_type{1000, 4002.5}});
  const TRectifierResult result = Rectify_Image(o);
  ASSERT_TRUE(result.success);
  EXPECT_NEAR(result.west, 998.75, 1E-9);
  EXPECT_NEAR(result.east, 2998.75, 1E-9);
  QProcess gdal;
  gdal.start("gdalinfo", {QString::fromStdString(o.output_file)});
  ASSERT_TRUE(gdal.waitForFinished(60000));
  const QString info = QString::fromUtf8(gdal.readAllStandardOutput());
  EXPECT_TRUE(info.contains("Size is 800, 400")) << info.toStdString();
  EXPECT_TRUE(info.contains("Pixel Size = (2.500000000000000,-2.500000000000000)")) << info.toStdString();
  expect_control_points_where_gdal_finds_them(o);
}

// Cropped to whole pixels: the kept rectangle is the pixels' own, so the
// world file still places every pixel where it lies.
TEST_F(ImageRectifierTest, cropping_keeps_the_part_inside_the_rectangle_and_reports_adjusted_borders) {
  TRectifierOptions o = east_facing_picture();
  o.crop = true;
  o.crop_west = 90;
  o.crop_east = 100;
  o.crop_south = 150;
  o.crop_north = 180;
  const TRectifierResult result = Rectify_Image(o);
  ASSERT_TRUE(result.success);
  EXPECT_DOUBLE_EQ(result.west, 90.5);
  EXPECT_DOUBLE_EQ(result.south, 160.5);
  EXPECT_DOUBLE_EQ(result.east, 100.5);
  EXPECT_DOUBLE_EQ(result.north, 180.5);
  QImage cropped(QString::fromStdString(o.output_file));
  EXPECT_EQ(cropped.size(), QSize(10, 20));
  const std::string report = ov_test::read_file(o.report_file);
  EXPECT_NE(report.find("Southern border of cropping rectangle adjusted to 160.500000\r\n\r\n"), std::string::npos)
      << report;
  EXPECT_EQ(report.find("Western border"), std::string::npos);
}

TEST_F(ImageRectifierTest, failures_are_reported_and_write_no_picture) {
  TRectifierOptions beside = east_facing_picture();
  beside.crop = true;
  beside.crop_west = 500;
  beside.crop_east = 600;
  beside.crop_south = 0;
  beside.crop_north = 1000;
  EXPECT_FALSE(Rectify_Image(beside).success);
  EXPECT_FALSE(fs::exists(beside.output_file));

  TRectifierOptions gif = east_facing_picture();
  gif.output_file = (folder() / "north_up.gif").string();
  EXPECT_THROW(Rectify_Image(gif), EOvError);
  EXPECT_FALSE(fs::exists(gif.output_file));

  TRectifierOptions line = east_facing_picture();
  line.pixels = {xy_type{0, 0}, xy_type{5, 5}, xy_type{10, 10}};
  EXPECT_THROW(Rectify_Image(line), EOvError);
}

}  // namespace
