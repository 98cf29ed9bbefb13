/*
 * Keeps the table and field names of the data track kinds in one constant table, searched by kind
 * or by table name, and gives the type table of each layer kind.
 */
#include "database/track_kinds.h"

namespace {

// The dated kind counts ten fixed columns against nine, as SampleDate follows its depths.
const TTrackKindInfo kinds[] = {
    {dttIData, "Interval", "IntervalId", "IntervalTypeId", "IntervalType", "Interval", true, false, false, 9},
    {dttIText, "IText", "ITextId", "ITextTypeId", "ITextType", "Interval Text", true, false, true, 9},
    {dttPData, "Point", "PointId", "PointTypeId", "PointType", "Point", false, false, false, 5},
    {dttPText, "PText", "PTextId", "PTextTypeId", "PTextType", "Point Text", false, false, true, 5},
    {dttTData, "TmInterval", "TmIntervalId", "TmIntervalTypeId", "TmIntervalType", "Time Interval", true, true, false,
     10},
};

}  // namespace

// The pointer is into the constant table, so it stays valid and must not be freed.
const TTrackKindInfo* Track_Kind_Info(TDataTrackType type) {
  for (const TTrackKindInfo& kind : kinds)
    if (kind.Type == type) return &kind;
  return nullptr;
}

TDataTrackType Track_Kind_Of_Table(const std::string& table_name) {
  for (const TTrackKindInfo& kind : kinds)
    if (table_name == kind.Table) return kind.Type;
  return dttUnknown;
}

// lttUnknown and values outside the enumeration fall out of the switch to the empty text.
std::string Layer_Type_Table(TLayerTrackType type) {
  switch (type) {
    case lttAquifer:
      return "AquiferType";
    case lttBitmap:
      return "BitmapType";
    case lttLith:
      return "LithType";
    case lttStrat:
      return "StratType";
    case lttWellConst:
      return "WellConstructionType";
    case lttUnknown:
      break;
  }
  return {};
}
