#pragma once

#include <string>
#include <vector>

class TDbConnection;

// Location fields that a LAS import writes and a project may lack: header
// items sent to fields of their own, and the comment lines. Missing ones
// are added to the data dictionary and the database is brought up to it.
struct TNewLocationField {
  std::string Name;
  std::string Description;
  std::string Type = "String";  // a type of the dictionary
  int Size = 150;
};

// True when any field was added (the caller then reopens the project).
// Raises EOvError when the data dictionary is not open.
bool Add_Missing_Location_Fields(TDbConnection& connection, const std::vector<TNewLocationField>& fields);

// The Comments memo of the boreholes, which receives the chosen header items
// and the file's other-information lines.
TNewLocationField Location_Comments_Field();
