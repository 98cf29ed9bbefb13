#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/ultra_map_options.h"
#include "model_building/diagram_engine/diagram_options.h"

class S2D_Object;

// The small plan map that goes with a section or profile: the traverse with
// its end labels, the profile swath, the borehole locations and the map
// border, as a map document of its own.
class Section_Map_Object {
 public:
  // The map's options are the section command's.
  explicit Section_Map_Object(const TDiagram_Options& options);
  ~Section_Map_Object();

  std::vector<xy_type> section_line;
  std::unique_ptr<S2D_Object> S2D;
  LType traverse_ltype{};
  bool label_map_endpoints = false;
  // Percentages of the project's 2D size until Process turns them into map units.
  double map_font_size = 0;
  double map_label_offset = 0;
  bool include_borehole_map = false;
  TUltra_Map_Options Borehole_Map;  // how the borehole locations are drawn
  bool include_map_border = false;
  bool include_swath = false;
  double swath_width = 0;
  std::int32_t swath_fill = 0;
  TColor swath_fill_color = 0;
  pattern_rec swath_pattern{};
  bool swath_opaque = false;
  LType swath_perimeter{};
  std::string left_label, right_label;  // at the traverse's ends

  // Builds the map document from the Section table; always true.
  bool Process();
  void Draw_Swath();
};

// Scales an index map and places it beside, above or below a section page
// and merges it into the page.
class Append_Map_Object {
 public:
  // Placement as the section options give it.
  explicit Append_Map_Object(const TSection_Options& options);

  std::int32_t index_map_position = 0;  // 0 left, 1 right, 2 above, 3 below
  std::int32_t index_map_size = 0;      // 1 quarter, 2 half, 3 full, other: custom
  double index_map_size_custom = 0;     // percent
  double index_map_lateral_gap = 0;     // percent of the section's width
  double index_map_vertical_gap = 0;    // percent of the section's height

  // False when a document is missing or the map cannot be rescaled.
  bool Process(S2D_Object* Host, S2D_Object* Appendage);
};

// The borehole locations of the index map are drawn by the map composer,
// which installs this drawer; without it the map says in the run log that
// the borehole map is not available yet and goes on without it.
using TIndex_Borehole_Map_Drawer = bool (*)(S2D_Object& document, const std::string& layer_name,
                                            const TUltra_Map_Options& options);
void Set_Index_Borehole_Map_Drawer(TIndex_Borehole_Map_Drawer drawer);
// The borehole locations of an index map (section, profile or fence) on the
// named layer, through the installed drawer.
void Draw_Index_Borehole_Map(S2D_Object& S2D, const std::string& layer_name, const TUltra_Map_Options& options);
