#include "grid_formats/grid_format_drivers.h"

#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"

namespace grid_drivers_detail {

bool text_head(std::string_view head) { return Looks_Like_Text(head); }
bool any_head(std::string_view) { return true; }

// Every reader answers for a damaged file the one way, whether it checks
// for itself or its parse stops on the fault: false after one report.
template <bool (*read)(grid_import_object&)>
bool reporting(grid_import_object& import) {
  return Report_Damaged_File([&import] { return read(import); });
}

}  // namespace grid_drivers_detail

const std::vector<TGridFormatDriver>& Grid_Format_Drivers() {
  using namespace grid_drivers_detail;
  // The export commands: 269 DXF mesh, 270 ENZ, 271 ESRI ASCII, 272 point
  // shapefile, 273 GXF, 275 terrain model, 276 previous-version grid, 278
  // Surfer 6, 279 and 280 Surfer 7 (and 8), 281 Surfer ASCII, 282 text
  // matrix, 283 XYZ text, 284 VistaPro.
  // clang-format off
  static const std::vector<TGridFormatDriver> drivers = {
      {"Surfer ASCII grid", "grd", &Looks_Like_Surfer_Ascii, gifSurfer,
       &reporting<&Read_Surfer_Ascii_Grid>, {281}, &Write_Surfer_Ascii_Grid, nullptr},
      {"Surfer 6 binary grid", "grd", &Looks_Like_Surfer6, gifSurfer,
       &reporting<&Read_Surfer6_Grid>, {278}, &Write_Surfer6_Grid, nullptr},
      // Whatever is neither of the two above is taken for a Surfer 7 grid,
      // whose reader says when it is not one.
      {"Surfer 7 binary grid", "grd", &any_head, gifSurfer,
       &reporting<&Read_Surfer7_Grid>, {279, 280}, &Write_Surfer7_Grid, &Write_Surfer7_Grid_From_File},
      {"ASCII XYZ grid", "txt;xyz", &text_head, gifAsciiXYZ,
       &reporting<&Read_Ascii_XYZ_Grid>, {283}, &Write_Ascii_XYZ_Grid, nullptr},
      {"Orvane/7 grid", "txt", &text_head, gifOrvane7,
       &reporting<&Read_Orvane7_Grid>, {276}, &Write_Orvane7_Grid, nullptr},
      {"ESRI ASCII grid", "asc;txt", &text_head, gifEsriAscii,
       &reporting<&Read_Esri_Ascii_Grid>, {271}, &Write_Esri_Ascii_Grid, nullptr},
      {"ZMAP+ grid", "dat;zmap", &text_head, gifZmap,
       &reporting<&Read_Zmap_Grid>, {}, nullptr, nullptr},
      {"Geosoft GXF grid", "gxf", &text_head, gifGeosoftGxf,
       &reporting<&Read_Gxf_Grid>, {273}, &Write_Gxf_Grid, nullptr},
      {"USGS DEM", "dem", &text_head, gifUsgsDem,
       &reporting<&Read_Usgs_Dem_Grid>, {}, nullptr, nullptr},
      {"raster image", "bmp;jpg;jpeg;png;tif;tiff;pcx;tga", nullptr, gifImage,
       &reporting<&Read_Image_Grid>, {}, nullptr, nullptr},
      {"ASCII matrix", "txt", &text_head, 0, nullptr, {282}, &Write_Text_Matrix_Grid, nullptr},
      {"Ohio Automation ENZ", "enz", &text_head, 0, nullptr, {270}, &Write_Enz_Grid, nullptr},
      {"terrain model", "vtm", nullptr, 0, nullptr, {275}, &Write_Terrain_Model_Grid, nullptr},
      {"VistaPro binary model", "grd", nullptr, 0, nullptr, {284}, &Write_VistaPro_Grid, nullptr},
      {"DXF polygon mesh", "dxf", &text_head, 0, nullptr, {269}, &Write_Dxf_Mesh_Grid, nullptr},
      {"ESRI point shapefile", "shp", nullptr, 0, nullptr, {272}, &Write_Point_Shape_Grid, nullptr},
  };
  // clang-format on
  return drivers;
}

const TGridFormatDriver* Grid_Reader_For(int import_code, std::string_view head) {
  for (const TGridFormatDriver& driver : Grid_Format_Drivers())
    if (driver.Read && driver.Import_Code == import_code && (!driver.Looks_Like || driver.Looks_Like(head) ||
                                                             import_code != gifSurfer))
      return &driver;
  return nullptr;
}

const TGridFormatDriver* Grid_Writer_For(int command) {
  for (const TGridFormatDriver& driver : Grid_Format_Drivers())
    for (const int number : driver.Export_Commands)
      if (number == command) return &driver;
  return nullptr;
}
