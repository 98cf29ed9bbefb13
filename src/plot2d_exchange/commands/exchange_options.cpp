/*
 * Gathers stored settings, by section and key, into plain structs for imports, exports, the scene
 * conversion and the data window. The structs are returned by value and filled anew on each call,
 * so a setting changed later does not reach one already handed out. Where a key has a default, it
 * is the last argument of its read. Numbers are passed on without a range check, which leaves that
 * to the code that uses them.
 */
#include "plot2d_exchange/commands/exchange_options.h"

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"

TPlotTables Read_Plot_Tables() {
  // Filled by position: the pattern table must stay first. Both members are text, so exchanging
  // them would compile and silently mix up the tables.
  return {GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", "")};
}

TPlotImportOptions Read_Dxf_Import_Options() {
  const char* section = "DXF_IMPORT";
  TPlotImportOptions options;
  options.File = GetVarFileName(section, "FILE_NAME", "");
  options.Dxf.DXFLayers = GetVarBool(section, "DXF_LAYERS", false);
  // Colours are stored as whole numbers and only cast here.
  options.Dxf.DefaultColor = static_cast<TColor>(GetVarInt(section, "DEFAULT_COLOR", 0));
  options.Dxf.UseOneColor = GetVarBool(section, "ONE_COLOR", false);
  // Read even when ONE_COLOR is off, so whoever uses it must look at UseOneColor first.
  options.Dxf.OneColor = static_cast<TColor>(GetVarInt(section, "ALL_COLOR", 0));
  // Unlike the other flags read here, this one is on when the setting is missing, so warnings have
  // to be turned off on purpose.
  options.Dxf.ShowWarnings = GetVarBool(section, "SHOW_WARNINGS", true);
  return options;
}

TPlotImportOptions Read_Shape_Import_Options() {
  const char* section = "SHAPE2ORV";
  TPlotImportOptions options;
  options.File = GetVarFileName(section, "SHP_NAME", "");
  // A reference into the struct that is returned; a copy here would lose every value set below.
  TShapeImportOptions& shape = options.Shape;
  shape.Symbol_Color = GetVarInt(section, "SYMBOL_COLOR", 0);
  shape.Symbol_Number = GetVarInt(section, "SYMBOL_NUMBER", 0);
  shape.Symbol_Size = GetVarFloat(section, "SYMBOL_SIZE", 0);
  // The default is the text form of a fresh LType, so a missing setting gives SetLine the standard
  // style in the form it parses, not an empty text.
  shape.Line_Style.SetLine(GetVarString(section, "LINE_STYLE", LType{}.AsString()));
  shape.Poly_Background = GetVarInt(section, "POLY_BACKGROUND", 0);
  shape.Poly_Foreground = GetVarInt(section, "POLY_FOREGROUND", 0);
  shape.Fill_Type = GetVarInt(section, "FILL_TYPE", 0);
  shape.Fill_Pattern = GetVarInt(section, "FILL_PATTERN", 0);
  shape.Fill_Density = GetVarFloat(section, "FILL_DENSITY", 0);
  return options;
}

// Fills the file, the tables and the DXF part; the shape part keeps its initial values.
TPlotExportOptions Read_Dxf_Export_Options() {
  const char* section = "ORV2DXF";
  TPlotExportOptions options;
  options.File = GetVarFileName(section, "OUTPUT_FILE", "");
  options.Tables = Read_Plot_Tables();
  TPlotDxfOptions& dxf = options.Dxf;
  dxf.Rescale = GetVarBool(section, "RESCALE", false);
  dxf.Export_Elevations = GetVarBool(section, "EXPORT_ELEVATIONS", false);
  dxf.Default_Elevation = GetVarFloat(section, "DEFAULT_ELEVATION", 0);
  dxf.Exaggeration = GetVarFloat(section, "EXAGGERATION", 0);
  // Scales and origins are read only when rescaling is on. Otherwise the members keep the values
  // the struct starts with, even if the section holds others, so they mean nothing without
  // Rescale.
  if (dxf.Rescale) {
    dxf.Horizontal_Scale = GetVarFloat(section, "HORIZONTAL_SCALE", 0);
    dxf.Vertical_Scale = GetVarFloat(section, "VERTICAL_SCALE", 0);
    dxf.X_Origin = GetVarFloat(section, "X_ORIGIN", 0);
    dxf.Y_Origin = GetVarFloat(section, "Y_ORIGIN", 0);
  }
  // A whole number, not a flag like its neighbours, so values other than 0 and 1 reach the writer
  // unchanged.
  dxf.Separate_Layers = GetVarInt(section, "SEPARATE_LAYERS", 0);
  dxf.Layer_Name = GetVarString(section, "LAYER_NAME", "");
  dxf.Root_Name = GetVarString(section, "ROOT_NAME", "");
  // Each kind of item has its own flag, off by default: a section that sets none of them asks for
  // no kind at all.
  dxf.Export_Arcs = GetVarBool(section, "EXPORT_ARCS", false);
  dxf.Export_Lines = GetVarBool(section, "EXPORT_LINES", false);
  dxf.Export_Patterns = GetVarBool(section, "EXPORT_PATTERNS", false);
  dxf.Export_Polylines = GetVarBool(section, "EXPORT_POLYLINES", false);
  dxf.Export_Solids = GetVarBool(section, "EXPORT_SOLIDS", false);
  dxf.Export_Symbols = GetVarBool(section, "EXPORT_SYMBOLS", false);
  dxf.Export_Text = GetVarBool(section, "EXPORT_TEXT", false);
  // The layer names are read whatever the flags above say; a name alone does not switch its kind
  // on.
  dxf.Arc_Layer = GetVarString(section, "ARC_LAYER", "");
  dxf.Line_Layer = GetVarString(section, "LINE_LAYER", "");
  dxf.Pattern_Layer = GetVarString(section, "PATTERN_LAYER", "");
  dxf.Polyline_Layer = GetVarString(section, "POLYLINE_LAYER", "");
  dxf.Solid_Layer = GetVarString(section, "SOLID_LAYER", "");
  dxf.Symbol_Layer = GetVarString(section, "SYMBOL_LAYER", "");
  dxf.Text_Layer = GetVarString(section, "TEXT_LAYER", "");
  dxf.Export_Comments = GetVarBool(section, "EXPORT_COMMENTS", false);
  dxf.Export_Extents = GetVarBool(section, "EXPORT_EXTENTS", false);
  dxf.Error_Report = GetVarBool(section, "ERROR_REPORT", false);
  dxf.Horizontal_Pattern_Scaler = GetVarFloat(section, "HORIZONTAL_PATTERN_SCALER", 0);
  dxf.Vertical_Pattern_Scaler = GetVarFloat(section, "VERTICAL_PATTERN_SCALER", 0);
  // Not a setting: the log goes to the folder of the project that is current at the time of this
  // call.
  dxf.Error_Log_Folder = Current_Project_Folder();
  return options;
}

// Leaves File unset, because this export is described by a folder, a root and a name for each kind
// of shape.
TPlotExportOptions Read_Shape_Export_Options() {
  const char* section = "SC2D_SHAPE_EXPORT";
  TPlotExportOptions options;
  options.Tables = Read_Plot_Tables();
  TShapeExportOptions& shape = options.Shape;
  // No folder means the project folder, named in full so that the run log
  // says where the files went rather than "in  ...", and a bare name a
  // folder of the project; the process's own folder is no place the user
  // chose.
  shape.Folder = Trim_Text(GetVarString(section, "PATH", ""));
  // The path is trimmed before this step, so one made only of blanks arrives empty and falls
  // through to the project folder in the next line.
  Resolve_Project_Subfolder(shape.Folder);
  if (shape.Folder.empty()) shape.Folder = Current_Project_Folder();
  shape.Root = GetVarString(section, "ROOT", "");
  shape.Points = GetVarBool(section, "POINTS", false);
  shape.Polylines = GetVarBool(section, "POLYLINES", false);
  shape.Polygons = GetVarBool(section, "POLYGONS", false);
  // Each name belongs to the flag of the same kind above and is read even when that flag is off.
  shape.Point_Name = GetVarString(section, "POINT_NAME", "");
  shape.Polyline_Name = GetVarString(section, "POLYLINE_NAME", "");
  shape.Polygon_Name = GetVarString(section, "POLYGON_NAME", "");
  shape.Polyline_Z = GetVarBool(section, "POLYLINE_Z", false);
  shape.Polygon_Z = GetVarBool(section, "POLYGON_Z", false);
  return options;
}

// Only the file and the tables are set; the DXF and shape parts keep their initial values.
TPlotExportOptions Read_MapInfo_Export_Options() {
  TPlotExportOptions options;
  options.File = GetVarFileName("SC2D_MIF_EXPORT", "FILE_NAME", "");
  options.Tables = Read_Plot_Tables();
  return options;
}

// Does not read the input file, because the two commands that use these options keep its name in
// different sections.
TPlotToSceneOptions Read_Plot_To_Scene_Options() {
  const char* section = "SC2D_TO_SC3D";
  TPlotToSceneOptions options;
  // The scene options have members of their own for the two table names, so these are copied one
  // by one.
  const TPlotTables tables = Read_Plot_Tables();
  options.pattern_table = tables.Pattern_Table;
  options.symbol_table = tables.Symbol_Table;
  // The key and the member differ in name: FLOAT is what sets fixed_elevation. Renaming the key to
  // match would cut off stored settings.
  options.fixed_elevation = GetVarBool(section, "FLOAT", false);
  options.elevation = GetVarFloat(section, "ELEVATION", 0);
  // Read as a file name, unlike the plain texts around it; contours and offset are read whether or
  // not a grid is named.
  options.grid_name = GetVarFileName(section, "GRID_NAME", "");
  options.contours = GetVarBool(section, "CONTOURS", false);
  options.grid_offset = GetVarFloat(section, "OFFSET", 0);
  options.omit_text = GetVarBool(section, "OMIT_TEXT", false);
  options.font = GetVarFont3D(section, "FONT");
  options.group_title = GetVarString(section, "GROUP_TITLE", "");
  return options;
}

TDataWindowStyles Read_Data_Window_Styles() {
  constexpr const char* section = "SCENARO_MEASUREMENTS";
  TDataWindowStyles styles;
  styles.point_size = GetVarFloat(section, "POINT_SIZE", 0);
  styles.point_color = GetVarInt(section, "POINT_COLOR", 0);
  // The line types are read without a default given here, unlike the sizes and colours, which fall
  // back to 0.
  styles.endpoint_ltype = GetVarLineType(section, "ENDPOINT_LTYPE");
  styles.polyline_ltype = GetVarLineType(section, "POLYLINE_LTYPE");
  styles.polygon_ltype = GetVarLineType(section, "POLYGON_LTYPE");
  styles.polygon_fill_color = GetVarInt(section, "POLYGON_FILL_COLOR", 0);
  return styles;
}
