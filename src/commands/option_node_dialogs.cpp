/*
 * Keeps one shared set of dialog hooks and, during static initialization, registers each hook by
 * name as a member slot reached through the same accessor that the nodes call.
 */
#include "commands/option_node_dialogs.h"

#include "commands/command_services.h"
#include "core/service_slots.h"
#include "core/zardoz.h"

TOptionNodeDialogs& Option_Node_Dialogs() {
  // Built on the first call, so it is ready even for a caller that runs while another source file
  // is still initializing its statics.
  static TOptionNodeDialogs dialogs;
  return dialogs;
}

namespace {

[[maybe_unused]] const bool dialog_slots = [] {
  using D = TOptionNodeDialogs;
  // M is deduced from the member pointer, so one lambda serves hooks of different signatures.
  auto slot = []<class M>(const char* name, M D::*member, const char* awaiting = "") {
    Register_Member_Slot(std::string("Option_Node_Dialogs.") + name, false, &Option_Node_Dialogs, member, awaiting);
  };
  slot("Pick_From_List_File_Dialog", &D::Pick_From_List_File_Dialog);
  slot("Edit_Misc_Table_Dialog", &D::Edit_Misc_Table_Dialog);
  slot("Pick_Track_Name_Dialog", &D::Pick_Track_Name_Dialog);
  slot("Show_Fk_Editor_And_Pick", &D::Show_Fk_Editor_And_Pick);
  slot("Edit_Type_Table", &D::Edit_Type_Table);
  slot("Edit_Font_2D", &D::Edit_Font_2D);
  slot("Edit_Font_3D", &D::Edit_Font_3D);
  slot("Get_Borehole_Name_Fields", &D::Get_Borehole_Name_Fields);
  slot("Pick_Ascii_Character", &D::Pick_Ascii_Character);
  slot("Set_Location_Sort_Fields", &D::Set_Location_Sort_Fields);
  slot("Choose_Borehole", &D::Choose_Borehole);
  slot("Screen_Font_Names", &D::Screen_Font_Names);
  return true;
}();

}  // namespace

void Report_Dialog_Not_Available(const std::string& what) { Zardoz_Error(Not_Available_Text(what)); }
