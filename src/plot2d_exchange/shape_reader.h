#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d_exchange/plot_exchange_options.h"

class S2D_Object;
struct TShapeRecord;

// One entry of a shapefile read into memory, in file order: a point, a
// point with Z, the header of a multipoint or of a polyline/polygon shape
// (with the point count of its first part), the header of a further part,
// or a vertex of the part or multipoint before it.
struct TShapeItem {
  enum TKind { Point, PointZ, MultiPointHeader, ShapeHeader, PartHeader, Vertex };
  TKind Kind = Point;
  std::int32_t ShapeType = 0;
  double X = 0, Y = 0, Z = 0, M = 0;
  double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
  std::int32_t NumParts = 0;
  std::int32_t NumPoints = 0;
};

// The fields of a dBase attribute table as the reader found them.
struct TDbfTable {
  std::int32_t RecordCount = 0;
  std::vector<std::string> FieldNames;
};

// Reads an ESRI shapefile (.shp, with its .dbf when there is one) into a
// list of items. Every record is read as the header's shape type; null
// shapes add no items but keep their place in ShapeIdx, so record numbers
// still match attribute rows.
class TShapeReader {
 public:
  // Opens the files and reads the header; raises EOvError for a missing
  // file, one that is not a shapefile or is shorter than its header says,
  // or an unsupported shape type.
  explicit TShapeReader(const std::string& Filename);
  // Reads every record; 0 after a cancel. Raises EOvError naming the record
  // for a damaged one (a record that runs past the end of the file, holds
  // another shape type than the file's, or counts that its bytes do not
  // hold): a damaged file is never drawn in part as if it were whole.
  std::int32_t LoadShapes();

  std::string FPath, FName;
  std::uint8_t ShapeType = 0;
  std::int32_t Count = -1;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0, Zmin = -1E27, Zmax = -1E27;
  bool DbfExists = false;
  TDbfTable AttribTable;
  std::vector<TShapeItem> ShapeList;
  // For each record, the list position of its first item.
  std::vector<std::int32_t> ShapeIdx;

 private:
  void Add_Items(const TShapeRecord& record);
  std::string m_bytes;
};

enum TPolyType { ptClear, ptSolid, ptPattern };

// Turns a shapefile into a new 2D plot of symbols, polylines or filled
// polygons on layer 0, with the options of the "SHAPE2ORV" section.
class TShape_To_Orv {
 public:
  // Opens the shapefile (TShapeReader's errors).
  TShape_To_Orv(const std::string& shape_file, const TShapeImportOptions& options);
  ~TShape_To_Orv();
  // False when the file holds no records or shapes of no drawable kind.
  bool Process();
  // The document made by Process; null before.
  std::unique_ptr<S2D_Object> S2D;

  std::string AShapeFile;
  TColor PointColor = 0;
  std::int32_t PointIndex = 0;
  double PointSize = 0;
  LType LineStyle;
  TColor PolyBGColor = 0, PolyFGColor = 0;
  TPolyType PolyType = ptClear;
  std::int32_t PolyPatIndex = 0;
  double PolyPatDensity = 0;

 private:
  std::unique_ptr<TShapeReader> shp;
};

// Reads a dBase table's header: its record count and field names. Raises
// EOvError for a file that is not a dBase table.
TDbfTable Read_Dbf_Header(const std::string& file_name);
