#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/records.h"
#include "modeling/building/diagram_engine/e2_object.h"

class TGrd;
class TSolid;
class s3d_object;

// The 3D model commands: builds (or loads) the command's block model, or the
// unit and aquifer surfaces that stand in for one, through the base engine,
// and writes a scene of it with its legend, volumes and the borehole logs.
// One engine per command run; the command layer takes S3D over on success.
class TMake_Model_Diagram : public e2_object {
 public:
  TMake_Model_Diagram(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
      const TDiagram_Options& options);
  ~TMake_Model_Diagram() override;

  std::unique_ptr<s3d_object> S3D;
  bool Display_Model = false;
  std::unique_ptr<TSolid> asolid;

  // True when the model was built and, when a display was asked for, the
  // display was written.
  bool Process(std::int32_t command);

  // The caption word the command layer shows before " Model".
  static std::string Model_Word(std::int32_t command);

  bool Solid_Model_Display(TSolid& model);
  bool Display_Value_Model(const std::string& model_title, const std::string& legend_title,
                           const std::string& legend_section);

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
