/*
 * Keeps one maker function for each of two optional frames; a later registration replaces the
 * earlier one, and a maker not yet registered reads as empty.
 */
#include "shell/ui/hosted_pages.h"

namespace {

TBoreholeManagerFactory borehole_manager_factory;
TOutputInfoFactory output_info_factory;

}  // namespace

void Register_Borehole_Manager_Frame(TBoreholeManagerFactory factory) { borehole_manager_factory = std::move(factory); }
void Register_Output_Info_Frame(TOutputInfoFactory factory) { output_info_factory = std::move(factory); }
const TBoreholeManagerFactory& Borehole_Manager_Factory() { return borehole_manager_factory; }
const TOutputInfoFactory& Output_Info_Factory() { return output_info_factory; }
