#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/composite_options.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "modeling/points/particles.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// The options of the polygon and polyline maps, as their commands read them.
// A simple command leaves the fill, captions and decorations off. Sizes and
// spacings in percent of the project's 2D size.
struct TOutlineMapOptions {
  // The points of the single polygon or polyline.
  std::int32_t X_Column = 0, Y_Column = 0;
  // The datasheet files of the one-figure-per-row maps, and their names.
  std::int32_t File_Column = 0, Name_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  double Project_Size = 0;
  // Polygons: 0 no fill, 1 the fixed pattern, 2 the pattern text of each
  // row's Pattern_Column (the single polygon: Fill with Pattern).
  bool Fill = false;
  std::int32_t Fill_Scheme = 0;
  pattern_rec Pattern{};
  std::int32_t Pattern_Column = 0;
  bool Colors_Only = false;
  LType Perimeter_LType{};
  // Polylines: 1 the fixed line type, 2 the line-type text of each row's
  // Line_Type_Column.
  std::int32_t Line_Type_Scheme = 1;
  LType Line_Type{};
  std::int32_t Line_Type_Column = 0;
  std::int32_t Smoothing = 0;
  // Captions: the fixed caption of the single figure, the name column's
  // text of the others; "^" breaks a polygon caption into lines.
  bool Plot_Captions = false;
  std::string Caption;
  TColor Font_Color = clBlack;
  double Font_Size = 0;
  bool Opaque = false;
  TColor Opaque_Color = clWhite;
  double Label_Spacing = 0;
  // Polyline decorations: 1 to 8 the hatches, triangles and symbols of the
  // polyline, anything else none; the symbol fixed, or per row from
  // Symbol_Column.
  bool Plot_Symbols = false;
  std::int32_t Symbol_Type = 0;
  double Symbol_Size = 0, Symbol_Spacing = 0;
  TSizeColor Symbol{};
  std::int32_t Symbol_Column = 0;
  std::optional<TMapBorderSettings> Border;
};

// Commands 325 and 326: one polygon through the switched-on rows in row
// order, filled and captioned by the advanced command.
class TGU_Polygon : public TDataGator {
 public:
  TGU_Polygon(TOvCommandType op_type, TSuperGrid& datasheet, const TOutlineMapOptions& options);
  ~TGU_Polygon() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TOutlineMapOptions m_options;
  TGatorXY XY;
  TParticles Particles;
  std::int64_t Layer = 0;
};

// Commands 327 and 328: one polygon for each row, through the points of the
// datasheet file the row names, captioned with the row's name.
class TGU_Polygons : public TDataGator {
 public:
  TGU_Polygons(TOvCommandType op_type, TSuperGrid& datasheet, const TOutlineMapOptions& options);
  ~TGU_Polygons() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TOutlineMapOptions m_options;
  TGatorString Caption, Pattern_String;
  TGatorFile File_Name;
  std::int64_t Layer = 0;
};

// Commands 329 and 330: one polyline through the switched-on rows.
class TGU_Polyline : public TDataGator {
 public:
  TGU_Polyline(TOvCommandType op_type, TSuperGrid& datasheet, const TOutlineMapOptions& options);
  ~TGU_Polyline() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TOutlineMapOptions m_options;
  TGatorXY XY;
  TParticles Particles;
  std::int64_t Layer = 0;
};

// Commands 331 and 332: one polyline for each row, through the points of
// the datasheet file the row names.
class TGU_Polylines : public TDataGator {
 public:
  TGU_Polylines(TOvCommandType op_type, TSuperGrid& datasheet, const TOutlineMapOptions& options);
  ~TGU_Polylines() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TOutlineMapOptions m_options;
  TGatorString Line_Title, Line_Type_String, Symbol_String;
  TGatorFile File_Name;
  std::int64_t Layer = 0;
};

// The options of the shot-point map; sizes in percent of the project's 2D
// size.
struct TSeisMapOptions {
  std::int32_t Title_Column = 0, File_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  double Project_Size = 0;
  LType Polyline_LType{};
  TSizeColor Start_Symbol{}, Point_Symbol{};
  double Symbol_Size = 0;
  bool Label_Start = false, Label_Points = false;
  double Label_Size = 0;
  std::optional<TMapBorderSettings> Border;
};

// Command 608: one seismic line for each row from the datasheet file the
// row names: the line through its shot points, the start symbol and the
// line's title at the first point, a point symbol and the point's number at
// every other.
class TGU_SeisMap : public TDataGator {
 public:
  TGU_SeisMap(TSuperGrid& datasheet, const TSeisMapOptions& options);
  ~TGU_SeisMap() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TSeisMapOptions m_options;
  TGatorString Line_Title;
  TGatorFile File_Name;
};

// The appendage of a polyline for a decoration setting: 1 to 8 the hatches,
// triangles and symbols, anything else none.
TPLAppendage Polyline_Appendage(std::int32_t symbol_type);
