#pragma once

#include <cstdint>
#include <string>

#include "kml/kml_writer.h"

// Commands 239 (advanced) and 240 (simple): the options of the predefined
// polygons, each row naming one polygon file of the tables folder.
struct TGePredefPolyOptions {
  std::int32_t Name_Column = 0;
  // The folder the polygon files are shipped in and their name prefix
  // ("COUNTRY_", "US_STATE_").
  std::string Tables_Folder, File_Prefix;
  // 1 one colour, 2 a colour column, 3 the spectrum colour of a value column.
  std::int32_t Color_Scheme = 1;
  TColor Fixed_Color = 0xFF;
  std::int32_t Color_Column = 0, Color_Z_Column = 0;
  // The outline in the fill colour, else in Perimeter_Color.
  bool Auto_Perimeter = true;
  TColor Perimeter_Color = 0;
  std::int32_t Perimeter_Width = 1;
  // 1 on the ground, 2 one elevation, 3 an elevation column (metres), 4 a
  // value column scaled onto Min_Altitude .. Max_Altitude.
  std::int32_t Elevation_Scheme = 1;
  double Elevation = 0;
  std::int32_t Elevation_Column = 0, Z_Column = 0;
  double Min_Altitude = 0, Max_Altitude = 0;
  std::int32_t Opacity = 100;
  bool Label_Include = false;
  std::int32_t Label_Column = 0;
  TColor Label_Color = 0xFFFFFF;
  double Label_Size = 1;
  // The label reads "name(label)" instead of the label alone.
  bool Polyname_Prefix = false;
};

// The file of a polygon name: prefix + name + ".xy" in the folder, found
// without regard to case; empty when there is none, or when the name would
// lead out of the folder.
std::string Predefined_Polygon_File(const std::string& folder, const std::string& prefix, const std::string& name);

// One folder per row holding the parts of its polygon file (vertices as
// "longitude<TAB>latitude" lines, parts ended by a "-999" line) as filled
// polygons at the row's elevation, and a label at the mean of the vertices.
// A missing file is listed in the error summary and its row passed over.
class TGE_PreDefPoly : public kml_writer_object {
 public:
  TGE_PreDefPoly(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                 const TGePredefPolyOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePredefPolyOptions m_options;
  TGatorString Name, label_data;
  TGatorInteger Color;
  TGatorReal Color_Z, Elevation_Z;
  double Color_Z_Min = 0, Color_Z_Range = 0, Elevation_Z_Min = 0, Elevation_Z_Range = 0;
};
