#pragma once

#include <array>
#include <memory>

#include "tools/data_gator.h"

class polystream_object;
class TSuperGrid;

// The row filters of the datasheet: row tools that switch enabled rows off
// by a rule. Switched-off rows stay in the sheet and every later row tool
// passes them over; rows already off stay off, and a row the rule keeps
// keeps its "1". Each reads its options, declares its columns, runs the row
// pass and, when the pass completed, finalises; Process always gives true.

// Up to five value-range tests (A to E, section TV_FILTER): a row fails a
// test that is on when its cell reads as a number below the test's minimum
// or above its maximum; bounds are inclusive, and a cell that is empty or
// not a number passes. The first failing test switches the row off.
class TSuperFilter : public TDataGator {
 public:
  struct TRangeTest {
    bool Filter = false;
    TGatorReal Column;
    double Min = 0;
    double Max = 0;
  };

  explicit TSuperFilter(TSuperGrid& sheet);
  // Tests A to E in order.
  std::array<TRangeTest, 5> Tests;

  bool Process() override;
  void Process_Row() override;
};

// Switches off the rows inside (or, with KEEP_INTERIOR_POINTS, outside) a
// polygon table of the project (TABLES POLYGON_TABLE), tested in the
// project's output XY units. The XY columns must carry units.
class TSuperPolyFilter : public TDataGator {
 public:
  explicit TSuperPolyFilter(TSuperGrid& sheet);
  ~TSuperPolyFilter() override;

  std::unique_ptr<polystream_object> PolyStream;
  bool Keep_Interior_Points = false;
  TGatorXY xy;

  bool Process() override;
  void Process_Row() override;
};

// Switches off the rows outside the project box (the project dimensions,
// widened by a buffer in units or in percent of the extent): in XY and in Z,
// each test on its own switch, in the project's output units.
class TSuperProjectFilter : public TDataGator {
 public:
  explicit TSuperProjectFilter(TSuperGrid& sheet);

  double x_min = 0, y_min = 0, z_min = 0, x_max = 0, y_max = 0, z_max = 0;
  bool XY_Filter = false;
  double XY_Buffer = 0;
  bool XY_Percent = false;
  bool Z_Filter = false;
  double Z_Buffer = 0;
  bool Z_Percent = false;
  TGatorXY xy;
  TGatorReal z;

  bool Process() override;
  void Process_Row() override;
};
