#include "import_export/exchange/blocks/project_writers.h"

#include <cmath>

#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/loader/load_dm.h"
#include "platform/text_lines.h"

namespace {

double real_cell(const std::string& text) { return Text_To_Real_Def(Trim_Text(text), Failed_Conversion_Value); }

int integer_cell(const std::string& text) {
  const double value = Text_To_Real_Def(Trim_Text(text), Failed_Conversion_Value);
  return value == Failed_Conversion_Value || value != std::floor(value) || std::fabs(value) > 2e9
             ? 0
             : static_cast<int>(value);
}

bool in_range(TOV_Units unit, TOV_Units first, TOV_Units last) { return unit >= first && unit <= last; }

}  // namespace

// --- TOVDimension -------------------------------------------------------------------------------

TOVDimension::TOVDimension(const std::vector<int>& NewMap) {
  Set_Field_Map(12, NewMap);
  TOutfo defaults;
  const TOutfo& project = Outfo ? *Outfo : defaults;
  XMin = project.X_Min, XMax = project.X_Max, XSpacing = project.x_spacing;
  YMin = project.Y_Min, YMax = project.Y_Max, YSpacing = project.y_spacing;
  ZMin = project.Z_Min, ZMax = project.Z_Max, ZSpacing = project.z_spacing;
  XNodes = project.x_nodes, YNodes = project.y_nodes, ZNodes = project.z_nodes;
}

void TOVDimension::SaveBlock(TInputBlock& Block) {
  if (Block.LineCount() > 1) {
    ErrorLine = Block.LineCount();
    throw EOvError("Consistency error: Multiple \"Dimension\" lines.");
  }
  if (Block.LineCount() == 0) return;
  ErrorLine = 1;
  const std::vector<std::string>& line = Block.Lines[0];
  double* extents[] = {&XMin, &XMax, &XSpacing, &YMin, &YMax, &YSpacing, &ZMin, &ZMax, &ZSpacing};
  for (int i = 0; i < 9; ++i) *extents[i] = real_cell(Field_Text(line, i));
  int* nodes[] = {&XNodes, &YNodes, &ZNodes};
  for (int i = 0; i < 3; ++i)
    if (!Trim_Text(Field_Text(line, 9 + i)).empty()) *nodes[i] = integer_cell(Field_Text(line, 9 + i));
  SaveRecord();
}

bool TOVDimension::SaveRecord() {
  if (!Outfo) Outfo = std::make_shared<TOutfo>();
  TOutfo& d = *Outfo;
  d.X_Min = XMin, d.X_Max = XMax, d.x_spacing = XSpacing, d.x_nodes = XNodes;
  d.Y_Min = YMin, d.Y_Max = YMax, d.y_spacing = YSpacing, d.y_nodes = YNodes;
  d.Z_Min = Stored_Depth(ZMin), d.Z_Max = Stored_Depth(ZMax), d.z_spacing = Stored_Depth(ZSpacing);
  d.z_nodes = ZNodes;
  d.Save_To_Temp();
  if (dmLoad) dmLoad->dimensions_imported = true;
  return true;
}

// --- TOVUnitSettings ------------------------------------------------------------------------------

TOVUnitSettings::TOVUnitSettings(const std::vector<int>& NewMap) { Set_Field_Map(10, NewMap); }

bool TOVUnitSettings::ParseString(const std::vector<std::string>& cells) {
  std::string messages;
  auto unit = [&](int i, TOV_Units first, TOV_Units last, const char* message) {
    const std::string text = Trim_Text(Field_Text(cells, i));
    TOV_Units value = Units_From_Enum_Name(text);
    if (!in_range(value, first, last)) {
      value = Units_Undefined;
      messages += (messages.empty() ? "" : "\r\n") + std::string(message) + text;
    }
    return value;
  };
  CoordType = unit(0, XY_LCS_Feet, XY_UTM_Meters, "Invalid Coordinate Type: ");
  const TOV_Units z = unit(1, Linear_Feet, Linear_Meters, "Invalid Linear Value Type: ");
  // Of the linear units only feet and metres measure elevations.
  if (z != Units_Undefined && z != Linear_Feet && z != Linear_Meters) {
    ZUnits = Units_Undefined;
    messages += (messages.empty() ? "" : "\r\n") + std::string("Invalid Linear Value Type: ") + Trim_Text(Field_Text(cells, 1));
  } else {
    ZUnits = z;
  }
  LCSOriginLon = real_cell(Field_Text(cells, 2));
  LCSOriginLat = real_cell(Field_Text(cells, 3));
  SPCZone = integer_cell(Field_Text(cells, 4));
  UTMDatum = integer_cell(Field_Text(cells, 5));
  UTMZone = integer_cell(Field_Text(cells, 6));
  Area = unit(7, Area_Acres, Area_Square_Yards, "Invalid Area Type: ");
  Volume = unit(8, Volume_Acre_Feet, Volume_Liters, "Invalid Volume Type: ");
  Mass = unit(9, Mass_Kilograms, Mass_Tonnes, "Invalid Mass Type: ");
  if (messages.empty()) return true;
  Report_Line_Problem("Units Warning", "Unit System", false, messages);
  return false;
}

void TOVUnitSettings::SaveBlock(TInputBlock& Block) {
  if (Block.LineCount() > 1) {
    ErrorLine = Block.LineCount();
    throw EOvError("Consistency error: Multiple \"Unit System\" lines.");
  }
  if (Block.LineCount() == 0) return;
  ErrorLine = 1;
  if (ParseString(Block.Lines[0])) SaveRecord();
}

bool TOVUnitSettings::SaveRecord() {
  if (!dm) return false;
  if (dm->Area() != Area) dm->SetArea(Area);
  if (dm->Volume() != Volume) dm->SetVolume(Volume);
  if (dm->Mass() != Mass) dm->SetMass(Mass);
  return true;
}
