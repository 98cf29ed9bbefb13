#include "maps/grid_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/ranges.h"
#include "core/run_messages.h"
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
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/gridding/gridding_threads.h"
#include "platform/errors/ov_error.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

bool in_batch_mode() { return DNA && DNA->Batch_Mode(); }

// A grid of nulls only (a surface of a unit the model does not hold, say)
// leaves the scanned range inverted: said plainly, rather than as contour
// levels that cannot be counted and a map border of no width.
bool grid_holds_data(const std::string& name, double z_min, double z_max) {
  if (name.empty() || z_min <= z_max) return true;
  Zardoz_Error("The grid " + name + " holds no data: every node is null, so there is nothing to map.");
  return false;
}

// Whether a data row of the sheet has an X or a Y value in the map's columns,
// and those columns are coordinates: a column without a unit (the strike of a
// stereonet sheet, say) places no point on a map.
bool sheet_has_points(const TSuperGrid* sheet, std::int32_t x_column, std::int32_t y_column) {
  if (!sheet) return false;
  if (x_column > 0 && x_column < sheet->ColCount() && sheet->ColUnit(x_column) == Units_Undefined) return false;
  for (std::int32_t row = sheet->First_Data_Row(); row < sheet->RowCount(); ++row)
    for (const std::int32_t column : {x_column, y_column})
      if (column > 0 && column < sheet->ColCount() && !Trim_Text(sheet->Cells(column, row)).empty()) return true;
  return false;
}

}  // namespace

TGridMap::TGridMap(TSuperGrid* aGrid, S2D_Object* AnR2D, s3d_object* AnR3D, const TGrid_Map_Options& Options)
    : S2D(AnR2D), S3D(AnR3D), options(Options), SuperGrid(aGrid) {
  layer_name = "Grid-Based Surface Model";
  Particles.Initialize(XYZ_Particles);
}

bool TGridMap::Confirm_Contour_Intervals(bool two_dimensional) {
  if (!options.make_2d_diagram && !options.make_3d_diagram) return true;
  return Confirm_Contour_Settings(two_dimensional, z_min, z_max, options.contours);
}

bool TGridMap::read_points(std::int32_t z_column_override, bool override_z) {
  Particles.Initialize(XYZ_Particles);
  points_with_z = false;
  if (options.datasheet_based) {
    const bool read =
        Extract_XYZ_Particles(options.datasheet_x_column, options.datasheet_y_column,
                              override_z ? z_column_override : options.datasheet_z_column, options.datasheet_azi_column,
                              options.datasheet_dip_column, options.datasheet_direction_is_strike, 3, true, Particles,
                              Gridding_Processor_Count(gridding.NUMBER_PROCESSORS));
    points_with_z = read && !override_z;
    return read;
  }
  // A text file that cannot be read ends the command with its reason, as
  // the datasheet extractor's own messages do.
  try {
    return Extract_ASCII_XYZ_Particles(options.ascii_x_column, options.ascii_y_column,
                                       override_z ? z_column_override : options.ascii_z_column,
                                       options.ascii_azi_column, options.ascii_dip_column, options.ascii_file_name,
                                       options.ascii_format, 3, true, Particles);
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
  made_grid.reset();
  auto made = std::make_shared<TGrd>();
  TGrd& grid = *made;
  // The points go over to the gridding, which keeps a set of its own: a
  // copy of a large set costs about as much as reading it. A later call
  // reads them again.
  TParticles points = std::move(Particles);
  Particles.Initialize(XYZ_Particles);
  points_with_z = false;
  if (!Grid_Particles(std::move(points), gridding, lattice, true, grid, report_name.empty() ? grid_name : report_name))
    return false;
  // The range of the grid as made, without reading the file back.
  z_min = 1E27;
  z_max = -1E27;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      if (Is_No_Data(v)) continue;
      z_min = std::min(z_min, v);
      z_max = std::max(z_max, v);
    }
  // Encoded on the gridding's threads, as the node block was made.
  if (!grid.Save(grid_name, Gridding_Processor_Count(gridding.NUMBER_PROCESSORS))) return false;
  made_grid = std::move(made);
  return true;
}

bool TGridMap::Create_Diagram() {
  if (!options.make_2d_diagram && !options.make_3d_diagram) return true;
  if (options.make_2d_diagram && S2D && create_2d_map() && !image_name.empty()) {
    S2D->Close(true, false, 1);
    S2D->Create_Bitmap(image_name, image_options);
  }
  if (options.make_3d_diagram && S3D) create_3d_surface();
  return true;
}

void TGridMap::create_3d_surface() {
  s3d_colour_args colours = options.surface_colours;
  // A grid of true/false values is coloured by the two colours of the map
  // options rather than by a ramp.
  if (options.boolean_grid) {
    colours.code = 2;
    colours.false_colour = options.boolean_grid_false_color;
    colours.true_colour = options.boolean_grid_true_color;
  }
  // A solid fill; the viewer switches a surface to wire or points itself.
  const std::int32_t solid_fill = 0;
  S3D->surface(S3D->DataNode, layer_name, grid_name, options.surface_flat, options.surface_flat_elevation, colours,
               solid_fill, 0, z_min, z_max, options.surface_parts, false);
}

bool TGridMap::lines_from_file_bands() const {
  return options.make_2d_diagram && options.include_contour_lines && !options.include_color_filling &&
         !options.class_based_filling;
}

bool TGridMap::create_2d_map() {
  S2D_Object& plt = *S2D;
  Plot_Bitmap_Into_Diagram(layer_name, options.background, plt);
  if (options.include_color_filling || options.include_contour_lines) {
    bool contoured = false;
    if (made_grid && !made_grid->data.Empty()) {
      // The contouring takes the nodes over: a copy would hold the grid
      // twice at the map's peak. A second diagram reads the saved file.
      contoured = Contour_Grid_Into_Layer(layer_name, std::move(*made_grid), options.include_color_filling,
                                          options.include_contour_lines, plt, z_min, z_max, options.contours);
    } else if (loaded_grid) {
      const std::unique_ptr<TGrd> grid = std::move(loaded_grid);
      contoured = Contour_Grid_Into_Layer(layer_name, std::move(*grid), options.include_color_filling,
                                          options.include_contour_lines, plt, z_min, z_max, options.contours);
    } else if (lines_from_file_bands()) {
      contoured = Contour_Grid_File_Lines_Into_Layer(layer_name, grid_name, plt, z_min, z_max, options.contours);
    } else {
      contoured = Contour_Grid_File_Into_Layer(layer_name, grid_name, options.include_color_filling,
                                               options.include_contour_lines, plt, z_min, z_max, options.contours);
    }
    if (!contoured) {
      Zardoz_Error("Contouring failed.");
      return false;
    }
  }
  if (options.include_faults) {
    TFault_Map faults(options.faults);
    faults.Grid_Name = grid_name;
    faults.Create_From_Grid(plt);
  }
  if (options.include_polygons) {
    const TPolygon_Map_Options& p = options.polygons;
    Plot_Polygons_Into_Diagram(p.single_polygon, p.polygon_table, p.border_ltype, plt, p.polygons_table, p.pattern);
  }
  if (options.include_cell_map && !Cell_Map_Grid_File_Into_Diagram("Map", grid_name, options.cell_map, plt))
    return false;
  // A grid mapped while the datasheet holds no points (an existing grid, or
  // one opened from the project manager while the sheet holds other data) is
  // drawn without the point symbols and labels, which would otherwise stop
  // the map at columns that hold no positions.
  if ((options.include_control_point_symbols || options.include_control_point_labels) &&
      sheet_has_points(SuperGrid, options.datasheet_x_column, options.datasheet_y_column) && !add_data_points())
    return false;
  if (options.border) plt.save_perimeter_annotation("Map", *options.border);
  if (options.include_color_filling && options.include_color_legend) add_color_legend();
  return true;
}

bool TGridMap::add_data_points() {
  TParticles points;
  points.Initialize(XYZ_Particles);
  // The posted points are the enabled rows with X and Y; Z is not needed.
  if (!Extract_XYZ_Particles(options.datasheet_x_column, options.datasheet_y_column, -1, options.datasheet_azi_column,
                             options.datasheet_dip_column, options.datasheet_direction_is_strike, 1, false, points))
    return true;
  TPointMap map(options.point_map);
  // Labels stay inside the map's frame, so that none spills over the frame
  // into the axis labels or beyond the map: the border's frame (the
  // project's dimensions, the manual limits, or the map's extent as drawn
  // so far, before the labels could widen it), or without a border the
  // extent of what the map holds before its points are posted.
  map.keep_labels_inside = true;
  map.label_frame = options.border ? S2D->Perimeter_Frame(*options.border) : S2D->Header().GetBounds();
  return map.create_symbol_map(points, *SuperGrid, *S2D, S2D->Layer_Number("Points"), false, 0, 0, 0, 0,
                               options.include_control_point_symbols, options.include_control_point_labels);
}

// The legend's title left at its general default says what the colours
// stand for when the map grids a datasheet column: its title and the unit of
// the grid's values (the project's output unit when it has one, into which
// the column was converted; else the column's own). An existing grid mapped
// is not that column, whatever the sheet holds: it is named by its file.
std::string TGridMap::legend_title(const std::string& title) const {
  if (title != Default_Color_Legend_Title) return title;
  const TGrd* grid = made_grid ? made_grid.get() : loaded_grid.get();
  const auto with_unit = [](const std::string& name, TOV_Units unit) {
    if (unit == Units_Undefined || !*Unit_Table[unit].Name) return name;
    return name + " (" + Unit_Table[unit].Name + ")";
  };
  if (made_grid && options.datasheet_based && SuperGrid && options.datasheet_z_column >= 0 &&
      options.datasheet_z_column < SuperGrid->ColCount()) {
    const std::string column = Trim_Text(SuperGrid->Column_Name(options.datasheet_z_column));
    if (!column.empty())
      return with_unit(column, made_grid->Z_Units != Units_Undefined ? made_grid->Z_Units
                                                                     : SuperGrid->ColUnit(options.datasheet_z_column));
  }
  // Otherwise the grid's file names what the colours stand for (the file
  // the map publishes, not the working copy a new grid is made in).
  const std::string& file = report_name.empty() ? grid_name : report_name;
  const std::string stem = std::filesystem::path(file).stem().string();
  if (stem.empty()) return title;
  return with_unit(stem, grid ? grid->Z_Units : Units_Undefined);
}

// Sized from the map itself: a map gridded on its data need not lie in the
// project's dimensions (a fresh project's are a default square), and a
// legend sized from those was a sliver with no room for its title and
// numbers.
void TGridMap::add_color_legend() {
  Save_Grid_Color_Legend(*S2D, 0, z_min, z_max, legend_title(options.color_legend.title), options.color_legend,
                         options.contours.fill, false);
}

void Save_Grid_Color_Legend(S2D_Object& plot, std::int64_t layer, double z_min, double z_max,
                            const std::string& title, const TColor_Legend_Options& legend,
                            const TColor_Fill_Options& fill, bool relative_to_project) {
  const TColor_Legend_Options& l = legend;
  const Rectangle_Type r = plot.legend_position(l.width, l.height, l.x_offset, l.y_offset, relative_to_project);
  TColorfill_Array colors;
  if (fill.color_scheme == 3) Load_MinMaxColor_Array(fill.color_table, false, colors);
  plot.save_color_legend(layer, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, l.plot_border, l.border_ltype, l.plot_title,
                         title, l.title_width, l.title_height, l.cell_width, l.cell_spacing, l.left_margin,
                         l.center_margin, l.right_margin, z_min, z_max, fill.color_scheme,
                         fill.contour_interval * l.decimation, fill.false_color, fill.true_color, fill.min_color,
                         fill.max_color, fill.mmm_min_color, fill.mmm_mid_color, fill.mmm_max_color, fill.cycles,
                         fill.color_table, colors, l.plot_outlines, l.outline_ltype, l.plot_ticks, l.tick_ltype,
                         l.manual_decimals, !l.scientific_notation, l.decimals, "", "", true);
}

bool TGridMap::Make_Grid_Diagram() {
  if (!options.make_2d_diagram && !options.make_3d_diagram) return false;
  std::string name;
  Scan_Grid_Z_Range(grid_name, z_min, z_max, name, Gridding_Processor_Count(gridding.NUMBER_PROCESSORS));
  grid_name = name;
  if (!grid_holds_data(name, z_min, z_max)) return false;
  if (std::fabs(z_min - z_max) <= 1E-7) {
    z_min -= 10;
    z_max += 10;
  }
  if (!Confirm_Contour_Intervals(options.make_2d_diagram)) return false;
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

std::unique_ptr<s3d_object> TCreate_Grid_And_Diagram::Take_3D() {
  S3D = nullptr;
  return std::move(owned_3d);
}

bool TCreate_Grid_And_Diagram::Process() {
  const TZardozCancelWatch cancel;
  const bool done = run() && !cancel.Cancelled();
  if (!done) {
    // Nothing of a cancelled or failed run is left behind.
    owned_2d.reset();
    S2D = nullptr;
    owned_3d.reset();
    S3D = nullptr;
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
  const std::int32_t method = gridding.METHOD;
  const bool new_grid = options.create_new_grid;
  grid_name = new_grid ? options.new_grid_name : options.old_grid_name;
  const bool report = options.report;
  if (!new_grid && !options.make_2d_diagram && !options.make_3d_diagram && !report) {
    Zardoz_Error_Number(1101);
    return false;
  }
  std::error_code ec;
  if (!new_grid && !std::filesystem::exists(grid_name, ec)) {
    const bool needs_grid =
        (options.make_2d_diagram && (options.include_color_filling || options.include_contour_lines)) ||
        options.make_3d_diagram;
    // The map cannot be drawn: an error that names the grid it looked for.
    if (needs_grid) {
      Zardoz_Error("The grid file \"" + grid_name + "\" does not exist.", 1090);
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
    const std::int32_t threads = Gridding_Processor_Count(gridding.NUMBER_PROCESSORS);
    // A 2D map that fills the grid's bands needs its nodes: they are loaded
    // once, giving the range too, rather than read through for the range
    // and loaded again. Contour lines alone are traced from the file a band
    // of columns at a time, after its range is read through: the whole
    // node block is never held.
    if (options.make_2d_diagram && (options.include_color_filling || options.include_contour_lines) &&
        !lines_from_file_bands()) {
      auto grid = std::make_unique<TGrd>();
      Load_Grid_Z_Range(grid_name, *grid, z_min, z_max, name, threads);
      if (!name.empty()) loaded_grid = std::move(grid);
    } else {
      Scan_Grid_Z_Range(grid_name, z_min, z_max, name, threads);
    }
    grid_name = name;
    if ((options.make_2d_diagram || options.make_3d_diagram) && !grid_holds_data(name, z_min, z_max)) return false;
  } else if (method == gmDistance_To_Point) {
    z_min = 0;
    z_max = Diagram_Project_Size_2D() / 10;
  } else if (method == gmSample_Density) {
    z_min = 0;
    z_max = 5;
  } else {
    // Points without Z serve a map of symbols only; an interactive run that
    // draws no surface accepts them.
    const bool draws_surface =
        options.include_contour_lines || options.include_color_filling || options.make_3d_diagram;
    const bool without_z = !in_batch_mode() && !draws_surface;
    if (!read_points(-1, without_z)) return false;
    z_min = Particles.Z3.Min;
    z_max = Particles.Z3.Max;
  }
  if (cancel.Cancelled()) return false;

  if (!Confirm_Contour_Intervals(options.make_2d_diagram)) return false;
  if (grid_name.empty()) {
    Zardoz_Error("The grid model name is blank.  Please specify a file name and try again.");
    return false;
  }
  if (new_grid) {
    published_grid = grid_name;
    // The kriging report names the file the map publishes, not the working
    // copy the grid is made in.
    report_name = published_grid;
    working_grid = Make_Temp_File_Name("GRID");
    grid_name = working_grid;
    if (!Create_Grid() || cancel.Cancelled()) return false;
  }
  if (options.make_2d_diagram || options.make_3d_diagram) {
    if (options.make_2d_diagram) {
      owned_2d = std::make_unique<S2D_Object>(scMap, true, "");
      S2D = owned_2d.get();
    }
    if (options.make_3d_diagram) {
      owned_3d = std::make_unique<s3d_object>("", true);
      S3D = owned_3d.get();
    }
    Create_Diagram();
  }
  return !cancel.Cancelled();
}
