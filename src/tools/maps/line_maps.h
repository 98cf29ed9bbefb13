#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/composite_options.h"
#include "core/drawing_attributes.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// The length filter and the two direction sectors of the line maps; lengths
// in map units, directions in degrees clockwise from north.
struct TLineFilterOptions {
  bool Min_Length_Filter = false;
  double Min_Length = 0;
  bool Max_Length_Filter = false;
  double Max_Length = 0;
  bool Azimuth_Filter_1 = false;
  double Azimuth_Filter_1_Min = 0, Azimuth_Filter_1_Max = 0;
  bool Azimuth_Filter_2 = false;
  double Azimuth_Filter_2_Min = 0, Azimuth_Filter_2_Max = 0;
};

// What the line map draws at one end of its lines.
struct TLineEndOptions {
  bool Symbol_Include = false;
  bool Symbol_Fixed = true;
  TSizeColor Symbol{};
  std::int32_t Symbol_Column = 0;
  double Symbol_Size = 0;  // % of the project size
  bool Label_Include = false;
  bool Label_Fixed = false;
  std::string Label;
  std::int32_t Label_Column = 0;
  double Label_Size = 0;  // % of the project size
};

// The options of the line map, as its command reads them. Sizes and offsets
// in percent of the project's 2D size.
struct TLineMapOptions {
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  // The project's 2D size that the percentages are of.
  double Project_Size = 0;
  std::array<TLineEndOptions, 2> Ends{};
  bool Line_Style_Fixed = true;
  LType Line_Style{};
  std::int32_t Line_Style_Column = 0;
  bool Arrowhead_Include = false, Arrowhead_Fill = false;
  double Arrowhead_Size = 0;
  bool Auto_Offset = false;
  double Label_X_Offset = 0, Label_Y_Offset = 0;
  bool Include_Leaders = false;
  TColor Leader_Color = clBlack;
  TLineFilterOptions Filter;
  std::optional<TMapBorderSettings> Border;
};

// Command 398: a line from the first to the second point of every row, with
// arrowheads, symbols and labels at the ends (labels placed clear of each
// other when asked, with leaders), filtered by length and direction. The
// rows are gathered first and drawn at the end, lines before symbols before
// labels.
class TGU_LineMap : public TDataGator {
 public:
  TGU_LineMap(TSuperGrid& datasheet, const TLineMapOptions& options);
  ~TGU_LineMap() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  struct TLine {
    xy_type P[2]{};
    TSizeColor Symbol[2]{};
    std::string Label[2];
    LType Line_Style{};
    bool Accepted = true;
    double Line_Length = 0;
  };
  TLineMapOptions m_options;
  TGatorXY XY1, XY2;
  std::vector<TLine> List;
  double Scaler = 0;
};

// Command 25: an arrow from the first to the second point of every row,
// short ones left out on request.
struct TArrowMapOptions {
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  bool Uniform_Style = true;
  LType Line_Style{};
  std::int32_t Style_Column = 0;
  bool Omit_Short_Arrows = false;
  double Minimum_Length = 0;
  bool Fill_Heads = false;
  double Head_Size = 0;  // % of the project's horizontal diagonal
  std::optional<TMapBorderSettings> Border;
};

class TGU_ArrowMap : public TDataGator {
 public:
  TGU_ArrowMap(TSuperGrid& datasheet, const TArrowMapOptions& options);
  ~TGU_ArrowMap() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TArrowMapOptions m_options;
  TGatorXY XY1, XY2;
  TGatorString Style;
  double Head_Size = 0;
};

// Command 402: undirected lineaments from the first to the second point of
// every row, filtered by length and by direction (a direction and its
// opposite are one).
struct TLineationMapOptions {
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  bool Fixed_Style = true;
  LType Line_Style{};
  std::int32_t Style_Column = 0;
  TLineFilterOptions Filter;
};

class TGU_LineationMap : public TDataGator {
 public:
  TGU_LineationMap(TSuperGrid& datasheet, const TLineationMapOptions& options);
  ~TGU_LineationMap() override;
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TLineationMapOptions m_options;
  TGatorXY XY1, XY2;
  TGatorString Style;
};

// The direction of a lineament folded into (0, 180]: 0 and 180 give 180.
double Folded_Lineation_Azimuth(double azimuth);
// Whether a line of this length passes the length filter.
bool Passes_Length_Filter(const TLineFilterOptions& f, double length);
// Whether the direction lies in a sector in use (true when none is); with
// opposite the reversed direction is tried too.
bool Passes_Direction_Filter(const TLineFilterOptions& f, bool opposite, double azimuth);
