/*
 * Converts a point between coordinate systems by way of decimal longitude and latitude. Process
 * first settles the cases that need no projection: equal systems, and feet against metres of one
 * system. Otherwise Input_Step turns the input into degrees in X and Y, and Output_Step turns
 * those into the output kind, so a new kind needs one case in each. The free functions at the end
 * work on the one global converter, whose settings persist between calls; a setting they do not
 * write still has its earlier value.
 */
#include "coords/coordinate_converter.h"

#include <algorithm>
#include <cmath>

#include "coords/spcs83.h"
#include "coords/utm_projection.h"
#include "coords/vorn_grid.h"
#include "core/angles.h"
#include "core/great_circle.h"
#include "core/text_conversions.h"

// Read_Projection_Output writes 502, 22 and 13 as its own literals, so a change here does not
// reach it.
std::int32_t Default_SPC_Zone = 502;
std::int32_t Default_Datum = 22;
std::int32_t Default_UTM_Zone = 13;
std::int32_t Default_PLS_Meridian = 6;
std::int32_t Default_PLS_Range = 0;
std::int32_t Default_PLS_Township = 0;
std::int32_t Default_PLS_Section = 0;

TCoordinateConverter Coordinate_Converter;

// Defined here, where the engine headers are included: the unique_ptr members need complete types
// to destroy what they own, and the class header only declares those types.
TCoordinateConverter::TCoordinateConverter() = default;
TCoordinateConverter::~TCoordinateConverter() = default;

// The engine is built at the first State Plane conversion and kept for later ones.
spcs83_object& TCoordinateConverter::State_Plane() {
  if (!SPC) SPC = std::make_unique<spcs83_object>();
  return *SPC;
}

namespace {

// Relies on the order of the enumeration: a kind placed between these two would count as
// longitude/latitude.
bool Is_Lon_Lat_Kind(TOV_Units units) { return units >= XY_DD && units <= XY_DMS_String; }
bool Is_LCS(TOV_Units units) { return units == XY_LCS_Feet || units == XY_LCS_Meters; }
bool Is_SPC(TOV_Units units) { return units == XY_SPC_Feet || units == XY_SPC_Meters; }
bool Is_UTM(TOV_Units units) { return units == XY_UTM_Feet || units == XY_UTM_Meters; }
bool Same_Origin(const TUnitz& a, const TUnitz& b) {
  // 1E-7 degree of latitude is about 1 cm on the ground, so origins that differ by rounding alone
  // count as one.
  return std::fabs(a.LCS_Lon - b.LCS_Lon) <= 1E-7 && std::fabs(a.LCS_Lat - b.LCS_Lat) <= 1E-7;
}

// The value of degree parts; the sign is that of the whole degrees, or of
// the first non-zero smaller part when there are none.
double Parts_To_Degrees(std::int32_t degrees, double minutes, double seconds) {
  // The magnitudes are summed before the sign is applied: -39 degrees 18 minutes becomes 39 + 0.3
  // and then -39.3, not -38.7.
  const double value = std::abs(static_cast<double>(degrees)) + std::fabs(minutes) / 60 + std::fabs(seconds) / 3600;
  const bool negative = degrees < 0 || (degrees == 0 && (minutes < 0 || (minutes == 0 && seconds < 0)));
  return negative ? -value : value;
}

void Degrees_To_DDM(double value, std::int32_t& degrees, double& minutes) {
  degrees = static_cast<std::int32_t>(std::trunc(value));
  double whole;
  minutes = std::modf(std::fabs(value), &whole) * 60;
  // An integer zero has no sign: -0.5 gives 0 degrees and -30 minutes, while -45.25 gives -45 and
  // a positive 15.
  if (value < 0 && degrees == 0) minutes = -minutes;
}

// Whole degrees, whole minutes and seconds all come from one count of
// seconds. Taking the minutes from the fraction of a degree and the seconds
// from the whole value apart lets a value such as 39.3 (39.2999... as a
// double) lose a whole minute: 17 minutes from the fraction, 0 seconds from
// the total, 39 17' 0" instead of 39 18' 0".
void Degrees_To_DMS(double value, std::int32_t& degrees, double& minutes, double& seconds) {
  const double magnitude = std::fabs(value);
  double whole_degrees = std::trunc(magnitude);
  // For 39.3 this is 141480 - 140400 = 1080 seconds, which makes 18 minutes and 0 seconds. The
  // lower bound of 0 keeps rounding from producing a tiny negative rest.
  const double rest = std::max(0.0, magnitude * 3600 - whole_degrees * 3600);
  double whole_minutes = std::floor(rest / 60);
  seconds = std::max(0.0, rest - 60 * whole_minutes);
  // Just below a whole degree the product can round up to a full 3600 seconds, which gives 60
  // minutes; they are carried into the degrees.
  if (whole_minutes >= 60) {
    whole_minutes -= 60;
    whole_degrees += 1;
  }
  degrees = static_cast<std::int32_t>(value < 0 ? -whole_degrees : whole_degrees);
  minutes = whole_minutes;
  // The sign goes to the first part that can carry it: -0.005 is 18 seconds with no degrees or
  // minutes, so the seconds become -18.
  if (value < 0 && degrees == 0) {
    if (minutes != 0) minutes = -minutes;
    else seconds = -seconds;
  }
}

// Local offsets (metres) to longitude/latitude: a range and bearing from the
// origin laid out along a great circle.
void Local_To_Lon_Lat(const TUnitz& system, double& x, double& y) {
  const double bearing = Azimuth_From_Delta(x, y);
  const double distance = (x == 0 && y == 0) ? 0 : std::sqrt(x * x + y * y);
  double lon = 0, lat = 0;
  Great_Circle_Destination(lon, lat, system.LCS_Lon, system.LCS_Lat, bearing, distance);
  x = lon;
  y = lat;
}

// Longitude/latitude to local offsets (metres): the range and bearing from
// the origin. The range is measured on the sphere on which the way out above
// lays it: the general distance function uses a smaller earth (6371009 m
// against 6378206 m), which would bring every local point back about 0.11 %
// closer to the origin than it was entered (1.1 m in a kilometre).
void Lon_Lat_To_Local(const TUnitz& system, double& x, double& y) {
  const double bearing = Great_Circle_Bearing(system.LCS_Lon, system.LCS_Lat, x, y);
  const double distance = Great_Circle_Distance(system.LCS_Lon, system.LCS_Lat, x, y) *
                          (Great_Circle_Destination_Radius / Great_Circle_Distance_Radius);
  // Overwrites x and y with the offsets from (0, 0), so the bearing and the distance must both be
  // taken before it.
  Move_Along_Azimuth(x, y, 0, 0, bearing, distance);
}

}  // namespace

bool TCoordinateConverter::TestXYEquality(const TUnitz& Unit1, const TUnitz& Unit2) const {
  // Undefined units throw before anything is compared, so Process never starts on a half-set
  // converter.
  if (Unit1.XY_Units == Units_Undefined || Unit2.XY_Units == Units_Undefined) throw EOvError("Units are undefined.");
  if (Unit1.XY_Units != Unit2.XY_Units) return false;
  if (Is_Lon_Lat_Kind(Unit1.XY_Units)) return true;
  // Each projected kind compares only the settings that shape its numbers: the origin, the zone,
  // or the datum with the zone. Feet and metres are different kinds and have already returned
  // false.
  if (Is_LCS(Unit1.XY_Units)) return Same_Origin(Unit1, Unit2);
  if (Is_SPC(Unit1.XY_Units)) return Unit1.SPC_Zone == Unit2.SPC_Zone;
  if (Is_UTM(Unit1.XY_Units)) return Unit1.Datum.Index == Unit2.Datum.Index && Unit1.UTM_Zone == Unit2.UTM_Zone;
  // Two land-grid systems end here, so Process takes them through longitude and latitude.
  return false;
}

bool TCoordinateConverter::Process() {
  // Nothing is written in this case: the point stays in whichever fields the caller put it.
  if (TestXYEquality(InDat, OutDat)) return true;

  // Feet and metres of one and the same system need no projection.
  const TOV_Units in = InDat.XY_Units, out = OutDat.XY_Units;
  const bool feet_to_meters = (in == XY_LCS_Feet && out == XY_LCS_Meters) ||
                              (in == XY_SPC_Feet && out == XY_SPC_Meters) ||
                              (in == XY_UTM_Feet && out == XY_UTM_Meters);
  const bool meters_to_feet = (in == XY_LCS_Meters && out == XY_LCS_Feet) ||
                              (in == XY_SPC_Meters && out == XY_SPC_Feet) ||
                              (in == XY_UTM_Meters && out == XY_UTM_Feet);
  if (feet_to_meters || meters_to_feet) {
    bool same_system = false;
    if (Is_LCS(in)) same_system = Same_Origin(InDat, OutDat);
    else if (Is_SPC(in)) same_system = InDat.SPC_Zone == OutDat.SPC_Zone;
    else same_system = InDat.Datum.Index == OutDat.Datum.Index && InDat.UTM_Zone == OutDat.UTM_Zone;
    // Different zones, origins or datums fall through to the full conversion, since scaling alone
    // would keep the coordinates of the wrong system.
    if (same_system) {
      const double factor = feet_to_meters ? Meters_Per_Foot : Feet_Per_Meter;
      X *= factor;
      Y *= factor;
      return true;
    }
  }

  // A UTM position needs its datum's ellipsoid: without one the projection
  // would give no numbers, not a place.
  if ((Is_UTM(in) && !(InDat.Datum.a > 0)) || (Is_UTM(out) && !(OutDat.Datum.a > 0))) return false;
  bool result = true;
  Input_Step(result);
  // Runs even after a failed input step, and result stays false then. Callers should use the
  // output fields only when Process returns true.
  Output_Step(result);
  return result;
}

void TCoordinateConverter::Input_Step(bool& result) {
  // Leaves out UTM feet on purpose of the calls below: UTM_Inverse takes the unit as an argument,
  // while the local and State Plane steps need metres.
  const bool feet = InDat.XY_Units == XY_LCS_Feet || InDat.XY_Units == XY_SPC_Feet;
  switch (InDat.XY_Units) {
    case XY_DDM:
      X = Parts_To_Degrees(X_Degrees, X_Minutes, 0);
      Y = Parts_To_Degrees(Y_Degrees, Y_Minutes, 0);
      break;
    case XY_DMS:
      X = Parts_To_Degrees(X_Degrees, X_Minutes, X_Seconds);
      Y = Parts_To_Degrees(Y_Degrees, Y_Minutes, Y_Seconds);
      break;
    case XY_DDM_String:
      X = DMS_Text_To_Degrees(X_DDM_String);
      Y = DMS_Text_To_Degrees(Y_DDM_String);
      break;
    case XY_DMS_String:
      X = DMS_Text_To_Degrees(X_DMS_String);
      Y = DMS_Text_To_Degrees(Y_DMS_String);
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      if (feet) {
        X *= Meters_Per_Foot;
        Y *= Meters_Per_Foot;
      }
      Local_To_Lon_Lat(InDat, X, Y);
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters: {
      spcs83_object& engine = State_Plane();
      if (feet) {
        X *= Meters_Per_Foot;
        Y *= Meters_Per_Foot;
      }
      double lon = 0, lat = 0;
      engine.spc_to_lon_lat(InDat.SPC_Zone, X, Y, lon, lat);
      X = lon;
      Y = lat;
      break;
    }
    case XY_UTM_Feet:
    case XY_UTM_Meters: {
      double lon = 0, lat = 0;
      UTM_Inverse(InDat.Datum, InDat.UTM_Zone, InDat.XY_Units == XY_UTM_Feet, X, Y, lon, lat);
      X = lon;
      Y = lat;
      break;
    }
    case XY_PLS:
      result = PLS_To_Lon_Lat();
      break;
    // Decimal degrees need no work, as X and Y already hold the hub form.
    default:
      break;
  }
}

void TCoordinateConverter::Output_Step(bool& result) {
  const TOV_Units out = OutDat.XY_Units;
  switch (out) {
    case XY_DDM:
      // X and Y keep the decimal degrees; for the degree kinds the parts or texts are filled in
      // beside them.
      Degrees_To_DDM(X, X_Degrees, X_Minutes);
      Degrees_To_DDM(Y, Y_Degrees, Y_Minutes);
      break;
    case XY_DDM_String:
    case XY_DMS_String: {
      const bool ddm = out == XY_DDM_String;
      auto text = [&](double value, std::int32_t& degrees, double& minutes, double& seconds, const char* negative,
                      const char* positive) {
        if (ddm) Degrees_To_DDM(value, degrees, minutes);
        else Degrees_To_DMS(value, degrees, minutes, seconds);
        // The letter carries the sign in a text, so the part fields are left without one here,
        // unlike after XY_DDM or XY_DMS output. The letter is taken from value, because the parts
        // have lost their sign by then; 0 reads as E or N.
        degrees = std::abs(degrees);
        minutes = std::fabs(minutes);
        seconds = std::fabs(seconds);
        const std::string letter = value < 0 ? negative : positive;
        // The text shows the minutes to 3 decimals (DDM) or the seconds to 2
        // (DMS): a part that rounds up to 60 there is carried, so that
        // 45.99999999 reads 46°0’0.0” and not 45°59’60.0”.
        std::int32_t shown_degrees = degrees;
        if (ddm) {
          // 45.99999999 has 59.9999994 minutes, which rounds to 60.000 and is shown as 46 degrees
          // and 0 minutes. Only the shown copies are rounded and carried; the part fields keep the
          // exact values.
          double shown_minutes = std::round(minutes * 1000) / 1000;
          if (shown_minutes >= 60) {
            shown_minutes -= 60;
            ++shown_degrees;
          }
          return std::to_string(shown_degrees) + "°" + Real_To_Text(3, shown_minutes) + "’" + letter;
        }
        double shown_minutes = minutes;
        // Seconds are carried before minutes, because their carry can itself fill the minutes: 45°
        // 59’ 59.999964” becomes 60 seconds, then 60 minutes, then 46 degrees.
        double shown_seconds = std::round(seconds * 100) / 100;
        if (shown_seconds >= 60) {
          shown_seconds -= 60;
          ++shown_minutes;
        }
        if (shown_minutes >= 60) {
          shown_minutes -= 60;
          ++shown_degrees;
        }
        return std::to_string(shown_degrees) + "°" + Real_To_Text(0, shown_minutes) + "’" +
               Real_To_Text(2, shown_seconds) + "”" + letter;
      };
      std::string& x_text = ddm ? X_DDM_String : X_DMS_String;
      std::string& y_text = ddm ? Y_DDM_String : Y_DMS_String;
      x_text = text(X, X_Degrees, X_Minutes, X_Seconds, "W", "E");
      y_text = text(Y, Y_Degrees, Y_Minutes, Y_Seconds, "S", "N");
      break;
    }
    case XY_DMS:
      Degrees_To_DMS(X, X_Degrees, X_Minutes, X_Seconds);
      Degrees_To_DMS(Y, Y_Degrees, Y_Minutes, Y_Seconds);
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      Lon_Lat_To_Local(OutDat, X, Y);
      if (out == XY_LCS_Feet) {
        X *= Feet_Per_Meter;
        Y *= Feet_Per_Meter;
      }
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters: {
      double east = 0, north = 0;
      // The engine answers in metres, so feet are scaled afterwards; the local kinds above do the
      // same.
      State_Plane().lon_lat_to_spc(OutDat.SPC_Zone, X, Y, east, north);
      X = east;
      Y = north;
      if (out == XY_SPC_Feet) {
        X *= Feet_Per_Meter;
        Y *= Feet_Per_Meter;
      }
      break;
    }
    case XY_UTM_Feet:
    case XY_UTM_Meters: {
      double east = 0, north = 0;
      // The unit is passed in, so scaling the result here would convert feet twice.
      UTM_Forward(OutDat.Datum, OutDat.UTM_Zone, out == XY_UTM_Feet, X, Y, east, north);
      X = east;
      Y = north;
      break;
    }
    case XY_PLS:
      // The call stands first in the && so that it runs even when the input step failed, and that
      // earlier failure is still kept.
      result = Lon_Lat_To_PLS() && result;
      break;
    default:
      break;
  }
}

bool Convert_XY(TOV_Units from, TOV_Units to, double x, double y, double& out_x, double& out_y) {
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat.XY_Units = from;
  c.X = x;
  c.Y = y;
  c.OutDat.XY_Units = to;
  const bool result = c.Process();
  // Copied whatever the result. For degree parts and texts these are still decimal degrees; the
  // parts and texts must be read from Coordinate_Converter.
  out_x = c.X;
  out_y = c.Y;
  return result;
}

bool Lon_Lat_To_UTM_For_Datum(std::int32_t datum_index, std::int32_t utm_zone, double longitude, double latitude,
                              double& easting, double& northing) {
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat.XY_Units = XY_DD;
  c.OutDat.XY_Units = XY_UTM_Meters;
  // The datum is set on the output side only, as longitude and latitude use none. If the record
  // has no ellipsoid, Process returns false and easting and northing receive the longitude and
  // latitude unchanged.
  Datum_Record_By_Index(datum_index, c.OutDat.Datum);
  c.OutDat.UTM_Zone = utm_zone;
  c.X = longitude;
  c.Y = latitude;
  const bool result = c.Process();
  easting = c.X;
  northing = c.Y;
  return result;
}

bool UTM_To_Lon_Lat_For_Datum(std::int32_t datum_index, std::int32_t utm_zone, double easting, double northing,
                              double& longitude, double& latitude) {
  TCoordinateConverter& c = Coordinate_Converter;
  c.InDat.XY_Units = XY_UTM_Meters;
  // Here the datum and zone belong to the input side, so OutDat keeps those of an earlier
  // conversion.
  Datum_Record_By_Index(datum_index, c.InDat.Datum);
  c.InDat.UTM_Zone = utm_zone;
  c.OutDat.XY_Units = XY_DD;
  c.X = easting;
  c.Y = northing;
  const bool result = c.Process();
  longitude = c.X;
  latitude = c.Y;
  return result;
}
