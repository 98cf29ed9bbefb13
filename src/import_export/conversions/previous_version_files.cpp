#include "import_export/conversions/previous_version_files.h"

#include <filesystem>

#include "core/safe_save.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/plot_file_version.h"

TOld_Plot_Conversion Convert_Old_2D_Plot_File(const std::string& input, const std::string& output) {
  if (Read_Plot_File_Version(input) == Current_Plot_Version()) return TOld_Plot_Conversion::Already_Current;
  if (!Convert_Older_Plot_File_Through_Temporary(input, output)) {
    // What is left: the oldest binary format, an unknown tag, or a file that
    // could not be read at all (its tag reads as eight zero bytes).
    Zardoz_Error(std::filesystem::path(input).filename().string() + " is an old Scenaro (pre 7/21/99).  Unable to process.");
    return TOld_Plot_Conversion::Refused;
  }
  return TOld_Plot_Conversion::Converted;
}

void Convert_3D_Xml_File(const std::string& input, const std::string& output) { Copy_File_Safely(input, output); }

bool Convert_Datasheet_File(const std::string& input, const std::string& output) {
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(input)) return false;
  sheet.XML_Save(output, false);
  return true;
}
