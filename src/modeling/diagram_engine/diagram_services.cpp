#include "modeling/diagram_engine/diagram_services.h"

#include "core/service_slots.h"
#include "core/zardoz.h"

namespace {
TFault_Plotter_Maker fault_plotter_maker = nullptr;
TColorFill_Loader colorfill_loader = nullptr;
[[maybe_unused]] const bool fault_plotter_maker_slot =
    Register_Batch_Slot("Fault_Plotter_Maker", [] { return fault_plotter_maker != nullptr; });
[[maybe_unused]] const bool colorfill_globals_loader_slot = Register_Service_Slot(
    {"ColorFill_Globals_Loader", true, [] { return colorfill_loader != nullptr; }, "the colour fill of the 3D scenes"});
}  // namespace

void Set_Fault_Plotter_Maker(TFault_Plotter_Maker maker) { fault_plotter_maker = maker; }

std::unique_ptr<TSection_Fault_Plotter> Make_Fault_Plotter() {
  if (fault_plotter_maker) return fault_plotter_maker();
  Zardoz_Show_Line("Faults on sections are not available yet; the page is drawn without them.");
  return nullptr;
}

void Set_ColorFill_Globals_Loader(TColorFill_Loader loader) { colorfill_loader = loader; }

void Load_ColorFill_Globals() {
  if (colorfill_loader)
    colorfill_loader();
  else
    Zardoz_Log_Line("The 3D colour-fill settings are not available yet.");
}
