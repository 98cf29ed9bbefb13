/*
 * Keeps a single table of hooks that starts empty and is handed out by reference, so a hook set by
 * one caller is seen by the next. While static objects are initialised, a lambda also registers
 * the hooks by name with the service slots.
 */
#include "datasheet_tools/engine/datasheet_engine_services.h"

#include "core/service_slots.h"

TDatasheet_Engine_Services& Datasheet_Engine_Services() {
  // Built on the first call, so another file's static initialiser may fill a hook whatever order
  // the files initialise in.
  static TDatasheet_Engine_Services services;
  return services;
}

namespace {

// Every hook with the face that must fill it. Add_Optional_Location_Fields
// is not listed: it stays empty while no Borehole Manager is open.
[[maybe_unused]] const bool datasheet_engine_slots = [] {
  using S = TDatasheet_Engine_Services;
  // M is deduced from the member pointer, so one lambda serves hooks of differing signatures.
  auto slot = []<class M>(const char* name, bool batch, M S::*member) {
    Register_Member_Slot(std::string("Datasheet_Engine_Services.") + name, batch, &Datasheet_Engine_Services, member);
  };
  constexpr bool batch = true, window = false;
  // Name and member are written separately and the compiler doesn't compare them: change both
  // together.
  slot("Show_Ado_Datasheet_Import", batch, &S::Show_Ado_Datasheet_Import);
  slot("Show_Dbf_Import", batch, &S::Show_Dbf_Import);
  slot("Show_Dbf_Export", batch, &S::Show_Dbf_Export);
  slot("Run_Datasheet_Conversion", batch, &S::Run_Datasheet_Conversion);
  slot("Import_Geonics_EM38_File", batch, &S::Import_Geonics_EM38_File);
  slot("Import_Gsm19_File", batch, &S::Import_Gsm19_File);
  slot("Import_Modpath_File", batch, &S::Import_Modpath_File);
  slot("Import_Neic_File", batch, &S::Import_Neic_File);
  slot("Import_Seg_P1_File", batch, &S::Import_Seg_P1_File);
  slot("Las_To_Grid", batch, &S::Las_To_Grid);
  slot("Show_Shapefile_Import", batch, &S::Show_Shapefile_Import);
  slot("Import_Delimited_Text", batch, &S::Import_Delimited_Text);
  slot("Export_Datasheet_Text", batch, &S::Export_Datasheet_Text);
  slot("Export_Datasheet_Excel", batch, &S::Export_Datasheet_Excel);
  slot("Import_Datasheet_Excel", batch, &S::Import_Datasheet_Excel);
  slot("Show_Datasheet_Print_Dialog", batch, &S::Show_Datasheet_Print_Dialog);
  slot("Show_Output_Dimensions_For_Scan", window, &S::Show_Output_Dimensions_For_Scan);
  slot("Map_Datasheet_Fields_To_Location", window, &S::Map_Datasheet_Fields_To_Location);
  // The value only gives the constant an initialiser, which is what makes the registrations run.
  return true;
}();

}  // namespace
