/*
 * Exports one kind of borehole data per class from the project database to a 3D shapefile. An
 * Export function builds the object, whose constructor declares the attribute fields, and calls
 * Process. Process creates the writer, walks the enabled boreholes and hands each one's rows to
 * Process_Borehole, which asks the kind for its filters and attribute values and works out the
 * geometry itself. Values reach the writer as a plain list without names, so their order must
 * match the order in which the fields were declared.
 */
#include "borehole_outputs/borehole_shapefiles.h"

#include <cstdio>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/extraction/time_filter.h"
#include "core/db/db_query.h"

namespace borehole_shapefiles_detail {

// The track's name from its type table; empty when the project has no such
// track.
std::string Track_Name(const std::string& type_table, std::int32_t track) {
  TDbQuery q(dm->ADOConnection1);
  // The key column is built from the table's name: IntervalType is searched by IntervalTypeId.
  // This works only for type tables that follow that pattern. A table name cannot be a query
  // parameter, so it is joined into the text, while the track is bound.
  q.SetSQL("SELECT [Name] FROM [" + type_table + "] WHERE [" + type_table + "Id] = :t");
  q.ParamByName("t").Value = TDbValue::Integer(track);
  q.Open();
  return q.Eof() ? std::string() : q.Fields(0).AsString();
}

// Fills name for the caller, which writes it into every record. The option text serves only the
// message.
bool Known_Track(const std::string& type_table, std::int32_t track, const std::string& option, std::string& name) {
  name = Track_Name(type_table, track);
  // An empty name is how Track_Name reports a missing track, so a track stored with an empty name
  // is refused as well.
  if (!name.empty()) return true;
  Zardoz_Error(Format_Text("The track %d (%s) is not a track of the project; no shapefile was written.", track,
                           option.c_str()));
  return false;
}

// A missing number stays blank in the table: 0 would read as a measured
// density, value or angle of 0.
TShapeValue Number(TDbQuery& row, const char* field) {
  const TDbField& f = row.FieldByName(field);
  return f.IsNull() ? TShapeValue{} : TShapeValue::Of(f.AsFloat());
}
std::string Text(TDbQuery& row, const char* field) { return row.FieldByName(field).AsString(); }

}  // namespace borehole_shapefiles_detail

// --- TBoreHole2Shp ---------------------------------------------------------------------

TBoreHole2Shp::TBoreHole2Shp(bool interval_rows, bool lines, double null_value)
    : ShapeType(interval_rows && lines ? shpPolylineZ : shpPointZ),
      Null_Value(null_value),
      m_intervals(interval_rows) {
  // A constructor cannot return a failure, and the methods below use dm without testing it, so a
  // closed project has to stop the object from being made.
  if (!dm || !dm->Connected()) throw EOvError("No project database is open.");
  // The stored sample offsets must be those of the current paths.
  dm->CheckXYZValues(false);
}

TBoreHole2Shp::~TBoreHole2Shp() = default;

// Opens nothing yet: it adds the shared depth and coordinate fields and keeps the name for
// Process. Each kind must call it after adding its own fields, because Process_Borehole appends
// the shared values behind those of Attributes.
void TBoreHole2Shp::Open_Shape_File(const std::string& shape_name) {
  if (m_intervals) {
    Fields.AddFieldRecord(true, "DEPTH1", 'N', 12, 6);
    Fields.AddFieldRecord(true, "DEPTH2", 'N', 12, 6);
    for (const char* name : {"X1", "Y1", "Z1", "X2", "Y2", "Z2"}) Fields.AddFieldRecord(true, name, 'N', 18, 6);
  } else {
    Fields.AddFieldRecord(true, "DEPTH", 'N', 12, 6);
    for (const char* name : {"X", "Y", "Z"}) Fields.AddFieldRecord(true, name, 'N', 18, 6);
  }
  m_shape_name = shape_name;
}

TShapeValue TBoreHole2Shp::Date_Value(TDbQuery& row, const std::string& field) {
  const TDbField& f = row.FieldByName(field);
  // A missing date becomes an empty value, so the record does not show an invented day.
  if (f.IsNull()) return TShapeValue{};
  return TShapeValue::OfDate(f.AsDateTime());
}

bool TBoreHole2Shp::Process() {
  // The writer removes the files of an earlier run: it is created only once
  // the run can go ahead (the track kinds check their track first).
  ShapeFile = std::make_unique<TShapeFile>(m_shape_name, Fields, ShapeType);
  TDbQuery boreholes(dm->ADOConnection1);
  boreholes.SetSQL("SELECT * FROM [Location] WHERE [Enabled] = :e ORDER BY [BhId]");
  boreholes.ParamByName("e").Value = TDbValue::Boolean(true);
  boreholes.Open();
  const int total = boreholes.RecordCount();
  int done = 0;
  TDbQuery rows(dm->ADOConnection1);
  // The query text is set once for the run; only the parameter :b changes from borehole to
  // borehole.
  rows.SetSQL(dm->ProviderSupp().AdjustQueryString(Rows_SQL()));
  for (; !boreholes.Eof(); boreholes.Next()) {
    // The kinds' Attributes read bhName, so it must be set before the rows are processed.
    bhName = boreholes.FieldByName("Name").AsString();
    bhId = static_cast<std::int32_t>(boreholes.FieldByName("BhId").AsInteger());
    Zardoz_Show_Line("Creating \"" + bhName + "\" log diagram ...");
    double td = 0, collar_elevation = 0;
    // Positions are built on m_collar alone, whose Z is the ground elevation, and not on the
    // collar_elevation returned beside it.
    if (dm->Compute_Collar(boreholes, m_collar, td, collar_elevation)) {
      // From the second borehole on, the query may still be open on the previous one's rows. It is
      // closed before the parameter changes and opened again to run with the new id.
      rows.Close();
      rows.ParamByName("b").Value = TDbValue::Integer(bhId);
      rows.Open();
      Process_Borehole(rows);
    } else {
      Zardoz_Show_Line("The collar of \"" + bhName + "\" could not be converted; the borehole is left out.");
    }
    // Boreholes left out count too, so the progress still reaches the total.
    Zardoz_Progress(++done, total);
    // Tested only between boreholes, so the rows of the current one are finished first. A
    // cancelled run then closes its files normally and returns true with the boreholes written so
    // far.
    if (Zardoz_Cancelled) break;
  }
  ShapeFile->CloseShapeFiles();
  return true;
}

// Makes at most one shape with its record from each row. Point kinds finish in the first branch;
// interval kinds go on to work out two ends and a middle.
void TBoreHole2Shp::Process_Borehole(TDbQuery& rows) {
  const bool lines = ShapeType == shpPolylineZ;
  for (; !rows.Eof(); rows.Next()) {
    if (!m_intervals) {
      // The depth is tested first because a point without one has no place along the borehole.
      if (rows.FieldByName("Depth").IsNull() || !Row_Passes(rows)) continue;
      // Stored X, Y and Z are offsets from the borehole's ground point. Each goes through
      // Compute_Z, X and Y included, before it is added, since the collar is already in output
      // units. With a collar X of 1000 and a converted offset of 2.5, the point lies at 1002.5.
      const xyz_type p{m_collar.X + dm->Compute_Z(rows.FieldByName("X").AsFloat()),
                       m_collar.Y + dm->Compute_Z(rows.FieldByName("Y").AsFloat()),
                       dm->Compute_Z(rows.FieldByName("Z").AsFloat()) + m_collar.Z};
      std::vector<TShapeValue> values = Attributes(rows);
      const double depth = dm->Compute_Z(rows.FieldByName("Depth").AsFloat());
      for (const double v : {depth, p.X, p.Y, p.Z}) values.push_back(TShapeValue::Of(v));
      // The measure of a place along a borehole is its depth there; the
      // elevation is the point's Z already.
      ShapeFile->WritePointZ(p.X, p.Y, p.Z, depth, values);
      continue;
    }
    const bool has_top = !rows.FieldByName("Depth1").IsNull(), has_base = !rows.FieldByName("Depth2").IsNull();
    if (!has_top && !has_base) continue;
    // A line needs both ends. With points, an interval with one end is still written, placed at
    // the end it has.
    if (lines && !(has_top && has_base)) continue;
    if (!Row_Passes(rows)) continue;
    struct TEnd {
      double depth, x, y, z;
    };
    // Reads the columns numbered k, so 1 gives Depth1, X1, Y1 and Z1. A missing end is not read at
    // all; its depth and all three coordinates become Null_Value.
    auto end = [&](bool present, int k) {
      if (!present) return TEnd{Null_Value, Null_Value, Null_Value, Null_Value};
      const std::string n = std::to_string(k);
      return TEnd{dm->Compute_Z(rows.FieldByName("Depth" + n).AsFloat()),
                  m_collar.X + dm->Compute_Z(rows.FieldByName("X" + n).AsFloat()),
                  m_collar.Y + dm->Compute_Z(rows.FieldByName("Y" + n).AsFloat()),
                  dm->Compute_Z(rows.FieldByName("Z" + n).AsFloat()) + m_collar.Z};
    };
    const TEnd top = end(has_top, 1), base = end(has_base, 2);
    // Averages only when both ends exist, as Null_Value must not enter the geometry. Elevations
    // 100 and 80 give 90; with the top missing and a null value of -999, averaging would give
    // -459.5 where the base's 80 is used.
    const xyz_type middle = !has_top    ? xyz_type{base.x, base.y, base.z}
                            : !has_base ? xyz_type{top.x, top.y, top.z}
                                        : xyz_type{(top.x + base.x) / 2, (top.y + base.y) / 2, (top.z + base.z) / 2};
    // This filter needs the finished middle, so it comes after the geometry, while Row_Passes
    // needs only the row and comes before it.
    if (!Shape_Passes(middle)) continue;
    std::vector<TShapeValue> values = Attributes(rows);
    // Same order as the fields in Open_Shape_File: both depths, then X, Y, Z of the top and of the
    // base. A missing end shows here as Null_Value although the shape itself sits at the other
    // end.
    for (const double v : {top.depth, base.depth, top.x, top.y, top.z, base.x, base.y, base.z})
      values.push_back(TShapeValue::Of(v));
    const double middle_depth = !has_top ? base.depth : !has_base ? top.depth : (top.depth + base.depth) / 2;
    if (lines) {
      // The three arrays run in parallel: index 0 is the top, 1 the middle, 2 the base. The middle
      // vertex is the midpoint of the straight line between the ends, so the shape does not bend
      // with a curved borehole.
      const xy_type points[3] = {{top.x, top.y}, {middle.X, middle.Y}, {base.x, base.y}};
      const double z[3] = {top.z, middle.Z, base.z};
      const double depths[3] = {top.depth, middle_depth, base.depth};
      ShapeFile->WritePolyZShape(13, points, z, 3, values, depths);
    } else {
      ShapeFile->WritePointZ(middle.X, middle.Y, middle.Z, middle_depth, values);
    }
  }
}

// --- The kinds -----------------------------------------------------------------------------

TStrat2Shape::TStrat2Shape(const std::string& shape_name, bool lines, double null_value)
    : TBoreHole2Shp(true, lines, null_value) {
  Fields.AddFieldRecord(true, "STRAT", 'C', 40, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "DENSITY", 'N', 9, 6);
  Fields.AddFieldRecord(true, "GVALUE", 'N', 9, 6);
  Open_Shape_File(shape_name);
}

std::string TStrat2Shape::Rows_SQL() const {
  // The inner join drops rows whose type is not in StratType. The aliases keep the type's columns
  // apart from those that s.* brings in. Rows are sorted by the type's GValue before depth, so
  // shapes need not run from top to bottom.
  return "SELECT s.*, t.[Name] AS TypeName, t.[Density] AS TypeDensity, t.[GValue] AS TypeGValue FROM [Stratigraphy] s "
         "INNER JOIN [StratType] t ON s.[StratTypeId] = t.[StratTypeId] WHERE s.[BhId] = :b "
         "ORDER BY t.[GValue], s.[Depth1]";
}

std::vector<TShapeValue> TStrat2Shape::Attributes(TDbQuery& row) {
  using namespace borehole_shapefiles_detail;
  // Same order as the fields added in the constructor. A density or GValue that is null stays
  // blank through Number.
  return {TShapeValue::Of(Text(row, "TypeName")), TShapeValue::Of(bhName), Number(row, "TypeDensity"),
          Number(row, "TypeGValue")};
}

TLith2Shape::TLith2Shape(const std::string& shape_name, bool lines, double null_value)
    : TBoreHole2Shp(true, lines, null_value) {
  Fields.AddFieldRecord(true, "LITH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "DENSITY", 'N', 9, 6);
  Fields.AddFieldRecord(true, "GVALUE", 'N', 9, 6);
  Open_Shape_File(shape_name);
}

std::string TLith2Shape::Rows_SQL() const {
  // Sorted by depth alone, unlike stratigraphy, so a borehole's records run downwards.
  return "SELECT s.*, t.[Name] AS TypeName, t.[Density] AS TypeDensity, t.[GValue] AS TypeGValue FROM [Lithology] s "
         "INNER JOIN [LithType] t ON s.[LithTypeId] = t.[LithTypeId] WHERE s.[BhId] = :b "
         "ORDER BY s.[Depth1], s.[Depth2]";
}

std::vector<TShapeValue> TLith2Shape::Attributes(TDbQuery& row) {
  using namespace borehole_shapefiles_detail;
  return {TShapeValue::Of(Text(row, "TypeName")), TShapeValue::Of(bhName), Number(row, "TypeDensity"),
          Number(row, "TypeGValue")};
}

TWC2Shape::TWC2Shape(const std::string& shape_name, bool lines, double null_value)
    : TBoreHole2Shp(true, lines, null_value) {
  // Material names get 20 characters, half of what the other kinds allow for their type names.
  Fields.AddFieldRecord(true, "MATERIAL", 'C', 20, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "DENSITY", 'N', 9, 6);
  Fields.AddFieldRecord(true, "GVALUE", 'N', 9, 6);
  Open_Shape_File(shape_name);
}

std::string TWC2Shape::Rows_SQL() const {
  // The key here is WellConstTypeId, which is not the type table's name with Id added, so it has
  // to be spelled out.
  return "SELECT s.*, t.[Name] AS TypeName, t.[Density] AS TypeDensity, t.[GValue] AS TypeGValue FROM "
         "[WellConstruction] s INNER JOIN [WellConstructionType] t ON s.[WellConstTypeId] = t.[WellConstTypeId] "
         "WHERE s.[BhId] = :b ORDER BY s.[Depth1], s.[Depth2]";
}

std::vector<TShapeValue> TWC2Shape::Attributes(TDbQuery& row) {
  using namespace borehole_shapefiles_detail;
  return {TShapeValue::Of(Text(row, "TypeName")), TShapeValue::Of(bhName), Number(row, "TypeDensity"),
          Number(row, "TypeGValue")};
}

// No null value is passed in; -999 marks a missing end. It can appear only with points, as line
// output skips such intervals.
TAq2Shape::TAq2Shape(const std::string& shape_name, bool lines) : TBoreHole2Shp(true, lines, -999) {
  Fields.AddFieldRecord(true, "AQUIFER", 'C', 40, 0);
  Fields.AddFieldRecord(true, "SAMPLEDATE", 'D', 8, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Open_Shape_File(shape_name);
}

std::string TAq2Shape::Rows_SQL() const {
  return "SELECT s.*, t.[Name] AS TypeName FROM [Aquifer] s INNER JOIN [AquiferType] t ON "
         "s.[AquiferTypeId] = t.[AquiferTypeId] WHERE s.[BhId] = :b ORDER BY s.[Depth1], s.[Depth2]";
}

// Works on the row alone, so an interval outside the time filter is dropped before its geometry is
// computed.
bool TAq2Shape::Row_Passes(TDbQuery& row) { return Passes_Time_Filter(row.FieldByName("SampleDate").AsDateTime()); }

std::vector<TShapeValue> TAq2Shape::Attributes(TDbQuery& row) {
  // The date stands second here, between aquifer and borehole, to match the constructor; the
  // time-interval kind puts it last.
  return {TShapeValue::Of(row.FieldByName("TypeName").AsString()), Date_Value(row, "SampleDate"),
          TShapeValue::Of(bhName)};
}

TIData2Shape::TIData2Shape(std::int32_t user_track, const std::string& shape_name, bool lines, double null_value)
    : TBoreHole2Shp(true, lines, null_value), track(user_track) {
  Fields.AddFieldRecord(true, "IDATA", 'C', 40, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "VALUE", 'N', 12, 6);
  Open_Shape_File(shape_name);
}

bool TIData2Shape::Process() {
  // Must come before the base Process: it fills track_name, which Attributes writes into every
  // record, and an unknown track ends the run before the writer removes earlier files.
  if (!borehole_shapefiles_detail::Known_Track("IntervalType", track, "IDATA_2_SHAPE TRACK", track_name)) return false;
  return TBoreHole2Shp::Process();
}

std::string TIData2Shape::Rows_SQL() const {
  // The track is an integer and is written into the text as digits, which leaves :b as the one
  // parameter the base has to set.
  return "SELECT * FROM [Interval] WHERE [BhId] = :b AND [IntervalTypeId] = " + std::to_string(track) +
         " ORDER BY [Depth1], [Depth2]";
}

std::vector<TShapeValue> TIData2Shape::Attributes(TDbQuery& row) {
  return {TShapeValue::Of(track_name), TShapeValue::Of(bhName), borehole_shapefiles_detail::Number(row, "Value")};
}

TTimeData2Shape::TTimeData2Shape(std::int32_t user_track, const std::string& shape_name, bool lines,
                                 double null_value)
    : TBoreHole2Shp(true, lines, null_value),
      track(user_track),
      spatial_filter(std::make_unique<TSpatial_Filter>()) {
  Fields.AddFieldRecord(true, "TDATA", 'C', 40, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "VALUE", 'N', 12, 6);
  Fields.AddFieldRecord(true, "SAMPLEDATE", 'D', 8, 0);
  Open_Shape_File(shape_name);
}

// Defined here because the header only declares TSpatial_Filter, and unique_ptr needs the complete
// type to delete it.
TTimeData2Shape::~TTimeData2Shape() = default;

bool TTimeData2Shape::Process() {
  if (!borehole_shapefiles_detail::Known_Track("TmIntervalType", track, "TDATA_2_SHAPE TRACK", track_name))
    return false;
  return TBoreHole2Shp::Process();
}

std::string TTimeData2Shape::Rows_SQL() const {
  // The date is the last sort key, so repeated samples of one interval follow each other in time.
  return "SELECT * FROM [TmInterval] WHERE [BhId] = :b AND [TmIntervalTypeId] = " + std::to_string(track) +
         " ORDER BY [Depth1], [Depth2], [SampleDate]";
}

bool TTimeData2Shape::Row_Passes(TDbQuery& row) {
  return Passes_Time_Filter(row.FieldByName("SampleDate").AsDateTime());
}

bool TTimeData2Shape::Shape_Passes(const xyz_type& middle) {
  // The filter says what to leave out, hence the negation. An interval is judged by its middle
  // alone: one that crosses the filter's boundary is kept or dropped whole.
  return !spatial_filter->Is_Spatially_Filtered(middle.X, middle.Y, middle.Z);
}

std::vector<TShapeValue> TTimeData2Shape::Attributes(TDbQuery& row) {
  return {TShapeValue::Of(track_name), TShapeValue::Of(bhName), borehole_shapefiles_detail::Number(row, "Value"),
          Date_Value(row, "SampleDate")};
}

TPData2Shape::TPData2Shape(std::int32_t user_track, const std::string& shape_name)
    : TBoreHole2Shp(false, false, 0), track(user_track) {
  Fields.AddFieldRecord(true, "PDATA", 'C', 40, 0);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Fields.AddFieldRecord(true, "VALUE", 'N', 12, 6);
  Open_Shape_File(shape_name);
}

bool TPData2Shape::Process() {
  // Looks the track up in PointType by PointTypeId, with the same need to run before the base
  // Process as in the interval kinds.
  if (!borehole_shapefiles_detail::Known_Track("PointType", track, "PDATA_2_SHAPE TRACK", track_name)) return false;
  return TBoreHole2Shp::Process();
}

std::string TPData2Shape::Rows_SQL() const {
  return "SELECT * FROM [Point] WHERE [BhId] = :b AND [PointTypeId] = " + std::to_string(track) + " ORDER BY [Depth]";
}

std::vector<TShapeValue> TPData2Shape::Attributes(TDbQuery& row) {
  return {TShapeValue::Of(track_name), TShapeValue::Of(bhName), borehole_shapefiles_detail::Number(row, "Value")};
}

TFrac2Shape::TFrac2Shape(const std::string& shape_name, double null_value)
    : TBoreHole2Shp(false, false, null_value) {
  // Six characters with two decimals just hold an azimuth such as 359.99.
  Fields.AddFieldRecord(true, "AZIMUTH", 'N', 6, 2);
  // Field names in a DBF table hold at most ten characters, so the name is cut; Attributes still
  // reads the full column name Inclination.
  Fields.AddFieldRecord(true, "INCLINATIO", 'N', 6, 2);
  Fields.AddFieldRecord(true, "RADIUS", 'N', 6, 2);
  Fields.AddFieldRecord(true, "APERTURE", 'N', 6, 2);
  Fields.AddFieldRecord(true, "BH", 'C', 40, 0);
  Open_Shape_File(shape_name);
}

// Fractures have no type table here, so there is no join and no track to check, and the base
// Process runs directly.
std::string TFrac2Shape::Rows_SQL() const { return "SELECT * FROM [Fracture] WHERE [BhId] = :b ORDER BY [Depth]"; }

std::vector<TShapeValue> TFrac2Shape::Attributes(TDbQuery& row) {
  using namespace borehole_shapefiles_detail;
  return {Number(row, "Azimuth"), Number(row, "Inclination"), Number(row, "Radius"), Number(row, "Aperture"),
          TShapeValue::Of(bhName)};
}

// --- Entries -------------------------------------------------------------------------------

bool Export_Strat_To_Shapefile(const std::string& shape_name, bool lines, double null_value) {
  // The object lives for this one statement, so its writer is released before the caller goes on.
  // Kinds without a track have no path that returns false; a closed project shows as an EOvError
  // from the constructor.
  return TStrat2Shape(shape_name, lines, null_value).Process();
}
bool Export_Lith_To_Shapefile(const std::string& shape_name, bool lines, double null_value) {
  return TLith2Shape(shape_name, lines, null_value).Process();
}
bool Export_IData_To_Shapefile(std::int32_t track, const std::string& shape_name, bool lines, double null_value) {
  // False means that the track is unknown, in which case no writer was created.
  return TIData2Shape(track, shape_name, lines, null_value).Process();
}
bool Export_TData_To_Shapefile(std::int32_t track, const std::string& shape_name, bool lines, double null_value) {
  return TTimeData2Shape(track, shape_name, lines, null_value).Process();
}
bool Export_PData_To_Shapefile(std::int32_t track, const std::string& shape_name) {
  return TPData2Shape(track, shape_name).Process();
}
bool Export_Fractures_To_Shapefile(const std::string& shape_name, double null_value) {
  return TFrac2Shape(shape_name, null_value).Process();
}
bool Export_Aquifers_To_Shapefile(const std::string& shape_name, bool lines) {
  return TAq2Shape(shape_name, lines).Process();
}
bool Export_Well_Construction_To_Shapefile(const std::string& shape_name, bool lines, double null_value) {
  return TWC2Shape(shape_name, lines, null_value).Process();
}
