#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import_export/datasheet_exchange/datasheet_dbase.h"

class TDbfReader;
class TShapeReader;
class TSuperGrid;

// A shapefile read into the datasheet: one row per point, or one row per
// vertex of each part of a line, polygon or multipoint (numbered from 1),
// with the chosen attribute fields of the shape's record.

// "Point", "Polyline" ... and "Unknown Type, #=<n>" for the caption.
std::string Shape_Type_Name(int shape_type);
// "Point", "Line", "Polygon", "Surface Patch": the number column's title.
std::string Shape_Kind_Name(int shape_type);

// An open shapefile with its attribute table (when it has a readable one).
class TShapefileSource {
 public:
  // Raises EOvError for a missing file, one that is no shapefile or holds
  // an unsupported shape type.
  explicit TShapefileSource(const std::string& shp_file);
  ~TShapefileSource();

  int Shape_Type() const;
  // The attribute fields but memos, all checked; empty without a table.
  const std::vector<TDbfImportField>& Fields() const { return m_fields; }
  bool Has_Attributes() const { return m_table != nullptr; }

  // Fills a fresh sheet, through the import layer, by the layout of the
  // shape type; the attributes of the checked fields, each read by its type,
  // when include_attributes is set. The number of rows written; -1, with the
  // refusal reported (on screen, on a script's stderr and in ImportError.log)
  // and the sheet as it was, for a file of no shapes or none the sheet
  // takes, a record whose attributes do not read, and a cancel.
  std::int32_t Import(TSuperGrid& sheet, bool include_attributes, const std::vector<TDbfImportField>& fields);

 private:
  std::string m_file;
  std::unique_ptr<TShapeReader> m_shapes;
  std::unique_ptr<TDbfReader> m_table;
  std::vector<TDbfImportField> m_fields;
};

// The import layer's row of shapefiles (added at the first call).
const char* Shapefile_Format_Name();

// Why the import cannot run with these choices (the warning about the field
// count), or empty.
std::string Shapefile_Import_Problem(const TSuperGrid& sheet, bool include_attributes,
                                     const std::vector<TDbfImportField>& fields);
