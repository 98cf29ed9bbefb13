/*
 * Turns datasheet rows into point sets, either positions with an optional orientation or positions
 * with a value. Each tool's Process binds its columns, sets up the point set and the spatial
 * filter and then hands over to TDataGator::Process; Process_Row takes the bound cells of a row
 * and adds a point or drops the row. The tool's Finalize runs only after a completed pass. The
 * free functions set up a tool on the main window's sheet, run it, move its points to the caller
 * and return the result of the point set's own Finalize.
 */
#include "modeling/extraction/datasheet_extractors.h"

#include <algorithm>

#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/modeling_services.h"

namespace {

constexpr double No_Data_datasheet_extractors = No_Data_Value;

}  // namespace

TSuperGrid& Main_Window_Datasheet() {
  // The service may be unset or may return null. Both cases end in the same exception, so callers
  // can use the returned reference without a test.
  TSuperGrid* sheet = Command_Services().Utilities_Datasheet ? Command_Services().Utilities_Datasheet() : nullptr;
  if (!sheet) throw EOvError(Not_Available_Text("The main window's datasheet"));
  return *sheet;
}

// --- XYZ ----------------------------------------------------------------------------------------

TExtract_XYZ::~TExtract_XYZ() = default;

bool TExtract_XYZ::Process() {
  Zardoz_Show_Line("Extracting data from datasheet into memory stream ...");
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  if (!DefCol(XY, X_Column, units.Out_XY_Units, true, true, Y_Column)) return false;
  // A column of -1 means that there is none: the run goes on, and Process_Row sets Z to 0. A Z
  // column that is given but cannot be bound ends the run.
  if (Z_Column != -1 && !DefCol(Z1, Z_Column, units.Out_Z_Units, false, true)) return false;
  // The results are ignored on purpose, because orientation is optional. Process_Row checks Found
  // for each row instead.
  if (azi_column != -1) DefCol(Azi1, azi_column, Units_Undefined, false, false);
  if (dip_column != -1) DefCol(Dip1, dip_column, Units_Undefined, false, false);
  // Must exist before the base class starts the rows, since Process_Row uses it without a test.
  // Finalize releases it.
  Spatial_Filter = std::make_unique<TSpatial_Filter>();
  Particles.Initialize(XYZ_Particles);
  // Room for every row at once: grown point by point, the columns of a
  // large sheet are moved and faulted in several times over.
  Particles.Reserve(GatorGrid.RowCount() - GatorGrid.First_Data_Row());
  const bool completed = TDataGator::Process();
  if (completed) Finalize();
  return completed;
}

void TExtract_XYZ::Process_Row() {
  TParticle p{};
  // The row number serves as the id, which ties each point to the row it came from.
  p.ID = Data_Row();
  p.X3 = XY.X;
  p.Y3 = XY.Y;
  p.Z3 = Z_Column == -1 ? 0 : Z1.Value;
  if (Spatial_Filter->Is_Spatially_Filtered(p.X3, p.Y3, p.Z3)) return;
  // Direction and dip count only as a pair. If either is missing, both become no data, so no point
  // carries half an orientation.
  if (azi_column != -1 && dip_column != -1 && Azi1.Found && Dip1.Found) {
    p.Azi1 = Azi1.Value;
    if (Direction_Is_Strike) {
      p.Azi1 -= 90;
      // Brings the angle back into the circle: 30 becomes -60 and then 300, while 120 becomes 30
      // and needs no correction.
      if (p.Azi1 < 0) p.Azi1 += 360;
    }
    p.Dip1 = Dip1.Value;
  } else {
    p.Azi1 = p.Dip1 = No_Data_datasheet_extractors;
  }
  Particles.Add(p);
}

void TExtract_XYZ::Finalize() { Spatial_Filter.reset(); }

bool Extract_XYZ_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column, std::int32_t azi_column,
                           std::int32_t dip_column, bool Direction_Is_Strike, std::int32_t Minimum_Points,
                           bool Check_ProDim, TParticles& Particles, std::int32_t threads) {
  TExtract_XYZ tool(undefined_command, false, Main_Window_Datasheet());
  tool.Threads = threads;
  tool.X_Column = X_Column;
  tool.Y_Column = Y_Column;
  tool.Z_Column = Z_Column;
  tool.azi_column = azi_column;
  tool.dip_column = dip_column;
  tool.Direction_Is_Strike = Direction_Is_Strike;
  // A run stopped early leaves what it gathered (possibly nothing) for the
  // finishing step to judge.
  tool.Process();
  // The points are moved, not copied, so the tool's own set must not be relied on afterwards. The
  // units below are set on the receiving set.
  Particles.Take_Particles(std::move(tool.Particles));
  // Values the project did not convert keep their columns' units.
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  const TSuperGrid& sheet = tool.GatorGrid;
  // A negative number has no sheet column whose unit could be asked for, so the units then stay as
  // they were taken over.
  if (X_Column >= 0)
    Particles.XY_Units = units.Out_XY_Units != Units_Undefined ? units.Out_XY_Units : sheet.ColUnit(X_Column);
  if (Z_Column >= 0)
    Particles.Z_Units = units.Out_Z_Units != Units_Undefined ? units.Out_Z_Units : sheet.ColUnit(Z_Column);
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

// --- XYZG ---------------------------------------------------------------------------------------

TXYZG_Extract::~TXYZG_Extract() = default;

bool TXYZG_Extract::Process() {
  Zardoz_Show_Line("Extracting XYZG data from datasheet into memory stream ...");
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  if (!DefCol(XY, X_Column, units.Out_XY_Units, true, true, Y_Column)) return false;
  // Z is required here, unlike in TExtract_XYZ, where the elevation may be left out.
  if (!DefCol(Z1, Z_Column, units.Out_Z_Units, true, true)) return false;
  // A G column with a length unit converts like Z; one without units reads as it is.
  DefCol(G1, G_Column, units.Out_Z_Units, false, true);
  spatial_filter = std::make_unique<TSpatial_Filter>();
  Particles.Initialize(XYZG_Particles);
  // Searches the points accepted so far, so it is created once Particles has been initialized for
  // this run.
  loaded_points = std::make_unique<TParticle_Proximity>(Particles, Duplicate_Distance);
  Zero_Counters();
  if (show_report) error_file.Open();
  // An interval below 1 (a setting never stored reads as 0) means no
  // decimation; counted as it stands it would keep the first row alone.
  decimation_interval = std::max(decimation_interval, 1);
  // Starting one short of the interval keeps the first row that passes. With an interval of 3 the
  // counter starts at 2, and the passing rows 1, 4, 7 and so on are kept.
  decimation_counter = decimation_interval - 1;
  const bool completed = TDataGator::Process();
  if (completed) Finalize();
  return completed;
}

void TXYZG_Extract::Process_Row() {
  const double x = XY.X, y = XY.Y, z = Z1.Value;
  double g = G1.Value;
  // The order of the tests matters. A row rejected by the spatial filter, the value rules or the
  // duplicate check returns before the counter moves, so decimation counts passing rows only.
  if (spatial_filter->Is_Spatially_Filtered(x, y, z)) return;
  if (!Apply_Value_Rules(g)) return;
  // Only points already added are compared, so a row dropped by decimation cannot make a later one
  // a duplicate.
  if (spatial_filter->active && remove_duplicates && loaded_points->Has_Point_Near(x, y, z)) {
    ++duplicates;
    if (show_report) error_file.Write_Line(Duplicate_Point_Warning(x, y, z));
    return;
  }
  if (++decimation_counter != decimation_interval) return;
  decimation_counter = 0;
  Particles.Add_XYZG(Data_Row(), x, y, z, g);
}

void TXYZG_Extract::Finalize() {
  // A summary needs at least two points; with fewer, none is written even if a report was asked
  // for.
  if (show_report && Particles.Population > 1) {
    error_file.Close();
    TExtraction_Summary summary;
    summary.Title = "Data Extraction Summary";
    summary.Spatial_Filter = spatial_filter.get();
    summary.Setting_Lines = Setting_Lines();
    summary.Particles = &Particles;
    summary.Removal_Lines = Removal_Lines();
    summary.Warnings_File = error_file.File_Name();
    Write_Extraction_Summary(summary, "");
  }
  // Released only after the summary has been written, because the summary holds a plain pointer to
  // the filter.
  spatial_filter.reset();
  TDataGator::Finalize();
}

bool Extract_XYZG_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column,
                            std::int32_t G_Column, const TXYZG_Rules& rules, std::int32_t Minimum_Points,
                            bool Check_ProDim, TParticles& Particles) {
  TXYZG_Extract tool(undefined_command, false, Main_Window_Datasheet());
  tool.X_Column = X_Column;
  tool.Y_Column = Y_Column;
  tool.Z_Column = Z_Column;
  tool.G_Column = G_Column;
  // The cast selects the tool's rules part, so all rules are copied at once and the columns set
  // above stay as they are.
  static_cast<TXYZG_Rules&>(tool) = rules;
  // A run that did not complete leaves the caller's Particles untouched, whereas
  // Extract_XYZ_Particles passes on what was gathered.
  if (!tool.Process()) return false;
  Particles.Take_Particles(std::move(tool.Particles));
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

bool Extract_XYZG_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column,
                            std::int32_t G_Column, bool remove_duplicates, bool filter_g, bool discard_lows,
                            double discard_lows_cutoff, bool discard_highs, double discard_highs_cutoff,
                            bool replace_lows, double replace_lows_cutoff, double replace_lows_replacement,
                            bool replace_highs, double replace_highs_cutoff, double replace_highs_replacement,
                            std::int32_t decimation_interval, bool show_report, std::int32_t Minimum_Points,
                            bool Check_ProDim, TParticles& Particles) {
  // Packs the separate settings into one rules record and forwards them. Booleans and numbers
  // convert into each other silently, so a swapped argument would still compile; keep the order in
  // step with Make_XYZG_Rules.
  return Extract_XYZG_Particles(
      X_Column, Y_Column, Z_Column, G_Column,
      Make_XYZG_Rules(remove_duplicates, filter_g, discard_lows, discard_lows_cutoff, discard_highs,
                      discard_highs_cutoff, replace_lows, replace_lows_cutoff, replace_lows_replacement, replace_highs,
                      replace_highs_cutoff, replace_highs_replacement, decimation_interval, show_report),
      Minimum_Points, Check_ProDim, Particles);
}
