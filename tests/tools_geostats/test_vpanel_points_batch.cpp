// Vertical panel images sampled into coloured points by the built program
// from a script: the datasheet of the points and the scene of spheres.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

// A white picture of 4 by 2 pixels with a red pixel in the top row and a
// blue one in the bottom row, standing upright from (0, 0) to (4, 0)
// between elevations 8 and 10: a pixel is 1 wide and 1 high.
class VPanelPointsBatch : public tool_test::ToolBatchTest {
 protected:
  void SetUp() override {
    ToolBatchTest::SetUp();
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(1, 0, QColor(255, 0, 0));
    image.setPixelColor(3, 1, QColor(0, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString((site / "Face.png").string())));
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(10, 6);
    const std::int32_t row = sheet.Grid_Row_Of(1);
    for (std::int32_t c : {2, 3, 5, 6}) sheet.Define_Column(c, "XY", ctXY, XY_LCS_Meters);
    for (std::int32_t c : {4, 7}) sheet.Define_Column(c, "Z", ctZValue, Linear_Meters);
    const std::vector<std::string> cells = {"0", "0", "8", "4", "0", "10", "Face.png"};
    for (std::size_t c = 0; c < cells.size(); ++c) sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, row, cells[c]);
    sheet.XML_Save((site / "Panels.ovDat").string(), false);
  }

  // Project box 200 x 300 x 600: its diagonal is 700.
  ov_test::batch_run sample(const std::string& lines) {
    return run("0 200 10 0 300 10 0 600 10",
               "DATASHEET: Panels.ovDat\r\n"
               "DEFINE: V_PANELS X1_COLUMN 2\r\nDEFINE: V_PANELS Y1_COLUMN 3\r\nDEFINE: V_PANELS Z1_COLUMN 4\r\n"
               "DEFINE: V_PANELS X2_COLUMN 5\r\nDEFINE: V_PANELS Y2_COLUMN 6\r\nDEFINE: V_PANELS Z2_COLUMN 7\r\n"
               "DEFINE: V_PANELS FILE_COLUMN 8\r\n"
               "DEFINE: IMAGE_SAMPLING X_INCREMENT 1\r\nDEFINE: IMAGE_SAMPLING Y_INCREMENT 1\r\n"
               "DEFINE: IMAGE_SAMPLING FILTER_COLOR 16777215\r\nDEFINE: IMAGE_SAMPLING FILTER_TOLERANCE 0\r\n"
               "DEFINE: V_PANELS_TO_XYZG SPHERE_RADIUS 1\r\nDEFINE: CAGE PLOT_CAGE No\r\n"
               "DEFINE: GENERAL DATASHEET_OUTPUT Points.ovDat\r\nDEFINE: GENERAL 3D_OUTPUT Spheres.Du3Z\r\n" +
                   lines + "EXECUTE: v_panels_to_xyzg\r\n");
  }

  // Each data row's cells from column 2 on, up to the first empty one.
  static std::vector<std::vector<std::string>> rows(const TSuperGrid& sheet) {
    std::int32_t columns = 0, used_rows = 0;
    sheet.Get_Used_Cols_Rows(columns, used_rows);
    std::vector<std::vector<std::string>> out;
    for (std::int32_t row = sheet.First_Data_Row(); row <= used_rows; ++row) {
      std::vector<std::string> cells;
      for (std::int32_t c = 2; c <= columns && !sheet.Cells(c, row).empty(); ++c) cells.push_back(sheet.Cells(c, row));
      if (!cells.empty()) out.push_back(cells);
    }
    return out;
  }
};

// With white filtered out only the two coloured pixels become points, at
// their places on the panel, with their colours (red in the low byte) as
// the value and as the colour column.
TEST_F(VPanelPointsBatch, FilteredPixelsBecomePointsAndSpheres) {
  const ov_test::batch_run result =
      sample("DEFINE: IMAGE_SAMPLING FILTER Yes\r\nDEFINE: V_PANELS_TO_XYZG CREATE_DIAGRAM Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Points.ovDat");
  const std::vector<std::vector<std::string>> expected = {{"1", "0", "10", "255", "255"},
                                                          {"3", "0", "9", "16711680", "16711680"}};
  EXPECT_EQ(rows(*sheet), expected);
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Spheres.Du3Z").c_str()));
  const pugi::xpath_node_set spheres = scene.select_nodes("//OBLATES[NAME='Color Spheres']/SPHERE");
  ASSERT_EQ(spheres.size(), 2u);
  for (const pugi::xpath_node& sphere : spheres)
    EXPECT_DOUBLE_EQ(sphere.node().child("RADIUS").text().as_double(), 7) << sphere.node().path();
}

// Without the filter every pixel is a point; without the diagram nothing
// goes to 3D.
TEST_F(VPanelPointsBatch, WithoutFilterAndDiagramEveryPixelFillsTheDatasheetOnly) {
  const ov_test::batch_run result =
      sample("DEFINE: IMAGE_SAMPLING FILTER No\r\nDEFINE: V_PANELS_TO_XYZG CREATE_DIAGRAM No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(rows(*load_sheet(site / "Points.ovDat")).size(), 8u);
  EXPECT_FALSE(fs::exists(site / "Spheres.Du3Z"));
}

}  // namespace
