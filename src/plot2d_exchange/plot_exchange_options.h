#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"

// What the plot exchange formats are asked to do, as typed values: the
// command (or the 2D viewer's export and import) reads them from the
// format's option section once and hands them over; the readers and
// writers read no setting themselves.

// The pattern and symbol tables a plot draws with (SYS PATTERN_TABLE and
// SYMBOL_TABLE).
struct TPlotTables {
  std::string Pattern_Table;
  std::string Symbol_Table;
};

namespace plot_dxf {

// The answer to the question about a DXF entity kind the import does not draw.
enum class TUnknownEntityAnswer { Abort, Ignore, IgnoreAll };

// DXF_IMPORT.
struct TDxfImportOptions {
  bool DXFLayers = false;
  TColor DefaultColor = 0;
  bool UseOneColor = false;
  TColor OneColor = 0;
  bool ShowWarnings = true;
};

}  // namespace plot_dxf

// ORV2DXF: the DXF export of a plot.
struct TPlotDxfOptions {
  bool Rescale = false;
  bool Export_Elevations = false;
  double Default_Elevation = 0;
  double Exaggeration = 0;
  // Read only with Rescale.
  double Horizontal_Scale = 0, Vertical_Scale = 0, X_Origin = 0, Y_Origin = 0;
  // 0 one layer (Layer_Name), 1 one layer per entity kind (Root_Name and
  // the kinds' names), 2 the plot's own layers.
  std::int32_t Separate_Layers = 0;
  std::string Layer_Name, Root_Name;
  bool Export_Arcs = false, Export_Lines = false, Export_Patterns = false, Export_Polylines = false,
       Export_Solids = false, Export_Symbols = false, Export_Text = false;
  std::string Arc_Layer, Line_Layer, Pattern_Layer, Polyline_Layer, Solid_Layer, Symbol_Layer, Text_Layer;
  bool Export_Comments = false, Export_Extents = false;
  bool Error_Report = false;
  double Horizontal_Pattern_Scaler = 0, Vertical_Pattern_Scaler = 0;
  // Where "DXF Errors.Txt" goes (the project folder); beside the DXF file
  // when empty.
  std::string Error_Log_Folder;
};

// SHAPE2ORV: a shapefile into a new plot.
struct TShapeImportOptions {
  TColor Symbol_Color = 0;
  std::int32_t Symbol_Number = 0;
  // A fraction of the data's diagonal.
  double Symbol_Size = 0;
  LType Line_Style;
  TColor Poly_Background = 0, Poly_Foreground = 0;
  // 0 clear, 1 solid, 2 pattern.
  std::int32_t Fill_Type = 0;
  std::int32_t Fill_Pattern = 0;
  double Fill_Density = 0;
};

// SC2D_SHAPE_EXPORT: a plot as up to three shapefiles.
struct TShapeExportOptions {
  std::string Folder;
  std::string Root;
  bool Points = false, Polylines = false, Polygons = false;
  std::string Point_Name, Polyline_Name, Polygon_Name;
  bool Polyline_Z = false, Polygon_Z = false;
};

// An import: the file and the options of each format's import.
struct TPlotImportOptions {
  std::string File;
  plot_dxf::TDxfImportOptions Dxf;
  TShapeImportOptions Shape;
};

// An export: the file written (DXF, MapInfo .MIF; the shapefiles take
// their folder and names from Shape), the tables the plot draws with, and
// the options of each format's export.
struct TPlotExportOptions {
  std::string File;
  TPlotTables Tables;
  TPlotDxfOptions Dxf;
  TShapeExportOptions Shape;
};
