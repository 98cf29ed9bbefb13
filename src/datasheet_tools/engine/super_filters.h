#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "datasheet/data_gator.h"

class polystream_object;
class TSuperGrid;

// The row filters of the datasheet: row tools that switch enabled rows off
// by a rule. Switched-off rows stay in the sheet and every later row tool
// passes them over; rows already off stay off, and a row the rule keeps
// keeps its "1". Each takes its options from its command, declares its
// columns, runs the row pass and, when the pass completed, finalises;
// Process always gives true.

// TV_FILTER: the tests A to E (FILTER_x, COLUMN_x, x_MIN, x_MAX).
struct TRange_Filter_Options {
  struct TTest {
    bool FILTER = false;
    std::int32_t COLUMN = 0;
    double MIN = 0, MAX = 0;
  };
  std::array<TTest, 5> Tests{};
};

// TV_POLYFILTER, the polygon from TABLES POLYGON_TABLE.
struct TPoly_Filter_Options {
  std::string POLYGON_TABLE;
  bool KEEP_INTERIOR_POINTS = false;
  std::int32_t X_COLUMN = 0, Y_COLUMN = 0;
};

// TV_PROJECT_FILTER.
struct TProject_Filter_Options {
  bool XY_FILTER = false;
  double XY_BUFFER = 0;
  bool XY_PERCENT = false;
  bool Z_FILTER = false;
  double Z_BUFFER = 0;
  bool Z_PERCENT = false;
  std::int32_t X_COLUMN = 0, Y_COLUMN = 0, Z_COLUMN = 0;
};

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

  TSuperFilter(TSuperGrid& sheet, const TRange_Filter_Options& options);
  // Tests A to E in order.
  std::array<TRangeTest, 5> Tests;

  bool Process() override;
  void Process_Row() override;

 private:
  std::array<std::int32_t, 5> m_columns{};
};

// Switches off the rows inside (or, with KEEP_INTERIOR_POINTS, outside) a
// polygon table of the project (TABLES POLYGON_TABLE), tested in the
// project's output XY units. The XY columns must carry units.
class TSuperPolyFilter : public TDataGator {
 public:
  TSuperPolyFilter(TSuperGrid& sheet, TPoly_Filter_Options options);
  ~TSuperPolyFilter() override;

  std::unique_ptr<polystream_object> PolyStream;
  TPoly_Filter_Options Options;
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
  TSuperProjectFilter(TSuperGrid& sheet, const TProject_Filter_Options& options);

  double x_min = 0, y_min = 0, z_min = 0, x_max = 0, y_max = 0, z_max = 0;
  bool XY_Filter = false;
  double XY_Buffer = 0;
  bool XY_Percent = false;
  bool Z_Filter = false;
  double Z_Buffer = 0;
  bool Z_Percent = false;
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  TGatorXY xy;
  TGatorReal z;

  bool Process() override;
  void Process_Row() override;
};
