#include "options/ui/option_frames_install.h"

#include "commands/menu_value_nodes.h"
#include "commands/option_node_dialogs.h"
#include "commands/special_menu_node.h"
#include "core/service_slots.h"
#include "options/ascii_codes.h"
#include "options/ui/ascii_table_form.h"
#include "options/ui/bh_name_fields_dialog.h"
#include "options/ui/borehole_map_form.h"
#include "options/ui/cage_options_form.h"
#include "options/ui/callout_form.h"
#include "options/ui/cell_map_form.h"
#include "options/ui/color_scheme_frame.h"
#include "options/ui/font_dialogs.h"
#include "options/ui/g_filter_ops_form.h"
#include "options/ui/grid_algor.h"
#include "options/ui/layer_picker_form.h"
#include "options/ui/map_border_form.h"
#include "options/ui/master_form.h"
#include "options/ui/prosec_ops_form.h"
#include "options/ui/rules_frame.h"
#include "options/ui/striplog_designer_frame.h"
#include "options/ui/solid_algor.h"
#include "options/ui/rad_lab_form.h"
#include "options/ui/resampling_ops_form.h"
#include "options/ui/rose_ops_form.h"
#include "options/ui/surf_ops_form.h"
#include "options/ui/surface_profile_form.h"
#include "options/ui/sym_ops_form.h"
#include "options/ui/tern_ops_form.h"
#include "plot2d/ui/plot_dialog_services.h"

namespace {

const bool gridding_options_slot = Register_Window_Slot(
    "Gridding_Options_Dialog", [] { return Special_Options_Form_Registered("GRIDDING_OPTIONS"); });
const bool solid_modeling_options_slot = Register_Window_Slot(
    "Solid_Modeling_Options_Dialog", [] { return Special_Options_Form_Registered("SOLID_MODELING_OPTIONS"); });
const bool map_border_slot =
    Register_Window_Slot("Map_Border_Dialog", [] { return Special_Options_Form_Registered("MAP_BORDER"); });
const bool master_form_slot =
    Register_Window_Slot("Master_Option_Form", [] { return Special_Options_Form_Registered("MASTER_FORM"); });

}  // namespace

void Install_Option_Frames() {
  (void)gridding_options_slot;
  (void)master_form_slot;
  (void)solid_modeling_options_slot;
  (void)map_border_slot;
  Install_Gridding_Options_Dialog();
  Install_Solid_Modeling_Options_Dialog();
  Install_Map_Border_Dialog();
  Install_Rules_Frame();
  Install_Log_Designers();
  Install_Master_Form();
  Install_Surface_Options_Dialog();
  Install_Resampling_Options_Dialogs();
  Install_Radial_Label_Options_Dialog();
  Install_Symbol_Options_Dialog();
  Install_Cage_Options_Dialog();
  Install_Borehole_Map_Options_Dialog();
  Install_Rose_Diagram_Options_Dialog();
  Install_G_Filter_Options_Dialog();
  Install_Callout_Options_Dialog();
  Install_Cell_Map_Options_Dialog();
  Install_Ternary_Options_Dialog();
  Install_Surface_Profile_Options_Dialog();
  Install_Perimeter_Annotation_Options_Dialog();
  // The small editors of option nodes and dialogs.
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  dialogs.Edit_Font_2D = [](std::string& font_text) { Edit_Font_2D(font_text); };
  dialogs.Edit_Font_3D = [](std::string& font_text) { Edit_Font_3D(font_text); };
  dialogs.Get_Borehole_Name_Fields = &Get_Borehole_Name_Fields;
  dialogs.Pick_Ascii_Character = &Pick_Ascii_Character;
  dialogs.Set_Location_Sort_Fields = &Set_Location_Sort_Fields;
  Set_Ascii_Code_Name(&Ascii_Code_Description);
  // The colour-scheme dialog of the 2D plot's colour legends (the scheme
  // without shading) and colour fills (with it).
  Set_Color_Scheme_Dialog([](TColorSchemeValues& values) {
    return Edit_Color_Scheme(values.scheme, values.min_color, values.max_color, values.mmm_min_color,
                             values.mmm_mid_color, values.mmm_max_color, values.true_color, values.false_color,
                             values.cycles, values.table_name, values.shaded_relief, values.illumination_angle,
                             values.illumination, !values.shading);
  });
  // The unit picker of the polygon dialog: a unit gives its fill pattern.
  Set_Unit_Picker([](TUnitKind kind, std::string& name, pattern_rec& pattern) {
    switch (kind) {
      case TUnitKind::Stratigraphy: return Pick_Stratigraphy_Unit(name, pattern);
      case TUnitKind::Lithology: return Pick_Lithology_Unit(name, pattern);
      case TUnitKind::Aquifers: return Pick_Aquifer_Unit(name, pattern);
    }
    return false;
  });
}
