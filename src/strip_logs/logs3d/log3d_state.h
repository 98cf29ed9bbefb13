#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "database/worm.h"
#include "strip_logs/logs3d/borehole_object_3d.h"

// What the builder holds while one borehole is being built: its path in
// output units, the factor from database depths to output depths, and the
// per-table top offsets found so far.
struct borehole_object_3d::TBorehole {
  std::int32_t bh_id = 0;
  std::string name;
  TColor color = clBlack;
  double project_z = 0;
  std::unique_ptr<TWorm> worm;
  double z_conversion = 1;
  std::map<std::string, double> offsets;
};
