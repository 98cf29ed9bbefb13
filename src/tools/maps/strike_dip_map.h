#pragma once

#include <memory>

#include "core/drawing_attributes.h"

class S2D_Object;
class TSuperGrid;

// The symbol sizes of the strike-and-dip map, percent of the project's
// horizontal diagonal, and the symbols' line width.
struct TStrikeDipMapOptions {
  double Symbol_Size = 0;
  double Font_Size = 0;
  std::int32_t Line_Thickness = 1;
};

// Command 603: a strike-and-dip symbol, with its dip written beside it, for
// every dip measurement of the datasheet (its columns are those of the
// datasheet's dips), in the measurement's colour.
class TGU_StrikeDipMap {
 public:
  TGU_StrikeDipMap(TSuperGrid& datasheet, const TStrikeDipMapOptions& options);
  ~TGU_StrikeDipMap();
  // False when no measurement could be read or on Cancel.
  bool Process();
  std::unique_ptr<S2D_Object> S2D;

 private:
  TSuperGrid& m_sheet;
  TStrikeDipMapOptions m_options;
};
