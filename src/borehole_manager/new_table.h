#pragma once

#include <string>

class TdmDict;

// A new borehole data table as the user describes it.
struct TNewTableRequest {
  std::string TableName;  // a valid identifier
  std::string DisplayLabel;
  std::string Description;
  bool Interval = false;  // two depths (Depth1, Depth2), else one (Depth)
};

// Registers the table in the data dictionary: its Table row, key, borehole
// and depth fields with the computed coordinates, the primary-key and
// borehole indexes, and a tab sheet. A table the dictionary lists already
// keeps its rows and only gains a tab sheet when it has none. Nothing is
// created in the database; the dictionary's structure check does that.
// False when a field could not be added: the new table's rows are then
// removed again and no tab sheet is written. A dictionary without the
// Location table, its BhId or its Name field raises EOvError before
// anything is written.
bool Register_Borehole_Table(TdmDict& dict, const TNewTableRequest& request);
