#pragma once

#include <memory>

#include "commands/ui/hosted_frames.h"
#include "datasheet_tools/ui/super_grid_frame.h"

// The table report of the options form: a datasheet frame on the form's
// grid page that shows the table a command made (survey listings, cell
// scans, endpoint comparisons, volumetrics by level), where the user can
// read, copy and save it as a datasheet.
class TReportGridFrame : public TSuperGridFrame, public IReportGridFrame {
 public:
  explicit TReportGridFrame(QWidget* page);
  QWidget* Widget() override { return this; }
  // The table replaces what the frame showed.
  void Show_Grid(std::unique_ptr<IReportGrid> grid) override;
};

// Gives the options form its table-report frame.
void Install_Report_Grid_Frame();
