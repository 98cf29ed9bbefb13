#include "commands/ui/hosted_frames.h"

#include "core/service_slots.h"

namespace {

[[maybe_unused]] const bool frame_slots = [] {
  using F = TOptionsFormFrames;
  auto slot = []<class M>(const char* name, M F::*member, const char* awaiting) {
    Register_Member_Slot(std::string("Options_Form_Frames.") + name, false, &Options_Form_Frames, member, awaiting);
  };
  slot("Create_Rules_Frame", &F::Create_Rules_Frame, "");
  slot("Create_Log_Designer", &F::Create_Log_Designer, "");
  slot("Create_Location_Map", &F::Create_Location_Map, "");
  slot("Create_2D_Viewer_Frame", &F::Create_2D_Viewer_Frame, "");
  slot("Create_3D_Viewer_Frame", &F::Create_3D_Viewer_Frame, "");
  slot("Create_Report_Grid_Frame", &F::Create_Report_Grid_Frame, "");
  slot("Show_Download_List", &F::Show_Download_List, "");
  return true;
}();

}  // namespace

TOptionsFormFrames& Options_Form_Frames() {
  static TOptionsFormFrames frames;
  return frames;
}
