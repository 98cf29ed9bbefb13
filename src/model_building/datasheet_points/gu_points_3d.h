#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "datasheet/data_gator.h"

class TGrd;
class TSpatial_Filter;
class s3d_object;

// What the 3D points draw, as the command reads it (section 3D_POINTS and the
// XYZG_INPUT columns). Columns are grid columns of the datasheet; sizes and
// offsets in percent are of the project's horizontal diagonal.
struct TPoints3D_Options {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  // Quick mode: red control points under "Control Points"; the rest is not read.
  bool Simple = true;
  std::string Group_Name;
  // 0 spheres, 1 cubes (any other value spheres).
  std::int32_t Symbol_Type = 0;
  // Size and colour from a range table of the project database, looked up by
  // the value of Lookup_Column.
  bool Table_Based = false;
  std::int32_t Lookup_Column = 0;
  std::string Table_Name;
  // 0 fixed, 1 the size column as is, 2 the size value column mapped onto
  // Min_Size..Max_Size; any other value a fixed size of 0.
  std::int32_t Sizing_Method = 0;
  double Fixed_Size = 0;
  std::int32_t Size_Column = 0, Size_G_Column = 0;
  double Min_Size = 0, Max_Size = 0;
  // 0 fixed, 1 the colour column, 2 the colour value column on the spectrum;
  // any other value a fixed colour of 0.
  std::int32_t Color_Method = 0;
  TColor Fixed_Color = 0;
  std::int32_t Color_Column = 0, Color_G_Column = 0;
  double Vertical_Scaler = 0;
  bool Include_Labels = false;
  std::int32_t Label_Column = 0;
  font3d Label_Font;
  double Label_Offset = 0;
  bool Leader_Lines = false;
  bool Include_Connectors = false;
  TColor Connector_Color = 0;
  // 0 lines, 1 tubes, 2 cones (any other value lines).
  std::int32_t Connector_Type = 0;
  double Connector_Radius = 0, Cone_Radius = 0;
  bool Fixed_Connector_Elevation = false;
  double Connector_Elevation = 0;
  // The grid whose surface the connectors end on (no fixed elevation).
  std::string Connector_Model_Name;
};

// One interval of a 3D point range table: the size (already scaled) and
// colour of the values from min to max.
struct TPoints3D_Range {
  double min = 0, max = 0, sym_size = 0;
  TColor sym_color = 0;
};

// The datasheet's XYZ points as spheres or cubes in a scene of the tool's
// own, sized and coloured by fixed values, columns, a value range or a range
// table, with optional labels and connectors down (or up) to an elevation or
// a grid surface. Rows that the spatial filter (SPATIAL_FILTER options)
// removes are left out. In quick mode (the constructor with columns only,
// which model displays use to append their control points) the points are
// red spheres a quarter of a percent of the project's diagonal across, under
// "Control Points", from the X, Y and Z columns given (those of XYZG_INPUT).
class TGU_Points3D : public TDataGator {
 public:
  TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet, std::int32_t x_column,
               std::int32_t y_column, std::int32_t z_column);
  TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet, const TPoints3D_Options& options);
  ~TGU_Points3D() override;

  // The scene the rows go into; made by Process, owned until taken.
  std::unique_ptr<s3d_object> S3D;

  // False when a column cannot be declared, the range table cannot be read
  // or the user cancelled.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TPoints3D_Options m_options;
  TGatorXY XY;
  TGatorReal Z, Lookup, Size_Value, Size_G, Color_G;
  TGatorInteger Color_Value;
  TGatorString Label;
  std::unique_ptr<TSpatial_Filter> Filter;
  std::unique_ptr<TGrd> Connector_Grid;
  std::vector<TPoints3D_Range> Ranges;
  double Size_Min = 0, Size_Range = 0, Color_Min = 0, Color_Range = 0;
  pugi::xml_node Spheres, Cubes, Labels, Connectors;

  bool declare_columns();
  bool load_ranges(double scale);
};

