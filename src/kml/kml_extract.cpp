#include "kml/kml_extract.h"

#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kml_extract_width = 40;

// A KML name or description may run over several lines or hold tabs, which
// a datasheet cell cannot: its file and its text export separate cells by
// tabs and rows by line ends. Each tab and each line end (CR LF, CR or LF)
// becomes one blank, so that the row keeps its cells.
std::string kml_cell_text(const std::string& text) {
  std::string cell;
  cell.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    cell += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  return cell;
}

int kml_unit_decimals(TOV_Units unit) {
  const auto index = static_cast<std::size_t>(unit);
  return index < Unit_Table.size() ? Unit_Table[index].Decimals : 6;
}

}  // namespace

kml_extract_object::kml_extract_object(TSuperGrid& sheet) : SuperGrid(sheet) {}

void kml_extract_object::Next_Row() {
  ++row;
  if (row >= SuperGrid.RowCount()) SuperGrid.Set_RowCount(SuperGrid.RowCount() + 10);
}

void kml_extract_object::Save_XY(std::int32_t row_num, std::int32_t x_col, double x, std::int32_t y_col, double y) {
  const int decimals = kml_unit_decimals(Unitz.XY_Units);
  SuperGrid.Set_Cells(x_col, row_num, "");
  SuperGrid.Add(x_col, row_num, x, decimals);
  SuperGrid.Set_Cells(y_col, row_num, "");
  SuperGrid.Add(y_col, row_num, y, decimals);
}

void kml_extract_object::Save_XYZ(std::int32_t row_num, std::int32_t x_col, double x, std::int32_t y_col, double y,
                                  std::int32_t z_col, double z) {
  Save_XY(row_num, x_col, x, y_col, y);
  SuperGrid.Set_Cells(z_col, row_num, "");
  SuperGrid.Add(z_col, row_num, z, kml_unit_decimals(Unitz.Z_Units));
}

bool kml_extract_object::Process_File() {
  const TOV_Units xy = Unitz.XY_Units, z = Unitz.Z_Units;
  std::int32_t col = 2;
  auto define = [&](std::int32_t& column, const std::string& title, std::int32_t type, TOV_Units unit) {
    column = col++;
    if (column >= SuperGrid.ColCount()) SuperGrid.Set_ColCount(column + 1);
    SuperGrid.Define_Column(column, title, type, unit, kml_extract_width);
  };
  if (import_points) {
    define(name_column, "Name", ctText, Units_Undefined);
    define(description_column, "Description", ctText, Units_Undefined);
    define(x1_column, "X (Easting)", ctXY, xy);
    define(y1_column, "Y (Northing)", ctXY, xy);
    define(z1_column, "Z (Altitude)", ctZValue, z);
    define(schema_column, "Schema", ctText, Units_Undefined);
  } else if (import_polygon_corners) {
    define(name_column, "Name", ctText, Units_Undefined);
    define(description_column, "Description", ctText, Units_Undefined);
    define(x1_column, "X1", ctXY, xy);
    define(y1_column, "Y1", ctXY, xy);
    define(x2_column, "X2", ctXY, xy);
    define(y2_column, "Y2", ctXY, xy);
    define(x3_column, "X3", ctXY, xy);
    define(y3_column, "Y3", ctXY, xy);
    define(x4_column, "X4", ctXY, xy);
    define(y4_column, "Y4", ctXY, xy);
  } else if (import_polygon) {
    define(x1_column, "X (Easting)", ctXY, xy);
    define(y1_column, "Y (Northing)", ctXY, xy);
    define(z1_column, "Z (Altitude)", ctZValue, z);
  } else if (import_polygons) {
    define(name_column, "Name", ctText, Units_Undefined);
    define(description_column, "Description", ctText, Units_Undefined);
    define(file_column, "Polygon XYZ File", ctOvDat, Units_Undefined);
  } else if (import_polyline) {
    define(x1_column, "X (Easting)", ctXY, xy);
    define(y1_column, "Y (Northing)", ctXY, xy);
    define(z1_column, "Z (Elevation)", ctZValue, z);
  } else if (import_polylines) {
    define(name_column, "Name", ctText, Units_Undefined);
    define(description_column, "Description", ctText, Units_Undefined);
    define(file_column, "Polyline XYZ File", ctOvDat, Units_Undefined);
  } else if (import_lineations) {
    define(name_column, "Name", ctText, Units_Undefined);
    define(description_column, "Description", ctText, Units_Undefined);
    define(x1_column, "X1", ctXY, xy);
    define(y1_column, "Y1", ctXY, xy);
    define(x2_column, "X2", ctXY, xy);
    define(y2_column, "Y2", ctXY, xy);
  }
  // Schema fields of the modes without a "Schema" column go after the
  // mode's own columns rather than over them.
  if (!import_points) schema_column = col;
  m_schema_start = schema_column;
  SuperGrid.Unitz.XY_Units = xy;
  row = SuperGrid.First_Data_Row();
  if (row >= SuperGrid.RowCount()) SuperGrid.Set_RowCount(row + 10);
  xyz_file_counter = 1;
  const bool read = kml_reader_object::Process_File();
  SuperGrid.Optimize();
  return read;
}

void kml_extract_object::process_schema(const pugi::xml_node& node) {
  const std::size_t before = schema_table.size();
  kml_reader_object::process_schema(node);
  if (!import_schema_based_fields) return;
  for (std::size_t k = before; k < schema_table.size(); ++k) {
    const std::int32_t column = schema_column + static_cast<std::int32_t>(k - before);
    schema_table[k].Tag = column;
    if (column >= SuperGrid.ColCount()) SuperGrid.Set_ColCount(column + 1);
    SuperGrid.Set_Cells(column, 0, kml_cell_text(schema_table[k].Display_Name));
  }
  schema_column += static_cast<std::int32_t>(schema_table.size() - before);
}

void kml_extract_object::Process_Point(const pugi::xml_node& node) {
  kml_reader_object::Process_Point(node);
  if (!import_points) return;
  SuperGrid.Set_Cells(name_column, row, kml_cell_text(Placemark.Name));
  SuperGrid.Set_Cells(description_column, row, kml_cell_text(Placemark.Description));
  Save_XYZ(row, x1_column, Point.Tuple.X, y1_column, Point.Tuple.Y, z1_column, Point.Tuple.Z);
  Next_Row();
}

void kml_extract_object::Save_Points_File(const std::string& prefix) {
  // Four digits at least, so that the files of one import sort by their
  // number in a folder listing (Polyline_0009, Polyline_0010 ... Polyline_10000).
  std::string number = std::to_string(xyz_file_counter);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  const std::string file_name = prefix + number + ".OvDat";
  ++xyz_file_counter;
  TSuperGrid points(Generic_Personality);
  points.Clear(5, Particles.size() > 0 ? static_cast<std::int32_t>(Particles.size()) + points.First_Data_Row() : 2);
  points.Unitz = Unitz;
  if (points.ColCount() < 5) points.Set_ColCount(5);
  points.Define_Column(2, "X", ctXY, Unitz.XY_Units);
  points.Define_Column(3, "Y", ctXY, Unitz.XY_Units);
  points.Define_Column(4, "Z", ctZValue, Unitz.Z_Units);
  const int xy_decimals = kml_unit_decimals(Unitz.XY_Units), z_decimals = kml_unit_decimals(Unitz.Z_Units);
  std::int32_t r = points.First_Data_Row();
  for (const xyz_type& p : Particles) {
    if (r >= points.RowCount()) points.Set_RowCount(r + 10);
    points.Add(2, r, p.X, xy_decimals);
    points.Add(3, r, p.Y, xy_decimals);
    points.Add(4, r, p.Z, z_decimals);
    ++r;
  }
  points.Optimize();
  points.XML_Save((fs::path(output_folder) / file_name).string(), false);
  SuperGrid.Set_Cells(name_column, row, kml_cell_text(Placemark.Name));
  SuperGrid.Set_Cells(description_column, row, kml_cell_text(Placemark.Description));
  SuperGrid.Set_Cells(file_column, row, file_name);
  Next_Row();
}

void kml_extract_object::Process_LineString(const pugi::xml_node& node) {
  kml_reader_object::Process_LineString(node);
  if (import_polyline) {
    for (const xyz_type& p : Particles) {
      Save_XYZ(row, x1_column, p.X, y1_column, p.Y, z1_column, p.Z);
      Next_Row();
    }
  } else if (import_polylines) {
    Save_Points_File(polyline_xyz_file_prefix);
  } else if (import_lineations) {
    for (std::size_t i = 0; i + 1 < Particles.size(); ++i) {
      if (std::abs(Particles[i + 1].X) <= 1E-7) continue;
      if (import_names) SuperGrid.Set_Cells(name_column, row, kml_cell_text(Placemark.Name));
      if (import_descriptions) SuperGrid.Set_Cells(description_column, row, kml_cell_text(Placemark.Description));
      Save_XY(row, x1_column, Particles[i].X, y1_column, Particles[i].Y);
      Save_XY(row, x2_column, Particles[i + 1].X, y2_column, Particles[i + 1].Y);
      Next_Row();
    }
  }
}

void kml_extract_object::Process_Polygon(const pugi::xml_node& node) {
  kml_reader_object::Process_Polygon(node);
  if (import_polygon) {
    for (const xyz_type& p : Particles) {
      Save_XYZ(row, x1_column, p.X, y1_column, p.Y, z1_column, p.Z);
      Next_Row();
    }
  } else if (import_polygon_corners) {
    SuperGrid.Set_Cells(name_column, row, kml_cell_text(Placemark.Name));
    SuperGrid.Set_Cells(description_column, row, kml_cell_text(Placemark.Description));
    // A ring of fewer than four points leaves the missing corners empty.
    const std::int32_t columns[4][2] = {
        {x1_column, y1_column}, {x2_column, y2_column}, {x3_column, y3_column}, {x4_column, y4_column}};
    for (std::size_t k = 0; k < 4 && k < Particles.size(); ++k)
      Save_XY(row, columns[k][0], Particles[k].X, columns[k][1], Particles[k].Y);
    Next_Row();
  } else if (import_polygons) {
    Save_Points_File(polygon_xyz_file_prefix);
  }
}

bool Extract_KML_To_Datasheet(TOvCommandType command, const TKmlExtractOptions& options, TSuperGrid& sheet) {
  if (!sheet.Can_Continue()) return false;
  kml_extract_object extractor(sheet);
  extractor.import_from_clipboard = options.Import_From_Clipboard;
  extractor.input_file_name = options.Input_File;
  extractor.Unitz = options.Unitz;
  // Refused before the datasheet changes: without a known system the points
  // would stay degrees (rounded to whole ones) under columns of no unit, and
  // without its ellipsoid a UTM datum gives no position.
  if (extractor.Unitz.XY_Units == Units_Undefined) {
    Zardoz_Error("The coordinate system UNITZ XY_UNITS " + std::to_string(options.XY_Units_Setting) +
                 " is not one of 1 (longitude/latitude), 2 (local), 3 (State Plane) or 4 (UTM).");
    return false;
  }
  if ((extractor.Unitz.XY_Units == XY_UTM_Meters || extractor.Unitz.XY_Units == XY_UTM_Feet) &&
      !(extractor.Unitz.Datum.a > 0)) {
    Zardoz_Error("The UTM datum " + std::to_string(options.UTM_Datum_Setting) +
                 " is not in the datum catalogue: longitudes and latitudes cannot be converted to UTM.");
    return false;
  }
  sheet.UpdateUnits(extractor.Unitz);
  extractor.output_folder = options.Output_Folder;
  extractor.import_names = true;
  extractor.import_descriptions = true;
  extractor.import_schema_based_fields = true;
  switch (command) {
    case kml_extract_lineations_command: extractor.import_lineations = true; break;
    case kml_extract_points_command: extractor.import_points = true; break;
    case kml_extract_polygon_command: extractor.import_polygon = true; break;
    case kml_extract_polygons_command:
      extractor.import_polygons = true;
      extractor.polygon_xyz_file_prefix = options.Polygon_File_Prefix;
      break;
    case kml_extract_poly_corners_command: extractor.import_polygon_corners = true; break;
    case kml_extract_polyline_command: extractor.import_polyline = true; break;
    case kml_extract_polylines_command:
      extractor.import_polylines = true;
      extractor.polyline_xyz_file_prefix = options.Polyline_File_Prefix;
      break;
    default: return false;
  }
  const bool read = extractor.Process_File();
  sheet.Reset_File_Name();
  if (!read) return false;
  // A file that yields nothing for the command is no success: a later line
  // of the script would go on with an empty sheet.
  if (extractor.row == sheet.First_Data_Row()) {
    const char* kind = extractor.import_points                                                   ? "points"
                       : extractor.import_polyline || extractor.import_polylines || extractor.import_lineations
                           ? "lines"
                           : "polygons";
    const std::string source =
        extractor.import_from_clipboard ? std::string("the KML text on the clipboard") : extractor.input_file_name;
    Zardoz_Error(std::string("No ") + kind + " were found in " + source + ".");
    return false;
  }
  return true;
}
