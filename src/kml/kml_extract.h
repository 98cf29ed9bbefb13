#pragma once

#include <cstdint>
#include <string>

#include "core/command_type.h"
#include "kml/kml_reader.h"

class TSuperGrid;

// The KML reader that writes what it reads into a datasheet: one row per
// point, line vertex, polygon or segment by the mode, and for the "files"
// modes one datasheet file per line or polygon in the project folder.
class kml_extract_object : public kml_reader_object {
 public:
  explicit kml_extract_object(TSuperGrid& sheet);

  std::int32_t name_column = 0, description_column = 0, file_column = 0;
  std::int32_t x1_column = 0, y1_column = 0, z1_column = 0, x2_column = 0, y2_column = 0;
  std::int32_t x3_column = 0, y3_column = 0, x4_column = 0, y4_column = 0, schema_column = 0;
  std::int32_t row = 0;
  std::int32_t xyz_file_counter = 0;
  TSuperGrid& SuperGrid;
  bool import_names = false, import_descriptions = false, import_schema_based_fields = false;
  bool import_points = false;
  bool import_polyline = false, import_polylines = false;
  std::string polyline_xyz_file_prefix = "Polyline_";
  bool import_polygon = false, import_polygons = false;
  std::string polygon_xyz_file_prefix = "Polygon_";
  bool import_polygon_corners = false;
  bool import_lineations = false;
  // Where the line and polygon files go (the project folder).
  std::string output_folder;

  void process_schema(const pugi::xml_node& node) override;
  void Process_Point(const pugi::xml_node& node) override;
  void Process_LineString(const pugi::xml_node& node) override;
  void Process_Polygon(const pugi::xml_node& node) override;
  // Defines the columns of the mode, reads the input, fits the columns.
  bool Process_File() override;

  void Save_XY(std::int32_t row_num, std::int32_t x_col, double x, std::int32_t y_col, double y);
  void Save_XYZ(std::int32_t row_num, std::int32_t x_col, double x, std::int32_t y_col, double y, std::int32_t z_col,
                double z);

 private:
  void Next_Row();
  void Save_Points_File(const std::string& prefix);
  std::int32_t m_schema_start = 0;
};

// What the KML extraction commands take from sections KML_EXTRACT and UNITZ.
struct TKmlExtractOptions {
  bool Import_From_Clipboard = false;
  std::string Input_File;
  // The coordinate system the points are converted to; XY_Units is
  // Units_Undefined for an XY_UNITS setting that names no system.
  TUnitz Unitz;
  // The settings as given, for the messages that refuse them.
  int XY_Units_Setting = 1;
  int UTM_Datum_Setting = 22;
  std::string Polygon_File_Prefix = "Polygon_";
  std::string Polyline_File_Prefix = "Polyline_";
  // Where the line and polygon files go (the project folder).
  std::string Output_Folder;
};

// Commands 379 to 385: the file (or clipboard) into the datasheet. False
// when nothing was read, the options were refused or the user cancelled.
bool Extract_KML_To_Datasheet(TOvCommandType command, const TKmlExtractOptions& options, TSuperGrid& sheet);
