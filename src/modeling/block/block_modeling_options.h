#pragma once

#include <cstdint>
#include <string>

#include "modeling/block/solid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"

// Every setting of one block-model interpolation, read from the option store
// by the command (Read_Block_Modeling_Options in modeling_tools/commands) and
// handed to the modeller. Reading also turns the stored choice indexes into
// angles and the percentages into distances, so the algorithms read ready
// values.
struct TBlock_Modeling_Options {
  std::int32_t Dweight_Direction = 0;
  std::int32_t Dweight_Strength = 0;
  double IDW_Horizontal_Exponent = 0;
  double IDW_Vertical_Exponent = 0;
  std::int32_t IDW_Search_Method = 0;  // 0 octree, 1 sectors, 2 all points
  std::int32_t IDW_Max_Points = 0;
  std::int32_t IDW_Max_Points_BH = 0;
  std::int32_t IDW_Search_Bearing_Increment = 0;      // degrees
  std::int32_t IDW_Search_Inclination_Increment = 0;  // degrees
  double IDW_Max_Radius = 0;
  std::string IDWTB_Table_Name;
  double IDWTB_Distance_Multiplier = 0;
  std::int32_t IDWTB_Minimum_Points = 0;
  double IDWTB_Weighting_Exponent = 0;
  bool Lateral_Extrusion_Interpolate_Outliers = false;
  // The lithology G filter (LITHOMOD), applied last by lateral extrusion and
  // blending: values outside [minimum, maximum] become null.
  bool Litho_G_Filter = false;
  double Litho_G_Filter_Min = 0, Litho_G_Filter_Max = 0;
  bool Probability_Horizontal_Filter = false;
  double Probability_Horizontal_Cutoff = 0;
  bool Probability_Vertical_Filter = false;
  double Probability_Vertical_Cutoff = 0;
  bool Add_Points = false;
  std::int32_t Add_Points_X_Column = 0, Add_Points_Y_Column = 0, Add_Points_Z_Column = 0, Add_Points_G_Column = 0;
  bool Cutoff_Horizontal = false;
  double Cutoff_Horizontal_Distance = 0;
  double Cutoff_Horizontal_Distance_Squared = 0;
  bool Cutoff_Vertical = false;
  double Cutoff_Vertical_Distance = 0;
  double Cutoff_Vertical_Distance_Squared = 0;
  bool Distance_Filter = false;
  double Distance_Cutoff = 0;
  bool Faulted = false;
  std::string Fault_File_Name;
  bool Fault_Assign = false;
  double Fault_G = 0;
  bool G_Equals_Color = false;
  bool High_Fidelity = false;
  bool Logarithmic = false;
  bool Polygon_Filter = false;
  bool Polygon_In_Table = false;
  std::string Polygon_Table;
  std::string Polygon_File;
  bool Polygon_Ignore_Exterior = false;
  bool Smoothing = false;
  bool Smoothing_Warp = false;
  bool Smoothing_Automatic_Dimensions = false;
  double Smoothing_Radius = 0;
  double Smoothing_Height = 0;
  std::string Smoothing_Surface_Grid;
  std::string Smoothing_Warping_Grid;
  std::int32_t Smoothing_Iterations = 0;
  bool Smoothing_Replace_Nulls = false;
  std::int32_t Smoothing_Method = 0;  // 1 averaging, 2 classification
  bool Smoothing_High_Value_Bias = false;
  bool Smoothing_All = false;
  double Smoothing_Min = 0, Smoothing_Max = 0;
  bool Subface_Filter = false;
  bool Subface_Filter_Automatic = false;
  std::string Subface_Filter_Grid_Name;
  std::int32_t Subface_Filter_Buffer_Size = 0;
  bool Superface_Filter = false;
  bool Superface_Filter_Automatic = false;
  std::string Superface_Filter_Grid_Name;
  std::int32_t Superface_Filter_Buffer_Size = 0;
  bool Tilt = false;
  double Tilt_Direction = 0;
  double Tilt_Inclination = 0;
  bool Warp = false;
  std::string Warping_Grid;
  bool Set_Undefined_To_Null = false;
  double Undefined_G_Value = 0;
  // Kriging: the variography (section VARIO) and the model type (KRIG).
  bool Vario_Automatic = false;
  double Vario_Spoke_Spacing = 0, Vario_Spoke_Tolerance = 0, Vario_Distance_Increment = 0,
         Vario_Distance_Tolerance = 0, Vario_Cutoff_Distance = 0;
  bool Vario_Pre_Gridded = false, Vario_Edit = false, Vario_Report = false, Vario_Matrix = false;
  std::int32_t Variogram_Type = 0;
  // Read only when Vario_Matrix is on.
  TVario_Matrix_Options Vario_Matrix_Layout;
  // Colour models: keep only nodes near the desired colour (COLOR_FILTER).
  bool Color_Range_Filter = false;
  std::int32_t Color_Desired = 0;
  double Color_Tolerance_Percent = 0;
  // The user's gridding options, from which the automatic superface and
  // subface filters are gridded (always by inverse distance squared).
  TGridding_Options Filter_Surface_Gridding;
  // How the new model's lattice is chosen.
  TSolid_Size_Options Solid_Size;
};

// Sector width of a stored choice: 0..4 give 10, 20, 30, 45, 60 degrees;
// anything else 90.
std::int32_t Sector_Increment_From_Choice(std::int32_t choice);
