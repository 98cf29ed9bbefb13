/*
 * Holds the one shared table of shell hooks and registers each hook by name during static
 * initialisation. Only the connection test is filled in here.
 */
#include "shell/shell_services.h"

#include "core/service_slots.h"
#include "platform/network/download.h"

TShellServices& Shell_Services() {
  // Built on first call, so the registration below and other static initialisers can use it
  // whatever order they run in.
  static TShellServices services = [] {
    TShellServices made;
    made.Is_Internet_Connected = &Is_Internet_Connected;
    return made;
  }();
  return services;
}

namespace {

[[maybe_unused]] const bool shell_service_slots = [] {
  using S = TShellServices;
  auto slot = []<class M>(const char* name, bool batch, M S::*member) {
    Register_Member_Slot(std::string("Shell_Services.") + name, batch, &Shell_Services, member);
  };
  slot("Is_Internet_Connected", true, &S::Is_Internet_Connected);
  slot("Lookup_Table_List", false, &S::Lookup_Table_List);
  slot("Edit_Misc_Table", false, &S::Edit_Misc_Table);
  slot("Delete_Misc_Table", false, &S::Delete_Misc_Table);
  slot("Rename_Misc_Table", false, &S::Rename_Misc_Table);
  slot("Edit_System_Table", false, &S::Edit_System_Table);
  slot("Edit_Type_Table", false, &S::Edit_Type_Table);
  slot("Edit_Track_Names", false, &S::Edit_Track_Names);
  return true;
}();

}  // namespace
