/*
 * Draws a small production graph for each well of a datasheet on one map, all on common scales.
 * The scan class loads every well file and merges the ranges; the map class runs it first and
 * keeps the result in Range. Process_Row then opens each file again, has the graph drawn on that
 * range in its own drawing, fits it to a frame below the well and appends it to S2D.
 */
#include "diagrams/production_map.h"

#include <filesystem>

#include "core/ranges.h"
#include "datasheet/super_grid.h"
#include "plot2d/s2d_object.h"

namespace {

// Each pair of the range widened by the other's.
void Widen(TProduction_Range& range, const TProduction_Range& by) {
  // Feeding both ends to both limits can only widen them: 10 to 50 widened by 5 to 40 gives 5 to
  // 50.
  const auto pair = [](double& min, double& max, double other_min, double other_max) {
    Update_Min_Max(min, max, other_min);
    Update_Min_Max(min, max, other_max);
  };
  pair(range.Oil_Min, range.Oil_Max, by.Oil_Min, by.Oil_Max);
  pair(range.COil_Min, range.COil_Max, by.COil_Min, by.COil_Max);
  pair(range.Grav_Min, range.Grav_Max, by.Grav_Min, by.Grav_Max);
  pair(range.Gas_Min, range.Gas_Max, by.Gas_Min, by.Gas_Max);
  pair(range.CGas_Min, range.CGas_Max, by.CGas_Min, by.CGas_Max);
  pair(range.BTU_Min, range.BTU_Max, by.BTU_Min, by.BTU_Max);
  pair(range.BOE_Min, range.BOE_Max, by.BOE_Min, by.BOE_Max);
  pair(range.CBOE_Min, range.CBOE_Max, by.CBOE_Min, by.CBOE_Max);
  pair(range.H2O_Min, range.H2O_Max, by.H2O_Min, by.H2O_Max);
  pair(range.CH2O_Min, range.CH2O_Max, by.CH2O_Min, by.CH2O_Max);
  pair(range.Date_Min, range.Date_Max, by.Date_Min, by.Date_Max);
}

}  // namespace

// --- The scan -------------------------------------------------------------------------------

TGU_MultiWell_Production_Scan::TGU_MultiWell_Production_Scan(TSuperGrid& datasheet,
                                                             const TProduction_Columns& columns,
                                                             std::int32_t file_column)
    : TDataGator(undefined_command, false, datasheet), m_columns(columns), m_file_column(file_column) {}

bool TGU_MultiWell_Production_Scan::Process() {
  // Range and count start afresh, so a repeated scan doesn't keep the earlier wells.
  Range = Empty_Production_Range();
  Wells = 0;
  DefCol(File_Name, m_file_column, true);
  return TDataGator::Process();
}

void TGU_MultiWell_Production_Scan::Process_Row() {
  TSuperGrid well(Generic_Personality);
  // A file that fails to load, or one without months, is passed over: it leaves the range and the
  // count alone and the scan goes on.
  if (!well.XML_Load(File_Name.Value)) return;
  TGU_One_Well_Production_Loader loader(well, m_columns);
  if (!loader.Process() || loader.Production.empty()) return;
  Widen(Range, loader.Range);
  ++Wells;
}

// --- The map --------------------------------------------------------------------------------

TGU_Production_Map::TGU_Production_Map(TSuperGrid& datasheet, const TProductionMapOptions& options)
    : TDataGator(production_map_command, false, datasheet), m_options(options) {}

TGU_Production_Map::~TGU_Production_Map() = default;

bool TGU_Production_Map::Process() {
  TProductionMapOptions& o = m_options;
  {
    // All graphs share the scales of all the wells.
    TGU_MultiWell_Production_Scan scan(GatorGrid, o.Columns, o.File_Column);
    if (!scan.Process()) return false;
    Range = scan.Range;
  }
  DefCol(File_Name, o.File_Column, true);
  if (!DefCol(XY, o.X_Column, o.Output_XY_Units, true, true, o.Y_Column)) return false;
  if (!DefCol(X_Offset, o.X_Offset_Column, o.Output_Z_Units, true, true)) return false;
  if (!DefCol(Y_Offset, o.Y_Offset_Column, o.Output_Z_Units, true, true)) return false;
  // Turns the percentages into map lengths inside m_options, before any row reads them: a
  // Project_Size of 5000 and a Width of 10 give 500.
  const double percent = o.Project_Size / 100;
  o.Width *= percent;
  o.Height *= percent;
  o.Offset *= percent;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_Production_Map::Process_Row() {
  const TProductionMapOptions& o = m_options;
  TSuperGrid well(Generic_Personality);
  if (!well.XML_Load(File_Name.Value)) return;
  // The offsets move the point the graph hangs from. With y = 1000, Offset 50 and Height 200 the
  // frame runs from 750 up to 950, centred on x.
  const double x = XY.X + X_Offset.Value, y = XY.Y + Y_Offset.Value;
  // The graph hangs below the well.
  const Rectangle_Type frame{x - o.Width / 2, y - o.Height - o.Offset, x + o.Width / 2, y - o.Offset};
  TGU_One_Well_Production_Graph graph(o.Columns, o.Graph);
  // The common range must be in place before graph.Process, which draws with it.
  graph.Auto_Range = false;
  graph.Range = Range;
  if (!graph.Process(well) || !graph.S2D) return;
  // One percent of the frame is left free on each side, so the graph stays inside the background
  // rectangle.
  const double dx = 0.01 * o.Width, dy = 0.01 * o.Height;
  graph.S2D->Update_Header();
  graph.S2D->Rescale(Rectangle_Type{frame.X_Min + dx, frame.Y_Min + dy, frame.X_Max - dx, frame.Y_Max - dy});
  graph.S2D->Update_Header();
  // Saved before the graph is appended, so the background precedes it in the drawing; an opacity
  // of 0 leaves it out. Its layer carries the well file's name without extension.
  if (o.Opacity > 0)
    S2D->save_rectangle(S2D->Layer_Number(std::filesystem::path(File_Name.Value).stem().string()),
                        LType{psSolid, 1, clBlack}, frame, true, o.Background_Color, false, 0, LType{psSolid, 1, clBlack},
                        0, o.Opacity, true);
  S2D->Append(*graph.S2D);
}

// Process calls this only after a successful row walk, so the border is added once all the graphs
// are in S2D.
void TGU_Production_Map::Finalize() {
  if (m_options.Border) S2D->save_perimeter_annotation("Production Map", *m_options.Border);
  TDataGator::Finalize();
}
