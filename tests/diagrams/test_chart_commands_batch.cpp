/*
 * Runs the built program on small scripts and checks the histograms, statistics reports and
 * production plots it writes. The fixture writes grids, a block model and a datasheet to a site
 * folder and keeps the defined values in memory. Each test then runs a script there, loads the
 * output and compares it with figures worked out from those values or written out by hand. Exit
 * codes and error texts are checked too, and an old output file is removed before a run whose
 * result could be confused with it.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "core/ranges.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// Extent of one filled polygon. The height is its largest y, so it equals the column's height when
// the columns stand on y = 0, as the checks expect.
struct chart_column_box {
  double left, right, height;
};

// The histogram's columns, left to right: its filled polygons.
std::vector<chart_column_box> chart_histogram_columns(const TGPrime& chart) {
  std::vector<chart_column_box> columns;
  for (const TSCBase* item : chart.Items()) {
    if (item->Kind() != TSCKind::Polyfill) continue;
    // Starts with inverted limits, so the first vertex replaces all three. A polygon without
    // vertices would keep them and fail the comparison.
    chart_column_box c{1E300, -1E300, -1E300};
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      c.left = std::min(c.left, item->Vertices()[n].x);
      c.right = std::max(c.right, item->Vertices()[n].x);
      c.height = std::max(c.height, item->Vertices()[n].y);
    }
    columns.push_back(c);
  }
  // The plot's item order need not follow the axis, and expect_chart_bins pairs the columns with
  // its bins from left to right.
  std::sort(columns.begin(), columns.end(), [](const chart_column_box& a, const chart_column_box& b) { return a.left < b.left; });
  return columns;
}

// Every value counted once in the bin [lower + k w, lower + (k + 1) w) of a
// linear histogram whose axis starts at the minimum snapped down to a
// multiple of w; the tallest column is half the axis long.
void expect_chart_bins(const TGPrime& chart, std::vector<double> values, double w) {
  ASSERT_FALSE(values.empty());
  // The vector is taken by value, so sorting it leaves the caller's list as it was.
  std::sort(values.begin(), values.end());
  const double lo = values.front(), hi = values.back();
  const double lower = std::floor(lo / w) * w;
  // Steps whole bins from the minimum until past the maximum, then snaps up to a multiple of w.
  // For values from 0.5 to 7.5 with w = 1 this gives 0.5 + 8 = 8.5, so the axis runs from 0 to 9.
  // When all values are equal, as with the plane's slope of about 26.57, the axis still gets the
  // two bins from 26 to 28.
  const double upper = std::ceil((lo + (std::trunc((hi - lo) / w) + 1) * w) / w) * w;
  std::vector<double> counts;
  // The small margin keeps rounding in the repeated addition from adding a bin at the upper end.
  for (double b = lower; b < upper - 1e-9; b += w)
    counts.push_back(static_cast<double>(
        std::count_if(values.begin(), values.end(), [&](double v) { return v >= b && v < b + w; })));
  // Cannot be zero, since the axis covers every value, so the division below is defined.
  const double tallest = *std::max_element(counts.begin(), counts.end());
  const std::vector<chart_column_box> columns = chart_histogram_columns(chart);
  // Empty bins draw no polygon. The block model with w = 2 has 9 bins from 0 to 18, but its two
  // holes leave [4, 6) and [10, 12) empty, so 7 columns are expected.
  ASSERT_EQ(columns.size(),
            static_cast<std::size_t>(std::count_if(counts.begin(), counts.end(), [](double n) { return n > 0; })));
  std::size_t next = 0;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    if (counts[b] == 0) continue;
    // Moves on for occupied bins only, which keeps the columns in step with the bins when some are
    // empty.
    const chart_column_box& c = columns[next++];
    EXPECT_NEAR(c.left, lower + w * b, 1e-9) << "bin " << b;
    EXPECT_NEAR(c.right, lower + w * (b + 1), 1e-9) << "bin " << b;
    // For the bumpy grid the fullest bins hold 3 values and the axis is 9 long, so they stand 4.5
    // high and a bin with one value stands 1.5 high.
    EXPECT_NEAR(c.height, counts[b] / tallest * 0.5 * (upper - lower), 1e-9) << "bin " << b;
  }
}

// Shared input files and script runner of the tests below. SetUp fills node_values and
// voxel_values with exactly the values it stores as defined, so they serve as the expected content
// of the histograms.
class FileHistogramsTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Built from the environment's root, so it must be declared after environment: members are
  // initialised in the order of their declaration.
  fs::path site = environment.root() / "Site";
  std::vector<double> node_values, voxel_values;

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // A sheet with a single value, there because each script that run() writes opens by loading
    // it.
    ov_test::Write_Datasheet(site / "Sheet.ovDat", {"Value"}, {{1}});
    // A plane falling 1 in 2 toward the north, with two nodes left out.
    TGrd plane;
    // For each axis: minimum, maximum, spacing and number of nodes. This gives 5 by 4 nodes, 10
    // apart.
    plane.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
    plane.Reset_Range();
    // The value drops by 5 over each spacing of 10, a gradient of 0.5 at every node.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) plane.Save_Node(i, j, 100 - 5.0 * j);
    ASSERT_TRUE(plane.Save((site / "Plane.OvGrd").string()));
    TGrd bumpy;
    bumpy.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
    bumpy.Reset_Range();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) {
        // The two holes would have held 3.5 and 4.5. They leave 18 of the 20 nodes defined, the
        // count the grid report must show.
        const bool hole = (i == 1 && j == 2) || (i == 4 && j == 0);
        bumpy.Save_Node(i, j, hole ? No_Data_Value : 0.5 + i + j);
        if (!hole) node_values.push_back(0.5 + i + j);
      }
    ASSERT_TRUE(bumpy.Save((site / "Bumpy.OvGrd").string()));
    TSolid model;
    // 3 x 2 x 2 nodes make the 12 voxels that the loop below fills by their position in the data
    // array.
    model.X_Nodes = 3, model.Y_Nodes = 2, model.Z_Nodes = 2;
    model.x_min = 0, model.x_max = 20, model.x_spacing = 10;
    model.y_min = 0, model.y_max = 10, model.y_spacing = 10;
    model.z_min = 0, model.z_max = 5, model.z_spacing = 5;
    model.Initialize(0);
    for (std::int32_t n = 0; n < 12; ++n) {
      // The skipped voxels would have held 4.5 and 10.5, each the sole value of its bin at a width
      // of 2, so a null that was counted would show up as an extra column.
      const bool hole = n == 3 || n == 7;
      model.model.Data()[n] = hole ? -1E27f : static_cast<float>(n * 1.5);
      if (!hole) voxel_values.push_back(n * 1.5);
    }
    ASSERT_TRUE(model.save_model((site / "Model.OvMod").string()));
  }

  // Writes a script that starts with common settings and ends with the given lines, then runs it.
  // The settings turn off logarithmic scale, automatic bins, percentages and filters, so the bins
  // follow from the width a test sets. A test that needs another datasheet loads it in its own
  // lines, after Sheet.ovDat.
  ov_test::batch_run run(const std::string& lines) {
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before the program reads it.
    std::ofstream(site / "Run.ocl") << "DATASHEET: Sheet.ovDat\r\n"
                                       "DEFINE: HISTOGRAM LOG_SCALE No\r\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS No\r\n"
                                       "DEFINE: HISTOGRAM CONFIRM_RANGE No\r\nDEFINE: HISTOGRAM FIXED_SIZE_RATIO No\r\n"
                                       "DEFINE: HISTOGRAM PLOT_PERCENTAGES No\r\nDEFINE: HISTOGRAM AUTO_Y_SCALE Yes\r\n"
                                       "DEFINE: UNIVARIATE MIN_FILTER No\r\nDEFINE: UNIVARIATE MAX_FILTER No\r\n"
                                    << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }
  // Returns the whole file, or an empty string if it cannot be opened, in which case the searches
  // for expected text fail.
  std::string text_of(const char* name) {
    std::ifstream in(site / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(FileHistogramsTest, grid_and_block_model_histograms_count_every_defined_value_once) {
  // The slope is expected in degrees: atan(0.5) is about 26.57.
  const double slope = std::atan(0.5) * 180 / 3.14159265358979323846;
  struct {
    const char* lines;
    std::vector<double> values;
    double width;
  } const cases[] = {
      {"DEFINE: GRID_HISTOGRAM INPUT_FILE Bumpy.OvGrd\r\nDEFINE: GRID_HISTOGRAM DATA_TYPE 1\r\n"
       "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 1\r\nEXECUTE: grid_histogram\r\n",
       node_values, 1},
      // Every node of the plane, the last row and column included (they take
      // their neighbours behind them), has the plane's slope.
      {"DEFINE: GRID_HISTOGRAM INPUT_FILE Plane.OvGrd\r\nDEFINE: GRID_HISTOGRAM DATA_TYPE 2\r\n"
       "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 1\r\nEXECUTE: grid_histogram\r\n",
       std::vector<double>(20, slope), 1},
      {"DEFINE: SOLID_HISTOGRAM INPUT_FILE Model.OvMod\r\nDEFINE: HISTOGRAM LINEAR_BIN_WIDTH 2\r\n"
       "EXECUTE: solid_histogram\r\n",
       voxel_values, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Each case writes the same file name, so without this the chart of the previous case could be
    // loaded and checked instead.
    fs::remove(site / "Hist.Ov2D");
    // The output name has to come before the lines of the case, since those end with the EXECUTE:
    // that writes the plot.
    const ov_test::batch_run result = run(std::string("DEFINE: GENERAL 2D_OUTPUT Hist.Ov2D\r\n") + c.lines);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    std::unique_ptr<TGPrime> chart = ov_test::Load_Plot(site / "Hist.Ov2D");
    ASSERT_NE(chart, nullptr);
    expect_chart_bins(*chart, c.values, c.width);
  }
}

TEST_F(FileHistogramsTest, statistics_reports_of_a_grid_and_a_block_model_count_their_nodes) {
  // Both reports come from one run. REPORT_OUTPUT is set again before the second command, so each
  // report goes to a file of its own.
  ASSERT_EQ(run("DEFINE: GENERAL REPORT_OUTPUT Grid.txt\r\nDEFINE: GRID_STATS INPUT_FILE Bumpy.OvGrd\r\n"
                "DEFINE: GRID_STATS DIRECTIONAL_ANALYSES Yes\r\nEXECUTE: grid_stats\r\n"
                "DEFINE: GENERAL REPORT_OUTPUT Model.txt\r\nDEFINE: MODSTATS INPUT_FILE Model.OvMod\r\n"
                "DEFINE: MODSTATS OUTPUT_PERCENT No\r\nEXECUTE: modstats\r\n")
                .exit_code,
            0);
  const std::string grid = text_of("Grid.txt");
  EXPECT_NE(grid.find("Bumpy.OvGrd"), std::string::npos) << grid;
  // The total includes the two holes, while the population below leaves them out: 20 against 18.
  EXPECT_NE(grid.find("Total Nodes ............................ 20 Nodes"), std::string::npos) << grid;
  EXPECT_NE(grid.find("Population (Non-Null) ................... 18"), std::string::npos) << grid;
  EXPECT_NE(grid.find("Univariate Slope* Statistics:"), std::string::npos) << grid;
  const std::string model = text_of("Model.txt");
  EXPECT_NE(model.find("Total Voxels .............................. 12"), std::string::npos) << model;
  EXPECT_NE(model.find("Null Voxels................................ 2"), std::string::npos) << model;
}

TEST_F(FileHistogramsTest, a_missing_file_or_one_without_values_fails_the_script_with_a_message) {
  TSolid empty;
  empty.X_Nodes = empty.Y_Nodes = empty.Z_Nodes = 2;
  empty.x_max = empty.y_max = empty.z_max = 1;
  empty.x_spacing = empty.y_spacing = empty.z_spacing = 1;
  // Fills all 8 voxels with the value that SetUp uses for holes, so the file is valid but has
  // nothing to count.
  empty.Initialize(-1E27f);
  ASSERT_TRUE(empty.save_model((site / "Empty.OvMod").string()));
  struct {
    const char* lines;
    const char* message;
  } const cases[] = {
      {"DEFINE: SOLID_HISTOGRAM INPUT_FILE Empty.OvMod\r\nEXECUTE: solid_histogram\r\n",
       "Empty.OvMod holds no value to count."},
      {"DEFINE: GRID_HISTOGRAM INPUT_FILE Missing.OvGrd\r\nEXECUTE: grid_histogram\r\n", "Missing.OvGrd"},
      {"DEFINE: GRID_STATS INPUT_FILE Missing.OvGrd\r\nEXECUTE: grid_stats\r\n", "Missing.OvGrd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(site / "Hist.Ov2D");
    const ov_test::batch_run result = run(std::string("DEFINE: GENERAL 2D_OUTPUT Hist.Ov2D\r\n") + c.lines);
    EXPECT_NE(result.exit_code, 0);
    // The message must name the file concerned, so that a user can tell which input stopped the
    // script.
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "Hist.Ov2D"));
  }
}

// The production graph of a well's monthly datasheet: its two curves of
// one level share the base, the title is the datasheet's name, and a sheet
// without readable months fails with a message and writes no plot.
TEST_F(FileHistogramsTest, production_graph_of_a_wells_datasheet) {
  // Whole numbers as a user types them: the year, month and days read as
  // integers.
  const auto write_well = [&](const char* name, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    const char* titles[] = {"Year", "Month", "Days", "Oil"};
    // The fields go into columns 2 to 5, the numbers that the YEAR, MONTH, DAYS and OIL settings
    // of the script refer to.
    for (std::int32_t c = 0; c < 4; ++c) sheet.Define_Column(c + 2, titles[c], ctZValue, Units_Undefined);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::int32_t c = 0; c < 4; ++c)
        sheet.Add(c + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r),
                  std::string_view(rows[r][static_cast<std::size_t>(c)]));
    sheet.XML_Save((site / name).string(), false);
  };
  write_well("Well_7.ovDat",
             {{"2020", "11", "30", "3000"}, {"2020", "12", "31", "3100"}, {"2021", "1", "31", "1550"},
              {"2021", "2", "28", "0"}});
  // The sheet's one row has month 13, which is no month, so nothing readable is left.
  write_well("Blank.ovDat", {{"2020", "13", "30", "3000"}});
  // A column number of 0 marks a quantity the sheet does not have. Just the oil column is given
  // here.
  const std::string options =
      "DEFINE: PRODUCTION YEAR_COLUMN 2\r\nDEFINE: PRODUCTION MONTH_COLUMN 3\r\nDEFINE: PRODUCTION DAYS_COLUMN 4\r\n"
      "DEFINE: PRODUCTION OIL_COLUMN 5\r\nDEFINE: PRODUCTION GAS_COLUMN 0\r\nDEFINE: PRODUCTION GRAVITY_COLUMN 0\r\n"
      "DEFINE: PRODUCTION BTU_COLUMN 0\r\nDEFINE: PRODUCTION WATER_COLUMN 0\r\n"
      "DEFINE: PRODUCTION GRAPH_TYPE 13\r\nDEFINE: PRODUCTION PLOT_MASTER_TITLE Yes\r\n"
      "DEFINE: PRODUCTION USE_FILE_NAME Yes\r\nDEFINE: GENERAL 2D_OUTPUT Well.Ov2D\r\n";
  ASSERT_EQ(run("DATASHEET: Well_7.ovDat\r\n" + options + "EXECUTE: production\r\n").exit_code, 0);
  std::unique_ptr<TGPrime> chart = ov_test::Load_Plot(site / "Well.Ov2D");
  ASSERT_NE(chart, nullptr);
  std::vector<const TSCBase*> frames;
  bool titled = false;
  for (const TSCBase* item : chart->Items()) {
    if (item->Kind() == TSCKind::Rectangle) frames.push_back(item);
    // The title is the file name without its extension.
    if (item->Kind() == TSCKind::Text) titled = titled || static_cast<const TScText*>(item)->fText == "Well_7";
  }
  // Has to stop the test when the count differs, because both frames are indexed next.
  ASSERT_EQ(frames.size(), 2u);
  // Both curves are on the same level, so their frames must start at the same height.
  EXPECT_NEAR(frames[0]->fBounds.Y_Min, frames[1]->fBounds.Y_Min, 1E-9);
  EXPECT_TRUE(titled);

  // Clears the plot of the good run, so the last check proves that the failing run wrote none.
  fs::remove(site / "Well.Ov2D");
  const ov_test::batch_run blank = run("DATASHEET: Blank.ovDat\r\n" + options + "EXECUTE: production\r\n");
  EXPECT_NE(blank.exit_code, 0);
  EXPECT_NE(blank.errors.find("No month of production has been found"), std::string::npos) << blank.errors;
  EXPECT_FALSE(fs::exists(site / "Well.Ov2D"));
}


// The production map: each well's graph hangs below the well moved by its
// offsets, inside a background frame of the chosen size and opacity on a
// layer named after the well; a well whose file is missing draws nothing.
TEST_F(FileHistogramsTest, production_map_hangs_each_wells_graph_below_it) {
  const auto write_well = [&](const char* name, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    const char* titles[] = {"Year", "Month", "Days", "Oil"};
    for (std::int32_t c = 0; c < 4; ++c) sheet.Define_Column(c + 2, titles[c], ctZValue, Units_Undefined);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::int32_t c = 0; c < 4; ++c)
        sheet.Add(c + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r),
                  std::string_view(rows[r][static_cast<std::size_t>(c)]));
    sheet.XML_Save((site / name).string(), false);
  };
  write_well("Well_A.ovDat", {{"2020", "1", "31", "3100"}, {"2020", "2", "29", "2900"}, {"2020", "3", "31", "1550"}});
  write_well("Well_B.ovDat", {{"2020", "1", "31", "620"}, {"2020", "2", "29", "580"}});
  TSuperGrid wells(Generic_Personality);
  wells.Define_Column(2, "File");
  wells.Define_Column(3, "X", ctXY, XY_LCS_Meters);
  wells.Define_Column(4, "Y", ctXY, XY_LCS_Meters);
  wells.Define_Column(5, "X Offset", ctZValue, Linear_Meters);
  wells.Define_Column(6, "Y Offset", ctZValue, Linear_Meters);
  // File, position and offsets of each well. Well_B is moved by 10 and -20, so its graph hangs
  // from (310, 80) and not from (300, 100). The third well names a file that is not written.
  const char* rows[3][5] = {{"Well_A.ovDat", "100", "200", "0", "0"},
                            {"Well_B.ovDat", "300", "100", "10", "-20"},
                            {"Missing.ovDat", "200", "250", "0", "0"}};
  // Grid_Row_Of takes data rows counted from 1, hence r + 1.
  for (std::int32_t r = 0; r < 3; ++r)
    for (std::int32_t c = 0; c < 5; ++c) wells.Add(c + 2, wells.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
  wells.XML_Save((site / "Wells.ovDat").string(), false);
  // The dimensions are fixed at 400 by 300, which gives the diagonal of 500 that the width, height
  // and offset percentages are taken from.
  const ov_test::batch_run result = run(
      "DIMENSIONS: 0 400 50 0 300 50 0 100 10\r\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
      "DEFINE: SYS USE_CUSTOM_SIZE No\r\nDATASHEET: Wells.ovDat\r\n"
      "DEFINE: PRODUCTION YEAR_COLUMN 2\r\nDEFINE: PRODUCTION MONTH_COLUMN 3\r\nDEFINE: PRODUCTION DAYS_COLUMN 4\r\n"
      "DEFINE: PRODUCTION OIL_COLUMN 5\r\nDEFINE: PRODUCTION GAS_COLUMN 0\r\nDEFINE: PRODUCTION GRAVITY_COLUMN 0\r\n"
      "DEFINE: PRODUCTION BTU_COLUMN 0\r\nDEFINE: PRODUCTION WATER_COLUMN 0\r\nDEFINE: PRODUCTION GRAPH_TYPE 13\r\n"
      "DEFINE: PRODUCTION FILE_COLUMN 2\r\nDEFINE: PRODUCTION X_COLUMN 3\r\nDEFINE: PRODUCTION Y_COLUMN 4\r\n"
      "DEFINE: PRODUCTION_MAP X_OFFSET_COLUMN 5\r\nDEFINE: PRODUCTION_MAP Y_OFFSET_COLUMN 6\r\n"
      "DEFINE: PRODUCTION_MAP WIDTH 10\r\nDEFINE: PRODUCTION_MAP HEIGHT 6\r\nDEFINE: PRODUCTION_MAP OFFSET 1\r\n"
      "DEFINE: PRODUCTION_MAP OPACITY 80\r\nDEFINE: PRODUCTION_MAP BACKGROUND_COLOR 16777215\r\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 2D_OUTPUT Production.Ov2D\r\nEXECUTE: production_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> map = ov_test::Load_Plot(site / "Production.Ov2D");
  ASSERT_NE(map, nullptr);
  // 10 % of the 500 m diagonal wide, 6 % high, 1 % below the well.
  const Rectangle_Type frames[2] = {{75, 165, 125, 195}, {285, 45, 335, 75}};
  const char* layers[2] = {"Well_A", "Well_B"};
  std::vector<const TSCBase*> backgrounds;
  for (int w = 0; w < 2; ++w) {
    // The background comes first; the graph's own frames share the well's
    // layer.
    const auto boxes = ov_test::Items_On<TSCBase>(*map, layers[w], TSCKind::Rectangle);
    // A missing layer also yields an empty list, so this covers both a missing layer and a missing
    // background before boxes[0] is read.
    ASSERT_FALSE(boxes.empty()) << layers[w];
    backgrounds.push_back(boxes[0]);
    EXPECT_NEAR(boxes[0]->fBounds.X_Min, frames[w].X_Min, 1e-6);
    EXPECT_NEAR(boxes[0]->fBounds.X_Max, frames[w].X_Max, 1e-6);
    EXPECT_NEAR(boxes[0]->fBounds.Y_Min, frames[w].Y_Min, 1e-6);
    EXPECT_NEAR(boxes[0]->fBounds.Y_Max, frames[w].Y_Max, 1e-6);
  }
  // Every point of the graphs lies inside one of the two frames.
  std::size_t graph_items = 0;
  // This also covers the well without a file: its graph would hang at x from 175 to 225 and y from
  // 215 to 245, outside both frames, so any point drawn there fails.
  for (const TSCBase* item : map->Items()) {
    // The backgrounds are recognised by address, so just the items of the graphs are counted and
    // tested.
    if (item == backgrounds[0] || item == backgrounds[1]) continue;
    ++graph_items;
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      const xy_type p = item->Vertices()[n];
      bool inside = false;
      for (const Rectangle_Type& f : frames)
        inside = inside || (p.x >= f.X_Min - 1e-6 && p.x <= f.X_Max + 1e-6 && p.y >= f.Y_Min - 1e-6 && p.y <= f.Y_Max + 1e-6);
      EXPECT_TRUE(inside) << p.x << "," << p.y;
    }
  }
  // Guards against a map with empty backgrounds, on which the loop above would pass without
  // testing any point.
  EXPECT_GT(graph_items, 4u);
}


// The wells in 3D: each month of a well a disc on the well's axis, as thick
// as a month and as wide as its oil per day against all the wells' range
// (20 to 100 barrels a day here, so 50 m at 100, none at 20), the three
// months from 15 January to 15 March 2020 over 600 m of height.
TEST_F(FileHistogramsTest, production_3d_stacks_each_wells_months_on_its_axis) {
  const auto write_well = [&](const char* name, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    const char* titles[] = {"Year", "Month", "Days", "Oil"};
    for (std::int32_t c = 0; c < 4; ++c) sheet.Define_Column(c + 2, titles[c], ctZValue, Units_Undefined);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::int32_t c = 0; c < 4; ++c)
        sheet.Add(c + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r),
                  std::string_view(rows[r][static_cast<std::size_t>(c)]));
    sheet.XML_Save((site / name).string(), false);
  };
  // Oil divided by days gives 100, 100 and 50 barrels a day for Well_A, and 20 for both months of
  // Well_B.
  write_well("Well_A.ovDat", {{"2020", "1", "31", "3100"}, {"2020", "2", "29", "2900"}, {"2020", "3", "31", "1550"}});
  write_well("Well_B.ovDat", {{"2020", "1", "31", "620"}, {"2020", "2", "29", "580"}});
  TSuperGrid wells(Generic_Personality);
  wells.Define_Column(2, "File");
  wells.Define_Column(3, "X", ctXY, XY_LCS_Meters);
  wells.Define_Column(4, "Y", ctXY, XY_LCS_Meters);
  const char* rows[2][3] = {{"Well_A.ovDat", "100", "200"}, {"Well_B.ovDat", "300", "100"}};
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 3; ++c) wells.Add(c + 2, wells.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
  wells.XML_Save((site / "Wells.ovDat").string(), false);
  // No output is removed first, as this test makes a single run and checks its exit code before
  // reading the scene.
  const ov_test::batch_run result = run(
      "DATASHEET: Wells.ovDat\r\n"
      "DEFINE: PRODUCTION YEAR_COLUMN 2\r\nDEFINE: PRODUCTION MONTH_COLUMN 3\r\nDEFINE: PRODUCTION DAYS_COLUMN 4\r\n"
      "DEFINE: PRODUCTION OIL_COLUMN 5\r\nDEFINE: PRODUCTION GAS_COLUMN 0\r\nDEFINE: PRODUCTION GRAVITY_COLUMN 0\r\n"
      "DEFINE: PRODUCTION BTU_COLUMN 0\r\nDEFINE: PRODUCTION WATER_COLUMN 0\r\nDEFINE: PRODUCTION MANUAL_X_RANGE No\r\n"
      "DEFINE: PRODUCTION FILE_COLUMN 2\r\nDEFINE: PRODUCTION X_COLUMN 3\r\nDEFINE: PRODUCTION Y_COLUMN 4\r\n"
      "DEFINE: PRODUCTION_3D GRAPH_TYPE 1\r\nDEFINE: PRODUCTION_3D BASE_ELEVATION 0\r\n"
      "DEFINE: PRODUCTION_3D MAX_RADIUS 50\r\nDEFINE: PRODUCTION_3D MAX_HEIGHT 600\r\n"
      "DEFINE: PRODUCTION_3D MONOCHROME Yes\r\nDEFINE: PRODUCTION_3D MONOCHROME_COLOR 255\r\n"
      "DEFINE: PRODUCTION_3D PLOT_TITLE No\r\nDEFINE: PRODUCTION_3D AXIS_RADIUS 2\r\n"
      "DEFINE: GENERAL 3D_OUTPUT Production.du3z\r\nEXECUTE: production_3d\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document scene;
  // The scene file is read directly as XML.
  ASSERT_TRUE(scene.load_file((site / "Production.du3z").c_str()));
  const pugi::xpath_node_set discs = scene.select_nodes("//CYLINDERS[NAME='Cylinders']/CYLINDER");
  // Three months of Well_A and two of Well_B. The arrays below list them in that order.
  ASSERT_EQ(discs.size(), 5u);
  // A missing Z gives an empty text, on which std::stod throws, so the test fails rather than
  // reading a zero.
  const auto z = [](pugi::xml_node v) { return std::stod(v.child_value("Z")); };
  // The radius is (rate - 20) / (100 - 20) x 50: a rate of 100 gives 50, a rate of 50 gives 18.75
  // and a rate of 20 gives 0. Discs of radius 0 are still written and counted.
  const double radii[5] = {50, 50, 18.75, 0, 0};
  // From 15 January to 15 March 2020 is 60 days, 31 and then 29, so 600 m of height makes 10 m a
  // day and the months are centred at 0, 310 and 600. Each disc is 310 thick, so it starts 155
  // below its centre: -155, 155 and 445. Well_B has the first two months only.
  const double bottoms[5] = {-155, 155, 445, -155, 155};
  for (std::size_t n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const pugi::xml_node disc = discs[n].node();
    // The first vertex is the centre of the lower end and the second that of the upper end.
    const pugi::xml_node first = disc.child("VERTEX_3D"), second = first.next_sibling("VERTEX_3D");
    // The first three discs belong to Well_A at x = 100, the other two to Well_B at x = 300.
    EXPECT_NEAR(std::stod(first.child_value("X")), n < 3 ? 100 : 300, 1e-6);
    EXPECT_NEAR(z(first), bottoms[n], 1e-6);
    EXPECT_NEAR(z(second), bottoms[n] + 310, 1e-6);
    EXPECT_NEAR(std::stod(disc.child_value("RADIUS")), radii[n], 1e-6);
  }
  // The axes are kept in a group of their own, one cylinder per well, so they do not add to the
  // five discs counted above.
  EXPECT_EQ(scene.select_nodes("//CYLINDERS[NAME='Axis']/CYLINDER").size(), 2u);
}

}  // namespace
