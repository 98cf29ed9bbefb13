/*
 * Fills one options record from the program variables, reading each value by section and name
 * through short typed readers and converting some of them on the way. Settings given in percent
 * become distances through the project dimensions of Modeling_Services(), and the horizontal and
 * vertical cutoffs also get their squares. Nested records for solid size, surface gridding and the
 * variogram matrix come from their own readers. The derived distances are fixed at the time of the
 * call, so a later change of the project dimensions does not reach a record already returned.
 */
#include "modeling_tools/commands/block_modeling_options_reader.h"

#include <cmath>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/modeling_services.h"

namespace {

// These readers hand the store a neutral fallback (false, 0 or an empty text), so no default
// specific to one option is kept here.
bool B(const char* section, const char* name) { return GetVarBool(section, name, false); }
std::int32_t I(const char* section, const char* name) { return GetVarInt(section, name, 0); }
double R(const char* section, const char* name) { return GetVarFloat(section, name, 0); }
std::string S(const char* section, const char* name) { return GetVarString(section, name, ""); }
// File names go through their own getter of the store, so read them with F and plain names, such
// as those of tables, with S.
std::string F(const char* section, const char* name) { return GetVarFileName(section, name, ""); }

// Length of the project's diagonal in plan, from the X and Y extents; depth plays no part. Extents
// of 300 and 400 give 500.
double horizontal_diagonal() {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  const double sum = std::fabs((d.X_Max - d.X_Min) * (d.X_Max - d.X_Min) + (d.Y_Max - d.Y_Min) * (d.Y_Max - d.Y_Min));
  // A project without horizontal extent gives 0, and a cutoff stated in percent then becomes 0
  // too.
  return sum == 0 ? 0 : std::sqrt(sum);
}

// The difference keeps its sign, unlike the squared extents above, so it relies on Z_Max being at
// least Z_Min.
double project_depth() {
  const TModeling_Project_Dimensions d = Modeling_Services().Project_Dimensions();
  return d.Z_Max - d.Z_Min;
}

}  // namespace

TBlock_Modeling_Options Read_Block_Modeling_Options() {
  TBlock_Modeling_Options o;
  o.Dweight_Direction = I("MOD", "DWEIGHT_DIRECTION");
  o.Dweight_Strength = I("MOD", "DWEIGHT_STRENGTH");
  o.IDW_Horizontal_Exponent = R("MOD", "IDW_HORIZONTAL_EXPONENT");
  o.IDW_Vertical_Exponent = R("MOD", "IDW_VERTICAL_EXPONENT");
  // Read as an integer although the variable's name sounds like a flag, so values other than 0 and
  // 1 are kept.
  o.IDW_Search_Method = I("MOD", "IDW_ALL_POINTS");
  o.IDW_Max_Points = I("MOD", "IDW_MAX_POINTS");
  o.IDW_Max_Points_BH = I("MOD", "IDW_MAX_POINTS_BH");
  // The variable holds a choice, not an increment, and has to be translated before it is stored;
  // the inclination below works the same way.
  o.IDW_Search_Bearing_Increment = Sector_Increment_From_Choice(I("MOD", "IDW_HOR_INCREMENT"));
  o.IDW_Search_Inclination_Increment = Sector_Increment_From_Choice(I("MOD", "IDW_VERT_INCREMENT"));
  // The mode flag decides which of two variables counts: a percent of the project's 3D size, or a
  // distance taken as it is. With a 3D size of 2000, 25 percent gives 25 * 2000 / 100 = 500.
  if (B("MOD", "IDW_SEARCH_RADIUS_MODE"))
    o.IDW_Max_Radius = R("MOD", "IDW_SEARCH_RADIUS_PERCENT") * Modeling_Services().Project_Size_3D() / 100;
  else
    o.IDW_Max_Radius = R("MOD", "IDW_SEARCH_RADIUS_DISTANCE");
  o.IDWTB_Table_Name = S("TABLES", "IDWTB_SECTOR_TABLE");
  o.IDWTB_Distance_Multiplier = R("MOD", "IDWTB_DISTANCE_MULTIPLIER");
  o.IDWTB_Minimum_Points = I("MOD", "IDWTB_MINIMUM_POINTS");
  o.IDWTB_Weighting_Exponent = R("MOD", "IDWTB_WEIGHTING_EXPONENT");
  o.Lateral_Extrusion_Interpolate_Outliers = B("MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS");
  o.Litho_G_Filter = B("LITHOMOD", "G_FILTER");
  o.Litho_G_Filter_Min = R("LITHOMOD", "G_FILTER_MIN");
  o.Litho_G_Filter_Max = R("LITHOMOD", "G_FILTER_MAX");
  o.Probability_Horizontal_Filter = B("MOD", "PROBABILITY_HORIZONTAL_FILTER");
  o.Probability_Horizontal_Cutoff = R("MOD", "PROBABILITY_HORIZONTAL_CUTOFF");
  o.Probability_Vertical_Filter = B("MOD", "PROBABILITY_VERTICAL_FILTER");
  o.Probability_Vertical_Cutoff = R("MOD", "PROBABILITY_VERTICAL_CUTOFF");
  o.Add_Points = B("MOD", "ADD_POINTS");
  o.Add_Points_X_Column = I("MOD", "ADD_POINTS_X_COLUMN");
  o.Add_Points_Y_Column = I("MOD", "ADD_POINTS_Y_COLUMN");
  o.Add_Points_Z_Column = I("MOD", "ADD_POINTS_Z_COLUMN");
  o.Add_Points_G_Column = I("MOD", "ADD_POINTS_G_COLUMN");
  o.Cutoff_Horizontal = B("MOD", "HORZ_CUTOFF");
  // Here the percent refers to the diagonal in plan, not to the 3D size: 10 percent of a diagonal
  // of 500 gives 50.
  if (B("MOD", "HORZ_PERCENT"))
    o.Cutoff_Horizontal_Distance = R("MOD", "HORZ_PERCENT_DIST") * horizontal_diagonal() / 100;
  else
    o.Cutoff_Horizontal_Distance = R("MOD", "HORZ_MAP_UNITS_DIST");
  // Squared after both branches so that it matches whichever distance was chosen, 50 giving 2500.
  // Code that changes the distance later must renew the square as well.
  o.Cutoff_Horizontal_Distance_Squared = o.Cutoff_Horizontal_Distance * o.Cutoff_Horizontal_Distance;
  o.Cutoff_Vertical = B("MOD", "VERT_CUTOFF");
  // The vertical percent refers to the Z extent alone: 20 percent of a depth of 300 gives 60, and
  // 3600 as the square.
  if (B("MOD", "VERT_PERCENT"))
    o.Cutoff_Vertical_Distance = R("MOD", "VERT_PERCENT_DIST") * project_depth() / 100;
  else
    o.Cutoff_Vertical_Distance = R("MOD", "VERT_MAP_UNITS_DIST");
  o.Cutoff_Vertical_Distance_Squared = o.Cutoff_Vertical_Distance * o.Cutoff_Vertical_Distance;
  o.Distance_Filter = B("MOD", "MAX_DISTANCE_FILTER");
  // The same conversion as for the search radius, again based on the 3D size; no square is stored
  // for this distance.
  if (B("MOD", "MAX_DISTANCE_EQUALS_PERCENT"))
    o.Distance_Cutoff = R("MOD", "MAX_DISTANCE_CUTOFF_PERCENT") * 0.01 * Modeling_Services().Project_Size_3D();
  else
    o.Distance_Cutoff = R("MOD", "MAX_DISTANCE_CUTOFF_UNITS");
  o.Faulted = B("MOD", "FAULTED");
  o.Fault_File_Name = F("MOD", "FAULT_FILE_NAME");
  o.Fault_Assign = B("MOD", "FAULT_ASSIGN");
  o.Fault_G = R("MOD", "FAULT_G_VALUE");
  o.G_Equals_Color = B("MOD", "G_EQUALS_COLOR");
  o.High_Fidelity = B("MOD", "HIGH_FIDELITY");
  o.Logarithmic = B("MOD", "LOGARITHMIC");
  o.Polygon_Filter = B("MOD", "POLYGON_FILTER");
  // Table and file names are both read whatever this flag says; it travels with them so that the
  // user of the record can choose.
  o.Polygon_In_Table = B("MOD", "POLYGON_IN_TABLE");
  o.Polygon_Table = S("TABLES", "POLYGON_TABLE");
  o.Polygon_File = F("MOD", "POLYGON_FILE");
  o.Polygon_Ignore_Exterior = B("MOD", "POLYGON_IGNORE_EXTERIOR");
  // The switch itself is in section SOLID, while its settings are in SOLID_SMOOTH.
  o.Smoothing = B("SOLID", "SMOOTH");
  o.Smoothing_Warp = B("SOLID_SMOOTH", "WARP");
  o.Smoothing_Automatic_Dimensions = B("SOLID_SMOOTH", "AUTOMATIC_DIMENSIONS");
  o.Smoothing_Radius = R("SOLID_SMOOTH", "RADIUS");
  o.Smoothing_Height = R("SOLID_SMOOTH", "HEIGHT");
  o.Smoothing_Surface_Grid = F("SOLID_SMOOTH", "SURFACE_GRID");
  o.Smoothing_Warping_Grid = F("SOLID_SMOOTH", "WARPING_GRID");
  o.Smoothing_Iterations = I("SOLID_SMOOTH", "ITERATIONS");
  o.Smoothing_Replace_Nulls = B("SOLID_SMOOTH", "REPLACE_NULLS");
  o.Smoothing_Method = I("SOLID_SMOOTH", "METHOD");
  o.Smoothing_High_Value_Bias = B("SOLID_SMOOTH", "HIGH_VALUE_BIAS");
  o.Smoothing_All = B("SOLID_SMOOTH", "SMOOTH_ALL");
  o.Smoothing_Min = R("SOLID_SMOOTH", "SMOOTH_MIN");
  o.Smoothing_Max = R("SOLID_SMOOTH", "SMOOTH_MAX");
  // The LOWER_ variables feed the Subface members and the UPPER_ ones the Superface members; keep
  // the pairing when adding a variable.
  o.Subface_Filter = B("STRATABOUND", "LOWER_FILTER");
  o.Subface_Filter_Automatic = B("STRATABOUND", "LOWER_FILTER_AUTOMATIC");
  o.Subface_Filter_Grid_Name = F("STRATABOUND", "SUBFACE_GRID");
  o.Subface_Filter_Buffer_Size = I("STRATABOUND", "SUBFACE_BUFFER_SIZE");
  o.Superface_Filter = B("STRATABOUND", "UPPER_FILTER");
  o.Superface_Filter_Automatic = B("STRATABOUND", "UPPER_FILTER_AUTOMATIC");
  o.Superface_Filter_Grid_Name = F("STRATABOUND", "SUPERFACE_GRID");
  o.Superface_Filter_Buffer_Size = I("STRATABOUND", "SUPERFACE_BUFFER_SIZE");
  o.Tilt = B("MOD", "TILT");
  o.Tilt_Direction = R("MOD", "TILT_DIRECTION");
  o.Tilt_Inclination = R("MOD", "TILT_INCLINATION");
  o.Warp = B("MOD", "WARP");
  o.Warping_Grid = F("MOD", "WARPING_GRID");
  o.Set_Undefined_To_Null = B("NULL", "SET_UNDEFINED_TO_NULL");
  o.Undefined_G_Value = R("NULL", "UNDEFINED_G_VALUE");
  // Has to follow the read of UNDEFINED_G_VALUE, which would otherwise overwrite the null. With
  // the flag set, a stored value of 5 is dropped in favour of No_Data_Value.
  if (o.Set_Undefined_To_Null) o.Undefined_G_Value = No_Data_Value;
  o.Vario_Automatic = B("VARIO", "AUTOMATIC_SAMPLING");
  o.Vario_Spoke_Spacing = R("VARIO", "SPOKE_SPACING");
  o.Vario_Spoke_Tolerance = R("VARIO", "SPOKE_TOLERANCE");
  o.Vario_Distance_Increment = R("VARIO", "DISTANCE_INCREMENT");
  o.Vario_Distance_Tolerance = R("VARIO", "DISTANCE_TOLERANCE");
  o.Vario_Cutoff_Distance = R("VARIO", "CUTOFF_DISTANCE");
  o.Vario_Pre_Gridded = B("VARIO", "PRE_GRIDDED");
  o.Vario_Edit = B("VARIO", "EDIT_VARIOGRAMS");
  o.Vario_Report = B("VARIO", "CREATE_VARIOGRAM_REPORT");
  o.Vario_Matrix = B("VARIO", "CREATE_VARIOGRAM_MATRIX");
  // The layout is read only when a matrix is wanted; otherwise the member stays as the record's
  // construction left it.
  if (o.Vario_Matrix) o.Vario_Matrix_Layout = Read_Vario_Matrix_Options();
  // The model type comes from section KRIG, unlike the sampling settings above, which are in
  // VARIO.
  o.Variogram_Type = I("KRIG", "VARIOGRAM_TYPE");
  o.Color_Range_Filter = B("COLOR_FILTER", "RANGE_FILTER");
  o.Color_Desired = I("COLOR_FILTER", "DESIRED_COLOR");
  o.Color_Tolerance_Percent = R("COLOR_FILTER", "TOLERANCE");
  // This record and the solid size are read on every call, whether or not an option that uses them
  // is switched on.
  o.Filter_Surface_Gridding = Read_Gridding_Options();
  o.Solid_Size = Read_Solid_Size_Options();
  return o;
}
