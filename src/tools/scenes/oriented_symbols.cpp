/*
 * Draws direction data from a datasheet as arrows, spikes, prisms and discs in a 3D scene. The
 * first three tools bind their columns, prepare the colour range or symbol sizes, and call Run,
 * after which Process_Row builds each symbol with Moved_Along from an azimuth, an inclination and
 * a distance. Whatever the rows share must be set before Run, because the rows are drawn inside
 * that call. Arrows stand at the row's own position, while spikes and prisms all start at the
 * origin. The disc tool instead extracts all its particles first and draws them in a loop of its
 * own.
 */
#include "tools/scenes/oriented_symbols.h"

#include "core/format_text.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/scenes/scene_geometry.h"

namespace {

// The common centre of all spikes and prisms, whose sheets hold directions and lengths but no
// positions.
constexpr xyz_type Origin{0, 0, 0};

// Half a turn round, kept within 0 to 360.
double turned(double azimuth) { return azimuth >= 180 ? azimuth - 180 : azimuth + 180; }

}  // namespace

// --- Pointers ------------------------------------------------------------------------------

TGU_Pointers::TGU_Pointers(TSuperGrid& datasheet, const TPointersOptions& options)
    : TGU_SceneTool(pointers_command, datasheet, options.Units), m_options(options) {}

bool TGU_Pointers::Process() {
  Zardoz_Show_Line("Creating 3D arrows ...");
  const TPointersOptions& o = m_options;
  DefCol(ID, o.ID_Column, o.Plot_Labels);
  // Fixed_Color means a colour read from each row, not one colour for the sheet. Without it the
  // colour comes from the row's length and no colour column is needed.
  if (o.Fixed_Color && !DefCol(Color, o.Color_Column, true)) return false;
  if (!Def_XY(XY, o.X_Column, o.Y_Column) || !Def_Z(Z, o.Z_Column) ||
      !DefCol(Direction, o.Direction_Column, Units_Undefined, false, true) ||
      !DefCol(Inclination, o.Inclination_Column, Units_Undefined, false, true) || !Def_Z(Length, o.Length_Column))
    return false;
  if (!o.Fixed_Color) {
    // The spectrum runs over the lengths as the sheet holds them.
    DefCol(Raw_Length, o.Length_Column, Units_Undefined, false, true);
    // The result is a reference, so the two values the rows need are copied into members here,
    // before Run.
    const TUniStats& stats = Compute_Column_Stats(o.Length_Column, false, 0, false, 0);
    m_length_min = stats.Min;
    m_length_range = stats.Range;
  }
  return Run(o.Group_Name);
}

void TGU_Pointers::Process_Row() {
  const TPointersOptions& o = m_options;
  const xyz_type p{XY.X, XY.Y, Z.Value};
  // The multiplier stretches the arrow only; the cone and the tube radius keep their set size.
  const double length = Length.Value * o.Length_Multiplier;
  // The shaft ends where the cone starts, so that the whole arrow is as
  // long as the row says; a cone longer than that turns the shaft back.
  const xyz_type s = Moved_Along(p, Direction.Value, Inclination.Value, length - o.Cone_Height);
  // With length 10, multiplier 2 and cone height 3, the shaft ends at 17 and this tip lies at 20.
  const xyz_type t = Moved_Along(s, Direction.Value, Inclination.Value, o.Cone_Height);
  // Uses the raw length, since the minimum and range were taken from the column as it stands; a
  // converted or multiplied length would fall on the wrong part of the spectrum.
  const TColor colour = o.Fixed_Color ? static_cast<TColor>(Color.Value)
                                      : Spectrum_Color(Raw_Length.Value, m_length_min, m_length_range);
  const pugi::xml_node group = S3D->group(Primary_Group, ID.Value);
  S3D->cylinder(group, "Cylinder", true, colour, s, p, o.Tube_Radius);
  S3D->Cone(group, "Cone", 0, o.Cone_Radius, colour, s, t);
  if (o.Plot_Labels)
    S3D->lab(group, p, {p.X + o.X_Offset, p.Y + o.Y_Offset, p.Z + o.Z_Offset}, ID.Value, o.Font, true);
}

// --- UrchinGram ----------------------------------------------------------------------------

TGU_UrchinGram::TGU_UrchinGram(TSuperGrid& datasheet, const TStarOptions& options)
    : TGU_SceneTool(urchingram_command, datasheet, options.Units), m_options(options) {}

bool TGU_UrchinGram::Process() {
  Zardoz_Show_Line("Creating UrchinGram ...");
  const TStarOptions& o = m_options;
  // Spectrum colours need no colour column: a sheet without one still draws.
  if (o.Fixed_Color && !DefCol(Color, o.Color_Column, true)) return false;
  // The length is read without a unit, because the plot is about proportions and has no map
  // position. One variable therefore serves both for drawing and for the spectrum.
  if (!DefCol(Direction, o.Direction_Column, Units_Undefined, false, true) ||
      !DefCol(Inclination, o.Inclination_Column, Units_Undefined, false, true) ||
      !DefCol(Length, o.Length_Column, Units_Undefined, true, true))
    return false;
  // Computed even for fixed colours, unlike in the other tools, because the maximum also sets the
  // symbol sizes below.
  const TUniStats& stats = Compute_Column_Stats(o.Length_Column, false, 0, false, 0);
  m_length_min = stats.Min;
  m_length_range = stats.Range;
  const double longest = stats.Max * o.Multiplier;
  // Tube and cone sizes are percentages of the longest spike, the same for all rows. A maximum of
  // 40 with multiplier 5 gives 200, so a tube radius of 2 becomes 4 and a cone height of 10
  // becomes 20.
  m_tube_radius = o.Tube_Radius * longest / 100;
  m_cone_radius = o.Cone_Radius * longest / 100;
  m_cone_height = o.Cone_Height * longest / 100;
  return Run("UrchinGram");
}

// The cone is added beyond the length, not taken out of it as for the arrows: a spike of 200 with
// a cone of 20 reaches 220.
void TGU_UrchinGram::spike(pugi::xml_node group, double direction, double inclination, double length,
                           TColor colour) {
  const xyz_type end = Moved_Along(Origin, direction, inclination, length);
  const xyz_type tip = Moved_Along(end, direction, inclination, m_cone_height);
  S3D->cylinder(group, "Cylinder", true, colour, end, Origin, m_tube_radius);
  S3D->Cone(group, "Cone", 0, m_cone_radius, colour, end, tip);
}

void TGU_UrchinGram::Process_Row() {
  const TStarOptions& o = m_options;
  // Coloured by the length before the multiplier, to match the column statistics.
  const TColor colour = o.Fixed_Color ? static_cast<TColor>(Color.Value)
                                      : Spectrum_Color(Length.Value, m_length_min, m_length_range);
  const double length = Length.Value * o.Multiplier;
  const pugi::xml_node group =
      S3D->group(Primary_Group, Format_Text("Azi=%.1f Inc=%.1f", Direction.Value, Inclination.Value));
  spike(group, Direction.Value, Inclination.Value, length, colour);
  // The opposite spike goes in the same group with the same length and colour. Azimuth 30,
  // inclination 20 becomes 210, -20, and azimuth 200 becomes 20.
  if (o.Bidirectional) spike(group, turned(Direction.Value), -Inclination.Value, length, colour);
}

// --- PrismGram -----------------------------------------------------------------------------

TGU_PrismGram::TGU_PrismGram(TSuperGrid& datasheet, const TStarOptions& options)
    : TGU_SceneTool(prismgram_command, datasheet, options.Units), m_options(options) {}

bool TGU_PrismGram::Process() {
  Zardoz_Show_Line("Creating PrismGram ...");
  const TStarOptions& o = m_options;
  if (o.Fixed_Color && !DefCol(Color, o.Color_Column, true)) return false;
  // The pairs hold pointers, so that the loop binds the members themselves and not copies of them.
  for (auto [variable, column] : {std::pair{&Min_Inclination, o.Min_Inclination_Column},
                                  std::pair{&Max_Inclination, o.Max_Inclination_Column},
                                  std::pair{&Min_Azimuth, o.Min_Azimuth_Column},
                                  std::pair{&Max_Azimuth, o.Max_Azimuth_Column}, std::pair{&Length, o.Length_Column}})
    DefCol(*variable, column, Units_Undefined, false, true);
  // With fixed colours the range is never read, so the statistics are skipped.
  if (!o.Fixed_Color) {
    const TUniStats& stats = Compute_Column_Stats(o.Length_Column, false, 0, false, 0);
    m_length_min = stats.Min;
    m_length_range = stats.Range;
  }
  return Run("PrismGram");
}

// Builds a closed solid from the origin to four corners at the same distance. The corners go round
// the outline, each differing from the next in one angle only, so neighbouring pairs form the four
// sides. The faces are flat, so a wide span is cut straight and does not follow the sphere.
void TGU_PrismGram::prism(pugi::xml_node group, double min_azimuth, double max_azimuth, double min_inclination,
                          double max_inclination, double length, TColor colour) {
  const xyz_type c1 = Moved_Along(Origin, min_azimuth, min_inclination, length);
  const xyz_type c2 = Moved_Along(Origin, min_azimuth, max_inclination, length);
  const xyz_type c3 = Moved_Along(Origin, max_azimuth, max_inclination, length);
  const xyz_type c4 = Moved_Along(Origin, max_azimuth, min_inclination, length);
  const auto face = [&](const xyz_type& a, const xyz_type& b, const xyz_type& c) {
    S3D->triangle(group, "", colour, 1, 0, true, a, b, c);
  };
  face(Origin, c1, c2);
  face(Origin, c2, c3);
  face(Origin, c3, c4);
  face(Origin, c4, c1);
  if (m_options.Bevel_Top) {
    // The raised point lies over the middle of the cap: azimuths 10 to 20, inclinations 30 to 50,
    // length 100 and factor 1.1 put it at 15, 40 and distance 110. The mean is plain arithmetic,
    // so a span across north has to be written as 350 to 370.
    const xyz_type b = Moved_Along(Origin, (min_azimuth + max_azimuth) / 2, (min_inclination + max_inclination) / 2,
                             length * m_options.Bevel_Factor);
    face(b, c1, c2);
    face(b, c2, c3);
    face(b, c3, c4);
    face(b, c4, c1);
  } else {
    // The plain cap is split along the diagonal from c1 to c3, six triangles in all against eight
    // with a bevel.
    face(c1, c2, c3);
    face(c1, c3, c4);
  }
}

void TGU_PrismGram::Process_Row() {
  const TStarOptions& o = m_options;
  const TColor colour = o.Fixed_Color ? static_cast<TColor>(Color.Value)
                                      : Spectrum_Color(Length.Value, m_length_min, m_length_range);
  // The multiplied length is for the geometry only; the colour above uses the plain one.
  const double length = Length.Value * o.Multiplier;
  const pugi::xml_node group =
      S3D->group(Primary_Group, Format_Text("Inc=%.1f to %.1f Azi=%.1f to %.1f", Min_Inclination.Value,
                                            Max_Inclination.Value, Min_Azimuth.Value, Max_Azimuth.Value));
  prism(group, Min_Azimuth.Value, Max_Azimuth.Value, Min_Inclination.Value, Max_Inclination.Value, length, colour);
  if (!o.Bidirectional) return;
  // Both azimuths turn the same way, so the prism keeps its span.
  const double shift = (Min_Azimuth.Value + Max_Azimuth.Value) / 2 >= 180 ? -180 : 180;
  // Azimuths 170 to 190 have the mean 180 and become -10 to 10, with their mean at 0. Turned one
  // by one they would become 350 and 10, whose mean of 180 would put the bevel point on the wrong
  // side.
  prism(group, Min_Azimuth.Value + shift, Max_Azimuth.Value + shift, -Min_Inclination.Value,
        -Max_Inclination.Value, length, colour);
}

// --- Discs ---------------------------------------------------------------------------------

TGU_DiscPlot::TGU_DiscPlot(TSuperGrid& datasheet, const TDiscPlotOptions& options)
    : TGU_SceneTool(disc_plot_command, datasheet, {}), m_options(options) {}

bool TGU_DiscPlot::Process() {
  // Counts the discs drawn, so it starts again from zero on each run.
  Discs = 0;
  TExtract_Dips_From_DataSheet_To_Particles dips(op_type, GatorGrid, false, m_options.Dips);
  // The flags have to be set before the extraction runs, since the loop below uses the elevation,
  // radius and aperture of each particle.
  dips.Include_Z = dips.Include_Radii = dips.Include_Apertures = true;
  // Tested before the scene is made, so a failed extraction or one without a single particle
  // leaves nothing to drop.
  if (!dips.Process() || !dips.Particles.Enough_Points(1)) return false;
  S3D = std::make_unique<s3d_object>("", true);
  Primary_Group = S3D->group(S3D->DataNode, m_options.Group_Name);
  for (std::int32_t k = 0; k < dips.Particles.Population; ++k) {
    const TParticle p = dips.Particles.Get_Particle(k);
    // The title is looked up by the particle's ID, not by the loop index, which counts particles
    // and not grid rows. A title column of 0 or less means no titles.
    const std::string title =
        m_options.Title_Column > 0 ? GatorGrid.Cells(m_options.Title_Column, GatorGrid.Grid_Row_Of(p.ID)) : "";
    // The dip changes sign on the way to the writer: a dip of 30 is passed as -30, with the
    // azimuth unchanged.
    S3D->disk(Primary_Group, title, m_options.Disk_Stretch, {p.X3, p.Y3, p.Z3}, p.Azi1, -p.Dip1,
              static_cast<TColor>(p.Color), p.Aperture, p.Radius);
    ++Discs;
  }
  // The discs are already in the scene at this point, but the row driver still runs, and if it
  // stops the whole scene is dropped.
  if (!TDataGator::Process()) {
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}
