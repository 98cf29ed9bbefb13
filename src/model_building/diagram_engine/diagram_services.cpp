/*
 * Keeps one process-wide function pointer for making fault plotters, so a diagram engine asking
 * for one gets the installed maker's result or, while no maker is set, a progress line and null.
 */
#include "model_building/diagram_engine/diagram_services.h"

#include "core/service_slots.h"
#include "core/zardoz.h"

namespace {
TFault_Plotter_Maker fault_plotter_maker = nullptr;
[[maybe_unused]] const bool fault_plotter_maker_slot =
    Register_Batch_Slot("Fault_Plotter_Maker", [] { return fault_plotter_maker != nullptr; });
}  // namespace

void Set_Fault_Plotter_Maker(TFault_Plotter_Maker maker) { fault_plotter_maker = maker; }

std::unique_ptr<TSection_Fault_Plotter> Make_Fault_Plotter() {
  if (fault_plotter_maker) return fault_plotter_maker();
  Zardoz_Show_Line("Faults on sections are not available yet; the page is drawn without them.");
  return nullptr;
}

