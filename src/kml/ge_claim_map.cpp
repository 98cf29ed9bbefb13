#include "kml/ge_claim_map.h"

#include "coords/units.h"
#include "core/date_time.h"
#include "core/text_conversions.h"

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
  if (o.Advanced) {
    const std::string date = Trim_Text(Date.Value);
    if (!date.empty()) {
      double day = 0;
      int status = -1;
      Text_To_DateTime_Status(date, day, status);
      if (status != 0) {
        Field_Error("date", date, GatorRow);
        return;
      }
      if (!o.Dates.Passes(day)) return;
    } else if (o.Dates.Filter) {
      // An undated claim cannot be said to fall within the dates asked for.
      return;
    }
  }
  const std::string title = Name.Value;
  TKmlPoints corners;
  double longitude = 0, latitude = 0;
  for (const TGatorXY& corner : XY) {
    corners.push_back({corner.X, corner.Y, 0});
    longitude += corner.X / 4;
    latitude += corner.Y / 4;
  }
  const TColor fill = static_cast<TColor>(Color.Value);
  start_folder(title);
  if (o.Titles) caption_placemark(title, GatorHotlink, clWhite, 1, longitude, latitude);
  polygon(title, corners, true, o.Perimeter ? o.Perimeter_Color : fill, 100, 1, true, fill, o.Opacity,
          Kml_Clamp_To_Ground, false, true, GatorHotlink, 1);
  close_folder();
}
