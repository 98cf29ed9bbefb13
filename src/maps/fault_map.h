#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/map_layer_options.h"
#include "plot2d/map_border_settings.h"

class g_object;
class S2D_Object;
class TGPrime;
class TFaults;

// Fault segments drawn as lines on the layer "Faults" of a map: those of
// the project's fault table or those stored in a grid file, in the options'
// line type.
class TFault_Map {
 public:
  explicit TFault_Map(const TFault_Map_Options& options);

  std::string Grid_Name;
  std::string Table_Name;
  LType fault_ltype{};
  std::optional<TMapBorderSettings> border;

  // Draws every row of the fault table and, when a border is given, the
  // map border on "Border". False (after an error message) when the table
  // is not in the project.
  bool Create_From_Table(g_object& AnR2D);
  // Draws the fault list of the grid Grid_Name; false, silently, when the
  // grid cannot be read or holds no faults.
  bool Create_From_Grid(TGPrime& AnR2D);
};

// Marks on a section or profile panel where its map trace crosses a fault
// of the fault table: a vertical line over the fault extent and V-shaped
// ticks at its top and bottom, as the options ask, on the "Default" layer.
class TFaultPlotObject {
 public:
  TFaultPlotObject();
  ~TFaultPlotObject();
  TFaultPlotObject(const TFaultPlotObject&) = delete;
  TFaultPlotObject& operator=(const TFaultPlotObject&) = delete;

  TGPrime* Diagram = nullptr;
  LType fault_line_type{};
  bool plot_fault_line = false;
  bool plot_upper_fault_mark = false;
  bool plot_lower_fault_mark = false;
  double z_min = 0, z_max = 0;
  double tick_width = 0;

  // Takes the options and opens the fault table; false (after an error
  // message) when the table is not in the project: the section is then
  // drawn without faults.
  bool Initialize(TGPrime& User_Diagram, const TSection_Fault_Options& options);
  // Marks the faults crossing the panel whose map trace runs from
  // (x1_global, y1_global) to (x2_global, y2_global); the panel's distance
  // axis starts at x_min_local at the first end. x_max_local is not used.
  void Plot_Verticals(double x1_global, double y1_global, double x2_global, double y2_global, double x_min_local,
                      double x_max_local);

 private:
  std::unique_ptr<TFaults> Faults;
};

// What the fault-map command runs: a new unnamed map document of the
// options' fault table, or nothing (the document is discarded) when the
// table is missing.
std::unique_ptr<S2D_Object> Fault_Map_From_Table(const TFault_Map_Options& options);
