#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "modeling/grid/grid_dimensions.h"
#include "datasheet/data_gator.h"
#include "tools/maps/line_maps.h"

class TGrd;

// One of the three measures of the lineation density grid: whether it is
// made, what is done to its nodes (0 as counted, 1 rescaled into 0 to 1,
// 2 standard scores) and the weight it enters the sum with.
struct TLineationGridMeasure {
  bool Include = false;
  std::int32_t Op_Type = 0;
  double Weight = 1;
};

// Command 401, as its command reads the options.
struct TLineationGridOptions {
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  TLineFilterOptions Filter;
  TLineationGridMeasure Frequency, Length, Intersection;
  std::string Output_Grid;
  TGrid_Size_Options Grid_Size;
};

// How densely the lineations of the datasheet (a segment from point 1 to
// point 2 per row) cover the area, as one grid: the number of segments that
// cross each node's cell, their summed lengths and the number of crossings
// of two segments nearest each node, each as its options say, added node
// by node and saved once as the output grid.
class TGU_LinGrid : public TDataGator {
 public:
  TGU_LinGrid(TSuperGrid& datasheet, const TLineationGridOptions& options);
  ~TGU_LinGrid() override;
  // False when no grid was written (no segment, no measure chosen, the
  // dimensions refused, cancelled).
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  struct TSegment {
    double x1, y1, x2, y2, length;
  };
  std::vector<TSegment> Lineations;
  bool Written = false;

 private:
  TLineationGridOptions m_options;
  TGatorXY XY1, XY2;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;

  bool cell_grid(TGrd& grid, bool lengths);
  bool intersection_grid(TGrd& grid);
  bool build_grid();
};
