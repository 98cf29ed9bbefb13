#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "batch_run.h"
#include "core/menu_settings.h"
#include "core/zardoz_fixture.h"
#include "map_fixture.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/contour_confirmation.h"
#include "maps/grid_map.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/modeling_services.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

// The range the "Contour Intervals" dialog was shown for, and its answer.
struct TConfirmation {
  int calls = 0;
  double z_min = 0, z_max = 0;
  bool answer = true;
};
TConfirmation confirmation;

bool record_confirmation(TContourIntervalValues& values) {
  ++confirmation.calls;
  confirmation.z_min = values.z_min;
  confirmation.z_max = values.z_max;
  return confirmation.answer;
}

// The request the raster renderer was given, and whether the plot file it
// names existed then.
TRasterRenderRequest rendered;
bool plot_file_existed = false;
bool record_render(const TRasterRenderRequest& request) {
  rendered = request;
  plot_file_existed = std::filesystem::exists(request.plot_file);
  return true;
}

class GridMapTest : public ov_test::MapTest {
 protected:
  ov_test::TMetreProject project;

  void SetUp() override {
    MapTest::SetUp();
    Set_Modeling_Services(&project);
    confirmation = TConfirmation{};
    rendered = TRasterRenderRequest{};
    plot_file_existed = false;
    // Contour lines are confirmed, so the dialog shows the range drawn.
    Set_Contour_Interval_Dialog(&record_confirmation);
    SetVarBool("CONTOURS", "CONFIRM", true);
    SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
    SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2);
    SetVarFloat("COLORFILL", "CONTOUR_INTERVAL", 2);
    SetVarInt("COLORFILL", "COLOR_SCHEME", 0);
    SetVarInt("COLORFILL", "CYCLES", 1);
  }
  void TearDown() override {
    Set_Contour_Interval_Dialog(nullptr);
    Set_Plot_Raster_Renderer(nullptr);
    Set_Modeling_Services(nullptr);
    MapTest::TearDown();
  }
  // A 5 x 4 grid over (0, 0) .. (40, 30), node value f(i, j).
  std::string grid_file(const std::string& name, double (*f)(int, int)) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
    grid.Reset_Range();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) grid.Save_Node(i, j, f(i, j));
    const std::string path = file(name).string();
    EXPECT_TRUE(grid.Save(path));
    return path;
  }
  // Options that grid the 5 x 5 points (x 0..40 by 10, y 0..30 by 7.5, z =
  // z_of(column, row)) of a tab-delimited text file into a new grid file.
  TGrid_Map_Options text_points_to(const std::string& grid_name, double (*z_of)(int, int)) {
    const std::string points = file("Points.txt").string();
    {
      std::ofstream out(points);
      for (int k = 0; k < 25; ++k) out << (k % 5) * 10 << "\t" << (k / 5) * 7.5 << "\t" << z_of(k % 5, k / 5) << "\n";
    }
    TGrid_Map_Options options;
    options.datasheet_based = false;
    options.ascii_file_name = points;
    options.ascii_format = 1;
    options.ascii_x_column = 1;
    options.ascii_y_column = 2;
    options.ascii_z_column = 3;
    SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
    options.create_new_grid = true;
    options.new_grid_name = file(grid_name).string();
    return options;
  }
  std::int32_t items_on(TGPrime& document, const std::string& layer_name) {
    const std::int64_t layer = document.Layer_Number(layer_name);
    std::int32_t n = 0;
    for (TSCBase* item : document.Items())
      if (item->fLayer == layer) ++n;
    return n;
  }
};

TEST_F(GridMapTest, only_dip_direction_gridding_reads_the_orientation_columns_and_whether_they_hold_strikes) {
  SetVarInt("DIPS", "DIRECTION_COLUMN", 5);
  SetVarInt("DIPS", "DIP_COLUMN", 6);
  SetVarBool("DIPS", "DIRECTION_IS_STRIKE", true);
  SetVarInt("GRIDDING", "METHOD", 2);
  TGrid_Map_Options o = Read_Grid_Map_Options();
  EXPECT_EQ(o.datasheet_azi_column, -1);
  EXPECT_FALSE(o.datasheet_direction_is_strike);
  SetVarInt("GRIDDING", "METHOD", gmDip_Direction);
  o = Read_Grid_Map_Options();
  EXPECT_EQ(o.datasheet_azi_column, 5);
  EXPECT_EQ(o.datasheet_dip_column, 6);
  EXPECT_TRUE(o.datasheet_direction_is_strike);
}

TEST_F(GridMapTest, a_flat_grid_is_contoured_over_twenty_units_around_its_value) {
  const std::string grid = grid_file("Flat.OvGrd", [](int, int) { return 7.0; });
  TGrid_Map_Options options;
  options.make_2d_diagram = options.include_contour_lines = options.include_color_filling = true;
  // The interval confirmation reads the contouring options of its own.
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  S2D_Object document(scMap, true, file("Flat.Ov2D").string());
  options.contours = Read_Contour_Options();
  TGridMap maker(nullptr, &document, nullptr, options);
  maker.grid_name = grid;
  maker.layer_name = "Flat Grid";

  ASSERT_TRUE(maker.Make_Grid_Diagram());
  EXPECT_EQ(confirmation.calls, 1);
  EXPECT_DOUBLE_EQ(confirmation.z_min, -3);
  EXPECT_DOUBLE_EQ(confirmation.z_max, 17);
  EXPECT_GT(items_on(document, "Flat Grid.Contour Bands"), 0);
}

TEST_F(GridMapTest, a_cancelled_confirmation_draws_nothing) {
  const std::string grid = grid_file("Slope.OvGrd", [](int i, int j) { return 1.0 * i + j; });
  TGrid_Map_Options options;
  options.make_2d_diagram = options.include_color_filling = options.include_contour_lines = true;
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  confirmation.answer = false;
  S2D_Object document(scMap, true, file("Slope.Ov2D").string());
  const std::int32_t before = document.Count();
  options.contours = Read_Contour_Options();
  TGridMap maker(nullptr, &document, nullptr, options);
  maker.grid_name = grid;

  EXPECT_FALSE(maker.Make_Grid_Diagram());
  EXPECT_DOUBLE_EQ(confirmation.z_min, 0);
  EXPECT_DOUBLE_EQ(confirmation.z_max, 7);
  EXPECT_EQ(document.Count(), before);
}

TEST_F(GridMapTest, a_grid_of_nulls_only_is_said_to_hold_no_data_and_draws_nothing) {
  const std::string grid = grid_file("Nulls.OvGrd", [](int, int) { return No_Data_Value; });
  TGrid_Map_Options options;
  options.make_2d_diagram = options.include_contour_lines = options.include_color_filling = true;
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  ov_test::TRecordingZardozFace face;
  Set_Zardoz_Face(&face);
  S2D_Object document(scMap, true, file("Nulls.Ov2D").string());
  const std::int32_t before = document.Count();
  options.contours = Read_Contour_Options();
  TGridMap maker(nullptr, &document, nullptr, options);
  maker.grid_name = grid;

  const bool made = maker.Make_Grid_Diagram();
  Set_Zardoz_Face(nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(confirmation.calls, 0) << "no intervals to confirm for a range of nothing";
  EXPECT_EQ(document.Count(), before);
  ASSERT_EQ(face.boxes.size(), 1u);
  ASSERT_FALSE(face.boxes[0].lines.empty());
  EXPECT_NE(face.boxes[0].lines[0].find("holds no data"), std::string::npos) << face.boxes[0].lines[0];
}

TEST_F(GridMapTest, the_map_is_rendered_to_the_image_after_the_document_was_saved) {
  const std::string grid = grid_file("Slope.OvGrd", [](int i, int j) { return 1.0 * i + j; });
  TGrid_Map_Options options;
  options.make_2d_diagram = options.include_contour_lines = true;
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", true);
  SetVarInt("BORDER", "DIMENSIONING", 2);
  SetVarBool("BORDER", "PLOT_PERIMETER", true);
  SetVarFloat("BITMAP_OPTIONS", "SCALE", 10);
  SetVarInt("BITMAP_OPTIONS", "RESOLUTION", 96);
  SetVarFloat("BITMAP_OPTIONS", "VERT_EXAG", 1);
  Set_Plot_Raster_Renderer(&record_render);
  const std::string plot_file = file("Slope.Ov2D").string();
  S2D_Object document(scMap, true, plot_file);
  options.contours = Read_Contour_Options();
  options.border = Read_Map_Border();
  TGridMap maker(nullptr, &document, nullptr, options);
  maker.grid_name = grid;
  maker.layer_name = "Slope Grid";
  maker.image_name = file("Slope.png").string();
  maker.image_options = Read_Map_Image_Options();

  ASSERT_TRUE(maker.Make_Grid_Diagram());
  EXPECT_TRUE(plot_file_existed);
  EXPECT_EQ(rendered.plot_file, plot_file);
  EXPECT_EQ(rendered.image_file, maker.image_name);
  EXPECT_EQ(rendered.format, 6);
  EXPECT_GT(items_on(document, "Slope Grid.Contours"), 0);
  EXPECT_GT(items_on(document, "Map.Border.Outer_Border"), 0);
}

TEST_F(GridMapTest, nothing_asked_for_but_the_report_leaves_the_grid_alone) {
  const std::string grid = grid_file("Kept.OvGrd", [](int i, int) { return 1.0 * i; });
  const auto written = std::filesystem::last_write_time(grid);
  TGrid_Map_Options options;
  options.old_grid_name = grid;
  options.report = true;
  options.contours = Read_Contour_Options();
  TCreate_Grid_And_Diagram maker(nullptr, nullptr, nullptr, options);

  EXPECT_TRUE(maker.Process());
  EXPECT_TRUE(face.boxes.empty()) << box_texts().front();
  EXPECT_EQ(maker.Take_2D(), nullptr);
  EXPECT_EQ(maker.grid_name, grid);
  EXPECT_EQ(std::filesystem::last_write_time(grid), written);
}

TEST_F(GridMapTest, the_grid_map_commands_refuse_what_they_cannot_do) {
  struct TCase {
    const char* name;
    bool new_grid;
    std::string grid;
    bool map_2d, fill, symbols, report;
    TMsgDlgType box;
    std::string text;
  };
  const std::string missing = file("Missing.OvGrd").string();
  const std::string nulls = grid_file("Nulls.OvGrd", [](int, int) { return No_Data_Value; });
  const TCase cases[] = {
      {"nothing to do", false, missing, false, false, false, false, mtError, ""},
      {"existing grid missing", false, missing, true, true, false, false, mtError, ""},
      {"symbols only on a missing grid", false, missing, true, false, true, false, mtError,
       "The grid model name is blank.  Please specify a file name and try again."},
      {"no such folder", true, file("Nowhere/New.OvGrd").string(), true, true, false, false, mtError,
       "The output model's path [" + file("Nowhere/New.OvGrd").string() + "] is invalid."},
      {"an existing grid of nulls only", false, nulls, true, true, false, false, mtError,
       "The grid " + nulls + " holds no data: every node is null, so there is nothing to map."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    face.boxes.clear();
    TGrid_Map_Options options;
    options.create_new_grid = c.new_grid;
    (c.new_grid ? options.new_grid_name : options.old_grid_name) = c.grid;
    options.make_2d_diagram = c.map_2d;
    options.include_color_filling = c.fill;
    SetVarBool("COLORFILL", "INCLUDE_COLORFILL", c.fill);
    options.include_control_point_symbols = options.include_symbols = c.symbols;
    options.report = c.report;
    options.contours = Read_Contour_Options();
    TCreate_Grid_And_Diagram maker(&sheet, nullptr, nullptr, options);

    EXPECT_FALSE(maker.Process());
    ASSERT_EQ(face.boxes.size(), 1u);
    EXPECT_EQ(face.boxes[0].type, c.box);
    if (!c.text.empty()) {
      EXPECT_EQ(face.boxes[0].lines.front(), c.text);
    }
    EXPECT_EQ(maker.Take_2D(), nullptr);
  }
}

TEST_F(GridMapTest, sample_density_gridding_proposes_intervals_for_zero_to_five_before_gridding) {
  const std::string grid = file("Density.OvGrd").string();
  TGrid_Map_Options options;
  options.create_new_grid = true;
  options.new_grid_name = grid;
  options.make_2d_diagram = options.include_contour_lines = true;
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  confirmation.answer = false;
  options.contours = Read_Contour_Options();
  TCreate_Grid_And_Diagram maker(&sheet, nullptr, nullptr, options);
  maker.gridding.METHOD = gmSample_Density;

  EXPECT_FALSE(maker.Process());
  EXPECT_EQ(confirmation.calls, 1);
  EXPECT_DOUBLE_EQ(confirmation.z_min, 0);
  EXPECT_DOUBLE_EQ(confirmation.z_max, 5);
  EXPECT_FALSE(std::filesystem::exists(grid));
}

TEST_F(GridMapTest, points_of_a_text_file_are_gridded_and_contoured) {
  TGrid_Map_Options options = text_points_to("Text.OvGrd", [](int i, int j) { return double(i + j); });
  const std::string grid = options.new_grid_name;
  options.make_2d_diagram = options.include_contour_lines = true;
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
  options.contours = Read_Contour_Options();
  TCreate_Grid_And_Diagram maker(nullptr, nullptr, nullptr, options);
  maker.layer_name = "Grid-Based";
  maker.gridding.METHOD = gmInverse_Distance;
  maker.gridding.INVERSE_EXPONENT = 2;
  maker.gridding.INVERSE_POINTS = 8;
  maker.gridding.Grid_Size = Read_Grid_Size_Options();  // the project's lattice
  maker.lattice = Grid_Dimensions;

  ASSERT_TRUE(maker.Process()) << (box_texts().empty() ? "" : box_texts().front());
  EXPECT_DOUBLE_EQ(confirmation.z_min, 0);
  EXPECT_DOUBLE_EQ(confirmation.z_max, 8);
  ASSERT_TRUE(std::filesystem::exists(grid));
  const std::unique_ptr<S2D_Object> map = maker.Take_2D();
  ASSERT_NE(map, nullptr);
  EXPECT_GT(items_on(*map, "Grid-Based.Contours"), 2);

  // A file that cannot be read ends the command with its reason.
  face.boxes.clear();
  options.ascii_file_name = file("None.txt").string();
  TCreate_Grid_And_Diagram again(nullptr, nullptr, nullptr, options);
  EXPECT_FALSE(again.Process());
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_NE(face.boxes[0].lines.front().find("None.txt"), std::string::npos);
}

// The text of the last text file shown.
std::string shown_text;
void record_text_file(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  shown_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(GridMapTest, the_kriging_report_names_the_grid_the_map_publishes) {
  TGrid_Map_Options options = text_points_to("Kriged.OvGrd", [](int i, int j) { return double(i * j); });
  const std::string grid = options.new_grid_name;
  options.contours = Read_Contour_Options();
  TCreate_Grid_And_Diagram maker(nullptr, nullptr, nullptr, options);
  maker.gridding.METHOD = gmKriging;
  maker.gridding.NEIGHBORS = 8;
  maker.gridding.AUTOMATIC_SAMPLING = true;
  maker.gridding.CREATE_VARIOGRAM_REPORT = true;
  maker.gridding.Grid_Size = Read_Grid_Size_Options();
  maker.lattice = Grid_Dimensions;
  shown_text.clear();
  Set_Show_Text_File(&record_text_file);
  const bool made = maker.Process();
  Set_Show_Text_File(nullptr);
  ASSERT_TRUE(made) << (box_texts().empty() ? "" : box_texts().front());
  // Not the working copy the grid was made in.
  EXPECT_NE(shown_text.find("Name\r\n\r\n   " + grid + "\r\n"), std::string::npos) << shown_text.substr(0, 200);
}

class GridDisplayBatchTest : public ov_test::BatchMapTest {};

TEST_F(GridDisplayBatchTest, a_grid_to_display_is_mapped_and_a_missing_one_is_named) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 30, 10, 4});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) grid.Save_Node(i, j, 10.0 * i + j);
  ASSERT_TRUE(grid.Save((site / "Shown.OvGrd").string()));
  const std::string outputs =
      "DEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\nDEFINE: GRIDMAP REPORT No\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\nDEFINE: GENERAL 2D_OUTPUT Shown.Ov2D\n";
  ov_test::batch_result run =
      run_script("Show.ocl", outputs + "DEFINE: GRIDMAP OLD_GRID_NAME Shown.OvGrd\nEXECUTE: grid_display\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(load_plot("Shown.Ov2D"));

  std::filesystem::remove(site / "Shown.Ov2D");
  run = run_script("Missing.ocl", outputs + "DEFINE: GRIDMAP OLD_GRID_NAME Missing.OvGrd\nEXECUTE: grid_display\n");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("Missing.OvGrd\" (GRIDMAP OLD_GRID_NAME) does not exist"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(std::filesystem::exists(site / "Shown.Ov2D"));
}

// The grid-based map of an existing grid (a stratigraphic surface, say)
// posts the datasheet's points only when the sheet holds some: with an empty
// sheet the contours are drawn and the run succeeds, with the survey's points
// loaded they are posted over them. Either way the colour legend keeps its
// own title: the grid is not the sheet's Z column. The project has no
// dimensions of its own, so the legend is sized from the map beside it:
// sized from the project's default extent it was a sliver too narrow for
// its title and numbers.
TEST_F(GridDisplayBatchTest, an_existing_grid_is_mapped_with_the_sheets_points_only_when_it_has_some) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{500000, 501000, 250, 5, 4000000, 4001000, 250, 5});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) grid.Save_Node(i, j, 100.0 + 10 * i + j);
  ASSERT_TRUE(grid.Save((site / "Surface.OvGrd").string()));
  std::filesystem::copy_file(std::filesystem::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", site / "Survey.ovDat");
  const std::string map_lines =
      "DEFINE: GRIDMAP CREATE_NEW_GRID No\nDEFINE: GRIDMAP OLD_GRID_NAME Surface.OvGrd\n"
      "DEFINE: GRIDMAP DATAGRID_BASED Yes\nDEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
      "DEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\nDEFINE: GRIDMAP REPORT No\n"
      "DEFINE: CONTOURS INCLUDE_CONTOURS Yes\nDEFINE: CONTOURS INCLUDE_LABELS No\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\nDEFINE: 2D_COLOR_LEGEND ACTIVE Yes\n"
      "DEFINE: 2D_COLOR_LEGEND TITLE Z Values\nDEFINE: SYMAP PLOT_SYMBOLS Yes\nDEFINE: RADLAB PLOT_LABELS No\n"
      "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\nEXECUTE: gridmap\n";
  for (const bool survey : {false, true}) {
    SCOPED_TRACE(survey ? "the survey's points loaded" : "an empty datasheet");
    std::filesystem::remove(site / "Map.Ov2D");
    const ov_test::batch_result run =
        run_script("Map.ocl", (survey ? "DATASHEET: Survey.ovDat\n" : "") + map_lines);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Units Must Be Specified"), std::string::npos) << run.errors;
    const std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
    ASSERT_TRUE(plot);
    std::size_t contours = 0, symbols = 0;
    std::vector<std::string> legend_titles;
    double legend_width = 0;
    for (const TSCBase* item : plot->Items()) {
      contours += item->Kind() == TSCKind::Polyline;
      symbols += item->Kind() == TSCKind::Symbol;
      if (item->Kind() == TSCKind::ColorLegend) {
        legend_titles.push_back(static_cast<const TSCColorLegend*>(item)->fTitle);
        legend_width = item->fBounds.X_Max - item->fBounds.X_Min;
      }
    }
    EXPECT_GT(contours, 0u);
    EXPECT_EQ(symbols, survey ? 60u : 0u);
    // The general default title gives way to the grid's name: the existing
    // grid is not the datasheet's column, whatever the sheet holds.
    EXPECT_EQ(legend_titles, std::vector<std::string>{"Surface"});
    // The default width, a fifth of the 1000 m map's diagonal.
    EXPECT_GT(legend_width, 200);
  }
}

// A project whose output is in feet grids the survey's metres in feet: the
// grid says so, and so must the colour legend, which named the column's unit.
TEST_F(GridDisplayBatchTest, the_legend_of_a_gridded_column_names_the_unit_of_the_grids_values) {
  std::filesystem::copy_file(std::filesystem::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", site / "Survey.ovDat");
  std::string script =
      "SQL:\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
      "'Output Units')\nSQL-END:\n";
  for (const char* row : {"'DBUnits', 'Coordinate Type', 'XY_UTM_Meters'", "'DBUnits', 'Z Units', 'Linear_Meters'",
                          "'Units', 'Output Units', 'XY_UTM_Feet'"})
    script += std::string("SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES (") + row +
              ")\nSQL-END:\n";
  // Reopened, so that the project's units are read again; the dimensions
  // are the survey's square in feet.
  script +=
      "PROJECT: " + site.string() +
      "\nDIMENSIONS: 1640000 1643700 50 13123000 13126700 50 0 1500 10\n"
      "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\nDATASHEET: Survey.ovDat\nDEFINE: GRIDDING METHOD 1\n"
      "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\nDEFINE: GRIDMAP NEW_GRID_NAME Feet.OvGrd\n"
      "DEFINE: GRIDMAP DATAGRID_BASED Yes\nDEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
      "DEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\nDEFINE: GRIDMAP REPORT No\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL Yes\nDEFINE: 2D_COLOR_LEGEND ACTIVE Yes\n"
      "DEFINE: 2D_COLOR_LEGEND TITLE Z Values\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\nEXECUTE: gridmap\n";
  const ov_test::batch_result run = run_script("Feet.ocl", script);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  TGrd grid;
  std::string grid_name = (site / "Feet.OvGrd").string();
  ASSERT_TRUE(grid.Load(grid_name, ""));
  EXPECT_EQ(grid.Z_Units, Linear_Feet);
  // The survey's elevations, 165 to 278 m, as feet.
  const double highest = Compute_Grid_Statistics(grid).Maximum;
  EXPECT_GT(highest, 600);
  EXPECT_LT(highest, 278 / 0.3048 + 1);
  const std::unique_ptr<TGPrime> plot = load_plot("Map.Ov2D");
  ASSERT_TRUE(plot);
  std::vector<std::string> legend_titles;
  for (const TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorLegend)
      legend_titles.push_back(static_cast<const TSCColorLegend*>(item)->fTitle);
  EXPECT_EQ(legend_titles, std::vector<std::string>{"Elevation (Feet)"});
}

// The demo's gridding of the sample survey, with the method and the lines
// a test adds before the map is made.
std::string survey_map_script(int method, const std::string& lines) {
  return "DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
         "DATASHEET: Survey.ovDat\nDEFINE: GRIDDING METHOD " +
         std::to_string(method) +
         "\nDEFINE: GRIDMAP CREATE_NEW_GRID Yes\nDEFINE: GRIDMAP NEW_GRID_NAME Survey.OvGrd\n"
         "DEFINE: GRIDMAP DATAGRID_BASED Yes\nDEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
         "DEFINE: GRIDMAP 2D No\nDEFINE: GRIDMAP 3D No\n" +
         lines + "EXECUTE: gridmap\n";
}

// Counts per cell take in only the points inside the project's lattice:
// the ones beyond it are counted in a warning instead of going unsaid.
TEST_F(GridDisplayBatchTest, sample_density_says_how_many_points_lie_outside_the_project) {
  std::string survey = ov_test::read_file(std::filesystem::path(OV_SAMPLES_FOLDER) / "Survey.ovDat");
  const std::size_t end = survey.find("]]></ROWDATA>");
  ASSERT_NE(end, std::string::npos);
  survey.insert(end, "\n1\t600000\t4000500\t250\tFar east\n1\t500500\t3900000\t260\tFar south");
  ov_test::write_file(site / "Survey.ovDat", survey);
  const ov_test::batch_result run = run_script("Density.ocl", survey_map_script(12, "DEFINE: GRIDMAP REPORT No\n"));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.errors.find("Density.ocl:14: warning: 2 of 62 points lie outside the grid's cells (the project's "
                            "dimensions) and were left out of the counts."),
            std::string::npos)
      << run.errors;
}

// The kriging report is written to a temporary file, which goes at the
// end of the run: a script keeps it in its report files (beside the grid
// statistics in report file 1), and its text still reaches stderr.
TEST_F(GridDisplayBatchTest, a_script_keeps_the_kriging_report_beside_its_own_report) {
  std::filesystem::copy_file(std::filesystem::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", site / "Survey.ovDat");
  const ov_test::batch_result run =
      run_script("Krig.ocl", survey_map_script(5, "DEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\n"
                                                  "DEFINE: GRIDMAP REPORT Yes\nDEFINE: GENERAL REPORT_OUTPUT Out.txt\n"));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string kriging = ov_test::read_file(site / "Out_A.txt");
  EXPECT_EQ(kriging.rfind("Name\r\n\r\n   " + (site / "Survey.OvGrd").string() + "\r\n", 0), 0u) << kriging;
  EXPECT_NE(kriging.find("Variogram That Was Actually Used"), std::string::npos);
  EXPECT_NE(ov_test::read_file(site / "Out.txt").find("Grid Model Statistics"), std::string::npos);
  EXPECT_NE(run.errors.find("Krig.ocl:16: note: " + (site / "Out_A.txt").string() + ": Name"), std::string::npos)
      << run.errors;
}

// A small sheet of the kinds users post: text with XML-special and non-ASCII
// characters, dates, numbers, empty cells. Its data columns, as the label
// options count them: 1 East, 2 North, 3 Elev, 4 Name, 5 Sampled, 6 Grade.
std::string posted_sheet() {
  std::string columns;
  for (const char* column : {"|STATUS", "East|XY", "North|XY", "Elev|ZVALUE", "Name|TEXT", "Sampled|DATE",
                             "Grade|ZVALUE"}) {
    const std::string c = column;
    const std::size_t bar = c.find('|');
    columns += "<COLUMN><TITLE>" + c.substr(0, bar) + "</TITLE><WIDTH>80</WIDTH><TYPE>" + c.substr(bar + 1) +
               "</TYPE><UNIT>Units_Undefined</UNIT></COLUMN>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OVDAT version=\"1.0\"><HEADER><NUMERIC_FORMAT>"
         "<DECIMAL_SEPARATOR>.</DECIMAL_SEPARATOR><THOUSANDS_SEPARATOR>,</THOUSANDS_SEPARATOR></NUMERIC_FORMAT>"
         "<COLUMNS>\n" +
         columns +
         "</COLUMNS></HEADER><ROWDATA><![CDATA[1\t1000\t2000\t10.5\tA&B <x>\t2024-01-05\t1.25\n"
         "1\t1100\t2000\t12.25\tZo\xC3\xAB \xE5\x8C\x97\t2024-02-06\t\n"
         "1\t1000\t2100\t11\t\t\t3.5\n"
         "1\t1100\t2100\t14.125\t\"q\" 'r'\t2024-03-07\t0.1234]]></ROWDATA></OVDAT>\n";
}

// The posted points of a grid-based map carry their symbols and the labels
// of the columns the label options name (counted from the first data column,
// one below the X and Y columns' numbers), placed by value; empty cells leave
// their label out, and a label whose column the sheet does not have (the
// column after the one meant, when a script numbers it like the X column) is
// left out with one line in the run log that says how label columns count,
// instead of leaving the points bare in silence.
TEST_F(GridDisplayBatchTest, posted_points_carry_the_labels_of_the_named_columns_and_an_empty_one_is_reported) {
  ov_test::write_file(site / "Posted.ovDat", posted_sheet());
  const ov_test::batch_result run = run_script(
      "Posted.ocl",
      "DIMENSIONS: 900 1200 10 1900 2200 10 0 20 1\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
      "DATASHEET: Posted.ovDat\nDEFINE: GRIDDING METHOD 2\nDEFINE: GRIDMAP CREATE_NEW_GRID Yes\n"
      "DEFINE: GRIDMAP NEW_GRID_NAME Posted.OvGrd\nDEFINE: GRIDMAP DATAGRID_BASED Yes\n"
      "DEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
      "DEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\nDEFINE: GRIDMAP REPORT No\n"
      "DEFINE: CONTOURS INCLUDE_CONTOURS No\nDEFINE: COLORFILL INCLUDE_COLORFILL No\n"
      "DEFINE: SYMAP PLOT_SYMBOLS Yes\nDEFINE: SYMAP PLOT_UNISYM Yes\nDEFINE: SYMAP UNISYM_FIXED Yes\n"
      "DEFINE: SYMAP UNISYM_FIXED_SIZE 2\nDEFINE: SYMAP UNISYM_SYMBOL 3/red\n"
      "DEFINE: RADLAB PLOT_LABELS Yes\nDEFINE: RADLAB ORIENTATION 1\nDEFINE: RADLAB AUTO_OFFSET No\n"
      "DEFINE: RADLAB FONT_SIZE 2\nDEFINE: RADLAB OFFSET 1\n"
      "DEFINE: RADLAB PLOT_1 Yes\nDEFINE: RADLAB COLUMN_1 4\nDEFINE: RADLAB FOREGROUND_1 255\n"
      "DEFINE: RADLAB PLOT_2 Yes\nDEFINE: RADLAB COLUMN_2 5\nDEFINE: RADLAB FOREGROUND_2 65280\n"
      "DEFINE: RADLAB PLOT_3 Yes\nDEFINE: RADLAB COLUMN_3 6\nDEFINE: RADLAB FOREGROUND_3 0\n"
      "DEFINE: RADLAB PREFIX_3 g=\nDEFINE: RADLAB SUFFIX_3 %\n"
      "DEFINE: RADLAB PLOT_4 Yes\nDEFINE: RADLAB COLUMN_4 7\n"
      "DEFINE: GENERAL 2D_OUTPUT Posted.Ov2D\nEXECUTE: gridmap\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string log = read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_NE(log.find("Label 4 (RADLAB COLUMN_4 7) names no column of the datasheet and is left out; label "
                     "columns count the data columns from 1 (East) to 6 (Grade)."),
            std::string::npos)
      << log;
  for (const char* used : {"Label 1 ", "Label 2 ", "Label 3 ", "Label 4 "})
    EXPECT_EQ(run.errors.find(used), std::string::npos) << run.errors;

  const std::unique_ptr<TGPrime> plot = load_plot("Posted.Ov2D");
  ASSERT_TRUE(plot);
  const double P = std::hypot(100.0, 100.0), font = 0.02 * P, offset = 0.01 * P;
  const auto symbols = ov_test::Items_On<TSCSymbol>(*plot, "Points", TSCKind::Symbol);
  const std::vector<xy_type> sites{{1000, 2000}, {1100, 2000}, {1000, 2100}, {1100, 2100}};
  ASSERT_EQ(symbols.size(), sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    EXPECT_NEAR(symbols[i]->GetVertex(0).x, sites[i].x, 1E-6);
    EXPECT_NEAR(symbols[i]->GetVertex(0).y, sites[i].y, 1E-6);
    EXPECT_EQ(symbols[i]->fIndex, 3);
    EXPECT_EQ(symbols[i]->fLine.color, 255u);
    EXPECT_NEAR(symbols[i]->fWidth, 0.02 * P, 1E-9);
  }

  struct posted {
    std::size_t site;
    int label;
    std::string text;
    TColor colour;
  };
  const std::vector<posted> expected{
      {0, 1, "A&B <x>", 255},         {0, 2, "2024-01-05", 65280}, {0, 3, "g=1.25%", 0},
      {1, 1, "Zo\xC3\xAB \xE5\x8C\x97", 255}, {1, 2, "2024-02-06", 65280},  // no grade
      {2, 3, "g=3.5%", 0},            // no name, no date
      {3, 1, "\"q\" 'r'", 255},       {3, 2, "2024-03-07", 65280}, {3, 3, "g=0.1234%", 0}};
  const auto texts = ov_test::Items_On<TScText>(*plot, "Points", TSCKind::Text);
  const auto boxes = ov_test::Items_On<TSCPolyfill>(*plot, "Points", TSCKind::Polyfill);
  ASSERT_EQ(texts.size(), expected.size());
  ASSERT_EQ(boxes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const posted& e = expected[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(texts[i]->fText, e.text);
    EXPECT_EQ(texts[i]->fForeground, e.colour);
    EXPECT_NEAR(texts[i]->Size(), font, 1E-9);
    // Labels 1, 2, 3 stand north-east, east and south-east of the point, the
    // box's near side at the offset along that bearing.
    Rectangle_Type box{};
    box.X_Min = box.Y_Min = 1E300;
    box.X_Max = box.Y_Max = -1E300;
    for (std::int32_t k = 0; k < boxes[i]->Count(); ++k) {
      const xy_type q = boxes[i]->GetVertex(k);
      box.X_Min = std::min(box.X_Min, q.x);
      box.Y_Min = std::min(box.Y_Min, q.y);
      box.X_Max = std::max(box.X_Max, q.x);
      box.Y_Max = std::max(box.Y_Max, q.y);
    }
    const double bearing = 45.0 * e.label * M_PI / 180;
    const xy_type anchor{sites[e.site].x + offset * std::sin(bearing), sites[e.site].y + offset * std::cos(bearing)};
    const double H = box.Y_Max - box.Y_Min;
    EXPECT_NEAR(box.X_Min, anchor.x, 1E-6);
    EXPECT_NEAR(e.label == 1 ? box.Y_Min : e.label == 2 ? (box.Y_Min + box.Y_Max) / 2 : box.Y_Max, anchor.y, 1E-6);
    EXPECT_NEAR(texts[i]->GetVertex(0).x, box.X_Min + 0.15 * font, 1E-6);
    EXPECT_NEAR(texts[i]->GetVertex(0).y, box.Y_Min + H / 6, 1E-6);
  }
}

}  // namespace

namespace {

// The texts of the TEXT entities of a DXF file.
std::vector<std::string> Dxf_Texts(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' ')));
  }
  std::vector<std::string> texts;
  bool in_text = false;
  for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
    if (lines[k] == "0") in_text = lines[k + 1] == "TEXT";
    else if (in_text && lines[k] == "1") texts.push_back(lines[k + 1]);
  }
  return texts;
}

}  // namespace

// A large map of a detailed surface: 400 x 400 nodes over 10 km, its
// contours traced through cells a few metres across. Segment by segment
// such a line zigzags by far more than the 20 degrees a caption allows, so
// that not one label was drawn (the demo's 51 x 51 map was labelled); and
// the rings around the lows and highs are shorter than the label spacing.
// Every labelled level carries its value, in the DXF export too.
TEST_F(GridDisplayBatchTest, every_labelled_level_of_a_large_detailed_map_is_labelled) {
  constexpr int nodes = 400;
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 9975, 25, nodes, 0, 9975, 25, nodes});
  std::uint32_t noise = 12345;
  for (int i = 0; i < nodes; ++i)
    for (int j = 0; j < nodes; ++j) {
      noise = noise * 1664525u + 1013904223u;
      const double x = i * 25.0, y = j * 25.0;
      grid.Save_Node(i, j, 100 * std::sin(x / 1400) + 60 * std::cos(y / 1100) + (noise >> 8) * 3.0 / 16777216.0);
    }
  ASSERT_TRUE(grid.Save((site / "Detail.OvGrd").string()));
  const ov_test::batch_result run = run_script(
      "Labels.ocl",
      "DEFINE: GRIDMAP OLD_GRID_NAME Detail.OvGrd\nDEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\n"
      "DEFINE: GRIDMAP REPORT No\nDEFINE: CONTOURS INCLUDE_CONTOURS Yes\nDEFINE: CONTOURS CONFIRM No\n"
      "DEFINE: CONTOURS CONTOURING_STYLE 1\nDEFINE: CONTOURS CONTOUR_INTERVAL 20\n"
      "DEFINE: CONTOURS LABELING_INTERVAL 40\nDEFINE: CONTOURS INCLUDE_LABELS Yes\n"
      "DEFINE: COLORFILL INCLUDE_COLORFILL No\nDEFINE: 2D_COLOR_LEGEND ACTIVE No\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\nDEFINE: GENERAL 2D_OUTPUT Detail.Ov2D\nEXECUTE: grid_display\n"
      "DEFINE: ORV2DXF INPUT_FILE Detail.Ov2D\nDEFINE: ORV2DXF OUTPUT_FILE Detail.dxf\nEXECUTE: orv2dxf\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::unique_ptr<TGPrime> plot = load_plot("Detail.Ov2D");
  ASSERT_TRUE(plot);
  std::set<std::string> labelled;
  for (const TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::Polyline && !static_cast<const TSCPolyline*>(item)->fCaption.empty())
      labelled.insert(static_cast<const TSCPolyline*>(item)->fCaption);
  ASSERT_GE(labelled.size(), 3u);
  const std::vector<std::string> texts = Dxf_Texts(site / "Detail.dxf");
  for (const std::string& level : labelled)
    EXPECT_NE(std::find(texts.begin(), texts.end(), level), texts.end()) << level << " has no label";
}
