#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "grid_tools/voxel_cutaway.h"

// What the voxel editor draws besides the model: the colours of the
// lithology or stratigraphy types and the project's boreholes as log bars
// and titles, read once from the project database when the editor opens.

// A borehole's title at its collar (output units), at most 20 characters.
struct TLog_Title {
  xyz_type pt{};
  std::string title;
};

// One short piece of a log: the two ends on the borehole's path (output
// units) and the value drawn there.
struct TVoxel_Interval {
  xyz_type p1{}, p2{};
  double g = 0;
};

// One row of a borehole's layer or interval table: depths in the
// database's depth units and the value it carries.
struct TLog_Row {
  double depth1 = 0, depth2 = 0, g = 0;
};

// Which rows become the logs.
enum class TVoxel_Log_Kind { Lithology, Stratigraphy, Interval_Track };

// The type tables: lithology ordered by name, stratigraphy by G value; each
// type's G value, background colour and the first 40 characters of its name.
std::vector<TRock_Unit> Load_Lithology_Units();
std::vector<TRock_Unit> Load_Stratigraphy_Units();

// The collar and the first 20 characters of the name of every enabled
// borehole, in the borehole list's order. A borehole whose collar is not
// usable has no place to stand and gets no title.
std::vector<TLog_Title> Load_Log_Titles();

// The log samples of every enabled borehole: lithology rows with their
// type's G value, stratigraphy rows with their type's G value (the value
// the stratigraphy models and the type colours use), or the rows of one
// interval track with their values. Sampled every half z spacing as
// Sample_Log_Rows does.
std::vector<TVoxel_Interval> Load_Log_Intervals(TVoxel_Log_Kind kind, std::int32_t interval_track, double z_spacing);

// One borehole's samples. The depth d starts at 0 and rises by half the z
// spacing while it does not exceed the deepest depth2 (times the factor
// into output units); at each d the first row whose depths (times the
// factor) hold d gives a sample from the path position a quarter z spacing
// above d to a quarter below. With skip_thin, rows whose depths differ by
// 1E-7 or less give none. A z spacing that is not positive samples nothing
// (the depth would never rise).
void Sample_Log_Rows(const std::vector<TLog_Row>& rows, double factor, double z_spacing, bool skip_thin,
                     const std::function<xyz_type(double depth)>& position, std::vector<TVoxel_Interval>& samples);
