#pragma once

#include <string>
#include <vector>

// The fields of a project table as the data dictionary describes them, in
// dictionary order: what the table importers build their field maps from.
struct TDictTableField {
  std::string FieldName;
  std::string ShortDesc;
  std::string ColType;  // "String", "Float", "Integer", "Boolean", "Datetime", ...
  int Size = 0;
  bool Displayed = false;
  bool Editable = false;
  bool Required = false;
  bool Internal = false;
  bool OV = false;  // one of the program's own fields
  bool ForeignKey = false;
  std::string ForeignTable;  // the table a foreign key refers to
  std::string ForeignField;  // and its key field
};

// Whether the dictionary holds the table (ignoring case).
bool Dict_Has_Table(const std::string& table);
// Raises EOvError when the dictionary is not open or lacks the table.
std::vector<TDictTableField> Dict_Table_Fields(const std::string& table);
