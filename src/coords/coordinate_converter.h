#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/records.h"

class spcs83_object;
class TVornObj;

// A coordinate system: which fields matter depends on the XY kind (local
// kinds use the origin, State Plane kinds the zone code, UTM kinds the datum
// and the UTM zone; longitude/latitude and land-grid kinds none of them).
struct TUnitz {
  TOV_Units XY_Units = Units_Undefined;
  double LCS_Lon = 0;  // origin of the local system (degrees)
  double LCS_Lat = 0;
  TDatum_Rec Datum;            // datum of UTM coordinates
  std::int32_t SPC_Zone = 0;   // NAD83 State Plane zone code
  std::int32_t UTM_Zone = 0;   // 1 to 60, negative south; 0: from the longitude
  TOV_Units Z_Units = Units_Undefined;
};

// The land-grid files could not be opened.
class EPLSSNotFound : public EOvError {
 public:
  using EOvError::EOvError;
};

// The values every new borehole location receives (program-wide; edited by
// the projection-defaults dialog).
extern std::int32_t Default_SPC_Zone;      // 502
extern std::int32_t Default_Datum;         // 22
extern std::int32_t Default_UTM_Zone;      // 13
extern std::int32_t Default_PLS_Meridian;  // 6
extern std::int32_t Default_PLS_Range;     // 0
extern std::int32_t Default_PLS_Township;  // 0
extern std::int32_t Default_PLS_Section;   // 0

// Every XY coordinate that crosses from one system into another passes
// through a converter: longitude/latitude in decimal degrees is the hub, the
// input point is first turned into longitude and latitude (X, Y), then into
// the output kind. Set InDat and OutDat, put the point into X and Y (or into
// the degree parts, the texts or the land-grid engine's fields for those
// kinds), call Process, read the output fields.
//
// The degree-minute(-second) kinds keep the sign in the whole degrees. A
// value between -1 and 0 has no whole degrees to carry it, so there the
// minutes (or, when the minutes are 0, the seconds) are negative; the input
// step reads such parts back as a negative value.
class TCoordinateConverter {
 public:
  TCoordinateConverter();
  ~TCoordinateConverter();
  TCoordinateConverter(const TCoordinateConverter&) = delete;
  TCoordinateConverter& operator=(const TCoordinateConverter&) = delete;

  std::unique_ptr<spcs83_object> SPC;
  TUnitz InDat;
  TUnitz OutDat;
  double X = 0;
  double Y = 0;
  std::int32_t X_Degrees = 0;
  double X_Minutes = 0;
  double X_Seconds = 0;
  std::int32_t Y_Degrees = 0;
  double Y_Minutes = 0;
  double Y_Seconds = 0;
  std::string X_DDM_String, Y_DDM_String, X_DMS_String, Y_DMS_String;
  std::unique_ptr<TVornObj> PLS;

  // Converts the point in place from InDat to OutDat. False when a land-grid
  // step did not find the description or the point. Raises EOvError "Units
  // are undefined." and the State Plane engine's errors; EPLSSNotFound when
  // the land-grid files cannot be opened.
  bool Process();
  // True when no conversion is needed between the two systems.
  bool TestXYEquality(const TUnitz& Unit1, const TUnitz& Unit2) const;

  // Opens the land-grid engine on the land-grid folder in use, when it is
  // not open there yet. Raises EPLSSNotFound when the files are missing,
  // after offering the download (installed folder) or warning (custom one).
  void Init_PLS_Object_If_Necessary();
  // Area in acres of the engine's current section (0.000247 acres per m²).
  double Section_Acreage();
  // The corners (south-west, north-west, north-east, south-east, in the
  // output XY units), area and midpoint of a parcel inside a section. False
  // when the section is not found or a step fails (its message goes to the
  // progress window). The midpoint is the mean of the four output corners.
  bool Spot_Lease(std::int32_t meridian, double range, double township, std::int32_t section,
                  const std::string& description, TOV_Units output_xy_units, TOV_Units output_area_units,
                  double& area, xy_type& midpoint, xy_type (&corners)[4]);

 private:
  spcs83_object& State_Plane();
  void Input_Step(bool& result);
  void Output_Step(bool& result);
  bool PLS_To_Lon_Lat();
  bool Lon_Lat_To_PLS();
};

// What Init_PLS_Object_If_Necessary asks the main window to do when the
// installed land-grid dataset is missing: offer its download. Installed by
// the main window; nullptr removes it.
using TLandgrid_Download = void (*)();
void Set_Landgrid_Download(TLandgrid_Download download);

// The program's one converter, used from the user-interface thread only.
extern TCoordinateConverter Coordinate_Converter;

// On the global converter: input kind, point and output kind set, every
// other setting as the caller last left it.
bool Convert_XY(TOV_Units from, TOV_Units to, double x, double y, double& out_x, double& out_y);
// On the global converter; the settings stay changed afterwards.
bool Lon_Lat_To_UTM_For_Datum(std::int32_t datum_index, std::int32_t utm_zone, double longitude, double latitude,
                              double& easting, double& northing);
bool UTM_To_Lon_Lat_For_Datum(std::int32_t datum_index, std::int32_t utm_zone, double easting, double northing,
                              double& longitude, double& latitude);

// Area of the quadrilateral SW, NW, NE, SE given in kind `units`, in the
// output area units; the corners come back converted to the output XY units
// and the midpoint is their mean. Longitude/latitude corners are projected
// to UTM metres with the converter's output datum and zone (zone 0: each
// corner its own); land-grid corners all in the zone of the SW corner.
void Quadrilateral_Area(xy_type& SW, xy_type& NW, xy_type& NE, xy_type& SE, TOV_Units units,
                        TOV_Units output_area_units, TOV_Units output_xy_units, double& area, xy_type& midpoint);

// The parcel of a lease description inside the quadrilateral (SW, NW, NE,
// SE), in place. Codes: 0 done, 1 lot number not readable, 2 lot outside the
// section's lots, 3 section without lots; on codes 1 to 3 the corners stay
// the whole section.
int Parcel_From_Description(std::string description, std::int32_t section, xy_type& SW, xy_type& NW, xy_type& NE,
                            xy_type& SE);
