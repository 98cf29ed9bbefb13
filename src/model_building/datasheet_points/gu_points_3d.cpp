/*
 * Draws datasheet rows as spheres or cubes in a 3D scene, with optional labels and connectors.
 * Process declares the columns, settles the options, loads ranges or column statistics, converts
 * percentages to project units and opens the scene groups, all before the base class passes over
 * the rows. Process_Row then filters one point, works out its size and color and writes it into
 * those groups. The options, ranges, statistics and group nodes are shared state that Process
 * prepares and Process_Row reads.
 */
#include "model_building/datasheet_points/gu_points_3d.h"

#include <cmath>
#include <exception>
#include <numbers>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/statistics_report.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Control points stand out in red against any colour ramp of the model.
constexpr TColor Control_Point_Colour = 255;
// Percent of the project's horizontal diagonal.
constexpr double Control_Point_Size_Percent = 0.25;

// Only the columns and the Simple flag are set here; Process fills in the look of the control
// points when it sees the flag.
TPoints3D_Options quick_options(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column) {
  TPoints3D_Options options;
  options.Simple = true;
  options.X_Column = x_column;
  options.Y_Column = y_column;
  options.Z_Column = z_column;
  return options;
}

}  // namespace

TGU_Points3D::TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet, std::int32_t x_column,
                           std::int32_t y_column, std::int32_t z_column)
    : TDataGator(op_type, new_datasheet, datasheet), m_options(quick_options(x_column, y_column, z_column)) {}

TGU_Points3D::TGU_Points3D(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                           const TPoints3D_Options& options)
    : TDataGator(op_type, new_datasheet, datasheet), m_options(options) {}

TGU_Points3D::~TGU_Points3D() = default;

// Columns are declared only for the methods in use, and the first failure ends the run. The Simple
// test must precede the others because Process overrides the remaining options only after this
// call. A table-based run takes size and color from the lookup value, so it needs no columns for
// them.
bool TGU_Points3D::declare_columns() {
  const TPoints3D_Options& o = m_options;
  if (!DefCol(XY, o.X_Column, dm->OutXYUnits(), true, true, o.Y_Column)) return false;
  if (!DefCol(Z, o.Z_Column, dm->OutZUnits(), true, true)) return false;
  if (o.Simple) return true;
  if (o.Table_Based) {
    if (!DefCol(Lookup, o.Lookup_Column, Units_Undefined, false, true)) return false;
  } else {
    if (o.Sizing_Method == 1 && !DefCol(Size_Value, o.Size_Column, dm->OutZUnits(), true, true)) return false;
    if (o.Sizing_Method == 2 && !DefCol(Size_G, o.Size_G_Column, Units_Undefined, false, true)) return false;
    if (o.Color_Method == 1 && !DefCol(Color_Value, o.Color_Column, true)) return false;
    if (o.Color_Method == 2 && !DefCol(Color_G, o.Color_G_Column, Units_Undefined, false, true)) return false;
  }
  if (o.Include_Labels && !DefCol(Label, o.Label_Column, false)) return false;
  return true;
}

// The row order is kept because it decides between overlapping ranges. Display sizes are
// percentages and are converted here: with a scale of 50, a size of 2 becomes 100. Any standard
// exception ends as an error message and false, whereas a table without rows loads successfully
// and leaves every point undrawn.
bool TGU_Points3D::load_ranges(double scale) {
  Zardoz_Show_Line("Loading range table from " + m_options.Table_Name + " ...");
  Ranges.clear();
  try {
    if (!dm) throw EOvError("The project database is not available: 3D point range tables cannot be read.");
    if (!Misc_Table_Exists(m_options.Table_Name, mttPointmap3DRange))
      throw EOvError("The project holds no 3D point range table named '" + m_options.Table_Name + "'.");
    T3DPointMapRange table;
    table.Load(m_options.Table_Name, &dm->ADOConnection1);
    table.Open();
    TClientDataSet& rows = *table.Dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      TPoints3D_Range range;
      range.min = rows.FieldByName("Minimum").AsFloat();
      range.max = rows.FieldByName("Maximum").AsFloat();
      range.sym_size = rows.FieldByName("DisplaySize").AsFloat() * scale;
      range.sym_color = static_cast<TColor>(rows.FieldByName("Color").AsInteger());
      Ranges.push_back(range);
    }
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
  return true;
}

bool TGU_Points3D::Process() {
  if (!declare_columns()) return false;
  TPoints3D_Options& o = m_options;
  // Sizes and offsets in percent are of the project's horizontal diagonal.
  const double scale = std::hypot(Outfo->X_Min - Outfo->X_Max, Outfo->Y_Min - Outfo->Y_Max) / 100;
  // These values replace whatever the options held, and must be set before the connector, table
  // and scaling steps below read them.
  if (o.Simple) {
    o.Group_Name = "Control Points";
    o.Symbol_Type = 0;
    o.Table_Based = false;
    o.Sizing_Method = 0;
    o.Fixed_Size = Control_Point_Size_Percent;
    o.Color_Method = 0;
    o.Fixed_Color = Control_Point_Colour;
    o.Vertical_Scaler = 1;
    o.Include_Labels = o.Include_Connectors = false;
  }
  if (o.Include_Connectors && !o.Fixed_Connector_Elevation) {
    // A grid that does not load leaves the connectors without an end: the
    // load has said why, and the points are drawn all the same.
    Connector_Grid = std::make_unique<TGrd>();
    std::string name = o.Connector_Model_Name;
    if (!Connector_Grid->Load(name, "")) Connector_Grid.reset();
  }
  Filter = std::make_unique<TSpatial_Filter>();
  if (o.Table_Based) {
    if (!load_ranges(scale)) {
      Filter.reset();
      return false;
    }
  } else {
    // The statistics must be known before the first row, since Process_Row places each value
    // between the column's minimum and maximum.
    if (o.Sizing_Method == 2) {
      const TUniStats& stats = Compute_Column_Stats(o.Size_G_Column, false, 0, false, 0);
      Size_Min = stats.Min;
      Size_Range = stats.Range;
    }
    if (o.Color_Method == 2) {
      const TUniStats& stats = Compute_Column_Stats(o.Color_G_Column, false, 0, false, 0);
      Color_Min = stats.Min;
      Color_Range = stats.Range;
    }
  }
  // A project 3000 wide and 4000 high has a diagonal of 5000 and a scale of 50, so the control
  // point size of 0.25 percent becomes 12.5. The options are scaled in place, so one object serves
  // one run.
  o.Fixed_Size *= scale;
  o.Label_Offset *= scale;
  o.Connector_Radius *= scale;
  o.Min_Size *= scale;
  o.Max_Size *= scale;
  o.Cone_Radius *= scale;

  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node top = S3D->group(S3D->DataNode, o.Group_Name);
  // Process_Row repeats these choices of symbol and connector type, so a new type has to be added
  // in both places.
  if (o.Symbol_Type == 1)
    Cubes = S3D->group(top, "Cubes");
  else
    Spheres = S3D->Spheres_Start(top, "Spheres");
  if (o.Include_Labels) Labels = S3D->group(top, "Labels");
  if (o.Include_Connectors) {
    if (o.Connector_Type == 1)
      Connectors = S3D->cylinders_start(top, "Connectors", true);
    else if (o.Connector_Type == 2)
      Connectors = S3D->group(top, "Connectors");
    else
      Connectors = S3D->lines_start(top, "Connectors", o.Connector_Color, 1, 0);
  }
  if (!TDataGator::Process()) {
    Filter.reset();
    return false;
  }
  Finalize();
  return true;
}

// Relies on the filter and scene groups that Process has created. The filter comes first, so a
// rejected point leaves no symbol, label or connector.
void TGU_Points3D::Process_Row() {
  const TPoints3D_Options& o = m_options;
  const xyz_type p{XY.X, XY.Y, Z.Value};
  if (Filter->Is_Spatially_Filtered(p.X, p.Y, p.Z)) return;
  double size = 0;
  TColor colour = 0;
  if (o.Table_Based) {
    // The last range of the table that holds the value wins; a value that
    // no range holds is not drawn.
    bool found = false;
    // The loop does not stop at a match, and both limits are inclusive: with ranges 0 to 10 and 10
    // to 20, a value of 10 takes the size and color of the second.
    for (const TPoints3D_Range& range : Ranges)
      if (Lookup.Value >= range.min && Lookup.Value <= range.max) {
        size = range.sym_size;
        colour = range.sym_color;
        found = true;
      }
    if (!found) return;
  } else {
    // Method 1 uses the column's size as it stands, without the percent scaling. Method 2
    // interpolates: with sizes 10 to 30 and a column running from 100 to 300, a value of 150 lies
    // a quarter of the way and gives 15. A column without spread gets the minimum size, which
    // avoids dividing by zero.
    if (o.Sizing_Method == 0)
      size = o.Fixed_Size;
    else if (o.Sizing_Method == 1)
      size = Size_Value.Value;
    else if (o.Sizing_Method == 2)
      size = Size_Range > 0 ? o.Min_Size + (o.Max_Size - o.Min_Size) * std::fabs((Size_G.Value - Size_Min) / Size_Range)
                            : o.Min_Size;
    if (o.Color_Method == 0)
      colour = o.Fixed_Color;
    else if (o.Color_Method == 1)
      colour = static_cast<TColor>(Color_Value.Value);
    else if (o.Color_Method == 2)
      colour = Spectrum_Color(Color_G.Value, Color_Min, Color_Range);
  }
  // Only the height is stretched: a size of 10 with a scaler of 2 gives a cube 10 wide and 20
  // high, centered on the point.
  const double vertical = size * o.Vertical_Scaler;
  if (o.Symbol_Type == 1)
    S3D->cube(Cubes, true, colour, false, colour, 1, p.X - size / 2, p.X + size / 2, p.Y - size / 2, p.Y + size / 2,
              p.Z - vertical / 2, p.Z + vertical / 2);
  else
    S3D->Spheres_Add(Spheres, p, colour, size, vertical);
  if (o.Include_Labels && !Trim_Text(Label.Value).empty()) {
    // North-east and upward at 45 degrees: clear of the symbol whatever the
    // view's azimuth.
    const double horizontal = o.Label_Offset * std::cos(std::numbers::pi / 4);
    // An offset of 100 gives about 70.7 horizontally, hence 50 east and 50 north, and 70.7 upward,
    // so the label stands exactly 100 from the point.
    const double along = horizontal * std::sin(std::numbers::pi / 4);
    const xyz_type at{p.X + along, p.Y + along, p.Z + o.Label_Offset * std::sin(std::numbers::pi / 4)};
    S3D->lab(Labels, p, at, Trim_Text(Label.Value), o.Label_Font, o.Leader_Lines);
  }
  if (o.Include_Connectors) {
    xyz_type q{p.X, p.Y, o.Connector_Elevation};
    if (!o.Fixed_Connector_Elevation) {
      q.Z = No_Data_Value;
      if (Connector_Grid) {
        // The elevation is that of a single grid node, without interpolation. The bounds test
        // keeps points beyond the grid from indexing its data; their connector end stays at
        // No_Data_Value, as it does without a grid.
        const std::int32_t i = Connector_Grid->X_Local(p.X), j = Connector_Grid->Y_Local(p.Y);
        if (i >= 0 && i < Connector_Grid->X_Nodes && j >= 0 && j < Connector_Grid->Y_Nodes)
          q.Z = Connector_Grid->data[i][j];
      }
    }
    if (o.Connector_Type == 1)
      S3D->cylinders_add(Connectors, o.Connector_Color, q, p, o.Connector_Radius);
    else if (o.Connector_Type == 2)
      S3D->Cone(Connectors, "", 0, o.Cone_Radius, o.Connector_Color, q, p);
    else
      S3D->lines_add(Connectors, p, q);
  }
}

// Process calls this only after the rows have succeeded; its failure paths release the filter
// themselves.
void TGU_Points3D::Finalize() {
  Filter.reset();
  TDataGator::Finalize();
}
