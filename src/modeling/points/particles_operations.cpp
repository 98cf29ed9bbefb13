// Operations that rebuild or rewrite a point set: declustering, smoothing,
// the project-window check and the binary point file.

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

TParticle Particle_File_Record(const TParticles& set, std::int32_t row);

// Works by replacement: every row is fed to a quadtree over the X3/Y3 range, the set is emptied,
// and one point per occupied tree node is added back. What Add_XYZ does not take, such as the
// former IDs and G, does not survive. The set has already changed when the report is shown, so a
// false result does not bring the old points back.
bool TParticles::Decluster_XYZ(TDeclustering_Method Algorithm, std::int32_t Resolution, bool Report) {
  Finalize(0, false);
  const std::int32_t before = Population;
  // Resolution is a percentage of the project's X spacing: 50 with a spacing of 20 gives cells 10
  // wide.
  const double width = Resolution * 0.01 * Modeling_Services().Project_Dimensions().x_spacing;
  TQuadtree_Desclustering tree;
  tree.Initialize(X3.Min, X3.Max, Y3.Min, Y3.Max, width, Algorithm);
  for (std::int32_t i = 0; i < Population; ++i) {
    const auto row = static_cast<std::size_t>(i);
    tree.Add_Point(0, X3.Dat[row], Y3.Dat[row], Z3.Dat[row]);
  }
  tree.Finish_Up();
  // Must follow the feeding loop, which reads the very columns emptied here.
  Clear();
  for (std::int32_t index = 0; index < tree.Total_Nodes; ++index) {
    const TQuadtree_Desclustering::TNode& cell = tree.Node[static_cast<std::size_t>(index)];
    // The node index becomes the ID, so IDs rise but skip the numbers of nodes without points.
    if (cell.Population > 0) Add_XYZ(index, cell.X_Mid, cell.Y_Mid, cell.Z);
  }
  Finalize(0, false);
  if (!Report) return true;
  TDeclustering_Report report;
  report.Algorithm = Algorithm;
  report.Horizontal_Resolution = Resolution;
  report.Points_Before = before;
  report.Points_After = Population;
  report.Points = this;
  return Modeling_Services().Show_Declustering_Report(report);
}

// The same replacement in three dimensions, with G carried through the tree. Each row's G is read
// directly, so the G column has to be defined and as long as the coordinates.
bool TParticles::Decluster_XYZG(TDeclustering_Method Algorithm, std::int32_t Horizontal_Resolution,
                                std::int32_t Vertical_Resolution, bool Report) {
  Finalize(0, false);
  const std::int32_t before = Population;
  const TModeling_Project_Dimensions project = Modeling_Services().Project_Dimensions();
  const double width = Horizontal_Resolution * 0.01 * project.x_spacing;
  // The height follows the Z spacing, not the X spacing: 200 percent of a spacing of 5 gives cells
  // 10 high.
  const double height = Vertical_Resolution * 0.01 * project.z_spacing;
  TOctree_Desclustering tree;
  tree.Initialize(X3.Min, X3.Max, Y3.Min, Y3.Max, Z3.Min, Z3.Max, width, height, Algorithm);
  for (std::int32_t i = 0; i < Population; ++i) {
    const auto row = static_cast<std::size_t>(i);
    tree.Add_Point(0, X3.Dat[row], Y3.Dat[row], Z3.Dat[row], G.Dat[row]);
  }
  tree.Finish_Up();
  Clear();
  for (std::int32_t index = 0; index < tree.Total_Nodes; ++index) {
    const TOctree_Desclustering::TNode& cell = tree.Node[static_cast<std::size_t>(index)];
    if (cell.Population > 0) Add_XYZG(index, cell.X_Mid, cell.Y_Mid, cell.Z_Mid, cell.G);
  }
  Finalize(0, false);
  if (!Report) return true;
  TDeclustering_Report report;
  report.Three_Dimensional = true;
  report.Algorithm = Algorithm;
  report.Horizontal_Resolution = Horizontal_Resolution;
  report.Vertical_Resolution = Vertical_Resolution;
  report.Points_Before = before;
  report.Points_After = Population;
  report.Points = this;
  return Modeling_Services().Show_Declustering_Report(report);
}

// Treats the rows as a line in row order. Each pass replaces every inner point by the mean of
// itself and its two neighbours, so X values 0, 3, 9 become 0, 4, 9. The end points never move,
// and a factor of 0 only recomputes the ranges.
void TParticles::XY_Smooth(std::int32_t smoothing_factor, bool lonlat_mode) {
  const auto n = static_cast<std::size_t>(Population);
  for (std::int32_t pass = 0; pass < smoothing_factor; ++pass) {
    // Each pass reads from copies; otherwise point j would be averaged with a neighbour j - 1
    // already smoothed in the same pass.
    const std::vector<double> x(X3.Dat.begin(), X3.Dat.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> y(Y3.Dat.begin(), Y3.Dat.begin() + static_cast<std::ptrdiff_t>(n));
    // Written as j + 1 < n because n is unsigned: n - 1 would wrap round for an empty set.
    for (std::size_t j = 1; j + 1 < n; ++j) {
      // Longitudes 179, -179, -178 differ in sign, so the middle one stays at -179 instead of
      // becoming about -59.3; its Y is still smoothed.
      const bool west0 = x[j - 1] < 0, west1 = x[j] < 0, west2 = x[j + 1] < 0;
      // Across the zero meridian (or the date line) a mean of longitudes
      // would be meaningless.
      const bool keep_x = lonlat_mode && !(west0 == west1 && west1 == west2);
      if (!keep_x) X3.Dat[j] = (x[j - 1] + x[j] + x[j + 1]) / 3;
      Y3.Dat[j] = (y[j - 1] + y[j] + y[j + 1]) / 3;
    }
  }
  // Averaging can pull the extremes inwards, so the ranges are started afresh rather than widened
  // from the old ones.
  Init_Min_Max(X3.Min, X3.Max);
  Init_Min_Max(Y3.Min, Y3.Max);
  for (std::size_t i = 0; i < n; ++i) {
    Update_Min_Max(X3.Min, X3.Max, X3.Dat[i]);
    Update_Min_Max(Y3.Min, Y3.Max, Y3.Dat[i]);
  }
}

// Compares bounding boxes in X and Y only; Z plays no part. Boxes that merely touch count as
// overlapping, and an overlap does not prove that a point lies inside. An empty set, with its
// minimum at 1E27, counts as apart and leads to the question.
bool TParticles::XYZ_Within_Project_Window() {
  const TModeling_Project_Dimensions window = Modeling_Services().Project_Dimensions();
  const bool apart = X3.Min > window.X_Max || X3.Max < window.X_Min || Y3.Min > window.Y_Max || Y3.Max < window.Y_Min;
  if (!apart) return true;
  return Modeling_Services().Confirm_No_Points_In_Window();
}

void TParticles::Save_To_Binary_File(const std::string& Binary_File_Name) const {
  // The whole file is built in memory first, with row i at byte i * 184, so row 2 starts at 368.
  std::string bytes(static_cast<std::size_t>(Population) * sizeof(TParticle), '\0');
  for (std::int32_t i = 0; i < Population; ++i) {
    const TParticle record = Particle_File_Record(*this, i);
    char* at = bytes.data() + static_cast<std::size_t>(i) * sizeof(TParticle);
    std::memcpy(at, &record, sizeof record);
    // The copied padding has no defined content; zeroing it keeps the output dependent on the row
    // values alone.
    std::memset(at + 4, 0, 4);  // the padding after ID is written as zeros
  }
  Save_File_Safely(Binary_File_Name, bytes);
}

void TParticles::Load_From_Binary_File(const std::string& Binary_File_Name) {
  std::ifstream in(Binary_File_Name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + Binary_File_Name + "\".");
  // Comes after the open check, so a file that cannot be opened leaves the set as it was.
  Clear();
  TParticle record{};
  while (in.read(reinterpret_cast<char*>(&record), sizeof record)) Add(record);
  // Reaching the end of the file also stops the loop, but only a real read error sets bad(). The
  // records added before such an error stay in the set, not finalized.
  if (in.bad()) throw EOsError("Unable to read file \"" + Binary_File_Name + "\".");
  Finalize(0, false);
}
