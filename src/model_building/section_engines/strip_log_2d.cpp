/*
 * Keeps the installed maker of 2D strip-log renderers and asks it for a renderer on each request.
 * Without a maker the result is null, so callers must test it before use.
 */
#include "model_building/section_engines/strip_log_2d.h"

#include "core/service_slots.h"
#include "core/zardoz.h"

namespace {
TStrip_Log_Renderer_Maker strip_log_renderer_2d_maker = nullptr;

[[maybe_unused]] const bool strip_log_renderer_2d_slot = Register_Service_Slot(
    {"Strip_Log_Renderer_2D_Maker", true, [] { return strip_log_renderer_2d_maker != nullptr; }, {}});
}

void Set_Strip_Log_Renderer_2D_Maker(TStrip_Log_Renderer_Maker maker) { strip_log_renderer_2d_maker = maker; }

std::unique_ptr<IStrip_Log_Renderer_2D> Make_Strip_Log_Renderer_2D() {
  if (strip_log_renderer_2d_maker) return strip_log_renderer_2d_maker();
  Zardoz_Show_Line("Strip logs on sections are not available yet in this build.");
  return nullptr;
}
