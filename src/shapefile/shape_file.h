#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "shapefile/dbf_table.h"

// The one ESRI shapefile writer of the program: the 2D plot export, the
// borehole-data and fence shapefiles, the grid and block-model exports and
// the 3D scene's shapefile export all write through it.

// The geometry of a file; shpNone until the headers are written.
enum TShapeType { shpPoint, shpPolyline, shpPolygon, shpPointZ, shpPolylineZ, shpPolygonZ, shpNone };

// The shape-type number a file header carries (0 for shpNone).
std::int32_t Shape_Type_Number(TShapeType type);

// The caller's list of attribute field descriptors. Only active descriptors
// become columns of the attribute table.
class TShapeDbfHeader {
 public:
  struct TField {
    bool Active = true;
    std::string Name;  // at most 10 characters
    char DataType = 'C';
    int Length = 0;
    int Decimals = 0;
  };
  // Names are cut to 10 characters; D fields are 8 long, L fields 1.
  void AddFieldRecord(bool Active, const std::string& Name, char DataType, int Length, int Decimals);
  // False when Index is out of range.
  bool GetFieldRecord(int Index, bool& Active, std::string& Name, char& DataType, int& Length, int& Decimals) const;
  int RecordCount() const { return static_cast<int>(m_fields.size()); }
  bool FieldActivated(int Index) const;
  const std::vector<TField>& Fields() const { return m_fields; }
  // The field that holds elevations, for callers that mark one.
  std::int32_t ZField = 0;

 private:
  std::vector<TField> m_fields;
};

// One attribute value of a record (see TDbfValue).
using TShapeValue = TDbfValue;

// One shapefile: the main file (.shp), its index (.shx) and its attribute
// table (.dbf), one part per record.
//
// Records are gathered in memory; CloseShapeFiles completes the headers and
// writes the three files and the code page file of the table's texts
// (.cpg), which replace their old copies only when all were written, so a
// failed or abandoned export never leaves half a shapefile behind. Folder
// and base name keep their case; a file without records has a zero extent.
class TShapeFile {
 public:
  // The extension of file_name is ignored; older files of that base name
  // stay until CloseShapeFiles replaces them. A field of an invalid type
  // raises the dBase writer's EOvError.
  TShapeFile(const std::string& file_name, const TShapeDbfHeader& Fields);
  // The same, with the headers written at once.
  TShapeFile(const std::string& file_name, const TShapeDbfHeader& Fields, TShapeType type);
  ~TShapeFile();
  TShapeFile(const TShapeFile&) = delete;
  TShapeFile& operator=(const TShapeFile&) = delete;

  // Sets the file's shape type and starts the header ranges empty; called
  // once, before the first record.
  void CreateShapeAndIndexHeader(TShapeType AShapeType);

  TShapeType ShapeType() const { return m_type; }
  // Folder and base name, without extension.
  const std::string& Base_Name() const { return m_base; }
  std::int32_t RecNum() const { return m_count; }

  // Each writes one record, its index entry and its attribute row (values in
  // descriptor order; one that does not convert leaves its field blank).
  void WritePoint(double x, double y, const TValues& DbfData);
  void WritePointZ(double x, double y, double z, double m, const TValues& DbfData);
  // A one-part record of shape number 3 (polyline) or 5 (polygon).
  void WritePolyShape(std::int32_t Shape, const xy_type* Points, std::int32_t PCnt, const TValues& DbfData);
  // A one-part record of shape number 13 or 15 with one Z per point and one
  // measure per point (0 without `M`). Points are written in the caller's
  // order.
  void WritePolyZShape(std::int32_t Shape, const xy_type* Points, const double* Z, std::int32_t PCnt,
                       const TValues& DbfData, const double* M = nullptr);
  // Completes the headers and writes the files of the set; raises EOsError
  // when one cannot be written. Further calls do nothing.
  void CloseShapeFiles();

 private:
  std::string m_base;
  TShapeDbfHeader m_fields;
  std::unique_ptr<TDbfWriter> m_dbf;
  TShapeType m_type = shpNone;
  std::string m_shp_records, m_shx_records;
  std::int32_t m_count = 0;
  bool m_closed = false;
  double m_x_min = 0, m_y_min = 0, m_x_max = 0, m_y_max = 0, m_z_min = 0, m_z_max = 0, m_m_min = 0, m_m_max = 0;

  void widen(double x_min, double x_max, double y_min, double y_max, double z_min, double z_max);
  void widen_measures(double m_min, double m_max);
  void add_record(const std::string& content, const TValues& values);
  std::string header(std::size_t records_size) const;
};
