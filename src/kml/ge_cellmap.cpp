/*
 * Turns longitude, latitude and value points into a file of cell statistics and draws a chosen
 * statistic of it on the map. For a new model, the pass over the rows gathers points in Particles;
 * the lattice is laid out after that pass, because its extent can depend on every point. The model
 * then goes to the drawing step by file name, not in memory. With New_Model off, rows and lattice
 * are skipped and the named file is drawn directly.
 */
#include "kml/ge_cellmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/great_circle.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"

namespace fs = std::filesystem;

namespace {

// The lattice edges are counted from the minimum so that no sum of steps
// drifts past the last edge; the tolerance keeps an edge that lands on the
// maximum by rounding.
std::int64_t edges(double low, double high, double spacing) {
  // A zero, negative or NaN spacing and an inverted extent count as one edge, not none, so a
  // caller can't detect a bad spacing from the count.
  if (!(spacing > 0) || !(high >= low)) return 1;
  // From 0 to 1 by 0.25 this gives floor(4) + 1 = 5: the fifth cell starts on the maximum itself,
  // where it catches the points that the half-open fourth cell leaves out.
  return static_cast<std::int64_t>(std::floor((high - low) / spacing + 1e-9)) + 1;
}

}  // namespace

// Nine doubles fill bytes 0 to 71, the count 72 to 75 and the sum 80 to 87; bytes 76 to 79 stay
// zero. The order of the array must match the reader's assignments.
std::string Cell_Model_Record_Bytes(const TCellModelRecord& r) {
  std::string bytes(Cell_Model_Record_Size, '\0');
  const double first[] = {r.West, r.East, r.South, r.North, r.Average, r.Distance, r.Weighted, r.Maximum, r.Minimum};
  std::memcpy(bytes.data(), first, sizeof first);
  std::memcpy(bytes.data() + 72, &r.Count, 4);
  std::memcpy(bytes.data() + 80, &r.Sum, 8);
  return bytes;
}

bool Read_Cell_Model_Record(std::istream& in, TCellModelRecord& r) {
  char bytes[Cell_Model_Record_Size];
  in.read(bytes, sizeof bytes);
  // Zero bytes read is the normal end of the model; any other short count means a truncated record
  // and throws.
  if (in.gcount() == 0) return false;
  if (in.gcount() != static_cast<std::streamsize>(sizeof bytes))
    throw EOvError("The cell model file ends inside a record.");
  double first[9];
  std::memcpy(first, bytes, sizeof first);
  r.West = first[0], r.East = first[1], r.South = first[2], r.North = first[3];
  r.Average = first[4], r.Distance = first[5], r.Weighted = first[6], r.Maximum = first[7], r.Minimum = first[8];
  std::memcpy(&r.Count, bytes + 72, 4);
  std::memcpy(&r.Sum, bytes + 80, 8);
  return true;
}

std::int64_t Cell_Lattice_Columns(const TCellLattice& l) { return edges(l.Lon_Min, l.Lon_Max, l.Lon_Spacing); }
std::int64_t Cell_Lattice_Rows(const TCellLattice& l) { return edges(l.Lat_Min, l.Lat_Max, l.Lat_Spacing); }

TCellModelRecord Cell_Model_Record(const std::vector<xyz_type>& points, double west, double south,
                                   double lon_spacing, double lat_spacing) {
  TCellModelRecord r;
  r.West = west, r.East = west + lon_spacing, r.South = south, r.North = south + lat_spacing;
  const double centre_lon = west + lon_spacing / 2, centre_lat = south + lat_spacing / 2;
  double weighted_sum = 0, weights = 0;
  bool on_centre = false;
  for (const xyz_type& p : points) {
    if (p.X >= r.West && p.X < r.East && p.Y >= r.South && p.Y < r.North) {
      ++r.Count;
      r.Sum += p.Z;
      Update_Min_Max(r.Minimum, r.Maximum, p.Z);
    }
    // Distance and weighting use every point, inside the cell or not, so an empty cell still gets
    // both.
    const double d = Great_Circle_Distance(centre_lon, centre_lat, p.X, p.Y);
    r.Distance = std::min(r.Distance, d);
    // Once a point sits on the centre the weighted value is settled, but later points must still
    // reach the count, sum, extremes and distance above.
    if (on_centre) continue;
    const double d2 = d * d;
    if (d2 == 0) {
      // A point on the centre is the value there, whatever lies around it.
      on_centre = true;
      r.Weighted = p.Z;
      continue;
    }
    weighted_sum += p.Z / d2;
    weights += 1 / d2;
  }
  if (r.Count > 0) r.Average = r.Sum / r.Count;
  // Values 10 at 100 m and 20 at 200 m give (0.001 + 0.0005) / (0.0001 + 0.000025) = 12.
  if (!on_centre && weights > 0) r.Weighted = weighted_sum / weights;
  return r;
}

bool Build_Cell_Model(const std::vector<xyz_type>& points, const TCellLattice& lattice, const std::string& file_name) {
  const std::int64_t columns = Cell_Lattice_Columns(lattice), rows = Cell_Lattice_Rows(lattice);
  Zardoz_Progress(0, static_cast<double>(columns));
  Zardoz_Show_Line("Creating cell model ...");
  // The records go to a file of their own beside the model, which takes the
  // model's place only once every record is in it.
  const std::string part = Make_Unique_Numbered_File_Name(file_name + ".part");
  bool done = false;
  {
    // The enclosing block closes the stream before the steps after it remove or move the file.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw EOsError("Unable to write " + part);
    for (std::int64_t i = 0; i < columns; ++i) {
      const double west = lattice.Lon_Min + static_cast<double>(i) * lattice.Lon_Spacing;
      Zardoz_Show_Line("Longitude = " + Real_To_Text(6, west));
      for (std::int64_t j = 0; j < rows; ++j) {
        const double south = lattice.Lat_Min + static_cast<double>(j) * lattice.Lat_Spacing;
        out << Cell_Model_Record_Bytes(
            Cell_Model_Record(points, west, south, lattice.Lon_Spacing, lattice.Lat_Spacing));
      }
      Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(columns));
      if (Zardoz_Cancelled) break;
      // Stays false unless the last column passes the cancel check, so cancelling during that
      // column also discards the model.
      done = i + 1 == columns;
    }
    // Flushing brings out buffered write errors, such as a full disk, before the old model is
    // replaced.
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(part, ignored);
      throw EOsError("Unable to write " + part);
    }
  }
  if (!done) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  Replace_File_Safely(part, file_name);
  return true;
}

TCellLattice Ge_Cell_Lattice(const TGeCellMapOptions& o, const std::vector<xyz_type>& points) {
  TCellLattice l;
  switch (o.Dimensioning) {
    case 1: l.Lon_Min = -180, l.Lon_Max = 180, l.Lat_Min = -90, l.Lat_Max = 90; break;
    case 2: l.Lon_Min = o.Lon_Min, l.Lon_Max = o.Lon_Max, l.Lat_Min = o.Lat_Min, l.Lat_Max = o.Lat_Max; break;
    default:
      // Starts inverted so that the first point sets both limits. Without points it stays
      // inverted; finish turns that case away beforehand.
      l.Lon_Min = l.Lat_Min = 1E300;
      l.Lon_Max = l.Lat_Max = -1E300;
      for (const xyz_type& p : points) {
        Update_Min_Max(l.Lon_Min, l.Lon_Max, p.X);
        Update_Min_Max(l.Lat_Min, l.Lat_Max, p.Y);
      }
      break;
  }
  switch (o.Spacing_Type) {
    case 2: {
      // The metre spacings laid out from the extent's centre in its UTM zone.
      const double lon = (l.Lon_Min + l.Lon_Max) / 2, lat = (l.Lat_Min + l.Lat_Max) / 2;
      const std::int32_t zone = Lon_To_UTM_Zone(lat, lon);
      double easting = 0, northing = 0, lon2 = lon, lat2 = lat;
      Lon_Lat_To_UTM_For_Datum(22, zone, lon, lat, easting, northing);
      // Zone and datum number must match the call above, or the difference would include a shift
      // between systems as well as the step.
      UTM_To_Lon_Lat_For_Datum(22, zone, easting + o.X_Spacing, northing + o.Y_Spacing, lon2, lat2);
      l.Lon_Spacing = std::fabs(lon2 - lon);
      l.Lat_Spacing = std::fabs(lat2 - lat);
      break;
    }
    case 3:
      // An extent of 10 degrees with 5 nodes gives a spacing of 2 and, counting the edge on the
      // maximum, 6 columns. Zero nodes or a zero extent gives 0, which finish refuses.
      l.Lon_Spacing = o.X_Nodes > 0 ? std::fabs(l.Lon_Max - l.Lon_Min) / o.X_Nodes : 0;
      l.Lat_Spacing = o.Y_Nodes > 0 ? std::fabs(l.Lat_Max - l.Lat_Min) / o.Y_Nodes : 0;
      break;
    default: l.Lon_Spacing = o.Lon_Spacing, l.Lat_Spacing = o.Lat_Spacing; break;
  }
  return l;
}

// --- The tool -------------------------------------------------------------------------------------

TGE_CellMap::TGE_CellMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGeCellMapOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_CellMap::Process() {
  if (o.New_Model) {
    DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
    DefCol(Z1, o.Z_Column, Units_Undefined, false, true);
    if (Aborting) return false;
    if (!TDataGator::Process()) return false;
  }
  return finish();
}

void TGE_CellMap::Process_Row() {
  // Both limits are inclusive: a value equal to either one is kept.
  if (o.Filter && (Z1.Value < o.Filter_Min || Z1.Value > o.Filter_Max)) return;
  if (o.Dimensioning == 2 && o.Ignore &&
      (XY.X < o.Lon_Min || XY.X > o.Lon_Max || XY.Y < o.Lat_Min || XY.Y > o.Lat_Max))
    return;
  Particles.push_back({XY.X, XY.Y, Z1.Value});
}

bool TGE_CellMap::finish() {
  if (o.New_Model) {
    if (Particles.empty()) {
      Zardoz_Error("This program requires at least 1 data points.");
      Abort();
      return false;
    }
    const TCellLattice lattice = Ge_Cell_Lattice(o, Particles);
    // Must come before the size check: a spacing of 0 counts as a single edge and would pass it.
    if (!(lattice.Lon_Spacing > 0) || !(lattice.Lat_Spacing > 0)) {
      Zardoz_Error("The cells of the cell map need a longitude and a latitude spacing of more than 0.");
      Abort();
      return false;
    }
    // Every cell scans every point, and the file holds 88 bytes a cell: a
    // spacing that would make more cells than this is a typing error.
    constexpr double most_cells = 10000000;
    // Multiplied as doubles because the product of two 64-bit counts could overflow. The whole
    // globe at 0.1 degrees makes 3601 x 1801 = 6,485,401 cells and passes; at 0.05 degrees it
    // makes 25,930,801 and is refused.
    if (static_cast<double>(Cell_Lattice_Columns(lattice)) * static_cast<double>(Cell_Lattice_Rows(lattice)) >
        most_cells) {
      Zardoz_Error("The spacing of the cell map would make more than 10,000,000 cells.");
      Abort();
      return false;
    }
    // False here means the user cancelled; a failed write leaves as an exception instead.
    if (!Build_Cell_Model(Particles, lattice, o.Model_Name)) {
      Abort();
      return false;
    }
  }
  if (!cellmap(o.Model_Name, o.Operation, o.Style)) {
    Abort();
    return false;
  }
  Finalize();
  return true;
}
