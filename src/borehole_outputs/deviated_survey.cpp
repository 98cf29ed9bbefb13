/*
 * Computes the path of a deviated borehole and presents it as a listing, a plan, two profiles and
 * a 3D tube. Process first builds the path, from datasheet stations or from the project database,
 * and stores it with its extent and station depths in members. The output steps then read those
 * members and sample the path at the same regular depths, so listing and drawings agree.
 * Build_Path must succeed before any of them runs, since they use the path without testing it.
 * Drawings and scene stay in the object until the caller moves them out.
 */
#include "borehole_outputs/deviated_survey.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/composite_options.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/points/particles.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace deviated_survey_detail {

constexpr const char* Section = "BOREHOLE_SURVEY";
constexpr const char* Layer = "Deviated-Survey";

// View codes: the plan, then the two profiles.
constexpr int Plan_View = 0;
constexpr int East_West_View = 1;
constexpr int South_North_View = 2;

// Keeps the position and drops the depth and angles of the path record.
xyz_type to_xyz(const TWormRec& rec) { return xyz_type{rec.x, rec.y, rec.z}; }

}  // namespace deviated_survey_detail

Tdh_deviated_survey_object::Tdh_deviated_survey_object() = default;

// Defined here because destroying the owned path, drawings and scene needs their complete types,
// which the includes above provide.
Tdh_deviated_survey_object::~Tdh_deviated_survey_object() = default;

std::vector<double> Tdh_deviated_survey_object::Sample_Depths() const {
  std::vector<double> depths;
  // Without a positive increment the loop below would never end. Written as a negation, the test
  // also catches a value that is not a number.
  if (!m_path || !(increment > 0)) return depths;
  // A running sum, as the listing has always stepped; the tolerance keeps
  // a last step that lands on the total depth through rounding.
  const double td = m_path->TD();
  // A total depth of 30 with a step of 10 gives 0, 10, 20 and 30; one of 25 stops at 20, as a
  // remainder shorter than the step gets no sample.
  for (double d = 0; d <= td + 1E-7; d += increment) depths.push_back(d);
  // Reached with a negative total depth: the collar is then still sampled.
  if (depths.empty()) depths.push_back(0);
  return depths;
}

bool Tdh_deviated_survey_object::Build_Path() {
  // Path and stations are cleared first, so a failed or repeated build leaves nothing of the
  // previous borehole behind.
  m_path.reset();
  m_station_depths.clear();
  if (load_from_datagrid) {
    if (!DataGrid) {
      Zardoz_Error("There is no datasheet that holds the survey stations.");
      return false;
    }
    TParticles stations;
    if (!Extract_Survey_Particles(*DataGrid, depth_column, bearing_column, inclination_column, inclination_convention,
                                  stations))
      return false;
    // This overwrites the member and must come before the path is created, because the total depth
    // is passed to its constructor.
    if (auto_td) total_depth = stations.D1.Max;
    const double resolution = Outfo ? Outfo->Vertical_Resolution() : 1;
    auto path = std::make_unique<TWorm>(resolution, total_depth);
    for (std::int32_t k = 0; k < stations.Population; ++k) {
      const TParticle p = stations.Get_Particle(k);
      path->Add_Survey_Point(p.D1, p.Azi1, p.Dip1);
      m_station_depths.push_back(p.D1);
    }
    // The path is built from the stations added so far, so this must follow the loop. The collar
    // position is applied afterwards.
    path->BuildWorm();
    path->Convert_Worm(1, xyz_type{collar_x, collar_y, collar_z}, 0);
    m_path = std::move(path);
  } else {
    if (!dm || !dm->Connected()) {
      Zardoz_Error("No project database is open.");
      return false;
    }
    // A BhId of -1 stands for the project's current borehole.
    const std::int32_t id = BhId == -1 ? dm->current_log() : BhId;
    if (id <= 0) {
      Zardoz_Error("The project holds no borehole to survey.");
      return false;
    }
    // Goes through the path request and is then applied to the station depths, so that the marks
    // use the same depth units as the path.
    double factor = 1;
    m_path = dm->GetAnOutputWorm(factor, id, -1);
    if (!m_path) return false;
    // The stations mark the survey on the drawings only; the path above is
    // what is listed and drawn. A borehole not named (the current one) has
    // its path drawn without marks.
    if (BhId == -1) return Take_Extent();
    TDbQuery rows(dm->ADOConnection1);
    rows.SetSQL(dm->GetOrientationQryString(id));
    rows.Open();
    bool first = true;
    for (; !rows.Eof(); rows.Next()) {
      const double depth = rows.Fields(0).AsFloat();
      // Adds a mark at the collar when the survey starts deeper. Stations at 10 and 20 give marks
      // at 0, 10 and 20, while a survey that starts at 0 gets no second mark there.
      if (first && std::fabs(depth) > 1E-7) m_station_depths.push_back(0);
      first = false;
      m_station_depths.push_back(depth * factor);
    }
  }
  return Take_Extent();
}

// Needs a built path. The two records serve as corner points, so their depth and angles stay 0;
// the result is true so that Build_Path can end by returning it.
bool Tdh_deviated_survey_object::Take_Extent() {
  xyz_type low{}, high{};
  m_path->Get_XYZ_Min(low);
  m_path->Get_XYZ_Max(high);
  m_min = TWormRec{low.X, low.Y, low.Z, 0, 0, 0};
  m_max = TWormRec{high.X, high.Y, high.Z, 0, 0, 0};
  return true;
}

bool Tdh_deviated_survey_object::Process() {
  if (!(increment > 0)) {
    Zardoz_Error("The depth increment (" + std::string(deviated_survey_detail::Section) + " INCREMENT) must be greater than 0.");
    return false;
  }
  Zardoz_Show_Line("Computing borehole path ...");
  if (!Build_Path()) return false;
  // The listing needs both the option and a sheet, which the caller supplies and keeps.
  if (xyz_listing && SuperGrid) Write_Listing();
  if (make_2d_plan_map) Make_Plan_View();
  if (make_profile) Make_Profiles();
  if (make_3d_diagram) Make_Scene();
  return true;
}

void Tdh_deviated_survey_object::Write_Listing() {
  TSuperGrid& sheet = *SuperGrid;
  // A survey from the datasheet can run without a project, in which case the columns get undefined
  // units.
  const bool units = dm && dm->Connected();
  const TOV_Units z_units = units ? dm->OutZUnits() : Units_Undefined;
  const TOV_Units xy_units = units ? dm->OutXYUnits() : Units_Undefined;
  if (sheet.ColCount() < 10) sheet.Set_ColCount(10);
  sheet.Define_Column(2, "Depth", ctZValue, z_units, 40);
  sheet.Define_Column(3, "X", ctXY, xy_units, 60);
  sheet.Define_Column(4, "Y", ctXY, xy_units, 60);
  sheet.Define_Column(5, "Z", ctZValue, z_units, 50);
  sheet.Define_Column(6, "H-Distance", ctZValue, z_units, 60);
  sheet.Define_Column(7, "True Depth", ctZValue, z_units, 45);
  sheet.Define_Column(8, "Bearing", ctText, Units_Undefined, 50);
  sheet.Define_Column(9, "Inclination", ctText, Units_Undefined, 60);
  TWormRec collar{};
  // Horizontal distance and true depth are measured from this point. With the collar at 0, 0, 100
  // a sample at 3, 4, 90 has a horizontal distance of 5 and a true depth of 10.
  m_path->Depth_To_XYZ(0, collar);
  const std::vector<double> depths = Sample_Depths();
  std::int32_t row = sheet.First_Data_Row();
  // The sheet is only ever enlarged, to hold the samples and one row more.
  if (sheet.RowCount() < row + static_cast<std::int32_t>(depths.size()) + 1)
    sheet.Set_RowCount(row + static_cast<std::int32_t>(depths.size()) + 1);
  for (const double d : depths) {
    TWormRec p{};
    m_path->Depth_To_XYZ(d, p);
    const double sum = (collar.x - p.x) * (collar.x - p.x) + (collar.y - p.y) * (collar.y - p.y);
    // The order must match columns 2 to 9 defined above, because the loop places the values by
    // position.
    const double values[] = {p.Depth, p.x, p.y, p.z, sum > 0 ? std::sqrt(sum) : 0, collar.z - p.z, p.Azimuth,
                             p.Inclination};
    for (int k = 0; k < 8; ++k) sheet.Set_Cells(2 + k, row, Real_To_Text(decimals, values[k]));
    ++row;
  }
  sheet.Set_Modified(true);
}

void Tdh_deviated_survey_object::Draw_View(S2D_Object& doc, std::int64_t layer, int view, double offset,
                                          double diagonal) {
  // Makes symbol sizes percentages of the view's diagonal: with a diagonal of 500, a size of 2 is
  // drawn as 10. An extent without size falls back to plain units.
  const double scale = diagonal > 0 ? diagonal / 100 : 1;
  auto place = [&](const TWormRec& p) -> xy_type {
    switch (view) {
      case deviated_survey_detail::East_West_View:
        // Profiles start at 0 on the horizontal axis, whatever the map coordinates, and the offset
        // raises one profile above the other.
        return xy_type{p.x - m_min.x, p.z + offset};
      case deviated_survey_detail::South_North_View:
        return xy_type{p.y - m_min.y, p.z + offset};
      default:
        return xy_type{p.x, p.y};
    }
  };
  auto symbol = [&](const symbol_rec& s, double size, const xy_type& at) {
    doc.Save_Symbol(layer, Make_LType(s.Color, 1, psSolid), at.x, at.y, s.Number, size, size, 0, true);
  };
  const bool vertical = m_path->Orientation() == otVertical;
  bool first = true;
  xy_type previous{};
  for (const double d : Sample_Depths()) {
    TWormRec p{};
    m_path->Depth_To_XYZ(d, p);
    const xy_type at = place(p);
    // The first sample is the collar. It gets its own symbol and starts the line, so neither a
    // sample symbol nor a segment is drawn for it.
    if (first) {
      first = false;
      previous = at;
      if (plot_collar_symbol)
        symbol(collar_symbol, collar_symbol_size * scale * (view == deviated_survey_detail::Plan_View ? 10 : 1), at);
      // A vertical hole is a point in plan.
      if (view == deviated_survey_detail::Plan_View && vertical) break;
      continue;
    }
    if (plot_xyz_symbols) symbol(xyz_symbol, xyz_symbol_size * scale, at);
    if (connect_points) doc.Save_Line(layer, line_style, previous.x, previous.y, at.x, at.y, true);
    previous = at;
  }
  // Station marks are drawn last, over the path, and are left out for a vertical hole in the
  // profiles as well as in the plan.
  if (plot_survey_symbols && !vertical)
    for (const double d : m_station_depths) {
      TWormRec p{};
      m_path->Depth_To_XYZ(d, p);
      symbol(survey_symbol, survey_symbol_size * scale, place(p));
    }
}

void Tdh_deviated_survey_object::Make_Plan_View() {
  S2D_Map = std::make_unique<S2D_Object>(scMap, true, "");
  const std::int64_t layer = S2D_Map->Layer_Number(deviated_survey_detail::Layer);
  const double diagonal = std::hypot(m_max.x - m_min.x, m_max.y - m_min.y);
  Draw_View(*S2D_Map, layer, deviated_survey_detail::Plan_View, 0, diagonal);
  // The border frames what the plan holds; a single point has no frame.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  S2D_Map->GetExtents(x0, y0, x1, y1);
  if (border && x1 > x0 && y1 > y0) S2D_Map->save_perimeter_annotation(deviated_survey_detail::Layer, *border);
}

void Tdh_deviated_survey_object::Make_Profiles() {
  S2D_Profile = std::make_unique<S2D_Object>(scSection, true, "");
  S2D_Object& doc = *S2D_Profile;
  const std::int64_t layer = doc.Layer_Number(deviated_survey_detail::Layer);
  const double x_range = m_max.x - m_min.x, y_range = m_max.y - m_min.y, z_range = m_max.z - m_min.z;
  // L is the margin to the left and right, M the one above and below. An x range of 200 gives an L
  // of 20; a range of 0, as in a vertical hole, takes a hundredth of the elevation range instead
  // so that the frame keeps some width.
  const double L = x_range > 0 ? x_range / 10 : z_range / 100;
  const double M = y_range > 0 ? y_range / 10 : z_range / 100;
  const LType black = Make_LType(0, 1, psSolid);
  auto profile = [&](int view, double offset) {
    const bool east_west = view == deviated_survey_detail::East_West_View;
    const double h_low = east_west ? m_min.x : m_min.y, h_high = east_west ? m_max.x : m_max.y;
    const double h_range = h_high - h_low;
    const double diagonal = std::hypot(h_range, z_range);
    const double text = diagonal > 0 ? char_size * diagonal / 100 : char_size;
    Draw_View(doc, layer, view, offset, diagonal);
    const double left = -L, right = h_range + L;
    const double bottom = m_min.z - M + offset, top = m_max.z + M + offset;
    auto bar = [&](double x1, double y1, double x2, double y2, double v1, double v2, bool labels_right,
                   bool automatic, double tick, double label, const std::string& title) {
      doc.save_scalebar(layer, x1, y1, x2, y2, v1, v2, false, 0, diagonal, black, 0, false, 0xFFFFFF, labels_right, "",
                        text, true, text / 10, !automatic, tick, label, 0, false, 0xFFFFFF, text, true, title, true,
                        false, 0, false, 2, true);
    };
    // The bar is placed with the offset but labelled without it, so the raised profile still shows
    // true elevations.
    bar(left, bottom, left, top, m_min.z - M, m_max.z + M, false, vert_automatic, vert_tick_interval,
        vert_label_interval, "Elevation");
    bar(right, bottom, right, top, m_min.z - M, m_max.z + M, true, vert_automatic, vert_tick_interval,
        vert_label_interval, "Elevation");
    bar(left, bottom, right, bottom, h_low - L, h_high + L, true, hor_automatic, hor_tick_interval,
        hor_label_interval, "Distance From Collar");
    bar(left, top, right, top, h_low - L, h_high + L, false, hor_automatic, hor_tick_interval, hor_label_interval,
        east_west ? "East-to-West Profile" : "South-to-North Profile");
    doc.save_txt(layer, left + text, top - text, 90, text, 0, 0, 0, false, 0xFFFFFF, east_west ? "West" : "South");
    doc.save_txt(layer, right - text, top - text, 90, text, 2, 0, 0, false, 0xFFFFFF, east_west ? "East" : "North");
  };
  // This profile has to be drawn first, because its measured height sets the offset of the next. A
  // height of 200 raises the second by 220, which leaves room between the two.
  profile(deviated_survey_detail::South_North_View, 0);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  doc.GetExtents(x0, y0, x1, y1);
  profile(deviated_survey_detail::East_West_View, 1.1 * (y1 - y0));
}

void Tdh_deviated_survey_object::Make_Scene() {
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group("Tube Segments");
  const std::vector<double> depths = Sample_Depths();
  std::vector<TWormRec> points(depths.size());
  for (std::size_t k = 0; k < depths.size(); ++k) m_path->Depth_To_XYZ(depths[k], points[k]);
  // A tube joins two neighbouring samples, so four samples give three tubes and a single sample
  // gives none.
  for (std::size_t k = 1; k < points.size(); ++k) {
    // Without the single colour, a segment gets a pseudo-random one, so neighbours can be told
    // apart.
    const TColor colour = tube_monochrome ? tube_color : static_cast<TColor>(std::rand() % 9999999);
    S3D->cylinder(group, Real_To_Text(2, depths[k - 1]) + " - " + Real_To_Text(2, depths[k]), false, colour,
                  deviated_survey_detail::to_xyz(points[k - 1]), deviated_survey_detail::to_xyz(points[k]), tube_radius);
  }
  if (!verticals) return;
  const double reference = vertical_reference == 1 ? m_max.z : vertical_reference == 2 ? m_min.z : plane_elevation;
  const pugi::xml_node lines = S3D->lines_start(group, "Vertical Lines", vertical_color, 1, 0);
  for (std::size_t k = 1; k < points.size(); ++k) {
    const xyz_type p = deviated_survey_detail::to_xyz(points[k - 1]), q = deviated_survey_detail::to_xyz(points[k]);
    // Both ends are projected to the reference elevation. The three lines then run down from the
    // upper sample, along the reference and back up to the lower sample, which outlines the panel
    // beneath one segment.
    const xyz_type p_down{p.X, p.Y, reference}, q_down{q.X, q.Y, reference};
    S3D->lines_add(lines, p, p_down);
    S3D->lines_add(lines, p_down, q_down);
    S3D->lines_add(lines, q_down, q);
  }
}
