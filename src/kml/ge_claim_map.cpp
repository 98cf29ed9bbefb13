#include "kml/ge_claim_map.h"

#include "coords/coordinate_converter.h"
#include "coords/units.h"
#include "core/date_time.h"
#include "core/text_conversions.h"

namespace {

// Whether the row's date lets its parcel on the map: an unreadable date is
// a field error, a date outside the window (or none while the window is
// on) passes the row over silently.
bool parcel_dated_in(kml_writer_object& tool, const std::string& text, const TDateWindow& dates) {
  const std::string date = Trim_Text(text);
  if (date.empty()) return !dates.Filter;
  double day = 0;
  int status = -1;
  Text_To_DateTime_Status(date, day, status);
  if (status != 0) {
    tool.Field_Error("date", date, tool.GatorRow);
    return false;
  }
  return dates.Passes(day);
}

// One parcel: a folder of its title with the caption at its middle (titles
// on) and its outline filled in its colour, drawn in the perimeter colour
// or, with the perimeter off, in the fill colour.
void parcel_folder(kml_writer_object& tool, const std::string& title, const std::string& balloon,
                   const TKmlPoints& corners, double longitude, double latitude, TColor fill, bool titles,
                   bool perimeter, TColor perimeter_color, std::int32_t opacity) {
  tool.start_folder(title);
  if (titles) tool.caption_placemark(title, balloon, clWhite, 1, longitude, latitude);
  tool.polygon(title, corners, true, perimeter ? perimeter_color : fill, 100, 1, true, fill, opacity,
               Kml_Clamp_To_Ground, false, true, balloon, 1);
  tool.close_folder();
}

}  // namespace

TGE_ClaimMap::TGE_ClaimMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeClaimMapOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_ClaimMap::Process() {
  const TGeClaimMapOptions& o = m_options;
  DefCol(Name, o.Title_Column, false);
  if (o.Advanced) {
    DefCol(Color, o.Color_Column, false);
    DefCol(Date, o.Date_Column, false);
  } else {
    // The colour FF: red.
    DefConst(Color, 0xFF);
  }
  for (std::size_t i = 0; i < XY.size(); ++i)
    if (!DefCol(XY[i], o.X_Columns[i], XY_DD, true, true, o.Y_Columns[i])) break;
  if (o.Advanced) Define(Hotlink, o.Hotlink);
  // A corner column without units has stopped the tool: no package.
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_ClaimMap::Process_Row() {
  const TGeClaimMapOptions& o = m_options;
  if (o.Advanced && !parcel_dated_in(*this, Date.Value, o.Dates)) return;
  TKmlPoints corners;
  double longitude = 0, latitude = 0;
  for (const TGatorXY& corner : XY) {
    corners.push_back({corner.X, corner.Y, 0});
    longitude += corner.X / 4;
    latitude += corner.Y / 4;
  }
  parcel_folder(*this, Name.Value, GatorHotlink, corners, longitude, latitude, static_cast<TColor>(Color.Value),
                o.Titles, o.Perimeter, o.Perimeter_Color, o.Opacity);
}

// --- Leases ---

TGE_Lease_Map::TGE_Lease_Map(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGeLeaseMapOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Lease_Map::Process() {
  const TGeLeaseMapOptions& o = m_options;
  DefCol(Name, o.Title_Column, false);
  if (o.Advanced)
    DefCol(Color, o.Color_Column, false);
  else
    DefConst(Color, 0xFF);
  DefCol(Lease, o.Meridian_Column, o.Range_Column, o.Township_Column, o.Section_Column, o.Legal_Column);
  if (o.Advanced) {
    DefCol(Date, o.Date_Column, false);
    Define(Hotlink, o.Hotlink);
  }
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Lease_Map::Process_Row() {
  const TGeLeaseMapOptions& o = m_options;
  if (o.Advanced && !parcel_dated_in(*this, Date.Value, o.Dates)) return;
  double area = 0;
  xy_type middle{0, 0};
  xy_type corners[4];
  if (!Coordinate_Converter.Spot_Lease(Lease.Meridian, Lease.Range, Lease.Township, Lease.Section, Lease.Legal,
                                       XY_DD, Area_Square_Meters, area, middle, corners))
    return;
  TKmlPoints outline;
  for (const xy_type& corner : corners) outline.push_back({corner.x, corner.y, 0});
  parcel_folder(*this, Name.Value, GatorHotlink, outline, middle.x, middle.y, static_cast<TColor>(Color.Value),
                o.Titles, o.Perimeter, o.Perimeter_Color, o.Opacity);
}
