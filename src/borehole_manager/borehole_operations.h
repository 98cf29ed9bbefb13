#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class TDbConnection;

// The work behind the Borehole Manager's operations on whole boreholes:
// deleting and copying a borehole with its rows in every borehole table,
// the statistics file and the symbols taken from a well-status field. The
// tables come from the data dictionary (every table with a BhId column), so
// tables the user added are treated like the program's own; values are
// always bound parameters.

// The dictionary's tables, other than Location, that carry a BhId column
// and exist in the database, in dictionary order. Raises EOvError when the
// dictionary is not open.
std::vector<std::string> Borehole_Data_Tables(TDbConnection& connection);

// Deletes the borehole's rows of every borehole table, of the well-pick list
// and of the path cache, then its Location row, in one transaction; nothing
// is changed when any statement fails (the error propagates).
void Delete_Borehole(TDbConnection& connection, int BhId);

// A name that no borehole has, made from the given one: "<name> Copy",
// then "<name> Copy 2", "<name> Copy 3", ... (names compared ignoring case;
// the base is shortened to keep the result within the 80 characters of a
// borehole name).
std::string Unique_Borehole_Name(TDbConnection& connection, const std::string& name);

// Copies the borehole's Location row under a unique name and every one of
// its rows in the borehole tables and the path cache to the new borehole,
// in one transaction; every copied row gets its own new key. Returns the
// new BhId. Raises EOvError for a borehole that does not exist; nothing is
// changed when any statement fails.
int Duplicate_Borehole(TDbConnection& connection, int BhId);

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
// name or one that Location does not have is shown as an error and changes
// nothing (false). Returns true after the update, with the number of
// boreholes changed in Changed.
bool Update_Symbol_Status(TDbConnection& connection, const std::string& FieldName, bool UseDefault,
                          TStatusBoreholes Which, const symbol_rec& DefaultSymbol, const std::string& CurrentName,
                          int& Changed);

// Whether a grid column holds a computed sample position: the field name is
// X, Y or Z (either case), alone or followed by 1 or 2.
bool Is_Computed_Position_Name(const std::string& FieldName);

// Gives the Location table the well identifiers that LAS files carry: the
// text fields "API" and "UWI" (80 characters) are added to the dictionary
// when Location lacks them, and the database is then brought in line with
// the dictionary. True when a column was missing (the caller reopens the
// database).
bool Ensure_Well_Identifier_Fields(TDbConnection& connection);
