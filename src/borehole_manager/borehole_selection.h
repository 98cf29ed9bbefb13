#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db_connection.h"

class Tdm;

// How the selection dialog applies its criteria: filter disables every
// borehole first and enables those that meet them; select changes only the
// boreholes that meet them.
enum TOVScreenMode { ovsmFilter = 0, ovsmSelect = 1 };

// One condition on a Location field. Value is the text the user typed; it
// is converted by the field's type and bound, never written into the SQL.
// A date is "yyyy-mm-dd hh:nn:ss" or a date in the user's format.
struct TOptFieldCondition {
  std::string Field;
  int OperatorIndex = 0;  // "equal to" ... "NOT LIKE", see Operator_Captions
  std::string Value;
  std::string Line;  // the condition as the dialog's list shows it
};

// The operator list of a condition, as the dialog shows it.
const std::vector<std::string>& Operator_Captions();

// A pair of edits as typed (empty: not given).
struct TRangeText {
  std::string From, To;
};

// A pair of date pickers with their tick boxes.
struct TDateRange {
  bool FromGiven = false, ToGiven = false;
  double From = 0, To = 0;
};

// A type list; not chosen while the list shows "- none -".
struct TTypeChoice {
  bool Chosen = false;
  int Id = 0;
  std::string Name;
};

enum TSurfaceRegion { srRectangle = 0, srCircle = 1, srPolygon = 2 };

// Everything the selection dialog collects; a criterion adds nothing while
// its check box (the bool before it) is off.
struct TBoreholeCriteria {
  bool Surface = false;
  TSurfaceRegion Region = srRectangle;
  TRangeText Easting, Northing;
  std::string CircleEasting, CircleNorthing, Radius;
  std::string PolygonTable;

  bool OptionalFields = false;
  std::vector<TOptFieldCondition> Conditions;

  bool Vertical = false;
  TRangeText Elevation, TotalDepth;

  bool Lithology = false, Stratigraphy = false, Bitmap = false, HydroStratigraphy = false;
  TTypeChoice LithType, StratType, BitmapType, HydroStratType;

  bool TimeData = false;
  TTypeChoice TimeType;
  TRangeText TimeValue;
  TDateRange TimeDate;

  bool IntervalData = false;
  TTypeChoice IntervalType;
  TRangeText IntervalValue;

  bool PointData = false;
  TTypeChoice PointType;
  TRangeText PointValue;

  bool WaterLevel = false;
  TTypeChoice AquiferType;
  TDateRange WaterDate;

  int Updates = 0;    // 0 points inside the range, 1 outside
  int Selection = 0;  // 0 enables boreholes, 1 disables them
};

// The statement with its bound values. Every value typed by the user is a
// parameter; the text holds only fixed SQL, dictionary field names and
// program-made integers.
struct TSelectionStatement {
  std::string Text;
  TDbParams Params;
  bool HasCriteria = false;  // a WHERE clause was made
};

// What the builder needs of the project: the Location fields with their
// types ("FieldName=ColType" as the dictionary lists them) and, for a
// polygon, the table check and the boreholes inside it.
struct TSelectionContext {
  std::vector<std::string> LocationFields;
  std::function<bool(const std::string& table)> PolygonExists;
  // The ids and names of the boreholes inside the polygon table.
  std::function<std::vector<std::pair<int, std::string>>(const std::string& table)> PolygonBoreholes;
};

// Builds one UPDATE statement over the Location table from the criteria.
// Raises EOvError for a field the Location table does not have, for a
// value that does not fit its field's type and for a polygon with no
// boreholes in it.
TSelectionStatement BuildSQL(const TBoreholeCriteria& criteria, const TSelectionContext& context);

// The criteria in sentences, as the summary page shows them.
std::vector<std::string> BuildSummary(const TBoreholeCriteria& criteria);

// The names of the boreholes inside a polygon as an SQL list ('a','b');
// single quotes inside a name are doubled. For showing only.
std::string PolygonNames(const std::vector<std::pair<int, std::string>>& inside);

// The project's context: the dictionary's Location fields,
// the project's polygon tables and its boreholes (enabled or not).
TSelectionContext Project_Selection_Context(Tdm& data);

// Runs the statement: in filter mode every borehole is disabled first; a
// statement without criteria changes nothing, in either mode, and returns
// -1 (the dialog that asked says so). Returns the rows updated; Status gets
// "%5d records updated". Errors of the database propagate.
int Run_Borehole_Selection(Tdm& data, TOVScreenMode mode, const TSelectionStatement& statement, std::string& Status);
