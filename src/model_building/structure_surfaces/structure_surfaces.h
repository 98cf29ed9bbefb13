#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model_building/diagram_engine/e2_object.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "scene3d_output/writer/s3d_grid_options.h"
#include "scene3d_output/writer/s3d_object.h"

class S2D_Object;

// The stratigraphic model from a list of grid pairs (GRIDS_TO_STRAT): the
// datasheet columns of the list, and how far the units are pulled apart.
struct TStrat_Model_Options {
  TGrid_List_Columns columns;
  bool explode = false;          // EXPLODE
  bool uniform_spacing = false;  // UNIFORM_SPACING: every unit the same distance above the one before
  double separation_distance = 0;  // SEPARATION_DISTANCE
};

// How a structure surface stands in a scene (GRIDMAP FLAT_SURFACE,
// FLAT_SURFACE_ELEVATION and the skirt when SKIRT is on).
struct TStructure_Scene_Options {
  bool flat = false;
  double flat_elevation = 0;
  std::optional<s3d_skirt_options> skirt;
};

// Pictures of grid surfaces of the stratigraphy: the model between the
// superface and subface grids a datasheet lists (exploded when asked), the
// top contacts of every unit gridded as surfaces in one scene, and the top
// or base of one unit gridded and drawn as a map or a scene surface.
//
// An engine lives for one command; the command hands it the gridding and
// diagram options it read (contact inference, the map composer, the 3D
// logs), the colour fill of scene surfaces and the pattern legends. The
// result is left in S3D or returned.
class TStructure_Object : public e2_object {
 public:
  TStructure_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                    const TDiagram_Options& options);
  ~TStructure_Object() override;

  s3d_colour_args Colours;
  s3d_pattern_legends Pattern_Legends;
  TStrat_Model_Options Strat_Model;
  TStructure_Scene_Options Structure_Scene;
  std::unique_ptr<s3d_object> S3D;

  // The units the datasheet (SuperGrid) lists, each between its superface
  // and subface grid, in a group "Stratigraphic Model", with the 3D logs and
  // the stratigraphy legend. With explode, the n-th unit is raised by n
  // times the separation distance (uniform spacing) or by the sum of the
  // offsets of the first n rows; the raised copies are temporary files,
  // gone once embedded. False (and no scene) when the list cannot be read,
  // a grid is missing or the run is cancelled.
  bool grids_to_strat_b();

  // The top contacts of every stratigraphy type, in unit order, gridded
  // into the project grid file named after the unit and drawn in the unit's
  // colour in a group "Stratigraphic Contacts". A unit with fewer than
  // three contacts after declustering is left out with a warning. False
  // (and no scene) when no unit could be drawn or the run is cancelled; a
  // cancelled run removes the grids it wrote.
  bool structural_contacts_3d();

  // The top (superface) or base contacts of one unit, found by name
  // ignoring case, gridded into grid_file_name.
  bool structure_surface(const std::string& formation, bool superface, const std::string& grid_file_name);
  // The surface drawn as a plan map ("Structure" layers) or as a scene
  // surface in the unit's colour; nothing when the surface cannot be made.
  std::unique_ptr<S2D_Object> structure_surface_2d(const std::string& formation, bool superface,
                                                   const std::string& grid_file_name);
  std::unique_ptr<s3d_object> structure_surface_3d(const std::string& formation, bool superface,
                                                   const std::string& grid_file_name);

 private:
  bool add_strat_units(pugi::xml_node group, const std::vector<TGrid_Item>& list);
};
