#pragma once

#include <string>

// Why a command that reads the enabled boreholes' rows of one data table has
// nothing to draw, report or export, in the words of its error (see
// Report_No_Data in core/output_contents.h).
struct TMissing_Data_Query {
  // The data table ("Aquifer", "Point", "TmInterval", "Fracture", ...),
  // joined to [Location] by BhId.
  std::string Table;
  // What its rows are, for the message: "aquifer", "time-interval data".
  std::string What;
  // Only the rows of one track or type: its id field and id (-1: all rows).
  std::string Type_Field;
  int Type_Id = -1;
  // The field whose values the command reads; empty when it reads rows only.
  std::string Value_Field;
  // False for a command of one borehole that need not be enabled: only the
  // project's rows count then.
  bool Enabled_Only = true;
};

// "the project has no borehole", "no enabled borehole", "the project has no
// <what>", "no enabled borehole has <what>", or "every value is null (<what>
// of the enabled boreholes)", the first that holds in the open project
// (without Enabled_Only: "the project has no borehole", "the project has no
// <what>" or "every value is null (<what>)").
// Empty when the enabled boreholes hold values of the table, or no project
// is open.
std::string Missing_Data_Reason(const TMissing_Data_Query& query);
// The first two of those alone.
std::string Missing_Borehole_Reason();
// Whether the open project's table holds a row whose id field is `id` (a
// track of a type table); false without an open project.
bool Project_Has_Row(const std::string& table, const std::string& id_field, int id);
