#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/command_type.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/fence_engines/fence_options.h"

class TGrd;
class TSolid;

// Turns the project's fence panels (the Fence table, one vertical plane per
// row standing on the line from (X1, Y1) to (X2, Y2) in output units) into
// one 3D scene: stratigraphic bands between the unit grids, contact panels
// correlated between the boreholes nearest the panel ends, aquifer bands, or
// surface profiles. The 3D borehole logs are added after a successful build.
//
// One engine lives for one command; S3D holds the scene afterwards, or is
// empty when the build failed.
class TMake_Fence_Object : public e2_object {
 public:
  TMake_Fence_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                     const TDiagram_Options& options, const TFence_Options& fence);
  ~TMake_Fence_Object() override;

  // As the command read them.
  TFence_Options Fence;

  std::unique_ptr<s3d_object> S3D;
  // Unit types not shown in the legend are fenced too (stratigraphic fence).
  bool All_Strata_Types = false;

  // The word that names the fence of a command in its captions ("Stratigraphy"),
  // empty for a command this engine does not build.
  static std::string Kind_Name(TOvCommandType command);

  bool Process(TOvCommandType command);

  // The ground (or any grid) profile of one panel as capped cylinders, with
  // its sides and base when the surface fence options ask for them.
  bool Surface_Fence(pugi::xml_node pElem, double x1, double y1, double x2, double y2);
  // The band between two surfaces along one panel as one triangle strip that
  // alternates upper and lower samples; a null sample drops only its vertex.
  // One panel grid per fence panel sliced from the block model, each written
  // as an upright picture in a group of its own under pElem.
  bool Generic_Fence(const TSolid& asolid, pugi::xml_node pElem, bool color_model, bool color_filter,
                     TColor color_filter_color, std::int32_t color_filter_tolerance);
  bool Simple_Fence(const TSolid& asolid, const std::string& Diagram_Title, const std::string& Legend_Title);
  bool Two_Surface_Slice(pugi::xml_node pElem, const std::string& name, double x1, double y1, double x2, double y2,
                         const TGrd& upper_grid, const TGrd& lower_grid, TColor color, std::int32_t smoothing_passes,
                         bool truncate, double truncation_z_max, double truncation_z_min);

 private:
  std::vector<xy_line_type> panels() const;
  bool strat_fence();
  bool strat_xfence();
  bool aq_fence();
  bool grids_to_fence();
  bool grid_fence();
  bool simple_fence(TOvCommandType command);
  bool solid_fence();
  bool color_fence();
  bool lith_fence();
  // The block-model panel of one fence panel; the lithology fence asks no
  // colour intervals and names its progress and pictures its own way.
  bool block_panel(const TSolid& asolid, pugi::xml_node pElem, const xy_line_type& panel, std::int32_t& counter,
                   bool color_model, bool color_filter, TColor color_filter_color,
                   std::int32_t color_filter_tolerance, bool lithology);
};

// The name of a band or a panel group: the panel's ends with the given
// decimals, joined by the separator ("1.00 2.00 3.00 4.00").
std::string Fence_Panel_Name(const xy_line_type& panel, int decimals, const std::string& separator);
