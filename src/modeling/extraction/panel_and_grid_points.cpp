/*
 * Turns two kinds of source into particle sets: images standing in vertical panels, and the nodes
 * of a surface grid. The panel path reads corners and image names from the datasheet, places the
 * sampled pixels in space, then either adds them to Particles directly or gathers them in an
 * octree whose occupied cells become the points. Declustering needs a first pass over the panels,
 * because the octree is set up with the overall extents before it takes a point. The grid path
 * hands a grid file to the slope computation and joins the resulting grids with the elevations,
 * node by node.
 */
#include "modeling/extraction/panel_and_grid_points.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/file_utilities.h"
#include "core/option_read_record.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/slope_aspect.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

namespace {

struct TPanel {
  double X1, Y1, Z1, X2, Y2, Z2;
  std::string Cell;  // the image file as the datasheet names it
};

// The extractor gathers the corners in its own particle set, which is copied and finalized here.
// The image names are not in that set, so each is fetched from the datasheet afterwards. Panels
// with an empty image cell stay in the list, and the caller skips them when it loads images.
std::vector<TPanel> Read_Panels(const TVPanel_Columns& columns) {
  TSuperGrid& sheet = Main_Window_Datasheet();
  TExtract_VPanels reader(undefined_command, false, sheet);
  reader.X1_Column = columns.X1;
  reader.Y1_Column = columns.Y1;
  reader.Z1_Column = columns.Z1;
  reader.X2_Column = columns.X2;
  reader.Y2_Column = columns.Y2;
  reader.Z2_Column = columns.Z2;
  reader.Process();
  TParticles rows;
  rows.Copy_Particles(reader.Particles);
  rows.Finalize(1, false);  // says so when no panel row reads; the run goes on
  const std::int32_t file_column = columns.File;
  std::vector<TPanel> panels;
  for (std::int32_t i = 0; i < rows.Population; ++i) {
    const TParticle p = rows.Get_Particle(i);
    // The particle's ID leads back to its sheet row. The index i would not do, as it runs over the
    // particles and not over the rows of the sheet.
    panels.push_back({p.X1, p.Y1, p.Z1, p.X2, p.Y2, p.Z2,
                      Trim_Text(sheet.Cell(file_column, sheet.Grid_Row_Of(p.ID)))});
  }
  return panels;
}

// The path operator lets an absolute path in the cell replace the project folder instead of being
// appended to it.
std::string Project_File(const std::string& cell) {
  return (std::filesystem::path(Current_Project_Folder()) / cell).string();
}

// Compares squared distances between the colours, so no root is needed. A pixel passes only when
// strictly farther away than the tolerance, so a tolerance of 0 still drops exact matches. With
// filter colour 255 and tolerance 10, colour 250 gives 25 > 100 and is left out, while colour 240
// gives 225 > 100 and is kept. The 64-bit arithmetic keeps the square of a large tolerance from
// overflowing.
bool Passes_Filter(TColor color, bool filter, std::int32_t filter_color, std::int32_t tolerance) {
  if (!filter) return true;
  auto channel = [](std::int64_t c, int shift) { return (c >> shift) & 0xFF; };
  const std::int64_t dr = channel(color, 0) - channel(filter_color, 0);
  const std::int64_t dg = channel(color, 8) - channel(filter_color, 8);
  const std::int64_t db = channel(color, 16) - channel(filter_color, 16);
  return dr * dr + dg * dg + db * db > static_cast<std::int64_t>(tolerance) * tolerance;
}

}  // namespace

bool Extract_VPanel_Particles(const TVPanel_Columns& Columns, std::int32_t X_Increment, std::int32_t Y_Increment,
                              bool Filter, std::int32_t Filter_Color, std::int32_t Filter_Tolerance,
                              std::int32_t Minimum_Points, bool Check_ProDim, bool Decluster,
                              TDeclustering_Method Method, std::int32_t Horizontal_Resolution,
                              std::int32_t Vertical_Resolution, bool Report, TParticles& Particles) {
  // Increments below 1 would never leave the first pixel.
  X_Increment = std::max(X_Increment, 1);
  Y_Increment = std::max(Y_Increment, 1);
  const std::vector<TPanel> panels = Read_Panels(Columns);
  Zardoz_Show_Line("Extracting XYZ/Color data from vertical bitmaps ...");

  std::int64_t pixel_total = 0;
  TOctree_Desclustering tree;
  if (Decluster) {
    // The extremes start inverted so that the first panel replaces them. A panel without a usable
    // image widens the extents too, since its corners are taken before the checks on the file.
    double x_min = 1E300, x_max = -1E300, y_min = 1E300, y_max = -1E300, z_min = 1E300, z_max = -1E300;
    for (const TPanel& panel : panels) {
      x_min = std::min({x_min, panel.X1, panel.X2}), x_max = std::max({x_max, panel.X1, panel.X2});
      y_min = std::min({y_min, panel.Y1, panel.Y2}), y_max = std::max({y_max, panel.Y1, panel.Y2});
      z_min = std::min({z_min, panel.Z1, panel.Z2}), z_max = std::max({z_max, panel.Z1, panel.Z2});
      if (panel.Cell.empty()) continue;
      Zardoz_Show_Line("Scanning " + panel.Cell + " ...");
      const std::string file = Project_File(panel.Cell);
      if (!std::filesystem::exists(file)) continue;
      // The image is loaded for its size alone and released when this statement ends. Files that
      // are missing or cannot be read are passed over silently here, because the sampling loop
      // below reports them. The count takes in all pixels of an image, whatever the increments and
      // the colour filter leave out later.
      if (const std::unique_ptr<TOvGraphic> image = Load_Graphic_File(file); image && !image->Empty())
        pixel_total += static_cast<std::int64_t>(image->Width()) * image->Height();
    }
    Zardoz_Show_Line("Declustering " + Integer_To_Grouped_Text(pixel_total) + " pixels ...");
    const TModeling_Project_Dimensions project = Modeling_Services().Project_Dimensions();
    // A horizontal resolution of 50 with an X spacing of 20 gives 50 * 0.01 * 20 = 10.
    tree.Initialize(x_min, x_max, y_min, y_max, z_min, z_max, Horizontal_Resolution * 0.01 * project.x_spacing,
                    Vertical_Resolution * 0.01 * project.z_spacing, Method);
  } else {
    // The colour goes to G as well: the colour model builds its channels
    // from the points' G, as declustered panel points and the borehole
    // colour intervals carry it; in Color alone it never reached the model.
    TParticle_Columns columns;
    columns.X3_Used = columns.Y3_Used = columns.Z3_Used = columns.G_Used = columns.Color_Used = true;
    Particles.Initialize(columns);
  }

  for (const TPanel& panel : panels) {
    if (panel.Cell.empty()) continue;
    Zardoz_Show_Line("Processing " + panel.Cell + " ...");
    const std::string file = Project_File(panel.Cell);
    if (!std::filesystem::exists(file)) {
      Report_Run_Information("Unable to locate file: " + file);
      continue;
    }
    const std::unique_ptr<TOvGraphic> image = Load_Graphic_File(file);
    if (!image || image->Empty()) {
      Report_Run_Information("Unable to process bitmap: " + file);
      continue;
    }
    const double width = std::hypot(panel.X2 - panel.X1, panel.Y2 - panel.Y1);
    const double height = std::fabs(panel.Z1 - panel.Z2);
    // An azimuth, since atan2 gets the X difference first: 0 points along +Y and a quarter turn
    // along +X. That is why the sine goes with X and the cosine with Y below.
    const double direction = std::atan2(panel.X2 - panel.X1, panel.Y2 - panel.Y1);
    // Size of one pixel in map units. A panel from (0, 0) to (100, 0) with an image 200 pixels
    // wide gives across = 0.5, so column 10 lies at X = 5 and the last column, 199, at 99.5, one
    // pixel short of X2.
    const double across = width / image->Width(), down = height / image->Height();
    for (std::int32_t r = 0; r < image->Height(); r += Y_Increment) {
      // Row 0 lies at Z2 and later rows go down from there, so Z2 has to be the upper elevation
      // for the samples to fall between the corners. With Z2 = 50, a height of 20 and 100 rows,
      // row 25 lies at 50 - 25 * 0.2 = 45.
      const double z = panel.Z2 - r * down;
      for (std::int32_t c = 0; c < image->Width(); c += X_Increment) {
        const TColor color = image->Pixel(c, r);
        if (!Passes_Filter(color, Filter, Filter_Color, Filter_Tolerance)) continue;
        const double x = panel.X1 + c * across * std::sin(direction);
        const double y = panel.Y1 + c * across * std::cos(direction);
        if (Decluster) {
          tree.Add_Point(0, x, y, z, static_cast<double>(color));
        } else {
          TParticle p{};
          p.X3 = x, p.Y3 = y, p.Z3 = z;
          p.Color = static_cast<std::int32_t>(color);
          p.G = static_cast<double>(color);
          Particles.Add(p);
        }
      }
    }
    if (Decluster) Zardoz_Show_Line("Declustered population = " + std::to_string(tree.Total_Nodes));
  }

  if (Decluster) {
    tree.Finish_Up();
    Particles.Initialize(XYZG_Particles);
    for (std::int32_t i = 0; i < tree.Total_Nodes; ++i) {
      const TOctree_Desclustering::TNode& cell = tree.Node[static_cast<std::size_t>(i)];
      // Nodes with no population are skipped, so the set can hold fewer points than
      // tree.Total_Nodes.
      if (cell.Population > 0) Particles.Add_XYZG(i, cell.X_Mid, cell.Y_Mid, cell.Z_Mid, cell.G);
    }
  }
  if (!Particles.Finalize(Minimum_Points, Check_ProDim)) return false;
  // Report has no effect without Decluster; pixel_total, which the report shows as the count
  // before, is filled only in the declustering pass.
  if (!(Report && Decluster)) return true;
  TDeclustering_Report report;
  report.Three_Dimensional = true;
  report.Algorithm = Method;
  report.Horizontal_Resolution = Horizontal_Resolution;
  report.Vertical_Resolution = Vertical_Resolution;
  report.Points_Before = static_cast<int>(pixel_total);
  report.Points_After = Particles.Population;
  report.Points = &Particles;
  return Modeling_Services().Show_Declustering_Report(report);
}

// --- Grid orientations -------------------------------------------------------------------------------

bool Extract_Grid_Stereonet_Particles(const std::string& Grid_File, bool Fill_Nulls, bool Include_Nulls,
                                      double Fill_Value, TParticles& Particles) {
  if (!std::filesystem::exists(Grid_File)) {
    Zardoz_Error(Missing_Input_File_Text(Grid_File, "grid"));
    return false;
  }
  TGrd grid;
  bool loaded = false;
  std::string source = Grid_File;
  // The slope computation takes its grid by file name, so the filled grid has to be written to a
  // temporary file, and source then names that file. The filled grid is still in memory
  // afterwards; loaded records this so that it is not read again further down.
  if (Fill_Nulls) {
    Zardoz_Show_Line("Loading " + Grid_File + " ...");
    if (!grid.Load(source, "")) return false;
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
        if (Is_No_Data(grid.Node(i, j))) grid.Save_Node(i, j, Fill_Value);
    source = Make_Temp_File_Name("Grid");
    if (!grid.Save(source)) return false;
    loaded = true;
  }
  TSlope_And_Aspect slopes;
  slopes.source_name = source;
  slopes.normalize = slopes.auto_normalize = false;
  slopes.normalize_z_min = 0;
  slopes.normalize_z_max = 100;
  // All three outputs must be requested, because their files are loaded below and a failed load
  // ends the extraction.
  slopes.save_slope = slopes.save_aspect = slopes.save_deriv = true;
  slopes.slope_name = Make_Temp_File_Name("SlopeGrid");
  slopes.aspect_name = Make_Temp_File_Name("AspectGrid");
  slopes.deriv_name = Make_Temp_File_Name("DerivGrid");
  slopes.slope_units = 1;
  if (!slopes.Process()) return false;
  TGrd slope, aspect, deriv;
  if (!loaded && !grid.Load(source, "")) return false;
  if (!slope.Load(slopes.slope_name, "") || !aspect.Load(slopes.aspect_name, "") ||
      !deriv.Load(slopes.deriv_name, ""))
    return false;
  Zardoz_Show_Line("Extracting stereonet data from grid model into memory stream ...");
  TParticle_Columns columns;
  columns.X3_Used = columns.Y3_Used = columns.Z3_Used = true;
  columns.Azi1_Used = columns.Dip1_Used = columns.Dip2_Used = true;
  Particles.Initialize(columns);
  // The same node indices address all four grids, so the slope, aspect and derivative grids must
  // share the lattice of the source grid.
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double z = grid.Node(i, j);
      // After filling, this test matters only if Fill_Value itself counts as no data. With
      // Include_Nulls the null value goes into Z3 as it is.
      if (Is_No_Data(z) && !Include_Nulls) continue;
      TParticle p{};
      p.X3 = grid.X_Global(i);
      p.Y3 = grid.Y_Global(j);
      p.Z3 = z;
      p.Dip1 = slope.Node(i, j);
      p.Azi1 = aspect.Node(i, j);
      p.Dip2 = deriv.Node(i, j);
      Particles.Add(p);
    }
  return Particles.Finalize(1, false);
}
