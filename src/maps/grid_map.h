#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/contour_options.h"
#include "maps/map_layer_options.h"
#include "maps/point_map.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/particles.h"
#include "plot2d/map_border_settings.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

class S2D_Object;
class TGrd;
class TSuperGrid;

// What a grid map shows and where its points come from: the GRIDMAP, MAP,
// DIPS and map-content options, read by the command (Read_Grid_Map_Options,
// maps/commands/grid_map_options_reader.h) and handed to the maker, which
// may narrow them (a map of a grid without points drops the point symbols
// and labels).
struct TGrid_Map_Options {
  std::string ascii_file_name;
  std::int32_t ascii_format = 0;
  std::int32_t ascii_x_column = 0, ascii_y_column = 0, ascii_z_column = 0;
  std::int32_t ascii_azi_column = -1, ascii_dip_column = -1;
  bool boolean_grid = false;
  TColor boolean_grid_false_color = 0, boolean_grid_true_color = 0;
  bool datasheet_based = true;
  std::int32_t datasheet_x_column = 0, datasheet_y_column = 0, datasheet_z_column = 0;
  // Read only for dip-direction gridding, the one method that uses them.
  std::int32_t datasheet_azi_column = -1, datasheet_dip_column = -1;
  bool datasheet_direction_is_strike = false;  // the azimuth column holds strikes
  bool include_color_filling = false;
  // Bands filled class by class (COLORFILL CLASS_BASED), whose network
  // the contour lines follow too.
  bool class_based_filling = false;
  bool include_color_legend = false;
  TColor_Legend_Options color_legend;  // read only when include_color_legend is on
  bool include_contour_lines = false;
  // The lines' and bands' own options; the intervals confirmed for the
  // map's range are set in them.
  TContour_Options contours;
  bool include_control_point_symbols = false;
  bool include_control_point_labels = false;
  bool include_faults = false;
  TFault_Map_Options faults;  // read only when include_faults is on
  TBackground_Image_Options background;
  bool include_cell_map = false;  // CELLMAP INCLUDE
  TCell_Map_Options cell_map;     // read only when include_cell_map is on
  bool include_labels = false;
  // The data points' symbols and labels; read only when either is on.
  TPoint_Map_Options point_map;
  bool include_polygons = false;
  TPolygon_Map_Options polygons;  // read only when include_polygons is on
  // The 3D surface's fault segments and skirt (GRIDMAP PLOT_3D_FAULTS, SKIRT).
  s3d_surface_parts surface_parts;
  // The 3D surface's colours (the 3D colour fill).
  s3d_colour_args surface_colours;
  bool include_symbols = false;
  bool make_2d_diagram = false, make_3d_diagram = false;
  // The map border, when MAP_BORDER PLOT_BORDER is on.
  std::optional<TMapBorderSettings> border;
  bool surface_flat = false;
  double surface_flat_elevation = 0;
  // Commands 314 and 315: a new grid (into new_grid_name) or an existing
  // one (old_grid_name), and the grid statistics report.
  bool create_new_grid = false;
  std::string new_grid_name, old_grid_name;
  bool report = false;
};

// The colour legend's title as the options ship it, for grid values; a
// legend of something else (a count, a density) says what it shows instead
// while the user keeps this title.
inline constexpr const char* Default_Color_Legend_Title = "Z Values";
// The colour legend of a grid map for the band range z_min .. z_max, placed
// and styled by the legend options and coloured as the bands' options say,
// on the layer, under the title given; its width a share of the project's
// extent (relative_to_project) or of the diagram's diagonal.
void Save_Grid_Color_Legend(S2D_Object& plot, std::int64_t layer, double z_min, double z_max,
                            const std::string& title, const TColor_Legend_Options& legend,
                            const TColor_Fill_Options& fill, bool relative_to_project = true);

// Turns a grid model into its standard outputs: the 2D grid-based map
// (background, colour bands and contour lines, faults, polygons, cells, the
// data points, the border and the colour legend), optionally rendered to an
// image, and the 3D grid surface. Every command that writes a grid shows it
// through one of these; the grid-based map commands grid the datasheet (or a
// text file) first. The command reads the options and hands them in.
class TGridMap {
 public:
  std::string grid_name;
  std::string image_name;
  // How the map is rendered to image_name (Read_Map_Image_Options).
  TRasterRenderRequest image_options;
  std::string layer_name;
  S2D_Object* S2D = nullptr;
  s3d_object* S3D = nullptr;
  TGrid_Map_Options options;
  TParticles Particles;
  double z_min = 0, z_max = 0;
  // The gridding run's options and lattice, which the command reads and
  // hands in before a new grid is made.
  TGridding_Options gridding;
  blok_type lattice{};

  // The document and the scene stay the caller's.
  TGridMap(TSuperGrid* aGrid, S2D_Object* AnR2D, s3d_object* AnR3D, const TGrid_Map_Options& Options);
  virtual ~TGridMap() = default;

  // With a diagram asked for, confirms the intervals for z_min .. z_max;
  // false when the user cancelled.
  bool Confirm_Contour_Intervals(bool two_dimensional);
  // Reads the points (unless they are read already) and grids them into
  // grid_name, which is written once; the grid's z range becomes z_min ..
  // z_max. The points go to the gridding: Particles is empty afterwards.
  // The gridding's reports name the grid report_name (grid_name when empty).
  bool Create_Grid();
  std::string report_name;
  // Builds the diagrams asked for into S2D and S3D.
  bool Create_Diagram();
  // For an existing grid file: its z range (a flat one widened by 10 each
  // way), the interval confirmation and the diagrams.
  bool Make_Grid_Diagram();

 protected:
  TSuperGrid* SuperGrid = nullptr;

  // The point set of the datasheet or the text file (at least 3 points).
  bool read_points(std::int32_t z_column_override, bool override_z);
  // The datasheet's points are in Particles with their values.
  bool points_with_z = false;
  // The grid Create_Grid made, which the map contours without reading the
  // file back (its nodes are taken over by the contouring, its lattice and
  // units stay); empty for an existing grid.
  std::shared_ptr<TGrd> made_grid;
  // An existing grid the 2D map contours, loaded once when its range was
  // read; the contouring takes its nodes over.
  std::unique_ptr<TGrd> loaded_grid;
  // Whether the 2D map of an existing grid draws its contour lines alone:
  // they are traced from the file a band of columns at a time.
  bool lines_from_file_bands() const;

 private:
  bool create_2d_map();
  // The grid as a coloured surface (GRIDMAP FLAT_SURFACE, SKIRT)
  // into S3D, coloured by the COLORFILL_3D scheme.
  void create_3d_surface();
  bool add_data_points();
  void add_color_legend();
  std::string legend_title(const std::string& title) const;
};

// Commands 314 and 315: grid the datasheet's (or a text file's) points, or
// take an existing grid, then map it. The document and the scene it makes
// are handed to the caller through Take_2D and Take_3D.
//
// A new grid is made in a temporary file and put in place of the named grid
// only when the whole command has succeeded: a run the user cancels, or one
// that fails halfway, leaves the grid file as it was.
class TCreate_Grid_And_Diagram : public TGridMap {
 public:
  using TGridMap::TGridMap;
  ~TCreate_Grid_And_Diagram() override;
  // False when the command failed or was cancelled (a cancel is reported
  // by the command run, which sees the request).
  bool Process();
  // The document made by Process (null when none was asked for); the
  // caller owns it from then on.
  std::unique_ptr<S2D_Object> Take_2D();
  std::unique_ptr<s3d_object> Take_3D();

 private:
  std::unique_ptr<S2D_Object> owned_2d;
  std::unique_ptr<s3d_object> owned_3d;
  // The temporary file of a new grid while it is not in place yet, and
  // the grid file it becomes.
  std::string working_grid, published_grid;
  bool run();
};
