// The project's units and coordinate settings: loaded from the project
// information at every connection, written back when set, and handed to the
// coordinate converter.

#include "coords/coordinate_converter.h"
#include "core/program_variables.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/project_info_values.h"

namespace {

// The range test relies on the LCS, SPC and UTM units standing together in the enumeration, feet
// before metres in each pair. XY_System builds on the same order: XY_LCS_Feet and XY_LCS_Meters
// lie 0 and 1 from the start and both give system 0, the next pair gives 1.
bool Is_Stored_XY(TOV_Units unit) { return unit >= XY_LCS_Feet && unit <= XY_UTM_Meters; }
bool Is_Stored_Z(TOV_Units unit) { return unit == Linear_Feet || unit == Linear_Meters; }

// Local, State Plane or UTM: the pairs feet/metres of one system.
int XY_System(TOV_Units unit) { return Is_Stored_XY(unit) ? (unit - XY_LCS_Feet) / 2 : -1; }

// For messages only; the rows hold the text of Units_To_Name, which Units_From_Enum_Name reads
// back.
std::string Display_Name(TOV_Units unit) { return Unit_Table[unit].Name; }

// Text that does not convert gives 0, whatever the failed conversion left in value.
double Real_Or_Zero(const std::string& text) {
  double value = 0;
  return Info_Text_To_Real(text, value) ? value : 0;
}

}  // namespace

// --- Setters ---------------------------------------------------------------------------------

void Tdm::Write_Units(TOV_Units& field, TOV_Units value, bool allowed, TOV_Units fallback, const std::string& message,
                      const std::string& Category, const std::string& Item) {
  // An undefined value changes neither the field nor the row, so the setters built on this cannot
  // clear a unit once it is set.
  if (value == Units_Undefined) return;
  // A unit of the wrong kind is reported and replaced, not refused: SetZUnits(Area_Acres) ends
  // with Linear_Meters in both fZUnits and the "Z Units" row.
  if (!allowed) {
    Report_Run_Information(message);
    value = fallback;
  }
  field = value;
  SetString(Category, Item, Units_To_Name(value));
}

void Tdm::SetCoordType(TOV_Units value) {
  Write_Units(fCoordType, value, Is_Stored_XY(value), XY_LCS_Meters,
              "Invalid value for coordinate system units. Local coordinates [LCS] will be assumed.", "DBUnits",
              "Coordinate Type");
}

void Tdm::SetZUnits(TOV_Units value) {
  Write_Units(fZUnits, value, Is_Stored_Z(value), Linear_Meters,
              "Invalid value for linear input units. Meters will be assumed.", "DBUnits", "Z Units");
}

// This row lives in the "Units" category, not in "DBUnits" with the coordinate type, and
// Read_DB_Units fetches it from there.
void Tdm::SetOutXYUnits(TOV_Units value) {
  Write_Units(fOutUnits, value, Is_Stored_XY(value), XY_LCS_Meters,
              "Invalid value for output coordinate units. Local coordinates [LCS] will be assumed.", "Units",
              "Output Units");
}

// The bounds depend on the area units being contiguous in the enumeration. The item name carries
// an underscore, unlike "Output Units", and has to match the one in Read_Output_Units exactly, or
// the stored value is passed over for the default.
void Tdm::SetArea(TOV_Units value) {
  Write_Units(fArea, value, value >= Area_Acres && value <= Area_Square_Yards, Area_Square_Meters,
              "Invalid value for Area units. " + Display_Name(Area_Square_Meters) + " will be assumed.", "Units",
              "Area_Units");
}

void Tdm::SetVolume(TOV_Units value) {
  Write_Units(fVolume, value, value >= Volume_Acre_Feet && value <= Volume_Liters, Volume_Cubic_Meters,
              "Invalid value for Volume units. " + Display_Name(Volume_Cubic_Meters) + " will be assumed.", "Units",
              "Volume_Units");
}

void Tdm::SetMass(TOV_Units value) {
  Write_Units(fMass, value, value >= Mass_Kilograms && value <= Mass_Tonnes, Mass_Kilograms,
              "Invalid value for Mass units. " + Display_Name(Mass_Kilograms) + " will be assumed.", "Units",
              "Mass_Units");
}

// The origin is held as x = longitude and y = latitude; both rows are written even if only one of
// the two changed.
void Tdm::SetLCSOrigin(const xy_type& value) {
  if (value == fLCSOrigin) return;
  fLCSOrigin = value;
  SetFloat("DBUnits", "LCS Lon", value.x);
  SetFloat("DBUnits", "LCS Lat", value.y);
}

void Tdm::SetSPCZone(int value) {
  if (value == fSPCZone) return;
  fSPCZone = value;
  SetInt("DBUnits", "SPC Zone", value);
}

void Tdm::SetUTMDatum(int value) {
  // Equality with the field is not enough to return: the field may hold a default that no row
  // backs. The fallback -1 reveals the absent row, which is then written.
  if (value == fUTMDatum && GetInt("DBUnits", "UTM Datum", -1) != -1) return;
  fUTMDatum = value;
  SetInt("DBUnits", "UTM Datum", value);
}

void Tdm::SetUTMZone(int value) {
  // As for the datum, but here 0 marks the absent row, so a stored zone of 0 is also written
  // again.
  if (value == fUTMZone && GetInt("DBUnits", "UTM Zone", 0) != 0) return;
  fUTMZone = value;
  SetInt("DBUnits", "UTM Zone", value);
}

// --- Loading on connection ------------------------------------------------------------------

// Values read here that lie outside their kind become undefined without a
// message; the fields are set directly.
void Tdm::Load_DB_Units() {
  const std::vector<std::string> lines = GetProjInfoCategory("DBUnits");
  // An empty category means a project without settings: the fields take the defaults and matching
  // rows are inserted, after which there is nothing to read.
  if (lines.empty()) {
    fOutUnits = fCoordType = fZUnits = Units_Undefined;
    fLCSOrigin = {0, 0};
    fSPCZone = Default_SPC_Zone;
    fUTMDatum = Default_Datum;
    fUTMZone = Default_UTM_Zone;
    InsertProjInfoVal("DBUnits", "Coordinate Type", "Units_Undefined");
    InsertProjInfoVal("DBUnits", "Z Units", "Units_Undefined");
    InsertProjInfoVal("DBUnits", "LCS Lon", "0");
    InsertProjInfoVal("DBUnits", "LCS Lat", "0");
    InsertProjInfoVal("DBUnits", "SPC Zone", std::to_string(Default_SPC_Zone));
    InsertProjInfoVal("DBUnits", "UTM Datum", std::to_string(Default_Datum));
    InsertProjInfoVal("DBUnits", "UTM Zone", std::to_string(Default_UTM_Zone));
    return;
  }
  Read_DB_Units(lines);
  // Through the setters, so that a missing datum row is created.
  SetSPCZone(Text_To_Integer_Strict(ListVarString(lines, "SPC Zone", std::to_string(Default_SPC_Zone))));
  SetUTMDatum(Text_To_Integer_Strict(ListVarString(lines, "UTM Datum", std::to_string(Default_Datum))));
  SetUTMZone(Text_To_Integer_Strict(ListVarString(lines, "UTM Zone", std::to_string(Default_UTM_Zone))));
}

void Tdm::Read_DB_Units(const std::vector<std::string>& lines) {
  fZUnits = Units_From_Enum_Name(ListVarString(lines, "Z Units", "Units_Undefined"));
  if (!Is_Stored_Z(fZUnits)) fZUnits = Units_Undefined;
  fCoordType = Units_From_Enum_Name(ListVarString(lines, "Coordinate Type", "Units_Undefined"));
  if (!Is_Stored_XY(fCoordType)) fCoordType = Units_Undefined;
  // Needs the coordinate type already read and checked: a missing or unsuitable Z unit takes the
  // linear unit that belongs to it.
  if (fZUnits == Units_Undefined) fZUnits = XY_Units_To_Z_Units(fCoordType);
  fOutUnits = Units_From_Enum_Name(GetString("Units", "Output Units", "Units_Undefined"));
  if (!Is_Stored_XY(fOutUnits)) fOutUnits = Units_Undefined;
  // Without a usable output unit, output stays in the project's own system; if that is undefined
  // too, so is this.
  if (fOutUnits == Units_Undefined) fOutUnits = fCoordType;
  fLCSOrigin = {Real_Or_Zero(ListVarString(lines, "LCS Lon", "0")), Real_Or_Zero(ListVarString(lines, "LCS Lat", "0"))};
}

void Tdm::Reread_Project_Settings() {
  if (!Connected()) return;
  // Read only: a category a script has just emptied (to write it anew in
  // its next block) must not get the defaults of a first connection, which
  // would stand before the rows the script adds.
  const std::vector<std::string> lines = GetProjInfoCategory("DBUnits");
  Read_DB_Units(lines);
  // A missing item and text that is no integer both end in the fallback; the converted value
  // counts only with status 0.
  auto integer = [&lines](const char* item, int fallback) {
    int value = fallback, status = 0;
    Text_To_Integer_Status(ListVarString(lines, item, std::to_string(fallback)), value, status);
    return status == 0 ? value : fallback;
  };
  // Assigned directly, since the setters could write rows, which this method must not do.
  fSPCZone = integer("SPC Zone", Default_SPC_Zone);
  fUTMDatum = integer("UTM Datum", Default_Datum);
  fUTMZone = integer("UTM Zone", Default_UTM_Zone);
  const std::vector<std::string> units = GetProjInfoCategory("Units");
  // An emptied "Units" category leaves area, volume and mass as they are, while the output unit
  // was already read again by Read_DB_Units.
  if (!units.empty()) Read_Output_Units(units);
  // Sent last, so that whoever is notified finds all the fields renewed.
  Notify(coSettingsRead);
}

void Tdm::Load_Output_Units() {
  const std::vector<std::string> lines = GetProjInfoCategory("Units");
  if (lines.empty()) {
    fOutUnits = Units_Undefined;
    fArea = Area_Square_Meters;
    fVolume = Volume_Cubic_Meters;
    fMass = Mass_Kilograms;
    // The coordinate type is stored as the first output unit, so fCoordType has to be loaded
    // before this runs.
    InsertProjInfoVal("Units", "Output Units", Units_To_Name(fCoordType));
    InsertProjInfoVal("Units", "Area_Units", "Area_Square_Meters");
    InsertProjInfoVal("Units", "Volume_Units", "Volume_Cubic_Meters");
    InsertProjInfoVal("Units", "Mass_Units", "Mass_Kilograms");
    return;
  }
  Read_Output_Units(lines);
}

// Leaves fOutUnits alone, although its row is in the same category; Read_DB_Units sets it.
void Tdm::Read_Output_Units(const std::vector<std::string>& lines) {
  fArea = Units_From_Enum_Name(ListVarString(lines, "Area_Units", "Area_Square_Meters"));
  fVolume = Units_From_Enum_Name(ListVarString(lines, "Volume_Units", "Volume_Cubic_Meters"));
  fMass = Units_From_Enum_Name(ListVarString(lines, "Mass_Units", "Mass_Kilograms"));
}

// --- The coordinate converter -------------------------------------------------------------

void Tdm::SetUnitzFromDB(TUnitz& units) const {
  units.XY_Units = fCoordType;
  units.LCS_Lon = fLCSOrigin.x;
  units.LCS_Lat = fLCSOrigin.y;
  Datum_Record_By_Index(fUTMDatum, units.Datum);
  units.SPC_Zone = fSPCZone;
  units.UTM_Zone = fUTMZone;
  units.Z_Units = fZUnits;
}

// The converter is shared, so this const method still alters later conversions. It overwrites
// XY_Units as well: a different output unit has to be set after this call.
void Tdm::SetCCOutDatFromDB() const { SetUnitzFromDB(Coordinate_Converter.OutDat); }

// The dataset must stand on the row to convert. Compute_LonLat reads its result from the same X
// and Y, so the point has to be loaded anew before each conversion.
void Tdm::SetCCInDatFromDB(TDbQuery& DataSet) const {
  SetUnitzFromDB(Coordinate_Converter.InDat);
  Coordinate_Converter.X = DataSet.FieldByName("Easting").AsFloat();
  Coordinate_Converter.Y = DataSet.FieldByName("Northing").AsFloat();
}

// Within one system only the length unit differs, so the coordinates scale
// by the factor between the two linear units.
void Tdm::Collar_XY_To_Output(TOV_Units out_units, double& x, double& y) const {
  // Coordinates stay untouched when the unit is the same or the system differs; Compute_Collar
  // sends a change of system through longitude and latitude instead.
  if (out_units == fCoordType || XY_System(out_units) < 0 || XY_System(out_units) != XY_System(fCoordType)) return;
  // Converting 1.0 yields the plain factor: from feet to metres about 0.3048, so an easting of
  // 1000 becomes about 304.8.
  const double factor = Convert_Unit_Value(XY_Units_To_Z_Units(fCoordType), XY_Units_To_Z_Units(out_units), 1.0);
  x *= factor;
  y *= factor;
}

// All three values share the project's Z unit and are converted together, which keeps the stickup
// consistent. No-data marks would be scaled like numbers, so Compute_Collar returns before this
// call when a needed field is null.
void Tdm::Collar_Z_To_Output(double& elevation, double& collar_elevation, double& total_depth) const {
  const TOV_Units out = OutZUnits();
  if (fZUnits == out) return;
  elevation = Convert_Unit_Value(fZUnits, out, elevation);
  collar_elevation = Convert_Unit_Value(fZUnits, out, collar_elevation);
  total_depth = Convert_Unit_Value(fZUnits, out, total_depth);
}
