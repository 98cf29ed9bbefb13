// The three command families run from a script by the program itself, on a
// project a test helper makes: grid import, grid export, block-model export.
#include <QProcess>
#include <QProcessEnvironment>

#include "graphics_tables/raster_functions.h"
#include "grid_formats/surfer7_grid.h"
#include "grid_formats_fixture.h"
#include "modeling/block/solid.h"

namespace {

using namespace ov_test;

// Runs the program as a child process on a script and judges it by the files it leaves. Each test
// writes its inputs into the site folder, passes the script text to run_script, asserts exit code
// 0 with the captured error text as the failure message, and then reads the results back from the
// same folder.
class GridFormatScriptTest : public GridFormatsTest {
 protected:
  // Only the path is formed here. A test that puts inputs in the folder creates it first; the
  // second creation in run_script is harmless, since create_directories accepts a folder that
  // exists.
  std::filesystem::path site = environment.root() / "Site";

  // Returns the program's own exit code, or -1 when it does not start, runs past the limit or
  // crashes, so a check against 0 covers these cases too.
  int run_script(const std::string& script) {
    std::filesystem::create_directories(site);
    write_file(site / "run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The child inherits the environment without these names, so neither the display of the
    // desktop the tests run on nor a table setting of the test process reaches it.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "OV_TABLES"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((site / "run.ocl").string())});
    // The limit is in milliseconds. On this path errors is not assigned, and the QProcess
    // destructor ends a child that is still running.
    if (!program.waitForFinished(60000)) return -1;
    errors = program.readAllStandardError().toStdString();
    // After a crash exitCode has no meaning, hence the test of exitStatus first.
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  }
  std::string errors;
};

TEST_F(GridFormatScriptTest, a_script_imports_an_esri_grid_exports_it_and_exports_a_block_model) {
  std::filesystem::create_directories(site);
  // The first data line is the northern row, so 4.5 belongs to node (0, 1) and 1.5 to node (0, 0).
  // The -9999 cell is node (1, 1).
  write_file(site / "survey.asc",
             "ncols 3\r\nnrows 2\r\nxllcorner 1000\r\nyllcorner 5000\r\ncellsize 25\r\nNODATA_value -9999\r\n"
             "4.5 -9999 6.5\r\n1.5 2.5 3.5\r\n");
  TSolid solid;
  // Origin, spacing and node counts are set before Initialize, which is handed nothing but the
  // fill value. The block then holds 0.25 everywhere except node (1, 0, 1).
  solid.x_min = 0, solid.y_min = 0, solid.z_min = -20;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 5;
  solid.X_Nodes = 2, solid.Y_Nodes = 1, solid.Z_Nodes = 2;
  solid.x_max = 5, solid.y_max = 0, solid.z_max = -15;
  solid.Initialize(0.25f);
  solid.Save_Node(1, 0, 1, 0.75f);
  ASSERT_TRUE(solid.save_model((site / "ore.OvMod").string()));

  // Settings stay in force from one command to the next: GRID_EXPORT INPUT_FILE is defined once
  // and serves all three grid exports. File names are relative, and the results are looked for
  // beside the script. Delimiter 44 is the character code of the comma.
  const int code = run_script(
      ": grid import\r\n"
      "DEFINE: GRID_IMPORT INPUT_FILE survey.asc\r\n"
      "DEFINE: GRID_IMPORT OUTPUT_FILE Survey.OvGrd\r\n"
      "DEFINE: GRID_IMPORT INPUT_FORMAT 37\r\n"
      "EXECUTE: grid_import\r\n"
      ": grid exports\r\n"
      "DEFINE: GRID_EXPORT INPUT_FILE Survey.OvGrd\r\n"
      "DEFINE: GRID_2_SURFER_7_BINARY OUTPUT_FILE Survey7.grd\r\n"
      "EXECUTE: grid_2_surfer_7_binary\r\n"
      "DEFINE: GRID_2_TXT_XYZ OUTPUT_FILE Survey.xyz\r\n"
      "DEFINE: GRID_2_TXT_XYZ ASCII_HEADER No\r\n"
      "DEFINE: GRID_EXPORT XY_DECIMALS 1\r\n"
      "DEFINE: GRID_EXPORT Z_DECIMALS 2\r\n"
      "EXECUTE: grid_2_txt_xyz\r\n"
      "DEFINE: GRID_2_SHAPE OUTPUT_FILE Survey.shp\r\n"
      "DEFINE: GRID_2_SHAPE ELEVATION No\r\n"
      "EXECUTE: grid_2_shape\r\n"
      ": block model\r\n"
      "DEFINE: SOLID_EXPORT SOLID_NAME ore.OvMod\r\n"
      "DEFINE: SOLID_EXPORT OUTPUT_NAME ore.txt\r\n"
      "DEFINE: SOLID_EXPORT OUTPUT_FORMAT 1\r\n"
      "DEFINE: SOLID_EXPORT ASCII_HEADER No\r\n"
      "DEFINE: SOLID_EXPORT ASCII_DELIMITER 44\r\n"
      "EXECUTE: solid_export\r\n");
  ASSERT_EQ(code, 0) << errors;

  const TGrd imported = load_grid((site / "Survey.OvGrd").string());
  ASSERT_EQ(imported.X_Nodes, 3);
  ASSERT_EQ(imported.Y_Nodes, 2);
  // The header gives the cell's corner, the grid its centre: 1000 + 25 / 2 = 1012.5.
  EXPECT_EQ(imported.X_Min, 1012.5);
  EXPECT_EQ(imported.Y_Min, 5012.5);
  EXPECT_EQ(imported.data[0][0], 1.5);
  EXPECT_EQ(imported.data[2][1], 6.5);
  EXPECT_LE(imported.data[1][1], -9.99999E26) << "the no-data cell with the menu's null DEFAULT_Z";

  TSurfer7_grid surfer;
  ASSERT_TRUE(surfer.load_surfer_grid((site / "Survey7.grd").string()));
  // The imported grid holds its null as a value of -9.99999E26 or less, so the Surfer blanks are
  // turned into a negative null before the two are compared.
  surfer.ReplaceBlankValues(-1E27);
  expect_same_grid(surfer, imported);

  // Five lines for six nodes: the null at (1037.5, 5037.5) is left out. Points run south to north
  // within a column, columns west to east, with one decimal for the position and two for the
  // value.
  EXPECT_EQ(text_lines((site / "Survey.xyz").string()),
            (std::vector<std::string>{"1012.5 5012.5 1.50", "1012.5 5037.5 4.50", "1037.5 5012.5 2.50",
                                      "1062.5 5012.5 3.50", "1062.5 5037.5 6.50"}));
  // The point shapefile: every defined node a Point with its value; the
  // null node stays out, as EXPORT_NULLS is off.
  QProcess ogr;
  // GDAL's ogrinfo must be on the search path; it opens the shapefile read-only and lists every
  // feature.
  ogr.start("ogrinfo", {"-ro", "-al", QString::fromStdString((site / "Survey.shp").string())});
  ASSERT_TRUE(ogr.waitForFinished(60000));
  const std::string shapes = ogr.readAllStandardOutput().toStdString();
  EXPECT_NE(shapes.find("Feature Count: 5"), std::string::npos) << shapes;
  EXPECT_NE(shapes.find("Geometry: Point"), std::string::npos) << shapes;
  // The match spans the line break, so it ties the value 6.5 to its own point and not just to the
  // file.
  EXPECT_NE(shapes.find("Value (Real) = 6.500000000\n  POINT (1062.5 5037.5)"), std::string::npos) << shapes;

  // X runs fastest, then Z from the bottom up. The 0.75 block comes last, at x = 5 and z = -20 + 5
  // = -15.
  EXPECT_EQ(text_lines((site / "ore.txt").string()),
            (std::vector<std::string>{"0.00,0.00,-20.00,0.2500", "5.00,0.00,-20.00,0.2500", "0.00,0.00,-15.00,0.2500",
                                      "5.00,0.00,-15.00,0.7500"}));
}

// An image and the world file beside it, named as GDAL and GIS programs name
// them (".pgw", or ".wld"): the script's grid has a node at every pixel's
// centre, where the world file puts it.
TEST_F(GridFormatScriptTest, a_script_imports_an_image_placed_by_its_lower_case_or_wld_world_file) {
  std::filesystem::create_directories(site);
  TOvGraphic image(6, 4);
  // Pixel row 0 is the top of the image and grid row 0 the south, so pixel (5, 3), with 50 + 150 +
  // 1 = 201, must arrive as node (5, 0).
  for (std::int32_t x = 0; x < 6; ++x)
    for (std::int32_t y = 0; y < 4; ++y) image.Set_Pixel(x, y, static_cast<TColor>(10 * x + 50 * y + 1));
  for (const char* name : {"photo.png", "scan.png"})
    ASSERT_TRUE(Save_Graphic_File((site / name).string(), &image, 90, ifTrueColor, tcNone, ifTrueColor, pf24bit));
  // The last two numbers are the centre of the upper-left pixel. Four rows of 10 put the southern
  // nodes at 2035 - 3 x 10 = 2005; for the scan it is 207 - 3 x 2 = 201.
  write_file(site / "photo.pgw", "10\n0\n0\n-10\n1005\n2035\n");
  write_file(site / "scan.wld", "2\n0\n0\n-2\n101\n207\n");
  const int code = run_script(
      "DEFINE: IMAGE_LOCATION METHOD 2\r\n"
      "DEFINE: IMAGE_LOCATION AUTOMATIC Yes\r\n"
      "DEFINE: GRID_IMPORT INPUT_FORMAT 7\r\n"
      "DEFINE: GRID_IMPORT INPUT_FILE photo.png\r\n"
      "DEFINE: GRID_IMPORT OUTPUT_FILE Photo.OvGrd\r\n"
      "EXECUTE: grid_import\r\n"
      "DEFINE: GRID_IMPORT INPUT_FILE scan.png\r\n"
      "DEFINE: GRID_IMPORT OUTPUT_FILE Scan.OvGrd\r\n"
      "EXECUTE: grid_import\r\n");
  ASSERT_EQ(code, 0) << errors;
  const TGrd photo = load_grid((site / "Photo.OvGrd").string());
  ASSERT_EQ(photo.X_Nodes, 6);
  ASSERT_EQ(photo.Y_Nodes, 4);
  EXPECT_EQ(photo.X_Min, 1005);
  EXPECT_EQ(photo.Y_Min, 2005);
  EXPECT_EQ(photo.x_spacing, 10);
  EXPECT_EQ(photo.data[0][3], 1) << "the upper-left pixel";
  EXPECT_EQ(photo.data[5][0], 201) << "the lower-right pixel";
  const TGrd scan = load_grid((site / "Scan.OvGrd").string());
  EXPECT_EQ(scan.X_Min, 101);
  EXPECT_EQ(scan.Y_Min, 201);
  EXPECT_EQ(scan.y_spacing, 2);
}

// Without a world file the image is placed on a rectangle the script gives;
// its pixel values are stretched to the range asked for.
TEST_F(GridFormatScriptTest, a_script_places_an_image_grid_on_a_rectangle_and_rescales_its_colours) {
  std::filesystem::create_directories(site);
  TOvGraphic image(6, 4);
  // One pixel, the upper-right, is 300 and the others are 100, so the stretch to 10..20 has just
  // its two ends to show.
  for (std::int32_t x = 0; x < 6; ++x)
    for (std::int32_t y = 0; y < 4; ++y) image.Set_Pixel(x, y, static_cast<TColor>(x == 5 && y == 0 ? 300 : 100));
  ASSERT_TRUE(Save_Graphic_File((site / "plan.png").string(), &image, 90, ifTrueColor, tcNone, ifTrueColor, pf24bit));
  const int code = run_script(
      "DEFINE: IMAGE_LOCATION METHOD 3\r\n"
      "DEFINE: RECTANGLE_DIMENSIONS X_MIN 0\r\n"
      "DEFINE: RECTANGLE_DIMENSIONS X_MAX 60\r\n"
      "DEFINE: RECTANGLE_DIMENSIONS Y_MIN 100\r\n"
      "DEFINE: RECTANGLE_DIMENSIONS Y_MAX 180\r\n"
      "DEFINE: GRID_IMPORT INPUT_FORMAT 7\r\n"
      "DEFINE: GRID_IMPORT BITMAP_NORMALIZE Yes\r\n"
      "DEFINE: GRID_IMPORT BITMAP_NORMALIZE_MIN 10\r\n"
      "DEFINE: GRID_IMPORT BITMAP_NORMALIZE_MAX 20\r\n"
      "DEFINE: GRID_IMPORT INPUT_FILE plan.png\r\n"
      "DEFINE: GRID_IMPORT OUTPUT_FILE Plan.OvGrd\r\n"
      "EXECUTE: grid_import\r\n");
  ASSERT_EQ(code, 0) << errors;
  const TGrd plan = load_grid((site / "Plan.OvGrd").string());
  ASSERT_EQ(plan.X_Nodes, 6);
  ASSERT_EQ(plan.Y_Nodes, 4);
  // The rectangle bounds the pixels' outer edges: 60 / 6 = 10 and 80 / 4 = 20, with the first
  // centre half a pixel inside, at 5 and 110.
  EXPECT_DOUBLE_EQ(plan.x_spacing, 10);
  EXPECT_DOUBLE_EQ(plan.y_spacing, 20);
  EXPECT_DOUBLE_EQ(plan.X_Min, 5);
  EXPECT_DOUBLE_EQ(plan.Y_Min, 110);
  EXPECT_DOUBLE_EQ(plan.Y_Max, 170);
  EXPECT_DOUBLE_EQ(plan.data[5][3], 20) << "the upper-right pixel holds the largest colour";
  EXPECT_DOUBLE_EQ(plan.data[0][0], 10);
  EXPECT_DOUBLE_EQ(plan.data[5][2], 10);
}

// GENERAL 2D_OUTPUT outlives the script that set it: a later grid command's
// map takes the place of the earlier map, and the run log says so.
TEST_F(GridFormatScriptTest, a_later_commands_map_replaces_the_2d_output_and_the_run_log_says_so) {
  std::filesystem::create_directories(site);
  write_file(site / "a.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 2\n3 4\n");
  const std::string import =
      "DEFINE: GRIDMAP 2D Yes\r\n"
      "DEFINE: GRIDMAP 3D No\r\n"
      "DEFINE: GRIDMAP REPORT No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
      "DEFINE: GRID_IMPORT INPUT_FORMAT 37\r\n"
      "DEFINE: GRID_IMPORT INPUT_FILE a.asc\r\n"
      "DEFINE: GRID_IMPORT OUTPUT_FILE A.OvGrd\r\n"
      "EXECUTE: grid_import\r\n";
  ASSERT_EQ(run_script(import), 0) << errors;
  ASSERT_TRUE(std::filesystem::exists(site / "Map.Ov2D"));
  // The first run finds no earlier map, so it must not speak of a replacement.
  EXPECT_EQ(errors.find("replaced"), std::string::npos) << errors;
  // The identical script runs again in the same folder, where Map.Ov2D now exists. Replacing it is
  // reported on standard error, yet the exit code stays 0.
  ASSERT_EQ(run_script(import), 0) << errors;
  EXPECT_NE(errors.find("The 2D plot \"Output Grid (2D)\" replaced " + (site / "Map.Ov2D").string() +
                        " (GENERAL 2D_OUTPUT)."),
            std::string::npos)
      << errors;
}

// The grid filters from one script: small patches removed, a grid held
// under a limit, thickness turned into mass, absolute values, each checked
// node by node; the mass grid's map is drawn under its kind.
TEST_F(GridFormatScriptTest, a_script_filters_small_patches_limits_a_grid_and_converts_thickness_to_mass) {
  std::filesystem::create_directories(site);
  // Columns of 4 nodes, 10 m apart: a patch of three 8s (300 m2), a lone 9
  // (100 m2) and a null node.
  constexpr double N = No_Data_Value;
  // Indexed [x][y], so each inner list is a column from south to north. The 5 and 6 at the end of
  // the last column form a patch of exactly 200 m2.
  const double a[3][4] = {{8, 8, 1, 9}, {8, 2, N, 1}, {3, 4, 5, 6}};
  // The 9 lets the 8 at (0, 1) pass the limit, and the null at (1, 3) takes A's node with it.
  const double b[3][4] = {{5, 9, 5, 5}, {5, 5, 5, N}, {5, 5, 5, 5}};
  TGrd grid_a, grid_b;
  for (TGrd* grid : {&grid_a, &grid_b}) grid->AllocateNewGrid(blok_type{100, 120, 10, 3, 200, 230, 10, 4});
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 4; ++y) grid_a.Save_Node(x, y, a[x][y]), grid_b.Save_Node(x, y, b[x][y]);
  ASSERT_TRUE(grid_a.Save((site / "A.OvGrd").string()));
  ASSERT_TRUE(grid_b.Save((site / "B.OvGrd").string()));

  // The order matters: the limit filter writes Limited.OvGrd, which the density and absolute
  // commands read. The 2D map is switched on for the density command alone.
  const int code = run_script(
      "DEFINE: GRIDMAP 2D No\r\n"
      "DEFINE: GRIDMAP 3D No\r\n"
      "DEFINE: GRIDMAP REPORT No\r\n"
      "DEFINE: GRID_MIN_AREA_FILTER INPUT_FILE A.OvGrd\r\n"
      "DEFINE: GRID_MIN_AREA_FILTER OUTPUT_FILE Patches.OvGrd\r\n"
      "DEFINE: GRID_MIN_AREA_FILTER MIN_VALUE 5\r\n"
      "DEFINE: GRID_MIN_AREA_FILTER MIN_AREA 200\r\n"
      "EXECUTE: grid_min_area_filter\r\n"
      "DEFINE: GRID_LIMIT_FILTER GRID_A A.OvGrd\r\n"
      "DEFINE: GRID_LIMIT_FILTER GRID_B B.OvGrd\r\n"
      "DEFINE: GRID_LIMIT_FILTER GRID_C Limited.OvGrd\r\n"
      "DEFINE: GRID_LIMIT_FILTER LOW_PASS Yes\r\n"
      "DEFINE: GRID_LIMIT_FILTER TRUNCATION_TYPE 3\r\n"
      "DEFINE: GRID_LIMIT_FILTER Z_VALUE -1\r\n"
      "EXECUTE: grid_limit_filter\r\n"
      "DEFINE: GRIDMAP 2D Yes\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Mass.Ov2D\r\n"
      "DEFINE: GRID_DENSITY INPUT_GRID Limited.OvGrd\r\n"
      "DEFINE: GRID_DENSITY OUTPUT_GRID Mass.OvGrd\r\n"
      "DEFINE: GRID_DENSITY DENSITY_FACTOR 0.5\r\n"
      "EXECUTE: grid_density\r\n"
      "DEFINE: GRIDMAP 2D No\r\n"
      "DEFINE: GRID_ABSOLUTE INPUT_FILE Limited.OvGrd\r\n"
      "DEFINE: GRID_ABSOLUTE OUTPUT_FILE Absolute.OvGrd\r\n"
      "EXECUTE: grid_absolute\r\n");
  ASSERT_EQ(code, 0) << errors;

  // Brings the different null values to one, so that whole grids can be compared with ==.
  const auto nodes = [N](const TGrd& grid) {
    std::vector<double> values;
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) values.push_back(Is_No_Data(grid.data[x][y]) ? N : grid.data[x][y]);
    return values;
  };
  // The 5 and 6 stay because an area equal to the minimum is enough; the lone 9 falls to 0.
  EXPECT_EQ(nodes(load_grid((site / "Patches.OvGrd").string())),
            (std::vector<double>{8, 8, 0, 0, 8, 0, N, 0, 0, 0, 5, 6}));
  // Nodes above their limit become -1, as 8 over 5 does, while 5 against 5 stays.
  EXPECT_EQ(nodes(load_grid((site / "Limited.OvGrd").string())),
            (std::vector<double>{-1, 8, 1, -1, -1, 2, N, N, 3, 4, 5, -1}));
  // Each cell is 10 x 10, so a value is multiplied by 100 x 0.5 = 50: 8 gives 400 and -1 gives
  // -50.
  EXPECT_EQ(nodes(load_grid((site / "Mass.OvGrd").string())),
            (std::vector<double>{-50, 400, 50, -50, -50, 100, N, N, 150, 200, 250, -50}));
  EXPECT_TRUE(std::filesystem::exists(site / "Mass.Ov2D")) << "the mass grid's map";
  // Both nulls of the limited grid stay null (-9.99999E26 is not turned into
  // a huge positive value).
  EXPECT_EQ(nodes(load_grid((site / "Absolute.OvGrd").string())),
            (std::vector<double>{1, 8, 1, 1, 1, 2, N, N, 3, 4, 5, 1}));
}

}  // namespace
