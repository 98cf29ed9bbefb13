// Georeferenced images of the datasheet placed into one map
// (bitmap_multiple_2_orv), run by the built program from a script.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_raster.h"

namespace {

namespace fs = std::filesystem;

// Two images stretched over their corners in row order; a row naming a
// missing image is passed over.
TEST(RasterPlacementBatchTest, images_are_stretched_over_their_corners_in_row_order) {
  ov_test::ScopedEnvironment environment;
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  // The registry path names a file this test never creates, so no settings come from one.
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // Both images are 4 by 2 pixels, twice as wide as high. South goes over 400 by 150, which is not
  // that shape, so an image kept in proportion would miss one of its expected bounds. The fill
  // colours only make the two files differ and are not checked later.
  for (const char* name : {"North.png", "South.png"}) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(name[0] == 'N' ? Qt::red : Qt::blue));
    ASSERT_TRUE(image.save(QString::fromStdString((site / name).string())));
  }
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(8, 6);
  sheet.Define_Column(2, "Image");
  const char* corners[4] = {"X Min", "Y Min", "X Max", "Y Max"};
  for (int c = 0; c < 4; ++c) sheet.Define_Column(c + 3, corners[c], ctXY, XY_LCS_Meters);
  // The missing image stands between the two real ones, so North can be placed only if the run
  // goes on past it. Columns 2 to 6 hold the name and the four corners, as the script's DEFINE
  // lines expect.
  const char* rows[3][5] = {{"South.png", "0", "0", "400", "150"},
                            {"Missing.png", "0", "0", "10", "10"},
                            {"North.png", "100", "150", "300", "250"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
  sheet.XML_Save((site / "Images.ovDat").string(), false);
  std::ofstream(site / "Run.ocl") << "DATASHEET: Images.ovDat\r\nDEFINE: RASTER2ORV INPUT_COLUMN 2\r\n"
                                     "DEFINE: RASTER2ORV MIN_X_COLUMN 3\r\nDEFINE: RASTER2ORV MIN_Y_COLUMN 4\r\n"
                                     "DEFINE: RASTER2ORV MAX_X_COLUMN 5\r\nDEFINE: RASTER2ORV MAX_Y_COLUMN 6\r\n"
                                     "DEFINE: GENERAL 2D_OUTPUT Images.Ov2D\r\nEXECUTE: bitmap_multiple_2_orv\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  // A missing image must not fail the command, so the exit code stays 0.
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Images.Ov2D");
  ASSERT_NE(map, nullptr);
  std::vector<const TSCRaster*> images;
  for (const TSCBase* item : map->Items())
    if (item->Kind() == TSCKind::Raster) images.push_back(static_cast<const TSCRaster*>(item));
  // The loop below indexes two images, so a wrong count has to stop the test here.
  ASSERT_EQ(images.size(), 2u);
  const double expected[2][4] = {{0, 0, 400, 150}, {100, 150, 300, 250}};
  for (std::size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    ASSERT_GE(images[n]->Count(), 2);
    // The bounds start far outside the map so that the first vertex replaces them all. Taking the
    // extremes keeps the check independent of the order of the vertices and of whether two or more
    // are stored.
    double x_min = 1E300, y_min = 1E300, x_max = -1E300, y_max = -1E300;
    for (std::int32_t k = 0; k < images[n]->Count(); ++k) {
      x_min = std::min(x_min, images[n]->Vertices()[k].x);
      y_min = std::min(y_min, images[n]->Vertices()[k].y);
      x_max = std::max(x_max, images[n]->Vertices()[k].x);
      y_max = std::max(y_max, images[n]->Vertices()[k].y);
    }
    EXPECT_NEAR(x_min, expected[n][0], 1e-9);
    EXPECT_NEAR(y_min, expected[n][1], 1e-9);
    EXPECT_NEAR(x_max, expected[n][2], 1e-9);
    EXPECT_NEAR(y_max, expected[n][3], 1e-9);
    EXPECT_TRUE(images[n]->fStretch);
  }
}

}  // namespace
