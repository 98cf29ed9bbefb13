/*
 * Checks two sources of points: images hung on vertical panels, sampled pixel by pixel, and the
 * nodes of a grid with their slope and aspect. The panel tests write a small bitmap into the
 * project folder, where the datasheet row names it, and then vary sampling step, colour filter and
 * declustering. The grid tests save a sloping surface with one null node and vary how that node is
 * treated. Missing input files are part of both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ranges.h"
#include "extraction/extraction_fixture.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"

namespace ov_test {
namespace {

// One panel row: corners (0, 0, 0) and (100, 0, 50), image "panel.bmp".
class PanelImageTest : public ExtractionTest {
 protected:
  TParticles particles;
  // Column numbers in sheet order: x, y and z of the first corner, the same for the second, then
  // the image name.
  const TVPanel_Columns columns{2, 3, 4, 5, 6, 7, 8};
  void SetUp() override {
    ExtractionTest::SetUp();
    for (int c : {2, 3, 5, 6}) sheet.Define_Column(c, "XY", ctXY, XY_UTM_Meters);
    for (int c : {4, 7}) sheet.Define_Column(c, "Z", ctZValue, Linear_Meters);
    row(1, {"0", "0", "0", "100", "0", "50", "panel.bmp"});
    row(2, {"5", "5", "0", "6", "6", "1", ""});  // no image: passed over
  }
  // 100 by 50 pixels, white but for one red pixel at column 10, row 5 and
  // an almost white one at column 20, row 5.
  void write_image(int width = 100, int height = 50) {
    // Must run before an extraction that expects the image. Red is the lowest byte of a colour,
    // and 24 bits per pixel keep the near white 0xFEFFFF distinct from white in the file.
    TOvGraphic image(width, height);
    image.Fill(0xFFFFFF);
    image.Set_Pixel(10, 5, 0x0000FF);
    image.Set_Pixel(20, 5, 0xFEFFFF);
    ASSERT_TRUE(Save_Bmp_File(image, (project / "panel.bmp").string(), pf24bit));
  }
};

TEST_F(PanelImageTest, SamplesEveryIncrementAlongThePanel) {
  write_image();
  // Steps of 10 columns and 5 rows over 100 by 50 pixels give 10 * 10 = 100 samples. The panel is
  // 100 long and 50 high, so one pixel covers one unit.
  ASSERT_TRUE(Extract_VPanel_Particles(columns, 10, 5, false, 0, 0, 1, false, false, Average_Declustering, 0, 0, false,
                                       particles));
  ASSERT_EQ(particles.Population, 100);  // columns 0..90, rows 0..45
  // Row 1 (r = 5) lies 5 below the top at 50; column 1 (c = 10) 10 along the panel.
  const TParticle p = particles.Get_Particle(11);
  EXPECT_NEAR(p.X3, 10, 1E-9);
  EXPECT_NEAR(p.Y3, 0, 1E-9);
  EXPECT_NEAR(p.Z3, 45, 1E-9);
  EXPECT_EQ(p.Color, 0x0000FF);
  EXPECT_EQ(p.G, 0x0000FF) << "the colour model reads the colour as the value";
  EXPECT_EQ(particles.Get_Particle(0).Color, 0xFFFFFF);
  EXPECT_NEAR(particles.Get_Particle(99).X3, 90, 1E-9);
}

TEST_F(PanelImageTest, TransparentColourFilter) {
  write_image();
  ASSERT_TRUE(Extract_VPanel_Particles(columns, 10, 5, true, 0xFFFFFF, 0, 1, false, false, Average_Declustering, 0, 0,
                                       false, particles));
  // Of the 100 samples 98 are pure white and drop out. 0xFEFFFF differs by one step in one channel
  // and stays.
  ASSERT_EQ(particles.Population, 2);  // the red pixel and the almost white one
  EXPECT_EQ(particles.Color.Dat[0], 0x0000FF);
  EXPECT_EQ(particles.Color.Dat[1], 0xFEFFFF);
}

TEST_F(PanelImageTest, DeclusteringReportsThePixelTotal) {
  write_image(200, 100);
  fake_project.dimensions.x_spacing = 10;
  fake_project.dimensions.z_spacing = 10;
  ASSERT_TRUE(Extract_VPanel_Particles(columns, 3, 7, false, 0, 0, 1, false, true, Highest_Value_Declustering, 100, 100,
                                       true, particles));
  ASSERT_EQ(fake_project.reports.size(), 1u);
  // The count before declustering is the whole image, 200 * 100 pixels, not the 67 * 15 samples
  // taken. Steps of 3 and 7 pass over the red pixel, as 10 is no multiple of 3.
  EXPECT_EQ(fake_project.reports[0].Points_Before, 20000);
  EXPECT_EQ(fake_project.reports[0].Points_After, particles.Population);
  EXPECT_TRUE(fake_project.reports[0].Three_Dimensional);
  // 67 columns by 15 rows sampled, fewer cells kept; the red pixel is not sampled.
  EXPECT_GT(particles.Population, 1);
  EXPECT_LT(particles.Population, 67 * 15);
  EXPECT_DOUBLE_EQ(particles.G.Min, 0xFFFFFF);
  EXPECT_DOUBLE_EQ(particles.G.Max, 0xFFFFFF);
  // A refused report ends the extraction with false.
  fake_project.report_answer = false;
  EXPECT_FALSE(Extract_VPanel_Particles(columns, 3, 7, false, 0, 0, 1, false, true, Highest_Value_Declustering, 100,
                                        100, true, particles));
}

TEST_F(PanelImageTest, MissingImagesAreReportedAndSkipped) {
  EXPECT_FALSE(Extract_VPanel_Particles(columns, 10, 5, false, 0, 0, 1, false, false, Average_Declustering, 0, 0, false,
                                        particles));
  // One message for two rows: the row with an empty image name is passed over without one.
  EXPECT_EQ(message_face.seen.size(), 1u);
  EXPECT_EQ(message_face.seen[0].text, "Unable to locate file: " + (project / "panel.bmp").string());
}

class GridOrientationTest : public ExtractionTest {
 protected:
  TParticles particles;
  // z = x over 5 by 4 nodes at spacing 10, one node null.
  std::string sloping_grid() {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
    // z rises by 10 for each node spacing of 10 along x, which makes the slope 45 degrees.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) grid.Save_Node(i, j, 10.0 * i);
    grid.Save_Node(4, 3, No_Data_Value);
    const std::string name = path("slope.OvGrd");
    EXPECT_TRUE(grid.Save(name));
    return name;
  }
};

TEST_F(GridOrientationTest, EveryNodeWithSlopeAndAspect) {
  const std::string grid = sloping_grid();
  ASSERT_TRUE(Extract_Grid_Stereonet_Particles(grid, false, false, 0, particles));
  // 5 * 4 = 20 nodes less the null one.
  ASSERT_EQ(particles.Population, 19);
  // x outer, y inner: the fifth point is (10, 0).
  const TParticle p = particles.Get_Particle(5);
  EXPECT_DOUBLE_EQ(p.X3, 10);
  EXPECT_DOUBLE_EQ(p.Y3, 10);
  EXPECT_DOUBLE_EQ(p.Z3, 10);
  EXPECT_NEAR(p.Dip1, 45, 1E-6);
  // The slope runs along x; either sense of that axis is accepted.
  EXPECT_TRUE(std::fabs(p.Azi1 - 90) < 1E-6 || std::fabs(p.Azi1 - 270) < 1E-6) << p.Azi1;
  EXPECT_FALSE(particles.Dip2.Defined && !particles.Azi1.Defined);

  ASSERT_TRUE(Extract_Grid_Stereonet_Particles(grid, false, true, 0, particles));
  EXPECT_EQ(particles.Population, 20);
  // The null node is taken in with the given value 40. It was saved at (4, 3), so it comes last: 4
  // * 4 + 3 = 19.
  ASSERT_TRUE(Extract_Grid_Stereonet_Particles(grid, true, false, 40, particles));
  ASSERT_EQ(particles.Population, 20);
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[19], 40);

  // A missing grid file gives a message and false, not an exception.
  EXPECT_FALSE(Extract_Grid_Stereonet_Particles(path("none.OvGrd"), false, false, 0, particles));
  EXPECT_NE(boxes_text().find("The input grid file \"" + path("none.OvGrd") + "\" does not exist."), std::string::npos);
}

}  // namespace
}  // namespace ov_test
