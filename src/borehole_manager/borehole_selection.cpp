/*
 * Turns the criteria of a borehole selection into one parameterised UPDATE of Location's Enabled
 * column, and into a readable summary of the same criteria. Project_Selection_Context supplies the
 * field list and polygon lookups, BuildSQL assembles joins, conditions and parameters from them,
 * and Run_Borehole_Selection executes the result. The statement and the summary are built by
 * separate classes that walk the criteria in parallel, so a change to the rules of one needs the
 * same change in the other. Criteria that are switched off or incomplete add nothing, and the
 * conditions that remain are joined with AND.
 */
#include "borehole_manager/borehole_selection.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/date_time.h"
#include "core/db/db_query.h"
#include "core/db/db_value.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "modeling/streams/point_streams.h"
#include "platform/errors/ov_error.h"

namespace {

// Indexed by OperatorIndex, in the same order as Operator_Captions. Entries 6 and 7 are both LIKE
// because Optional_Fields puts the NOT of entry 7 in front of the whole condition.
const char* const operator_sql[8] = {"=", "<", ">", "<=", ">=", "<>", "LIKE", "LIKE"};

// A number as typed in the user's format; text that is no number counts as 0.
double typed_number(const std::string& text) {
  // from_chars reads only a decimal point whatever the user's locale, hence the conversion first.
  // When it fails, value keeps its 0.
  const std::string us = Local_To_US_Real_Text(text);
  double value = 0;
  std::from_chars(us.data(), us.data() + us.size(), value);
  return value;
}

// Collects the statement in three parts that grow together: F holds the FROM clause with its
// joins, W the conditions and params the bound values. An object serves for one Build, since
// nothing resets these parts and params is moved out at the end. It keeps references to the
// criteria and context, which must outlive it.
class TSqlBuilder {
 public:
  // N is put before two-ended ranges, circles and polygons, so Updates 1 selects what lies outside
  // them. The other conditions ignore it.
  TSqlBuilder(const TBoreholeCriteria& criteria, const TSelectionContext& context)
      : c(criteria), ctx(context), N(criteria.Updates == 1 ? "NOT " : "") {}

  // With only an Elevation range of 100 to 200, the inner query becomes SELECT L.[BhId] FROM
  // [Location] L WHERE (L.[Elevation] Between :p1 and :p2), with 100 and 200 bound as p1 and p2.
  TSelectionStatement Build() {
    Surface();
    Optional_Fields();
    // Location's columns carry its alias: a field of the same name that a
    // user added to a joined data table would otherwise make the name
    // ambiguous and the statement fail.
    if (c.Vertical) {
      Append(Range("L.[Elevation]", c.Elevation));
      Append(Range("L.[TotalDepth]", c.TotalDepth));
    }
    Layer(c.Lithology, c.LithType, " INNER JOIN [Lithology] Lt ON L.BhId=Lt.BhId ", "LithTypeId");
    Layer(c.Stratigraphy, c.StratType, " INNER JOIN [Stratigraphy] S ON L.BhId=S.BhId ", "StratTypeId");
    Layer(c.Bitmap, c.BitmapType, " INNER JOIN [Bitmap] B ON L.BhId=B.BhId ", "BitmapTypeId");
    Layer(c.HydroStratigraphy, c.HydroStratType, " INNER JOIN [HydroStratigraphy] HS ON L.BhId=HS.BhId ",
          "HydroStratTypeId");
    Time_Data();
    Value_Data(c.IntervalData, c.IntervalType, c.IntervalValue, "I", " INNER JOIN [Interval] I ON L.BhId=I.BhId ",
               "[IntervalTypeId]");
    Value_Data(c.PointData, c.PointType, c.PointValue, "P", " INNER JOIN [Point] P ON L.BhId=P.BhId ",
               "PointTypeId");
    Water_Level();

    TSelectionStatement result;
    result.Params = std::move(params);
    // Added after the numbered parameters, so it does not shift their count. Selection 0 enables
    // the boreholes found, any other value disables them.
    result.Params.push_back({"Enabled", TDbValue::Boolean(c.Selection == 0)});
    // One statement for both providers: the boreholes that meet the criteria
    // are found by the joined query and updated by their id, so a joined
    // table can never widen the update to every Location row.
    result.Text = "UPDATE [Location] \r\nSET [Enabled] = :Enabled";
    // Without a condition the text has no WHERE and would update the whole table. HasCriteria is
    // set only here, and Run_Borehole_Selection relies on it to refuse such a statement.
    if (!W.empty()) {
      result.HasCriteria = true;
      result.Text += "\r\n WHERE [BhId] IN (SELECT L.[BhId] FROM " + F + "\r\n WHERE " + W + ")";
    }
    return result;
  }

 private:
  const TBoreholeCriteria& c;
  const TSelectionContext& ctx;
  std::string F = "[Location] L";
  std::string N;
  std::string W;
  TDbParams params;

  // An empty fragment means that the criterion sets no condition, so callers can pass the result
  // of Range or Date_Range unchecked.
  void Append(const std::string& P) {
    if (P.empty()) return;
    W = W.empty() ? P : W + " AND " + P;
  }
  void Join(const std::string& J) {
    // The bare "[Location] L" is 12 characters long, so a length over 15 means that a join is
    // already there. From the second join on, the earlier ones are wrapped in parentheses and the
    // joins nest from left to right.
    if (F.size() > 15) F = "( " + F + " )";
    F += J;
  }
  std::string Bind(TDbValue value) {
    // The name comes from the number of values bound so far: p1, p2 and so on. Names stay unique
    // as long as values are added only through here until Build appends "Enabled".
    const std::string name = "p" + std::to_string(params.size() + 1);
    params.push_back({name, std::move(value)});
    return ":" + name;
  }
  std::string Number(const std::string& text) { return Bind(TDbValue::Real(typed_number(text))); }

  // Returns the condition for a typed range, or empty text, with nothing bound, when both ends are
  // blank. The ends are compared as text: "5" and "5" give an equality, while "5" and "5.0" give a
  // Between. Equality and one-sided ranges read the same whether Updates asks for inside or
  // outside.
  std::string Range(const std::string& column, const TRangeText& r) {
    const bool a = !r.From.empty(), b = !r.To.empty();
    if (a && r.From == r.To) return "(" + column + " = " + Number(r.From) + ")";
    if (a && b) {
      // Bound in the order they appear, so the markers count up.
      const std::string from = Number(r.From);
      return N + "(" + column + " Between " + from + " and " + Number(r.To) + ")";
    }
    if (a) return "(" + column + " >= " + Number(r.From) + ")";
    if (b) return "(" + column + " <= " + Number(r.To) + ")";
    return {};
  }
  // Follows the rules of Range, but the FromGiven and ToGiven flags decide which ends count, since
  // a day number has no blank value.
  std::string Date_Range(const std::string& column, const TDateRange& r) {
    auto date = [this](double d) { return Bind(TDbValue::DateTime(d)); };
    if (r.FromGiven && r.ToGiven && r.From == r.To) return "(" + column + " = " + date(r.From) + ")";
    if (r.FromGiven && r.ToGiven) {
      const std::string from = date(r.From);
      return N + "(" + column + " Between " + from + " and " + date(r.To) + ")";
    }
    if (r.FromGiven) return "(" + column + " >= " + date(r.From) + ")";
    if (r.ToGiven) return "(" + column + " <= " + date(r.To) + ")";
    return {};
  }
  // The id is an int, so it can stand in the text without a parameter.
  std::string Type_Condition(const std::string& column, int id) {
    return "(" + column + "=" + std::to_string(id) + ")";
  }

  void Surface() {
    if (!c.Surface) return;
    switch (c.Region) {
      case srRectangle:
        Append(Range("L.[Easting]", c.Easting));
        Append(Range("L.[Northing]", c.Northing));
        break;
      case srCircle:
        // A circle counts only when both centre coordinates and the radius are filled in.
        if (c.CircleEasting.empty() || c.CircleNorthing.empty() || c.Radius.empty()) break;
        {
          // Each value is bound once and its marker used twice. Comparing squares avoids a root:
          // with centre 100, 200 and radius 5, a borehole at 103, 204 gives 9 + 16 = 25, which is
          // not above 25, so it counts as inside.
          const std::string e = Number(c.CircleEasting), n = Number(c.CircleNorthing), r = Number(c.Radius);
          Append(N + "(((L.[Easting] - " + e + ") * (L.[Easting] - " + e + ") + (L.[Northing] - " + n +
                 ") * (L.[Northing] - " + n + ")) <= (" + r + ") * (" + r + "))");
        }
        break;
      case srPolygon:
        Polygon();
        break;
    }
  }

  void Polygon() {
    // Without a table name, a lookup function or an existing table, the polygon sets no condition.
    if (c.PolygonTable.empty() || !ctx.PolygonExists || !ctx.PolygonExists(c.PolygonTable)) return;
    const auto inside = ctx.PolygonBoreholes ? ctx.PolygonBoreholes(c.PolygonTable)
                                             : std::vector<std::pair<int, std::string>>{};
    // An empty id list would give "IN ()", which is not valid SQL, so the user is told instead.
    // This holds for the outside choice too.
    if (inside.empty()) throw EOvError("Polygon \"" + c.PolygonTable + "\" has no boreholes in it!");
    std::string ids;
    for (const auto& [id, name] : inside) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    // Boreholes 3 and 8 give (L.[BhId] IN (3,8)), or NOT IN for the outside choice.
    Append("(L.[BhId] " + N + "IN (" + ids + "))");
  }

  // The dictionary's type of a Location field; raises for any other name.
  std::pair<std::string, std::string> Field_Of(const std::string& name) const {
    // Entries have the form "name=type"; one without "=" yields an empty type, whose values are
    // then bound as text. The name returned is the dictionary's spelling, not the caller's,
    // because it goes into the SQL text, and a name with brackets is never matched.
    for (const std::string& entry : ctx.LocationFields) {
      const size_t eq = entry.find('=');
      const std::string field = entry.substr(0, eq);
      if (Texts_Equal(field, name, false) && field.find_first_of("[]") == std::string::npos)
        return {field, eq == std::string::npos ? std::string() : entry.substr(eq + 1)};
    }
    throw EOvError("\"" + name + "\" is not a field of the Location table.");
  }

  TDbValue Condition_Value(const std::string& type, int op, const std::string& text) const {
    // LIKE and NOT LIKE compare with a text pattern, so the value stays text whatever the field's
    // type.
    if (op >= 6) return TDbValue::Text(text);
    if (type == "Boolean") {
      static const char* const yes[] = {"true", "yes", "-1", "1"};
      static const char* const no[] = {"false", "no", "0"};
      for (const char* word : yes)
        if (Texts_Equal(text, word, false)) return TDbValue::Boolean(true);
      for (const char* word : no)
        if (Texts_Equal(text, word, false)) return TDbValue::Boolean(false);
      throw EOvError("\"" + text + "\" is not a Boolean value.");
    }
    if (type == "Float") return TDbValue::Real(typed_number(text));
    // These types are stored as whole numbers; the cast drops a fraction, so 2.7 becomes 2.
    if (type == "Integer" || type == "Color" || type == "Line" || type == "Pattern" || type == "Symbol")
      return TDbValue::Integer(static_cast<std::int64_t>(typed_number(text)));
    if (type == "Datetime") {
      // The dialog hands over the stored form "yyyy-mm-dd hh:nn:ss": the
      // user's short date may have a two-digit year, and read back through
      // it a date of 1965 would become one of 2065. A date typed in the
      // user's own format is still read as such.
      double value = 0;
      if (!Db_Text_To_Day_Number(text, value) && !Try_Text_To_DateTime_Settings(text, Local_Format_Settings(), value))
        throw EOvError("\"" + text + "\" is not a date.");
      return TDbValue::DateTime(value);
    }
    return TDbValue::Text(text);
  }

  void Optional_Fields() {
    if (!c.OptionalFields) return;
    for (const TOptFieldCondition& condition : c.Conditions) {
      // Checked first because the index is used on operator_sql below without another test.
      if (condition.OperatorIndex < 0 || condition.OperatorIndex > 7) throw EOvError("Unknown operator.");
      const auto [field, type] = Field_Of(condition.Field);
      const std::string value = Bind(Condition_Value(type, condition.OperatorIndex, condition.Value));
      const std::string fragment = "(L.[" + field + "] " + operator_sql[condition.OperatorIndex] + " " + value + ")";
      // The fragment carries its own parentheses, so NOT covers just this condition and not the
      // ones joined after it.
      Append(condition.OperatorIndex == 7 ? "NOT " + fragment : fragment);
    }
  }

  // Adds the join and its type condition together, so a table is joined only when a condition uses
  // it. A borehole with several matching rows does no harm, because the outer UPDATE only asks
  // whether its id is in the result.
  void Layer(bool checked, const TTypeChoice& type, const char* join, const char* column) {
    if (!checked || !type.Chosen) return;
    Join(join);
    Append(Type_Condition(column, type.Id));
  }

  void Time_Data() {
    if (!c.TimeData || !c.TimeType.Chosen) return;
    const std::string P = Range("T.[Value]", c.TimeValue);
    const std::string D = Date_Range("T.[SampleDate]", c.TimeDate);
    // Both ranges are built before the test because either one is enough. If both are empty,
    // nothing has been bound, so leaving here leaves no stray parameter. A chosen type alone
    // selects nothing.
    if (P.empty() && D.empty()) return;
    Join(" INNER JOIN [tmInterval] T ON L.BhId=T.BhId ");
    Append(P);
    Append(D);
    // Value, date and type all refer to the same joined row, so one sample must meet them
    // together.
    Append(Type_Condition("TmIntervalTypeId", c.TimeType.Id));
  }

  // The alias must be the one that the join text gives its table, since the range is built from
  // it. As with the time data, a type without a range adds no condition.
  void Value_Data(bool checked, const TTypeChoice& type, const TRangeText& range, const std::string& alias,
                  const char* join, const char* column) {
    if (!checked || !type.Chosen) return;
    const std::string P = Range(alias + ".[Value]", range);
    if (P.empty()) return;
    Join(join);
    Append(P);
    Append(Type_Condition(column, type.Id));
  }

  void Water_Level() {
    if (!c.WaterLevel) return;
    const std::string P = Date_Range("A.[SampleDate]", c.WaterDate);
    // Here a date range or a chosen aquifer is enough by itself, unlike the value criteria, which
    // need a type as well as a range.
    if (P.empty() && !c.AquiferType.Chosen) return;
    Join(" INNER JOIN [Aquifer] A ON L.BhId=A.BhId ");
    Append(P);
    if (c.AquiferType.Chosen) Append(Type_Condition("AquiferTypeId", c.AquiferType.Id));
  }
};

// --- Summary ------------------------------------------------------------------------------

std::string quoted(const std::string& text) {
  // Doubles each apostrophe inside the text, so Driller's log becomes 'Driller''s log'.
  std::string result = "'";
  for (char ch : text) result += ch == '\'' ? std::string("''") : std::string(1, ch);
  return result + "'";
}

std::string date_text(double value) {
  const TFormatSettings& settings = Process_Format_Settings();
  return Date_To_Short_Text(value, settings) + " " + Time_To_Long_Text(value, settings);
}

// Writes the criteria as lines for the user, with the same tests for what counts as given as
// TSqlBuilder. The word in I, "inside" or "outside", plays the part of N there.
class TSummaryBuilder {
 public:
  explicit TSummaryBuilder(const TBoreholeCriteria& criteria)
      : c(criteria), I(criteria.Updates == 1 ? "outside" : "inside") {}

  std::vector<std::string> Build() {
    lines.push_back(c.Selection == 1 ? "Boreholes will be Disabled for the following criteria:"
                                     : "Boreholes will be Enabled for the following criteria:");
    lines.push_back("");
    Surface();
    if (c.Vertical) {
      Range("Elevation values", c.Elevation.From, c.Elevation.To);
      Range("Total Depth values", c.TotalDepth.From, c.TotalDepth.To);
    }
    if (c.OptionalFields)
      for (const TOptFieldCondition& condition : c.Conditions) {
        // BuildSQL raises for an index outside 0 to 7; the summary shows the nearest caption, so
        // the array access stays in range.
        const int op = std::clamp(condition.OperatorIndex, 0, 7);
        // A condition that brings its own display line is shown with it; otherwise the line is put
        // together from field, caption and value.
        lines.push_back(!condition.Line.empty() ? condition.Line
                                                : condition.Field + " " + Operator_Captions()[op] + " " + condition.Value);
      }
    Contains(c.Lithology, c.LithType, "Lithology contains ");
    Contains(c.Stratigraphy, c.StratType, "Stratigraphy contains ");
    Contains(c.HydroStratigraphy, c.HydroStratType, "Hydro Stratigraphy contains ");
    Contains(c.Bitmap, c.BitmapType, "Bitmap type contains ");
    if (c.TimeData && c.TimeType.Chosen) {
      Range(quoted(c.TimeType.Name) + " values", c.TimeValue.From, c.TimeValue.To);
      Dates("Time Interval dates", c.TimeDate);
    }
    if (c.IntervalData && c.IntervalType.Chosen)
      Range(quoted(c.IntervalType.Name) + " values", c.IntervalValue.From, c.IntervalValue.To);
    if (c.PointData && c.PointType.Chosen)
      Range(quoted(c.PointType.Name) + " values", c.PointValue.From, c.PointValue.To);
    if (c.WaterLevel) {
      if (c.AquiferType.Chosen) lines.push_back("Aquifers contains " + quoted(c.AquiferType.Name));
      Dates("Water Level dates", c.WaterDate);
    }
    // The heading and the blank line are always there, so two lines mean that no criterion added
    // anything.
    if (lines.size() == 2) return {"No criteria has been selected."};
    return lines;
  }

 private:
  const TBoreholeCriteria& c;
  std::string I;
  std::vector<std::string> lines;

  // subject is the range text without its trailing blank, e.g. "Easting values".
  void Range(const std::string& subject, const std::string& a, const std::string& b) {
    if (!a.empty() && a == b)
      lines.push_back(subject + " equal to " + a);
    else if (!a.empty() && !b.empty())
      lines.push_back(subject + " " + I + " the range from " + a + " to " + b);
    else if (!a.empty())
      lines.push_back(subject + " greater than or equal to " + a);
    else if (!b.empty())
      lines.push_back(subject + " less than or equal to " + b);
  }
  void Dates(const std::string& subject, const TDateRange& r) {
    // An end that is not given becomes empty text, which Range takes as open.
    Range(subject, r.FromGiven ? date_text(r.From) : std::string(), r.ToGiven ? date_text(r.To) : std::string());
  }
  void Contains(bool checked, const TTypeChoice& type, const std::string& text) {
    if (checked && type.Chosen) lines.push_back(text + quoted(type.Name));
  }
  void Surface() {
    if (!c.Surface) return;
    if (c.Region == srRectangle) {
      Range("Easting values", c.Easting.From, c.Easting.To);
      Range("Northing values", c.Northing.From, c.Northing.To);
    } else if (c.Region == srCircle) {
      if (c.CircleEasting.empty() || c.CircleNorthing.empty() || c.Radius.empty()) return;
      lines.push_back("Values " + I + " the circle of radius " + c.Radius);
      lines.push_back("   centered at " + c.CircleEasting + ", " + c.CircleNorthing);
    } else if (!c.PolygonTable.empty() && Misc_Table_Exists(c.PolygonTable, mttPolygon)) {
      lines.push_back("Boreholes " + I + " the polygon [" + c.PolygonTable + "]");
    }
  }
};

}  // namespace

// The position of a caption is the OperatorIndex of a condition, so the order must stay in step
// with operator_sql. The list is built once, and the reference stays valid for the rest of the
// run.
const std::vector<std::string>& Operator_Captions() {
  static const std::vector<std::string> captions = {"equal to",
                                                    "less than",
                                                    "greater than",
                                                    "less than or equal to",
                                                    "greater than or equal to",
                                                    "does not equal",
                                                    "LIKE",
                                                    "NOT LIKE"};
  return captions;
}

// Only builds the text and parameters; it changes no borehole. Raises EOvError for a polygon
// without boreholes, an unknown field or operator, and a Boolean or date value that cannot be
// read.
TSelectionStatement BuildSQL(const TBoreholeCriteria& criteria, const TSelectionContext& context) {
  return TSqlBuilder(criteria, context).Build();
}

std::vector<std::string> BuildSummary(const TBoreholeCriteria& criteria) { return TSummaryBuilder(criteria).Build(); }

// Gives the names as a quoted list in parentheses, such as ('A-1','B-2'), or () when there are
// none.
std::string PolygonNames(const std::vector<std::pair<int, std::string>>& inside) {
  std::string list;
  for (const auto& [id, name] : inside) list += (list.empty() ? "" : ",") + quoted(name);
  return "(" + list + ")";
}

TSelectionContext Project_Selection_Context(Tdm& data) {
  TSelectionContext context;
  // Without a dictionary the field list stays empty, and every optional field condition is then
  // refused as unknown.
  if (dmDict) dmDict->ListLocationFieldsWType(&context.LocationFields, true);
  context.PolygonExists = [](const std::string& table) { return Misc_Table_Exists(table, mttPolygon); };
  // The function keeps a reference to data, so the context must not be used after data is gone.
  // Polygon and boreholes are read afresh at each call.
  context.PolygonBoreholes = [&data](const std::string& table) {
    polystream_object polygon;
    polygon.load_from_db(table);
    std::vector<std::pair<int, std::string>> inside;
    if (polygon.Get_Size() == 0) return inside;
    TDbQuery query(data.ADOConnection1);
    query.SetSQL("SELECT [BhId], [Name], [Easting], [Northing] FROM [Location] ORDER BY [Name]");
    query.Open();
    for (; !query.Eof(); query.Next()) {
      const TDbField& easting = query.FieldByName("Easting");
      const TDbField& northing = query.FieldByName("Northing");
      // A borehole lacking either coordinate has no position to test, so it is never reported as
      // inside.
      if (easting.IsNull() || northing.IsNull()) continue;
      if (polygon.Inside(easting.AsFloat(), northing.AsFloat()))
        inside.emplace_back(static_cast<int>(query.FieldByName("BhId").AsInteger()),
                            query.FieldByName("Name").AsString());
    }
    return inside;
  };
  return context;
}

// Returns the number of rows updated, or -1 with an empty Status when the statement has no
// criteria. A result of 0 means that the statement ran and matched nothing.
int Run_Borehole_Selection(Tdm& data, TOVScreenMode mode, const TSelectionStatement& statement, std::string& Status) {
  Status.clear();
  // Checked before the filter clears every borehole: a filter without
  // criteria would otherwise leave the whole project disabled while saying
  // that nothing was selected.
  if (!statement.HasCriteria) return -1;
  // A filter leaves only the matches enabled, so everything is disabled first; afterwards it would
  // undo the selection. The other modes change only the boreholes that match.
  if (mode == ovsmFilter) data.EnableAllBoreholes(false);
  const std::int64_t rows = data.ADOConnection1.Execute(statement.Text, statement.Params);
  Status = Format_Text("%5d records updated", static_cast<int>(rows));
  return static_cast<int>(rows);
}
