#include "shapefile/shape_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "platform/atomic_file.h"
#include "shapefile/shape_records.h"


std::int32_t Shape_Type_Number(TShapeType type) {
  switch (type) {
    case shpPoint: return 1;
    case shpPolyline: return 3;
    case shpPolygon: return 5;
    case shpPointZ: return 11;
    case shpPolylineZ: return 13;
    case shpPolygonZ: return 15;
    default: return 0;
  }
}

void TShapeDbfHeader::AddFieldRecord(bool Active, const std::string& Name, char DataType, int Length, int Decimals) {
  TField f;
  f.Active = Active;
  f.Name = Name.substr(0, 10);
  f.DataType = DataType;
  f.Length = DataType == 'D' ? 8 : DataType == 'L' ? 1 : Length;
  f.Decimals = Decimals;
  m_fields.push_back(f);
}

bool TShapeDbfHeader::GetFieldRecord(int Index, bool& Active, std::string& Name, char& DataType, int& Length,
                                     int& Decimals) const {
  if (Index < 0 || Index >= RecordCount()) return false;
  const TField& f = m_fields[static_cast<std::size_t>(Index)];
  Active = f.Active;
  Name = f.Name;
  DataType = f.DataType;
  Length = f.Length;
  Decimals = f.Decimals;
  return true;
}

bool TShapeDbfHeader::FieldActivated(int Index) const {
  return Index >= 0 && Index < RecordCount() && m_fields[static_cast<std::size_t>(Index)].Active;
}

TShapeFile::TShapeFile(const std::string& file_name, const TShapeDbfHeader& Fields)
    : m_fields(Fields), m_dbf(std::make_unique<TDbfWriter>()) {
  // The name keeps the user's case: on a file system that tells cases apart,
  // "Wells.shp" lower-cased would be another file than the one asked for.
  const std::filesystem::path path(file_name);
  m_base = (path.parent_path() / path.stem()).string();
  for (const TShapeDbfHeader::TField& f : m_fields.Fields())
    if (f.Active) m_dbf->AddFieldDef(f.Name, f.DataType, f.Length, f.Decimals);
  // An older set of that name is left alone until the new one is complete:
  // closing replaces each of the three files whole, and an export that
  // fails before then has not taken the user's previous files with it.
}

TShapeFile::TShapeFile(const std::string& file_name, const TShapeDbfHeader& Fields, TShapeType type)
    : TShapeFile(file_name, Fields) {
  CreateShapeAndIndexHeader(type);
}

TShapeFile::~TShapeFile() = default;

void TShapeFile::CreateShapeAndIndexHeader(TShapeType AShapeType) {
  m_type = AShapeType;
  const TShapeBox empty;
  m_x_min = empty.X_Min;
  m_y_min = empty.Y_Min;
  m_z_min = empty.Z_Min;
  m_x_max = empty.X_Max;
  m_y_max = empty.Y_Max;
  m_z_max = empty.Z_Max;
  m_m_min = empty.M_Min;
  m_m_max = empty.M_Max;
}

void TShapeFile::widen(double x_min, double x_max, double y_min, double y_max, double z_min, double z_max) {
  m_x_min = std::min(m_x_min, x_min);
  m_x_max = std::max(m_x_max, x_max);
  m_y_min = std::min(m_y_min, y_min);
  m_y_max = std::max(m_y_max, y_max);
  m_z_min = std::min(m_z_min, z_min);
  m_z_max = std::max(m_z_max, z_max);
}

void TShapeFile::widen_measures(double m_min, double m_max) {
  m_m_min = std::min(m_m_min, m_min);
  m_m_max = std::max(m_m_max, m_max);
}

void TShapeFile::add_record(const std::string& content, const TValues& values) {
  const auto offset_words = static_cast<std::int32_t>((Shape_Header_Size + m_shp_records.size()) / 2);
  const auto length_words = static_cast<std::int32_t>(content.size() / 2);
  Append_Shape_Word_Pair(m_shx_records, offset_words, length_words);
  ++m_count;
  Append_Shape_Word_Pair(m_shp_records, m_count, length_words);
  m_shp_records += content;
  // The i-th value of an active descriptor goes to the next column; values
  // of inactive descriptors and values beyond the descriptors are dropped.
  m_dbf->Insert();
  int column = 0;
  const auto& fields = m_fields.Fields();
  for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k) {
    if (!fields[k].Active) continue;
    m_dbf->AddValue(column++, values[k]);
  }
  m_dbf->Post();
}

void TShapeFile::WritePoint(double x, double y, const TValues& DbfData) {
  widen(x, x, y, y, 0, 0);
  add_record(Shape_Point_Content(x, y), DbfData);
}

void TShapeFile::WritePointZ(double x, double y, double z, double m, const TValues& DbfData) {
  widen(x, x, y, y, z, z);
  widen_measures(m, m);
  add_record(Shape_PointZ_Content(x, y, z, m), DbfData);
}

void TShapeFile::WritePolyShape(std::int32_t Shape, const xy_type* Points, std::int32_t PCnt, const TValues& DbfData) {
  if (Shape == 13 || Shape == 15) {
    std::vector<double> zeros(static_cast<std::size_t>(std::max(PCnt, 0)), 0.0);
    WritePolyZShape(Shape, Points, zeros.data(), PCnt, DbfData);
    return;
  }
  WritePolyZShape(Shape, Points, nullptr, PCnt, DbfData);
}

void TShapeFile::WritePolyZShape(std::int32_t Shape, const xy_type* Points, const double* Z, std::int32_t PCnt,
                                 const TValues& DbfData, const double* M) {
  TShapeBox box;
  const std::string content = Shape_Poly_Content(Shape, Points, PCnt, Z, box, M);
  if (Z && (Shape == 13 || Shape == 15)) {
    widen(box.X_Min, box.X_Max, box.Y_Min, box.Y_Max, box.Z_Min, box.Z_Max);
    widen_measures(box.M_Min, box.M_Max);
  } else {
    widen(box.X_Min, box.X_Max, box.Y_Min, box.Y_Max, 0, 0);
  }
  add_record(content, DbfData);
}

std::string TShapeFile::header(std::size_t records_size) const {
  TShapeFileHeader h;
  h.File_Length_Words = static_cast<std::int32_t>((Shape_Header_Size + records_size) / 2);
  h.Shape_Type = Shape_Type_Number(m_type);
  h.X_Min = m_x_min;
  h.Y_Min = m_y_min;
  h.X_Max = m_x_max;
  h.Y_Max = m_y_max;
  h.Z_Min = m_z_min;
  h.Z_Max = m_z_max;
  // The measures' range covers those of the records, as readers that index
  // measures expect; files of types without measures keep 0 .. 0.
  if (m_m_min <= m_m_max) {
    h.M_Min = m_m_min;
    h.M_Max = m_m_max;
  }
  // A file without records has no extent: zeros, as other writers give it,
  // rather than the empty range, which readers take for a box of +-1.7E308.
  if (m_count == 0) h.X_Min = h.Y_Min = h.X_Max = h.Y_Max = h.Z_Min = h.Z_Max = h.M_Min = h.M_Max = 0;
  return Encode_Shape_Header(h);
}

void TShapeFile::CloseShapeFiles() {
  if (m_closed) return;
  m_closed = true;
  // The three files are one set: all are written before any replaces its
  // old copy, so that a disk that fills up part way never pairs a new main
  // file with an old index or table.
  //
  // The table's texts are bytes of the legacy code page, which a dBase III
  // header cannot name; the code page file beside it tells readers which
  // one, so that "Höhe" does not come back as undecodable bytes (and an older
  // code page file of that name, perhaps naming UTF-8, does not stay).
  platform::TAtomicFile shp(m_base + ".shp"), shx(m_base + ".shx"), dbf(m_base + ".dbf"), cpg(m_base + ".cpg");
  shp.Write(header(m_shp_records.size()) + m_shp_records);
  shx.Write(header(m_shx_records.size()) + m_shx_records);
  dbf.Write(m_dbf->Bytes());
  cpg.Write(Dbf_Code_Page_Name);
  for (platform::TAtomicFile* file : {&shp, &shx, &dbf, &cpg})
    if (file->Failed()) throw EOsError(file->Error_Text());
  shp.Commit();
  shx.Commit();
  dbf.Commit();
  cpg.Commit();
}
