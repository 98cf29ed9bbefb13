/*
 * One static table ties each exchange format to a check of its first bytes, a reader, a writer and
 * the command numbers that start them. The lookup functions walk that table and hand out pointers
 * into it, so a caller reaches a format's code through its row. The head checks work on bytes such
 * as Plot_File_Head returns and open no file themselves. The two read functions adapt the format
 * classes to the one signature the table asks for.
 */
#include "plot2d_exchange/plot_format_drivers.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "plot2d/s2d_object.h"
#include "plot2d_exchange/dxf_plot_reader.h"
#include "plot2d_exchange/dxf_surface.h"
#include "plot2d_exchange/mapinfo_surface.h"
#include "plot2d_exchange/shape_reader.h"
#include "plot2d_exchange/shape_surface.h"
#include "core/zardoz.h"
#include "shapefile/shape_records.h"

namespace plot_drivers_detail {

// ASCII DXF: the first line that is not blank is a group code.
bool dxf_head(std::string_view head) {
  std::size_t at = head.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos) return false;
  const std::size_t end = head.find_first_of("\r\n", at);
  // Without a line break the rest of the head counts as the line. The text "  0\r\nSECTION" gives
  // at = 2 and end = 3, so code is "0" and passes.
  std::string_view code = head.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
  // One leading minus is dropped; a lone "-" leaves nothing and is refused by the next test.
  if (!code.empty() && code.front() == '-') code.remove_prefix(1);
  if (code.empty()) return false;
  for (const char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A shapefile's main file begins with its big-endian file code.
bool shapefile_head(std::string_view head) {
  // The size is tested first so that the four indexes stay in range. The casts matter because a
  // plain char may be signed, and bytes from 0x80 up would then compare as negative.
  return head.size() >= 4 && static_cast<unsigned char>(head[0]) == ((Shape_File_Code >> 24) & 0xFF) &&
         static_cast<unsigned char>(head[1]) == ((Shape_File_Code >> 16) & 0xFF) &&
         static_cast<unsigned char>(head[2]) == ((Shape_File_Code >> 8) & 0xFF) &&
         static_cast<unsigned char>(head[3]) == (Shape_File_Code & 0xFF);
}

// A MapInfo interchange file begins with its "Version" clause.
bool mif_head(std::string_view head) {
  const std::size_t at = head.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos || head.size() < at + 7) return false;
  std::string word(head.substr(at, 7));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "version";
}

bool read_dxf(const TPlotImportOptions& options,
              const std::function<plot_dxf::TUnknownEntityAnswer(const std::string& message)>& ask,
              std::unique_ptr<S2D_Object>& plot) {
  plot_dxf::TDxf_Reader reader(options.Dxf);
  reader.OnUnknownEntity = ask;
  if (!reader.Open_DXF(options.File)) return false;
  const bool read = reader.Process_DXF();
  reader.Close_DXF();
  // The plot is handed over even when Process_DXF failed, so a partial plot can accompany a false
  // result. A file that does not open leaves plot untouched.
  plot = std::move(reader.S2D);
  return read;
}

bool read_shapefile(const TPlotImportOptions& options,
                    const std::function<plot_dxf::TUnknownEntityAnswer(const std::string& message)>&,
                    std::unique_ptr<S2D_Object>& plot) {
  TShape_To_Orv converter(options.File, options.Shape);
  if (!converter.Process()) {
    Zardoz_Error("The shapefile " + options.File + " holds no shapes that can be drawn.");
    return false;
  }
  plot = std::move(converter.S2D);
  return true;
}

}  // namespace plot_drivers_detail

// The table is built on the first call and stays constant, so pointers to its rows remain valid
// while the program runs.
const std::vector<TPlotFormatDriver>& Plot_Format_Drivers() {
  using namespace plot_drivers_detail;
  // The commands: 125 dxf_import and 126 dxf_import_g (the 2D viewer's),
  // 547 orv2dxf and 548 orv2dxf_g (the 2D viewer's), 565 sc2d_mif_export,
  // 566 sc2d_shape_export, 611 shape2orv and 612 shape2orv_g (the 2D
  // viewer's).
  static const std::vector<TPlotFormatDriver> drivers = {
      {"AutoCAD DXF", "dxf", &dxf_head, {125, 126}, &read_dxf, {547, 548}, &Export_Plot_To_DXF},
      {"ESRI shapefile", "shp", &shapefile_head, {611, 612}, &read_shapefile, {566}, &Export_Plot_To_Shapefiles},
      {"MapInfo interchange", "mif", &mif_head, {}, nullptr, {565}, &Export_Plot_To_MapInfo},
  };
  return drivers;
}

const TPlotFormatDriver* Plot_Reader_For(int command) {
  for (const TPlotFormatDriver& driver : Plot_Format_Drivers())
    for (const int number : driver.Import_Commands)
      if (number == command && driver.Read) return &driver;
  return nullptr;
}

const TPlotFormatDriver* Plot_Writer_For(int command) {
  for (const TPlotFormatDriver& driver : Plot_Format_Drivers())
    for (const int number : driver.Export_Commands)
      if (number == command && driver.Write) return &driver;
  return nullptr;
}

std::string Plot_File_Head(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer puts the stream in a failed state, and gcount then tells how
  // many bytes arrived: a file of 200 bytes gives a head of 200.
  head.resize(static_cast<std::size_t>(in ? head.size() : std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}
