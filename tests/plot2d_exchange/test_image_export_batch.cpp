// Saved plot files turned into pictures by scripts of the built program
// (orv2png, orv2bmp, orv2jpg, orv2tiff): the plot's extents with a 5% margin
// on every side, SCALE map units per inch, RESOLUTION pixels per inch and
// the height stretched by VERT_EXAG; the pictures and their world files are
// read back with GDAL.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "plot2d/plot_fixture.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;

// What the GDAL tool wrote to its standard output.
std::string gdal(const char* tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000)) return {};
  return process.readAllStandardOutput().toStdString();
}

std::string size_of(const fs::path& picture) {
  const std::string info = gdal("gdalinfo", {QString::fromStdString(picture.string())});
  const auto at = info.find("Size is ");
  return at == std::string::npos ? info : info.substr(at + 8, info.find('\n', at) - at - 8);
}

// The first three bands of the pixel in the column and row (from the top).
std::vector<int> pixel(const fs::path& picture, int column, int row) {
  std::istringstream values(gdal("gdallocationinfo", {"-valonly", QString::fromStdString(picture.string()),
                                                      QString::number(column), QString::number(row)}));
  std::vector<int> bands;
  for (double v; values >> v && bands.size() < 3;) bands.push_back(static_cast<int>(v));
  return bands;
}

bool near(const std::vector<int>& rgb, int r, int g, int b, int tolerance) {
  return rgb.size() == 3 && std::abs(rgb[0] - r) <= tolerance && std::abs(rgb[1] - g) <= tolerance &&
         std::abs(rgb[2] - b) <= tolerance;
}

class ImageExportBatchTest : public ov_test::PlotTest {
 protected:
  fs::path project;

  // A red square over (0, 0) to (100, 100) and a blue one over (200, 0) to
  // (300, 100): with the margins the picture spans -15 to 315 and -5 to 105.
  void SetUp() override {
    PlotTest::SetUp();
    project = file("Pictures");
    fs::create_directories(project);
    Stage({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    plot->save_polyfill(0, true, Red, false, LType{}, false, 1, LType{}, 1, 100, true);
    Stage({{200, 0}, {300, 0}, {300, 100}, {200, 100}});
    plot->save_polyfill(0, true, Blue, false, LType{}, false, 1, LType{}, 1, 100, true);
    plot->Update_Header();
    ASSERT_TRUE(plot->SaveToFile((project / "plan.Ov2D").string()));
  }

  ov_test::batch_result run(const std::string& lines) {
    ov_test::write_file(project / "run.ocl",
                        "DEFINE: BITMAP_OPTIONS RESOLUTION 10\nDEFINE: BITMAP_OPTIONS SCALE 10\n"
                        "DEFINE: RASTER DISPLAY No\nDEFINE: WORLD_OUTPUT CREATE_WORLD_FILE No\n" +
                            lines);
    return ov_test::Run_Program_Script(project / "run.ocl", 120000);
  }
};

// At 10 pixels per inch and 10 map units per inch a map unit is a pixel: the
// 330 x 110 units of the margined plot give 330 x 110 pixels in every format,
// the squares' centres red and blue and the gap between them white.
TEST_F(ImageExportBatchTest, every_format_holds_the_margined_plot_at_its_scale) {
  const ov_test::batch_result result =
      run("DEFINE: BITMAP_OPTIONS VERT_EXAG 1\n"
          "DEFINE: ORV2PNG ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2PNG PNG_FILE_NAME plan.png\n"
          "DEFINE: PNG_OPTIONS TRANSPARENT No\nEXECUTE: orv2png\n"
          "DEFINE: ORV2BMP ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2BMP BMP_FILE_NAME plan.bmp\n"
          "DEFINE: BMP_OPTIONS PIXEL_FORMAT 3\nEXECUTE: orv2bmp\n"
          "DEFINE: ORV2JPG ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2JPG JPG_FILE_NAME plan.jpg\n"
          "DEFINE: JPG_OPTIONS QUALITY 95\nEXECUTE: orv2jpg\n"
          "DEFINE: ORV2TIFF ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2TIFF TIFF_FILE_NAME plan.tif\n"
          "DEFINE: TIF_OPTIONS COMPRESSION 4\nDEFINE: TIF_OPTIONS FORMAT 5\nEXECUTE: orv2tiff\n");
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  for (const char* name : {"plan.png", "plan.bmp", "plan.jpg", "plan.tif"}) {
    SCOPED_TRACE(name);
    const fs::path picture = project / name;
    EXPECT_EQ(size_of(picture), "330, 110");
    const int tolerance = std::string(name) == "plan.jpg" ? 24 : 0;
    EXPECT_TRUE(near(pixel(picture, 65, 55), 255, 0, 0, tolerance));
    EXPECT_TRUE(near(pixel(picture, 265, 55), 0, 0, 255, tolerance));
    EXPECT_TRUE(near(pixel(picture, 165, 55), 255, 255, 255, tolerance));
  }
}

// Twice the exaggeration gives twice the rows and the same columns; the world
// file beside the picture puts it on the margined extents, a map unit a
// column and half a unit a row.
TEST_F(ImageExportBatchTest, exaggeration_stretches_the_rows_and_the_world_file_places_them) {
  const ov_test::batch_result result =
      run("DEFINE: BITMAP_OPTIONS VERT_EXAG 2\nDEFINE: WORLD_OUTPUT CREATE_WORLD_FILE Yes\n"
          "DEFINE: WORLD_OUTPUT ADD_W No\n"
          "DEFINE: ORV2PNG ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2PNG PNG_FILE_NAME tall.png\n"
          "DEFINE: PNG_OPTIONS TRANSPARENT No\nEXECUTE: orv2png\n");
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const fs::path picture = project / "tall.png";
  EXPECT_EQ(size_of(picture), "330, 220");
  EXPECT_TRUE(fs::exists(project / "tall.pgw"));
  const std::string info = gdal("gdalinfo", {QString::fromStdString(picture.string())});
  EXPECT_NE(info.find("Origin = (-15.000000000000000,105.000000000000000)"), std::string::npos) << info;
  EXPECT_NE(info.find("Pixel Size = (1.000000000000000,-0.500000000000000)"), std::string::npos) << info;
  EXPECT_TRUE(near(pixel(picture, 65, 110), 255, 0, 0, 0));
}

// A scale of 0 fits the margined plot into 10 inches along its longer side,
// whatever its units: 330 units over 10 inches at 10 pixels per inch give
// 100 x 33 pixels. An exaggeration of 0 is the plot's own: one saved at 2
// (as a section keeps its exaggeration) is twice as high. A negative scale
// leaves the size undefined and a missing plot has nothing to draw: each is
// refused with its reason, writing no picture.
TEST_F(ImageExportBatchTest, a_scale_left_to_the_plot_fits_it_and_a_negative_scale_or_a_missing_plot_writes_nothing) {
  ov_test::batch_result result =
      run("DEFINE: BITMAP_OPTIONS VERT_EXAG 0\nDEFINE: BITMAP_OPTIONS SCALE 0\n"
          "DEFINE: ORV2PNG ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2PNG PNG_FILE_NAME fitted.png\nEXECUTE: orv2png\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(size_of(project / "fitted.png"), "100, 33");
  EXPECT_TRUE(near(pixel(project / "fitted.png", 15, 16), 255, 0, 0, 0));
  EXPECT_TRUE(near(pixel(project / "fitted.png", 85, 16), 0, 0, 255, 0));

  plot->Header().Vexag = 2;
  ASSERT_TRUE(plot->SaveToFile((project / "section.Ov2D").string()));
  result = run("DEFINE: BITMAP_OPTIONS VERT_EXAG 0\nDEFINE: BITMAP_OPTIONS SCALE 10\n"
               "DEFINE: ORV2PNG ORV_FILE_NAME section.Ov2D\nDEFINE: ORV2PNG PNG_FILE_NAME tall.png\nEXECUTE: orv2png\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(size_of(project / "tall.png"), "330, 220");

  result = run("DEFINE: BITMAP_OPTIONS VERT_EXAG 1\nDEFINE: BITMAP_OPTIONS SCALE -5\n"
               "DEFINE: ORV2PNG ORV_FILE_NAME plan.Ov2D\nDEFINE: ORV2PNG PNG_FILE_NAME negative.png\nEXECUTE: orv2png\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("must be 0 (from the plot) or greater"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(project / "negative.png"));

  result = run("DEFINE: BITMAP_OPTIONS VERT_EXAG 1\n"
               "DEFINE: ORV2BMP ORV_FILE_NAME gone.Ov2D\nDEFINE: ORV2BMP BMP_FILE_NAME gone.bmp\nEXECUTE: orv2bmp\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("gone.Ov2D"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(project / "gone.bmp"));
}

}  // namespace
