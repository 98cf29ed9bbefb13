/*
 * Lays a band around a bent traverse, finds the boreholes inside it and reduces each to a distance
 * along the line and an offset from it. The band is cut into four-cornered cells that carry their
 * starting distance, so a point's position follows from the first cell that holds it. The picks,
 * sorted by that distance, then place the logs and the offset labels on the page. They are built
 * once per object and shared through its fields, so the build has to come before the labels are
 * drawn.
 */
#include "model_building/section_engines/polyline_profile.h"

#include <algorithm>
#include <cmath>

#include "core/plane_geometry.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "model_building/section_engines/section_traverse.h"
#include "model_building/sections/well_pick.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace {

double distance_polyline_profile(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }

xy_type foot_polyline_profile(const xy_type& a, const xy_type& b, const xy_type& p) {
  // The zero start gives the result a defined value whatever the helper does with its output
  // argument.
  xy_type f{0, 0};
  Perpendicular_Foot_XY(a, b, p, f);
  return f;
}

// The band takes in every borehole no farther from the traverse than the
// half-width, so a point on an outline counts as inside it: the crossing
// test alone keeps one side and one end of a band and drops the others, and
// the offset outline carries rounding of its own. The allowance is the one
// that puts a borehole on a vertex.
bool inside_or_on_polyline_profile(const xy_type& p, const xy_type* outline, int count) {
  // The cheap crossing test settles most interior points; the loop below is reached only by points
  // it rejects.
  if (Point_In_Polygon(p, outline, count)) return true;
  constexpr double allowance = 1e-7;
  for (int i = 0; i < count; ++i) {
    const xy_type& a = outline[i];
    // The modulus joins the last corner to the first, so the closing edge is tested too.
    const xy_type& b = outline[(i + 1) % count];
    const double dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
    // Clamping t to 0..1 measures to the edge itself and not to its endless line. An edge of zero
    // length would divide by zero, so it is treated as its start point.
    const double t = squared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0;
    if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= allowance) return true;
  }
  return false;
}

}  // namespace

double Build_Swath_Cells(const std::vector<xy_type>& traverse, double half_width, std::vector<xy_type>& swath,
                         std::vector<TPolySwath>& cells) {
  // A repeated vertex would bend the band towards no direction; dropping it
  // changes no distance along the line.
  const std::vector<xy_type> T = Distinct_Traverse_Vertices(traverse);
  const std::size_t n = T.size();
  Polyline_Buffer_Polygon(T, swath, half_width);
  // A and B below index up to 2n - 1, so a shorter outline has to be turned away here. The cell
  // list is left as it was passed in.
  if (n < 2 || swath.size() < 2 * n) return -1;
  auto A = [&](std::size_t i) { return swath[i]; };
  // Side B is stored backwards: with n = 3, B(0) is swath[5] and B(2) is swath[3], each opposite
  // the A point of the same index.
  auto B = [&](std::size_t i) { return swath[2 * n - 1 - i]; };
  double D = 0;
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const double a = distance_polyline_profile(A(j - 1), A(j)), b = distance_polyline_profile(B(j - 1), B(j));
    // The longer offset edge lies on the outer side of the bend: it gets
    // a cut cell up to the perpendicular and a corner cell at the vertex.
    const bool outer_a = a > b;
    auto O = [&](std::size_t i) { return outer_a ? A(i) : B(i); };
    auto I = [&](std::size_t i) { return outer_a ? B(i) : A(i); };
    // Take the traverse (0,0), (10,0), (10,10) with half-width 1 and outline corners (11,-1) and
    // (9,1) at the bend. Side A measures 11 against 9, so it is the outer one, and f is (10,-1).
    const xy_type f = foot_polyline_profile(O(j - 1), O(j), T[j]);
    cells.emplace_back(T[j - 1], T[j], f, O(j - 1), true, D);
    cells.emplace_back(T[j - 1], T[j], I(j), I(j - 1), true, D);
    // D moves on between the projecting cells and the corner cell: the former count from the
    // segment's start, the latter needs the distance at the bend, 10 in the example.
    D += distance_polyline_profile(T[j - 1], T[j]);
    const xy_type g = foot_polyline_profile(O(j), O(j + 1), T[j]);
    // In the example this is the square (10,0), (10,-1), (11,-1), (11,0). Its points have no
    // perpendicular foot within either segment, which is why it does not project.
    cells.emplace_back(T[j], f, O(j), g, false, D);
  }
  const std::size_t l = n - 2, m = n - 1;
  const double a = distance_polyline_profile(A(l), A(m)), b = distance_polyline_profile(B(l), B(m));
  // The last segment has no bend at its end, so its cut is made at its start, where h meets the
  // edge of the preceding corner cell. A single straight segment skips the loop above and is
  // handled here alone.
  if (b < a) {
    const xy_type h = foot_polyline_profile(A(l), A(m), T[l]);
    cells.emplace_back(T[l], T[m], A(m), h, true, D);
    cells.emplace_back(T[l], T[m], B(m), B(l), true, D);
  } else if (b > a) {
    const xy_type h = foot_polyline_profile(B(l), B(m), T[l]);
    cells.emplace_back(T[l], T[m], B(m), h, true, D);
    cells.emplace_back(T[l], T[m], A(m), A(l), true, D);
  } else {
    cells.emplace_back(T[l], T[m], B(m), B(l), true, D);
    cells.emplace_back(T[l], T[m], A(m), A(l), true, D);
  }
  D += distance_polyline_profile(T[l], T[m]);
  return D;
}

bool Pick_In_Swath(const std::vector<xy_type>& T, const std::vector<xy_type>& swath,
                   const std::vector<TPolySwath>& cells, const xy_type& p, double& distance, double& offset) {
  double along = 0;
  // Vertices are tried before cells so that a borehole on a bend gets an offset of exactly 0. If
  // the traverse passes through the same point twice, the earlier distance wins.
  for (std::size_t k = 0; k < T.size(); ++k) {
    if (k > 0) along += distance_polyline_profile(T[k - 1], T[k]);
    if (std::fabs(p.x - T[k].x) <= 1e-7 && std::fabs(p.y - T[k].y) <= 1e-7) {
      distance = along;
      offset = 0;
      return true;
    }
  }
  if (!inside_or_on_polyline_profile(p, swath.data(), static_cast<int>(swath.size()))) return false;
  // Cell order decides shared edges. In the example above, (9.5,0.5) lies on the inner diagonal
  // between both segments' cells; the first gives distance 9.5, the second would give 10.5.
  for (const TPolySwath& cell : cells) {
    if (!inside_or_on_polyline_profile(p, cell.pts.data(), 4)) continue;
    if (cell.Project) {
      const xy_type f = foot_polyline_profile(cell.pts[0], cell.pts[1], p);
      // For (4,-0.5) in the example the foot is (4,0), giving distance 4 and offset 0.5.
      distance = cell.x_offset + distance_polyline_profile(cell.pts[0], f);
      offset = distance_polyline_profile(p, f);
    } else {
      // For (10.6,-0.8) the distance stays 10 and the offset is 1, measured straight to the bend.
      distance = cell.x_offset;
      offset = distance_polyline_profile(p, cell.pts[0]);
    }
    return true;
  }
  return false;
}

TOvCommandType TMake_ContProfile::Section_Command_Of(TOvCommandType profile_command) {
  // The gap between paired numbers varies (2, 3 or 7), so the pairs are listed and not computed.
  // The negative default is what Process tests to refuse a command.
  switch (static_cast<int>(profile_command)) {
    case 22: return static_cast<TOvCommandType>(24);
    case 77: return static_cast<TOvCommandType>(79);
    case 166: return static_cast<TOvCommandType>(168);
    case 352: return static_cast<TOvCommandType>(355);
    case 412: return static_cast<TOvCommandType>(414);
    case 432: return static_cast<TOvCommandType>(434);
    case 484: return static_cast<TOvCommandType>(487);
    case 649: return static_cast<TOvCommandType>(656);
    case 693: return static_cast<TOvCommandType>(695);
    case 724: return static_cast<TOvCommandType>(726);
    default: return static_cast<TOvCommandType>(-1);
  }
}

bool TMake_ContProfile::Process(TOvCommandType command) {
  const TOvCommandType section_command = Section_Command_Of(command);
  if (static_cast<int>(section_command) < 0) return false;
  return Process_As(section_command, Options.section.show_profile_swath);
}

double TMake_ContProfile::Build_Swath_And_Pick_Boreholes() {
  if (swath_built) return profile_length;
  // Set before the work starts, so a failure is remembered too: later calls return -1 without
  // repeating the search or its message.
  swath_built = true;
  const std::vector<xy_type> T = Traverse();
  section_length = 0;
  for (std::size_t i = 1; i < T.size(); ++i) section_length += distance_polyline_profile(T[i - 1], T[i]);
  // Build_Swath_Cells appends, so old cells must go first.
  SwathQuads.clear();
  const double D = Build_Swath_Cells(T, Options.section.swath_half_width, Swath, SwathQuads);
  if (D < 0) {
    Zardoz_Error("Failed to build the swath polygon.");
    return profile_length = -1;
  }
  BHPicks.clear();
  std::unique_ptr<TClientDataSet> location = dm->BoreHoleData(true, "", "");
  for (location->First(); !location->Eof(); location->Next()) {
    const std::string name = location->FieldByName("Name").AsString();
    Zardoz_Show_Line("Checking " + name + "...");
    const xy_type p{location->FieldByName("ProjectX").AsFloat(), location->FieldByName("ProjectY").AsFloat()};
    double distance = 0, offset = 0;
    if (!Pick_In_Swath(T, Swath, SwathQuads, p, distance, offset)) continue;
    Zardoz_Show_Line(offset == 0 ? " Found " + name + " on vertex" : "  " + name + " in swath...");
    BHPicks.push_back({static_cast<std::int32_t>(location->FieldByName("BhId").AsInteger()), distance, offset});
  }
  if (BHPicks.empty()) {
    Report_Run_Warning("No boreholes were found in profile swath.");
    return profile_length = -1;
  }
  // Boreholes in one corner cell share the same distance; the stable sort keeps them in dataset
  // order.
  std::stable_sort(BHPicks.begin(), BHPicks.end(),
                   [](const TBHPick& l, const TBHPick& r) { return l.projx < r.projx; });
  // Reached only when something was found, so a failed search leaves the previous well picks
  // untouched.
  WellPicks->clear();
  for (const TBHPick& pick : BHPicks) WellPicks->push_back(pick.bhid);
  return profile_length = D;
}

bool TMake_ContProfile::Add_2D_Logs() {
  if (!Options.section.plot_2d_logs) return false;
  const double L = Build_Swath_And_Pick_Boreholes();
  // Covers the -1 of a failed build, before any picks are saved.
  if (L <= 0) return false;
  WellPicks->Save();
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();
  // The logs hang at the picks' distances along the profile, as those of a
  // section hang at its stations.
  std::vector<std::pair<std::int32_t, double>> stations;
  for (const TBHPick& pick : BHPicks) stations.emplace_back(pick.bhid, pick.projx);
  Hang_Logs(*positions, stations, L);
  if (Options.section.show_collar_offsets) Append_Collar_Offsets();
  return true;
}

bool TMake_ContProfile::Append_Collar_Offsets() {
  Zardoz_Show_Line("Appending colloar offsets...");
  // The tick height is given in page units of the exaggerated page; without
  // a positive exaggeration it has no size.
  if (!(Exaggeration > 0)) {
    // Returning true treats the missing labels as a skipped step and not as a failure.
    Zardoz_Show_Line("Collar offsets skipped: the vertical exaggeration is not positive.");
    return true;
  }
  // The tick is a height on the exaggerated page and shrinks with the
  // exaggeration; the labels keep the size of every other page text.
  const double size = Outfo->Project_Size(Size_3D);
  const TSection_Options& o = Options.section;
  // The options are percentages of the page size. With tick height 2, size 500 and exaggeration 5,
  // h is 2 * 0.01 * 500 / 5 = 2.
  const double h = o.collar_tick_height * 0.01 * size / Exaggeration;
  const double text_size = o.collar_font_size * 0.01 * size;
  const int decimals = o.collar_decimals;
  const int orientation = o.collar_orientation;
  // Elevation of the base line, which stays at this default for any method other than 1 or 2.
  double e = Outfo->Z_Max;
  switch (o.dimension_method) {
    case 1: e = S2D->Header().y_max; break;
    case 2: e = o.maximum_elevation; break;
    default: break;
  }
  int horizontal = 0, vertical = 1;
  double angle = 0;
  if (orientation == 2) {
    vertical = 2;
    angle = 45;
  } else if (orientation == 3) {
    horizontal = 1;
    vertical = 2;
    angle = 90;
  }
  const std::int64_t layer = S2D->Layer_Number("Collar Offsets");
  const LType line{psSolid, 1, clBlack};
  // section_length and BHPicks are filled by Build_Swath_And_Pick_Boreholes; before that call this
  // line would have no length and no ticks would follow.
  S2D->Save_Line(layer, line, 0, e, section_length, e, true);
  for (const TBHPick& pick : BHPicks) {
    S2D->Save_Line(layer, line, pick.projx, e, pick.projx, e + h, true);
    // The label is anchored half a tick height above the tick's top, so the two do not touch at
    // the anchor.
    S2D->save_txt(layer, pick.projx, e + 1.5 * h, angle, text_size, horizontal, vertical, clBlack, false, clWhite,
                  Real_To_Text(decimals, pick.offset));
  }
  return true;
}

