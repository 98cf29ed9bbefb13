#include "shell/program/viewer_agl_import.h"

#include "Scenaro/ui/sc2d_frame.h"
#include "maps/ui/agl_editor.h"
#include "plot2d/g_object.h"

// On its own: the compile dialog's file-dialog types clash with the
// datasheet dialogs' in the assembly's unit.
void Install_Viewer_AGL_Import() {
  Set_AGL_Compile_Dialog([](g_object& document, bool& append) { return Run_AGL_Compiler_Dialog(document, append); });
}
