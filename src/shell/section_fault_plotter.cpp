/*
 * Wraps the map subsystem's TFaultPlotObject in the interface the diagram engines call, passing
 * arguments through unchanged. Installing registers a maker function, not a plotter, so each call
 * of it builds a new adapter that the caller owns.
 */
#include "shell/section_fault_plotter.h"

#include <memory>

#include "maps/fault_map.h"
#include "model_building/diagram_engine/diagram_services.h"
#include "plot2d/s2d_object.h"

namespace {

// The diagram engines see faults through their own small interface; the
// drawing itself is the map subsystem's.
class TMap_Section_Fault_Plotter final : public TSection_Fault_Plotter {
 public:
  bool Initialize(S2D_Object& document, const TSection_Fault_Options& options) override {
    return plotter.Initialize(document, options);
  }
  void Plot_Verticals(double x1_global, double y1_global, double x2_global, double y2_global, double x_min_local,
                      double x_max_local) override {
    plotter.Plot_Verticals(x1_global, y1_global, x2_global, y2_global, x_min_local, x_max_local);
  }

 private:
  // Held by value, so whatever Initialize sets up stays with this adapter for its later
  // Plot_Verticals calls.
  TFaultPlotObject plotter;
};

std::unique_ptr<TSection_Fault_Plotter> make_plotter() { return std::make_unique<TMap_Section_Fault_Plotter>(); }

}  // namespace

void Install_Section_Fault_Plotter() { Set_Fault_Plotter_Maker(&make_plotter); }
