#pragma once

// Zone numbers moved between a block model and a MODFLOW-2000 groundwater
// model. The discretisation (DIS) file gives the model grid: layers, rows
// and columns, cell widths (DELR) and heights (DELC), the top of layer 1 and
// the bottom of every layer. Every block-model node inside a MODFLOW cell
// (both ends of each index range counted) belongs to that cell.

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"

class TSolid;

// [column][row]; row 0 is the southern row, column 0 the western one.
using TModflow_Grid = std::vector<std::vector<double>>;

struct TModflow_Model {
  double X_Origin = 0, Y_Origin = 0;
  std::int32_t Number_Of_Layers = 0, Number_Of_Columns = 0, Number_Of_Rows = 0;
  std::int32_t Number_Of_Stress_Periods = 0, Time_Units = 0, Length_Units = 0;
  bool Variable_Cell_Widths = false, Variable_Cell_Heights = false;
  double Fixed_Cell_Width = 0, Fixed_Cell_Height = 0;
  std::vector<std::int32_t> Confining_Beds;
  // Widths west to east; heights as the file lists them, the northern row first.
  std::vector<double> Cell_Widths, Cell_Heights;
  TModflow_Grid Superface;
  std::vector<TModflow_Grid> Layers;
  std::vector<TModflow_Grid> Zones;
};

// Sections MODFLOW, MODFLOW_IMPORT and MODFLOW_EXPORT, read by the commands.
struct TModflowOptions {
  std::string Discretization_File_Name;
  bool Default_To_Feet = false;  // LENUNI 0 means feet, else metres
  bool Show_Stats = false;
  double X_Origin = 0, Y_Origin = 0;
  TOV_Units Z_Units = Units_Undefined;  // the project's
};

class TModflow {
 public:
  explicit TModflow(const TModflowOptions& options);

  TModflow_Model Model;

  // Reads the whole file; false, with the reason reported on screen and in
  // ImportError.log, for a file that is missing, empty or a folder, cut
  // short, with a value that is no finite number (line and column), a cell
  // size of 0 or less, or a header that asks for more cells than the file
  // holds values or than this program reads (checked before anything is
  // allocated).
  bool Load_Discretization_File();
  bool Load_Zone_File(const std::string& file_name);
  // The nodes of the model inside cell (layer, column, row from the south):
  // index ranges with both ends included, cut to the model; false when none.
  struct TNodeRange {
    std::int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1, z0 = 0, z1 = -1;
  };
  bool Cell_Node_Range(const TSolid& solid, std::int32_t layer, std::int32_t column, std::int32_t row,
                       TNodeRange& range) const;
  // Every node inside a cell takes the cell's zone; nodes of several cells
  // keep the last (layers, then columns, then rows), others keep theirs.
  bool Modflow_To_Orvane(const std::string& zone_file, TSolid& solid);
  // Every cell the mean of the non-null nodes inside it (0 with none),
  // written as a zone file.
  bool Orvane_To_Modflow(const TSolid& solid, const std::string& zone_file);
  std::vector<std::string> Model_Stats() const;
  void List_Model_Stats() const;

  // West, east, south and north edge of a cell, and its top and bottom.
  double Cell_X0(std::int32_t column) const;
  double Cell_Width(std::int32_t column) const;
  double Cell_Y0(std::int32_t row) const;
  double Cell_Height(std::int32_t row) const;
  double Cell_Top(std::int32_t layer, std::int32_t column, std::int32_t row) const;
  double Cell_Bottom(std::int32_t layer, std::int32_t column, std::int32_t row) const;

 private:
  TModflowOptions m_options;
  std::vector<double> m_x_edges, m_y_edges;  // cumulative, from the origin
  double length_factor() const;
  void make_edges();
  // Raises EImportFault for a file Load_Discretization_File refuses.
  void Read_Discretization(const std::string& file);
};

// The zone file text of the zones (one grid per layer).
std::string Modflow_Zone_File_Text(const std::vector<TModflow_Grid>& zones, std::int32_t columns, std::int32_t rows);
// The control line of each layer's array in a written zone file.
std::string Modflow_Zone_Control_Line();
