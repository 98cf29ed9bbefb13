#include "commands/ui/hosted_pages.h"

#include "core/service_slots.h"

namespace {

TBoreholeManagerFactory borehole_manager_factory;
TOutputInfoFactory output_info_factory;

[[maybe_unused]] const bool hosted_page_slots =
    Register_Window_Slot("Borehole_Manager_Frame", [] { return static_cast<bool>(borehole_manager_factory); }) &&
    Register_Window_Slot("Output_Info_Frame", [] { return static_cast<bool>(output_info_factory); });

}  // namespace

void Register_Borehole_Manager_Frame(TBoreholeManagerFactory factory) { borehole_manager_factory = std::move(factory); }
void Register_Output_Info_Frame(TOutputInfoFactory factory) { output_info_factory = std::move(factory); }
const TBoreholeManagerFactory& Borehole_Manager_Factory() { return borehole_manager_factory; }
const TOutputInfoFactory& Output_Info_Factory() { return output_info_factory; }
