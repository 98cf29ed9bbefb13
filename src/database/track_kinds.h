#pragma once

#include <string>

#include "database/data_track_type.h"

// The layer tables whose units are named in a type table.
enum TLayerTrackType { lttUnknown = 0, lttAquifer, lttBitmap, lttLith, lttStrat, lttWellConst };

// What tells one track kind from another in the database and in the
// per-borehole wide tables.
struct TTrackKindInfo {
  TDataTrackType Type;
  const char* Table;        // value table: "Interval"
  const char* IdField;      // its key: "IntervalId"
  const char* TypeIdField;  // type key, in both tables: "IntervalTypeId"
  const char* TypeTable;    // "IntervalType"
  const char* Caption;      // "Interval", as messages name the kind
  bool Interval;            // a depth pair (Depth1, Depth2), else one Depth
  bool Dated;               // SampleDate after the depths
  bool Text;                // text values of 255 characters, else reals
  int FixedColumns;         // columns of the wide table before the first track
};

// The information of a kind; null for dttUnknown or a value outside the enumeration.
const TTrackKindInfo* Track_Kind_Info(TDataTrackType type);
// The kind whose value table has that exact name ("Interval", "TmInterval",
// "IText", "Point", "PText"); dttUnknown for any other text.
TDataTrackType Track_Kind_Of_Table(const std::string& table_name);
// The type table of a layer kind; empty for lttUnknown.
std::string Layer_Type_Table(TLayerTrackType type);
