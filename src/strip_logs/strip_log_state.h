#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "database/worm.h"
#include "modeling/extraction/formations.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_clearance.h"

class S2D_Object;

// What one plot_logs call and the borehole being drawn hold while the
// column renderers run: the document, the line and mode, the path and the
// collar of the current borehole, its layer and the tables' top offsets.
struct borehole_object_2d::TState {
  // The design as Initialize was given it, in percent: the columns a
  // borehole left out are laid out again from it for the next one.
  TStrip_Log_Design design;
  S2D_Object* doc = nullptr;
  int mode = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool clip = false;
  // "DepthsMeasure" items of the project, by table name (lower case).
  std::map<std::string, int> depths_measure;
  bool depths_measure_read = false;

  std::unique_ptr<TWorm> worm;
  // The projected path's bends, built on first use (strip_log_drawing.cpp).
  std::unique_ptr<TStrip_Log_Clearance> clearance;
  std::int64_t layer = 0;
  std::int32_t bh_id = 0;
  std::string bh_name;
  // The borehole's columns hang on the near side of its axis.
  bool inward = false;
  double collar_elevation = 0;
  double td = 0;
  double inc = 1;
  std::int32_t symbol = 0;
  TColor color = clBlack;
  bool vertical = true;
  // Whether to shift by the stickup, per table; computed once per borehole.
  std::map<std::string, double> offsets;
  // How far the column titles reach above the top of the log (plot units,
  // a line counted at its font size): the upper borehole title stays above.
  double heading_reach = 0;
  TSorted_Strata strata;
};
