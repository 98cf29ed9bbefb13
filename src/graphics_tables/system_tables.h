#pragma once

#include <string>
#include <vector>

// The text tables from which the system database is built: one UTF-8 file
// per table in the tables folder, named after the table ("ColorNames.txt",
// "DlgAttributes.txt", "WellStatus.txt", "LandGrid.txt", "RockDensity.txt").
// Every table has the automatic Id, by which the lookup-table editors find
// a row again.
//
// Layout: lines beginning with "#" are comments and blank lines are skipped;
// the first other line names the columns, separated by tabs; every further
// line is one row, its values separated by tabs in the order of the names.
// An integer column takes a decimal number or a colour written "#RRGGBB"
// (stored packed, red + 256 x green + 65536 x blue); a real column a number
// with "." decimals; an empty value is stored as null. Columns the table
// does not name (the automatic Id) are left to the database.

struct TSystemTextTable {
  std::string Name;
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;
};

// Reads one text table; raises EOvError naming the file and line of a row
// whose value count differs from the column count, or a file that cannot be
// read.
TSystemTextTable Read_System_Text_Table(const std::string& file_name, const std::string& table_name);

// "Provider=SQLite;Data Source=<file>".
std::string System_Database_Connection_String(const std::string& database_file);

// The tables of the system database, in the order they are built.
const std::vector<std::string>& System_Table_Names();

// Writes the system database file anew from the text tables of the folder:
// the tables and their columns, then every row, in one transaction, into a
// file beside the target that replaces the target only when complete. False
// with the reason when a text table is missing or malformed, or names a
// column its table does not have.
bool Build_System_Database(const std::string& database_file, const std::string& tables_folder, std::string& error_text);
