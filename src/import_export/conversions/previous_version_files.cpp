#include "import_export/conversions/previous_version_files.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <pugixml.hpp>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/plot_file_version.h"

TOld_Plot_Conversion Convert_Old_2D_Plot_File(const std::string& input, const std::string& output) {
  if (Read_Plot_File_Version(input) == Current_Plot_Version()) return TOld_Plot_Conversion::Already_Current;
  if (!Convert_Older_Plot_File_Through_Temporary(input, output)) {
    // What is left: the oldest binary format, an unknown tag, or a file that
    // could not be read at all (its tag reads as eight zero bytes).
    Zardoz_Error(std::filesystem::path(input).filename().string() + " is an old Scenaro (pre 7/21/99).  Unable to process.");
    return TOld_Plot_Conversion::Refused;
  }
  // An old plot whose records gave nothing (damaged, cut short, or of kinds
  // this version does not know) is no conversion: the failed command takes
  // the empty plot back and the user's file stays.
  const std::unique_ptr<TGPrime> converted = New_Plot_Document(scUnknown, output);
  if (converted->LoadFromFile(output) && converted->Count() > 0) return TOld_Plot_Conversion::Converted;
  Zardoz_Error(std::filesystem::path(input).filename().string() +
               " holds no record that could be read and drawn (it is damaged, cut short or empty); nothing was "
               "converted.");
  return TOld_Plot_Conversion::Refused;
}

void Convert_3D_Xml_File(const std::string& input, const std::string& output) {
  // A copy of anything else would be a scene file that no viewer opens,
  // made in place of the user's scene.
  const std::string name = std::filesystem::path(input).filename().string();
  std::error_code ec;
  if (std::filesystem::is_regular_file(input, ec) && std::filesystem::file_size(input, ec) == 0 && !ec)
    throw EOvError(name + " is not a 3D scene file: it is empty.");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(input.c_str(), pugi::parse_default);
  if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error)
    throw EOsError("Unable to read " + input);
  if (!parsed)
    throw EOvError(name + " is not a 3D scene file: it does not read as XML (" + parsed.description() +
                   " at byte " + std::to_string(parsed.offset) + ").");
  const std::string root = document.document_element().name();
  if (root != "S3D")
    throw EOvError(name + " is not a 3D scene file: its root element is " +
                   (root.empty() ? std::string("missing") : "<" + root + ">") + ", where a scene has <S3D>.");
  Copy_File_Safely(input, output);
}

bool Convert_Datasheet_File(const std::string& input, const std::string& output) {
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(input)) return false;
  sheet.XML_Save(output, false);
  return true;
}
