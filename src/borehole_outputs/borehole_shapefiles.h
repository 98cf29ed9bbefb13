#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "shapefile/shape_file.h"

class TDbQuery;
class TSpatial_Filter;

// One kind of borehole data of every enabled borehole written as one ESRI
// shapefile with 3D geometry: intervals as a PointZ at their middle or a
// three-vertex PolyLineZ from top through middle to bottom, points and
// fractures as PointZ. Every measure (M) is the depth along the borehole: a
// point's own, the mean of an interval's end depths at its middle (the one
// end's depth when the other is missing), and each vertex's on a line. The
// base walks the boreholes; each kind names its attribute fields, its rows
// and their values.
class TBoreHole2Shp {
 public:
  virtual ~TBoreHole2Shp();
  TBoreHole2Shp(const TBoreHole2Shp&) = delete;
  TBoreHole2Shp& operator=(const TBoreHole2Shp&) = delete;

  // Writes every enabled borehole's rows, then completes the three files.
  virtual bool Process();

 protected:
  // Interval kinds: shape_type by the line flag; point kinds pass points.
  TBoreHole2Shp(bool interval_rows, bool lines, double null_value);
  // Adds the shared interval fields (interval kinds) and names the files;
  // Process creates the writer.
  void Open_Shape_File(const std::string& shape_name);

  TShapeDbfHeader Fields;
  std::unique_ptr<TShapeFile> ShapeFile;
  TShapeType ShapeType = shpPointZ;
  double Null_Value = 0;
  std::string bhName;
  std::int32_t bhId = 0;

  // The rows of one borehole (parameter :b), their order and joins.
  virtual std::string Rows_SQL() const = 0;
  // False leaves the row out (filters).
  virtual bool Row_Passes(TDbQuery&) { return true; }
  virtual bool Shape_Passes(const xyz_type&) { return true; }
  // The attribute values before the shared interval (or point) fields.
  virtual std::vector<TShapeValue> Attributes(TDbQuery& row) = 0;
  virtual void Process_Borehole(TDbQuery& rows);

  static TShapeValue Date_Value(TDbQuery& row, const std::string& field);

 private:
  std::string m_shape_name;
  bool m_intervals;
  // The collar in output units, its Z the ground elevation: the stored
  // sample offsets are taken from the ground point even in tables whose
  // depths are measured from the collar (the XYZ computation takes the
  // stickup off those depths first), so the collar elevation would count
  // the stickup twice.
  xyz_type m_collar{};
};

class TStrat2Shape : public TBoreHole2Shp {
 public:
  TStrat2Shape(const std::string& shape_name, bool lines, double null_value);

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TLith2Shape : public TBoreHole2Shp {
 public:
  TLith2Shape(const std::string& shape_name, bool lines, double null_value);

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TWC2Shape : public TBoreHole2Shp {
 public:
  TWC2Shape(const std::string& shape_name, bool lines, double null_value);

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TAq2Shape : public TBoreHole2Shp {
 public:
  TAq2Shape(const std::string& shape_name, bool lines);

 protected:
  std::string Rows_SQL() const override;
  bool Row_Passes(TDbQuery& row) override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TIData2Shape : public TBoreHole2Shp {
 public:
  TIData2Shape(std::int32_t track, const std::string& shape_name, bool lines, double null_value);
  bool Process() override;
  std::int32_t track = 0;
  std::string track_name;

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TTimeData2Shape : public TBoreHole2Shp {
 public:
  TTimeData2Shape(std::int32_t track, const std::string& shape_name, bool lines, double null_value);
  ~TTimeData2Shape() override;
  bool Process() override;
  std::int32_t track = 0;
  std::string track_name;
  std::unique_ptr<TSpatial_Filter> spatial_filter;

 protected:
  std::string Rows_SQL() const override;
  bool Row_Passes(TDbQuery& row) override;
  bool Shape_Passes(const xyz_type& middle) override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TPData2Shape : public TBoreHole2Shp {
 public:
  TPData2Shape(std::int32_t track, const std::string& shape_name);
  bool Process() override;
  std::int32_t track = 0;
  std::string track_name;

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

class TFrac2Shape : public TBoreHole2Shp {
 public:
  TFrac2Shape(const std::string& shape_name, double null_value);

 protected:
  std::string Rows_SQL() const override;
  std::vector<TShapeValue> Attributes(TDbQuery& row) override;
};

// The entries of the eight commands; each returns the result of Process.
bool Export_Strat_To_Shapefile(const std::string& shape_name, bool lines, double null_value);
bool Export_Lith_To_Shapefile(const std::string& shape_name, bool lines, double null_value);
bool Export_IData_To_Shapefile(std::int32_t track, const std::string& shape_name, bool lines, double null_value);
bool Export_TData_To_Shapefile(std::int32_t track, const std::string& shape_name, bool lines, double null_value);
bool Export_PData_To_Shapefile(std::int32_t track, const std::string& shape_name);
bool Export_Fractures_To_Shapefile(const std::string& shape_name, double null_value);
bool Export_Aquifers_To_Shapefile(const std::string& shape_name, bool lines);
bool Export_Well_Construction_To_Shapefile(const std::string& shape_name, bool lines, double null_value);
