#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Readings of the machine's own sensors for the tablet forms: every
// quantity of every sensor is read over several passes and summarised, and
// the summaries that the user assigned to longitude, latitude, elevation,
// azimuth and the three tilts become the values that the sensor dialog turns
// into coordinates, a dip and an azimuth. The sensors themselves come from
// platform/sensors.h.

struct TSensor_Rec {
  std::string Sensor_Name;
  std::string Field_Name;
  std::int32_t Population = 0;
  double Sum = 0;
  double Min = 0;
  double Max = 0;
  double Range = 0;
  double Average = 0;
  std::vector<double> Values;
};

// The one reading list of the program, rebuilt by every reading run.
std::vector<TSensor_Rec>& Sensor_Readings();

// Adds one reading of a quantity of a sensor. NaN is ignored; a value whose
// magnitude exceeds 9.99999E26 counts but does not widen Min and Max.
void Add_Sensor_Reading(const std::string& sensor_name, const std::string& field_name, double value);
// One pass over the location, motion and orientation sensors.
void Read_All_Sensors();
// Empties the list and takes the passes, activating the sensor manager once
// around them or, with reactivate, around each pass; then drops every entry
// that only ever read 0 (average and range both 0).
void Read_Tablet_Sensors(int passes, bool reactivate);

// Which quantity of which sensor supplies a value.
struct TOvSensor_Rec {
  std::string Sensor;
  std::string Field;
};

enum TSensorAssignment : std::uint8_t {
  saLongitude,
  saLatitude,
  saError,
  saElevation,
  saAzimuth,
  saTiltX,
  saTiltY,
  saTiltZ,
};
inline constexpr int Sensor_Assignment_Count = 8;

std::array<TOvSensor_Rec, Sensor_Assignment_Count>& Sensor_Assignments();
// "LONGITUDE", "LATITUDE" ... "TILT_Z": the <value> of the SYS
// OVS_<value>_SENSOR and OVS_<value>_FIELD keys that name each assignment.
const char* Sensor_Assignment_Key(TSensorAssignment assignment);
// The average of the reading entry with the assignment's sensor and quantity
// (compared exactly); NaN when there is none. The azimuth alone is turned
// back by the screen rotation (degrees) and brought into 0 .. 360.
double Get_Assigned_Reading(TSensorAssignment assignment, int screen_rotation);

// The diagnostics listing of the current reading list: "No sensors detected."
// or one line per entry.
std::vector<std::string> Sensor_Listing();

// --- The values the sensor dialog shows -----------------------------------------------

// The eleven value groups, in the dialog's order.
enum TSensorValue : std::uint8_t {
  svDate,
  svTime,
  svEasting,
  svNorthing,
  svElevation,
  svAzimuth,
  svDip_Direction,
  svDip_Angle,
  svSection,
  svFootage,
  svQuarter,
};
inline constexpr int Sensor_Value_Count = 11;
// "DATE", "TIME", "EASTING" ...: the <value> of the OVS_<value>_COLUMN keys.
const char* Sensor_Value_Key(TSensorValue value);

// The output settings of the dialog (SYS OVS_* keys).
struct TSensorOutput {
  int XY_Output = 0;  // 0 decimal degrees .. 8 UTM metres
  bool US_Dates = false;
  bool US_Time = false;
  bool Feet = false;
  int SPC_Zone = 0;
  int UTM_Datum = 0;
  int UTM_Zone = 0;
  double LCS_Origin_Lon = 0;
  double LCS_Origin_Lat = 0;
};

// A value panel's text and its hint.
struct TSensorText {
  std::string Text;
  std::string Hint;
};

// "mm/dd/yy" or "dd/mm/yy" of the date-time.
std::string Sensor_Date_Text(double now, bool us_dates);
// "hh:mm:ss:AM" (12-hour) or "hh:mm:ss".
std::string Sensor_Time_Text(double now, bool us_time);
// Easting and northing of a position in decimal degrees in the chosen
// coordinate form; false (both empty) when either coordinate is NaN.
bool Sensor_XY_Texts(double longitude, double latitude, const TSensorOutput& output, TSensorText& easting,
                     TSensorText& northing);
// Elevation in metres shown in feet or metres; empty for NaN.
TSensorText Sensor_Elevation_Text(double elevation, bool feet);
TSensorText Sensor_Azimuth_Text(double azimuth);
// The azimuths of the two tilt lines for a screen rotation of 0, 90, 180 or
// 270 degrees (both 0 for any other), brought into 0 .. 360.
void Tilt_Line_Azimuths(int rotation, double azimuth, double tilt_x, double tilt_y, double& azimuth_1,
                        double& azimuth_2);
// Land-grid texts of a position: section ("M<m>,R<r>E,T<t>N,S<s>"),
// footage description and quarter-quarter; false when NaN or not found.
bool Sensor_Land_Grid_Texts(double longitude, double latitude, const TSensorOutput& output, TSensorText& section,
                            TSensorText& footage, TSensorText& quarter);
