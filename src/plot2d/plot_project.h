#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plot2d/index_tables.h"

class TCoordSys;

// What the 2D plot engine reads of the open project: its output coordinate
// system and dimensions, and the lookup tables that legends draw from. The
// project database sits in a module above the plot engine, so it hands these
// in through the hooks below, which the program fills at start-up
// (Install_Plot_Project_Services of the database module). While no project
// is open the hooks answer as the project database then does: no coordinate
// system, the default dimensions, no tables. A hook nothing filled makes the
// plot raise EOvError saying that the service is not available yet.

// The project dimensions as diagrams use them.
struct TPlotProjectExtents {
  double X_Min = 0, X_Max = 100;
  double Y_Min = 0, Y_Max = 100;
  double Z_Min = 0, Z_Max = 100;
  // The horizontal diagonal, or the custom diagram size the settings ask for.
  double Size_2D = 0;
};

struct TPlotProjectCoordinates {
  // Copies the open project's output units, local origin, UTM zone and datum
  // and State Plane zone into the coordinate system; false, the coordinate
  // system untouched, while no project is open.
  std::function<bool(TCoordSys&)> Coordinate_System;
  std::function<TPlotProjectExtents()> Extents;
};
TPlotProjectCoordinates& Plot_Project_Coordinates();

// One unit of a layer type (lithology, stratigraphy, ...) as an automatic
// pattern legend lists it.
struct TPlotLegendUnit {
  std::string Name;
  TColor Background = 0;
  TColor Foreground = 0;
  std::int32_t Pattern = 0;
  double Pattern_Size = 0;
  std::int32_t Pattern_Thickness = 0;
};

struct TPlotLookupTables {
  // Whether the project registers a lookup table of that name and kind.
  std::function<bool(const std::string& name, const std::string& kind)> Table_Exists;
  // The rows of a registered index table of an index-legend style (see
  // Read_Index_Table).
  std::function<std::vector<TIndexRow>(const std::string& name, std::int32_t style)> Index_Rows;
  // The units of a layer type (TLegendTrackType) marked to show in legends,
  // ordered by the field named.
  std::function<std::vector<TPlotLegendUnit>(std::int32_t track_type, const std::string& order_by)> Legend_Units;
};
TPlotLookupTables& Plot_Lookup_Tables();

// The hooks of these sets, each checked: EOvError naming the service when
// the program has not filled it.
bool Plot_Project_Coordinate_System(TCoordSys& cs);
TPlotProjectExtents Plot_Project_Extents();
const TPlotLookupTables& Checked_Plot_Lookup_Tables();
