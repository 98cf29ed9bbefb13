/*
 * Checks the layers drawn from outside data: a background image stretched over map extents, images
 * centred on points, and the fault lines stored in a grid file. Each test runs a map routine on
 * the fixture's diagram and reads the resulting items back. The image file is made in SetUp, and
 * the function that places images on the map is installed only by the test that needs it and
 * withdrawn in TearDown.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "contour_checks.h"
#include "core/program_variables.h"
#include "map_fixture.h"
#include "maps/bitmap_plotting.h"
#include "maps/fault_map.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/point_map.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_raster.h"

namespace {

// Answers the same 200 by 200 square for any image name, so the expected bounds do not depend on
// the file.
bool place_on_square(const std::string&, double& x_min, double& y_min, double& x_max, double& y_max) {
  x_min = 100;
  y_min = 200;
  x_max = 300;
  y_max = 400;
  return true;
}

class BackgroundLayersTest : public ov_test::MapTest {
 protected:
  std::string image;
  void SetUp() override {
    MapTest::SetUp();
    image = file("Site/photo.png").string();
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
  }
  void TearDown() override {
    Set_Image_Location_Finder(nullptr);
    MapTest::TearDown();
  }
  std::vector<TSCRaster*> rasters() { return items<TSCRaster>(TSCKind::Raster); }
};

TEST_F(BackgroundLayersTest, TheBackgroundImageIsStretchedOverItsMapExtentsUnderTheMap) {
  TBackground_Image_Options background;
  background.file_name = image;
  // An image that is switched off counts as success, not failure, and draws nothing.
  EXPECT_TRUE(Plot_Bitmap_Into_Diagram("Grid", background, *map));
  EXPECT_TRUE(rasters().empty()) << "the image is off";
  background.include = true;
  Set_Image_Location_Finder(&place_on_square);
  EXPECT_TRUE(Plot_Bitmap_Into_Diagram("Grid", background, *map));
  const auto placed = rasters();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->fLayer, map->Layer_Number("Grid.Bitmap"));
  EXPECT_TRUE(placed[0]->fStretch);
  EXPECT_EQ(placed[0]->fBounds.X_Min, 100);
  EXPECT_EQ(placed[0]->fBounds.Y_Max, 400);
  // Without the placement service the run says so and the image lies at 0.
  Set_Image_Location_Finder(nullptr);
  // Emptied so that the single box counted below can only come from the call without a finder.
  face.boxes.clear();
  Plot_Bitmap_Into_Diagram("Grid", background, *map);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_NE(face.boxes[0].lines.front().find("not available yet"), std::string::npos);
}

TEST_F(BackgroundLayersTest, PointImagesAreCentredOnTheirPointsOnTheDefaultLayer) {
  point(10, 20, {"photo.png"});
  point(50, 60, {"missing.png"});
  point(70, 80, {""});
  SetVarBool("SYMAP", "INCLUDE_IMAGES", true);
  // Column 2 is where point() puts the first cell of a row. The settings have to be in place
  // before Read_Point_Map_Options reads them.
  SetVarInt("SYMAP", "IMAGE_NAME_COLUMN", 2);
  SetVarInt("SYMAP", "IMAGE_SCALE_TYPE", 1);
  SetVarFloat("SYMAP", "IMAGE_MAP_UNITS_WIDTH", 8);
  SetVarFloat("SYMAP", "IMAGE_MAP_UNITS_HEIGHT", 4);
  TPointMap point_map(Read_Point_Map_Options());
  point_map.create_symbol_map(points, sheet, *map, map->Layer_Number("Points"), false, 0, 0, 0, 0, true, false);
  const auto placed = rasters();
  // The name with no file behind it and the blank cell give no raster, so one of three points has
  // an image.
  ASSERT_EQ(placed.size(), 1u);
  // The images go to layer 0 although the Points layer is passed in.
  EXPECT_EQ(placed[0]->fLayer, 0);
  // Half the size lies on either side of the point: 10 - 8 / 2 = 6 and 10 + 8 / 2 = 14 across, 20
  // - 4 / 2 = 18 and 20 + 4 / 2 = 22 up.
  EXPECT_EQ(placed[0]->fBounds.X_Min, 6);
  EXPECT_EQ(placed[0]->fBounds.X_Max, 14);
  EXPECT_EQ(placed[0]->fBounds.Y_Min, 18);
  EXPECT_EQ(placed[0]->fBounds.Y_Max, 22);
}

TEST_F(BackgroundLayersTest, TheFaultsOfAGridAreDrawnOnTheFaultsLayer) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 10, 1, 11, 0, 10, 1, 11});
  const std::string name = file("faulted.OvGrd").string();
  ASSERT_TRUE(grid.Save(name));
  TFault_Map_Options options;
  options.fault_ltype = LType{psDot, 3, 255};
  TFault_Map faults(options);
  faults.Grid_Name = name;
  EXPECT_FALSE(faults.Create_From_Grid(*map)) << "a grid without faults draws nothing";
  grid.faults.push_back(xy_line_type{1, 2, 8, 9});
  grid.faults.push_back(xy_line_type{5, 0, 5, 10});
  // The map finds the grid by file name, so the new faults count only once the grid is saved
  // again.
  ASSERT_TRUE(grid.Save(name));
  ASSERT_TRUE(faults.Create_From_Grid(*map));
  const auto lines = items<TSCLine>(TSCKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  // A fault is x1, y1, x2, y2: {1, 2, 8, 9} runs from (1, 2) to (8, 9).
  EXPECT_EQ(lines[0]->GetVertex(0).x, 1);
  EXPECT_EQ(lines[0]->GetVertex(1).y, 9);
  EXPECT_EQ(lines[1]->fLayer, map->Layer_Number("Faults"));
  EXPECT_EQ(lines[1]->fLineStyle.style, psDot);
  EXPECT_EQ(lines[1]->fLineStyle.color, 255u);
  faults.Grid_Name = file("missing.OvGrd").string();
  EXPECT_FALSE(faults.Create_From_Grid(*map));
}

}  // namespace
