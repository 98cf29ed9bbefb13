/*
 * Writes the boreholes of the open project database as KML for Google Earth, in two forms: a map
 * of placemarks with balloons and path traces, and strat logs drawn as vertical tubes. Both
 * writers emit through the base class kml_writer_object, and their Process methods step through
 * the boreholes, ending in Finalize on success and in Abort before each false return. The rows
 * come from the shared database module dm, whose layer queries are refreshed for one borehole at a
 * time, so a result must be used up before the same query is refreshed again. Heights and depths
 * change units on the way: the map converts for the balloon text, the strat logs convert to metres
 * for drawing.
 */
#include "kml/ge_boreholes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "coords/units.h"
#include "core/date_time.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "core/format_settings.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_lines.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/worm.h"
#include "kml/ge_perimeter.h"
#include "platform/errors/ov_error.h"

namespace fs = std::filesystem;

namespace {

// Reports the error itself, so a caller only has to abort and return false. Everything below uses
// dm without a further null test and relies on this check having passed.
bool database_open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// One line of a balloon: encoded, then a line break.
void balloon_line(std::string& text, const std::string& line) { text += Kml_Escape(line) + "<br/>"; }

std::string depth_text(double value) { return Real_To_Text(1, value); }

// "top - base (thickness)" of an interval whose depths may be missing.
template <typename TRow>
std::string interval_text(TRow& row) {
  // The 0 for a missing depth is a filler that is not printed: with only a top, the text reads
  // "top - ? (?)". The thickness is taken after Compute_Z, so it is in the same terms as the two
  // depths shown, and fabs keeps it positive whichever way the depths run.
  const bool has_top = !row.FieldByName("Depth1").IsNull(), has_base = !row.FieldByName("Depth2").IsNull();
  const double top = has_top ? dm->Compute_Z(row.FieldByName("Depth1").AsFloat()) : 0;
  const double base = has_base ? dm->Compute_Z(row.FieldByName("Depth2").AsFloat()) : 0;
  return (has_top ? depth_text(top) : "?") + " - " + (has_base ? depth_text(base) : "?") + " (" +
         (has_top && has_base ? depth_text(std::fabs(base - top)) : "?") + ")";
}

// The field's caption in the data dictionary, else its name.
std::string display_name(const std::string& field) {
  // Locate moves the dictionary's own cursor, and the caption is read from the row it lands on. A
  // field that is not found, or whose caption is empty, falls through to the plain name.
  if (dmDict && dmDict->cdField.Locate("FieldName", {TDbValue::Text(field)}, {true, false}))
    if (const std::string caption = dmDict->cdField.FieldByName("ShortDesc").AsString(); !caption.empty())
      return caption;
  return field;
}

std::string field_text(const TDbField& field) {
  switch (field.DataType()) {
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD: return Real_To_Text(2, field.AsFloat());
    case TDbFieldType::ftInteger: return std::to_string(field.AsInteger());
    default: return field.AsString();
  }
}

// The rows of one of the database module's layer queries for a borehole.
TDbQuery& layer_rows(TDbQuery& query, std::int32_t bh_id) {
  // The reference returned is the module's own query, not a copy: refreshing it for another
  // borehole replaces the rows a caller is still reading.
  dm->RefreshDataset(query, bh_id);
  return query;
}

}  // namespace

// --- Borehole map ------------------------------------------------------------------------------

TGeBoreMapOptions Ge_Simple_Bore_Map_Options(bool include_labels, const TUnitz& project) {
  TGeBoreMapOptions o;
  o.Include_Labels = include_labels;
  o.Project = project;
  return o;
}

TGE_BoreMap::TGE_BoreMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGeBoreMapOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

// Builds the balloon as an HTML string and writes nothing to the KML itself. Text passes through
// Kml_Escape while the tags are added raw, so new content should go through balloon_line.
// Elevation and total depth are expected in the project's units already; Process converts them.
std::string TGE_BoreMap::Balloon_Text(std::int32_t bh_id, double longitude, double latitude, double elevation,
                                      double total_depth) {
  std::string text;
  balloon_line(text, "Longitude: " + Real_To_Text(6, longitude));
  balloon_line(text, "Latitude: " + Real_To_Text(6, latitude));
  balloon_line(text, "Elevation: " + Real_To_Text(1, elevation));
  balloon_line(text, "Total Depth: " + Real_To_Text(1, total_depth));
  if (o.Include_Optionals) {
    text += "<hr>";
    std::vector<std::string> fields;
    if (dmDict) dmDict->ListLocationFields(&fields, false);
    // Without a location record only the optional fields are left out; the sections after them are
    // still built.
    if (const std::unique_ptr<TDbQuery> location = dm->load_index(bh_id))
      for (const std::string& name : fields) {
        if (Sql_Same_Name(name, "Enabled")) continue;
        // The dictionary may list a field that the location record lacks, hence FindField and its
        // null test. Empty fields get no line.
        const TDbField* field = location->FindField(name);
        if (!field || field->IsNull()) continue;
        balloon_line(text, display_name(name) + ": " + field_text(*field));
      }
  }
  if (o.Include_Lithology) {
    text += "<hr>";
    balloon_line(text, "Lithology: Top - Base (Thickness)");
    TDbQuery& rows = layer_rows(dm->qLithValues, bh_id);
    for (rows.First(); !rows.Eof(); rows.Next())
      balloon_line(text, interval_text(rows) + ": " + rows.FieldByName("Name").AsString());
  }
  if (o.Include_Stratigraphy) {
    text += "<hr>";
    balloon_line(text, "Stratigraphy: Top - Base (Thickness)");
    TDbQuery& rows = layer_rows(dm->qStratValues, bh_id);
    for (rows.First(); !rows.Eof(); rows.Next())
      balloon_line(text, interval_text(rows) + ": " + rows.FieldByName("Name").AsString());
  }
  if (o.Include_Aquifers) {
    text += "<hr>";
    balloon_line(text, "Water Levels: Top - Base (Thickness)");
    TDbQuery& rows = layer_rows(dm->qAquiferValues, bh_id);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const TDbField& date = rows.FieldByName("SampleDate");
      const std::string when = date.IsNull() ? "?" : Date_To_Short_Text(date.AsDateTime(), Local_Format_Settings());
      balloon_line(text, when + ": " + interval_text(rows));
    }
  }
  if (o.Include_Comments) {
    TDbQuery comments(dm->ADOConnection1);
    // The statement is adjusted to the database provider before it is set, and the borehole id
    // goes in as a parameter.
    comments.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [Comments] FROM [Location] WHERE [BhId] = :b"));
    comments.ParamByName("b").Value = TDbValue::Integer(bh_id);
    comments.Open();
    const std::string notes = comments.Eof() ? std::string() : comments.Fields(0).AsString();
    TText_Lines lines{notes};
    std::string_view line;
    // The rule is added with the first line delivered, so a comment that yields no lines leaves no
    // stray separator in the balloon.
    bool first = true;
    while (lines.next(line)) {
      if (first) text += "<hr>";
      first = false;
      balloon_line(text, std::string(line));
    }
  }
  if (o.Include_Images) {
    text += "<hr>";
    balloon_line(text, "Images:");
    TDbQuery& rows = layer_rows(dm->qBitmapValues, bh_id);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      std::string stored = rows.FieldByName("Filename").AsString();
      // Stored names may hold Windows separators, which other platforms would take as part of the
      // file name.
      std::replace(stored.begin(), stored.end(), '\\', '/');
      // A relative name is resolved against the project folder, while an absolute one replaces it,
      // as the path operator does. Normalising works on the text alone: "maps/../a.png" becomes
      // "a.png" under the folder.
      const std::string path = (fs::path(o.Project_Folder) / stored).lexically_normal().string();
      // With an error code the file test returns false instead of throwing, so an unreadable path
      // ends as a line in the balloon and the export goes on.
      std::error_code error;
      if (!stored.empty() && fs::is_regular_file(path, error))
        // A local file as a file URL: the balloon shows the picture itself.
        text += "<img src= \"file://" + Kml_Escape(path) + "\" Width=" + std::to_string(o.Image_Width) + ">";
      else
        balloon_line(text, "Unable to locate image: " + path);
    }
  }
  return text;
}

// Draws the hole's course as seen from above: positions are turned into longitude and latitude,
// heights are 0 and the line is clamped to the ground. ECancelledXYZCalc is not caught here but in
// Process.
void TGE_BoreMap::path_trace(std::int32_t bh_id, const std::string& name) {
  double z_conversion = 1;
  const std::unique_ptr<TWorm> worm = dm->GetAnOutputWorm(z_conversion, bh_id, -1);
  // A path that could not be made (a collar without a position) has been
  // reported by the database module; a vertical hole has no trace.
  if (!worm || worm->Orientation() == otVertical) return;
  const auto geo = [this](const TWormRec& r) { return Ge_Project_To_Lon_Lat(o.Project, r.x, r.y, 0); };
  TWormRec bottom{};
  // The position at total depth serves twice, as the end of the trace and as the place of the
  // bottom symbol.
  worm->Depth_To_XYZ(worm->TD(), bottom);
  const xyz_type td = geo(bottom);
  // An inclined hole is straight, so collar and bottom are enough; other paths need their points
  // in between.
  if (worm->Orientation() == otInclined) {
    const xyz_type collar = geo(worm->Origin());
    line(name + " Log Trace", collar.X, collar.Y, 0, td.X, td.Y, 0, o.Path_Color, 100, o.Path_Thickness,
         Kml_Clamp_To_Ground, false);
  } else {
    TKmlPoints points;
    // The resampled path runs a step past the total depth: the trace ends
    // at the bottom of the hole instead of doubling back to it.
    for (int k = 0; k < worm->WormCount(); ++k)
      if (const TWormRec record = worm->WormRec(k); record.Depth < worm->TD()) points.push_back(geo(record));
    // The strict comparison also drops a record exactly at total depth, so this point is not
    // doubled. With a total depth of 100 and records at 0, 40, 80, 100 and 120, the trace gets 0,
    // 40, 80 and then this point.
    points.push_back(td);
    polyline(name + " Log Trace", points, true, o.Path_Color, 100, o.Path_Thickness, false, clWhite, 100,
             Kml_Clamp_To_Ground, false, true);
  }
  if (!o.Include_TD_Symbol) return;
  say("<Placemark>");
  set_name(name + " TD Symbol");
  say("<Style>");
  // Label size 0 keeps the name from being drawn on the map, though the placemark still carries
  // it.
  set_label_style(o.Label_Color, 100, 0);
  set_icon_style(true, clWhite, 100, o.TD_Symbol_Scale, 0, o.TD_Symbol);
  say("</Style>");
  set_point(false, Kml_Clamp_To_Ground, td.X, td.Y, 0);
  say("</Placemark>");
}

bool TGE_BoreMap::Process() {
  if (!database_open()) {
    Abort();
    return false;
  }
  Zardoz_Show_Line("Scanning logs ...");
  const std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData_dd(-1);
  const int total = boreholes->RecordCount();
  // Positions come in metres; the project may count in feet.
  const bool feet = o.Project.Z_Units == Linear_Feet;
  int done = 0;
  for (boreholes->First(); !boreholes->Eof(); boreholes->Next()) {
    std::int32_t icon_number = static_cast<std::int32_t>(boreholes->FieldByName("GEIcon").AsInteger());
    // Zero stands for no icon chosen and falls back to icon 1.
    if (icon_number == 0) icon_number = 1;
    std::string name = boreholes->FieldByName("Name").AsString();
    if (name.empty()) name = "ERROR: Missing Borehole Name";
    const std::int32_t bh_id = static_cast<std::int32_t>(boreholes->FieldByName("BhId").AsInteger());
    const double longitude = boreholes->FieldByName("ProjectX").AsFloat();
    const double latitude = boreholes->FieldByName("ProjectY").AsFloat();
    double elevation = boreholes->FieldByName("ProjectZ").AsFloat();
    double total_depth = boreholes->FieldByName("ProjectTD").AsFloat();
    // Only the two vertical values are converted, for example 100 m to about 328.1 ft; longitude
    // and latitude stay as they are.
    if (feet) {
      elevation = Convert_Unit_Value(Linear_Meters, Linear_Feet, elevation);
      total_depth = Convert_Unit_Value(Linear_Meters, Linear_Feet, total_depth);
    }
    const std::string balloon = o.Balloon ? Balloon_Text(bh_id, longitude, latitude, elevation, total_depth) : "";
    say("<Placemark>");
    if (o.Include_Labels) set_name(name);
    set_description(balloon);
    say("<Style>");
    set_balloon_style(clWhite, static_cast<TColor>(255), 3);
    set_label_style(o.Label_Color, 100, o.Label_Size);
    set_icon_style(false, clWhite, 100, o.Symbol_Size, 0, icon_number);
    say("</Style>");
    // Clamped to the ground, the placemark ignores its altitude, so the unit of elevation matters
    // only in the balloon.
    set_point(false, Kml_Clamp_To_Ground, longitude, latitude, elevation);
    say("</Placemark>");
    // The trace writes elements of its own and placemarks cannot nest, so it has to follow the
    // closing tag above. A cancelled path calculation ends the export just like the cancel test
    // below; other exceptions pass through.
    try {
      if (o.Include_Paths) path_trace(bh_id, name);
    } catch (const ECancelledXYZCalc&) {
      Abort();
      return false;
    }
    Zardoz_Progress(++done, total);
    if (Zardoz_Cancelled) {
      Abort();
      return false;
    }
  }
  if (done == 0) {
    Zardoz_Error("The project has no enabled borehole with a position to show in Google Earth.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

// --- Strat logs ----------------------------------------------------------------------------------

TGeStratLogOptions Ge_Simple_Strat_Log_Options(double project_z_min, double project_z_max) {
  TGeStratLogOptions o;
  o.Project_Z_Min = project_z_min;
  o.Project_Z_Max = project_z_max;
  return o;
}

// With the automatic offset, the project's lowest level lands on its highest, and exaggeration
// stretches upwards from there. For a range of 100 to 500, exaggeration 10 and no vertical offset,
// z = 150 gives (150 - 100) * 10 + 500 = 1000; without the automatic offset it gives 1500. The
// range must be in metres like z_metres.
double Ge_Strat_Log_Height(const TGeStratLogOptions& o, double z_metres) {
  const double raised =
      o.Auto_Offset ? (z_metres - o.Project_Z_Min) * o.Exaggeration + o.Project_Z_Max : z_metres * o.Exaggeration;
  // Added after the exaggeration, so the offset is not stretched with it.
  return raised + o.Vertical_Offset;
}

TGE_StratLogs::TGE_StratLogs(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGeStratLogOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

// Returns false before anything is written when the borehole has no record or no stratigraphy
// rows. True means its folder was written, even if intervals in it were skipped.
bool TGE_StratLogs::draw_borehole(std::int32_t bh_id) {
  const std::unique_ptr<TClientDataSet> record = dm->BoreHoleData_dd(bh_id);
  if (record->Eof()) return false;
  const std::string name = record->FieldByName("Name").AsString();
  Zardoz_Show_Line("Processing " + name + " ...");
  // Rows are read whole first: the unit look-ups below use the same module.
  struct TStratRow {
    // The flags keep a missing depth apart from a real depth of 0.
    bool has_top, has_base;
    double top, base;
    std::int32_t type;
    std::string unit;
  };
  std::vector<TStratRow> rows;
  {
    TDbQuery& q = layer_rows(dm->qStratValues, bh_id);
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back({!q.FieldByName("Depth1").IsNull(), !q.FieldByName("Depth2").IsNull(),
                      q.FieldByName("Depth1").AsFloat(), q.FieldByName("Depth2").AsFloat(),
                      static_cast<std::int32_t>(q.FieldByName("StratTypeId").AsInteger()),
                      q.FieldByName("Name").AsString()});
  }
  if (rows.empty()) return false;
  const double longitude = record->FieldByName("ProjectX").AsFloat();
  const double latitude = record->FieldByName("ProjectY").AsFloat();
  // Elevations and depths as the database holds them, made metres here.
  const TOV_Units units = dm->ZUnits();
  const auto metres = [units](double v) {
    return units == Linear_Meters ? v : Convert_Unit_Value(units, Linear_Meters, v);
  };
  const double elevation = record->FieldByName("Elevation").AsFloat();
  const double total_depth = record->FieldByName("TotalDepth").AsFloat();
  // Takes a level in database units: conversion to metres comes first, then exaggeration and
  // offsets.
  const auto height = [&](double z) { return Ge_Strat_Log_Height(o, metres(z)); };
  start_folder(name);
  if (o.Plot_Titles || o.Plot_Symbols) {
    std::int32_t symbol = static_cast<std::int32_t>(record->FieldByName("GEIcon").AsInteger());
    if (symbol == 0) symbol = 1;
    say("<Placemark>");
    // One placemark carries both title and symbol, so whichever is switched off is blanked here:
    // an empty name, or icon number -1.
    set_name(o.Plot_Titles ? name : "");
    say("<Style>");
    set_balloon_style(clWhite, static_cast<TColor>(255), 3);
    set_label_style(clWhite, 100, o.Label_Scale);
    set_icon_style(false, clWhite, 100, o.Symbol_Scale, 0, o.Plot_Symbols ? symbol : -1);
    say("</Style>");
    // The title offset is added to the finished height, so it is neither exaggerated nor
    // converted.
    set_point(true, Kml_Absolute, longitude, latitude, height(elevation) + o.Title_Offset);
    say("</Placemark>");
  }
  // The connector runs from the collar's drawn height down to absolute height 0.
  if (o.Plot_Connectors)
    line("Axis", longitude, latitude, height(elevation), longitude, latitude, 0, o.Connector_Color, 100,
         o.Connector_Thickness, Kml_Absolute, false);
  for (const TStratRow& row : rows) {
    if (!row.has_top && !row.has_base) continue;
    // A missing top counts as the surface and a missing base as the bottom of the hole: with a
    // total depth of 80 and only a top of 55, the tube spans 55 to 80.
    const double top = row.has_top ? row.top : 0;
    const double base = row.has_base ? row.base : total_depth;
    // This call also loads the unit's row into qStratTypeValues, from which fill and colour are
    // read below. An unknown unit is reported and costs only its own interval.
    if (!dm->load_strat_unit(row.type)) {
      Report_Run_Information("The stratigraphic unit \"" + row.unit + "\" is not in the StratType table.");
      continue;
    }
    TDbQuery& unit = dm->qStratTypeValues;
    // The fill percentage scales the radius unless it is fixed: 200 at 50 percent gives 100.
    const double radius =
        o.Fixed_Radius ? o.Radius : o.Radius * unit.FieldByName("FillPercent").AsFloat() * 0.01;
    // Depths count downwards from the collar: at elevation 300, an interval from 20 to 50 lies
    // between levels 280 and 250 before scaling.
    const double z1 = height(elevation - top), z2 = height(elevation - base);
    // Intervals without drawable thickness are left out; the test is on the final heights, after
    // exaggeration.
    if (std::fabs(z1 - z2) <= 1E-5) continue;
    tube(row.unit, longitude, latitude, z1, radius, longitude, latitude, z2, radius,
         static_cast<TColor>(unit.FieldByName("Background").AsInteger()), true, Kml_Absolute, false, "", clWhite, 1,
         0, 0, 0, 100);
  }
  close_folder();
  return true;
}

bool TGE_StratLogs::Process() {
  if (!database_open()) {
    Abort();
    return false;
  }
  bool drawn = false;
  if (o.All_Boreholes) {
    const std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData_dd(-1);
    Zardoz_Show_Line("Processing all boreholes ...");
    const int total = boreholes->RecordCount();
    int done = 0;
    for (boreholes->First(); !boreholes->Eof(); boreholes->Next()) {
      // One borehole drawn is enough for success; those without stratigraphy are passed over
      // without a message.
      if (draw_borehole(static_cast<std::int32_t>(boreholes->FieldByName("BhId").AsInteger()))) drawn = true;
      Zardoz_Progress(++done, total);
      if (Zardoz_Cancelled) {
        Abort();
        return false;
      }
    }
  } else {
    Zardoz_Show_Line("Processing single borehole ...");
    // Single mode draws the module's current borehole.
    drawn = draw_borehole(dm->current_log());
  }
  if (!drawn) {
    Zardoz_Error(o.All_Boreholes ? "No enabled borehole of the project has stratigraphy to show in Google Earth."
                                 : "The current borehole has no stratigraphy to show in Google Earth.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}
