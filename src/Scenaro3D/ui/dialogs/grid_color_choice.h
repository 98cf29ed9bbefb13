#pragma once

#include <cstdint>
#include <string>

#include "Scenaro3D/scene_types.h"
#include "core/records.h"

class T3DBaseGrid;

// The colour scheme an option window of a grid or model keeps while the
// user edits it: the scheme, the colours of each kind of scheme, cycles and
// colour table. "Color Options" edits it through the colour-scheme dialog;
// Apply stores it into the object.
struct TGridColorChoice {
  TColorType Scheme = gcSolid;
  TColor Min = 0, Max = 0, MmmMin = 0, MmmMid = 0, MmmMax = 0, False = 0, True = 0;
  std::int32_t Cycles = 1;
  std::string Table;

  // The object's scheme and colours: the minimum and maximum colours stand
  // for the two-colour, three-colour and logical schemes alike.
  void Load(const T3DBaseGrid& grid);
  // The colour-scheme dialog on the choice; true on OK, the scheme then
  // following the code chosen.
  bool Edit();
  // Stores the scheme into the object: type, table (for table schemes), the
  // colours of the scheme, cycles; true when anything changed.
  bool Store(T3DBaseGrid& grid) const;
};
