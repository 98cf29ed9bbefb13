#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"

class TSuperGrid;

// What the endpoint comparison lists (section ENDCOMP), read once by the
// command.
struct TEndpoint_Options {
  bool SHOW_TD = true, SHOW_XYZ = true, SHOW_AZI = true, SHOW_DISTANCES = true, SHOW_OFFSETS = true,
       SHOW_MIDPOINT = true;
  std::int32_t DECIMALS = 2;
};

// The bottom of one enabled borehole: the point of its path at its total
// depth, in output units.
struct ep_type {
  std::string id;
  double x = 0, y = 0, z = 0, depth = 0, azimuth = 0, inclination = 0;
};

// The bottoms of the enabled boreholes in the borehole list's order.
std::vector<ep_type> Borehole_Endpoints();

// Fills the datasheet with one row per pair of end points (A before B in
// list order): names, then the groups the options ask for. Columns from 2
// on; row 1 holds the units.
void Compare_Endpoints(TSuperGrid& datasheet, const std::vector<ep_type>& points, const TEndpoint_Options& options,
                       TOV_Units xy_units, TOV_Units z_units);

// The project's enabled boreholes compared on the datasheet.
void Borehole_Endpoint_Comparison(TSuperGrid& datasheet, const TEndpoint_Options& options);
