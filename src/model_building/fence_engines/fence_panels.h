#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/ultra_map_options.h"
#include "model_building/diagram_engine/diagram_options.h"

class S2D_Object;

// The template layouts of fence panels over the project area.
enum TFencePanel : std::int32_t {
  fpNSBorders,
  fpEWBorders,
  fpCross,
  fpDiagonal,
  fpNS,
  fpEW,
  fpNE_SW,
  fpNW_SE,
  fpConcentric
};

// The spacing of the template layouts' parallel and concentric panels
// (PANEL_SPACING).
struct TPanel_Spacing {
  bool fixed = false;         // FIXED: the extent divided into counter - 1 parts
  std::int32_t counter = 0;   // COUNTER
  double distance = 0;        // DISTANCE, when not fixed
};

// The panels of a fence in entry order, in output XY units.
class ov_panel_object : public std::vector<xy_line_type> {
 public:
  // With snap each end moves onto the collar of the closest enabled
  // borehole; a panel without length afterwards is not added.
  void add_panel(double x1, double y1, double x2, double y2, bool snap);
  // The panels of a template layout over the project area; a layout whose
  // spacing is not positive adds nothing rather than looping without end.
  void add_panels(TFencePanel layout, bool snap, const TPanel_Spacing& spacing);
  void load_from_fence_table(bool snap);
};

// Writes the panels to the Fence table, cut to the project area. False,
// after the "No panels selected." box, for an empty list (the table then
// keeps its rows); truncated is set when a panel was cut, and with warn the
// user is told so.
bool Save_Fence_Panels(ov_panel_object& panels, bool warn, bool& truncated);

// The fence location index map: every panel of the Fence table as a line,
// with the borehole locations and the map border when asked.
class Fence_Map_Object {
 public:
  // The map's traverse line, boreholes and border as the command read them.
  explicit Fence_Map_Object(const TDiagram_Options& options);
  ~Fence_Map_Object();
  std::unique_ptr<S2D_Object> S2D;
  LType traverse_ltype{};
  bool include_borehole_map = false;
  TUltra_Map_Options Borehole_Map;  // how the borehole locations are drawn
  bool include_map_border = false;
  bool Process();
};
