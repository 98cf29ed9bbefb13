#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/ultra_map_options.h"

class S2D_Object;
class Mask_Object_Type;
class TWorm;

// The standard layers of a plan map drawn into a document the caller has
// made: a background image, a grid map (bands, contour lines, faults and
// cell values), the project's borehole locations with their titles, a bubble
// map of a Location field, the map border and the colour legend. The
// borehole location map is its main user; the section, fence, statistics
// and polygon-table engines put their base or index maps under their own
// drawing with it.
//
// The caller hands the options its command read, switches layers on and
// off through the fields and calls Process once. Sizes given in percent of
// the project's 2D size are converted to map units when the composer is
// made.
class TUltraMap {
 public:
  // Raises EOvError when the document is missing.
  TUltraMap(S2D_Object* document, const TUltra_Map_Options& options);
  ~TUltraMap();
  TUltraMap(const TUltraMap&) = delete;
  TUltraMap& operator=(const TUltraMap&) = delete;

  // The layers a caller asks for; the rest of the map's make-up is in
  // Options.
  bool include_background_image = false;
  bool include_grid_map = false;
  std::string grid_name;
  bool include_borehole_locations = false;
  TUltra_Map_Options Options;

  // Draws the enabled layers, later ones over earlier ones, on layers named
  // after layer_name. Each layer that fails says why and is skipped; the
  // map as a whole always succeeds.
  bool Process(const std::string& layer_name);

  // The z range of the grid file, once Process has scanned it.
  double Grid_Z_Min() const { return grid_z_min; }
  double Grid_Z_Max() const { return grid_z_max; }

 private:
  struct TCollar;
  using TTitleLine = TUltra_Map_Options::TTitleLine;
  S2D_Object* S2D;
  // The option sizes in map units.
  double symbol_size = 0, title_font_size = 0, title_offset = 0, TD_symbol_size = 0;
  double grid_z_min = 0, grid_z_max = 0;
  std::string lyr_name;
  std::int64_t symbol_layer = 0, label_layer = 0, leader_layer = 0, paths_layer = 0, optn_layer = 0;
  std::unique_ptr<Mask_Object_Type> mask_object;

  bool any_title_lines() const;
  void borehole_map();
  void bubble_map();
  void borehole_path(const TWorm& worm, const TCollar& collar);
  std::vector<std::string> title_lines(const TWorm& worm, double depth_factor, const TCollar& collar);
  void place_title(const xy_type& collar, const std::vector<std::string>& lines);
  std::string number(double value) const;
  void aquifer_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor, std::int32_t BhId);
  void tdata_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor, std::int32_t BhId);
  void add_line(std::vector<std::string>& lines, const TTitleLine& kind, const std::string& value,
                const std::string& group_prefix = "") const;
};
