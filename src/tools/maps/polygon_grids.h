#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/command_type.h"
#include "datasheet/data_gator.h"

class TGrd;
class TSuperGrid;

// The options of the polygon attribute grids, as their commands read them.
struct TPolygonGridOptions {
  // The column naming each row's polygon file (a datasheet file of the
  // project folder) and the column of the value its nodes take.
  std::int32_t File_Column = 0, Attribute_Column = 0;
  // The value of the nodes inside no polygon.
  double Default = 0;
  // Commands 508 and 509: the grid whose lattice the output takes.
  std::string Input_Grid;
  // Commands 508 and 510.
  std::string Output_Grid;
  // Command 509: the sheet that receives the node rows.
  TSuperGrid* Output_Sheet = nullptr;
};

// Burns the polygons of the datasheet into a grid: every node inside a row's
// polygon takes the row's value (a later row over an earlier one), the
// other nodes the default. Command 508 writes a grid on the lattice of an
// input grid, 509 the same as rows of X, Y, the input grid's Z and the
// polygon value G into a datasheet, 510 a grid over the project's output
// dimensions. Nothing is written until every row is read.
class TGU_PolyGrid : public TDataGator {
 public:
  TGU_PolyGrid(TOvCommandType op_type, TSuperGrid& datasheet, const TPolygonGridOptions& options);
  ~TGU_PolyGrid() override;
  // False when the input grid cannot be loaded, nothing was written, or the
  // run was cancelled.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  bool Written = false;

 private:
  TPolygonGridOptions m_options;
  TGatorFile Polygon_File_Name;
  TGatorReal Attribute;
  std::unique_ptr<TGrd> Input_Grid, Output_Grid;

  void write_node_rows();
};
