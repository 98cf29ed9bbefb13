#pragma once

#include <string>
#include <string_view>

#include "grid_formats/grid_format_drivers.h"
#include "modeling/grid/grd.h"

class grid_import_object;

// The readers and writers of each grid format, one source file per format.
// A reader fills the import's grid from its input file and returns false
// after reporting a problem; a writer writes the whole output file or
// nothing, and returns false after reporting why it wrote nothing.

// The z range a writer puts in its header: the grid's, or 0 to 0 for a grid
// without a defined node (whose running range is empty, low above high).
void Written_Z_Range(const TGrd& grid, double& z_low, double& z_high);

// Surfer: ASCII ("DSAA"), 6 binary ("DSBB"), 7 binary ("DSRB").
bool Looks_Like_Surfer_Ascii(std::string_view head);
bool Looks_Like_Surfer6(std::string_view head);
bool Read_Surfer_Ascii_Grid(grid_import_object& import);
bool Read_Surfer6_Grid(grid_import_object& import);
bool Read_Surfer7_Grid(grid_import_object& import);
bool Write_Surfer_Ascii_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Surfer6_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Surfer7_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Surfer7_Grid_From_File(TGrid_File_Columns& source, const TGridExportOptions& options);

// Text grids: the program's XYZ text (with its six header lines), the
// previous version's "O7" text grid, the text matrix and the ENZ text.
bool Read_Ascii_XYZ_Grid(grid_import_object& import);
bool Write_Ascii_XYZ_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Read_Orvane7_Grid(grid_import_object& import);
bool Write_Orvane7_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Text_Matrix_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Enz_Grid(const TGrd& grid, const TGridExportOptions& options);
// A plain X Y Z point list without the header lines (as GDAL writes one),
// told by its first line, whose lattice its coordinates give.
bool Looks_Like_Xyz_Point_List(const std::string& first_line);
bool Read_Xyz_Point_List_Grid(grid_import_object& import);

// ESRI ASCII grid, ZMAP+ grid, Geosoft GXF, USGS DEM and raster images.
bool Read_Esri_Ascii_Grid(grid_import_object& import);
bool Write_Esri_Ascii_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Read_Zmap_Grid(grid_import_object& import);
bool Read_Gxf_Grid(grid_import_object& import);
bool Write_Gxf_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Read_Usgs_Dem_Grid(grid_import_object& import);
bool Read_Image_Grid(grid_import_object& import);

// Binary elevation models: the terrain model (.vtm) and VistaPro; the DXF
// polygon mesh; the point shapefile of the nodes.
bool Write_Terrain_Model_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_VistaPro_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Dxf_Mesh_Grid(const TGrd& grid, const TGridExportOptions& options);
bool Write_Point_Shape_Grid(const TGrd& grid, const TGridExportOptions& options);
