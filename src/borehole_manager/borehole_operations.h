#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class TDbConnection;

// The work behind the Borehole Manager's operations on whole boreholes that
// are not the loader module's (which deletes and copies boreholes): the
// list of disabled boreholes, the statistics file and the symbols taken
// from a well-status field; values are always bound parameters.

// The ids of the disabled boreholes, in id order.
std::vector<int> Disabled_Borehole_Ids(TDbConnection& connection);

// Saves the lines as "Statistics.txt" in the folder (an existing file is
// replaced through a temporary file) and returns the file's path.
std::string Write_Statistics_File(const std::string& project_folder, const std::vector<std::string>& lines);

// Which boreholes Update_Symbol_Status changes.
enum TStatusBoreholes { sbAll = 0, sbCurrent = 1, sbEnabled = 2 };

// Gives boreholes the symbol and colour of the well status that the
// Location field holds, looked up in the system database's well-status
// table. A status without description is treated as unknown: the borehole
// takes DefaultSymbol when UseDefault is set and is left alone otherwise.
// sbCurrent changes only the borehole named CurrentName. An empty field
// name or one that Location does not have changes nothing and says which
// of the two it was, for the window that asked to tell its user. Returns
// None after the update, with the number of boreholes changed in Changed.
enum class TSymbolStatusRefusal { None, No_Field, Unknown_Field };
TSymbolStatusRefusal Update_Symbol_Status(TDbConnection& connection, const std::string& FieldName, bool UseDefault,
                                          TStatusBoreholes Which, const symbol_rec& DefaultSymbol,
                                          const std::string& CurrentName, int& Changed);

// Whether a grid column holds a computed sample position: the field name is
// X, Y or Z (either case), alone or followed by 1 or 2.
bool Is_Computed_Position_Name(const std::string& FieldName);

// Gives the Location table the well identifiers that LAS files carry: the
// text fields "API" and "UWI" (80 characters) are added to the dictionary
// when Location lacks them, and the database is then brought in line with
// the dictionary. True when a column was missing (the caller reopens the
// database).
bool Ensure_Well_Identifier_Fields(TDbConnection& connection);
