#pragma once

#include <string>
#include <vector>

class TDbQuery;

// The project's optional Location fields as the Location page lays them out:
// the fields of the data dictionary's Location table that the user may
// edit and that are not the program's own required fields, each with a
// column row of the dictionary's Location tab sheet that names the page it
// goes on (the row's caption, "Optional" for a new row).
struct TOptionalLocationField {
  std::string FieldName;
  std::string Page;        // caption of its page
  std::string Label;       // the field's short description
  std::string ColumnType;  // the dictionary's column type name: "Boolean", "Datetime", "List", "String" ...
  int Width = -1;          // the column row's width (the text size for texts)
  std::string Default;     // the dictionary's default value, which the database gives a new row
};

// Brings the Location tab sheet's column rows in line with the dictionary's
// fields and lists the optional fields in the rows' order. Fields that the
// Location page edits on its fixed pages are left out. On the way the
// dictionary defaults of the projection fields become the projection entry
// defaults. Raises EOvError "'Location' table not found in Tables.xml" when
// the dictionary has no Location table.
std::vector<TOptionalLocationField> Update_Optional_Location_Fields(TDbQuery& record);
