/*
 * Computes the variogram analysis of scattered points and presents it as a text report and a chart
 * matrix. Process extracts the points and Analyse does the rest: it sets up a TGeoStat, loads the
 * points, builds the variograms and then makes the outputs asked for. The report and matrix steps
 * read the TGeoStat held in Geostats, so they may run only after the variograms were created. Data
 * in which no variation can be found is refused with a message before any output is made.
 */
#include "tools/geostats/vario_plex.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/records.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/gridding/geostat.h"
#include "modeling/points/particles.h"
#include "modeling/plot/vario_matrix.h"
#include "platform/atomic_file.h"
#include "plot2d/s2d_object.h"

namespace {

constexpr std::size_t Best_Line_Limit = 130;

}  // namespace

// The label takes 50 of the 130 characters, which leaves 80 for the name: a name of 100 characters
// loses its last 20, a shorter one is kept whole. The subtraction is unsigned, so the label must
// never grow longer than the limit.
std::string Best_Variogram_Line(const std::string& name) {
  const std::string label = "Best Variogram (Variogram w/Best Correlation) ... ";
  return label + name.substr(0, Best_Line_Limit - label.size());
}

TVarioPlex::TVarioPlex(TVarioPlex_Options options) : o(std::move(options)) {}
// Defined here, where S2D_Object and TGeoStat are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
TVarioPlex::~TVarioPlex() = default;

// When the extraction fails, the Geostats of an earlier run is left in place, since Analyse is
// what replaces it.
bool TVarioPlex::Process() {
  TParticles points;
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, o.Z_Column, -1, -1, false, 3, false, points, o.Threads))
    return false;
  return Analyse(points);
}

bool TVarioPlex::Analyse(const TParticles& points) {
  // A fresh engine for each run, so no lags or models of an earlier one remain. The sampling
  // settings below must be in place before the points are loaded and the variograms created.
  Geostats = std::make_unique<TGeoStat>();
  TGeoStat& g = *Geostats;
  g.Two_Dimensional = true;
  g.Variogram_File_Name = Make_Temp_File_Name("Variograms");
  g.Automatic = o.Automatic_Sampling;
  g.Spoke_Spacing = o.Spoke_Spacing;
  g.Spoke_Tolerance = o.Spoke_Tolerance;
  g.Distance_Increment = o.Distance_Increment;
  g.Distance_Tolerance = o.Distance_Tolerance;
  g.Cutoff_Distance = o.Cutoff_Distance;
  g.Pre_Grid = o.Pre_Gridded;
  // Values without variance differ by nothing in any pair: every
  // semivariance is 0, and the eight models fitted to nothing would come
  // out with sills of 1E24 and the like, reported as if they meant something.
  if (points.Population > 0 && !(points.Z3.Max > points.Z3.Min)) {
    Zardoz_Error("The " + std::to_string(points.Population) + " points all hold the value " +
                 Real_To_Text_Plain(6, points.Z3.Min) +
                 ": values without variance have no variogram; no models were fitted.");
    return false;
  }
  g.Load_Particles(points, o.Threads);
  if (!g.Create_Variograms()) return false;
  // One lag with pairs and a variance above 0 is enough. This catches what the test on the value
  // range lets through: points that do differ, but only in pairs farther apart than the cutoff.
  const bool varies = std::any_of(g.Lag_Stream.begin(), g.Lag_Stream.end(),
                                  [](const Lag_Type& lag) { return lag.Population > 0 && lag.Variance > 0; });
  if (!varies) {
    Zardoz_Error("No two points within the cutoff distance (" + Real_To_Text_Plain(6, g.Cutoff_Distance) +
                 ") differ in value: the experimental variogram is 0 at every lag and no model can be fitted to it.");
    return false;
  }
  // Runs before the report and the matrix, so an editor that returns false ends the run with
  // neither of them made.
  if (o.Edit_Variograms) {
    const TEdit_Variogram_Model editor = Edit_Variogram_Model_Hook();
    // Without a window (a script) there is no editor to show; the fitted
    // models are reported as they are.
    if (!editor)
      Zardoz_Show_Line(Zardoz_Get_Batch_Mode()
                           ? "The variogram editor needs the program's window; the fitted models are used as they are."
                           : "The variogram editor is not available yet; the fitted models are used as they are.");
    else if (!editor(g, g.best_variogram))
      return false;
  }
  // The report is written first and therefore exists even when the matrix fails and the run
  // returns false.
  if (o.Create_Report) write_report();
  bool result = true;
  if (o.Create_Matrix) result = make_matrix(points);
  return result;
}

void TVarioPlex::write_report() const {
  // The sampling figures are taken from the engine, not from the options, so the report shows the
  // values the engine holds after the run.
  const TGeoStat& g = *Geostats;
  const auto r2 = [](double v) { return Real_To_Text(2, v); };
  std::string text;
  const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  line("Spoke Spacing ............. " + r2(g.Spoke_Spacing) + " degrees.");
  line("Spoke Tolerance ........... +/- " + r2(g.Spoke_Tolerance) + " degrees.");
  line("Distance Increment ........ " + r2(g.Distance_Increment));
  line("Distance Tolerance ........ +/- " + r2(g.Distance_Tolerance));
  line("Maximum Cutoff Distance ... " + r2(g.Cutoff_Distance));
  line("");
  // An index outside 0 to 7 gives an empty name, so the line shows its label alone instead of
  // reading past the eight models.
  const std::string best =
      g.best_variogram >= 0 && g.best_variogram < 8 ? g.Variograms[static_cast<std::size_t>(g.best_variogram)].name : "";
  line(Best_Variogram_Line(best));
  line("Correlation Coefficient of Best Variogram ....... " + r2(g.best_correlation));
  for (const TVariogram_Rec& v : g.Variograms) {
    line("");
    line(v.name);
    line("");
    line("   Correlation Coefficient ... " + r2(v.correlation));
    line("   Nugget .................... " + r2(v.nugget));
    line("   Relative Sill ............. " + r2(v.relative_sill));
    line("   Major Axis Direction ...... N" + Real_To_Text(1, v.major_direction) + " degrees.");
    line("   Major Axis Range .......... " + r2(v.major_range));
    line("   Minor Axis Direction ...... N" + Real_To_Text(1, v.minor_direction) + " degrees.");
    line("   Minor Axis Range .......... " + r2(v.minor_range));
  }
  // The experimental variogram the models were fitted to, as the chart
  // draws it: each spoke's lags with their pair counts and semivariances. A
  // spoke at 180 degrees repeats the one at 0 and is not listed again.
  line("");
  line("Experimental Variogram");
  line("");
  line("   Direction       Lag Distance       Pairs     Semivariance");
  for (const Lag_Type& lag : g.Lag_Stream) {
    // The 180 degree spoke is dropped only when the stream starts at 0. Spokes at 0, 45, 90, 135
    // and 180 list the first four; a stream that starts at 10 keeps one at 180. The 1E-9 absorbs
    // rounding in azimuths built up from the spacing.
    if (lag.Azimuth >= 180 - 1E-9 && g.Lag_Stream.front().Azimuth <= 1E-9) continue;
    line(Format_Text("   %-12s %15.2f %11d %16.6g", "N" + Real_To_Text(1, lag.Azimuth), lag.Distance, lag.Population,
                     lag.Variance));
  }
  platform::Write_File_Atomically(Report_Name, text);
}

// The diagram's rectangle is the bounding box of the points' X and Y, gathered here in one pass.
bool TVarioPlex::make_matrix(const TParticles& points) {
  double x0, x1, y0, y1;
  Init_Min_Max(x0, x1);
  Init_Min_Max(y0, y1);
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const double x = points.X3.Dat[static_cast<std::size_t>(i)], y = points.Y3.Dat[static_cast<std::size_t>(i)];
    Update_Min_Max(x0, x1, x);
    Update_Min_Max(y0, y1, y);
  }
  TVarioMatrix matrix;
  const bool made = matrix.Create_Matrix_Diagram(Make_Rectangle(x0, y0, x1, y1), *Geostats, o.Matrix);
  // The matrix object ends with this function, so its drawing is appended to one that this class
  // owns and the command layer can move out. S2D is set even when nothing was drawn; the returned
  // flag, not the pointer, tells whether the matrix was made.
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  if (matrix.S2D) S2D->Append(*matrix.S2D);
  return made;
}
