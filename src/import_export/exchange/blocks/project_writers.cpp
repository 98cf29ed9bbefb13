/*
 * Reads two one-row blocks of project-wide data into members and holds them there until the import
 * is committed. For each block, Fields refuses a second row and lists the expected values, Write
 * takes the row into the members and sets fRead, and After_Commit passes them to the project if
 * fRead is set. A block without a usable row therefore leaves the project as it was. The unit
 * values also go through a parser that Check and the wizard's cell reader share.
 */
#include "import_export/exchange/blocks/project_writers.h"

#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/loader/load_dm.h"
#include "platform/text_lines.h"

namespace {

// Works only while the units of one kind stand together in TOV_Units, with the named first and
// last at its ends.
bool in_range(TOV_Units unit, TOV_Units first, TOV_Units last) { return unit >= first && unit <= last; }

// A block of one row: a second row is a file the block format does not allow.
void one_row(const TRawGroup& group, const char* block) {
  // An empty block passes here; the Write methods then find no row and leave fRead false.
  if (group.Rows.size() > 1)
    throw EImportFault("The block <" + group.Name + "> (line " + std::to_string(group.Line) + ") holds " +
                       std::to_string(group.Rows.size()) + " rows; a " + block + " block holds one.");
}

TFieldRule field(const char* caption, TValueKind kind, bool required, int cell) {
  TFieldRule rules;
  rules.Caption = caption;
  rules.Kind = kind;
  rules.Required = required;
  rules.Cell = cell;
  return rules;
}

}  // namespace

// --- TOVDimension -------------------------------------------------------------------------------

TOVDimension::TOVDimension(const std::vector<int>& NewMap) {
  Set_Field_Map(12, NewMap);
  TOutfo defaults;
  // Without a loaded project the values of a fresh TOutfo stand in. The node counts matter most
  // here, because Write keeps them where the row's cell is empty.
  const TOutfo& project = Outfo ? *Outfo : defaults;
  XMin = project.X_Min, XMax = project.X_Max, XSpacing = project.x_spacing;
  YMin = project.Y_Min, YMax = project.Y_Max, YSpacing = project.y_spacing;
  ZMin = project.Z_Min, ZMax = project.Z_Max, ZSpacing = project.z_spacing;
  XNodes = project.x_nodes, YNodes = project.y_nodes, ZNodes = project.z_nodes;
}

TRowRules TOVDimension::Fields(const TRawGroup& group, TSchemaFields&) {
  one_row(group, "Dimensions");
  static const char* const captions[12] = {"X-Min", "X-Max", "X-Spacing", "Y-Min", "Y-Max", "Y-Spacing",
                                           "Z-Min", "Z-Max", "Z-Spacing", "X-Nodes", "Y-Nodes", "Z-Nodes"};
  TRowRules rules;
  // The first nine values are required reals and the last three optional integers. Write relies on
  // this order: it reads places 0 to 8 as extents and 9 to 11 as node counts.
  for (int i = 0; i < 12; ++i)
    rules.push_back(field(captions[i], i < 9 ? TValueKind::Real : TValueKind::Integer, i < 9, Field_Cell(i)));
  return rules;
}

void TOVDimension::Write(TImportRows& rows) {
  if (!rows.Next()) return;
  double* extents[] = {&XMin, &XMax, &XSpacing, &YMin, &YMax, &YSpacing, &ZMin, &ZMax, &ZSpacing};
  // No null test is made here because Fields marks these nine as required. The pointers must keep
  // the order of the captions, or a value lands in the wrong extent.
  for (std::size_t i = 0; i < 9; ++i) *extents[i] = rows[i].Number;
  int* nodes[] = {&XNodes, &YNodes, &ZNodes};
  for (std::size_t i = 0; i < 3; ++i)
    if (!rows[9 + i].Null) *nodes[i] = static_cast<int>(rows[9 + i].Number);
  fRead = true;
  // Only the count is kept up here; the values themselves reach the project in After_Commit.
  rows.Write().Count_Written();
}

void TOVDimension::After_Commit() {
  if (!fRead) return;
  if (!Outfo) Outfo = std::make_shared<TOutfo>();
  TOutfo& d = *Outfo;
  d.X_Min = XMin, d.X_Max = XMax, d.x_spacing = XSpacing, d.x_nodes = XNodes;
  d.Y_Min = YMin, d.Y_Max = YMax, d.y_spacing = YSpacing, d.y_nodes = YNodes;
  // The three Z figures go through Stored_Depth as they are handed over, while X and Y are passed
  // on as read.
  d.Z_Min = Stored_Depth(ZMin), d.Z_Max = Stored_Depth(ZMax), d.z_spacing = Stored_Depth(ZSpacing);
  d.z_nodes = ZNodes;
  d.Save_To_Temp();
  if (dmLoad) dmLoad->dimensions_imported = true;
}

// --- TOVUnitSettings ------------------------------------------------------------------------------

TOVUnitSettings::TOVUnitSettings(const std::vector<int>& NewMap) { Set_Field_Map(10, NewMap); }

TRowRules TOVUnitSettings::Fields(const TRawGroup& group, TSchemaFields&) {
  one_row(group, "Unit System");
  static const char* const captions[10] = {"Coordinate Type", "Z Units", "LCS Lon", "LCS Lat", "SPC Zone",
                                           "UTM Datum",       "UTM Zone", "Area",   "Volume",  "Mass"};
  static const TValueKind kinds[10] = {TValueKind::Text,    TValueKind::Text,    TValueKind::Real,
                                       TValueKind::Real,    TValueKind::Integer, TValueKind::Integer,
                                       TValueKind::Integer, TValueKind::Text,    TValueKind::Text,
                                       TValueKind::Text};
  TRowRules rules;
  // All ten are optional. The place in this list is the index by which ParseString picks each
  // value, so the captions, the kinds and the parser must change together.
  for (int i = 0; i < 10; ++i) rules.push_back(field(captions[i], kinds[i], false, Field_Cell(i)));
  return rules;
}

bool TOVUnitSettings::ParseString(const std::vector<TFieldValue>& values, std::string& reason) {
  // An empty cell leaves the member at the value it had, and a bad one is reported without
  // touching it. Only the first fault is kept in `reason`, but the values after it are still read,
  // so a false result can leave some members changed.
  auto unit = [&](std::size_t i, TOV_Units first, TOV_Units last, const char* what, TOV_Units& into) {
    const std::string text(Trim_View(values[i].Text));
    if (text.empty()) return;
    const TOV_Units value = Units_From_Enum_Name(text);
    if (in_range(value, first, last)) {
      into = value;
    } else if (reason.empty()) {
      reason = "\"" + text + "\" is not " + what;
    }
  };
  unit(0, XY_LCS_Feet, XY_UTM_Meters, "a coordinate type", CoordType);
  // Of the linear units only feet and metres measure elevations.
  unit(1, Linear_Feet, Linear_Meters, "a linear unit", ZUnits);
  // The call above accepts the whole range of linear units, so one that lies between its ends but
  // is neither feet nor metres is caught here. An empty cell passes, as the default is metres.
  if (ZUnits != Linear_Feet && ZUnits != Linear_Meters && reason.empty())
    reason = "\"" + std::string(values[1].Text) + "\" is not a unit of elevations (feet or metres)";
  if (!values[2].Null) LCSOriginLon = values[2].Number;
  if (!values[3].Null) LCSOriginLat = values[3].Number;
  if (!values[4].Null) SPCZone = static_cast<int>(values[4].Number);
  if (!values[5].Null) UTMDatum = static_cast<int>(values[5].Number);
  if (!values[6].Null) UTMZone = static_cast<int>(values[6].Number);
  unit(7, Area_Acres, Area_Square_Yards, "an area unit", Area);
  unit(8, Volume_Acre_Feet, Volume_Liters, "a volume unit", Volume);
  unit(9, Mass_Kilograms, Mass_Tonnes, "a mass unit", Mass);
  return reason.empty();
}

bool TOVUnitSettings::ParseString(const std::vector<std::string>& cells) {
  static const bool numeric[10] = {false, false, true, true, true, true, true, false, false, false};
  // The trimmed texts have their own vector, sized before the loop, so a value whose Text merely
  // refers to its characters stays valid until the parse is done.
  std::vector<TFieldValue> values(10);
  std::vector<std::string> texts(10);
  for (int i = 0; i < 10; ++i) {
    const int cell = Field_Cell(i);
    if (cell < 0 || cell >= static_cast<int>(cells.size())) continue;
    texts[static_cast<std::size_t>(i)] = Trim_Text(cells[static_cast<std::size_t>(cell)]);
    TFieldValue& value = values[static_cast<std::size_t>(i)];
    value.Text = texts[static_cast<std::size_t>(i)];
    // A number that does not read is treated like an empty cell: the default stays and the result
    // is not made false. Only a bad unit name does that.
    value.Null = value.Text.empty() || (numeric[i] && !Parse_Real(value.Text, ".", value.Number));
  }
  std::string reason;
  return ParseString(values, reason);
}

bool TOVUnitSettings::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  // The test runs on a separate object because ParseString writes into its members even when it
  // fails; a row that is only being checked must not alter this writer.
  TOVUnitSettings probe({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  return probe.ParseString(values, reason);
}

void TOVUnitSettings::Write(TImportRows& rows) {
  if (!rows.Next()) return;
  std::string reason;
  // A row that fails leaves fRead false, so it is neither counted nor applied after the commit.
  fRead = ParseString(rows.Values(), reason);
  if (fRead) rows.Write().Count_Written();
}

void TOVUnitSettings::After_Commit() {
  if (!fRead || !dm) return;
  // Each setter is called only for a unit that differs from the project's present one.
  if (dm->Area() != Area) dm->SetArea(Area);
  if (dm->Volume() != Volume) dm->SetVolume(Volume);
  if (dm->Mass() != Mass) dm->SetMass(Mass);
}
