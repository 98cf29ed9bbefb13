#pragma once

#include <string>
#include <vector>

#include "import_export/vendor/ihs_records.h"

// The records of the Kansas Geological Survey's comma-separated well and
// tops lists. Their layouts are not fixed: each file's first line names its
// columns, and a record gets one field per column by the column's name.

class TKgsHeaderRecord : public TCustomIhsRecord {
 public:
  TKgsHeaderRecord();
  // Removes any fields the record had, then adds one per column name.
  void AddFields(const std::vector<std::string>& ColumnNames);
  // Township and range signed by the direction columns after them, the
  // Sixth Principal Meridian, and the footages as offsets from the south
  // and west lines (negative ones from the north and east).
  void PostProcessData() override;
};

class TKgsTopRecord : public TCustomIhsRecord {
 public:
  TKgsTopRecord();
  void AddFields(const std::vector<std::string>& ColumnNames);
};

// The columns a tops list cannot do without (the formation and its top
// depth), by their display names, that none of the given column names
// gives: without them every top would be stored with no formation or no
// depth.
std::vector<std::string> Kgs_Missing_Top_Columns(const std::vector<std::string>& ColumnNames);

// The column names of a first line: comma-separated with double-quoted
// names kept whole; a line without any double quote is also cut at blanks.
std::vector<std::string> Kgs_Column_Names(const std::string& line);
