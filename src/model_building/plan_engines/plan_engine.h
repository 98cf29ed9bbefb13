#pragma once

#include <memory>
#include <string>

#include "core/command_type.h"
#include "modeling/block/slice_picker.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/plan_engines/discrete_class_map.h"

class S2D_Object;
class TSolid;

// Plan maps, seen from above, of horizontal slices through the models the
// base engine builds: block models of borehole data drawn by the map
// composer, lithology and stratigraphy models drawn as discrete class maps.
// The slice grid is kept under the command's GRID_NAME. Thickness maps
// (aquifer surfaces, the isopach between two stratigraphic contacts and the
// isopach of one lithology in a stored lithology model) are grids drawn by
// the map composer.
// What a plan command reads beyond the diagram options; each plan kind
// reads only its own part.
struct TPlan_Options {
  // Plans of a model's slice: the slice grid (the command's GRID_NAME) and
  // the slice, whose orientation a plan always takes as horizontal.
  std::string grid_name;
  TModel_Slice_Options slice;
  bool new_lith_model = false;        // LITHOMOD CREATE_NEW_MODEL
  bool interpolate_surfaces = false;  // STRATMOD INTERPOLATE_SURFACES
  bool all_strata_types = false;      // STRATMOD ALL_STRATA_TYPES
  // The aquifer plan: the aquifer and its map (1 superface, 2 subface,
  // otherwise the isopach).
  std::string aquifer;                 // AQ_UNITS TRACK
  std::int32_t aquifer_map_type = 0;   // AQ_PLAN MAP_TYPE
  // The isopach between two stratigraphic contacts (ISOPACH); without a
  // saved grid the isopach goes to the project's grid folder.
  bool save_isopach_grid = false;
  std::string isopach_grid_name;
  std::string superface, subface;
  bool superface_top = false, subface_top = false;
  bool filter_negative = false;
  // The isopach of one lithology in a stored lithology model (LITH_ISOPACH_2D).
  std::string lith_isopach_model, lith_isopach_unit, lith_isopach_grid;
};

class TMake_Plan_Object : public e2_object {
 public:
  using e2_object::e2_object;
  ~TMake_Plan_Object() override;

  // How the lithology and stratigraphy plans draw their classes; the
  // command sets it.
  TDiscrete_Map_Options Discrete_Map;
  // The plan kind's own options; the command sets them.
  TPlan_Options Plan;

  std::unique_ptr<S2D_Object> S2D;

  // True when S2D holds the map; the document is freed on failure.
  bool Process(TOvCommandType command);
  // The model's horizontal slice (asked of the user, or the slice options
  // in a script) saved as grid_name and drawn by the map composer.
  bool Generic_Plan_From_Solid(TSolid& model, const std::string& layer_name, const std::string& grid_name);

  // The word before " Plan Map" in the tab of a plan command; empty for any
  // other command.
  static std::string Plan_Name(TOvCommandType command);

 private:
  bool Aquifer_Plan();
  bool Isopach_Plan();
  bool Lithology_Isopach_Plan();
  // The contact of one stratigraphic unit (its top, else its base) gridded
  // into file; the first call may size the lattice, the next share it.
  bool Grid_Unit_Contact(const std::string& unit, bool top, bool superface, blok_type& lattice,
                         const std::string& file);
  // A grid map of grid_name (none when it is empty) under the background
  // image and the borehole locations, as the plan options ask.
  bool Compose_Grid_Plan(const std::string& grid_name, bool grid_map, bool color_legend, const std::string& layer);
  bool Lithology_Plan();
  bool Stratigraphy_Plan();
  // The slice into grid_name, the project's extents into the header.
  bool Slice_To_Grid(const TSolid& model, const std::string& grid_name);
  // Borehole locations, border and legend over a discrete class map.
  void Finish_Class_Map(const std::string& border_layer, const std::string& legend);
};
