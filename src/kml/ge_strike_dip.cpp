/*
 * Draws geological plane measurements in KML, either as flat icons turned to the strike or as
 * tilted disks. Both classes bind their columns in Process and convert a row's direction through
 * Ge_Strike_Azimuth, so strikes and dip directions follow one path. The icon class then picks a
 * symbol by dip, while the disk class turns the strike back into a dip direction for the writer's
 * tube.
 */
#include "kml/ge_strike_dip.h"

#include <cmath>

double Ge_Strike_Azimuth(double direction, const TGeDirectionOptions& options) {
  // The correction is added before the reduction: a strike of 350 with a correction of 15 gives
  // 365 and then 5. One subtraction is made, so an azimuth of exactly 360 stays 360.
  double azimuth = direction + options.Declination_Correction;
  if (!options.Direction_Is_Strike) azimuth -= 90;
  if (azimuth > 360) azimuth -= 360;
  return azimuth;
}

// --- Symbols ---

TGE_SD_Syms::TGE_SD_Syms(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGeStrikeDipOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_SD_Syms::Process() {
  const TGeStrikeDipOptions& o = m_options;
  DefCol(Azimuth, o.Direction_Column, Units_Undefined, false, true);
  DefCol(Inclination, o.Dip_Column, Units_Undefined, false, true);
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  // The label column is read whether or not labels are shown, as the
  // balloon may still name the row; a column not chosen gives no text.
  if (o.Label_Column >= 2) DefCol(SymLab, o.Label_Column, false);
  Define(Hotlink, o.Hotlink);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_SD_Syms::Process_Row() {
  const TGeStrikeDipOptions& o = m_options;
  double heading = Ge_Strike_Azimuth(Azimuth.Value, o.Direction);
  // The sheet's inclination is negated for the dip. The tests below use absolute values and check
  // both 90 and -90, so either sign convention chooses the same symbol.
  const double dip = -Inclination.Value;
  constexpr double tolerance = 1e-7;
  std::int32_t symbol = o.Dipping_Plane_Symbol;
  // A horizontal plane has no strike, so its heading is set to 0 whatever the direction column
  // holds. The tolerance absorbs rounding in values meant to be exactly 0 or 90.
  if (std::fabs(dip) <= tolerance) {
    symbol = o.Horizontal_Plane_Symbol;
    heading = 0;
  } else if (std::fabs(dip - 90) <= tolerance || std::fabs(dip + 90) <= tolerance) {
    symbol = o.Vertical_Plane_Symbol;
  }
  say("<Placemark>");
  set_name(o.Label_Include ? SymLab.Value : "");
  set_description(GatorHotlink);
  say("<Style>");
  set_label_style(o.Label_Color, 100, o.Label_Size);
  set_icon_style(false, 0xFFFFFF, 100, o.Symbol_Scale, heading, symbol);
  say("</Style>");
  set_point(false, Kml_Clamp_To_Ground, XY.X, XY.Y, 0);
  say("</Placemark>");
}

// --- Disks ---

TGE_SD_Disks::TGE_SD_Disks(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeStrikeDipDiskOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_SD_Disks::Process() {
  const TGeStrikeDipDiskOptions& o = m_options;
  DefCol(Azimuth, o.Direction_Column, Units_Undefined, false, true);
  DefCol(Inclination, o.Dip_Column, Units_Undefined, false, true);
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  // Both modes bind the same three variables, so Process_Row needn't know which one is in use. A
  // colour column below 2 counts as not chosen and gives colour 0.
  if (o.Per_Row) {
    if (o.Color_Column >= 2)
      DefCol(Color, o.Color_Column, false);
    else
      DefConst(Color, 0);
    DefCol(Radius, o.Radius_Column, Linear_Meters, true, true);
    DefCol(Thickness, o.Thickness_Column, Linear_Meters, true, true);
  } else {
    DefConst(Color, static_cast<std::int32_t>(o.Color));
    DefConst(Radius, o.Radius);
    DefConst(Thickness, o.Thickness);
  }
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_SD_Disks::Process_Row() {
  // The dip points 90 degrees to the right of the strike. A strike of 300 gives 390 and then 30; a
  // dip direction of 30 becomes a strike of -60 and returns here as 30.
  double dip_direction = Ge_Strike_Azimuth(Azimuth.Value, m_options.Direction) + 90;
  if (dip_direction > 360) dip_direction -= 360;
  // Measurements are taken at outcrops: every disk is centred on the ground.
  tube("Disk", XY.X, XY.Y, 0, dip_direction, -Inclination.Value, Radius.Value, Thickness.Value,
       static_cast<TColor>(Color.Value), 100);
}
