#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "model_building/diagram_engine/diagram_options.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/particles.h"

class S2D_Object;
class TClientDataSet;
class TDbQuery;
class TSection_Fault_Plotter;
class TGrd;
class TSolid;
class TSuperGrid;
class s3d_object;
namespace pugi {
class xml_node;
}

// Asked, with the HTML error box of a unit whose layer could not be made,
// whether the unit surfaces go on without it (true) or the run ends. The
// window installs it; without it (a script, or no window) the error is
// reported through the command and the run goes on without the unit.
using TLayerFailedQuestion = bool (*)(const std::string& error_html);
void Set_Layer_Failed_Question(TLayerFailedQuestion question);

// The base of every engine that turns the borehole database into a section,
// profile, fence, plan map or model diagram. It holds the options these
// engines share (read once, when the engine is made), the project extents
// and the stratigraphy type table in unit order, and offers the model
// building and drawing steps the engines call in turn: unit surfaces and the
// stratigraphic model, block models of each kind of borehole data, slices
// through grids and models, panel annotation and log placement.
//
// An engine lives for one command. The five layer numbers refer to the plot
// document given to the last start_profile_or_section.
class e2_object {
 public:
  enum TTweakSpacing : std::int32_t { tsNormal = 0, tsAutomatic = 1, tsManual = 2 };

  // Computes the XYZ of the samples that still need it; needs the project
  // database (dm) open. The gridding, block-modelling and diagram options
  // are the command's, read by it once.
  e2_object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
            const TDiagram_Options& options);
  virtual ~e2_object();
  e2_object(const e2_object&) = delete;
  e2_object& operator=(const e2_object&) = delete;

  TSuperGrid* SuperGrid = nullptr;  // set by the creator, not owned
  // With the missing-grid warning on, asks whether to go on without a unit
  // whose top or base grid is missing (true) or to end the run (false); the
  // question is the warning's text. The window's command fills it; left
  // empty (a script), the warning is reported and the unit is left out.
  std::function<bool(const std::string& warning)> Go_On_Without_Unit;
  // Every unit surface and aquifer grid is gridded with these; every block
  // model is interpolated with those.
  TGridding_Options Gridding;
  TBlock_Modeling_Options Block_Modeling;
  // As the command read them; the page annotation below starts from these.
  TDiagram_Options Options;
  std::string Solid_Name;
  double g_min = 0, g_max = 0;
  std::unique_ptr<TDbQuery> StratUnitData;  // every stratigraphy type, ordered by GValue
  std::unique_ptr<TSection_Fault_Plotter> FaultPlotter;
  bool Show_Faults = false;
  double y_title = 0;
  double scene_scaler = 0;
  bool include_contours = false;
  bool include_color_legend = false;
  bool plot_panel_edges = false;
  bool plot_top_line = false;
  bool plot_ticks = false;
  double tick_size = 0;
  bool plot_coordinates = false;
  double coordinate_size = 0;
  std::int32_t coordinate_decimals = 0;
  bool plot_labels = false;
  double label_size = 0;
  bool plot_title = false;
  double title_size = 0;
  std::string title;
  bool include_map = false;
  LType traverse_ltype{};
  bool label_map_endpoints = false;
  double map_font_size = 0;
  double map_label_offset = 0;
  bool include_borehole_map = false;
  bool include_map_border = false;
  double x_min_project = 0, x_max_project = 0, y_min_project = 0, y_max_project = 0, z_min_project = 0,
         z_max_project = 0;
  double map_size = 0;
  double exaggeration = 0;
  std::int64_t panel_annotation_top_line_layer_number = 0;
  std::int64_t panel_annotation_tick_mark_layer_number = 0;
  std::int64_t panel_annotation_vertex_coordinates_layer_number = 0;
  std::int64_t panel_annotation_panel_edges_layer_number = 0;
  std::int64_t panel_annotation_endpoint_labels_layer_number = 0;

  // --- Page set-up (e2_object.cpp) ---------------------------------------------------------------
  // Fixes the lattice of every grid the command will make from the XY range
  // of the enabled collars; false when the user declines the dimensions.
  bool set_dimensions_for_all_grids();
  // The section traverse's vertices become the well-pick list: the nearest
  // enabled borehole of each vertex, once, in vertex order.
  bool vertices_to_boreholes();
  // A new section or profile page: project extents and exaggeration in the
  // document, faults when asked, and the layers of the annotation switched on.
  void start_profile_or_section(S2D_Object& S2D);

  // --- Unit surfaces (strat_surfaces.cpp) --------------------------------------------------------
  // The top and base grid of every unit, corrected so that units keep their
  // order; the ground, onlap and polygon corrections as the options ask.
  bool strat_grids(bool allow_baseplate, bool Model_All_StrataTypes);
  // Grids the top of superface (or its base when !top_of_top) into its "Top"
  // file and the base of subface (or its top when top_of_base) into its
  // "Base" file. With unused_unit given, a unit that no chosen borehole
  // holds a contact of is no error: false comes back quietly with
  // *unused_unit set (and no grid of the unit is left).
  bool create_strata(const std::string& superface, bool top_of_top, const std::string& subface, bool top_of_base,
                     bool allow_baseplate, bool* unused_unit = nullptr);
  // Fills missing contact depths of stratigraphy rows from their neighbours.
  bool fill_gaps(TClientDataSet& StratData);
  // 0: both grids loaded (the caller owns them), 1: skip the unit, 2: stop.
  std::int32_t load_contacts(const std::string& StratUnitName, std::unique_ptr<TGrd>& upper_grid,
                             std::unique_ptr<TGrd>& lower_grid);

  // --- Stratigraphic model, aquifers, formation panels (strat_model.cpp) -------------------------
  bool strat_mod(bool create_grids, bool save_model, const std::string& model_name, bool Model_All_StrataTypes);
  bool aquifer_grids(const std::string& aquifer_name, std::string& superface_file_name,
                     std::string& subface_file_name, std::string& isopach_file_name);
  bool create_3d_formation_profile(s3d_object& S3D, pugi::xml_node pElem, const std::string& name,
                                   const TGrd& upper_grid, const TGrd& lower_grid, double panel_x1, double panel_y1,
                                   double panel_x2, double panel_y2, const pattern_rec& pattern,
                                   std::int32_t smoothing_passes);

  // --- Block models from borehole data ------------------------------------------------------------
  std::unique_ptr<TSolid> Get_Idata_Solid(TParticle_Type Particle_Type);
  std::unique_ptr<TSolid> Get_Pdata_Solid();
  std::unique_ptr<TSolid> Get_Frac_Solid();
  std::unique_ptr<TSolid> Get_Cave_Solid();
  std::unique_ptr<TSolid> Get_Generic_Solid();
  std::unique_ptr<TSolid> Get_DiscMod_Solid();
  std::unique_ptr<TSolid> Get_Project_Manager_Solid();
  std::unique_ptr<TSolid> Get_Lith_Solid(bool Create_New_Model);
  std::unique_ptr<TSolid> Get_Color_Solid(bool V_Panels);

  // --- Slices --------------------------------------------------------------------------------------
  bool generic_slice(TSolid& asolid, S2D_Object& S2D, const std::string& layer_name, double& x_start, double x1,
                     double y1, double x2, double y2);
  bool lithology_slice(TSolid& lith_solid, S2D_Object& S2D, double& x_start, double x1, double y1, double x2,
                       double y2);
  bool define_lith_layers(S2D_Object& S2D);
  bool two_surface_slice_2d(S2D_Object& S2D, std::int64_t layer, double& x_start, double x1, double y1, double x2,
                            double y2, const TGrd& upper_grid, const TGrd& lower_grid, const pattern_rec& pattern,
                            std::int32_t smoothing_passes, bool truncate, double truncation_z_max,
                            double truncation_z_min, bool polyclip, const std::string& polygon_name,
                            bool clip_exterior);
  bool block_to_surface(TSolid& model, double g, const std::string& grid_name, bool top);
  bool lithology_xy_analysis(const std::string& lith_solid, const std::string& report_name, bool Include_Header,
                             std::int32_t delimiter, std::int32_t gvalue_col, std::int32_t decimals,
                             TSuperGrid& grid);

  // --- Panel annotation and logs -------------------------------------------------------------------
  bool annotate_panel(S2D_Object& S2D, double x_min_local, double y_min_local, double x_max_local,
                      double y_max_local, double x1_global, double y1_global, double x2_global, double y2_global,
                      bool first_panel, bool last_panel, bool include_surface, const std::string& left_label,
                      const std::string& right_label, bool clip, double clip_z);
  bool hang_logs(TClientDataSet& Strat, TClientDataSet& Boreholes);
  bool tweak_logs(bool set_collars_to_zero, double& x1, double& y1, double& x2, double& y2,
                  TTweakSpacing SpacingType, double ManualSpacing, TClientDataSet& Boreholes);
  void add_3d_logs(s3d_object& S3D, pugi::xml_node pElem, bool CanHang);
};
