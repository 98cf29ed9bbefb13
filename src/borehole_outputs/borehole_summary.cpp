/*
 * Turns one borehole's database records into a list of text lines and saves them as a CRLF text
 * file. Borehole_Summary_Report checks the connection, gathers the optional field list and passes
 * it to Build_Borehole_Summary, which writes the Location and path values and then the data
 * tables. Two helpers print the tables: Add_Table_Section for a table with one count and depth
 * range, Add_Track_Section for tables grouped by track name. Both depend on the column names and
 * column order in the SQL texts, so a query and its helper have to be changed together.
 */
#include "borehole_outputs/borehole_summary.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/location_fields.h"
#include "core/safe_save.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "core/db/db_catalog.h"
#include "core/db/db_query.h"

namespace borehole_summary_detail {

// Callers put the indentation inside the label, so it counts towards this width and values at
// different nesting levels are padded to the same column.
constexpr int Label_Width = 30;

std::string Padded(const std::string& label) { return Pad_With_Dot_Leader(label, Label_Width); }
// Width 14 with six decimals lines coordinates up on the decimal point: 1234.5 gets three leading
// blanks and reads 1234.500000. A longer number widens the field instead of being cut.
std::string F14(double value) { return Format_Text("%14.6f", value); }

// A date as the user's short date and, when it has one, long time.
std::string Date_Text(double value) {
  const TFormatSettings& settings = Local_Format_Settings();
  std::string text = Date_To_Short_Text(value, settings);
  // The whole part of the value is the day and the fraction the time of day. 45000.5 has a
  // fraction of 0.5 and gets a time, 45000.0 prints the date alone. The tolerance keeps rounding
  // noise from adding a midnight time.
  if (std::fabs(value - std::trunc(value)) > 1E-9) text += " " + Time_To_Long_Text(value, settings);
  return text;
}

// Chooses the text form by the column's type. A null float prints "undefined", while a null
// integer, boolean or date prints as blank, so a reader can tell a missing measurement from an
// empty attribute.
std::string Format_Field_Value(const TDbField& field) {
  switch (field.DataType()) {
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD: {
      if (field.IsNull()) return "undefined";
      double value = field.AsFloat();
      // The test is on the start of the column name, which is why the queries alias depth columns
      // as "Depth at Top" and "Depth at Base". An alias that does not begin with "Depth" would
      // print the stored number without the Compute_Z conversion.
      if (field.FieldName().rfind("Depth", 0) == 0) value = dm->Compute_Z(value);
      return Format_Text("%.2f", value);
    }
    case TDbFieldType::ftInteger:
    case TDbFieldType::ftBoolean:
      return field.IsNull() ? std::string() : Format_Text("%d", static_cast<long long>(field.AsInteger()));
    case TDbFieldType::ftDateTime:
      return field.IsNull() ? std::string() : Date_Text(field.AsDateTime());
    default:
      return field.AsString();
  }
}

// Puts the borehole key in place of the first "%d" and returns the query already open on its first
// row; the caller owns it. Only one placeholder is replaced, so a query text may hold no second
// one. The key is an int, so plain text insertion needs no quoting. The finished text then passes
// through the provider's adjustment before it runs.
std::unique_ptr<TDbQuery> Open(const std::string& sql, int bh_id) {
  auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
  std::string text = sql;
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(bh_id));
  q->SetSQL(dm->ProviderSupp().AdjustQueryString(text));
  q->Open();
  return q;
}

// Describes one table for Add_Table_Section: the heading, the row query with its "%d", and the
// table name used for the totals. Set interval for tables with Depth1 and Depth2. Set dates only
// together with interval, because the totals call for point tables returns no dates and the zeros
// would be printed.
struct TTableSection {
  const char* title;
  const char* rows;
  const char* table;
  bool interval;
  bool dates;
};

// Writes heading, totals and then one block per row, with a label line for each selected column.
// The labels are the column names of the query, so an alias in the SQL is what the reader sees.
void Add_Table_Section(std::vector<std::string>& lines, const TTableSection& section, int bh_id) {
  lines.push_back(section.title);
  lines.emplace_back();
  int population = 0;
  double low = 0, high = 0, first_date = 0, last_date = 0;
  if (section.interval)
    dm->GetPopMinMaxInterval(section.table, bh_id, population, low, high, first_date, last_date, section.dates);
  else
    dm->GetPopMinMaxPoint(section.table, bh_id, population, low, high);
  std::unique_ptr<TDbQuery> rows = Open(section.rows, bh_id);
  // The row query, not the population count, decides whether the section is empty. An empty one
  // stops here, since low and high would have no meaning as depths.
  if (rows->Eof()) {
    lines.push_back(Padded("   Population") + "0");
    lines.emplace_back();
    return;
  }
  lines.push_back(Padded("   Population") + Format_Text("%d", population));
  // Minimum and maximum are found on the stored depths and converted only for printing, as the row
  // depths are in Format_Field_Value.
  lines.push_back(Padded("   Minimum Depth") + Format_Text("%0.2f", dm->Compute_Z(low)));
  lines.push_back(Padded("   Maximum Depth") + Format_Text("%0.2f", dm->Compute_Z(high)));
  if (section.dates) {
    lines.push_back(Padded("   Minimum Date") + Date_Text(first_date));
    lines.push_back(Padded("   Maximum Date") + Date_Text(last_date));
  }
  lines.emplace_back();
  for (; !rows->Eof(); rows->Next()) {
    for (int k = 0; k < rows->FieldCount(); ++k) {
      TDbField& field = rows->Fields(k);
      lines.push_back(Padded("   " + field.FieldName()) + Format_Field_Value(field));
    }
    lines.emplace_back();
  }
}

// Prints a totals block for each track name, followed by that track's rows. The two queries are
// walked side by side in a single pass, so both have to be sorted by Name first and select the
// same borehole.
void Add_Track_Section(std::vector<std::string>& lines, const char* title, const char* summary_sql,
                       const char* detail_sql, int bh_id) {
  lines.push_back(title);
  lines.emplace_back();
  std::unique_ptr<TDbQuery> summary = Open(summary_sql, bh_id);
  std::unique_ptr<TDbQuery> detail = Open(detail_sql, bh_id);
  for (; !summary->Eof(); summary->Next()) {
    const std::string name = summary->FieldByName("Name").AsString();
    lines.push_back("   " + name);
    lines.emplace_back();
    // Read by position: the count has to stay the second column of each summary query.
    lines.push_back(Padded("      Population") + Format_Text("%d", static_cast<long long>(summary->Fields(1).AsInteger())));
    double low = 0, high = 0;
    // The column count tells point tables from interval tables. The point summary has exactly six
    // columns (name, count, two values, two depths), the interval one eight and the dated one ten.
    // A column added to the point summary would send it into the other branch, which asks for
    // MinOfD1.
    if (summary->FieldCount() <= 6) {
      low = summary->FieldByName("MinOfD").AsFloat();
      high = summary->FieldByName("MaxOfD").AsFloat();
    } else {
      // Both ends are compared, so the range holds even if an interval is stored with its base
      // first. For intervals 10 to 20 and 5 to 8, the minimum is the lesser of 5 and 8, which is
      // 5, and the maximum the greater of 10 and 20, which is 20.
      low = std::min(summary->FieldByName("MinOfD1").AsFloat(), summary->FieldByName("MinOfD2").AsFloat());
      high = std::max(summary->FieldByName("MaxOfD1").AsFloat(), summary->FieldByName("MaxOfD2").AsFloat());
    }
    lines.push_back(Padded("      Minimum Depth") + Format_Text("%0.2f", dm->Compute_Z(low)));
    lines.push_back(Padded("      Maximum Depth") + Format_Text("%0.2f", dm->Compute_Z(high)));
    lines.push_back(Padded("      Minimum Value") + Format_Text("%0.6f", summary->FieldByName("MinOfValue").AsFloat()));
    lines.push_back(Padded("      Maximum Value") + Format_Text("%0.6f", summary->FieldByName("MaxOfValue").AsFloat()));
    // Only the dated summary selects MinOfT; for the others FindField yields null and the date
    // lines are left out. MaxOfT is then read without a test, so the two have to be selected
    // together.
    if (const TDbField* first = summary->FindField("MinOfT")) {
      lines.push_back(Padded("      Minimum Date") + Format_Field_Value(*first));
      lines.push_back(Padded("      Maximum Date") + Format_Field_Value(summary->FieldByName("MaxOfT")));
    }
    lines.emplace_back();
    // The detail cursor is not rewound between tracks. It stops on the first row with another
    // name, and that row opens the next track's block.
    for (; !detail->Eof() && detail->FieldByName("Name").AsString() == name; detail->Next()) {
      const int count = detail->FieldCount();
      // Starts at 1 because column 0 is the track name, already printed as the heading.
      for (int k = 1; k < count; ++k) {
        TDbField& field = detail->Fields(k);
        // The last column of a detail query has to be the measured value: it gets six decimals,
        // like the minimum and maximum above it, where Format_Field_Value would round it to two.
        // With four columns, k = 3 is that value and k = 1 and 2 are the depths.
        const std::string value = k + 1 < count ? Format_Field_Value(field)
                                  : field.IsNull() ? std::string("undefined")
                                                   : Format_Text("%0.6f", field.AsFloat());
        lines.push_back(Padded("      " + field.FieldName()) + value);
      }
      lines.emplace_back();
    }
  }
}

const TTableSection Survey{"Downhole Survey Data",
                           "SELECT [Depth], [Azimuth], [Inclination]    FROM [Orientation] WHERE [BhId] = %d  ORDER BY 1",
                           "Orientation", false, false};
const TTableSection Lithology{
    "Lithology Data",
    "SELECT [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Name] AS Lithology, [Comment] AS Description    "
    "FROM [Lithology] l INNER JOIN [LithType] lt on l.[LithTypeId]=lt.[LithTypeId]  WHERE [BhId] = %d  ORDER BY 1, 2",
    "Lithology", true, false};
// Rows follow GValue and not depth. The column serves the sorting alone and is not selected, so it
// does not appear in the report.
const TTableSection Stratigraphy{
    "Stratigraphy Data",
    "SELECT [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Name] AS Stratigraphy   FROM [Stratigraphy] s "
    "INNER JOIN [StratType] st ON s.[StratTypeId]=st.[StratTypeId]  WHERE [BhId] = %d  ORDER BY [GValue]",
    "Stratigraphy", true, false};
// These sections come after the track tables, in the order of this array. The numbers in ORDER BY
// count selected columns, so inserting or moving a column changes the sort: in the well
// construction query 4 and 5 are the two depths.
const TTableSection Later_Sections[] = {
    {"Fracture Data",
     "SELECT [Depth], [Azimuth] AS Direction, [Inclination] AS Dip, [Color], [Radius], [Aperture]    FROM [Fracture] "
     "WHERE [BhId] = %d  ORDER BY 1",
     "Fracture", false, false},
    {"Water Level Data",
     "SELECT [SampleDate], [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Name] AS [Aquifer Name]   FROM "
     "[Aquifer] aq INNER JOIN [AquiferType] aqt on aq.[AquiferTypeId]=aqt.[AquiferTypeId]  WHERE [BhId] = %d  ORDER BY "
     "2, 3, 1",
     "Aquifer", true, true},
    {"Bitmap Data",
     "SELECT [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Header] AS [Header Base (pixels)], [Footer] AS "
     "[Footer Top (pixels)], [Filename], [Name] AS [Bitmap Type]    FROM [Bitmap] l INNER JOIN [BitmapType] lt on "
     "l.[BitmapTypeId]=lt.[BitmapTypeId]  WHERE [BhId] = %d  ORDER BY 1, 2",
     "Bitmap", true, false},
    {"Symbols Data",
     "SELECT [Depth], [SymbolTypeId] AS Symbol, [Color], [Comment]   FROM [Symbol] WHERE [BhId] = %d  ORDER BY 1",
     "Symbol", false, false},
    {"Pattern Data",
     "SELECT [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base],   [PatternTypeId] AS Pattern, [PatternSize] AS "
     "Density, [Background] AS [Background Color],  [Foreground] AS [Foreground Color], [PatternThick] AS [Line "
     "Thickness], [Comment]  FROM [Pattern] WHERE [BhId] = %d  ORDER BY 1, 2",
     "Pattern", true, false},
    {"Vector Data",
     "SELECT [Depth], [Azimuth] AS Direction, [Inclination], [Color], [Value] AS Magnitude   FROM [Vector] WHERE [BhId] "
     "= %d  ORDER BY 1",
     "Vector", false, false},
    {"Well Construction Data",
     "SELECT [Diameter2] AS [Outer Diameter], [Diameter1] AS [Inner Diameter], [Offset], [Depth1] AS [Depth at Top], "
     "[Depth2] AS [Depth at Base], [Name] AS Material   FROM [WellConstruction] w INNER JOIN [WellConstructionType] wt "
     "ON w.[WellConstTypeId]=wt.[WellConstTypeId]  WHERE [BhId] = %d  ORDER BY 4, 5",
     "WellConstruction", true, false},
};

// Used for both the borehole's own extent and the project's, so the two blocks have the same
// layout and can be compared line by line.
void Add_Range(std::vector<std::string>& lines, const xyz_type& low, const xyz_type& high) {
  lines.emplace_back("   X (Easting)");
  lines.push_back(Padded("      Min (West)") + F14(low.X));
  lines.push_back(Padded("      Max (East)") + F14(high.X));
  lines.emplace_back("   Y (Northing)");
  lines.push_back(Padded("      Min (South)") + F14(low.Y));
  lines.push_back(Padded("      Max (North)") + F14(high.Y));
  lines.emplace_back("   Z (Elevation)");
  lines.push_back(Padded("      Min (Base)") + F14(low.Z));
  lines.push_back(Padded("      Max (Top)") + F14(high.Z));
  lines.emplace_back();
}

}  // namespace borehole_summary_detail

// Joins column name and description with "=", the form that Build_Borehole_Summary splits again.
// With no field source the list is empty, and the report keeps its "Optional Fields" heading with
// nothing below it.
std::vector<std::string> Borehole_Summary_Optional_Fields() {
  std::vector<std::string> fields;
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) return fields;
  // The program's own required fields have their own lines in the report.
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    if (!row.Internal && !row.Required && row.Displayed && row.Editable)
      fields.push_back(row.FieldName + "=" + row.ShortDescription);
  return fields;
}

void Build_Borehole_Summary(const std::vector<std::string>& optional_fields, std::vector<std::string>& lines) {
  using namespace borehole_summary_detail;
  lines.clear();
  const int bh_id = dm->current_log();
  TDbQuery location(dm->ADOConnection1);
  location.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :b");
  location.ParamByName("b").Value = TDbValue::Integer(bh_id);
  location.Open();
  // Covers both no current borehole and a key without a Location row. The message becomes the
  // whole body of the report, and Borehole_Summary_Report still saves it and returns true.
  if (bh_id <= 0 || location.Eof()) {
    lines.emplace_back("The database is empty, nothing to report.");
    return;
  }
  lines.push_back(Padded("Key Value") + Format_Text("%d", bh_id));
  lines.push_back(Padded("Status") + (location.FieldByName("Enabled").AsBoolean() ? "Enabled" : "Disabled"));
  lines.push_back(Padded("Well Name") + location.FieldByName("Name").AsString());
  lines.emplace_back();

  double factor = 1;
  std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(factor, bh_id, -1);
  // Without a path there is no geometry to print, so the lines end after the identity block and
  // the table sections are not reached.
  if (!path) return;
  const TWormRec collar = path->Origin();
  lines.emplace_back("Collar Location");
  lines.emplace_back();
  lines.push_back(Padded("   X (Easting)") + F14(collar.x));
  lines.push_back(Padded("   Y (Northing)") + F14(collar.y));
  lines.push_back(Padded("   Z (Elevation)") + F14(collar.z));
  // The collar lies above the path's origin by the stickup: an origin at 100 with a stickup of 1.5
  // gives 101.5.
  lines.push_back(Padded("   Collar Elevation") + F14(collar.z + path->Stickup()));
  lines.emplace_back();
  lines.push_back(Padded("Total Depth") + F14(path->TD()));
  lines.emplace_back();
  // Picked here but printed further down with bearing and inclination. It points to string
  // literals, so it stays valid.
  const char* orientation = path->Orientation() == otVertical   ? "Vertical"
                            : path->Orientation() == otInclined ? "Inclined"
                                                                : "Deviated";
  TWormRec end{};
  path->Depth_To_XYZ(path->TD(), end);
  xyz_type low{}, high{};
  path->Get_XYZ_Min(low);
  path->Get_XYZ_Max(high);
  lines.emplace_back("   Coordinates at TD");
  lines.push_back(Padded("      X (Easting)") + F14(end.x));
  lines.push_back(Padded("      Y (Northing)") + F14(end.y));
  lines.push_back(Padded("      Z (Elevation)") + F14(end.z));
  lines.emplace_back();
  lines.emplace_back("Symbol");
  lines.emplace_back();
  lines.push_back(Padded("   Number") + Format_Text("%d", static_cast<long long>(location.FieldByName("SymbolTypeId").AsInteger())));
  lines.push_back(Padded("   Color") + Format_Text("%d", static_cast<long long>(location.FieldByName("Color").AsInteger())));
  lines.emplace_back();
  lines.emplace_back("Optional Fields");
  lines.emplace_back();
  for (const std::string& entry : optional_fields) {
    // Splits at the first "=", so a description may itself contain one. "Permit=Permit No" looks
    // up the column Permit and prints the label "Permit No". An entry without "=" serves as both
    // name and label.
    const std::size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq), description = eq == std::string::npos ? name : entry.substr(eq + 1);
    const TDbField* field = location.FindField(name);
    // A field that the dictionary lists but the Location table lacks is left out without a
    // message.
    if (!field) continue;
    // Not sent through Format_Field_Value: here a null float is blank instead of "undefined", six
    // decimals are kept, and a name starting with "Depth" is not converted.
    const std::string value = field->DataType() == TDbFieldType::ftFloat
                                  ? (field->IsNull() ? std::string() : F14(field->AsFloat()))
                                  : field->AsString();
    lines.push_back(Padded("   " + description) + value);
  }
  lines.emplace_back();
  lines.push_back(Padded("Orientation") + orientation);
  lines.emplace_back();
  lines.push_back(Padded("   Bearing") + Format_Text("%6.2f", collar.Azimuth));
  lines.push_back(Padded("   Inclination") + Format_Text("%6.2f", collar.Inclination));
  lines.emplace_back();
  lines.emplace_back("Coordinate Range");
  lines.emplace_back();
  Add_Range(lines, low, high);
  lines.push_back(Padded("Resolution") + "n/a");
  lines.emplace_back();
  lines.emplace_back("Project Coordinates");
  lines.emplace_back();
  Add_Range(lines, xyz_type{Outfo->X_Min, Outfo->Y_Min, Outfo->Z_Min}, xyz_type{Outfo->X_Max, Outfo->Y_Max, Outfo->Z_Max});

  Add_Table_Section(lines, Survey, bh_id);
  Add_Table_Section(lines, Lithology, bh_id);
  Add_Table_Section(lines, Stratigraphy, bh_id);
  // The first query returns eight columns, which selects the two-depth branch of
  // Add_Track_Section. The second keeps Name first and the value last, as that function expects.
  Add_Track_Section(
      lines, "I-Data (e.g. Geochemistry)",
      "SELECT [Name], Count(*) AS [Population],  Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue, Min([Depth1]) AS "
      "MinOfD1, Max([Depth1]) AS MaxOfD1, Min([Depth2]) AS MinOfD2, Max([Depth2]) AS MaxOfD2  FROM [Interval] t1 INNER "
      "JOIN [IntervalType] t2 ON t1.[IntervalTypeId]=t2.[IntervalTypeId]  WHERE [BhId] = %d  GROUP BY [Name] ORDER BY 1",
      "SELECT [Name], [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Value] AS Magnitude  FROM [Interval] t1 "
      "INNER JOIN [IntervalType] t2 ON t1.[IntervalTypeId]=t2.[IntervalTypeId]  WHERE [BhId] = %d  ORDER BY 1, 2, 3",
      bh_id);
  // Here the rows of a track are sorted by date before depth, so all samples of one date stand
  // together.
  Add_Track_Section(
      lines, "T-Data (e.g. Time-based Geochemistry)",
      "SELECT [Name], Count(*) AS Population,  Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue, Min([Depth1]) AS "
      "MinOfD1, Max([Depth1]) AS MaxOfD1, Min([Depth2]) AS MinOfD2, Max([Depth2]) AS MaxOfD2, Min([SampleDate]) AS "
      "MinOfT, Max([SampleDate]) AS MaxOfT  FROM [TmInterval] t1 INNER JOIN [TmIntervalType] t2 ON "
      "t1.[TmIntervalTypeId]=t2.[TmIntervalTypeId]  WHERE [BhId] = %d  GROUP BY [Name] ORDER BY 1",
      "SELECT [Name], [SampleDate], [Depth1] AS [Depth at Top], [Depth2] AS [Depth at Base], [Value] AS Magnitude  FROM "
      "[TmInterval] t1 INNER JOIN [TmIntervalType] t2 ON t1.[TmIntervalTypeId]=t2.[TmIntervalTypeId]  WHERE [BhId] = %d "
      " ORDER BY 1, 2, 3, 4",
      bh_id);
  // Keep this summary at six columns; that number marks it as a point table.
  Add_Track_Section(
      lines, "P-Data (e.g. Geophysics)",
      "SELECT [Name], Count(*) AS Population,  Min([Value]) AS MinOfValue, Max([Value]) AS MaxOfValue, Min([Depth]) AS "
      "MinOfD, Max([Depth]) AS MaxOfD  FROM [Point] t1 INNER JOIN [PointType] t2 ON t1.[PointTypeId]=t2.[PointTypeId]  "
      "WHERE [BhId] = %d  GROUP BY [Name] ORDER BY 1",
      "SELECT [Name], [Depth], [Value] as Magnitude  FROM [Point] t1 INNER JOIN [PointType] t2 ON "
      "t1.[PointTypeId]=t2.[PointTypeId]  WHERE [BhId] = %d  ORDER BY 1, 2",
      bh_id);
  for (const TTableSection& section : Later_Sections) Add_Table_Section(lines, section, bh_id);
  lines.emplace_back();
  lines.push_back(Pad_With_Dot_Leader("", Label_Width));
}

// Returns false only when no project is open. An exception raised while saving is not caught here
// and goes on to the caller.
bool Borehole_Summary_Report(const std::string& version_text, const std::string& report_file) {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  std::vector<std::string> lines;
  Build_Borehole_Summary(Borehole_Summary_Optional_Fields(), lines);
  lines.push_back(version_text);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(report_file, text);
  return true;
}
