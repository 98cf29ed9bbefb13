#pragma once

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "strip_logs/strip_log_design.h"

class S2D_Object;

// The single-borehole 2D strip log (command 700): the log of the borehole
// its command resolved (GENERAL BOREHOLE_NAME) in a new section document.
class TStriplog_2D {
 public:
  std::unique_ptr<S2D_Object> S2D;
  bool Process(const std::string& borehole_name);
};

// The strip logs of the enabled boreholes on a map: hung below each
// borehole's location (log map, command 440) or laid along the boreholes'
// plan traces (log plan, command 441).
class TLogMap {
 public:
  TLogMap();
  std::unique_ptr<S2D_Object> S2D;
  double x_scale = 1, y_scale = 1;
  double offset = 0;
  bool plot_leaders = false;
  LType leader_ltype;
  bool auto_offset = false;
  bool include_border = false;
  bool omit_verticals = false;
  // The LOG2D design, read once for every log of the map.
  TStrip_Log_Design design;

  // Both report progress over the boreholes and stop on Cancel, leaving no
  // document (false).
  bool Create_logmap();
  bool Create_logplan();
};

// Rows 700, 440 and 441 of the command switch.
void Register_Strip_Log_Commands();
