/*
 * Converts between public land survey descriptions and longitude/latitude through the PLS engine,
 * and measures sections and parcels. The two conversions and Spot_Lease first call
 * Init_PLS_Object_If_Necessary, which leaves PLS open on the folder in use or raises.
 * Section_Acreage instead works on the outline already held in PLS. Spot_Lease loads a section,
 * narrows its corners with Parcel_From_Description and hands them to Quadrilateral_Area for area,
 * midpoint and output units.
 */
#include <cmath>
#include <filesystem>

#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"
#include "coords/vorn_grid.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

TLandgrid_Download Landgrid_Download = nullptr;
// Registration is the effect wanted here; the constant itself is not read. The lambda looks at the
// pointer when called, so a download installed later is seen.
[[maybe_unused]] const bool landgrid_download_slot =
    Register_Window_Slot("Landgrid_Download", [] { return Landgrid_Download != nullptr; });

// Gives Parcel_From_Description the form it compares with: "ne / nw" becomes "NE/NW". Only ASCII
// letters are raised, whatever the locale.
std::string Upper_Without_Blanks_land_grid_parcels(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

// Relies on the order of the enumerators: all longitude/latitude kinds must lie between these two.
bool Is_Lon_Lat_Kind_land_grid_parcels(TOV_Units units) { return units >= XY_DD && units <= XY_DMS_String; }

std::string Landgrid_Folder_In_Use() { return DNA ? DNA->Landgrid_Folder() : std::string(); }

}  // namespace

void Set_Landgrid_Download(TLandgrid_Download download) { Landgrid_Download = download; }

// Keeps the engine while the folder stays the same and opens it again when the folder changes. On
// failure it raises even after a download was started, so callers never go on with an unopened
// engine.
void TCoordinateConverter::Init_PLS_Object_If_Necessary() {
  const std::string folder = Landgrid_Folder_In_Use();
  if (PLS && Texts_Equal(PLS->PlattoraPath, folder, false)) return;
  if (!PLS) PLS = std::make_unique<TVornObj>();
  if (PLS->Init(folder)) return;
  // The program's own folder can be filled by a download; for any other folder the message points
  // to the Project Manager.
  if (DNA && Texts_Equal(folder, DNA->OvLandgrid, false)) {
    if (Landgrid_Download != nullptr) {
      Landgrid_Download();
    } else {
      // Only the program's window downloads; a script run says where the
      // files belong.
      Report_Run_Error("Download Plattora...", "The land-grid files are not in the folder \"" + folder +
                                            "\": install them there, or download them from the program's window.");
    }
  } else {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.title = "Custom Land Grid Files...";
    request.text = Format_Text(
        "You may have not generated your custom Land Grid files yet, from the Project Manager:\r\n%s", folder);
    Report_Run_Request(request);
  }
  // Dropped so that the next call starts with a new engine instead of finding the failed one.
  PLS.reset();
  throw EPLSSNotFound("Public Land Survey files could not be opened");
}

bool TCoordinateConverter::PLS_To_Lon_Lat() {
  Init_PLS_Object_If_Necessary();
  const bool found = PLS->PLS_To_LonLat();
  // On a miss X and Y keep their former values.
  if (found) {
    X = PLS->_X;
    Y = PLS->_Y;
  }
  return found;
}

bool TCoordinateConverter::Lon_Lat_To_PLS() {
  Zardoz_Show_Line("Searching Plattora ...");
  Init_PLS_Object_If_Necessary();
  PLS->_X = X;
  PLS->_Y = Y;
  return PLS->LonLat_To_PLS();
}

double TCoordinateConverter::Section_Acreage() {
  const TOV_Units in_units = InDat.XY_Units, out_units = OutDat.XY_Units;
  const std::int32_t datum_index = OutDat.Datum.Index, zone_kept = OutDat.UTM_Zone;
  double sum = 0;
  try {
    TxyList& s = *PLS->SectionStream;
    const std::int32_t n = s.Population();
    std::int32_t zone = 0;
    double first_e = 0, first_n = 0, last_e = 0, last_n = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      xy_type p{};
      s.Load(i, p);
      // The first point's zone serves for the whole outline, because eastings of different zones
      // cannot be combined.
      if (i == 0) zone = Lon_To_UTM_Zone(p.y, p.x);
      double e = 0, north = 0;
      Lon_Lat_To_UTM_For_Datum(Default_Datum, zone, p.x, p.y, e, north);
      if (i == 0) {
        first_e = e;
        first_n = north;
      } else {
        // Each edge adds the sum of its eastings times the difference of its northings, which
        // totals twice the signed area. The corners (0,0), (0,10), (10,10), (10,0) give 200, so
        // the area is 100; the sign depends on the direction of travel, hence fabs.
        sum += (e + last_e) * (last_n - north);
      }
      last_e = e;
      last_n = north;
    }
    // Closes the outline from the last point to the first; it adds nothing when the two are equal.
    if (n > 0) sum += (first_e + last_e) * (last_n - first_n);
  } catch (const std::exception& error) {
    Zardoz_Show_Line(error.what());
    return std::fabs(sum / 2) * 0.000247;
  }
  InDat.XY_Units = in_units;
  OutDat.XY_Units = out_units;
  Datum_Record_By_Index(datum_index, OutDat.Datum);
  OutDat.UTM_Zone = zone_kept;
  // The acreage has always used this rounded factor, not the unit table's.
  return std::fabs(sum / 2) * 0.000247;
}

bool TCoordinateConverter::Spot_Lease(std::int32_t meridian, double range, double township, std::int32_t section,
                                      const std::string& description, TOV_Units output_xy_units,
                                      TOV_Units output_area_units, double& area, xy_type& midpoint,
                                      xy_type (&corners)[4]) {
  // Stands outside the try block, so an unusable folder raises to the caller, while later errors
  // are shown and return false.
  Init_PLS_Object_If_Necessary();
  try {
    if (!PLS->Load_Section(static_cast<std::uint8_t>(meridian), range, township, section)) return false;
    TxyList& s = *PLS->SectionStream;
    xy_type SW{}, NW{}, NE{}, SE{};
    s.Load(s.sw, SW);
    s.Load(s.nw, NW);
    s.Load(s.ne, NE);
    s.Load(s.se, SE);
    // A lot that cannot be used leaves the whole section.
    Parcel_From_Description(Upper_Without_Blanks_land_grid_parcels(description), section, SW, NW, NE, SE);
    // Converts the four corners in place, so the copies made after it are in output_xy_units.
    Quadrilateral_Area(SW, NW, NE, SE, XY_DD, output_area_units, output_xy_units, area, midpoint);
    corners[0] = SW;
    corners[1] = NW;
    corners[2] = NE;
    corners[3] = SE;
    return true;
  } catch (const std::exception& error) {
    Zardoz_Show_Line(error.what());
    return false;
  }
}

// The corners must follow one another around the outline. They are both input and output: on
// return they are in output_xy_units.
void Quadrilateral_Area(xy_type& SW, xy_type& NW, xy_type& NE, xy_type& SE, TOV_Units units,
                        TOV_Units output_area_units, TOV_Units output_xy_units, double& area, xy_type& midpoint) {
  xy_type* corners[4] = {&SW, &NW, &NE, &SE};
  // Corners of the longitude/latitude kinds and of the land-grid kind are
  // held as decimal degrees: they are converted from that kind.
  const bool degrees = Is_Lon_Lat_Kind_land_grid_parcels(units) || units == XY_PLS;
  const TOV_Units source = degrees ? XY_DD : units;
  if (units == XY_PLS) Coordinate_Converter.OutDat.UTM_Zone = Lon_To_UTM_Zone(SW.y, SW.x);

  // The area is worked out on metric copies, which leaves the corners in their source unit for the
  // conversion at the end. Units that are neither degrees nor feet are taken as metres.
  xy_type metric[4];
  for (int k = 0; k < 4; ++k) {
    metric[k] = *corners[k];
    if (degrees) {
      Convert_XY(XY_DD, XY_UTM_Meters, corners[k]->x, corners[k]->y, metric[k].x, metric[k].y);
    } else if (units == XY_LCS_Feet || units == XY_SPC_Feet || units == XY_UTM_Feet) {
      metric[k] = {corners[k]->x * Meters_Per_Foot, corners[k]->y * Meters_Per_Foot};
    }
  }
  const xy_type &sw = metric[0], &nw = metric[1], &ne = metric[2], &se = metric[3];
  area = std::fabs(((sw.x + nw.x) * (sw.y - nw.y) + (nw.x + ne.x) * (nw.y - ne.y) + (ne.x + se.x) * (ne.y - se.y) +
                    (sw.x + se.x) * (se.y - sw.y)) /
                   2);
  Convert_Units(Area_Square_Meters, output_area_units, area, area);

  midpoint = {0, 0};
  // The midpoint is the mean of the four converted corners, not the centre of gravity of the area:
  // x values 0, 0, 10, 10 give 5.
  for (xy_type* corner : corners) {
    Convert_XY(source, output_xy_units, corner->x, corner->y, corner->x, corner->y);
    midpoint.x += corner->x / 4;
    midpoint.y += corner->y / 4;
  }
}

// Returns 0 when the parcel was applied, 1 for an unreadable lot number, 2 for a lot the section
// does not have, and 3 for a section without lots. The corners are unchanged in the last three
// cases and for "ALL".
int Parcel_From_Description(std::string description, std::int32_t section, xy_type& SW, xy_type& NW, xy_type& NE,
                            xy_type& SE) {
  // Tested first, because "ALL" contains the lot mark "L" too.
  if (description == "ALL") return 0;
  const std::size_t lot_mark = description.find('L');
  if (lot_mark != std::string::npos) {
    description.erase(lot_mark, 1);
    int lot = 0, status = 0;
    Text_To_Integer_Status(description, lot, status);
    if (status != 0) return 1;
    static const char* const lots_1_to_5[] = {"NE/NE", "NW/NE", "NE/NW", "NW/NW"};
    static const char* const lots_6[] = {"NE/NE", "NW/NE", "NE/NW", "NW/NW", "SW/NW", "NW/SW", "SW/SW"};
    static const char* const lots_west[] = {"NW/NW", "SW/NW", "NW/SW", "SW/SW"};
    const char* const* row = nullptr;
    int row_lots = 0;
    if (section >= 1 && section <= 5) row = lots_1_to_5, row_lots = 4;
    else if (section == 6) row = lots_6, row_lots = 7;
    else if (section == 7 || section == 18 || section == 19 || section == 30 || section == 31)
      row = lots_west, row_lots = 4;
    if (row == nullptr) return 3;
    if (lot < 1 || lot > row_lots) return 2;
    // The lot is replaced by its quarter description and goes on as if typed: lot 2 of section 3
    // becomes "NW/NE", lot 5 of section 6 "SW/NW".
    description = row[lot - 1];
  }
  // Without slashes the quarters form one run, "NW/NE" giving "NWNE".
  std::string tokens;
  for (char c : description)
    if (c != '/') tokens += c;
  Apply_Quarter_Tokens(tokens, SW, NW, NE, SE);
  return 0;
}
