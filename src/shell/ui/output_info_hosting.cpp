#include "shell/ui/output_info_hosting.h"

#include <QPointer>

#include "commands/command_services.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/project_dimensions_form.h"
#include "commands/ui/hosted_pages.h"

namespace {

// The frame as the main window hosts it; it lives as long as the frame.
class TOutputInfoHost : public QObject, public IOutputInfoFrame {
 public:
  explicit TOutputInfoHost(TOutputInfoFrame* frame) : QObject(frame), m_frame(frame) {}
  QWidget* Widget() override { return m_frame; }
  void Initialize() override { m_frame->Initialize(); }
  void Set_Dynamic_Editing_Enabled(bool enabled) override { m_frame->Dynamic_Editing_Enabled = enabled; }
  void Enable_Scans(bool datasheet, bool boreholes) override { m_frame->Enable_Scans(datasheet, boreholes); }

 private:
  TOutputInfoFrame* m_frame;
};

}  // namespace

void Install_Output_Dimensions() {
  Install_Output_Dimensions_Dialog();
  Register_Output_Info_Frame([](QWidget* parent) -> IOutputInfoFrame* {
    auto* frame = new TOutputInfoFrame(parent);
    // Dimensions that a scan or the dialog set are shown as they were set:
    // node counts recomputed from the spacings could differ from a scan's.
    Command_Services().Refresh_Dimensions_Frame = [shown = QPointer<TOutputInfoFrame>(frame)] {
      if (!shown) return;
      const bool dynamic = shown->Dynamic_Editing_Enabled;
      shown->Dynamic_Editing_Enabled = false;
      shown->Initialize();
      shown->Dynamic_Editing_Enabled = dynamic;
    };
    return new TOutputInfoHost(frame);
  });
}
