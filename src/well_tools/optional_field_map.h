#pragma once

#include <memory>
#include <string>

#include "maps/ultra_map_options.h"
#include "modeling/gridding/gridding_dispatcher.h"

class S2D_Object;

// Maps a numeric optional field of the borehole locations: the field's
// value at every enabled collar (boreholes without a value left out; the
// collar elevations when no field is named) is gridded into Grid_Name and
// drawn as a map with the boreholes on it by the map composer.
class TOptional_Field_Map {
 public:
  // Field_Name and Grid_Name as OPTIONAL_FIELD_MAP FIELD_NAME and GRID_NAME
  // give them, the gridding and declustering options as the command read
  // them, and the map composer's options.
  TOptional_Field_Map(std::string field_name, std::string grid_name, const TGridding_Options& gridding,
                      const TUltra_Map_Options& map_options);
  ~TOptional_Field_Map();
  TOptional_Field_Map(const TOptional_Field_Map&) = delete;
  TOptional_Field_Map& operator=(const TOptional_Field_Map&) = delete;

  std::unique_ptr<S2D_Object> S2D;
  std::string Field_Name;
  std::string Grid_Name;

  // False, with no document, when the gridding fails (too few boreholes
  // with values, say).
  bool Process();

 private:
  TGridding_Options m_gridding;
  TUltra_Map_Options m_map_options;
};
