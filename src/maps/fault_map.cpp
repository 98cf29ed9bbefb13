/*
 * Draws fault segments in plan on a map, and marks on a section where its trace crosses them. The
 * map side reads either the fault table or a loaded grid and finishes in one call. The section
 * side is split: Initialize stores the settings and opens the table, then Plot_Verticals walks
 * that open table for each panel.
 */
#include "maps/fault_map.h"

#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "modeling/grid/grd.h"
#include "plot2d/g_object.h"
#include "plot2d/s2d_object.h"

namespace {

// Callers take the address of the result, so a null dm must end in an exception here rather than
// be dereferenced.
TDbConnection& project_connection_fault_map() {
  if (!dm) throw EOvError("The project database is not available yet: fault tables cannot be read.");
  return dm->ADOConnection1;
}

void missing_table(const std::string& name) { Zardoz_Error("The fault table [" + name + "] does not exist."); }

}  // namespace

TFault_Map::TFault_Map(const TFault_Map_Options& options)
    : Table_Name(options.table_name), fault_ltype(options.fault_ltype), border(options.border) {}

bool TFault_Map::Create_From_Table(g_object& AnR2D) {
  Zardoz_Show_Line("Opening the fault table [" + Table_Name + "]...");
  if (!Misc_Table_Exists(Table_Name, mttFaults)) {
    missing_table(Table_Name);
    return false;
  }
  Zardoz_Show_Line("Creating fault map ...");
  {
    // The table object lives only in this block, so it is destroyed before the border is drawn.
    TFaults table;
    table.Load(Table_Name, &project_connection_fault_map());
    table.Open();
    TClientDataSet& rows = *table.Dataset();
    const std::int64_t layer = AnR2D.Layer_Number("Faults");
    Zardoz_Show_Line("Reading faults ...");
    const TField &x1 = rows.FieldByName("X1"), &y1 = rows.FieldByName("Y1"), &x2 = rows.FieldByName("X2"),
                 &y2 = rows.FieldByName("Y2");
    for (rows.First(); !rows.Eof(); rows.Next())
      AnR2D.Save_Line(layer, fault_ltype, x1.AsFloat(), y1.AsFloat(), x2.AsFloat(), y2.AsFloat(), true);
  }
  Zardoz_Show_Line("Finished plotting faults ...");
  // Comes after the faults because a border framed on the map's extent as drawn so far has to take
  // them in.
  if (border) AnR2D.save_perimeter_annotation("Border", *border);
  Zardoz_Close();
  return true;
}

bool TFault_Map::Create_From_Grid(TGPrime& AnR2D) {
  TGrd grid;
  // Load gets a copy, so Grid_Name keeps its value whatever happens to the argument.
  std::string name = Grid_Name;
  if (!grid.Load(name, "") || grid.faults.empty()) return false;
  Zardoz_Show_Line("Generating fault map ...");
  const std::int64_t layer = AnR2D.Layer_Number("Faults");
  for (const xy_line_type& fault : grid.faults)
    AnR2D.Save_Line(layer, fault_ltype, fault.x1, fault.y1, fault.x2, fault.y2, true);
  return true;
}

// Defined here, where TFaults is a complete type; the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
TFaultPlotObject::TFaultPlotObject() = default;
TFaultPlotObject::~TFaultPlotObject() = default;

bool TFaultPlotObject::Initialize(TGPrime& User_Diagram, const TSection_Fault_Options& options) {
  // Kept as a plain pointer without ownership: the diagram must outlive the later Plot_Verticals
  // calls.
  Diagram = &User_Diagram;
  const std::string& name = options.table_name;
  fault_line_type = options.fault_ltype;
  plot_fault_line = options.plot_fault_line;
  plot_upper_fault_mark = options.plot_upper_fault_mark;
  plot_lower_fault_mark = options.plot_lower_fault_mark;
  // Half the width of a V mark, and also its height: a project size of 10000 gives 50.
  tick_width = 0.005 * Diagram_Project_Size_2D();
  switch (options.dimension_method) {
    case 0:
      Diagram_Project_Z(z_min, z_max);
      break;
    case 1:
      z_min = options.z_min;
      z_max = options.z_max;
      break;
    default:
      z_min = z_max = -1E27;
      break;
  }
  if (!Misc_Table_Exists(name, mttFaults)) {
    missing_table(name);
    return false;
  }
  Zardoz_Show_Line("Opening fault table [" + name + "]...");
  Faults = std::make_unique<TFaults>();
  Faults->Load(name, &project_connection_fault_map());
  Faults->Open();
  return true;
}

void TFaultPlotObject::Plot_Verticals(double x1_global, double y1_global, double x2_global, double y2_global,
                                      double x_min_local, double /*x_max_local*/) {
  if (!Faults || !Diagram) return;
  TClientDataSet& rows = *Faults->Dataset();
  const TField &x1 = rows.FieldByName("X1"), &y1 = rows.FieldByName("Y1"), &x2 = rows.FieldByName("X2"),
               &y2 = rows.FieldByName("Y2");
  const double t = tick_width;
  // Starting from the first row on each call lets one Initialize serve many panels.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    double cx = 0, cy = 0;
    if (!Segment_Intersection(cx, cy, x1.AsFloat(), y1.AsFloat(), x2.AsFloat(), y2.AsFloat(), x1_global, y1_global,
                              x2_global, y2_global))
      continue;
    // Distance along the trace from its first end. With a trace from (100, 200) to (400, 600), a
    // crossing at (160, 280) and x_min_local 500, hypot(60, 80) is 100 and x is 600.
    const double x = x_min_local + std::hypot(cx - x1_global, cy - y1_global);
    if (plot_fault_line) Diagram->Save_Line(0, fault_line_type, x, z_min, x, z_max, true);
    // The V stands above the range with its point on z_max: for x 600, z_max 1000 and t 50,
    // strokes run from (550, 1050) and (650, 1050) to (600, 1000). The lower mark mirrors this
    // below z_min.
    if (plot_upper_fault_mark) {
      Diagram->Save_Line(0, fault_line_type, x - t, z_max + t, x, z_max, true);
      Diagram->Save_Line(0, fault_line_type, x + t, z_max + t, x, z_max, true);
    }
    if (plot_lower_fault_mark) {
      Diagram->Save_Line(0, fault_line_type, x - t, z_min - t, x, z_min, true);
      Diagram->Save_Line(0, fault_line_type, x + t, z_min - t, x, z_min, true);
    }
  }
}

std::unique_ptr<S2D_Object> Fault_Map_From_Table(const TFault_Map_Options& options) {
  TFault_Map fault_map(options);
  auto document = std::make_unique<S2D_Object>(scMap, true, "");
  if (!fault_map.Create_From_Table(*document)) return nullptr;
  return document;
}
