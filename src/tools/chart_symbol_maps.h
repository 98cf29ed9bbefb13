#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// One of the nine chartable columns of a chart map: whether it is drawn,
// its grid column and what the chart kinds take of it (the fill colour of
// wedges, slices and bars; the starburst's scaler, the pie's exploded slice,
// the spider's full-length value).
struct TChartRayOptions {
  bool Plot = false;
  std::int32_t Column = 0;
  TColor Color = clBlack;
  double Scaler = 1;
  bool Explode = false;
  double Maximum = 0;
};

// The options of the four chart maps, as their commands read them. Lengths
// marked % are percent of the project's horizontal diagonal (the font size
// too); the symbol-index offsets are percent of the finished plot's diagonal.
struct TChartMapOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  // The map's XY unit, which the points are converted to.
  TOV_Units Output_XY_Units = Units_Undefined;
  std::array<TChartRayOptions, 9> Rays{};
  // Starburst and spider.
  bool AutoScale = true;
  double Max_Radius = 0;    // %
  double Inner_Radius = 0;  // % (starburst, pie)
  double Outer_Radius = 0;  // % (pie)
  bool Plot_Labels = false, Radial_Labels = false;
  font2d Label_Font{};
  double Label_Offset = 0;  // %
  bool Symbol_Index = false;
  double Index_X_Offset = 0, Index_Y_Offset = 0;
  // Spider.
  bool Fill_Polygons = false;
  TColor Polyfill_Color = clBlack;
  bool Plot_Perimeter = false;
  LType Perimeter_LType{};
  bool Perimeter_Circle = false;
  LType Circle_LType{};
  bool Fill_Circle = false;
  TColor Circle_Fill_Color = clWhite;
  bool Plot_Axes = false;
  LType Axis_LType{};
  // Bar chart.
  double Width = 0, Height = 0;  // %
  bool Autosize = true;
  double Label_Size = 0;  // %
  double Label_Angle = 90;
  bool Borders = false;
  TColor Background = clWhite;
  bool Include_Values = false;
  std::int32_t Decimals = 0;
  // The map border, when the map has one.
  std::optional<TMapBorderSettings> Border;
};

// The common part of the chart maps: the point of each row, the chosen
// columns as optional numbers read without unit conversion, and the new map
// plot. Process declares them, measures what the chart kind needs, runs the
// rows and finishes the map; false when the columns cannot be used (a point
// column without units, no chart column chosen) or on Cancel.
class TGU_ChartMap : public TDataGator {
 public:
  TGU_ChartMap(TOvCommandType op_type, TSuperGrid& datasheet, const TChartMapOptions& options);
  ~TGU_ChartMap() override;

  bool Process() override;
  std::unique_ptr<S2D_Object> S2D;

 protected:
  struct TRay {
    bool Plot = false;
    TGatorReal Col;
    double Min = 0, Max = 0, Range = 0;
    std::string Caption;
  };
  TChartMapOptions m_options;
  TGatorXY XY;
  std::array<TRay, 9> Rays;
  std::int32_t Used_Rays = 0;
  // The project's horizontal diagonal over 100: percent into map units.
  double Percent = 0;
  std::int64_t Layer = 0;

  virtual std::string Layer_Name() const = 0;
  // The border is drawn on layers named after this one.
  virtual std::string Border_Layer_Name() const { return "Border"; }
  // What the chart kind makes of its options before the rows; false (after
  // a message) when they cannot make a chart.
  virtual bool Prepare() { return true; }
  // The closing drawing of the chart kind before the border (a key).
  virtual void Draw_Key() {}
  void Finalize() override;
  // The minimum, maximum and range of every charted column.
  void Measure_Columns();
  // The plot's upper right corner moved by the key's offsets (percent of
  // the plot's diagonal): where the key goes.
  xy_type Key_Corner();
  double Value(const TRay& ray) const { return ray.Col.Value; }
};

// Command 54: a starburst of wedges, one per chosen column, at every row's
// point; each wedge's length is its value scaled by the column's range (or
// by its own scaler), with captions along or beside the rays and a key.
class TGU_BurstMap : public TGU_ChartMap {
 public:
  using TGU_ChartMap::TGU_ChartMap;
  void Process_Row() override;

 private:
  double Max_Radius = 0, Inner_Radius = 0, Label_Offset = 0, Sector_Width = 0;
  font2d Font{};
  std::string Layer_Name() const override { return "BurstMap"; }
  std::string Border_Layer_Name() const override { return "BurstMap"; }
  bool Prepare() override;
  void Draw_Key() override;
};

// Command 500: a pie of the chosen columns' shares at every row's point,
// slices exploded on request.
class TGU_PieMap : public TGU_ChartMap {
 public:
  using TGU_ChartMap::TGU_ChartMap;
  void Process_Row() override;

 private:
  double Inner_Radius = 0, Outer_Radius = 0, Label_Offset = 0;
  font2d Font{};
  std::string Layer_Name() const override { return "PieMap"; }
  bool Prepare() override;
};

// Command 672: a radar polygon of the chosen columns at every row's point,
// with its circle, axes, captions and a key of the captions.
class TGU_SpiderMap : public TGU_ChartMap {
 public:
  using TGU_ChartMap::TGU_ChartMap;
  void Process_Row() override;

 private:
  double Max_Radius = 0, Label_Offset = 0, Sector_Width = 0;
  font2d Font{};
  std::string Layer_Name() const override { return "SpiderMap"; }
  std::string Border_Layer_Name() const override { return "SpiderMap"; }
  bool Prepare() override;
  void Draw_Key() override;
};

// Command 29: a group of bars of the chosen columns at every row's point,
// the point the middle of the chart's base, each bar as tall as its value
// against the column's largest.
class TGU_BarchartMap : public TGU_ChartMap {
 public:
  using TGU_ChartMap::TGU_ChartMap;
  void Process_Row() override;

 private:
  double Width = 0, Height = 0, X_Margin = 0, Y_Margin = 0, Column_Width = 0, Label_Size = 0;
  std::string Layer_Name() const override { return "BarchartMap"; }
  bool Prepare() override;
};
