/*
 * Runs three datasheet commands on grid and block-model files: statistics, a value filter and zone
 * grids. In each, Process sets up the columns and starts the base class's row run, which feeds
 * Process_Row. Statistics and zone grids do their file work row by row. The filter only gathers
 * its table from the rows and changes the model in Finalize, since a node may need any of the
 * ranges.
 */
#include "tools/models/model_file_tools.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "grid_formats/grid_export.h"
#include "modeling/block/block_stats.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_columns.h"
#include "modeling/gridding/grid_statistics.h"
#include "platform/text_lines.h"

// --- Grid and block-model statistics -------------------------------------------------

namespace {

// A listed file that is not a grid or a model after all (a damaged file, a
// file of another program under the extension) leaves its row empty, and
// the next file is read: the reason is shown, the list goes on. A cancel
// still stops the list.
template <typename Compute>
bool stats_computed(Compute compute) {
  try {
    return compute();
  } catch (const EZardozAbort&) {
    // Handlers are tried in order, so this one stands first: a cancel leaves here before it could
    // be taken for a bad file.
    throw;
  } catch (const EOvError& failure) {
    Zardoz_Error(failure.what());
    return false;
  }
}

}  // namespace

TGU_Grid_And_Block_Stats::TGU_Grid_And_Block_Stats(TSuperGrid& datasheet, const TGridBlockStatsOptions& options)
    : TDataGator(grid_and_block_stats_command, false, datasheet), m_options(options) {}

bool TGU_Grid_And_Block_Stats::Process() {
  Zardoz_Show_Line("Reading list of models ...");
  if (!DefCol(File_Name, m_options.File_Column, true)) return false;
  // The results go into columns 3 to 5 counted from 0, so six columns must exist; a wider sheet
  // keeps its width.
  if (GatorGrid.ColCount() <= 5) GatorGrid.Set_ColCount(6);
  GatorGrid.Set_Cells(3, 0, "Mean");
  GatorGrid.Set_Cells(4, 0, "Volume");
  GatorGrid.Set_Cells(5, 0, "Sum");
  const bool processed = TDataGator::Process();
  GatorGrid.Optimize();
  if (processed) Finalize();
  return processed;
}

void TGU_Grid_And_Block_Stats::Process_Row() {
  const std::string& file = File_Name.Value;
  Zardoz_Show_Line("Reading " + file + " ...");
  // A file named with a lower-case extension is still a grid or a model.
  std::string extension = std::filesystem::path(file).extension().string();
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char can hold for non-ASCII letters.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  double mean = 0, volume = 0, sum = 0;
  bool computed = false;
  if (extension == ".OVGRD") {
    TGrid_Stats stats;
    stats.File_Name = file;
    computed = stats_computed([&stats] { return stats.Compute_Stats_From_File(); });
    mean = stats.Node_Stats.Mean;
    volume = stats.volume;
    sum = stats.Node_Stats.Sum;
  } else if (extension == ".OVMOD") {
    TBlock_Stats stats;
    stats.File_Name = file;
    computed = stats_computed([&stats] { return stats.Compute_Stats_From_File(); });
    mean = stats.mean;
    // For a block model the Volume column takes the non-zero volume, while a grid gives its
    // `volume`.
    volume = stats.non_zero_volume;
    sum = stats.Sum;
  } else {
    Zardoz_Error("Unrecognized file extension: " + extension);
    // Returns before any cell is written, so columns 3 to 5 of this row keep what they held.
    return;
  }
  const std::int32_t d = m_options.Decimals;
  // A file that failed gets empty cells, so the zeros set above never pass for statistics and
  // results of an earlier run are cleared.
  GatorGrid.Set_Cells(3, GatorRow, computed ? Real_To_Text(d, mean) : "");
  GatorGrid.Set_Cells(4, GatorRow, computed ? Real_To_Text(d, volume) : "");
  GatorGrid.Set_Cells(5, GatorRow, computed ? Real_To_Text(d, sum) : "");
}

// --- Table-based block-model filter ----------------------------------------------------

double Table_Filtered_Value(const std::vector<TFilter>& filters, double v, double unfiltered) {
  // Both ends belong to the range and the first match wins: with 0 to 5 giving 1 and 5 to 10
  // giving 2, a value of 5 becomes 1. Swapping the two rows would make it 2.
  for (const TFilter& f : filters)
    if (f.Min <= v && v <= f.Max) return f.Replacement;
  return unfiltered;
}

TGU_Solid_Table_Filter::TGU_Solid_Table_Filter(TSuperGrid& datasheet, const TTableFilterOptions& options)
    : TDataGator(solid_table_filter_command, false, datasheet), m_options(options) {}

bool TGU_Solid_Table_Filter::Process() {
  const TTableFilterOptions& o = m_options;
  if (!DefCol(Min, o.Min_Column, Units_Undefined, false, true)) return false;
  if (!DefCol(Max, o.Max_Column, Units_Undefined, false, true)) return false;
  if (!DefCol(Replacement, o.Replacement_Column, Units_Undefined, false, true)) return false;
  List.clear();
  // Cleared before the run, so that a stop on the way cannot report the success of an earlier run.
  Saved = false;
  if (!TDataGator::Process()) return false;
  Finalize();
  // Finalize returns nothing, so its outcome comes back through Saved.
  return Saved;
}

// Rows are kept in datasheet order, which decides between overlapping ranges.
void TGU_Solid_Table_Filter::Process_Row() { List.push_back({Min.Value, Max.Value, Replacement.Value}); }

void TGU_Solid_Table_Filter::Finalize() {
  const TTableFilterOptions& o = m_options;
  TSolid model;
  std::string name = o.Input_Name;
  // A model that does not load leaves Saved false, and the base class's Finalize below still runs.
  if (model.Load_Model(name, false)) {
    Zardoz_Show_Line("Applying table-based filter ...");
    Zardoz_Clear();
    bool cancelled = false;
    for (std::int32_t z = 0; z < model.Z_Nodes && !cancelled; ++z) {
      Zardoz_Progress(z, model.Z_Nodes);
      for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
        for (std::int32_t x = 0; x < model.X_Nodes; ++x) {
          const double v = model.node(x, y, z);
          // A node of 7 outside the ranges stays 7, or becomes Default_Value when unfiltered nodes
          // are changed. The new value depends on this node's old one alone, so the model can be
          // rewritten in place.
          const double unfiltered = o.Change_Unfiltered_Nodes ? o.Default_Value : v;
          model.Save_Node(x, y, z, static_cast<float>(Table_Filtered_Value(List, v, unfiltered)));
        }
      // The cancel flag is read once per level, so a level that was begun is finished before the
      // loop ends.
      cancelled = Zardoz_Cancelled;
    }
    // A model filtered only part of the way is not the user's model.
    if (cancelled)
      Zardoz_Show_Aborted();
    else
      Saved = model.save_model(o.Output_Name);
  }
  TDataGator::Finalize();
}

// --- Block model to zone grids ----------------------------------------------------------

TSolid_To_Zones::TSolid_To_Zones(TSuperGrid& datasheet, const TSolidToZonesOptions& options)
    : TDataGator(solid2zones_command, false, datasheet), m_options(options) {}

bool TSolid_To_Zones::Process() {
  const TSolidToZonesOptions& o = m_options;
  Zardoz_Show_Line("Processing ...");
  // Reset ahead of the column checks, so a run that fails there reports 0 grids.
  Grids_Written = 0;
  if (!DefCol(Superface, o.Superface_Column, true)) return false;
  if (!DefCol(Subface, o.Subface_Column, true)) return false;
  if (!DefCol(Grid_Output, o.Grid_Output_Column, true)) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TSolid_To_Zones::Process_Row() {
  const TSolidToZonesOptions& o = m_options;
  // The row's name is trimmed, as blanks around it would become part of the path. No extension is
  // added here.
  const std::string grid_name = Output_Path + Trim_Text(Grid_Output.Value);
  if (!Solid_To_Grid_Between_Surfaces(o.Input_Model, grid_name, true, o.Conversion_Type, Subface.Value, true,
                                      Superface.Value))
    return;
  // Counted before the shapefile step: a grid whose shapefile fails has still been written.
  ++Grids_Written;
  if (!o.Create_Shape_Files) return;
  // The shapefile sits beside the grid under the same name: "zone1.ovgrd" gives "zone1.shp".
  const std::string shape_name = std::filesystem::path(grid_name).replace_extension(".shp").string();
  // The exporter opens the grid by name, so the conversion above must have written it first.
  TGrid_Export exporter(grid_name, o.Null_Replace, o.Null_Value);
  if (!exporter.Open_Input_File()) {
    Zardoz_Error("Unable to open \"" + grid_name + "\".");
    return;
  }
  exporter.export_grid_to_shape(shape_name, o.Elevation);
}
