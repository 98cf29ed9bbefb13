/*
 * Checks which samples the time and spatial filters let through, how they describe themselves in
 * reports, and how a logarithmic track range is limited and printed. Both filters take their
 * settings from stored options, so a test writes the options first and only then asks the filter.
 * The spatial filter also keeps counts of its removals by kind, which the tests compare after a
 * series of points.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/date_time.h"
#include "extraction/extraction_fixture.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

// Builds a date-time as whole days plus a fraction of a day, so hour 12 adds 0.5. That lets the
// cases sit one second either side of a bound.
double day(int year, int month, int d, int hour = 0, int minute = 0, int second = 0) {
  double date = 0, time = 0;
  Try_Encode_Date(year, month, d, date);
  Try_Encode_Time(hour, minute, second, 0, time);
  return date + time;
}

class TimeFilterTest : public ExtractionTest {
 protected:
  // Writes all five time options on every call, so that no case inherits a setting from the one
  // before.
  void set_filter(bool on, bool exact, double target, double minimum, double maximum) {
    SetVarBool("TIME", "FILTER", on);
    SetVarBool("TIME", "EXACT_DATE", exact);
    SetVarFloat("TIME", "TARGET_DATE", target);
    SetVarFloat("TIME", "MIN_DATE", minimum);
    SetVarFloat("TIME", "MAX_DATE", maximum);
  }
};

TEST_F(TimeFilterTest, TableOfCases) {
  const double jan5 = day(2014, 1, 5), mar31 = day(2014, 3, 31);
  struct TCase {
    const char* name;
    bool on, exact;
    double target, minimum, maximum, sample;
    bool passes;
  };
  // The sample is compared as a plain number, and both window ends belong to it. A missing date is
  // 0: it fails the 2014 window but passes -1 to 1. Reversed bounds are not swapped, so 1 February
  // fails a window from 31 March to 5 January.
  const TCase cases[] = {
      {"off passes everything", false, true, jan5, jan5, jan5, day(1999, 1, 1), true},
      {"exact same moment", true, true, jan5, 0, 0, jan5, true},
      {"exact: time of day counts", true, true, jan5, 0, 0, day(2014, 1, 5, 12), false},
      {"window minimum belongs", true, false, 0, jan5, mar31, jan5, true},
      {"window maximum belongs", true, false, 0, jan5, mar31, mar31, true},
      {"one second before minimum", true, false, 0, jan5, mar31, day(2014, 1, 4, 23, 59, 59), false},
      {"after maximum", true, false, 0, jan5, mar31, day(2014, 3, 31, 0, 0, 1), false},
      {"no date outside a window without day 0", true, false, 0, jan5, mar31, 0, false},
      {"no date inside a window holding day 0", true, false, 0, -1, 1, 0, true},
      {"reversed window passes nothing", true, false, 0, mar31, jan5, day(2014, 2, 1), false},
  };
  for (const TCase& c : cases) {
    set_filter(c.on, c.exact, c.target, c.minimum, c.maximum);
    EXPECT_EQ(Passes_Time_Filter(c.sample), c.passes) << c.name;
  }
}

TEST_F(TimeFilterTest, Descriptions) {
  std::string text;
  set_filter(false, false, day(2014, 1, 5), day(2014, 1, 5), day(2014, 3, 31));
  Time_Filter_Description(text);
  EXPECT_EQ(text, "All Dates");
  set_filter(true, true, day(2014, 1, 5), 0, 0);
  Time_Filter_Description(text);
  EXPECT_EQ(text, "1/5/2014");
  // The text gives the bounds as stored, even when reversed, and replaces what the string held
  // before.
  set_filter(true, false, 0, day(2014, 3, 31), day(2014, 1, 5));
  Time_Filter_Description(text);
  EXPECT_EQ(text, "3/31/2014 to 1/5/2014");
}

class SpatialFilterTest : public ExtractionTest {
 protected:
  // A 3 by 3 surface from (0, 0) at spacing 10, every node at `z`.
  std::string surface(const std::string& name, double z) {
    TGrd grid;
    // The numbers run minimum, maximum, spacing and node count for x, then for y: 0 to 20 by 10
    // makes 3 nodes.
    grid.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 20, 10, 3});
    grid.Initialize(z);
    const std::string file_name = path(name);
    EXPECT_TRUE(grid.Save(file_name));
    return file_name;
  }
};

TEST_F(SpatialFilterTest, TestsInOrderEachRemovalCountedOnce) {
  struct TPoint {
    double x, y, z;
    bool removed;
  };
  struct TCase {
    const char* name;
    // Held as a function so that it runs in the loop, after the switches have been cleared, and
    // not while the table is being built.
    std::function<void()> options;
    std::vector<TPoint> points;
    int xyz, upper, lower;
  };
  const std::string top = surface("top.OvGrd", 50), bottom = surface("bottom.OvGrd", 10);
  // In the first case x = 5 exceeds the maximum -1, yet stays because the whole filter is
  // inactive. In the last, (200, 5, 60) fails the window and is not counted again for lying above
  // 50. (50, 50, 0) passes the window but lies off the grids, which end at 20, so it counts as an
  // upper removal and not as a lower one. Points exactly on a surface, at 50 or 10, stay.
  const TCase cases[] = {
      {"inactive keeps everything",
       [] {
         SetVarBool("SPATIAL_FILTER", "X_FILTER", true);
         SetVarFloat("SPATIAL_FILTER", "X_MAX", -1);
       },
       {{5, 5, 5, false}},
       0, 0, 0},
      {"window bounds belong to it",
       [] {
         SetVarBool("SPATIAL_FILTER", "ACTIVE", true);
         SetVarBool("SPATIAL_FILTER", "X_FILTER", true);
         SetVarFloat("SPATIAL_FILTER", "X_MIN", 0);
         SetVarFloat("SPATIAL_FILTER", "X_MAX", 10);
         SetVarBool("SPATIAL_FILTER", "Y_FILTER", true);
         SetVarFloat("SPATIAL_FILTER", "Y_MIN", 0);
         SetVarFloat("SPATIAL_FILTER", "Y_MAX", 10);
         SetVarBool("SPATIAL_FILTER", "Z_FILTER", true);
         SetVarFloat("SPATIAL_FILTER", "Z_MIN", -5);
         SetVarFloat("SPATIAL_FILTER", "Z_MAX", 5);
       },
       {{0, 10, -5, false}, {10, 0, 5, false}, {10.001, 5, 0, true}, {5, -0.1, 0, true}, {5, 5, 5.5, true}},
       3, 0, 0},
      {"surfaces: window first, beyond the upper grid removed",
       [&] {
         SetVarBool("SPATIAL_FILTER", "ACTIVE", true);
         SetVarBool("SPATIAL_FILTER", "X_FILTER", true);
         SetVarFloat("SPATIAL_FILTER", "X_MIN", -100);
         SetVarFloat("SPATIAL_FILTER", "X_MAX", 100);
         SetVarBool("SPATIAL_FILTER", "UPPER_SURFACE_FILTER", true);
         SetVarString("SPATIAL_FILTER", "UPPER_SURFACE_GRID", top);
         SetVarBool("SPATIAL_FILTER", "LOWER_SURFACE_FILTER", true);
         SetVarString("SPATIAL_FILTER", "LOWER_SURFACE_GRID", bottom);
       },
       {{200, 5, 60, true}, {5, 5, 60, true}, {5, 5, 50, false}, {5, 5, 9, true}, {5, 5, 10, false},
        {50, 50, 0, true}},
       1, 2, 1},
  };
  for (const TCase& c : cases) {
    // Options persist from case to case. Limits of an earlier case may stay behind, but have no
    // effect while their switch is off.
    for (const char* name : {"ACTIVE", "X_FILTER", "Y_FILTER", "Z_FILTER", "UPPER_SURFACE_FILTER", "LOWER_SURFACE_FILTER"})
      SetVarBool("SPATIAL_FILTER", name, false);
    c.options();
    // Built after the options are set, and anew for each case, so that the removal counts start
    // from zero.
    TSpatial_Filter filter;
    for (const TPoint& p : c.points)
      EXPECT_EQ(filter.Is_Spatially_Filtered(p.x, p.y, p.z), p.removed) << c.name << " " << p.x << " " << p.z;
    EXPECT_EQ(filter.xyz_removals, c.xyz) << c.name;
    EXPECT_EQ(filter.upper_removals, c.upper) << c.name;
    EXPECT_EQ(filter.lower_removals, c.lower) << c.name;
  }
}

// Answers any table name with a square from (0, 0) to (10, 10) and remembers which name was asked
// for.
class TPolygon_Project : public TFake_Project {
 public:
  std::vector<xy_type> Read_Polygon_Table(const std::string& table_name) override {
    asked = table_name;
    return {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  }
  std::string asked;
};

TEST_F(SpatialFilterTest, PolygonInsideOrOutside) {
  TPolygon_Project project;
  Set_Modeling_Services(&project);
  SetVarBool("SPATIAL_FILTER", "ACTIVE", true);
  SetVarBool("SPATIAL_FILTER", "POLYGON_FILTER", true);
  SetVarString("SPATIAL_FILTER", "POLYGON_TABLE", "Lease");
  for (bool inside : {true, false}) {
    SetVarBool("SPATIAL_FILTER", "POLYGON_INSIDE", inside);
    TSpatial_Filter filter;
    // The table has already been read here, before any point is tested: building the filter
    // fetches the polygon.
    EXPECT_EQ(project.asked, "Lease");
    EXPECT_EQ(filter.Is_Spatially_Filtered(5, 5, 0), !inside);
    EXPECT_EQ(filter.Is_Spatially_Filtered(15, 5, 0), inside);
    // Of the two points one lies in the square and one outside, so either setting removes exactly
    // one.
    EXPECT_EQ(filter.poly_removals, 1);
  }
  // The services hold a pointer to the local project, so the fixture's own must be put back before
  // that object goes out of scope.
  Set_Modeling_Services(&fake_project);
}

TEST_F(SpatialFilterTest, ReportTexts) {
  SetVarBool("SPATIAL_FILTER", "ACTIVE", true);
  SetVarBool("SPATIAL_FILTER", "X_FILTER", true);
  SetVarFloat("SPATIAL_FILTER", "X_MIN", 1.5);
  TSpatial_Filter filter;
  // x = 0 lies below the minimum 1.5; the call is made for the single removal that ReportRemovals
  // prints below.
  filter.Is_Spatially_Filtered(0, 0, 0);
  const std::string report = filter.Report(2);
  EXPECT_EQ(report.substr(0, 44), "  Spatial (XYZ) Filtering ........... True\r\n");
  EXPECT_NE(report.find("\r\n        Minimum X ................... 1.5\r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
  EXPECT_EQ(filter.ReportRemovals(1),
            " Points Removed By Filters:\r\n\r\n    XYZ Filters ........ 1\r\n    Upper-Surface ...... 0\r\n"
            "    Lower-Surface ...... 0\r\n    Polygon ............ 0\r\n\r\n");
}

TEST(TrackLimits, ManualLogarithmicRange) {
  TData_Info info;
  info.Scale_Type = Manual_Scale_Type;
  info.Logarithmic = true;
  // A minimum of -5 has no logarithm and becomes 0, the logarithm of 1, while 1000 becomes 3. The
  // limits stay logarithmic in the structure, and Format_Data_Range turns them back: 10^0 = 1 and
  // 10^3 = 1,000. Its flag decides which end comes first.
  info.Min = -5;
  info.Max = 1000;
  ASSERT_TRUE(Get_Track_Depth_Limits(0, info));
  EXPECT_DOUBLE_EQ(info.Min, 0);
  EXPECT_DOUBLE_EQ(info.Max, 3);
  EXPECT_DOUBLE_EQ(info.Range, 3);
  EXPECT_EQ(Format_Data_Range(info, true, 0), "1 to 1,000");
  EXPECT_EQ(Format_Data_Range(info, false, 0), "1,000 to 1");
}

}  // namespace
}  // namespace ov_test
