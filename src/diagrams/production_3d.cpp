/*
 * Draws every listed well as a vertical axis carrying one disc a month. Process runs a scan over
 * all the well files for the common value and date ranges, then walks the datasheet rows itself.
 * Process_Row opens the row's file again, loads its months and adds them to that well's group in
 * S3D. The date and value scales are set before the row walk and only read during it, so discs of
 * different wells can be compared.
 */
#include "diagrams/production_3d.h"

#include <filesystem>

#include "core/ranges.h"
#include "datasheet/super_grid.h"
#include "diagrams/production_map.h"
#include "graphics_tables/color_helpers.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// One month thick: 15 January to 15 February.
constexpr double Cylinder_Thickness = 31;

// The type numbers must stay in step with Production_Value, since a disc's radius is its value
// placed in this range. An unlisted type gives 0 to 1 here and 1 there, so (1 - 0) / 1 makes every
// disc full width.
void Range_Of_Type(const TProduction_Range& r, std::int32_t graph_type, double& min, double& max) {
  switch (graph_type) {
    case 1: min = r.Oil_Min, max = r.Oil_Max; break;
    case 2: min = r.COil_Min, max = r.COil_Max; break;
    case 3: min = r.Grav_Min, max = r.Grav_Max; break;
    case 4: min = r.Gas_Min, max = r.Gas_Max; break;
    case 5: min = r.CGas_Min, max = r.CGas_Max; break;
    case 6: min = r.BTU_Min, max = r.BTU_Max; break;
    case 7: min = r.BOE_Min, max = r.BOE_Max; break;
    case 8: min = r.CBOE_Min, max = r.CBOE_Max; break;
    case 9: min = r.H2O_Min, max = r.H2O_Max; break;
    case 10: min = r.CH2O_Min, max = r.CH2O_Max; break;
    default: min = 0, max = 1; break;
  }
}

}  // namespace

double Production_Value(const TProduction_Record& m, std::int32_t graph_type) {
  switch (graph_type) {
    case 1: return m.Oil_Per_Day;
    case 2: return m.Cumulative_Oil;
    case 3: return m.Gravity;
    case 4: return m.Gas_Per_Day;
    case 5: return m.Cumulative_Gas;
    case 6: return m.BTU;
    case 7: return m.BOE_Per_Day;
    case 8: return m.Cumulative_BOE;
    case 9: return m.Water_Per_Day;
    case 10: return m.Cumulative_Water;
    default: return 1;
  }
}

TGU_Production_3D::TGU_Production_3D(TSuperGrid& datasheet, const TProduction3D_Options& options)
    : TDataGator(production_3d_command, false, datasheet), m_options(options) {}

// Defined here because unique_ptr needs the complete s3d_object to delete it, and the header only
// declares that class.
TGU_Production_3D::~TGU_Production_3D() = default;

bool TGU_Production_3D::Process() {
  const TProduction3D_Options& o = m_options;
  TProduction_Range range = Empty_Production_Range();
  {
    TGU_MultiWell_Production_Scan scan(GatorGrid, o.Columns, o.File_Column);
    if (!scan.Process()) return false;
    range = scan.Range;
  }
  DefCol(File_Name, o.File_Column, true);
  if (!DefCol(XY, o.X_Column, o.Output_XY_Units, true, true, o.Y_Column)) return false;
  double y_max = 0;
  Range_Of_Type(range, o.Graph_Type, Y_Min, y_max);
  double date_max = range.Date_Max;
  Date_Min = range.Date_Min;
  // Manual dates replace the time window only; the value scale still comes from all the scanned
  // months.
  if (o.Manual_X_Range) {
    Date_Min = o.Starting_Date;
    date_max = o.Ending_Date;
  }
  // A single month or a single value has no range to scale by: the month
  // fills the height, the value the radius.
  Date_Range = date_max - Date_Min;
  Y_Range = y_max - Y_Min;
  S3D = std::make_unique<s3d_object>("", true);
  m_wells = S3D->group(S3D->DataNode, "Production Mushrooms");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_Production_3D::Process_Row() {
  const TProduction3D_Options& o = m_options;
  // The group is made before the file is loaded, so a file that fails to load leaves an empty
  // group.
  const pugi::xml_node well = S3D->group(m_wells, std::filesystem::path(File_Name.Value).stem().string());
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(File_Name.Value)) return;
  const double x = XY.X, y = XY.Y, top_z = o.Base_Elevation + o.Max_Height;
  if (o.Plot_Title)
    S3D->lab(well, xyz_type{x, y, top_z}, xyz_type{x, y, top_z}, std::filesystem::path(File_Name.Value).stem().string(),
             o.Title_Font, false);
  S3D->cylinder(well, "Axis", true, o.Axis_Color, xyz_type{x, y, o.Base_Elevation}, xyz_type{x, y, top_z},
                o.Axis_Radius);
  // Title and axis are already drawn, so a well whose months can't be loaded shows a bare axis.
  TGU_One_Well_Production_Loader loader(sheet, o.Columns);
  if (!loader.Process()) return;
  const pugi::xml_node cylinders = S3D->cylinders_start(well, "Cylinders", true);
  const double date_range = Date_Range > 0 ? Date_Range : Cylinder_Thickness;
  const double date_max = Date_Min + Date_Range;
  for (const TProduction_Record& month : loader.Production) {
    if (month.Date < Date_Min || month.Date > date_max) continue;
    const double value = Production_Value(month, o.Graph_Type);
    if (Is_No_Data(value)) continue;
    // Half the thickness on either side centres the disc on its date. With a 310-day range, height
    // 100 and base 0, a month at Date_Min spans -5 to 5 and one 31 days later 5 to 15.
    const double z1 = (month.Date - Cylinder_Thickness / 2 - Date_Min) / date_range * o.Max_Height + o.Base_Elevation;
    const double z2 = (month.Date + Cylinder_Thickness / 2 - Date_Min) / date_range * o.Max_Height + o.Base_Elevation;
    // The lowest value gets radius 0: in a range of 10 to 110 with Max_Radius 4, the value 60
    // gives 50 / 100 * 4 = 2.
    const double radius = Y_Range != 0 ? (value - Y_Min) / Y_Range * o.Max_Radius : o.Max_Radius;
    const TColor colour = o.Monochrome ? o.Monochrome_Color
                                       : Spectrum_Color(value, Y_Min, Y_Range != 0 ? Y_Range : 1);
    S3D->cylinders_add(cylinders, colour, xyz_type{x, y, z1}, xyz_type{x, y, z2}, radius);
  }
}
