#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"

class TDbQuery;

// Reads of the project database that the strip-log columns need, each
// with the borehole id bound as a parameter.

// A table name as the "DepthsMeasure" map keys it (lower case).
std::string Strip_Log_Key(const std::string& table);
// The project's "DepthsMeasure" items: table name (lower case) to value.
std::map<std::string, int> Strip_Log_Depths_Measure();
// Rows of the borehole in the table; with a type field, only those of the track.
int Strip_Log_Count_Rows(const std::string& table, const std::string& type_field, int bh_id, int track);
// Whether the type table (IntervalType, PointType ...) holds the track.
bool Strip_Log_Type_Exists(const std::string& type_table, int track);
// An open query of sql, whose parameter :BhId is bound to bh_id (and
// :Track to track when the text names it).
std::unique_ptr<TDbQuery> Strip_Log_Rows(const std::string& sql, int bh_id, int track = 0);

// The fill of a type row (lithology, stratigraphy, construction, aquifer
// or pattern row alike).
struct TStrip_Log_Fill {
  pattern_rec fill;
  std::int32_t thick = 1;
  double fill_percent = 100;
  std::string name;
};
TStrip_Log_Fill Strip_Log_Fill_Of(TDbQuery& row);
// A depth column as a real; -1.7E308 when it holds no number.
double Strip_Log_Depth(TDbQuery& row, const char* field);
