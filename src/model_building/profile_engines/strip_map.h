#pragma once

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "model_building/profile_engines/profile_options.h"

class S2D_Object;

// A narrow plan view of the corridor along a profile's traverse, drawn at
// true horizontal scale above (or below) the profile and sharing its
// horizontal axis: x is the distance along the traverse, y the signed
// distance across it (left of the traverse above the line). It shows the
// traverse, the swath from which logs were taken, each hung borehole's
// symbol, ID and plan trace, a border and distance bars on both sides,
// everything taken from the log-position file the logs were hung with.
class Strip_Map_Object {
 public:
  // The map's sizes on the page of the options' vertical exaggeration.
  explicit Strip_Map_Object(const TStrip_Map_Options& options);

  bool plot_map_above_profile = false;
  double gap_height = 0;
  LType profile_ltype{}, log_ltype{}, border_ltype{};
  double symbol_size = 0;
  bool include_log_ids = false;
  font2d log_id_font{};
  double log_id_x_offset = 0, log_id_y_offset = 0;
  Rectangle_Type dummy_rect{};
  bool plot_distance_labels = false;
  double distance_label_size = 0;
  bool auto_increments = false;
  double labeling_increments = 0, tick_length = 0, tick_increments = 0;
  bool include_swath = false;
  double swath_radius = 0;
  Rectangle_Type swath{};
  LType swath_perimeter_ltype{};
  std::int32_t swath_fill_type = 0;
  bool swath_pattern_opaque = false;
  TColor swath_fill_color = 0;
  pattern_rec swath_pattern{};
  double ve = 1;
  std::unique_ptr<S2D_Object> StripMap;

  // Builds the strip map from the log-position file and merges it into the
  // host page, whose horizontal axis starts at the file's first traverse
  // end. False, with the reason in the error box, when the file cannot be
  // read.
  bool Process(S2D_Object& host, const std::string& log_position_file);
  // The same on a page whose axis is the distance from page_p1 along the
  // traverse page_p1-page_p2 (the file's ends may lie a little beyond).
  bool Process(S2D_Object& host, const std::string& log_position_file, const xy_type& page_p1,
               const xy_type& page_p2);

 private:
  bool process(S2D_Object& host, const std::string& log_position_file, const xy_type* page_p1,
               const xy_type* page_p2);
};
