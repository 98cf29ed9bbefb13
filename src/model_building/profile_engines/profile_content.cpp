// The profile pages drawn by the profile engine itself rather than by the
// section builders: dips from the datasheet, grid surface lines listed in
// the datasheet and strip logs, and the logs hung on any profile page with
// their log-position file and collar-distance ticks.
#include <cmath>
#include <memory>
#include <string>

#include "core/angles.h"
#include "core/plane_geometry.h"
#include "core/plane_orientation.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "model_building/profile_engines/grid_profiles_tool.h"
#include "model_building/profile_engines/log_positions.h"
#include "model_building/profile_engines/profile_engine.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace profile_content_detail {

// Boreholes standing exactly on a traverse end (the location frame snaps
// the ends to collars) must fall inside the swath: the renderer picks them
// along a traverse lengthened by this share of its length at either end.
constexpr double end_allowance = 0.001;

}  // namespace profile_content_detail

bool TMake_Profile_Object::Close_Profile_Page() {
  const double L = std::hypot(P2.x - P1.x, P2.y - P1.y);
  panels = {{0, Outfo->Z_Min, L, Outfo->Z_Max, P1.x, P1.y, P2.x, P2.y}};
  final_distance = L;
  return Close_Section("");
}

bool TMake_Profile_Object::Add_2D_Logs() {
  // The strip-log profile has hung its logs as its content already.
  if (static_cast<int>(current_command) == 433) return false;
  if (!Options.section.plot_2d_logs) return false;
  return Hang_Logs();
}

bool TMake_Profile_Object::Hang_Logs() {
  if (logs_hung) return true;
  const double L = std::hypot(P2.x - P1.x, P2.y - P1.y);
  if (!(L > 0)) {
    Zardoz_Show_Line("No strip logs: the profile has no length.");
    return false;
  }
  std::unique_ptr<IStrip_Log_Renderer_2D> renderer = Make_Strip_Log_Renderer_2D();
  if (!renderer || !renderer->Initialize(false, false)) return false;
  const double w = profile_content_detail::end_allowance * L;
  const double azimuth = Azimuth_Between_XY(P1, P2);
  xy_type q1{0, 0}, q2{0, 0};
  Move_XY_Along_Azimuth(P1, q1, azimuth + 180, w);
  Move_XY_Along_Azimuth(P2, q2, azimuth, w);
  renderer->exaggeration = Exaggeration;
  // The renderer measures from the lengthened start; the page measures from
  // P1, so that the logs stand at their true distance along the traverse
  // over whatever else the page holds.
  S2D_Object logs(scSection, true, "LOGS");
  renderer->plot_logs(logs, 2, "", q1.x, q1.y, q2.x, q2.y, true, Log_Info_File, Exaggeration, "");
  Log_Girth = renderer->Log_Girth;
  if (Log_Girth.X_Min > Log_Girth.X_Max) Log_Girth = TLog_Girth{0, 0};
  if (logs.Count() > 0) {
    logs.Rescale(-w, 0, 1, 1);
    S2D->Append(logs);
  }
  logs_hung = true;
  if (Options.section.show_collar_offsets) Collar_Distance_Ticks();
  return true;
}

void TMake_Profile_Object::Collar_Distance_Ticks() {
  // The tick height is a length on the exaggerated page; without a positive
  // exaggeration it has no size.
  if (!(Exaggeration > 0)) {
    Zardoz_Show_Line("Collar distances skipped: the vertical exaggeration is not positive.");
    return;
  }
  TLog_Positions positions;
  std::string reason;
  if (!Read_Log_Positions(Log_Info_File, positions, reason)) {
    Zardoz_Show_Line("Collar distances skipped: " + reason);
    return;
  }
  const double size = Outfo->Project_Size(Size_3D);
  const TSection_Options& o = Options.section;
  const double tick = o.collar_tick_height * 0.01 * size / Exaggeration;
  const double text_size = o.collar_font_size * 0.01 * size;
  const int decimals = o.collar_decimals;
  const int orientation = o.collar_orientation;
  S2D->Update_Header();
  double bottom = 0, top = 0;
  Annotation_Range(bottom, top);
  if (top < bottom) top = Outfo->Z_Max;
  // Where the file's traverse starts on the page.
  const double start = Strip_Coordinates(P1, P2, positions.p1).x;
  const double D = std::hypot(positions.p2.x - positions.p1.x, positions.p2.y - positions.p1.y);
  const std::int64_t layer = S2D->Layer_Number("Collar Offsets");
  const LType line{psSolid, 1, clBlack};
  S2D->Save_Line(layer, line, start, top, start + D, top, true);
  for (const TLog_Position& hole : positions.holes) {
    const xy_type at = Strip_Coordinates(positions.p1, positions.p2, hole.collar);
    const double h = start + at.x;
    S2D->Save_Line(layer, line, h, top, h, top + tick, true);
    int horizontal = 0, vertical = 1;
    double direction = 0;
    if (orientation == 2) {
      vertical = 2;
      direction = 45;
    } else if (orientation == 3) {
      horizontal = 1;
      vertical = 2;
      direction = 90;
    } else if (orientation != 1) {
      continue;
    }
    S2D->save_txt(layer, h, top + 1.5 * tick, direction, text_size, horizontal, vertical, clBlack, false, clWhite,
                  Real_To_Text(decimals, std::fabs(at.y)));
  }
  // The page's frame takes in the ticks and their labels.
  S2D->Update_Header();
  Annotation_Top_Raise = 0.1 * (S2D->Header().y_max - S2D->Header().y_min);
}

bool TMake_Profile_Object::Log_Profile() {
  start_profile_or_section(*S2D);
  if (!Hang_Logs()) return false;
  if (!Close_Profile_Page()) return false;
  S2D->save_legends(Exaggeration, Options.legends_2d);
  return true;
}

bool TMake_Profile_Object::Dip_Profile() {
  if (!SuperGrid) {
    Zardoz_Error("The dip profile reads its dips from the datasheet, and there is none.");
    return false;
  }
  TExtract_Dips_From_DataSheet_To_Particles dips(current_command, *SuperGrid, false, Profile.dips.columns);
  dips.Include_Z = true;
  if (!dips.Process() || !dips.Particles.Finalize(1, false)) return false;

  const TDip_Profile_Options& o = Profile.dips;
  const double line_length = o.line_length;
  const bool arrow = o.arrow;
  const bool circle = o.circle;
  const bool z_absolute = o.z_absolute;
  const double clip_distance = Options.section.swath_half_width;
  const double head = 0.1 * line_length, radius = 0.1 * line_length;
  const double profile_azimuth = Azimuth_Between_XY(P1, P2);

  TGrd surface;
  if (!z_absolute) {
    std::string name = o.surface_model;
    if (name.empty() || !surface.Load(name, "")) {
      Zardoz_Error("The ground-surface grid (" + name + ") for hanging the dips could not be loaded.");
      return false;
    }
  }

  start_profile_or_section(*S2D);
  const TParticles& points = dips.Particles;
  std::int32_t drawn = 0;
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const TParticle p = points.Get_Particle(i);
    bool on_segment = false;
    double station = 0, elevation = 0;
    Section_Station(on_segment, station, elevation, P1.x, P1.y, P2.x, P2.y, p.X3, p.Y3, p.Z3);
    if (!on_segment) continue;
    xy_type foot{0, 0};
    Move_XY_Along_Azimuth(P1, foot, profile_azimuth, station);
    if (std::hypot(p.X3 - foot.x, p.Y3 - foot.y) > clip_distance) continue;

    const double apparent = Apparent_Dip(p.Dip1, p.Azi1, profile_azimuth);
    // Down-dip on the page: to the right for a negative apparent dip.
    const double direction = apparent < 0 ? 90 + std::fabs(apparent) : 270 - std::fabs(apparent);
    double z = p.Z3;
    if (!z_absolute) {
      const std::int32_t ix = surface.X_Local(foot.x), iy = surface.Y_Local(foot.y);
      if (ix < 0 || iy < 0 || ix >= surface.X_Nodes || iy >= surface.Y_Nodes) continue;
      z = surface.Node(ix, iy);
      // A dip over a blank of the surface has nowhere to hang.
      if (std::fabs(z) > 9.99999E26) continue;
    }
    const LType line{psSolid, 1, static_cast<TColor>(p.Color)};
    if (circle) S2D->save_circle(0, station, z, radius, true, static_cast<TColor>(p.Color), true, LType{}, true);
    double x2 = 0, y2 = 0;
    Move_Along_Azimuth(x2, y2, station, z, direction, line_length);
    if (arrow)
      S2D->Save_Arrow(0, line, station, z, x2, y2, head, true);
    else
      S2D->Save_Line(0, line, station, z, x2, y2, true);
    ++drawn;
  }
  Zardoz_Show_Line("Dips drawn on the profile: " + std::to_string(drawn) + ".");
  return Close_Profile_Page();
}

bool TMake_Profile_Object::Grid_Profiles() {
  if (!SuperGrid) {
    Zardoz_Error("The grid profiles are listed in the datasheet, and there is none.");
    return false;
  }
  start_profile_or_section(*S2D);
  TGU_Grid_Profiles tool(current_command, *SuperGrid, Profile.grid_list);
  tool.S2D = S2D.get();
  tool.P1 = P1;
  tool.P2 = P2;
  if (!tool.Process()) return false;
  // The listed surfaces are the page; no ground line is added over them.
  const bool surface = Options.section.include_surface;
  Options.section.include_surface = false;
  const bool closed = Close_Profile_Page();
  Options.section.include_surface = surface;
  return closed;
}
