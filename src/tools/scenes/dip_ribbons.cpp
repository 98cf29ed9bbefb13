/*
 * Turns a sheet of dips into strips of four-cornered panels in a 3D scene. Sheet_Ribbon_Edges
 * extracts the dips and hands them to Build_Ribbon_Edges, which projects points down and up their
 * dip and, unless the ribbon is simple, smooths the three lines with one shared step count.
 * TGU_Dip_Ribbon::Process walks those lines by a common index, so they must stay equal in length.
 * TGU_Dip_Ribbons loads a sheet per row and runs a TGU_Dip_Ribbon on it, all of them writing into
 * the one scene it owns.
 */
#include "tools/scenes/dip_ribbons.h"

#include <cmath>

#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/scenes/scene_geometry.h"
#include "tools/scenes/catmull_3d.h"

namespace {

double span(const xyz_type& a, const xyz_type& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

void add_edge_points(const TRibbonPoint& p, const TDipRibbonOptions& o, TRibbonEdges& edges) {
  edges.Centre.push_back(p.P);
  edges.Down_Dip.push_back(Moved_Along(p.P, p.Direction, p.Inclination, o.Down_Dip_Distance));
  // Half a turn up from the dip: away from the dip direction and above.
  edges.Up_Dip.push_back(Moved_Along(p.P, p.Direction, p.Inclination + 180, o.Up_Dip_Distance));
}

// The mean of two azimuths along the shorter arc between them.
double mean_direction(double a, double b) {
  // The azimuths are added as unit vectors, so the wrap at north needs no case of its own. Sine
  // goes to x and cosine to y because azimuths run clockwise from north: 90 and 180 sum to (1,
  // -1), which atan2(x, y) reads as 135.
  const double x = std::sin(a * Radians_Per_Degree) + std::sin(b * Radians_Per_Degree),
               y = std::cos(a * Radians_Per_Degree) + std::cos(b * Radians_Per_Degree);
  // Opposite azimuths cancel and leave no direction to take, so the plain average is used: 0 and
  // 180 give 90.
  if (std::fabs(x) < 1E-12 && std::fabs(y) < 1E-12) return (a + b) / 2;
  double mean = std::atan2(x, y) / Radians_Per_Degree;
  // atan2 gives -180 to 180: 200 and 300 come out as -110, which becomes 250.
  if (mean < 0) mean += 360;
  return mean;
}

}  // namespace

bool Build_Ribbon_Edges(std::vector<TRibbonPoint> points, const TDipRibbonOptions& o, TRibbonEdges& edges) {
  edges = {};
  if (points.size() < 2) {
    Zardoz_Error("This program requires at least two points.");
    return false;
  }
  // Tested before the increment, which a straight ribbon does not use.
  if (o.Simple) {
    add_edge_points(points.front(), o, edges);
    add_edge_points(points.back(), o, edges);
    return true;
  }
  if (o.Distance_Increment <= 0) {
    Zardoz_Error("The distance increment of a smoothed dip ribbon must be greater than 0.");
    return false;
  }
  if (points.size() == 2) {
    const TRibbonPoint& a = points[0];
    const TRibbonPoint& b = points[1];
    TRibbonPoint middle;
    middle.P = {(a.P.X + b.P.X) / 2, (a.P.Y + b.P.Y) / 2, (a.P.Z + b.P.Z) / 2};
    middle.Direction = mean_direction(a.Direction, b.Direction);
    middle.Inclination = (a.Inclination + b.Inclination) / 2;
    // a and b refer into the vector and the insert may reallocate it, so neither may be read after
    // this line.
    points.insert(points.begin() + 1, middle);
  }
  double length = 0;
  for (std::size_t k = 1; k < points.size(); ++k) length += span(points[k - 1].P, points[k].P);
  // Divided by the number of points, not of segments: three points over a length of 300 with an
  // increment of 10 give 10 steps. The cap of 1E6 keeps the cast below within 32 bits.
  const double increments = length / static_cast<double>(points.size()) / o.Distance_Increment;
  const auto m = static_cast<std::int32_t>(std::nearbyint(std::min(increments, 1E6)));
  for (const TRibbonPoint& p : points) add_edge_points(p, o, edges);
  // m comes from the centre line alone and serves all three edges, so that index i means the same
  // place along each.
  edges.Centre = Catmull_Rom_Smooth(edges.Centre, m);
  edges.Down_Dip = Catmull_Rom_Smooth(edges.Down_Dip, m);
  edges.Up_Dip = Catmull_Rom_Smooth(edges.Up_Dip, m);
  // The strips index the outer edges by the centre's size, so all three are cut to the shortest.
  const std::size_t n = std::min({edges.Centre.size(), edges.Down_Dip.size(), edges.Up_Dip.size()});
  edges.Centre.resize(n), edges.Down_Dip.resize(n), edges.Up_Dip.resize(n);
  return true;
}

bool Sheet_Ribbon_Edges(TOvCommandType op_type, TSuperGrid& sheet, const TDipRibbonOptions& options,
                        TRibbonEdges& edges) {
  TExtract_Dips_From_DataSheet_To_Particles dips(op_type, sheet, false, options.Dips);
  // Ribbons have no use for radii, apertures or colours: a sheet without
  // their columns still makes one.
  dips.Include_Z = dips.Columns.Fixed_Color = true;
  if (!dips.Process() || !dips.Particles.Finalize(2, false)) return false;
  std::vector<TRibbonPoint> points;
  points.reserve(static_cast<std::size_t>(dips.Particles.Population));
  for (std::int32_t k = 0; k < dips.Particles.Population; ++k) {
    const TParticle p = dips.Particles.Get_Particle(k);
    points.push_back({{p.X3, p.Y3, p.Z3}, p.Azi1, p.Dip1});
  }
  return Build_Ribbon_Edges(std::move(points), options, edges);
}

// --- One ribbon ----------------------------------------------------------------------------

TGU_Dip_Ribbon::TGU_Dip_Ribbon(TSuperGrid& datasheet, const TDipRibbonOptions& options, s3d_object& scene,
                               const std::string& group_name)
    : TDataGator(dip_ribbon_command, false, datasheet), m_options(options), m_scene(scene), m_group_name(group_name) {}

bool TGU_Dip_Ribbon::Process() {
  const TDipRibbonOptions& o = m_options;
  Panels = 0;
  TRibbonEdges edges;
  // The edges come before the group, so a sheet that yields no ribbon leaves no empty group in the
  // scene.
  if (!Sheet_Ribbon_Edges(op_type, GatorGrid, o, edges)) return false;
  const pugi::xml_node group = m_scene.group(m_scene.DataNode, m_group_name);
  const auto strip = [&](const std::vector<xyz_type>& edge, TColor fill_colour, const char* name) {
    const std::vector<xyz_type>& c = edges.Centre;
    // The corners go round the quadrilateral, out along the centre and back along the edge;
    // another order would cross its sides. With fill on, a segment counts two panels: 11 centre
    // points make 20 per strip.
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
      if (o.Fill) {
        m_scene.panel(group, name, fill_colour, 1, true, edge[i], c[i], c[i + 1], edge[i + 1]);
        ++Panels;
      }
      m_scene.panel(group, name, o.Line_Color, o.Line_Thickness, false, edge[i], c[i], c[i + 1], edge[i + 1]);
      ++Panels;
    }
  };
  if (o.Project_Down_Dip) strip(edges.Down_Dip, o.Down_Dip_Color, "Down Dip");
  if (o.Project_Up_Dip) strip(edges.Up_Dip, o.Up_Dip_Color, "Up Dip");
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

// --- A ribbon per listed file --------------------------------------------------------------

TGU_Dip_Ribbons::TGU_Dip_Ribbons(TSuperGrid& datasheet, const TDipRibbonsOptions& options)
    : TDataGator(dip_ribbons_command, false, datasheet), m_options(options) {}

// Defined here because the header only declares s3d_object, and unique_ptr needs the whole type to
// delete it.
TGU_Dip_Ribbons::~TGU_Dip_Ribbons() = default;

bool TGU_Dip_Ribbons::Process() {
  const TDipRibbonsOptions& o = m_options;
  if (!DefCol(File, o.File_Column, true) || !DefCol(Down_Dip_Color, o.Down_Dip_Color_Column, true) ||
      !DefCol(Up_Dip_Color, o.Up_Dip_Color_Column, true) || !DefCol(Name, o.Name_Column, true))
    return false;
  // The scene must exist before the base class runs the rows, since Process_Row dereferences it.
  S3D = std::make_unique<s3d_object>("", true);
  if (!TDataGator::Process()) {
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}

void TGU_Dip_Ribbons::Process_Row() {
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(File.Value)) {
    Field_Error("File", File.Value, GatorRow);
    return;
  }
  // A copy for each row, so that one row's colours do not carry over to the next.
  TDipRibbonOptions ribbon = m_options.Ribbon;
  ribbon.Down_Dip_Color = static_cast<TColor>(Down_Dip_Color.Value);
  ribbon.Up_Dip_Color = static_cast<TColor>(Up_Dip_Color.Value);
  // A file of too few dips has said so; the other rows go on.
  TGU_Dip_Ribbon(sheet, ribbon, *S3D, Name.Value).Process();
}
