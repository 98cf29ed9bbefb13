#pragma once

#include <memory>

#include "core/drawing_attributes.h"
#include "modeling/extraction/datasheet_shapes.h"

class S2D_Object;
class TSuperGrid;
struct TParticles;

// The symbol sizes of the strike-and-dip map, percent of the project's
// horizontal diagonal, and the symbols' line width.
struct TStrikeDipMapOptions {
  TDip_Columns Dips;  // the map's own measurements (not read for the symbols of other maps)
  double Symbol_Size = 0;
  double Font_Size = 0;
  std::int32_t Line_Thickness = 1;
};

// A strike-and-dip symbol on the layer for every dip of the set (as the
// datasheet's dips reader leaves them: dip direction in Azi1, the dip
// negative in Dip1), in its colour, sized by the options in percent of the
// project's horizontal diagonal.
void Save_Strike_Dip_Symbols(S2D_Object& plot, std::int64_t layer, const TParticles& dips,
                             const TStrikeDipMapOptions& options);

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
