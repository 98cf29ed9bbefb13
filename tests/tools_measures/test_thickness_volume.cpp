// Layer volume and mass from point thicknesses: prisms under the Delaunay
// network, the thickness filter, unit conversions and the report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zardoz_fixture.h"
#include "measure_sheets.h"
#include "tools/measures/thickness_volume.h"

namespace {

using ov_test::Fill_Sheet;

class ThicknessVolumeTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  ov_test::TempFolder folder;

  TEzVolumeOptions options() {
    TEzVolumeOptions o;
    o.Density_Factor = 2.5;
    o.Density_Units = Density_Grams_Per_Cubic_Centimeter;
    o.Output_Z_Units = Linear_Meters;
    o.Volume_Units = Volume_Cubic_Meters;
    o.Mass_Units = Mass_Kilograms;
    o.Report_File_Name = (folder / "volume.txt").string();
    return o;
  }
  void points(const std::vector<std::vector<std::string>>& rows, TOV_Units thickness_unit = Linear_Meters) {
    Fill_Sheet(sheet, {{"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Thickness", thickness_unit}}, rows);
  }
};

// The right triangle of 5,000 square metres, 2 m thick: 10,000 cubic
// metres, 2.5 g/cm3 making 25,000,000 kg; the report in the project's units.
TEST_F(ThicknessVolumeTest, one_prism_and_its_report) {
  points({{"0", "0", "2"}, {"100", "0", "2"}, {"0", "100", "2"}});
  TEzVolumeOptions o = options();
  o.Primary_Title = "Seam B";
  TGU_EzVolume tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  EXPECT_DOUBLE_EQ(tool.Volume, 10000);
  EXPECT_DOUBLE_EQ(tool.Mass, 25000000);
  EXPECT_EQ(ov_test::read_file(folder / "volume.txt"),
            "Seam B\r\n\r\nVolumetric Report:\r\n\r\n"
            "   Volume .............................. 10,000.0 Cubic Meters\r\n"
            "   Mass ................................ 25,000,000.0 Kilograms\r\n"
            "   Minimum Thickness ................... 2.0 Meters\r\n"
            "   Maximum Thickness ................... 2.0 Meters\r\n"
            "   Total Points Used For Calculation ... 3\r\n\r\n"
            "Volumetric calculations performed by Delaunay Triangulation method.\r\n\r\n"
            "Mass calculated by multiplying volume by density factor (2.5 Grams Per Cubic Centimeter).\r\n\r\n");

  o.Volume_Units = Volume_Cubic_Yards;
  o.Mass_Units = Mass_Tonnes;
  o.Output_Z_Units = Linear_Feet;
  TGU_EzVolume imperial(sheet, o);
  ASSERT_TRUE(imperial.Process());
  const std::string text = ov_test::read_file(folder / "volume.txt");
  EXPECT_NE(text.find("Volume .............................. 13,079.5 Cubic Yards"), std::string::npos) << text;
  EXPECT_NE(text.find("Mass ................................ 25,000.0 Tonnes"), std::string::npos) << text;
  EXPECT_NE(text.find("Minimum Thickness ................... 6.6 Feet"), std::string::npos) << text;
}

// A square of four points with thicknesses 1, 2, 3, 4 (feet in the sheet):
// whatever diagonal the network takes, the volume is the sum of its two
// prisms; a 5 m point is filtered out, counted and announced.
TEST_F(ThicknessVolumeTest, feet_thicknesses_and_the_filter) {
  points({{"0", "0", "3.2808399"}, {"10", "0", "3.2808399"}, {"10", "10", "3.2808399"}, {"0", "10", "3.2808399"},
          {"5", "5", "16.4041995"}},
         Linear_Feet);
  TEzVolumeOptions o = options();
  o.Thickness_Filter = true;
  o.Min_Thickness_Filter = 0.5;
  o.Max_Thickness_Filter = 3;
  o.Thickness_Filter_Units = Linear_Meters;
  TGU_EzVolume tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(tool.Unused_Points, 1);
  EXPECT_NEAR(tool.Volume, 100, 1E-6);
  EXPECT_EQ(tool.Triangles, 2);
  bool noted = false;
  for (const TZardozBox& box : face.boxes)
    noted |= box.lines.front() ==
             "Note: 1 points will be ignored because they lie outside of the user-defined thickness range.";
  EXPECT_TRUE(noted);
  const std::string text = ov_test::read_file(folder / "volume.txt");
  EXPECT_NE(text.find("Filtering Activated:\r\n\r\n   Minimum User-Defined Thickness ... 0.5 Meters\r\n"
                      "   Maximum User-Defined Thickness ... 3.0 Meters\r\n"
                      "   Points Removed By Filter ......... 1\r\n\r\n"),
            std::string::npos)
      << text;
}

// Prisms of differing corners against a hand sum: the square (0,0) (10,0)
// (10,10) (0,10) with thicknesses 1, 2, 3, 2 is two triangles of 50 square
// metres, 50 x (1 + 2 + 3) / 3 + 50 x (1 + 3 + 2) / 3 = 200 (the other
// diagonal gives 50 x 5/3 + 50 x 7/3, also 200); fewer than three points
// give no report.
TEST_F(ThicknessVolumeTest, differing_thicknesses_and_too_few_points) {
  points({{"0", "0", "1"}, {"10", "0", "2"}, {"10", "10", "3"}, {"0", "10", "2"}});
  TGU_EzVolume tool(sheet, options());
  ASSERT_TRUE(tool.Process());
  EXPECT_NEAR(tool.Volume, 200, 1E-9);
  points({{"0", "0", "1"}, {"10", "0", "2"}});
  std::filesystem::remove(folder / "volume.txt");
  TGU_EzVolume few(sheet, options());
  EXPECT_FALSE(few.Process());
  EXPECT_FALSE(std::filesystem::exists(folder / "volume.txt"));
  EXPECT_EQ(face.boxes.back().lines.front(), "This program requires at least 3 data points.");
}

}  // namespace
