#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/s2d_object.h"

enum TLabel_Angle : std::int32_t { Labels_Horizontal, Labels_Vertical, Labels_Diagonal };
enum TMonth_Format : std::int32_t { Numeric_Month_Format, Abbreviated_Month_Format };
enum TYear_Format : std::int32_t { Two_Digit_Year_Format, Four_Digit_Year_Format };
enum TLabel_Frequency : std::int32_t {
  All_Labels,
  Odd_Labels,
  Even_Labels,
  Quarterly_Labels,
  Biannual_Labels,
  Annual_Labels
};

// The display options of one kind of time-series graph (a flavour), kept
// one section per flavour in the project's System/GraphOps.ini. Sizes are
// percentages of the graph's diagonal until a plot scales them.
class TGraphDat {
 public:
  double X_Origin = 0, Y_Origin = 0, X_Min_Value = 0, X_Max_Value = 100, Y_Min_Value = 0, Y_Max_Value = 100;
  LType Border_Ltype{psSolid, 1, 12632256};
  bool Symbol_Plot = false;
  symbol_rec Symbol_Def{14, 0};
  double Symbol_Size = 1;
  std::int32_t Symbol_Thickness = 1;
  bool Connect_Points = true;
  LType Curve_Ltype{psSolid, 2, 0};
  bool Fill = false;
  pattern_rec Fill_Pattern{};
  std::int32_t Fill_Opacity = 50;
  bool Vbars_Plot = false;
  pattern_rec VBar_Pattern{};
  std::int32_t VBar_Opacity = 50;
  std::string X_Title = "X";
  double X_Title_Size = 2.5;
  TColor X_Title_Color = 0;
  bool X_Title_Top = false, X_Title_Base = false;
  double X_Label_Size = 1;
  bool X_Label_Top = false, X_Label_Base = false;
  TLabel_Angle X_Label_Angle = Labels_Horizontal;
  TMonth_Format X_Month_Format = Numeric_Month_Format;
  TYear_Format X_Year_Format = Two_Digit_Year_Format;
  TLabel_Frequency X_Label_Frequency = Annual_Labels;
  bool X_Dividers_Plot = true;
  LType X_Dividers_Ltype{psSolid, 1, 12632256};
  std::string Y_Title;
  double Y_Title_Size = 2.5;
  TColor Y_Title_Color = 0;
  bool Y_Title_Left = true, Y_Title_Right = false, Y_Title_Horizontal = true, Y_Range_Manual = false;
  double Y_Range_Manual_Min = 0, Y_Range_Manual_Max = 100, Y_Label_Size = 2;
  bool Y_Label_Left = false, Y_Label_Right = true, Y_Log = false, Y_Log_Minor_Labels = false;
  double Graph_Width = 1000, Aspect_Ratio = 0.3;
  std::string INI_File_Name;
  std::string Flavor;

  // The flavour's options from the current project's graph options file,
  // with the flavour's defaults for what the file lacks.
  explicit TGraphDat(const std::string& flavor);
  // Writes every key of the flavour's section back.
  void Save();
};

// One dated value of a time series.
struct TGraph_Point {
  double Date = 0;
  double Value = 0;
};

// One time-series graph: frame, monthly dividers, date labels, axis titles,
// a linear or logarithmic value axis and the data as fill, monthly bars,
// curve and symbols, built in its own document and appended to a parent.
class TGraphDat_Plot {
 public:
  double Graph_Height = 0;
  // False, drawing nothing, for an empty value, date or decade span. The
  // options are changed: sizes scaled to plot units, ranges adjusted.
  bool Process(const std::vector<TGraph_Point>& series, TGraphDat& options, const std::string& layer_name,
               S2D_Object& parent);
};

// A logarithmic value axis along the straight line from (x1, y1) to
// (x2, y2) for the values v1 and v2: the axis line and labelled ticks at
// the decades and at 2 to 9 times them. Tick style 1 puts ticks on one
// side, 2 on the other, anything else across the line; the side flag turns
// the tick direction over. Labels that would overlap an earlier one are
// left out, majors before minors and lower decades first.
void Draw_Log_Scale_Axis(S2D_Object& document, const LType& line_type, TColor label_color, std::int32_t tick_style,
                         bool label_minor_ticks, bool unused_alignment, double tick_size, bool side,
                         TColor label_background, bool label_opaque, double v1, double v2, double x1, double y1,
                         double x2, double y2, std::int64_t layer);
