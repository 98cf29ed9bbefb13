#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "coords/units.h"
#include "core/records.h"
#include "model_building/diagram_engine/e2_object.h"
#include "scene3d_output/writer/s3d_object.h"

class TGrd;
class TSolid;

// What a model command reads beyond the diagram options; each command reads
// the parts its model and display use.
struct TModel_Diagram_Options {
  bool display_model = false;      // MODEL_DISPLAY INCLUDE_DIAGRAM
  // How block models are written into the scene (BLOCK_DIAGRAM) and
  // coloured (the 3D colour fill).
  bool isosurface = false;
  std::int32_t voxel_style = 0;
  std::optional<s3d_isomesh_options> isomesh;  // ISOMESH and its options, when on
  s3d_colour_args colours;
  // The legends of the scene: the value legend of a block model (LEGEND_3D)
  // or of a data model (IDATA_LEGEND, PDATA_LEGEND), and the pattern legends.
  s3d_value_legend_options model_legend, idata_legend, pdata_legend;
  s3d_pattern_legends pattern_legends;
  std::string frac_title;          // FRAC_MODEL TITLE
  std::string colour_title;        // COLOR_MODEL TITLE
  bool plot_control_points = false;  // GENERIC_SOLID PLOT_CONTROL_POINTS
  // The lithology model (LITHOMOD) and its volumetrics.
  bool new_lith_model = false;     // CREATE_NEW_MODEL
  std::string lith_title;          // GROUP_TITLE
  bool lith_volumetrics = false;   // INCLUDE_VOLUMETRICS
  bool zero_volume_lithologies = false;  // INCLUDE_ZERO_VOLUME_LITHOLOGIES
  TOV_Units lith_density_units{};  // LITH_TABLE DENSITY_UNITS
  // The stratigraphic model (STRATMOD, STRAT_MODEL) and its volumes.
  bool interpolate_surfaces = false;
  bool all_strata_types = false;
  bool save_strat_model = false;
  std::string strat_model_name;
  bool explode = false;
  double explode_offset = 0;
  TOV_Units strat_density_units{};  // STRAT_TABLE DENSITY_UNITS
  // Units thinner than the cutoff are left out (PEEKABOO_MODE).
  bool peekaboo = false;
  double peekaboo_cutoff = 0;
  // The aquifers shown: all, or the one named (AQ_UNITS).
  bool all_aquifers = false;
  std::string aquifer;
  // The isopach between two stratigraphic contacts (ISOPACH).
  std::string superface, subface;
  bool superface_top = false, subface_top = false;
  bool filter_negative = false;
  // The isopach of one lithology in a stored lithology model (LITH_ISOPACH_3D).
  std::string lith_isopach_unit, lith_isopach_model, lith_isopach_upper_grid, lith_isopach_lower_grid;
};

// The 3D model commands: builds (or loads) the command's block model, or the
// unit and aquifer surfaces that stand in for one, through the base engine,
// and writes a scene of it with its legend, volumes and the borehole logs.
// One engine per command run; the command layer takes S3D over on success.
class TMake_Model_Diagram : public e2_object {
 public:
  TMake_Model_Diagram(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
      const TDiagram_Options& options);
  ~TMake_Model_Diagram() override;

  // The command's own options; the command sets them.
  TModel_Diagram_Options Model;

  std::unique_ptr<s3d_object> S3D;
  // Whether a scene is written: the display option, or always for the
  // models that only exist as a scene.
  bool Display_Model = false;
  std::unique_ptr<TSolid> asolid;

  // True when the model was built and, when a display was asked for, the
  // display was written.
  bool Process(std::int32_t command);

  // The caption word the command layer shows before " Model".
  static std::string Model_Word(std::int32_t command);

  bool Solid_Model_Display(TSolid& model);
  bool Display_Value_Model(const std::string& model_title, const std::string& legend_title,
                           const s3d_value_legend_options& legend);

  // --- Unit surfaces (model_strata.cpp) -------------------------------------------------------
  bool create_s3d_strata(pugi::xml_node parent, const std::string& superface, const std::string& subface,
                         bool peekaboo, double cutoff, bool explode, double offset);
  bool Create_Edge_Panels(pugi::xml_node parent, TGrd& upper_grid, const TGrd& lower_grid, TColor colour);
  bool Create_Edge_Panels(pugi::xml_node parent, const std::string& upper_file, const std::string& lower_file,
                          TColor colour);
  bool set_node_values_to_null_where_thickness_is_below_cutoff(std::string& superface_file,
                                                                std::string& subface_file, double cutoff,
                                                                TGrd& superface_grid, TGrd& subface_grid);
  bool compute_strata_volume(const std::string& superface, const std::string& subface, std::string& mass_text,
                             std::string& volume_text, double& mass, double& volume);

 private:
  bool display(std::int32_t command);
  bool true_colour_display(const std::string& title);
  bool lithology_display();
  bool strat_model_display();
  bool aquifer_display();
  bool isopach_display();
  bool lith_isopach_display();
};
