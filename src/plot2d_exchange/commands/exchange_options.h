#pragma once

#include "plot2d_exchange/data_window.h"
#include "plot2d_exchange/plot_exchange_options.h"
#include "plot2d_exchange/scene_surface.h"

// The options of the plot exchange formats read from their sections once,
// by the commands and by the 2D viewer's exports and imports, for the
// format drivers (plot_format_drivers.h), which read no setting themselves.

TPlotTables Read_Plot_Tables();
// DXF_IMPORT: the file (FILE_NAME) and the import's options.
TPlotImportOptions Read_Dxf_Import_Options();
// SHAPE2ORV: the shapefile (SHP_NAME) and the drawing of its shapes.
TPlotImportOptions Read_Shape_Import_Options();
// ORV2DXF: the DXF file (OUTPUT_FILE) and the export's options; the plot
// file (INPUT_FILE) is the command's to load.
TPlotExportOptions Read_Dxf_Export_Options();
// SC2D_SHAPE_EXPORT: the folder, names and kinds of the shapefiles.
TPlotExportOptions Read_Shape_Export_Options();
// SC2D_MIF_EXPORT: the .MIF file (FILE_NAME).
TPlotExportOptions Read_MapInfo_Export_Options();
// SC2D_TO_SC3D and the symbol and pattern tables: how a plot becomes a scene.
TPlotToSceneOptions Read_Plot_To_Scene_Options();
// SCENARO_MEASUREMENTS: how the data window's items are drawn.
TDataWindowStyles Read_Data_Window_Styles();
