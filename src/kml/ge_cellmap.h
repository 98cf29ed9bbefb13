#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/records.h"
#include "kml/kml_writer.h"

// A cell model: a lattice of longitude/latitude cells with statistics of the
// points that fall into each, kept as a file of 88-byte little-endian
// records, column by column from the west and within a column from the south.
struct TCellModelRecord {
  double West = 0, East = 0, South = 0, North = 0;
  double Average = 0;       // sum / count; 0 when the cell is empty
  double Distance = 1E27;   // metres from the centre to the nearest point
  double Weighted = 0;      // inverse-distance-squared value at the centre
  double Maximum = -1E27, Minimum = 1E27;
  std::int32_t Count = 0;
  double Sum = 0;
};
inline constexpr std::size_t Cell_Model_Record_Size = 88;

std::string Cell_Model_Record_Bytes(const TCellModelRecord& record);
// False at the end of the file (a short last record is an I/O error).
bool Read_Cell_Model_Record(std::istream& in, TCellModelRecord& record);

struct TCellLattice {
  double Lon_Min = 0, Lon_Max = 0, Lat_Min = 0, Lat_Max = 0;
  double Lon_Spacing = 0, Lat_Spacing = 0;  // degrees, positive
};

// The cells along each direction: the west (south) edges from the minimum
// while they are at most the maximum.
std::int64_t Cell_Lattice_Columns(const TCellLattice& lattice);
std::int64_t Cell_Lattice_Rows(const TCellLattice& lattice);

// The statistics of the cell at (west, south) over the points (longitude,
// latitude, value). A point on the cell's east or north edge belongs to the
// next cell.
TCellModelRecord Cell_Model_Record(const std::vector<xyz_type>& points, double west, double south,
                                   double lon_spacing, double lat_spacing);

// Writes the model of the points over the lattice into the file (replacing
// it only once whole). False when cancelled: nothing is written.
bool Build_Cell_Model(const std::vector<xyz_type>& points, const TCellLattice& lattice, const std::string& file_name);

// Commands 179 to 186.
struct TGeCellMapOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  // Advanced only: draw an existing model (Model_Name) instead of a new one.
  bool New_Model = true;
  std::string Model_Name;
  TOvCommandType Operation = ge_cellmap_average_command;
  // 0 the points' extent, 1 the whole globe, 2 the box.
  std::int32_t Dimensioning = 0;
  bool Ignore = false;  // with the box: rows outside it are dropped
  double Lon_Min = 0, Lon_Max = 0, Lat_Min = 0, Lat_Max = 0;
  // 2 metres, 3 node counts, any other value degrees.
  std::int32_t Spacing_Type = 1;
  double Lon_Spacing = 0, Lat_Spacing = 0, X_Spacing = 0, Y_Spacing = 0;
  std::int32_t X_Nodes = 0, Y_Nodes = 0;
  bool Filter = false;
  double Filter_Min = 0, Filter_Max = 0;
  TKmlCellMapStyle Style;
};

// The lattice of the options over the points: its extent by the
// dimensioning, its spacings in degrees by the spacing type.
TCellLattice Ge_Cell_Lattice(const TGeCellMapOptions& options, const std::vector<xyz_type>& points);

// Collects the rows' points, builds the model file (a new one) and draws
// the chosen statistic of every cell.
class TGE_CellMap : public kml_writer_object {
 public:
  TGE_CellMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGeCellMapOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeCellMapOptions o;
  TGatorXY XY;
  TGatorReal Z1;
  std::vector<xyz_type> Particles;
  bool finish();
};
