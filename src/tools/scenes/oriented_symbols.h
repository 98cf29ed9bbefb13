#pragma once

// Directional data as 3D symbols: arrows at observed points (pointers),
// spiked stars of directions about one centre (UrchinGram), prisms of
// angular ranges about one centre (PrismGram) and oriented discs of planar
// measurements.

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "tools/scenes/object_tools.h"

// Command 503. Sizes are already scaled from percent of the project's 3D
// size by the command.
struct TPointersOptions {
  bool Fixed_Color = false, Plot_Labels = false;
  std::int32_t ID_Column = 0, Color_Column = 0, X_Column = 0, Y_Column = 0, Z_Column = 0, Direction_Column = 0,
               Inclination_Column = 0, Length_Column = 0;
  double Length_Multiplier = 0;
  double Tube_Radius = 0, Cone_Radius = 0, Cone_Height = 0;
  double X_Offset = 0, Y_Offset = 0, Z_Offset = 0;
  font3d Font;
  std::string Group_Name;
  TSceneToolUnits Units;
};

class TGU_Pointers : public TGU_SceneTool {
 public:
  TGU_Pointers(TSuperGrid& datasheet, const TPointersOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TPointersOptions m_options;
  TGatorString ID;
  TGatorInteger Color;
  TGatorXY XY;
  TGatorReal Z, Direction, Inclination, Length, Raw_Length;
  double m_length_min = 0, m_length_range = 0;
};

// Commands 753 and 513: symbols about the origin, one per row. The tube and
// cone sizes of the UrchinGram are percent of its longest spike.
struct TStarOptions {
  std::int32_t Color_Column = 0, Direction_Column = 0, Inclination_Column = 0, Length_Column = 0;
  std::int32_t Min_Inclination_Column = 0, Max_Inclination_Column = 0, Min_Azimuth_Column = 0,
               Max_Azimuth_Column = 0;
  double Multiplier = 0;
  double Tube_Radius = 0, Cone_Radius = 0, Cone_Height = 0;
  bool Fixed_Color = false, Bidirectional = false;
  bool Bevel_Top = false;
  double Bevel_Factor = 0;
  TSceneToolUnits Units;
};

class TGU_UrchinGram : public TGU_SceneTool {
 public:
  TGU_UrchinGram(TSuperGrid& datasheet, const TStarOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TStarOptions m_options;
  TGatorInteger Color;
  TGatorReal Direction, Inclination, Length;
  double m_length_min = 0, m_length_range = 0;
  double m_tube_radius = 0, m_cone_radius = 0, m_cone_height = 0;
  void spike(pugi::xml_node group, double direction, double inclination, double length, TColor colour);
};

class TGU_PrismGram : public TGU_SceneTool {
 public:
  TGU_PrismGram(TSuperGrid& datasheet, const TStarOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TStarOptions m_options;
  TGatorInteger Color;
  TGatorReal Min_Inclination, Max_Inclination, Min_Azimuth, Max_Azimuth, Length;
  double m_length_min = 0, m_length_range = 0;
  void prism(pugi::xml_node group, double min_azimuth, double max_azimuth, double min_inclination,
             double max_inclination, double length, TColor colour);
};

// Command 112: a disc for every planar measurement the dip extractor takes
// from the sheet (its own DIPS options), named by the title column of the
// measurement's row.
struct TDiscPlotOptions {
  TDip_Columns Dips;
  std::int32_t Title_Column = 0;
  bool Disk_Stretch = false;
  std::string Group_Name;
};

class TGU_DiscPlot : public TGU_SceneTool {
 public:
  TGU_DiscPlot(TSuperGrid& datasheet, const TDiscPlotOptions& options);
  bool Process() override;
  // The discs written by the last Process.
  std::int32_t Discs = 0;

 private:
  TDiscPlotOptions m_options;
};
