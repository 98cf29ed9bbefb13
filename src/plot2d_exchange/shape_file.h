#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

enum TShapeType { shpPoint, shpPolyline, shpPolygon, shpPointZ, shpPolylineZ, shpPolygonZ };

// The attribute fields of a shapefile's dBase table.
class TShapeDbfHeader {
 public:
  struct TField {
    std::string Name;  // at most 10 characters
    char Type = 'C';   // C character, N numeric
    int Length = 0;
    int Decimals = 0;
  };
  // Inactive fields are left out; names are cut to 10 characters.
  void AddFieldRecord(bool active, const std::string& name, char type, int length, int decimals);
  const std::vector<TField>& Fields() const { return m_fields; }
  std::int32_t RecordCount = 0;

 private:
  std::vector<TField> m_fields;
};

// One attribute value: text for C fields, a number for N fields (a text in
// an N field is read as a number, 0 when it is none).
struct TShapeValue {
  std::string Text;
  double Number = 0;
  bool Is_Text = false;
  static TShapeValue Of(const std::string& text) { return {text, 0, true}; }
  static TShapeValue Of(double number) { return {std::string(), number, false}; }
};

// An ESRI shapefile triple (.shp, .shx, .dbf) of one shape type, one part
// per record. Records are gathered in memory; CloseShapeFiles completes the
// headers and writes the three files, each replacing its old copy in one
// step, so that a failed export never leaves half a shapefile behind.
class TShapeFile {
 public:
  // The base name is lower-cased with its extension dropped; older files
  // of that name are removed.
  TShapeFile(const std::string& file_name, const TShapeDbfHeader& header, TShapeType type);
  ~TShapeFile();
  TShapeFile(const TShapeFile&) = delete;
  TShapeFile& operator=(const TShapeFile&) = delete;

  TShapeType ShapeType() const { return m_type; }
  const std::string& Base_Name() const { return m_base; }
  void WritePoint(double x, double y, const std::vector<TShapeValue>& values);
  void WritePointZ(double x, double y, double z, double m, const std::vector<TShapeValue>& values);
  // Shape code 3 (polyline) or 5 (polygon).
  void WritePolyShape(std::int32_t shape_code, const xy_type* points, std::int32_t count,
                      const std::vector<TShapeValue>& values);
  // Shape code 13 or 15, one Z per point.
  void WritePolyZShape(std::int32_t shape_code, const xy_type* points, const double* z, std::int32_t count,
                       const std::vector<TShapeValue>& values);
  // Writes the files; raises EOsError when one cannot be written. Further
  // calls do nothing.
  void CloseShapeFiles();

 private:
  std::string m_base;
  TShapeDbfHeader m_header;
  TShapeType m_type;
  std::string m_shp_records, m_shx_records, m_dbf_records;
  std::int32_t m_count = 0;
  bool m_closed = false;
  bool m_has_extent = false;
  double m_x_min = 0, m_y_min = 0, m_x_max = 0, m_y_max = 0, m_z_min = 0, m_z_max = 0;

  void Extend(double x, double y, double z);
  void Add_Record(const std::string& content, const std::vector<TShapeValue>& values);
};
