#include "datasheet_tools/ui/report_grid_frame.h"

#include <filesystem>

#include "commands/command_outputs.h"
#include "core/file_utilities.h"

TReportGridFrame::TReportGridFrame(QWidget* page) : TSuperGridFrame(page, Generic_Personality) {}

void TReportGridFrame::Show_Grid(std::unique_ptr<IReportGrid> grid) {
  if (!grid) return;
  // A table report reaches the frame through the one operation every table
  // offers, its datasheet file, so that any engine's table can be shown the
  // way a script run saves it.
  const std::string file_name = Make_Temp_File_Name_Ext("report", ".ovDat");
  grid->XML_Save(file_name);
  Load_Sheet_File(file_name);
  std::error_code error;
  std::filesystem::remove(file_name, error);
}

void Install_Report_Grid_Frame() {
  Options_Form_Frames().Create_Report_Grid_Frame = [](QWidget* page) -> IReportGridFrame* {
    return new TReportGridFrame(page);
  };
}
