// The viewer's Google Earth packages of what it shows: a map as a picture on
// the ground or floating above it, a section or profile as an upright
// picture panel standing along its traverse, a chart placed or stood up.
#include <QApplication>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d_exchange/commands/plot_kmz_exports.h"

namespace sc2d_kmz {

// The wait cursor while the picture is drawn; the viewer redraws afterwards,
// since the renderer drew on its document's saved copy but the cursor hid
// the view.
struct TWaitScope {
  TSC2DFrame& frame;
  explicit TWaitScope(TSC2DFrame& shown) : frame(shown) { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitScope() {
    QApplication::restoreOverrideCursor();
    frame.plot_file();
  }
};

}  // namespace sc2d_kmz

TPlotPictureView TSC2DFrame::Picture_View() const {
  TPlotPictureView view;
  view.Shown = header;
  view.X_Scale = x_scale;
  view.Y_Scale = y_scale;
  view.Exaggeration = vertical_exaggeration;
  view.Width_Pixels = x_pixels;
  view.Height_Pixels = y_pixels;
  view.Pixels_Per_Inch = Ppi();
  return view;
}

std::string TSC2DFrame::KMZ_Map_Refusal() const { return Plot_KMZ_Map_Refusal(*OrvList); }

void TSC2DFrame::Export_KMZ_Map() {
  if (const std::string refusal = KMZ_Map_Refusal(); !refusal.empty()) {
    Show_Export_Refusal(refusal);
    return;
  }
  if (!ExecuteCommand(orv2ge_g_command, nullptr, true)) return;
  Export_KMZ_Map_With_Settings();
}

std::string TSC2DFrame::Export_KMZ_Map_With_Settings() {
  if (const std::string refusal = KMZ_Map_Refusal(); !refusal.empty()) {
    Show_Export_Refusal(refusal);
    return std::string();
  }
  const sc2d_kmz::TWaitScope wait(*this);
  return Export_Plot_KMZ_Map(*OrvList, Picture_View());
}

void TSC2DFrame::Export_KMZ_Section() {
  if (OrvList->Count() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return;
  }
  if (!ExecuteCommand(s2_section_profile_to_ge_command, nullptr, true)) return;
  Export_KMZ_Section_With_Settings();
}

std::string TSC2DFrame::Export_KMZ_Section_With_Settings() {
  const sc2d_kmz::TWaitScope wait(*this);
  return Export_Plot_KMZ_Section(*OrvList, Picture_View());
}

void TSC2DFrame::Export_KMZ_Chart(bool upright) {
  if (OrvList->VisibleCount() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return;
  }
  if (!ExecuteCommand(upright ? s2_dgrm_vert_to_ge_command : s2_dgrm_to_ge_command, nullptr, true)) return;
  Export_KMZ_Chart_With_Settings(upright);
}

std::string TSC2DFrame::Export_KMZ_Chart_With_Settings(bool upright) {
  const sc2d_kmz::TWaitScope wait(*this);
  return Export_Plot_KMZ_Chart(*OrvList, Picture_View(), upright);
}
