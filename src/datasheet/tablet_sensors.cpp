/*
 * Samples the platform's location, motion and orientation sensors into one shared list of running
 * statistics, and turns positions, elevations, angles and times into display texts.
 * Read_Tablet_Sensors drives a run: it empties the list, lets each pass feed its values through
 * Add_Sensor_Reading, then prunes the entries that stayed at zero. Get_Assigned_Reading looks up
 * an average through a second shared table, Sensor_Assignments, so it has something to find only
 * after a run. The text functions touch neither table; they work on plain numbers, and those for
 * position, elevation and azimuth take NaN to mean no reading and leave their texts empty.
 */
#include "datasheet/tablet_sensors.h"

#include <cmath>
#include <exception>
#include <limits>

#include "coords/universal_coordinate.h"
#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/sensors.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Sensor_Feet_Per_Meter = 3.2808399;

// Indexed directly by TSensorAssignment, so the order here must follow that enum.
const char* const Assignment_Keys[Sensor_Assignment_Count] = {"LONGITUDE", "LATITUDE", "ERROR",  "ELEVATION",
                                                              "AZIMUTH",   "TILT_X",   "TILT_Y", "TILT_Z"};

// Each name in these tables is both the property asked of the sensor and the Field_Name stored
// with the reading. Changing one breaks the exact match in Get_Assigned_Reading for assignments
// that hold the old name.
const char* const Location_Fields[] = {"Longitude", "Latitude",    "ErrorRadius",
                                       "Altitude",  "TrueHeading", "MagneticHeading"};
const char* const Motion_Fields[] = {"AccelerationX", "AccelerationY", "AccelerationZ",
                                     "AngleAccelX",   "AngleAccelY",   "AngleAccelZ"};
const char* const Orientation_Fields[] = {"TiltX",    "TiltY",      "TiltZ",       "HeadingX",       "HeadingY",
                                          "HeadingZ", "MagHeading", "TrueHeading", "CompMagHeading", "CompTrueHeading"};

std::string fixed(int decimals, double value) {
  return Format_Text_Settings(Local_Format_Settings(), "%.*f", decimals, value);
}

// Meant for 0 to 99: 7 gives "07" and 12 gives "12".
std::string two_digits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// N is deduced from the table passed in, so a field added to a table is read without any count to
// update.
template <std::size_t N>
void read_category(platform::ISensorManager& manager, platform::TSensorCategory category,
                   const char* const (&fields)[N], bool motion) {
  for (platform::ISensor* sensor : manager.Sensors(category)) {
    const std::string name = sensor->Name();
    // Every field is asked of every sensor in the category; a NaN answer leaves no entry. Sensors
    // that share a name also share entries, because the name and field are the only key.
    for (const char* field : fields) Add_Sensor_Reading(name, field, sensor->Property(field));
    if (motion) sensor->Set_Update_Interval(1);
  }
}

}  // namespace

// Callers get the list itself, not a copy. Adding a reading or starting a run can invalidate
// references to its entries.
std::vector<TSensor_Rec>& Sensor_Readings() {
  static std::vector<TSensor_Rec> readings;
  return readings;
}

void Add_Sensor_Reading(const std::string& sensor_name, const std::string& field_name, double value) {
  // A single NaN added to Sum would turn Sum and Average into NaN for the rest of the run.
  if (std::isnan(value)) return;
  for (TSensor_Rec& entry : Sensor_Readings()) {
    if (!Texts_Equal(entry.Sensor_Name, sensor_name, false) || !Texts_Equal(entry.Field_Name, field_name, false))
      continue;
    // Must rise before the division below. Readings 2, 4 and 9 end with Population 3, Sum 15,
    // Average 5 and Range 7.
    ++entry.Population;
    if (std::fabs(value) <= Null_Threshold) {
      entry.Min = std::min(entry.Min, value);
      entry.Max = std::max(entry.Max, value);
    }
    entry.Range = std::fabs(entry.Max - entry.Min);
    entry.Sum += value;
    entry.Average = entry.Sum / entry.Population;
    entry.Values.push_back(value);
    return;
  }
  TSensor_Rec entry;
  entry.Sensor_Name = sensor_name;
  entry.Field_Name = field_name;
  entry.Population = 1;
  // The first value seeds Min and Max; starting from the record's zeros, readings 5 and 7 would
  // report a minimum of 0. Range keeps its default 0.
  entry.Sum = entry.Min = entry.Max = entry.Average = value;
  entry.Values.push_back(value);
  Sensor_Readings().push_back(std::move(entry));
}

// Expects the manager to be active already; Read_Tablet_Sensors calls it between Activate and
// Deactivate.
void Read_All_Sensors() {
  platform::ISensorManager& manager = platform::Sensor_Manager();
  read_category(manager, platform::TSensorCategory::Location, Location_Fields, false);
  read_category(manager, platform::TSensorCategory::Motion, Motion_Fields, true);
  read_category(manager, platform::TSensorCategory::Orientation, Orientation_Fields, false);
}

void Read_Tablet_Sensors(int passes, bool reactivate) {
  Zardoz_Show_Line("Reading Sensors ...");
  // Without this, averages would mix in the readings of an earlier run.
  Sensor_Readings().clear();
  platform::ISensorManager& manager = platform::Sensor_Manager();
  if (!reactivate) manager.Activate();
  for (int pass = 1; pass <= passes; ++pass) {
    // Three passes with reactivate make three Activate and Deactivate pairs; without it, one pair
    // encloses all three.
    if (reactivate) manager.Activate();
    Read_All_Sensors();
    if (reactivate) manager.Deactivate();
    Zardoz_Progress(pass, passes);
  }
  if (!reactivate) manager.Deactivate();
  // Runs after the last pass, since an entry at 0 early on may still change. Both tests are
  // needed: readings -1 and 1 average 0 but have Range 2, and a steady 5 has Range 0 but Average
  // 5, so both entries stay.
  std::erase_if(Sensor_Readings(), [](const TSensor_Rec& entry) { return entry.Average == 0 && entry.Range == 0; });
  Zardoz_Close();
}

std::array<TOvSensor_Rec, Sensor_Assignment_Count>& Sensor_Assignments() {
  static std::array<TOvSensor_Rec, Sensor_Assignment_Count> assignments;
  return assignments;
}

const char* Sensor_Assignment_Key(TSensorAssignment assignment) { return Assignment_Keys[assignment]; }

double Get_Assigned_Reading(TSensorAssignment assignment, int screen_rotation) {
  const TOvSensor_Rec& wanted = Sensor_Assignments()[assignment];
  for (const TSensor_Rec& entry : Sensor_Readings()) {
    if (entry.Sensor_Name != wanted.Sensor || entry.Field_Name != wanted.Field) continue;
    double value = entry.Average;
    // With an average of 30 and a screen rotation of 90 the difference is -60, which normalising
    // turns into 300.
    if (assignment == saAzimuth) {
      value -= screen_rotation;
      Normalize_Azimuth(value);
    }
    return value;
  }
  // NaN rather than 0, because 0 is a valid longitude, elevation or azimuth; the text functions
  // test for it with isnan.
  return NaN;
}

std::vector<std::string> Sensor_Listing() {
  std::vector<std::string> lines;
  if (Sensor_Readings().empty()) {
    lines.emplace_back("No sensors detected.");
    return lines;
  }
  // Numbering starts at 0 and follows the list order.
  int number = 0;
  for (const TSensor_Rec& entry : Sensor_Readings())
    lines.push_back(std::to_string(number++) + " " + entry.Sensor_Name + ": " + entry.Field_Name + ": " +
                    "Population = " + std::to_string(entry.Population) + " " + "Min = " + Real_To_Text(6, entry.Min) +
                    " " + "Max = " + Real_To_Text(6, entry.Max) + " " + "Average = " + Real_To_Text(6, entry.Average) +
                    " " + "Range = " + Real_To_Text(6, entry.Range));
  return lines;
}

// --- Values -----------------------------------------------------------------------------

const char* Sensor_Value_Key(TSensorValue value) {
  // Indexed by TSensorValue, so the order must follow that enum.
  static const char* const keys[Sensor_Value_Count] = {"DATE",      "TIME",    "EASTING",       "NORTHING",
                                                       "ELEVATION", "AZIMUTH", "DIP_DIRECTION", "DIP_ANGLE",
                                                       "SECTION",   "FOOTAGE", "QUARTER"};
  return keys[value];
}

std::string Sensor_Date_Text(double now, bool us_dates) {
  const TDateTimeParts parts = Decode_Date_Time(now);
  const std::string year = two_digits(parts.Year % 100);
  return us_dates ? two_digits(parts.Month) + "/" + two_digits(parts.Day) + "/" + year
                  : two_digits(parts.Day) + "/" + two_digits(parts.Month) + "/" + year;
}

std::string Sensor_Time_Text(double now, bool us_time) {
  const TDateTimeParts parts = Decode_Date_Time(now);
  const std::string rest = ":" + two_digits(parts.Minute) + ":" + two_digits(parts.Second);
  if (!us_time) return two_digits(parts.Hour) + rest;
  // Hours 0 and 12 both show as 12, and 13 shows as 01. The suffix below changes at 12, so hour 0
  // is 12 with the AM text and hour 12 is 12 with the PM text.
  const int hour = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
  const TFormatSettings& local = Local_Format_Settings();
  return two_digits(hour) + rest + ":" + (parts.Hour < 12 ? local.TimeAMString : local.TimePMString);
}

namespace {

// The position is handed over as text with six decimals, so the converted forms resolve no finer
// than 0.000001 degree, about 0.11 m of latitude. On failure the first recorded message is shown
// and the result is false.
bool mega_coordinate(double longitude, double latitude, const TSensorOutput& output, bool land_grid, TMegaCoord& mega) {
  TUniversal_Coordinate_Type input;
  input.Unitz.XY_Units = XY_DD;
  input.dd_lon = fixed(6, longitude);
  input.dd_lat = fixed(6, latitude);
  if (Fill_Mega_Coordinate(input, output.SPC_Zone, output.UTM_Datum, output.LCS_Origin_Lon, output.LCS_Origin_Lat,
                           output.UTM_Zone, land_grid, mega))
    return true;
  Zardoz_Show_Line(mega.Failures.front().second);
  return false;
}

// The number is printed without its sign, which the letter carries instead: the first letter of
// hemispheres for negative degrees, the second otherwise. Degrees -97 and minutes 30.5 with "WE"
// give 97°30.500'W. The two escaped bytes are the degree sign in UTF-8.
std::string degrees_minutes(int degrees, double minutes, const char* hemispheres) {
  return std::to_string(std::abs(degrees)) + "\xC2\xB0" + fixed(3, minutes) + "'" + hemispheres[degrees < 0 ? 0 : 1];
}

std::string degrees_minutes_seconds(int degrees, int minutes, double seconds, const char* hemispheres) {
  return std::to_string(std::abs(degrees)) + "\xC2\xB0" + std::to_string(minutes) + "'" + fixed(2, seconds) + "\"" +
         hemispheres[degrees < 0 ? 0 : 1];
}

}  // namespace

bool Sensor_XY_Texts(double longitude, double latitude, const TSensorOutput& output, TSensorText& easting,
                     TSensorText& northing) {
  // Cleared first, so every early return of false leaves both texts and hints empty.
  easting = northing = {};
  if (std::isnan(longitude) || std::isnan(latitude)) return false;
  TMegaCoord mega;
  // Runs for every output form, even plain decimal degrees, so a failed conversion yields no text
  // in any form.
  if (!mega_coordinate(longitude, latitude, output, false, mega)) return false;
  // Indexed by XY_Output; the order must match the cases of the switch below.
  static const char* const hints[] = {"Decimal Degrees",
                                      "Degrees & Decimal Minutes",
                                      "Degrees, Minutes, Decimal Seconds",
                                      "Local Coordinate System Feet",
                                      "Local Coordinate System Meters",
                                      "State Plane Feet",
                                      "State Plane Meters",
                                      "UTM Feet",
                                      "UTM Meters"};
  // Guards the hints lookup as well as the switch, whose default branch would otherwise take any
  // stray number as form 8.
  if (output.XY_Output < 0 || output.XY_Output > 8) return false;
  switch (output.XY_Output) {
    case 0:
      easting.Text = fixed(6, longitude);
      northing.Text = fixed(6, latitude);
      break;
    case 1:
      easting.Text = degrees_minutes(mega.DDM_Lon_Degrees, mega.DDM_Lon_Minutes, "WE");
      northing.Text = degrees_minutes(mega.DDM_Lat_Degrees, mega.DDM_Lat_Minutes, "SN");
      break;
    case 2:
      easting.Text = degrees_minutes_seconds(mega.DMS_Lon_Degrees, mega.DMS_Lon_Minutes, mega.DMS_Lon_Seconds, "WE");
      northing.Text = degrees_minutes_seconds(mega.DMS_Lat_Degrees, mega.DMS_Lat_Minutes, mega.DMS_Lat_Seconds, "SN");
      break;
    // In the projected forms from here on, feet get one decimal and metres two.
    case 3:
      easting.Text = fixed(1, mega.LCS_Feet_X);
      northing.Text = fixed(1, mega.LCS_Feet_Y);
      break;
    case 4:
      easting.Text = fixed(2, mega.LCS_Meters_X);
      northing.Text = fixed(2, mega.LCS_Meters_Y);
      break;
    case 5:
      easting.Text = fixed(1, mega.SPC_Feet_X);
      northing.Text = fixed(1, mega.SPC_Feet_Y);
      break;
    case 6:
      easting.Text = fixed(2, mega.SPC_Meters_X);
      northing.Text = fixed(2, mega.SPC_Meters_Y);
      break;
    case 7:
      easting.Text = fixed(1, mega.UTM_Feet_X);
      northing.Text = fixed(1, mega.UTM_Feet_Y);
      break;
    default:
      easting.Text = fixed(2, mega.UTM_Meters_X);
      northing.Text = fixed(2, mega.UTM_Meters_Y);
      break;
  }
  easting.Hint = northing.Hint = hints[output.XY_Output];
  return true;
}

TSensorText Sensor_Elevation_Text(double elevation, bool feet) {
  if (std::isnan(elevation)) return {};
  // 100 metres become 328.08399 and show as "328.1".
  if (feet) return {fixed(1, elevation * Sensor_Feet_Per_Meter), "Feet"};
  return {fixed(1, elevation), "Meters"};
}

TSensorText Sensor_Azimuth_Text(double azimuth) {
  if (std::isnan(azimuth)) return {};
  return {fixed(1, azimuth), "Degrees Clockwise From North"};
}

// The sign of tilt_x alone decides azimuth_1 and that of tilt_y alone azimuth_2; a change of sign
// turns the line by 180 degrees, and zero counts as positive. Each quarter turn of the screen adds
// 90 to both. With rotation 90, azimuth 300, tilt_x -5 and tilt_y 2, azimuth_1 is 390, brought to
// 30, and azimuth_2 is 120.
void Tilt_Line_Azimuths(int rotation, double azimuth, double tilt_x, double tilt_y, double& azimuth_1,
                        double& azimuth_2) {
  const bool x_negative = tilt_x < 0, y_negative = tilt_y < 0;
  const double a = azimuth;
  switch (rotation) {
    case 0:
      azimuth_1 = x_negative ? a : a - 180;
      azimuth_2 = y_negative ? a - 90 : a + 90;
      break;
    case 90:
      azimuth_1 = x_negative ? a + 90 : a - 90;
      azimuth_2 = y_negative ? a : a - 180;
      break;
    case 180:
      azimuth_1 = x_negative ? a - 180 : a;
      azimuth_2 = y_negative ? a + 90 : a - 90;
      break;
    case 270:
      azimuth_1 = x_negative ? a - 90 : a + 90;
      azimuth_2 = y_negative ? a - 180 : a;
      break;
    default:
      azimuth_1 = azimuth_2 = 0;
      return;
  }
  Normalize_Azimuth(azimuth_1);
  Normalize_Azimuth(azimuth_2);
}

bool Sensor_Land_Grid_Texts(double longitude, double latitude, const TSensorOutput& output, TSensorText& section,
                            TSensorText& footage, TSensorText& quarter) {
  section = footage = quarter = {};
  if (std::isnan(longitude) || std::isnan(latitude)) return false;
  TMegaCoord mega;
  const bool found = mega_coordinate(longitude, latitude, output, true, mega);
  // Closed before either return, since a failed lookup has just shown a message there.
  Zardoz_Close();
  // Section 0 counts as not found even when the conversion itself succeeded.
  if (!found || mega.PLS_Section == 0) return false;
  // The signs of range and township become letters: meridian 6, range -5, township 12 and section
  // 7 give "M6,R5W,T12N,S7".
  section.Text = "M" + std::to_string(mega.PLS_Meridian) + ",R" + std::to_string(std::abs(mega.PLS_Range)) +
                 (mega.PLS_Range < 0 ? "W" : "E") + ",T" + std::to_string(std::abs(mega.PLS_Township)) +
                 (mega.PLS_Township < 0 ? "S" : "N") + ",S" + std::to_string(mega.PLS_Section);
  section.Hint = "Meridian, Range, Township, Section";
  footage.Text = mega.PLS_Description;
  quarter.Text = mega.PLS_Quarter;
  return true;
}
