/*
 * Checks the rules for grid dimensions and the texts built from them. Check_Dimensions can fill in
 * the node counts of the axes it is given and returns the problems it finds, which the status line
 * and the HTML message then format. Further tests cover captions and unit swaps of coordinate
 * systems, the choices of report units, and the summary, which takes its node counts from the axes
 * as passed and is also written to disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "options/output_dimensions.h"
#include "support/test_environment.h"

namespace {

// Varies X alone; Y and Z are valid (11 nodes each once counted), so an error in the list comes
// from X. Nodes start at 0 to show whether the check filled them in.
TDimensionAxes axes(double x_min, double x_max, double x_spacing) {
  return {TDimensionAxis{x_min, x_max, x_spacing, 0}, TDimensionAxis{0, 100, 10, 0}, TDimensionAxis{0, 10, 1, 0}};
}

TEST(output_dimensions, node_counts_follow_range_and_spacing_when_editing_is_dynamic) {
  struct TCase {
    double minimum, maximum, spacing;
    std::int32_t nodes;
  };
  // 0.3 gives 333.3 spacings, 2.5 and 3.5 spacings go to the even count.
  for (const TCase& c : {TCase{0, 100, 10, 11}, TCase{0, 100, 0.3, 334}, TCase{0, 25, 10, 3}, TCase{0, 35, 10, 5},
                         TCase{-50, 50, 25, 5}}) {
    // Nodes are the rounded number of spacings plus one: 25 / 10 = 2.5 rounds to 2 and gives 3
    // nodes, 35 / 10 = 3.5 rounds to 4 and gives 5. The result is written back into the axes,
    // hence a local copy.
    TDimensionAxes a = axes(c.minimum, c.maximum, c.spacing);
    Check_Dimensions(a, true);
    EXPECT_EQ(a[Axis_X].Nodes, c.nodes) << c.maximum << " by " << c.spacing;
  }
  // Without dynamic editing the counts stay as typed (or scanned).
  TDimensionAxes kept = axes(0, 100, 10);
  kept[Axis_X].Nodes = 7;
  Check_Dimensions(kept, false);
  EXPECT_EQ(kept[Axis_X].Nodes, 7);
}

TEST(output_dimensions, problems_are_listed_in_order_and_shown_in_the_status_line) {
  struct TCase {
    TDimensionAxes axes;
    std::vector<std::string> errors;
  };
  // The limit of 2500 is inclusive: 24990 / 10 + 1 = 2500 passes, 25000 / 10 + 1 = 2501 does not.
  // An axis from 5 to 5 counts one node, so it fails three checks at once, while a reversed axis
  // has a range other than zero and lacks the last message.
  const std::vector<TCase> cases = {
      {axes(0, 100, 10), {}},
      {axes(0, 100, 0), {"Xspacing <= 0", "Xnodes < 2"}},
      {axes(0, 100, -5), {"Xspacing <= 0", "Xnodes < 2"}},
      {axes(5, 5, 1), {"Xmax <= Xmin", "Xnodes < 2", "X-Range Equals Zero"}},
      {axes(100, 0, 10), {"Xmax <= Xmin", "Xnodes < 2"}},
      {axes(0, 25000, 10), {"Xnodes > 2500"}},
      {axes(0, 24990, 10), {}},
  };
  for (const TCase& c : cases) {
    TDimensionAxes a = c.axes;
    const TDimensionCheck check = Check_Dimensions(a, true);
    // An inverted axis counts no nodes rather than a negative number.
    EXPECT_GE(a[Axis_X].Nodes, 0);
    EXPECT_EQ(check.Good, c.errors.empty());
    EXPECT_EQ(check.Errors, c.errors) << a[Axis_X].Minimum << " " << a[Axis_X].Maximum << " " << a[Axis_X].Spacing;
  }
  TDimensionAxes zero = axes(0, 100, 0);
  const TDimensionCheck check = Check_Dimensions(zero, true);
  // Each problem is closed by a full stop and two spaces, the last one too, so the expected text
  // ends in blanks. The HTML form must escape the "<" of the messages.
  EXPECT_EQ(Dimension_Status_Text(check), "Error: Xspacing <= 0.  Xnodes < 2.  ");
  EXPECT_EQ(Invalid_Dimensions_Html(check),
            "<p><b>Output dimensions are invalid:</b></p><p>&#160;&#160;Xspacing &lt;= 0</p><p>&#160;&#160;Xnodes "
            "&lt; 2</p><p>Unable to proceed until problem(s) are resolved.</p>");
  TDimensionAxes good = axes(0, 100, 10);
  EXPECT_EQ(Dimension_Status_Text(Check_Dimensions(good, true)), "");
}

// Errors are grouped by check and not by axis: spacings first, then limits, node counts and zero
// ranges. That is why Zspacing comes ahead of Ymax, and Ynodes ahead of Znodes.
TEST(output_dimensions, every_axis_is_checked_with_its_own_letter) {
  TDimensionAxes a{TDimensionAxis{0, 10, 1, 0}, TDimensionAxis{3, 3, 1, 0}, TDimensionAxis{0, 10, 0, 0}};
  const TDimensionCheck check = Check_Dimensions(a, true);
  EXPECT_EQ(check.Errors, (std::vector<std::string>{"Zspacing <= 0", "Ymax <= Ymin", "Ynodes < 2", "Znodes < 2",
                                                    "Y-Range Equals Zero"}));
}

TEST(output_dimensions, coordinate_systems_and_the_change_of_output_units) {
  EXPECT_EQ(Coordinate_System_Caption(XY_UTM_Meters).Group, "UTM Coordinates");
  EXPECT_EQ(Coordinate_System_Caption(XY_SPC_Feet).Units, "Feet");
  EXPECT_EQ(Coordinate_System_Caption(XY_LCS_Meters).Panel, TProjectionPanel::Local);
  EXPECT_EQ(Coordinate_System_Caption(XY_DD).Units, "Deg.");
  EXPECT_EQ(Coordinate_System_Caption(XY_DD).Panel, TProjectionPanel::None);

  // A swap keeps the coordinate system and changes its length unit; degrees have no counterpart
  // and give Units_Undefined.
  EXPECT_EQ(Swapped_Output_Units(XY_UTM_Meters), XY_UTM_Feet);
  EXPECT_EQ(Swapped_Output_Units(XY_SPC_Feet), XY_SPC_Meters);
  EXPECT_EQ(Swapped_Output_Units(XY_DD), Units_Undefined);
  EXPECT_EQ(Output_Units_Change_Text(XY_LCS_Feet), "Feet to Meters");
  EXPECT_EQ(Output_Units_Change_Text(XY_LCS_Meters), "Meters to Feet");

  // Only coordinates and elevations in different length systems can swap.
  EXPECT_TRUE(Output_Units_Changeable(XY_UTM_Meters, Linear_Feet));
  // The swap is offered when it would bring the coordinates to the unit of the elevations: feet
  // against meters, in either direction.
  EXPECT_TRUE(Output_Units_Changeable(XY_SPC_Feet, Linear_Meters));
  EXPECT_FALSE(Output_Units_Changeable(XY_UTM_Meters, Linear_Meters));
  EXPECT_FALSE(Output_Units_Changeable(XY_LCS_Feet, Linear_Feet));
  EXPECT_FALSE(Output_Units_Changeable(XY_DD, Linear_Feet));
  const std::string html = Output_Units_Change_Html(XY_UTM_Meters);
  EXPECT_NE(html.find("Current units are: <b>UTM Meters</b>"), std::string::npos);
  EXPECT_NE(html.find("<b>Meters to Feet</b>"), std::string::npos);
}

TEST(output_dimensions, report_unit_buttons_know_only_their_kind) {
  EXPECT_STREQ(Report_Unit_Choice(TReportUnitKind::Area, Area_Hectares)->Abbreviation, "ha");
  EXPECT_STREQ(Report_Unit_Choice(TReportUnitKind::Mass, Mass_Long_Tons)->Caption, "Long Tons ( LT ) - 2,240 Pounds");
  EXPECT_STREQ(Report_Unit_Choice(TReportUnitKind::Volume, Volume_Cubic_Meters)->Abbreviation, "m\u00b3");
  // A unit of another kind yields null, so a caller has to test the pointer before reading Caption
  // or Abbreviation.
  EXPECT_EQ(Report_Unit_Choice(TReportUnitKind::Area, Volume_Cubic_Meters), nullptr);
  EXPECT_EQ(Report_Unit_Choices(TReportUnitKind::Area).size(), 7u);
  EXPECT_EQ(Report_Unit_Choices(TReportUnitKind::Volume).size(), 6u);
  EXPECT_EQ(Report_Unit_Choices(TReportUnitKind::Mass).size(), 5u);
}

TEST(output_dimensions, summary_reports_grid_and_block_model_sizes_in_the_project_units) {
  // The node counts are given here because Check_Dimensions is not run on these axes.
  TDimensionAxes a{TDimensionAxis{0, 100, 10, 11}, TDimensionAxis{0, 100, 10, 11}, TDimensionAxis{0, 10, 1, 11}};
  const std::vector<std::string> metric =
      Dimension_Summary_Lines(a, {XY_UTM_Meters, Linear_Meters, Area_Square_Meters, Volume_Cubic_Meters});
  ASSERT_EQ(metric.size(), 25u);
  EXPECT_EQ(metric[0], "Output Dimensions Summary");
  EXPECT_EQ(metric[3], "   Horizontal (XY) ... UTM Meters");
  EXPECT_EQ(metric[4], "   Vertical (Z) ...... Meters");
  // The centre of the axis: (0 + 100) / 2 = 50, and for Z (0 + 10) / 2 = 5.
  EXPECT_EQ(metric[7], "   X (Easting) ....... 50.0 UTM Meters");
  EXPECT_EQ(metric[9], "   Z (Elevation) ..... 5.0 Meters");
  EXPECT_EQ(metric[16], "   Nodes ............. 121");
  EXPECT_EQ(metric[17], "   Cell Area ......... 100.0 Square Meters");
  // The area counts one cell per node, 121 * 100 = 12,100, and not the 10 by 10 cells between the
  // nodes, which would give 10,000.
  EXPECT_EQ(metric[18], "   Grid Area ......... 12,100.0 Square Meters");
  EXPECT_EQ(metric[21], "   Nodes ............. 1,331");
  // One voxel is 10 * 10 * 1 = 100, and the block model has 11 * 11 * 11 = 1,331 nodes.
  EXPECT_EQ(metric[22], "   Voxel Volume ...... 100.0 Cubic Meters");
  EXPECT_EQ(metric[24], "");

  // The same sizes in hectares and acre feet.
  const std::vector<std::string> other =
      Dimension_Summary_Lines(a, {XY_UTM_Meters, Linear_Meters, Area_Hectares, Volume_Acre_Feet});
  // 100 square meters / 10,000 = 0.01 hectares; 100 cubic meters are about 0.081 acre feet.
  // Decimals vary with the size of the number.
  EXPECT_EQ(other[17], "   Cell Area ......... 0.01 Hectares");
  EXPECT_EQ(other[22], "   Voxel Volume ...... 0.081 Acre Feet");

  ov_test::ScopedEnvironment environment;
  const std::string file = Write_Dimension_Summary(environment.root().string(), metric);
  EXPECT_EQ(std::filesystem::path(file).filename(), "Untitled.txt");
  const std::string text = ov_test::read_file(file);
  // The title's 25 characters plus two CR LF pairs make 29, so the second line is blank. The 25
  // line feeds show that each line is ended, including the empty last one.
  EXPECT_EQ(text.substr(0, 29), "Output Dimensions Summary\r\n\r\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
