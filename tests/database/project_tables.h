/*
 * Creates a project database's tables from a hand-written list that pairs a table name with the
 * text of its columns. Column groups that several tables share are composed first as strings, then
 * joined into the list, and a loop turns each pair into one CREATE TABLE statement inside a single
 * transaction. The primary key is not listed separately: it is read from the start of the column
 * text, so the order of columns there matters. The connection must be open and must not hold these
 * tables yet. A second, independent list names tables whose rows belong to a borehole.
 */
#pragma once

#include <string>
#include <vector>

#include "core/db/db_connection.h"

namespace ov_test {

// The tables of a project database that the project database module reads,
// in the program's dialect, with the columns it uses.
inline void Create_Project_Database_Tables(TDbConnection& db) {
  // The shared fragments carry no comma at either end, so whoever joins them must supply the ", "
  // between the parts. This one holds both ends of an interval; the next holds the single position
  // of a point.
  const std::string xyz1 = "[X1] DOUBLE, [Y1] DOUBLE, [Z1] DOUBLE, [X2] DOUBLE, [Y2] DOUBLE, [Z2] DOUBLE";
  const std::string xyz = "[X] DOUBLE, [Y] DOUBLE, [Z] DOUBLE";
  // BhId is NOT NULL, so a row without a borehole is refused, while depths and coordinates may
  // stay null. The key column and the type column go in front of this fragment.
  const std::string interval = "[BhId] LONG NOT NULL, [Depth1] DOUBLE, [Depth2] DOUBLE, " + xyz1;
  // Starts with Name and not with a key, because each layer type table has a key of its own name.
  // The table's entry must put that COUNTER column first.
  const std::string layer_type =
      "[Name] TEXT(80), [PatternTypeId] LONG, [PatternSize] DOUBLE, [PatternThick] LONG, [Background] LONG, "
      "[Foreground] LONG, [FillPercent] LONG, [Density] DOUBLE, [ShowInLegend] YESNO DEFAULT 0, [GValue] DOUBLE";
  // The yes/no defaults are numbers, -1 for yes and 0 for no: a track added without a Visible
  // value is shown, whereas a layer type stays out of the legend until it is told otherwise.
  const std::string track_type =
      "[Name] TEXT(80), [SortOrder] DOUBLE, [Page] LONG, [Visible] YESNO DEFAULT -1, [Description] TEXT(255)";
  // Extends the track columns for types whose values are numbers. ITextType and PTextType use
  // track_type alone and so have no Units column; an insert that names Units would fail on them.
  const std::string numeric_type = track_type +
                                   ", [MinValue] DOUBLE, [MaxValue] DOUBLE, [Units] TEXT(10), "
                                   "[RangeChecking] YESNO DEFAULT 0, [DetectionLimit] DOUBLE";
  // The text of each entry must open with its key column in brackets, as the loop below depends on
  // it. Key names can't be derived from table names: Stratigraphy has StratId and
  // WellConstructionType has WellConstTypeId. No foreign keys are declared, so the entries may
  // stand in any order.
  const std::vector<std::pair<std::string, std::string>> tables = {
      {"Location",
       "[BhId] COUNTER, [Name] TEXT(80) NOT NULL, [Enabled] YESNO DEFAULT -1, [NeedXYZCalc] YESNO DEFAULT 0, "
       "[Easting] DOUBLE, [Northing] DOUBLE, [Elevation] DOUBLE, [TotalDepth] DOUBLE, [CollarElevation] DOUBLE, "
       "[Orientation] LONG DEFAULT 1, [SymbolTypeId] LONG, [Color] LONG, [GEIcon] LONG"},
      {"Orientation",
       "[OrientationId] COUNTER, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Azimuth] DOUBLE, [Inclination] DOUBLE"},
      {"StratType", "[StratTypeId] COUNTER, " + layer_type},
      {"Stratigraphy", "[StratId] COUNTER, [StratTypeId] LONG, " + interval +
                           ", [D1DipDirection] DOUBLE, [D1DipAngle] DOUBLE, [D2Dipdirection] DOUBLE, "
                           "[D2DipAngle] DOUBLE, [Comment] MEMO"},
      {"LithType", "[LithTypeId] COUNTER, " + layer_type},
      {"Lithology", "[LithId] COUNTER, [LithTypeId] LONG, " + interval + ", [Comment] MEMO"},
      {"HydroStratType", "[HydroStratTypeId] COUNTER, " + layer_type},
      {"HydroStratigraphy", "[HydroStratId] COUNTER, [HydroStratTypeId] LONG, " + interval + ", [Comment] MEMO"},
      {"AquiferType", "[AquiferTypeId] COUNTER, " + layer_type},
      {"Aquifer", "[AquiferId] COUNTER, [AquiferTypeId] LONG, " + interval + ", [SampleDate] DATETIME"},
      {"BitmapType", "[BitmapTypeId] COUNTER, " + layer_type},
      {"Bitmap", "[BitmapId] COUNTER, [BitmapTypeId] LONG, " + interval +
                     ", [Header] LONG, [Footer] LONG, [Filename] TEXT(255), [Depth1Adj] DOUBLE, [Depth2Adj] DOUBLE, "
                     "[BitmapWidth] LONG, [BitmapHeight] LONG, [DataOk] YESNO DEFAULT 0"},
      {"WellConstructionType", "[WellConstTypeId] COUNTER, " + layer_type},
      {"WellConstruction", "[WellConstructionId] COUNTER, [WellConstTypeId] LONG, " + interval +
                               ", [Offset] DOUBLE, [Diameter1] DOUBLE, [Diameter2] DOUBLE, [Comment] MEMO"},
      {"Fracture",
       "[FractureId] COUNTER, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Azimuth] DOUBLE, "
       "[Inclination] DOUBLE, [Radius] DOUBLE, [Aperture] DOUBLE, [Color] LONG, " +
           xyz},
      {"Pattern", "[PatternId] COUNTER, " + interval +
                      ", [Background] LONG, [Foreground] LONG, [PatternTypeId] LONG, [PatternSize] DOUBLE, "
                      "[PatternThick] LONG, [Comment] TEXT(255)"},
      {"Symbol",
       "[SymbolId] COUNTER, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Comment] TEXT(255), "
       "[SymbolTypeId] LONG, [Color] LONG, " +
           xyz},
      {"Vector",
       "[VectorId] COUNTER, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Azimuth] DOUBLE, [Inclination] DOUBLE, "
       "[Color] LONG, [Value] DOUBLE, " +
           xyz},
      {"RockColor", "[RockColorId] COUNTER, [BhId] LONG NOT NULL, [Depth1] DOUBLE, [Depth2] DOUBLE, [Color] LONG"},
      {"IntervalType", "[IntervalTypeId] COUNTER, " + numeric_type},
      {"Interval", "[IntervalId] COUNTER, [IntervalTypeId] LONG, " + interval + ", [Value] DOUBLE"},
      {"TmIntervalType", "[TmIntervalTypeId] COUNTER, " + numeric_type},
      {"TmInterval",
       "[TmIntervalId] COUNTER, [TmIntervalTypeId] LONG, " + interval + ", [SampleDate] DATETIME, [Value] DOUBLE"},
      {"ITextType", "[ITextTypeId] COUNTER, " + track_type},
      {"IText", "[ITextId] COUNTER, [ITextTypeId] LONG, " + interval + ", [Value] TEXT(255)"},
      {"PointType", "[PointTypeId] COUNTER, " + numeric_type},
      {"Point", "[PointId] COUNTER, [PointTypeId] LONG, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Value] DOUBLE, " + xyz},
      {"PTextType", "[PTextTypeId] COUNTER, " + track_type},
      {"PText",
       "[PTextId] COUNTER, [PTextTypeId] LONG, [BhId] LONG NOT NULL, [Depth] DOUBLE, [Value] TEXT(255), " + xyz},
      {"ProjectInfo", "[ProjectInfoId] COUNTER, [Item] TEXT(255), [Category] TEXT(255), [Value] TEXT(255)"},
      {"ProjectDesc",
       "[ProjectDescId] COUNTER, [ProjDesc] MEMO, [DlgTop] LONG, [DlgLeft] LONG, [DlgHeight] LONG, "
       "[DlgWidth] LONG"},
      {"ProjectTables", "[ProjectTablesId] COUNTER, [TableName] TEXT(80), [TableType] TEXT(80)"},
      {"LookupLists", "[LookupListsId] COUNTER, [TableName] TEXT(80), [FieldName] TEXT(80), [ListValue] TEXT(255)"},
      {"Fence", "[FenceId] COUNTER, [X1] DOUBLE, [Y1] DOUBLE, [X2] DOUBLE, [Y2] DOUBLE"},
      {"Section", "[SectionId] COUNTER, [X] DOUBLE, [Y] DOUBLE"},
  };
  // One transaction covers the whole list, so the schema is committed as a unit after the last
  // table and not table by table.
  db.BeginTrans();
  for (const auto& [name, columns] : tables) {
    // Takes the text between the first pair of brackets. For Location the text starts with
    // "[BhId]": the closing bracket is at index 5, so substr(1, 4) gives BhId. A column text that
    // began with anything but "[" would give a wrong key name.
    const std::string key = columns.substr(1, columns.find(']') - 1);
    // For Section this gives CREATE TABLE [Section] ([SectionId] COUNTER, [X] DOUBLE, [Y] DOUBLE,
    // CONSTRAINT [PrimaryKey] PRIMARY KEY ([SectionId])).
    db.Execute("CREATE TABLE [" + name + "] (" + columns + ", CONSTRAINT [PrimaryKey] PRIMARY KEY ([" + key + "]))");
  }
  db.CommitTrans();
}

// The borehole tables that carry BhId, for deleting a borehole's rows.
inline const std::vector<std::string>& Borehole_Tables() {
  // Made on the first call and kept until the program ends, so callers may hold on to the
  // reference. The names are written out by hand and must match those used above; a table added or
  // renamed there does not change this list. Location is not in it, as its row is the borehole
  // itself.
  static const std::vector<std::string> tables = {"Orientation",
                                                  "Stratigraphy",
                                                  "Lithology",
                                                  "HydroStratigraphy",
                                                  "Aquifer",
                                                  "Bitmap",
                                                  "WellConstruction",
                                                  "Fracture",
                                                  "Pattern",
                                                  "Symbol",
                                                  "Vector",
                                                  "Interval",
                                                  "TmInterval",
                                                  "IText",
                                                  "Point",
                                                  "PText"};
  return tables;
}

}  // namespace ov_test
