#include "modeling/block/block_modeling_options.h"

#include <cmath>

#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/project_file_names.h"
#include "modeling/modeling_services.h"

std::int32_t Sector_Increment_From_Choice(std::int32_t choice) {
  switch (choice) {
    case 0:
      return 10;
    case 1:
      return 20;
    case 2:
      return 30;
    case 3:
      return 45;
    case 4:
      return 60;
    default:
      return 90;
  }
}

namespace {

bool B(const char* section, const char* name) { return GetVarBool(section, name, false); }
std::int32_t I(const char* section, const char* name) { return GetVarInt(section, name, 0); }
double R(const char* section, const char* name) { return GetVarFloat(section, name, 0); }
std::string S(const char* section, const char* name) { return GetVarString(section, name, ""); }
std::string F(const char* section, const char* name) { return GetVarFileName(section, name, ""); }

double horizontal_diagonal() {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  const double sum = std::fabs((d.X_Max - d.X_Min) * (d.X_Max - d.X_Min) + (d.Y_Max - d.Y_Min) * (d.Y_Max - d.Y_Min));
  return sum == 0 ? 0 : std::sqrt(sum);
}

double project_depth() {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  return d.Z_Max - d.Z_Min;
}

}  // namespace

void TBlock_Modeling_Options::Load() {
  Dweight_Direction = I("MOD", "DWEIGHT_DIRECTION");
  Dweight_Strength = I("MOD", "DWEIGHT_STRENGTH");
  IDW_Horizontal_Exponent = R("MOD", "IDW_HORIZONTAL_EXPONENT");
  IDW_Vertical_Exponent = R("MOD", "IDW_VERTICAL_EXPONENT");
  IDW_Search_Method = I("MOD", "IDW_ALL_POINTS");
  IDW_Max_Points = I("MOD", "IDW_MAX_POINTS");
  IDW_Max_Points_BH = I("MOD", "IDW_MAX_POINTS_BH");
  IDW_Search_Bearing_Increment = Sector_Increment_From_Choice(I("MOD", "IDW_HOR_INCREMENT"));
  IDW_Search_Inclination_Increment = Sector_Increment_From_Choice(I("MOD", "IDW_VERT_INCREMENT"));
  if (B("MOD", "IDW_SEARCH_RADIUS_MODE"))
    IDW_Max_Radius = R("MOD", "IDW_SEARCH_RADIUS_PERCENT") * Modeling_Services().Project_Size_3D() / 100;
  else
    IDW_Max_Radius = R("MOD", "IDW_SEARCH_RADIUS_DISTANCE");
  IDWTB_Table_Name = S("TABLES", "IDWTB_SECTOR_TABLE");
  IDWTB_Distance_Multiplier = R("MOD", "IDWTB_DISTANCE_MULTIPLIER");
  IDWTB_Minimum_Points = I("MOD", "IDWTB_MINIMUM_POINTS");
  IDWTB_Weighting_Exponent = R("MOD", "IDWTB_WEIGHTING_EXPONENT");
  Lateral_Extrusion_Interpolate_Outliers = B("MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS");
  Probability_Horizontal_Filter = B("MOD", "PROBABILITY_HORIZONTAL_FILTER");
  Probability_Horizontal_Cutoff = R("MOD", "PROBABILITY_HORIZONTAL_CUTOFF");
  Probability_Vertical_Filter = B("MOD", "PROBABILITY_VERTICAL_FILTER");
  Probability_Vertical_Cutoff = R("MOD", "PROBABILITY_VERTICAL_CUTOFF");
  Add_Points = B("MOD", "ADD_POINTS");
  Add_Points_X_Column = I("MOD", "ADD_POINTS_X_COLUMN");
  Add_Points_Y_Column = I("MOD", "ADD_POINTS_Y_COLUMN");
  Add_Points_Z_Column = I("MOD", "ADD_POINTS_Z_COLUMN");
  Add_Points_G_Column = I("MOD", "ADD_POINTS_G_COLUMN");
  Cutoff_Horizontal = B("MOD", "HORZ_CUTOFF");
  if (B("MOD", "HORZ_PERCENT"))
    Cutoff_Horizontal_Distance = R("MOD", "HORZ_PERCENT_DIST") * horizontal_diagonal() / 100;
  else
    Cutoff_Horizontal_Distance = R("MOD", "HORZ_MAP_UNITS_DIST");
  Cutoff_Horizontal_Distance_Squared = Cutoff_Horizontal_Distance * Cutoff_Horizontal_Distance;
  Cutoff_Vertical = B("MOD", "VERT_CUTOFF");
  if (B("MOD", "VERT_PERCENT"))
    Cutoff_Vertical_Distance = R("MOD", "VERT_PERCENT_DIST") * project_depth() / 100;
  else
    Cutoff_Vertical_Distance = R("MOD", "VERT_MAP_UNITS_DIST");
  Cutoff_Vertical_Distance_Squared = Cutoff_Vertical_Distance * Cutoff_Vertical_Distance;
  Distance_Filter = B("MOD", "MAX_DISTANCE_FILTER");
  if (B("MOD", "MAX_DISTANCE_EQUALS_PERCENT"))
    Distance_Cutoff = R("MOD", "MAX_DISTANCE_CUTOFF_PERCENT") * 0.01 * Modeling_Services().Project_Size_3D();
  else
    Distance_Cutoff = R("MOD", "MAX_DISTANCE_CUTOFF_UNITS");
  Faulted = B("MOD", "FAULTED");
  Fault_File_Name = F("MOD", "FAULT_FILE_NAME");
  Fault_Assign = B("MOD", "FAULT_ASSIGN");
  Fault_G = R("MOD", "FAULT_G_VALUE");
  G_Equals_Color = B("MOD", "G_EQUALS_COLOR");
  High_Fidelity = B("MOD", "HIGH_FIDELITY");
  Logarithmic = B("MOD", "LOGARITHMIC");
  Polygon_Filter = B("MOD", "POLYGON_FILTER");
  Polygon_In_Table = B("MOD", "POLYGON_IN_TABLE");
  Polygon_Table = S("TABLES", "POLYGON_TABLE");
  Polygon_File = F("MOD", "POLYGON_FILE");
  Polygon_Ignore_Exterior = B("MOD", "POLYGON_IGNORE_EXTERIOR");
  Smoothing = B("SOLID", "SMOOTH");
  Smoothing_Warp = B("SOLID_SMOOTH", "WARP");
  Smoothing_Automatic_Dimensions = B("SOLID_SMOOTH", "AUTOMATIC_DIMENSIONS");
  Smoothing_Radius = R("SOLID_SMOOTH", "RADIUS");
  Smoothing_Height = R("SOLID_SMOOTH", "HEIGHT");
  Smoothing_Surface_Grid = F("SOLID_SMOOTH", "SURFACE_GRID");
  Smoothing_Warping_Grid = F("SOLID_SMOOTH", "WARPING_GRID");
  Smoothing_Iterations = I("SOLID_SMOOTH", "ITERATIONS");
  Smoothing_Replace_Nulls = B("SOLID_SMOOTH", "REPLACE_NULLS");
  Smoothing_Method = I("SOLID_SMOOTH", "METHOD");
  Smoothing_High_Value_Bias = B("SOLID_SMOOTH", "HIGH_VALUE_BIAS");
  Smoothing_All = B("SOLID_SMOOTH", "SMOOTH_ALL");
  Smoothing_Min = R("SOLID_SMOOTH", "SMOOTH_MIN");
  Smoothing_Max = R("SOLID_SMOOTH", "SMOOTH_MAX");
  Subface_Filter = B("STRATABOUND", "LOWER_FILTER");
  Subface_Filter_Automatic = B("STRATABOUND", "LOWER_FILTER_AUTOMATIC");
  Subface_Filter_Grid_Name = F("STRATABOUND", "SUBFACE_GRID");
  Subface_Filter_Buffer_Size = I("STRATABOUND", "SUBFACE_BUFFER_SIZE");
  Superface_Filter = B("STRATABOUND", "UPPER_FILTER");
  Superface_Filter_Automatic = B("STRATABOUND", "UPPER_FILTER_AUTOMATIC");
  Superface_Filter_Grid_Name = F("STRATABOUND", "SUPERFACE_GRID");
  Superface_Filter_Buffer_Size = I("STRATABOUND", "SUPERFACE_BUFFER_SIZE");
  Tilt = B("MOD", "TILT");
  Tilt_Direction = R("MOD", "TILT_DIRECTION");
  Tilt_Inclination = R("MOD", "TILT_INCLINATION");
  Warp = B("MOD", "WARP");
  Warping_Grid = F("MOD", "WARPING_GRID");
  Set_Undefined_To_Null = B("NULL", "SET_UNDEFINED_TO_NULL");
  Undefined_G_Value = R("NULL", "UNDEFINED_G_VALUE");
  if (Set_Undefined_To_Null) Undefined_G_Value = No_Data_Value;
  Vario_Automatic = B("VARIO", "AUTOMATIC_SAMPLING");
  Vario_Spoke_Spacing = R("VARIO", "SPOKE_SPACING");
  Vario_Spoke_Tolerance = R("VARIO", "SPOKE_TOLERANCE");
  Vario_Distance_Increment = R("VARIO", "DISTANCE_INCREMENT");
  Vario_Distance_Tolerance = R("VARIO", "DISTANCE_TOLERANCE");
  Vario_Cutoff_Distance = R("VARIO", "CUTOFF_DISTANCE");
  Vario_Pre_Gridded = B("VARIO", "PRE_GRIDDED");
  Vario_Edit = B("VARIO", "EDIT_VARIOGRAMS");
  Vario_Report = B("VARIO", "CREATE_VARIOGRAM_REPORT");
  Vario_Matrix = B("VARIO", "CREATE_VARIOGRAM_MATRIX");
  Variogram_Type = I("KRIG", "VARIOGRAM_TYPE");
  Color_Range_Filter = B("COLOR_FILTER", "RANGE_FILTER");
  Color_Desired = I("COLOR_FILTER", "DESIRED_COLOR");
  Color_Tolerance_Percent = R("COLOR_FILTER", "TOLERANCE");
  Filter_Surface_Gridding = Read_Gridding_Options();
}

TBlock_Modeling_Options Read_Block_Modeling_Options() {
  TBlock_Modeling_Options options;
  options.Load();
  return options;
}
