#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/ranges.h"
#include "core/records.h"
#include "modeling/grid/grid_data.h"

// The two-dimensional grid model: a lattice of X_Nodes columns (west to east)
// by Y_Nodes rows (south to north) of double node values; node (x, y) lies at
// (X_Min + x * x_spacing, Y_Min + y * y_spacing). A node at or below
// -9.99999E26 is null; NaN and infinities are never stored (Save_Node turns
// them into the null value -1E27). z_min and z_max are a running range: every
// defined value stored with Save_Node or read with Node widens it.
//
// A grid is used by one thread at a time, except that gridding workers may
// store nodes of disjoint rows into one grid; the running range is not
// relied upon after such a run.
// The units of the points a gridding run interpolates, for the grids it
// makes while the project names no output units (the points keep the units
// of their datasheet columns then). Set for the length of one run.
class TGridding_Units_Scope {
 public:
  TGridding_Units_Scope(TOV_Units xy_units, TOV_Units z_units);
  ~TGridding_Units_Scope();
  TGridding_Units_Scope(const TGridding_Units_Scope&) = delete;
  TGridding_Units_Scope& operator=(const TGridding_Units_Scope&) = delete;

 private:
  TOV_Units m_xy, m_z;
};

// The faults a gridding run honours: with Faulted, the segments of the
// project's fault table Table, across which a distance counts Multiplier
// times.
struct TFault_Options {
  bool Faulted = false;
  std::string Table;
  double Multiplier = 0;
};

class TGrd {
 public:
  double X_Min = 0;
  double X_Max = 0;
  double Y_Min = 0;
  double Y_Max = 0;
  double z_min = 0;
  double z_max = 0;
  double x_spacing = 0;
  double y_spacing = 0;
  std::int32_t X_Nodes = 0;
  std::int32_t Y_Nodes = 0;
  TOV_Units XY_Units = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;
  double LCS_Lon = 0;
  double LCS_Lat = 0;
  std::int32_t SPC_Zone = 0;
  std::int32_t UTM_Datum = 0;
  std::int32_t UTM_Zone = 0;
  std::string Notes;
  TGridData data;
  TGridBooleanData ghost;
  double fault_multiplier = 0;
  std::vector<xy_line_type> faults;
  bool has_nulls = false;

  TGrd() = default;
  virtual ~TGrd() = default;
  TGrd(const TGrd&) = default;
  TGrd& operator=(const TGrd&) = default;

  // Copies the lattice of the record, allocates its nodes (all 0.0) and resets
  // the range; units still undefined become those of a gridding run under
  // way (TGridding_Units_Scope). Raises EOvError "<reason> - creating grid" when the node block
  // cannot be allocated. With values_follow the caller writes every node
  // right after (or raises an error), so the nodes are left unset instead
  // of zeroed: the writing threads then touch the fresh pages themselves.
  void AllocateNewGrid(const blok_type& dimensions, bool values_follow = false);
  // Takes units and projection from the project, (re)allocates X_Nodes by
  // Y_Nodes nodes and stores the value in every node as Save_Node does. The
  // columns are shared out among up to `threads` threads, which so also
  // touch the fresh pages of a node block just allocated unset.
  void Initialize(double default_value, std::int32_t threads = 1);

  // The null value outside the lattice.
  double Node(std::int32_t x, std::int32_t y) {
    if (x < 0 || x >= X_Nodes || y < 0 || y >= Y_Nodes) return No_Data_Value;
    const double value = data[x][y];
    widen(value);
    return value;
  }
  // Ignored outside the lattice.
  void Save_Node(std::int32_t x, std::int32_t y, double value) {
    if (x < 0 || x >= X_Nodes || y < 0 || y >= Y_Nodes) return;
    if (!std::isfinite(value)) value = -1E27;
    data[x][y] = value;
    widen(value);
  }

  // Nearest column (row) of a coordinate, halves to the even index; not
  // clamped to the lattice.
  std::int32_t X_Local(double x) const { return nearest_index((x - X_Min) / x_spacing); }
  std::int32_t Y_Local(double y) const { return nearest_index((y - Y_Min) / y_spacing); }
  double X_Global(std::int32_t i) const { return X_Min + i * x_spacing; }
  double Y_Global(std::int32_t j) const { return Y_Min + j * y_spacing; }

  // Copies source[x][y] for every node; the source must be at least as large.
  void CopyData(const TGridData& source);
  bool AllValuesEqual() const;
  // Value-weighted mean position of the nodes above -1E27; false when the
  // grid is empty or their values sum to (almost) zero.
  bool CenterOfMass(double& x, double& y) const;
  // Maps the defined nodes linearly so that the minimum becomes new_min and
  // the maximum new_max.
  bool Normalize(double new_min, double new_max);

  // Fault segments from the project's fault table named in the options, with
  // their distance multiplier; false after saying so when the table is
  // missing or empty.
  bool load_fault_segments(const TFault_Options& options);
  // Whether the segment crosses a fault segment strictly inside both, and where.
  bool line_intersects_fault(const xy_line_type& segment, double& x, double& y) const;
  bool line_intersects_fault(double x1, double y1, double x2, double y2) const;
  bool copy_faults(const TGrd* from);

  // The grid file: see grd_file.cpp. Load may replace the file name by that
  // of a converted previous-version file; a large node block is decoded on
  // up to `threads` threads (the same values for any number).
  virtual bool Load(std::string& file_name, const std::string& extra_message, std::int32_t threads = 1);
  // The node block is encoded on up to `threads` threads; the file is the
  // same for any number.
  bool Save(const std::string& file_name, std::int32_t threads = 1);
  // Puts the nodes of columns [first, last) into `nodes`, column after
  // column, each from the southern row, as `data` holds them.
  using TNode_Columns = std::function<void(std::int32_t first, std::int32_t last, double* nodes)>;
  // The file Save writes, for a grid whose nodes are not held: they are
  // asked for a band of columns at a time (a grid imported from a file
  // that lies row after row is written without a turned copy of it).
  // `band` columns are asked for at a time (0: as many as lie in a page of
  // each row, within 32 MB).
  bool Save_Columns(const std::string& file_name, std::int32_t threads, const TNode_Columns& columns,
                    std::int32_t band = 0);

  void Reset_Range() {
    z_min = 1E27;
    z_max = -1E27;
  }

 private:
  // Save and Save_Columns: the nodes from `columns` when given, else from data.
  bool save_file(const std::string& file_name, std::int32_t threads, const TNode_Columns* columns, std::int32_t band);
  void widen(double value) {
    if (Is_No_Data(value) || value > 9.99999E26) return;
    if (value < z_min) z_min = value;
    if (value > z_max) z_max = value;
  }
  static std::int32_t nearest_index(double ratio);
  void allocate_nodes(bool zeroed = true);
};

struct TGrid_Statistics {
  double Sum = 0;
  double Minimum = 1E27;
  double Maximum = -1E27;
  std::int64_t Defined_Count = 0;
  std::int64_t Null_Count = 0;
  double Smallest_Positive = 1E27;
  double Mean = 0;
  double Standard_Deviation = 0;
  double Cell_Area = 0;
  double Volume = 0;
};

// Statistics of the defined nodes (those not below -9.99999E26).
TGrid_Statistics Compute_Grid_Statistics(const TGrd& grid);

// The least and the greatest defined node (not null, of any size) of a grid
// file laid out as this program saves it, read a piece of the node block at
// a time on up to `threads` threads without holding the nodes; 1E27 and
// -1E27 when every node is null. False, with nothing read, for a file laid
// out otherwise, a damaged one or a previous version's: load that one.
bool Read_Grid_File_Z_Range(const std::string& file_name, double& low, double& high, std::int32_t threads = 1);

// A grid file laid out as this program saves it, read a band of node
// columns at a time: a pass over a large grid's nodes (its contour lines,
// say) then never holds them all, nor the fresh memory of a whole block.
class TGrid_File_Columns {
 public:
  TGrid_File_Columns();
  ~TGrid_File_Columns();
  TGrid_File_Columns(const TGrid_File_Columns&) = delete;
  TGrid_File_Columns& operator=(const TGrid_File_Columns&) = delete;

  // False, with nothing open, for a file laid out otherwise, a damaged one
  // or a previous version's: a load reads that one and says what is wrong.
  bool Open(const std::string& file_name);
  // The grid as the file gives it, without its nodes: lattice, units,
  // projections, faults and notes.
  const TGrd& Grid() const { return fGrid; }
  // Node columns first .. last - 1, column after column, into out, each
  // node as a load gives it (a value that is not a finite number null),
  // decoded on up to `threads` threads. False when the file's text there
  // is not as saved (changed or damaged since it was opened).
  bool Read_Columns(std::int32_t first, std::int32_t last, double* out, std::int32_t threads);
  // Node rows first .. last - 1 into out, row after row from the southern
  // one, each west to east (X_Nodes values a row): the layout of the
  // exchange formats that lie row after row, made without a turned copy of
  // the whole block. Each node as a load gives it, decoded on up to
  // `threads` threads; false as for Read_Columns.
  bool Read_Rows(std::int32_t first, std::int32_t last, double* out, std::int32_t threads);

 private:
  std::unique_ptr<class TGrid_File_Columns_Source> fSource;
  TGrd fGrid;
};
