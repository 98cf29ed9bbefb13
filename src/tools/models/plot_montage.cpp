#include "tools/models/plot_montage.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "core/zardoz.h"
#include "grid_formats/grid_min_area_filter.h"
#include "maps/ultra_map.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_compatibility.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

// --- Montage ---------------------------------------------------------------------------

TGU_Montage::TGU_Montage(TSuperGrid& datasheet, const TMontageOptions& options)
    : TDataGator(montage_command, false, datasheet), m_options(options) {}

TGU_Montage::~TGU_Montage() = default;

bool TGU_Montage::Process() {
  const TMontageOptions& o = m_options;
  if (!DefCol(File_Name, o.File_Column, true)) return false;
  if (!DefCol(XY1, o.X_Min_Column, Units_Undefined, false, true, o.Y_Min_Column)) return false;
  if (!DefCol(XY2, o.X_Max_Column, Units_Undefined, false, true, o.Y_Max_Column)) return false;
  if (!Spool.Create("Montage", 4)) {
    Zardoz_Error("Unable to create the montage's temporary file.");
    return false;
  }
  Plots_Added = 0;
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

void TGU_Montage::Process_Row() { Spool.Add(GatorRow, File_Name.Value, {XY1.X, XY1.Y, XY2.X, XY2.Y}); }

void TGU_Montage::Finalize() {
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  Spool.Rewind();
  TRecordSpool::TRecord record;
  std::int32_t done = 0;
  while (Spool.Next(record)) {
    Zardoz_Show_Line("Processing " + record.File_Name);
    const double x1 = record.Values[0], y1 = record.Values[1], x2 = record.Values[2], y2 = record.Values[3];
    if (!(x2 > x1 && y2 > y1)) {
      Field_Error("rectangle", std::to_string(x1) + ", " + std::to_string(y1) + " to " + std::to_string(x2) + ", " +
                                   std::to_string(y2),
                  record.Row);
    } else if (std::error_code ec; std::filesystem::is_regular_file(record.File_Name, ec)) {
      // A plot that cannot be loaded adds nothing (its reader has said why).
      S2D_Object plot(scUnknown, false, record.File_Name);
      const TSCHeader7& h = plot.Header();
      if (plot.Count() > 0 && !(h.x_max > h.X_Min && h.y_max > h.y_min)) {
        // A plot of one line along an axis, or of one point, has no extent
        // to scale into the rectangle.
        Field_Error("plot extent", record.File_Name, record.Row);
      } else if (plot.Count() > 0) {
        plot.Rescale(Rectangle_Type{x1, y1, x2, y2});
        S2D->Append(plot);
        ++Plots_Added;
      }
    }
    Zardoz_Progress(++done, Spool.Count());
  }
  Spool.Close();
  TDataGator::Finalize();
}

// --- Weighted anomaly grid ----------------------------------------------------------------

namespace {

// Every defined node to the absolute value of its standard score, scores
// below the threshold to 0. A grid of one value has no spread and so no
// anomaly: its nodes become 0 (the scores would be 0 / 0).
void absolute_standard_scores(TGrd& grid, double threshold) {
  const TGrid_Statistics statistics = Compute_Grid_Statistics(grid);
  const double mean = statistics.Mean, deviation = statistics.Standard_Deviation;
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const double v = grid.data[x][y];
      if (Is_No_Data(v)) continue;
      const double z = deviation > 0 ? std::fabs((v - mean) / deviation) : 0.0;
      grid.Save_Node(x, y, z < threshold ? 0.0 : z);
    }
}

// The running range anew from the nodes, after they were changed in place.
void renew_range(TGrd& grid) {
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (!Is_No_Data(grid.data[x][y])) grid.Save_Node(x, y, grid.data[x][y]);
}

}  // namespace

TGU_AnomalyMap::TGU_AnomalyMap(TSuperGrid& datasheet, const TAnomalyMapOptions& options)
    : TDataGator(anomaly_map_command, false, datasheet), m_options(options) {}

TGU_AnomalyMap::~TGU_AnomalyMap() = default;

bool TGU_AnomalyMap::Process() {
  const TAnomalyMapOptions& o = m_options;
  if (!DefCol(File_Name, o.Grid_Column, true)) return false;
  if (!DefCol(Weight, o.Weight_Column, Units_Undefined, false, true)) return false;
  if (!Spool.Create("AnomalyMap", 1)) {
    Zardoz_Error("Unable to create the anomaly map's temporary file.");
    return false;
  }
  Saved = Complete = false;
  if (!TDataGator::Process()) return false;
  Finalize();
  // A sum cut short by a grid that could not be added is kept, but the
  // command did not do what was asked.
  return Saved && Complete;
}

void TGU_AnomalyMap::Process_Row() { Spool.Add(GatorRow, File_Name.Value, {Weight.Value}); }

// The weighted scores summed in memory; the anomaly grid is written once.
bool TGU_AnomalyMap::combine() {
  const TAnomalyMapOptions& o = m_options;
  std::unique_ptr<TGrd> total;
  std::string first_name;
  bool any = false;
  bool& complete = Complete;
  complete = true;
  Spool.Rewind();
  TRecordSpool::TRecord record;
  std::int32_t done = 0;
  while (Spool.Next(record)) {
    Zardoz_Show_Line("Standardizing " + record.File_Name + " ...");
    auto loaded = std::make_unique<TGrd>();
    TGrd& grid = *loaded;
    std::string name = record.File_Name;
    if (!grid.Load(name, "")) {
      complete = false;
      break;
    }
    absolute_standard_scores(grid, 0);
    const double weight = record.Values[0];
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
        if (!Is_No_Data(grid.data[x][y])) grid.data[x][y] *= weight;
    if (!any) {
      total = std::move(loaded);
      first_name = record.File_Name;
      any = true;
    } else {
      TGrd& sum = *total;
      // A grid on another lattice cannot be added: the sum so far stays.
      if (!Grids_Same_XY(sum, first_name, grid, record.File_Name)) {
        complete = false;
        break;
      }
      for (std::int32_t x = 0; x < sum.X_Nodes; ++x)
        for (std::int32_t y = 0; y < sum.Y_Nodes; ++y) {
          const double a = sum.data[x][y], b = grid.data[x][y];
          sum.data[x][y] = Is_No_Data(a) || Is_No_Data(b) ? No_Data_Value : a + b;
        }
    }
    Zardoz_Progress(++done, Spool.Count());
    if (Zardoz_Cancelled) return false;
  }
  Spool.Close();
  if (!any) return false;
  TGrd& sum = *total;
  if (complete) {
    // Strong anomalies only: scores below 1 become 0.
    absolute_standard_scores(sum, 1.0);
    if (o.Filter) {
      Zardoz_Show_Line("Applying minimum area filter ...");
      Min_Area_Filter_Grid(sum, o.Min_Value, o.Min_Area);
    }
  } else {
    renew_range(sum);
  }
  Saved = sum.Save(o.Grid_Name);
  return Saved && complete;
}

void TGU_AnomalyMap::Finalize() {
  const TAnomalyMapOptions& o = m_options;
  if (combine() && o.Make_2D) {
    auto plot = std::make_unique<S2D_Object>(scMap, true, "");
    plot->save_project_dimensions(o.Project_X_Min, o.Project_X_Max, o.Project_Y_Min, o.Project_Y_Max, o.Project_Z_Min,
                                  o.Project_Z_Max);
    TUltraMap map(plot.get(), o.Map);
    map.include_background_image = o.Map.plot_background;
    map.include_grid_map = true;
    map.grid_name = o.Grid_Name;
    map.Process("Anomalies");
    S2D = std::move(plot);
  }
  Spool.Close();
  TDataGator::Finalize();
}
