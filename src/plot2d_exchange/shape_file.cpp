/*
 * Encodes shapes and their attribute rows into three byte buffers and writes them out as a .shp,
 * .shx and .dbf set. The point and poly writers each widen the overall extent, build one record's
 * content and pass it to Add_Record, which appends to the three buffers together so that record n
 * of one matches record n of the others. CloseShapeFiles puts the headers in front, since lengths,
 * count and extent are known only by then. It has to be called after the last record: the
 * destructor writes nothing.
 */
#include "plot2d_exchange/shape_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/legacy_code_page.h"
#include "platform/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// The cast to unsigned keeps the shifts well defined for negative values. 1000 (0x3E8) comes out
// as E8 03 00 00 whatever the host's byte order. The format mixes orders: record numbers, lengths
// and offsets are big-endian, while shape codes, counts and coordinates are little-endian.
void Put_Int_Le(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// Highest byte first: 9994 (0x270A) comes out as 00 00 27 0A.
void Put_Int_Be(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int k = 3; k >= 0; --k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// Copies the host's own representation, so the little-endian doubles of the format depend on a
// little-endian host.
void Put_Double(std::string& out, double value) {
  char bytes[8];
  std::memcpy(bytes, &value, 8);
  out.append(bytes, 8);
}

// Keeps the low 16 bits, so a header or record size has to stay below 65536.
void Put_Int16_Le(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::int32_t Esri_Code(TShapeType type) {
  switch (type) {
    case shpPoint: return 1;
    case shpPolyline: return 3;
    case shpPolygon: return 5;
    case shpPointZ: return 11;
    case shpPolylineZ: return 13;
    default: return 15;
  }
}

bool Has_Z(TShapeType type) { return type == shpPointZ || type == shpPolylineZ || type == shpPolygonZ; }

// Right-aligns the number in exactly length characters: 2.5 with length 20 and 6 decimals gives 12
// spaces and "2.500000". NaN and infinity are stored as 0, since their printed names are not
// numbers a dBase reader can take.
std::string Dbf_Number(double value, int length, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", length, decimals, std::isfinite(value) ? value : 0.0);
  std::string s(text);
  // A number too wide for its field is stored as asterisks, as dBase does,
  // rather than shifting every field after it.
  if (static_cast<int>(s.size()) > length) return std::string(static_cast<std::size_t>(length), '*');
  return s;
}

}  // namespace

// The order of the calls is the column order, and Add_Record pairs values with fields by position.
// Leaving a field out as inactive therefore shifts the values of the fields after it.
void TShapeDbfHeader::AddFieldRecord(bool active, const std::string& name, char type, int length, int decimals) {
  if (!active) return;
  m_fields.push_back({name.substr(0, 10), type, length, decimals});
}

// Only the last part of the path is lower-cased; the folder keeps its spelling. "Out/Plot.SHP"
// gives the base "Out/plot", to which the three extensions are added.
TShapeFile::TShapeFile(const std::string& file_name, const TShapeDbfHeader& header, TShapeType type)
    : m_header(header), m_type(type) {
  fs::path base(file_name);
  std::string stem = base.stem().string();
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
  m_base = (base.parent_path() / stem).string();
  std::error_code ignored;
  // Removing the old set at once means that an export which stops before CloseShapeFiles does not
  // leave earlier data looking like its result. The error code keeps a failed removal from
  // throwing.
  for (const char* extension : {".shp", ".shx", ".dbf"}) fs::remove(m_base + extension, ignored);
}

TShapeFile::~TShapeFile() = default;

// The first point sets both ends of each range. Without the flag the initial zeros would count as
// a point: x values 500 and 700 would give a minimum of 0.
void TShapeFile::Extend(double x, double y, double z) {
  if (!m_has_extent) {
    m_has_extent = true;
    m_x_min = m_x_max = x;
    m_y_min = m_y_max = y;
    m_z_min = m_z_max = z;
    return;
  }
  m_x_min = std::min(m_x_min, x);
  m_x_max = std::max(m_x_max, x);
  m_y_min = std::min(m_y_min, y);
  m_y_max = std::max(m_y_max, y);
  m_z_min = std::min(m_z_min, z);
  m_z_max = std::max(m_z_max, z);
}

// The one place where the record count and the three buffers grow, so that they cannot get out of
// step. Content must have an even size, as lengths are stored in 16-bit words.
void TShapeFile::Add_Record(const std::string& content, const std::vector<TShapeValue>& values) {
  ++m_count;
  // Taken before the record is appended, and counted in 16-bit words from the start of the file
  // with its 100-byte header. The first record is at 50; after a point record of 8 + 20 bytes the
  // next is at (100 + 28) / 2 = 64.
  const std::int32_t offset_words = static_cast<std::int32_t>((100 + m_shp_records.size()) / 2);
  const std::int32_t length_words = static_cast<std::int32_t>(content.size() / 2);
  Put_Int_Be(m_shp_records, m_count);
  Put_Int_Be(m_shp_records, length_words);
  m_shp_records += content;
  Put_Int_Be(m_shx_records, offset_words);
  Put_Int_Be(m_shx_records, length_words);
  // The deletion flag that starts each dBase row; a space marks the row as live.
  m_dbf_records += ' ';
  const auto& fields = m_header.Fields();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // A row shorter than the field list is filled up with empty text, which becomes blanks in a C
    // field and 0 in an N field. Surplus values are ignored.
    const TShapeValue value = k < values.size() ? values[k] : TShapeValue::Of(std::string());
    const auto length = static_cast<std::size_t>(fields[k].Length);
    if (fields[k].Type == 'N') {
      double number = value.Number;
      if (value.Is_Text) number = std::strtod(value.Text.c_str(), nullptr);
      m_dbf_records += Dbf_Number(number, fields[k].Length, fields[k].Decimals);
    } else {
      std::string text = value.Is_Text ? Utf8_To_Legacy(value.Text) : Dbf_Number(value.Number, 0, 0);
      while (!text.empty() && text.front() == ' ') text.erase(text.begin());
      // Pads or cuts to the exact field width, because dBase rows have no separators and readers
      // find a column by its offset alone.
      text.resize(length, ' ');
      m_dbf_records += text;
    }
  }
}

// The shape code is fixed at 1 whatever type the file was opened with, so the file should be a
// shpPoint one. The extent takes a Z of 0, which stays out of the header for types without Z.
void TShapeFile::WritePoint(double x, double y, const std::vector<TShapeValue>& values) {
  Extend(x, y, 0);
  std::string content;
  Put_Int_Le(content, 1);
  Put_Double(content, x);
  Put_Double(content, y);
  Add_Record(content, values);
}

void TShapeFile::WritePointZ(double x, double y, double z, double m, const std::vector<TShapeValue>& values) {
  Extend(x, y, z);
  std::string content;
  Put_Int_Le(content, 11);
  Put_Double(content, x);
  Put_Double(content, y);
  Put_Double(content, z);
  Put_Double(content, m);
  Add_Record(content, values);
}

// Lets a Z code be used without Z values by supplying zeros. The max keeps a negative count from
// turning into a huge vector size; WritePolyZShape then drops such a shape.
void TShapeFile::WritePolyShape(std::int32_t shape_code, const xy_type* points, std::int32_t count,
                                const std::vector<TShapeValue>& values) {
  std::vector<double> zeros(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  if (shape_code == 13 || shape_code == 15) {
    WritePolyZShape(shape_code, points, zeros.data(), count, values);
    return;
  }
  WritePolyZShape(shape_code, points, nullptr, count, values);
}

// Writes one single-part record. A count below 1 adds no record and uses up no record number.
// Polygon rings must arrive closed, with the first point repeated at the end, as nothing is added
// here. Two points under code 3 take 4 + 32 + 12 + 32 = 80 bytes, stored as 40 words.
void TShapeFile::WritePolyZShape(std::int32_t shape_code, const xy_type* points, const double* z, std::int32_t count,
                                 const std::vector<TShapeValue>& values) {
  if (count < 1) return;
  double x_min = points[0].x, x_max = points[0].x, y_min = points[0].y, y_max = points[0].y;
  double z_min = z ? z[0] : 0, z_max = z_min;
  for (std::int32_t k = 0; k < count; ++k) {
    x_min = std::min(x_min, points[k].x);
    x_max = std::max(x_max, points[k].x);
    y_min = std::min(y_min, points[k].y);
    y_max = std::max(y_max, points[k].y);
    if (z) {
      z_min = std::min(z_min, z[k]);
      z_max = std::max(z_max, z[k]);
    }
    Extend(points[k].x, points[k].y, z ? z[k] : 0);
  }
  std::string content;
  Put_Int_Le(content, shape_code);
  for (const double v : {x_min, y_min, x_max, y_max}) Put_Double(content, v);
  // One part, the number of points, then the index of the part's first point.
  Put_Int_Le(content, 1);
  Put_Int_Le(content, count);
  Put_Int_Le(content, 0);
  for (std::int32_t k = 0; k < count; ++k) {
    Put_Double(content, points[k].x);
    Put_Double(content, points[k].y);
  }
  if (shape_code == 13 || shape_code == 15) {
    Put_Double(content, z_min);
    Put_Double(content, z_max);
    for (std::int32_t k = 0; k < count; ++k) Put_Double(content, z ? z[k] : 0);
    // Measures are not carried: a zero range and zero measures.
    Put_Double(content, 0);
    Put_Double(content, 0);
    for (std::int32_t k = 0; k < count; ++k) Put_Double(content, 0);
  }
  Add_Record(content, values);
}

void TShapeFile::CloseShapeFiles() {
  if (m_closed) return;
  // Set before the writing, so a call after a failed write does nothing rather than trying again.
  m_closed = true;
  // The .shp and .shx share this 100-byte header and differ only in the length, given in words.
  // With a single point record it is (100 + 28) / 2 = 64 for the .shp and (100 + 8) / 2 = 54 for
  // the .shx.
  const auto main_header = [this](std::size_t records_size) {
    std::string h;
    Put_Int_Be(h, 9994);
    for (int k = 0; k < 5; ++k) Put_Int_Be(h, 0);
    Put_Int_Be(h, static_cast<std::int32_t>((100 + records_size) / 2));
    Put_Int_Le(h, 1000);
    Put_Int_Le(h, Esri_Code(m_type));
    for (const double v : {m_x_min, m_y_min, m_x_max, m_y_max}) Put_Double(h, v);
    Put_Double(h, Has_Z(m_type) ? m_z_min : 0);
    Put_Double(h, Has_Z(m_type) ? m_z_max : 0);
    Put_Double(h, 0);
    Put_Double(h, 0);
    return h;
  };
  const auto& fields = m_header.Fields();
  // Starts at 1 for the deletion flag: fields of 80, 255 and 20 make rows of 356 bytes.
  int record_size = 1;
  for (const auto& f : fields) record_size += f.Length;
  std::string dbf;
  dbf += static_cast<char>(0x03);
  const std::time_t now = std::time(nullptr);
  std::tm date{};
  gmtime_r(&now, &date);
  dbf += static_cast<char>(date.tm_year % 100);
  dbf += static_cast<char>(date.tm_mon + 1);
  dbf += static_cast<char>(date.tm_mday);
  Put_Int_Le(dbf, m_count);
  // The offset of the first row: 32 fixed bytes, 32 per field and the 0x0D terminator, so 129 for
  // three fields.
  Put_Int16_Le(dbf, static_cast<int>(32 + 32 * fields.size() + 1));
  Put_Int16_Le(dbf, record_size);
  dbf.append(20, '\0');
  for (const auto& f : fields) {
    std::string name = f.Name;
    // Names have at most 10 characters, so the 11 bytes always end in a zero. With type, length,
    // decimals and the reserved bytes a descriptor comes to 32.
    name.resize(11, '\0');
    dbf += name;
    dbf += f.Type;
    dbf.append(4, '\0');
    // A single byte, which limits a field to 255 characters.
    dbf += static_cast<char>(f.Length);
    dbf += static_cast<char>(f.Decimals);
    dbf.append(14, '\0');
  }
  dbf += static_cast<char>(0x0D);
  dbf += m_dbf_records;
  dbf += static_cast<char>(0x1A);
  platform::Write_File_Atomically(m_base + ".shp", main_header(m_shp_records.size()) + m_shp_records);
  platform::Write_File_Atomically(m_base + ".shx", main_header(m_shx_records.size()) + m_shx_records);
  platform::Write_File_Atomically(m_base + ".dbf", dbf);
}
