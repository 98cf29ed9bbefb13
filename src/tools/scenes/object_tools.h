#pragma once

// The datasheet tools that turn each row into one simple 3D object (a tube,
// a tank, an image panel, an image cube, a triangle) or one vertex of a
// fence or flow path, collected in a new scene.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "datasheet/data_gator.h"

class s3d_object;

// What every object tool is given by its command: the project's output
// units (XY pairs and lengths arrive converted into them) and the scene's
// top group.
struct TSceneToolUnits {
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

// The base of the object tools: the scene and its primary group.
class TGU_SceneTool : public TDataGator {
 public:
  TGU_SceneTool(TOvCommandType op_type, TSuperGrid& datasheet, const TSceneToolUnits& units);
  ~TGU_SceneTool() override;
  std::unique_ptr<s3d_object> S3D;

 protected:
  TSceneToolUnits Units;
  pugi::xml_node Primary_Group;
  // Declares an XY pair, and a Z column beside it, in the output units.
  bool Def_XY(TGatorXY& xy, std::int32_t x_column, std::int32_t y_column, bool required = true);
  bool Def_Z(TGatorReal& z, std::int32_t column, bool required = true);
  // Makes the scene with its primary group, runs the row driver and, when
  // it finishes, Finalize; the scene is dropped when the driver stops.
  bool Run(const std::string& group_name);
};

// Command 745: a capped tube from each row's first point to its second.
struct TTubesOptions {
  std::int32_t ID_Column = 0, Color_Column = 0, X1_Column = 0, Y1_Column = 0, Z1_Column = 0, X2_Column = 0,
               Y2_Column = 0, Z2_Column = 0, Radius_Column = 0;
  std::string Group_Name;
  TSceneToolUnits Units;
};

class TGU_Cylinders : public TGU_SceneTool {
 public:
  TGU_Cylinders(TSuperGrid& datasheet, const TTubesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TTubesOptions m_options;
  TGatorString ID;
  TGatorInteger Color;
  TGatorXY XY1, XY2;
  TGatorReal Z1, Z2, Radius;
};

// Commands 334 and 759: tanks lying along a row's two points at one
// elevation, or standing at a point, each in a group of its own with an
// optional label raised above its top. A standing tank's point is X1, Y1.
struct TTanksOptions {
  std::int32_t ID_Column = 0, X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0, Z_Column = 0,
               Radius_Column = 0, Height_Column = 0, Offset_Column = 0, Color_Column = 0;
  bool Plot_Labels = false;
  font3d Font;
  std::string Group_Name;
  TSceneToolUnits Units;
};

class TGU_HorTanks : public TGU_SceneTool {
 public:
  TGU_HorTanks(TSuperGrid& datasheet, const TTanksOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TTanksOptions m_options;
  TGatorString ID;
  TGatorXY XY1, XY2;
  TGatorReal Z, Radius, Offset;
  TGatorInteger Color;
};

class TGU_VertTanks : public TGU_SceneTool {
 public:
  TGU_VertTanks(TSuperGrid& datasheet, const TTanksOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TTanksOptions m_options;
  TGatorString ID;
  TGatorXY XY;
  TGatorReal Z, Radius, Height, Offset;
  TGatorInteger Color;
};

// Commands 333 and 756: a row's image on a horizontal quadrilateral of
// four corners at one elevation, or upright between two points and two
// elevations.
struct TPanelsOptions {
  std::int32_t Name_Column = 0, File_Column = 0;
  std::int32_t X_Column[4] = {0, 0, 0, 0}, Y_Column[4] = {0, 0, 0, 0};
  std::int32_t Z_Column = 0, Z1_Column = 0, Z2_Column = 0;
  bool Transparent = false;
  TColor Transparent_Color = 0;
  std::string Group_Name;
  TSceneToolUnits Units;
};

class TGU_HorPanels : public TGU_SceneTool {
 public:
  TGU_HorPanels(TSuperGrid& datasheet, const TPanelsOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TPanelsOptions m_options;
  TGatorString Name;
  TGatorFile File;
  TGatorXY XY[4];
  TGatorReal Z;
};

class TGU_VertPanels : public TGU_SceneTool {
 public:
  TGU_VertPanels(TSuperGrid& datasheet, const TPanelsOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TPanelsOptions m_options;
  TGatorString Name;
  TGatorFile File;
  TGatorXY XY1, XY2;
  TGatorReal Z1, Z2;
};

// Command 494: a box at each row's centre with an image on every face.
struct TImageCubesOptions {
  std::int32_t Title_Column = 0, X_Column = 0, Y_Column = 0, Z_Column = 0, Width_Column = 0, Depth_Column = 0,
               Height_Column = 0;
  // Base, Top, West, East, South, North.
  std::int32_t Face_Column[6] = {0, 0, 0, 0, 0, 0};
  bool Fixed_Dimensions = false;
  double Width = 0, Depth = 0, Height = 0;
  bool Transparent = false;
  TColor Transparent_Color = 0;
  std::string Group_Name;
  TSceneToolUnits Units;
};

class TGU_ImageCubes : public TGU_SceneTool {
 public:
  TGU_ImageCubes(TSuperGrid& datasheet, const TImageCubesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TImageCubesOptions m_options;
  TGatorString Title;
  TGatorXY XY;
  TGatorReal Z, Width, Depth, Height;
  TGatorFile Face[6];
};

// Command 742: a triangle of each row's three points, filled or outlined.
struct TTrianglesOptions {
  std::int32_t Title_Column = 0, Color_Column = 0;
  std::int32_t X_Column[3] = {0, 0, 0}, Y_Column[3] = {0, 0, 0}, Z_Column[3] = {0, 0, 0};
  bool Outline = false;
  std::int32_t Thickness = 0;
  TSceneToolUnits Units;
};

class TGU_Triangles : public TGU_SceneTool {
 public:
  TGU_Triangles(TSuperGrid& datasheet, const TTrianglesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TTrianglesOptions m_options;
  TGatorString Title;
  TGatorInteger Color;
  TGatorXY XY[3];
  TGatorReal Z[3];
};

// Command 491: a vertical fence between two elevations along the points of
// the rows, in sheet order.
struct TPerimeterOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Min_Column = 0, Z_Max_Column = 0;
  TColor Color = 0;
  TSceneToolUnits Units;
};

class TGU_PerimPlot : public TGU_SceneTool {
 public:
  TGU_PerimPlot(TSuperGrid& datasheet, const TPerimeterOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TPerimeterOptions m_options;
  TGatorXY XY;
  TGatorReal Z_Min, Z_Max;
  pugi::xml_node Vertices;
};

// Command 159: the rows of each path (named in a column, in sheet order)
// joined point to point by tubes of one radius.
struct TFlowLinesOptions {
  std::int32_t Path_Column = 0, X_Column = 0, Y_Column = 0, Z_Column = 0, Color_Column = 0;
  double Radius = 0;
  TSceneToolUnits Units;
};

class TGU_FlowLines : public TGU_SceneTool {
 public:
  TGU_FlowLines(TSuperGrid& datasheet, const TFlowLinesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TFlowLinesOptions m_options;
  TGatorString Path;
  TGatorXY XY;
  TGatorReal Z;
  TGatorInteger Color;
  bool m_first = true;
  std::string m_path;
  xyz_type m_previous{0, 0, 0};
  pugi::xml_node m_cylinders;
};
