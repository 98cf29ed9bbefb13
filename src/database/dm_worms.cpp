// Borehole paths of the project database: the stations of a borehole read
// in the project's inclination convention, its path built at the project's
// vertical resolution, moved to its collar in output units, and the collar
// coordinates in the units a caller asks for.

#include <cmath>

#include "coords/coordinate_converter.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/worm.h"

namespace {

const char* const kInvalidOffset = "Invalid Orientation Offset";

bool Valid_Offset(int offset) { return offset == 0 || offset == 90 || offset == 180; }

bool Is_XY_Output(TOV_Units unit) { return unit >= XY_LCS_Feet && unit <= XY_UTM_Meters; }
bool Is_Linear(TOV_Units unit) { return unit >= Linear_Centimeters && unit <= Linear_Yards; }
// Local, State Plane or UTM: the pairs feet/metres of one system.
int XY_System_dm_worms(TOV_Units unit) { return Is_XY_Output(unit) ? (unit - XY_LCS_Feet) / 2 : -1; }

// A collar without its own elevation stands on the ground, as the paths
// take it: read as 0 it would put every path's collar at sea level and make
// the stickup minus the ground elevation.
double Collar_Elevation(TDbQuery& DataSet, double ground) {
  const TDbField& collar = DataSet.FieldByName("CollarElevation");
  return collar.IsNull() ? ground : collar.AsFloat();
}

}  // namespace

int Tdm::Orientation_Offset() { return GetInt("General", "OrientationOffset", 0); }

// --- Stations --------------------------------------------------------------------------------

std::string Tdm::GetOrientationQryString(const std::string& Alias) {
  switch (Orientation_Offset()) {
    case 0:
      return "(" + Alias + "[Inclination])";
    case 90:
      return "(" + Alias + "[Inclination] - 90) as [Inclination]";
    case 180:
      return "(-1 * " + Alias + "[Inclination]) as [Inclination]";
    default:
      throw EOvError(kInvalidOffset);
  }
}

std::string Tdm::GetOrientationQryString(int BhId) {
  return fPvrSupp->AdjustQueryString("SELECT [Depth], [Azimuth], " + GetOrientationQryString(std::string()) +
                                     " FROM [Orientation] WHERE [BhId] = " + std::to_string(BhId) +
                                     " ORDER BY [Depth]");
}

// A blank inclination read as 0 would lay the hole flat from that station
// on, and a blank azimuth on an inclined station would turn it north: such a
// station says nothing about the path and is left out. A vertical station's
// azimuth means nothing, so a blank one there costs nothing.
std::vector<TSurveyRec> Tdm::Read_Survey(int BhId, const std::string& BhName, bool UseAzimuth) {
  return Read_Survey(ADOConnection1, BhId, BhName, UseAzimuth);
}

std::vector<TSurveyRec> Tdm::Read_Survey(TDbConnection& connection, int BhId, const std::string& BhName,
                                         bool UseAzimuth) {
  std::vector<TSurveyRec> survey;
  std::string name = BhName;
  auto skip = [&](double depth, const char* missing) {
    if (name.empty()) {
      TDbQuery location(connection);
      location.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
      location.ParamByName("BhId").Value = TDbValue::Integer(BhId);
      location.Open();
      name = location.IsEmpty() ? std::to_string(BhId) : location.Fields(0).AsString();
    }
    Report_Run_Warning(Format_Text("The survey station of the borehole %s at depth %g has no %s; it was skipped.", name,
                                   depth, missing));
  };
  TDbQuery stations(connection);
  stations.SetCursorType(TDbCursorType::ForwardOnly);
  stations.SetSQL(GetOrientationQryString(BhId));
  stations.Open();
  for (; !stations.Eof(); stations.Next()) {
    const double depth = stations.Fields(0).AsFloat();
    if (stations.Fields(2).IsNull()) {
      skip(depth, "inclination");
      continue;
    }
    const double inclination = stations.Fields(2).AsFloat();
    const bool vertical = std::fabs(inclination + 90) <= 1E-7;
    if (stations.Fields(1).IsNull() && UseAzimuth && !vertical) {
      skip(depth, "azimuth");
      continue;
    }
    survey.push_back({depth, stations.Fields(1).IsNull() ? 0.0 : stations.Fields(1).AsFloat(), inclination});
  }
  return survey;
}

// A target outside the three conventions is refused before anything is
// rewritten: stored, it would make every later reading of the survey fail.
void Tdm::RotateInclinationTo(int NewOrientation) {
  const int current = Orientation_Offset();
  if (current == NewOrientation) return;
  if (!Valid_Offset(NewOrientation)) throw EOvError(kInvalidOffset);
  std::string expression;
  switch (current) {
    case 0:
      expression = NewOrientation == 90 ? "([Inclination] + 90)" : "(-1 * [Inclination])";
      break;
    case 90:
      expression = NewOrientation == 0 ? "([Inclination] - 90)" : "(90 - [Inclination])";
      break;
    case 180:
      expression = NewOrientation == 0 ? "(-1 * [Inclination])" : "(90 - [Inclination])";
      break;
    default:
      throw EOvError(kInvalidOffset);
  }
  ADOConnection1.Execute(fPvrSupp->AdjustQueryString("Update [Orientation] SET [Inclination] = " + expression));
  SetInt("General", "OrientationOffset", NewOrientation);
}

double Tdm::NewInclination(double Value, int current, int target) {
  if (current == target) return Value;
  switch (current) {
    case 0:
      return target == 90 ? Value + 90 : -Value;
    case 90:
      return target == 0 ? Value - 90 : 90 - Value;
    case 180:
      return target == 0 ? -Value : 90 - Value;
    default:
      throw EOvError(kInvalidOffset);
  }
}

// --- Paths -------------------------------------------------------------------------------------

double Tdm::Resolution_In_Z_Units() {
  const double resolution = fOutfo->Vertical_Resolution();
  const TOV_Units out = OutZUnits();
  // By the exact foot, as the output paths convert: the rounded factor of
  // the unit table put a recomputed path's stations 1.5E-9 of their spacing
  // off those of a path made afresh.
  if (out == Linear_Meters && fZUnits == Linear_Feet) return resolution / Meters_Per_Foot;
  if (out == Linear_Feet && fZUnits == Linear_Meters) return resolution * Meters_Per_Foot;
  return out == fZUnits ? resolution : Convert_Unit_Value(out, fZUnits, resolution);
}

void Tdm::Position_Collar(int BhId, bool force) {
  const bool positioned =
      qLocCollar.Active() && !qLocCollar.IsEmpty() && qLocCollar.FieldByName("BhId").AsInteger() == BhId;
  if (positioned && !force) return;
  if (qLocCollar.Active()) qLocCollar.Close();
  qLocCollar.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  qLocCollar.Open();
  if (qLocCollar.IsEmpty()) throw EOvError(Format_Text("There is no borehole with the id %d.", BhId));
}

std::unique_ptr<TWorm> Tdm::MakeAWorm(int id, double ProjectTD, int control, double Direction, double resolution) {
  if (resolution < 0) resolution = Resolution_In_Z_Units();
  auto worm = std::make_unique<TWorm>(resolution, ProjectTD);
  worm->SetBhId(id);
  {
    TDbQuery location(ADOConnection1);
    location.SetSQL("SELECT [Name], [Elevation], [CollarElevation] FROM [Location] WHERE [BhId] = :BhId");
    location.ParamByName("BhId").Value = TDbValue::Integer(id);
    location.Open();
    if (!location.IsEmpty()) {
      worm->SetBhName(location.Fields(0).AsString());
      // A collar without its own elevation stands on the ground.
      if (!location.Fields(2).IsNull()) worm->SetStickup(location.Fields(2).AsFloat() - location.Fields(1).AsFloat());
    }
  }
  if (control != 1)
    for (const TSurveyRec& station : Read_Survey(id, worm->BhName(), control != 2))
      worm->Add_Survey_Point(station.Depth, control == 2 ? Direction : station.Azimuth, station.Inclination);
  worm->BuildWorm();
  return worm;
}

std::unique_ptr<TWorm> Tdm::GetAnOutputWorm(double& zConversion, int id, double resolution) {
  if (id == -1) id = current_log();
  Position_Collar(id, true);
  if (OutZUnits() == fZUnits) {
    zConversion = 1;
  } else if (fZUnits == Linear_Feet) {
    zConversion = Meters_Per_Foot;
  } else if (fZUnits == Linear_Meters) {
    zConversion = Feet_Per_Meter;
  } else {
    Zardoz_Error(Format_Text("Invalid units (%s)", Unit_Table[fZUnits].Name));
    return nullptr;
  }
  // A borehole without a position is left out by every caller, which skips
  // a borehole without a path, instead of being drawn at the origin.
  if (const std::string missing = Missing_Collar_Field(qLocCollar); !missing.empty()) {
    Warn_Unplaced_Borehole(qLocCollar.FieldByName("Name").AsString(), missing);
    return nullptr;
  }
  std::unique_ptr<TWorm> worm;
  if (qLocCollar.FieldByName("NeedXYZCalc").AsBoolean()) {
    UpdateXYZValues(id, nullptr, worm);
    if (!worm) throw ECancelledXYZCalc("Calculation of XYZ Values was canceled.");
    Position_Collar(id, true);
  } else {
    // The spacing asked for is in output units.
    if (resolution == -1) resolution = fOutfo->Vertical_Resolution() / zConversion;
    worm = MakeAWorm(id, qLocCollar.FieldByName("TotalDepth").AsFloat(), 0, 0, resolution);
  }
  xyz_type collar{0, 0, 0};
  double td = 0, ce = 0;
  Compute_Collar(qLocCollar, collar, td, ce);
  worm->Convert_Worm(zConversion, collar, ce - collar.Z);
  return worm;
}

// --- Collars ----------------------------------------------------------------------------------

bool Tdm::Compute_Collar(TDbQuery& DataSet, TOV_Units out_units, double& x, double& y, double& z, double& td,
                         double& ce) {
  if (Is_Linear(out_units))
    throw EOvError("Compute Collar is expecting an XY type value and instead got a Linear type value [" +
                   Units_To_Name(out_units) + "]");
  if (!Is_XY_Output(out_units))
    throw EOvError("Compute Collar is expecting an XY type value [" + Units_To_Name(out_units) + "]");
  if (!Missing_Collar_Field(DataSet).empty()) {
    // An unusable collar has no position; what is known of its elevations
    // and depth is still given (in OutZUnits), the rest is null.
    auto value_or_null = [&](const char* field) {
      const TDbField* f = DataSet.FindField(field);
      return !f || f->IsNull() ? No_Data_Value : Compute_Z(f->AsFloat());
    };
    x = y = No_Data_Value;
    z = value_or_null("Elevation");
    td = value_or_null("TotalDepth");
    ce = value_or_null("CollarElevation");
    if (ce == No_Data_Value) ce = z;
    return false;
  }
  x = DataSet.FieldByName("Easting").AsFloat();
  y = DataSet.FieldByName("Northing").AsFloat();
  z = DataSet.FieldByName("Elevation").AsFloat();
  td = DataSet.FieldByName("TotalDepth").AsFloat();
  ce = Collar_Elevation(DataSet, z);
  if (out_units != fCoordType && XY_System_dm_worms(out_units) == XY_System_dm_worms(fCoordType)) {
    Collar_XY_To_Output(out_units, x, y);
  } else if (out_units != fCoordType) {
    double lon = 0, lat = 0;
    if (!Compute_LonLat(DataSet, lon, lat)) return false;
    SetCCOutDatFromDB();
    if (!Convert_XY(XY_DD, out_units, lon, lat, x, y)) return false;
  }
  Collar_Z_To_Output(z, ce, td);
  return true;
}

void Tdm::Warn_Unplaced_Borehole(const std::string& name, const std::string& missing) {
  Zardoz_Show_Line("Warning: borehole '" + name + "' has no " + missing + " and is left out.");
}

std::string Tdm::Missing_Collar_Field(TDbQuery& DataSet) const {
  // A decimal-degree project places its collars by dd_lon and dd_lat; a
  // dataset without a field (a narrower query) does not decide.
  const char* const position[2][2] = {{"Easting", "Northing"}, {"dd_lon", "dd_lat"}};
  for (const char* field : position[fCoordType == XY_DD ? 1 : 0])
    if (const TDbField* f = DataSet.FindField(field); f && f->IsNull()) return field;
  for (const char* field : {"Elevation", "TotalDepth"})
    if (const TDbField* f = DataSet.FindField(field); f && f->IsNull()) return field;
  return {};
}

bool Tdm::Compute_Collar(TDbQuery& DataSet, xyz_type& pt, double& td, double& ce) {
  return Compute_Collar(DataSet, fOutUnits, pt.X, pt.Y, pt.Z, td, ce);
}

bool Tdm::Compute_Collar(int BhId, double& x, double& y, double& z, double& td, double& ce) {
  // The row is read afresh: the query may still hold it from before an edit.
  Position_Collar(BhId, true);
  return Compute_Collar(qLocCollar, fOutUnits, x, y, z, td, ce);
}

bool Tdm::Compute_LonLat(TDbQuery& DataSet, double& lon, double& lat) {
  lon = 0;
  lat = 0;
  switch (fCoordType) {
    case XY_DD:
      lon = DataSet.FieldByName("dd_lon").AsFloat();
      lat = DataSet.FieldByName("dd_lat").AsFloat();
      return true;
    case XY_LCS_Feet:
    case XY_LCS_Meters:
    case XY_SPC_Feet:
    case XY_SPC_Meters:
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      break;
    default:
      throw EOvError(Format_Text("Invalid Coordinate Type (%s)", Unit_Table[fCoordType].Name));
  }
  // The converter takes the project's system as its input, the row's
  // position as the point; a UTM datum or zone out of range takes the
  // program's default.
  SetCCInDatFromDB(DataSet);
  TUnitz& in = Coordinate_Converter.InDat;
  if (fCoordType == XY_UTM_Feet || fCoordType == XY_UTM_Meters) {
    Datum_Record_By_Index(fUTMDatum >= 0 && fUTMDatum <= 22 ? fUTMDatum : Default_Datum, in.Datum);
    in.UTM_Zone = std::abs(fUTMZone) >= 1 && std::abs(fUTMZone) <= 60 ? fUTMZone : Default_UTM_Zone;
  }
  Coordinate_Converter.OutDat.XY_Units = XY_DD;
  const bool converted = Coordinate_Converter.Process();
  lon = Coordinate_Converter.X;
  lat = Coordinate_Converter.Y;
  return converted;
}

bool Tdm::Compute_Collar_DD(TDbQuery& DataSet, double& x, double& y, double& z, double& td, double& ce) {
  if (!Missing_Collar_Field(DataSet).empty()) {
    x = y = z = td = ce = No_Data_Value;
    return false;
  }
  if (fCoordType == XY_DD) {
    x = DataSet.FieldByName("dd_lon").AsFloat();
    y = DataSet.FieldByName("dd_lat").AsFloat();
  } else if (!Compute_LonLat(DataSet, x, y)) {
    return false;
  }
  z = DataSet.FieldByName("Elevation").AsFloat();
  td = DataSet.FieldByName("TotalDepth").AsFloat();
  ce = Collar_Elevation(DataSet, z);
  if (fZUnits != Linear_Meters) {
    z = Convert_Unit_Value(fZUnits, Linear_Meters, z);
    td = Convert_Unit_Value(fZUnits, Linear_Meters, td);
    ce = Convert_Unit_Value(fZUnits, Linear_Meters, ce);
  }
  return true;
}

double Tdm::Compute_Z(double z) const {
  const TOV_Units out = OutZUnits();
  return out == fZUnits ? z : Convert_Unit_Value(fZUnits, out, z);
}

void Tdm::AdjustPt(TWormRec& pt, const xyz_type& Origin) const {
  pt.x = Compute_Z(pt.x) + Origin.X;
  pt.y = Compute_Z(pt.y) + Origin.Y;
  pt.z = Compute_Z(pt.z) + Origin.Z;
}

void Tdm::AdjustPt(const TWormRec& pt, const xyz_type& Origin, xyz_type& NewPt) const {
  NewPt = {Compute_Z(pt.x) + Origin.X, Compute_Z(pt.y) + Origin.Y, Compute_Z(pt.z) + Origin.Z};
}

// Text that is no integer counts as 0.
bool Tdm::UseDepthOffset(const std::string& Tablename) {
  return Text_To_Integer_Def(GetProjInfoVal("DepthsMeasure", Tablename, "0"), 0) != 0;
}
