#include "maps/grid_map.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/ov_error.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_fill.h"
#include "maps/bitmap_plotting.h"
#include "maps/cell_map.h"
#include "maps/contour_confirmation.h"
#include "maps/fault_map.h"
#include "maps/megacon_object.h"
#include "maps/point_map.h"
#include "maps/polygon_plots.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/text_point_files.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"

namespace {

std::string not_available(const std::string& what) { return what + " is not available yet in this build."; }

bool in_batch_mode() { return DNA && DNA->Batch_Mode(); }

}  // namespace

TGridMap::TGridMap(TSuperGrid* aGrid, S2D_Object* AnR2D, s3d_object* AnR3D)
    : S2D(AnR2D), S3D(AnR3D), SuperGrid(aGrid) {
  const char* g = "GRIDMAP";
  ascii_file_name = GetVarFileName(g, "ASCII_FILE", "");
  ascii_format = GetVarInt(g, "ASCII_DELIMITER", 0);
  ascii_x_column = GetVarInt(g, "ASCII_X_COLUMN", 0);
  ascii_y_column = GetVarInt(g, "ASCII_Y_COLUMN", 0);
  ascii_z_column = GetVarInt(g, "ASCII_Z_COLUMN", 0);
  ascii_azi_column = GetVarInt("DIPS", "DIRECTION_COLUMN", -1);
  ascii_dip_column = GetVarInt("DIPS", "DIP_COLUMN", -1);
  boolean_grid = GetVarBool(g, "BOOLEAN_COLORS", false);
  boolean_grid_false_color = static_cast<TColor>(GetVarInt(g, "BOOLEAN_FALSE_COLOR", 0));
  boolean_grid_true_color = static_cast<TColor>(GetVarInt(g, "BOOLEAN_TRUE_COLOR", 0));
  datasheet_based = GetVarBool(g, "DATAGRID_BASED", true);
  datasheet_x_column = GetVarInt("MAP", "X_COLUMN", 0);
  datasheet_y_column = GetVarInt("MAP", "Y_COLUMN", 0);
  datasheet_z_column = GetVarInt("MAP", "Z_COLUMN", 0);
  // Only dip-direction gridding reads the direction and dip of the points.
  if (GetVarInt("GRIDDING", "METHOD", 0) == 13) {
    datasheet_azi_column = GetVarInt("DIPS", "DIRECTION_COLUMN", -1);
    datasheet_dip_column = GetVarInt("DIPS", "DIP_COLUMN", -1);
  }
  include_color_filling = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  include_contour_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  include_control_point_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  include_control_point_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  include_faults = GetVarBool("FAULTMAP", "INCLUDE", false);
  include_labels = include_control_point_labels;
  include_polygons = GetVarBool("POLYMAP", "PLOT_POLYGONS", false);
  include_skirt = GetVarBool(g, "SKIRT", false);
  include_symbols = include_control_point_symbols;
  layer_name = "Grid-Based Surface Model";
  make_2d_diagram = GetVarBool(g, "2D", false);
  make_3d_diagram = GetVarBool(g, "3D", false);
  surface_flat = GetVarBool(g, "FLAT_SURFACE", false);
  surface_flat_elevation = GetVarFloat(g, "FLAT_SURFACE_ELEVATION", 0);
  Particles.Initialize(XYZ_Particles);
}

bool TGridMap::Confirm_Contour_Intervals(bool two_dimensional) {
  if (!make_2d_diagram && !make_3d_diagram) return true;
  return Confirm_Contour_Settings(two_dimensional, z_min, z_max);
}

bool TGridMap::read_points(std::int32_t z_column_override, bool override_z) {
  Particles.Initialize(XYZ_Particles);
  points_with_z = false;
  if (datasheet_based) {
    const bool read = Extract_XYZ_Particles(datasheet_x_column, datasheet_y_column,
                                            override_z ? z_column_override : datasheet_z_column, datasheet_azi_column,
                                            datasheet_dip_column, 3, true, Particles);
    points_with_z = read && !override_z;
    return read;
  }
  // A text file that cannot be read ends the command with its reason, as
  // the datasheet extractor's own messages do.
  try {
    return Extract_ASCII_XYZ_Particles(ascii_x_column, ascii_y_column,
                                       override_z ? z_column_override : ascii_z_column, ascii_azi_column,
                                       ascii_dip_column, ascii_file_name, ascii_format, 3, true, Particles);
  } catch (const EOsError& failure) {
    Zardoz_Error(failure.what());
    return false;
  }
}

bool TGridMap::Create_Grid() {
  // The points with their values may have been read for the interval
  // confirmation already; a second reading would report its skipped rows
  // twice.
  if (!points_with_z && !read_points(0, false)) return false;
  return Grid_Particles(Particles, GetVarBool("DECLUSTER_XYZ", "ACTIVE", false),
                        GetVarInt("DECLUSTER_XYZ", "METHOD", 0), GetVarInt("DECLUSTER_XYZ", "RESOLUTION", 0),
                        GetVarBool("DECLUSTER_XYZ", "REPORT", false), true,
                        GetVarBool("GRIDDING", "Z_EQUALS_COLOR", false), GetVarInt("GRIDDING", "METHOD", 0),
                        grid_name);
}

bool TGridMap::Create_Diagram() {
  if (!make_2d_diagram && !make_3d_diagram) return true;
  if (make_2d_diagram && S2D && create_2d_map() && !image_name.empty()) {
    S2D->Close(true, false, 1);
    S2D->Create_Bitmap(image_name);
  }
  if (make_3d_diagram) {
    // The grid surface goes into a scene of the 3D scene writer, which this
    // build does not have yet; the 2D map above stands on its own.
    Zardoz_Error(not_available("The 3D grid surface (scene writer) for \"" + grid_name + "\""));
  }
  return true;
}

bool TGridMap::create_2d_map() {
  S2D_Object& plt = *S2D;
  Plot_Bitmap_Into_Diagram(layer_name, plt);
  if (include_color_filling || include_contour_lines) {
    if (!Contour_Grid_File_Into_Layer(layer_name, grid_name, include_color_filling, include_contour_lines, plt, z_min,
                                      z_max)) {
      Zardoz_Error("Contouring failed.");
      return false;
    }
  }
  if (include_faults) {
    TFault_Map faults;
    faults.Grid_Name = grid_name;
    faults.Create_From_Grid(plt);
  }
  if (include_polygons) {
    const char* p = "POLYMAP";
    Plot_Polygons_Into_Diagram(GetVarBool(p, "SINGLE_POLYGON", false), GetVarString(p, "POLYGON_TABLE", ""),
                               GetVarLineType(p, "BORDER_LTYPE"), plt, GetVarString(p, "POLYGONS_TABLE", ""),
                               GetVarFill(p, "PATTERN"));
  }
  if (GetVarBool("CELLMAP", "INCLUDE", false) && !Cell_Map_Grid_File_Into_Diagram("Map", grid_name, plt)) return false;
  if (SuperGrid && (include_control_point_symbols || include_control_point_labels) && !add_data_points()) return false;
  plt.save_perimeter_annotation("Map");
  if (include_color_filling && include_color_legend) add_color_legend();
  return true;
}

bool TGridMap::add_data_points() {
  TParticles points;
  points.Initialize(XYZ_Particles);
  // The posted points are the enabled rows with X and Y; Z is not needed.
  if (!Extract_XYZ_Particles(datasheet_x_column, datasheet_y_column, -1, datasheet_azi_column, datasheet_dip_column, 1,
                             false, points))
    return true;
  TPointMap map;
  return map.create_symbol_map(points, *SuperGrid, *S2D, S2D->Layer_Number("Points"), false, 0, 0, 0, 0,
                               GetVarBool("SYMAP", "PLOT_SYMBOLS", false), GetVarBool("RADLAB", "PLOT_LABELS", false),
                               false);
}

// The legend's title left at its general default says what the colours
// stand for when the map grids a datasheet column: its title and unit.
std::string TGridMap::legend_title(const std::string& title) const {
  if (title != "Z Values" || !datasheet_based || !SuperGrid || datasheet_z_column < 0 ||
      datasheet_z_column >= SuperGrid->ColCount())
    return title;
  const std::string column = Trim_Text(SuperGrid->Column_Name(datasheet_z_column));
  if (column.empty()) return title;
  const TOV_Units unit = SuperGrid->ColUnit(datasheet_z_column);
  if (unit == Units_Undefined || !*Unit_Table[unit].Name) return column;
  return column + " (" + Unit_Table[unit].Name + ")";
}

void TGridMap::add_color_legend() {
  const char* s = "2D_COLOR_LEGEND";
  const char* c = "COLORFILL";
  const Rectangle_Type r = S2D->legend_position(GetVarFloat(s, "WIDTH", 0), GetVarFloat(s, "HEIGHT", 0),
                                                GetVarFloat(s, "X_OFFSET", 0), GetVarFloat(s, "Y_OFFSET", 0), true);
  const std::int32_t scheme = GetVarInt(c, "COLOR_SCHEME", 0);
  const std::string table = GetVarString("TABLES", "COLORFILL_TABLE", "");
  TColorfill_Array colors;
  if (scheme == 3) Load_MinMaxColor_Array(table, false, colors);
  auto color = [c](const char* key) { return static_cast<TColor>(GetVarInt(c, key, 0)); };
  S2D->save_color_legend(
      0, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, GetVarBool(s, "PLOT_BORDER", false), GetVarLineType(s, "BORDER_LTYPE"),
      GetVarBool(s, "PLOT_TITLE", false), legend_title(GetVarString(s, "TITLE", "")), GetVarFloat(s, "TITLE_WIDTH", 0),
      GetVarFloat(s, "TITLE_HEIGHT", 0), GetVarFloat(s, "CELL_WIDTH", 0), GetVarFloat(s, "CELL_SPACING", 0),
      GetVarFloat(s, "LEFT_MARGIN", 0), GetVarFloat(s, "CENTER_MARGIN", 0), GetVarFloat(s, "RIGHT_MARGIN", 0), z_min,
      z_max, scheme, GetVarFloat(c, "CONTOUR_INTERVAL", 0) * GetVarInt(s, "DECIMATION", 1), color("FALSE_COLOR"),
      color("TRUE_COLOR"), color("MIN_COLOR"), color("MAX_COLOR"), color("MMM_MIN_COLOR"), color("MMM_MID_COLOR"),
      color("MMM_MAX_COLOR"), GetVarInt(c, "CYCLES", 0), table, colors, GetVarBool(s, "PLOT_OUTLINES", false),
      GetVarLineType(s, "OUTLINE_LTYPE"), GetVarBool(s, "PLOT_TICKS", false), GetVarLineType(s, "TICK_LTYPE"),
      GetVarBool(s, "MANUAL_DECIMALS", false), !GetVarBool(s, "SCI_NOT", false), GetVarInt(s, "DECIMALS", 0), "", "",
      true);
}

bool TGridMap::Make_Grid_Diagram() {
  if (!make_2d_diagram && !make_3d_diagram) return false;
  std::string name;
  Scan_Grid_Z_Range(grid_name, z_min, z_max, name);
  grid_name = name;
  if (std::fabs(z_min - z_max) <= 1E-7) {
    z_min -= 10;
    z_max += 10;
  }
  if (!Confirm_Contour_Intervals(make_2d_diagram)) return false;
  return Create_Diagram();
}

// --- Commands 314 and 315 -----------------------------------------------------------------

TCreate_Grid_And_Diagram::~TCreate_Grid_And_Diagram() {
  if (working_grid.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(working_grid, ignored);
}

std::unique_ptr<S2D_Object> TCreate_Grid_And_Diagram::Take_2D() {
  S2D = nullptr;
  return std::move(owned_2d);
}

bool TCreate_Grid_And_Diagram::Process() {
  const TZardozCancelWatch cancel;
  const bool done = run() && !cancel.Cancelled();
  if (!done) {
    // Nothing of a cancelled or failed run is left behind.
    owned_2d.reset();
    S2D = nullptr;
  }
  if (working_grid.empty()) return done;
  const std::string working = working_grid;
  working_grid.clear();
  grid_name = published_grid;
  if (done) {
    Replace_File_Safely(working, published_grid);
  } else {
    std::error_code ignored;
    std::filesystem::remove(working, ignored);
  }
  return done;
}

bool TCreate_Grid_And_Diagram::run() {
  const TZardozCancelWatch cancel;
  const std::int32_t method = GetVarInt("GRIDDING", "METHOD", 0);
  const bool new_grid = GetVarBool("GRIDMAP", "CREATE_NEW_GRID", false);
  grid_name = GetVarFileName("GRIDMAP", new_grid ? "NEW_GRID_NAME" : "OLD_GRID_NAME", "");
  const bool report = GetVarBool("GRIDMAP", "REPORT", false);
  if (!new_grid && !make_2d_diagram && !make_3d_diagram && !report) {
    Zardoz_Error_Number(1101);
    return false;
  }
  std::error_code ec;
  if (!new_grid && !std::filesystem::exists(grid_name, ec)) {
    const bool needs_grid = (make_2d_diagram && (include_color_filling || include_contour_lines)) || make_3d_diagram;
    if (needs_grid) {
      Zardoz_Warning_Number(1090);
      return false;
    }
  }
  const std::filesystem::path folder = std::filesystem::path(grid_name).parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    Zardoz_Error("The output model's path [" + grid_name + "] is invalid.");
    return false;
  }

  // The provisional range lets the user confirm intervals before the grid
  // exists.
  if (!new_grid) {
    std::string name;
    Scan_Grid_Z_Range(grid_name, z_min, z_max, name);
    grid_name = name;
  } else if (method == 7) {
    z_min = 0;
    z_max = Diagram_Project_Size_2D() / 10;
  } else if (method == 12) {
    z_min = 0;
    z_max = 5;
  } else {
    // Points without Z serve a map of symbols only; an interactive run that
    // draws no surface accepts them.
    const bool draws_surface = include_contour_lines || include_color_filling || make_3d_diagram;
    const bool without_z = !in_batch_mode() && !draws_surface;
    if (!read_points(-1, without_z)) return false;
    z_min = Particles.Z3.Min;
    z_max = Particles.Z3.Max;
  }
  if (cancel.Cancelled()) return false;

  if (!Confirm_Contour_Intervals(make_2d_diagram)) return false;
  if (grid_name.empty()) {
    Zardoz_Error("The grid model name is blank.  Please specify a file name and try again.");
    return false;
  }
  if (new_grid) {
    published_grid = grid_name;
    working_grid = Make_Temp_File_Name("GRID");
    grid_name = working_grid;
    if (!Create_Grid() || cancel.Cancelled()) return false;
    std::string name;
    Scan_Grid_Z_Range(grid_name, z_min, z_max, name);
  }
  if (make_2d_diagram || make_3d_diagram) {
    if (make_2d_diagram) {
      owned_2d = std::make_unique<S2D_Object>(scMap, true, "");
      S2D = owned_2d.get();
    }
    Create_Diagram();
  }
  return !cancel.Cancelled();
}
