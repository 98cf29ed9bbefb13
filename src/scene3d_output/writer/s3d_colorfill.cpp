/*
 * Keeps two colour-fill records as file-level state behind read-only getters and refills them
 * through a reader function plugged in from outside. Set_ColorFill_Globals_Loader has to run
 * before Load_ColorFill_Globals can fill anything. The getters return references, so a later load
 * changes what their holders see.
 */
#include "scene3d_output/writer/s3d_colorfill.h"

#include "core/service_slots.h"
#include "core/zardoz.h"

namespace s3d_colorfill_detail {

TColorFill_Reader reader = nullptr;
TColorFill_Settings settings_2d, settings_3d;

[[maybe_unused]] const bool loader_slot =
    Register_Service_Slot({"ColorFill_Globals_Loader", true, [] { return reader != nullptr; }, ""});

}  // namespace s3d_colorfill_detail

const TColorFill_Settings& ColorFill_Globals_2D() { return s3d_colorfill_detail::settings_2d; }
const TColorFill_Settings& ColorFill_Globals_3D() { return s3d_colorfill_detail::settings_3d; }

void Set_ColorFill_Globals_Loader(TColorFill_Reader reader) { s3d_colorfill_detail::reader = reader; }

void Load_ColorFill_Globals() {
  using namespace s3d_colorfill_detail;
  if (!reader) {
    Zardoz_Log_Line("The 3D colour-fill settings are not available yet.");
    return;
  }
  reader(false, settings_2d);
  reader(true, settings_3d);
}
