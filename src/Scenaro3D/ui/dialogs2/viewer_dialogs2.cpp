/*
 * Hands four dialog functions to the setters through which the viewer code reaches them.
 */
#include "Scenaro3D/ui/dialogs2/viewer_dialogs2.h"

#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/dialogs2/frame_labels_form.h"
#include "Scenaro3D/ui/dialogs2/avi_options_dialog.h"
#include "Scenaro3D/ui/dialogs2/print_quality_dialog.h"
#include "Scenaro3D/ui/dialogs2/pick_color_form.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/iso_animation.h"

// No dialog opens here; only function addresses are passed on, so this must run before a hook is
// first used.
void Install_3D_Viewer_Small_Dialogs() {
  Set_AVI_Options_Dialog(&Execute_AVI_Options);
  Set_Print_Quality_Dialog(&Execute_Print_Quality);
  Set_Frame_Labels_Editor(&Edit_Morph_Frame_Labels);
  Set_Scene_Pick_Color(&Pick_Color_From_Image);
}
