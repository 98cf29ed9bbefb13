#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "modeling/points/particles.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// The layers of a grid map that other map builders draw. Each builder
// installs its entry at start-up; a map whose options ask for a layer whose
// builder is not installed says so and goes on without that layer.
struct TGridMapLayerBuilders {
  // Proposes regular intervals for z_min .. z_max, asks the user when the
  // options say so (only when active) and stores the intervals in the
  // contour and colour-fill options; false when the user cancelled.
  std::function<bool(bool active, double z_min, double z_max)> Confirm_Contour_Settings;
  // The background image of BACKGROUND, on the layers of layer_name.
  std::function<void(const std::string& layer_name, S2D_Object& plt)> Plot_Bitmap_Into_Diagram;
  // The fault segments stored in the grid file.
  std::function<void(const std::string& grid_name, S2D_Object& plt)> Fault_Map_From_Grid;
  // The polygons of POLYMAP (single polygon, polygon table, border line
  // type, table of polygons, fill pattern).
  std::function<void(S2D_Object& plt, bool single_polygon, const std::string& polygon_table,
                     const LType& border_ltype, const std::string& polygons_table, const pattern_rec& pattern)>
      Plot_Polygons_Into_Diagram;
  // The cells of the grid file as a cell map on layer_name.
  std::function<bool(const std::string& layer_name, const std::string& grid_name, S2D_Object& plt)>
      Cell_Map_Grid_File_Into_Diagram;
  // The data points with their symbols and labels on the layer.
  std::function<bool(TParticles& points, TSuperGrid* datasheet, S2D_Object& plt, std::int64_t layer,
                     bool include_symbols, bool include_labels)>
      Point_Map;
};

TGridMapLayerBuilders& Grid_Map_Layer_Builders();

// Turns a grid model into its standard outputs: the 2D grid-based map
// (background, colour bands and contour lines, faults, polygons, cells, the
// data points, the border and the colour legend), optionally rendered to an
// image, and the 3D grid surface. Every command that writes a grid shows it
// through one of these; the grid-based map commands grid the datasheet (or a
// text file) first. Options are read when the maker is created.
class TGridMap {
 public:
  std::string ascii_file_name;
  std::int32_t ascii_format = 0;
  std::int32_t ascii_x_column = 0, ascii_y_column = 0, ascii_z_column = 0;
  std::int32_t ascii_azi_column = -1, ascii_dip_column = -1;
  bool boolean_grid = false;
  TColor boolean_grid_false_color = 0, boolean_grid_true_color = 0;
  bool datasheet_based = true;
  std::int32_t datasheet_x_column = 0, datasheet_y_column = 0, datasheet_z_column = 0;
  std::int32_t datasheet_azi_column = -1, datasheet_dip_column = -1;
  std::string grid_name;
  std::string image_name;
  bool include_color_filling = false;
  bool include_color_legend = false;
  bool include_contour_lines = false;
  bool include_control_point_symbols = false;
  bool include_control_point_labels = false;
  bool include_faults = false;
  bool include_labels = false;
  bool include_polygons = false;
  bool include_skirt = false;
  bool include_symbols = false;
  std::string layer_name;
  bool make_2d_diagram = false, make_3d_diagram = false;
  S2D_Object* S2D = nullptr;
  s3d_object* S3D = nullptr;
  bool surface_flat = false;
  double surface_flat_elevation = 0;
  TParticles Particles;
  double z_min = 0, z_max = 0;

  // Reads the options; the document and the scene stay the caller's.
  TGridMap(TSuperGrid* aGrid, S2D_Object* AnR2D, s3d_object* AnR3D);
  virtual ~TGridMap() = default;

  // With a diagram asked for, confirms the intervals for z_min .. z_max;
  // false when the user cancelled.
  bool Confirm_Contour_Intervals(bool two_dimensional);
  // Reads the points and grids them into grid_name.
  bool Create_Grid();
  // Builds the diagrams asked for into S2D and S3D.
  bool Create_Diagram();
  // For an existing grid file: its z range (a flat one widened by 10 each
  // way), the interval confirmation and the diagrams.
  bool Make_Grid_Diagram();

 protected:
  TSuperGrid* SuperGrid = nullptr;

  // The point set of the datasheet or the text file (at least 3 points).
  bool read_points(std::int32_t z_column_override, bool override_z);

 private:
  bool create_2d_map();
  void add_data_points();
  void add_color_legend();
};

// Commands 314 and 315: grid the datasheet's (or a text file's) points, or
// take an existing grid, then map it. The document and the scene it makes
// are handed to the caller through Take_2D and Take_3D.
class TCreate_Grid_And_Diagram : public TGridMap {
 public:
  using TGridMap::TGridMap;
  ~TCreate_Grid_And_Diagram() override;
  bool Process();
  // The document made by Process (null when none was asked for); the
  // caller owns it from then on.
  std::unique_ptr<S2D_Object> Take_2D();

 private:
  std::unique_ptr<S2D_Object> owned_2d;
};
