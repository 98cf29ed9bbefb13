#include <QWidget>

#include <exception>
#include <utility>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/g_object.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

// The viewer module does not link the maps dialogs: the program hands the
// compile dialog in.
TAGL_Compile_Dialog sc2d_agl_compile_dialog;

[[maybe_unused]] const bool sc2d_agl_compile_dialog_slot =
    Register_Window_Slot("AGL_Compile_Dialog", [] { return static_cast<bool>(sc2d_agl_compile_dialog); });

}  // namespace

void Set_AGL_Compile_Dialog(TAGL_Compile_Dialog dialog) { sc2d_agl_compile_dialog = std::move(dialog); }

void TSC2DFrame::AGL_Import_Command() {
  if (!sc2d_agl_compile_dialog) {
    Zardoz_Error("The AGL compiler dialog is not available yet in this build.");
    return;
  }
  try {
    Import_Compiled_AGL();
  } catch (const std::exception& failure) {
    // A menu command never takes the viewer down with it.
    Zardoz_Error(failure.what());
  }
}

void TSC2DFrame::Import_Compiled_AGL() {
  g_object compiled(scUnknown);
  // Appending is offered first when there is something to append to.
  bool append = OrvList && OrvList->Count() > 0;
  if (!sc2d_agl_compile_dialog(compiled, append)) return;
  if (compiled.Count() == 0) return;

  if (append) {
    const Rectangle_Type bounds = OrvList->Header().GetBounds();
    const bool had_bounds = bounds.X_Min < bounds.X_Max;
    Select_Item(nullptr, true);
    Push_Undo();
    OrvList->Append(compiled);
    OrvList->Update_Header();
    Rebuild_Layer_Tree(true);
    // A plot that was empty takes the compiled graphics' extents; one that
    // was not keeps the view the user has.
    if (!had_bounds) {
      determine_coordinate_ranges();
      set_scale_to_best_fit(false);
    }
    Modified = true;
    plot_file();
    return;
  }

  // A new plot is told what kind of diagram it is before it is shown; the
  // user may leave the question unanswered and keep the compiled kind.
  compiled.Update_Header();
  compiled.SetCoordinates();
  auto* window = qobject_cast<TSC2DFrm*>(Open_2D_Viewer_Window(std::string(), vertical_exaggeration, 0.8, 0.8));
  if (window) window->SCFrame->display_graphic(compiled, vertical_exaggeration);
}
