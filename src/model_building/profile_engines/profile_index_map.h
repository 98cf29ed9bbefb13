#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/ultra_map_options.h"
#include "model_building/diagram_engine/diagram_options.h"
#include "model_building/profile_engines/profile_options.h"

class S2D_Object;

// The location map of a straight profile, or of the whole series of
// parallel traverses: each traverse with its end labels and swath band,
// the borehole locations and the map border, as a map document.
class Profile_Map_Object {
 public:
  // The index map, traverse and series as the profile command gave them.
  Profile_Map_Object(const TDiagram_Options& diagram, const TProfile_Options& profile);
  ~Profile_Map_Object();

  std::unique_ptr<S2D_Object> S2D;
  LType traverse_ltype{};
  bool label_map_endpoints = false;
  double map_font_size = 0;     // percent of the project diagonal until Process
  double map_label_offset = 0;  // likewise
  bool include_borehole_map = false;
  TUltra_Map_Options Borehole_Map;  // how the borehole locations are drawn
  bool include_map_border = false;
  bool truncate = true;
  bool show_swath = false;
  double swath = 0;
  std::int32_t fill_type = 0;  // 0 outline, 1 colour, 2 pattern
  TColor fill_color = clWhite;
  pattern_rec fill_pattern{};
  bool fill_opaque = false;
  LType perimeter_ltype{};
  xy_type p1{0, 0}, p2{0, 0};
  std::string left_title, right_title;
  bool auto_offset = false;  // the whole series
  double direction = 0, spacing = 0, max_distance = 0;
  std::string prefix;
  std::int32_t start = 0;

  // Builds the map into S2D; always true (a traverse outside the project
  // leaves the map with boreholes and border only).
  bool Process();

 private:
  void draw_traverse(const xy_type& a, const xy_type& b, const xy_type& label_offset);
};
