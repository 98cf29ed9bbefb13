#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

class TWorm;

// What every borehole extractor shares: the project's borehole list in its
// order, the borehole path in output units and the depth rule.

struct TBorehole_Entry {
  std::int32_t BhId = 0;
  std::string Name;
  // Enabled holds True; Not_Disabled also counts a borehole whose flag is empty.
  bool Enabled = false;
  bool Not_Disabled = false;
};

// A read-only copy of the project's borehole list, in the list's order.
std::vector<TBorehole_Entry> Borehole_List_Copy();

// A borehole's path in output units (the project's vertical resolution),
// with the factor from database depth units to output units; null after the
// units error when the project's Z unit has no factor.
std::unique_ptr<TWorm> Output_Path(std::int32_t BhId, double& zConversion);

// The path's stickup when the project measures the table's depths from the
// collar (project information DepthsMeasure), else 0.
double Depth_Offset_For(const TWorm& worm, bool depths_measured);

// The position at a path depth.
xyz_type Position_At(const TWorm& worm, double depth);

double Distance_Between(const xyz_type& a, const xyz_type& b);
