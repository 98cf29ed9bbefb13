#pragma once

#include <string>

// The AGS dictionaries ship as text in the repository and become SQLite
// databases when the program is built. Each line of the text is one record
// (GROUP, HEADING, UNIT, TYPE or ABBR, fields separated by "|"); the header
// of tables/AGS4DD.txt describes the fields.

// Writes the dictionary database `database_file` (replaced when it exists)
// from the text `text_file`. A line that is no record raises EOvError naming
// the file and the line, so that a damaged text fails the build.
void Build_Ags_Dictionary(const std::string& text_file, const std::string& database_file);
