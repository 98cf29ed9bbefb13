/*
 * Turns shapefile headers, index pairs and record contents into bytes and back, without file
 * access or state kept between calls. The encoders append to a string, so the order of their put
 * calls is the file's layout and must match the offsets the decoders use. Decode_Shape_Record
 * checks the shape type and hands the content to the point, multipoint or poly decoder. Each of
 * these compares the content's size with what its type and counts need before it resizes a vector
 * or reads coordinates. Offsets in record contents count from the shape type, after the 8-byte
 * record header.
 */
#include "shapefile/shape_records.h"

#include <algorithm>

#include "shapefile/binary_fields.h"

namespace shape_records_detail {

// Counts, types and word lengths are signed 32-bit fields.
void put_le32(std::string& out, std::int32_t value) {
  binary_fields::Put_LE32(out, static_cast<std::uint32_t>(value));
}
void put_be32(std::string& out, std::int32_t value) {
  binary_fields::Put_BE32(out, static_cast<std::uint32_t>(value));
}
// The cast back to signed makes the bytes FF FF FF FF read as -1, which lets the decoders refuse a
// damaged count as negative.
std::int32_t le32(std::string_view b, std::size_t at) {
  return static_cast<std::int32_t>(binary_fields::Get_LE32(b, at));
}
std::int32_t be32(std::string_view b, std::size_t at) {
  return static_cast<std::int32_t>(binary_fields::Get_BE32(b, at));
}
using binary_fields::Get_LE_Double;
using binary_fields::Put_LE_Double;

bool has_z(std::int32_t type) { return type == 11 || type == 13 || type == 15 || type == 18; }
// Z types are included because a measure block may follow their Z block.
bool has_m(std::int32_t type) { return has_z(type) || type == 21 || type == 23 || type == 25 || type == 28; }

// A measure block (range and one value per point) is optional: it is read
// when the record holds all of it.
void read_measures(std::string_view content, std::size_t at, std::size_t count, TShapeRecord& record) {
  // The block is 16 bytes of range, then 8 per point: for 3 points at offset 96 the content must
  // hold 96 + 16 + 24 = 136 bytes. With fewer, M stays empty and the record still decodes, so M
  // has either no value or one per point.
  if (content.size() < at + 16 + 8 * count) return;
  record.M.resize(count);
  for (std::size_t k = 0; k < count; ++k) record.M[k] = Get_LE_Double(content, at + 16 + 8 * k);
}

// The caller has checked that at least 36 bytes are there. The box is taken as stored, not
// computed from the points.
void read_box(std::string_view content, TShapeRecord& record) {
  record.X_Min = Get_LE_Double(content, 4);
  record.Y_Min = Get_LE_Double(content, 12);
  record.X_Max = Get_LE_Double(content, 20);
  record.Y_Max = Get_LE_Double(content, 28);
}

std::string too_short(std::size_t needed, std::size_t held) {
  return "needs " + std::to_string(needed) + " bytes for its counts but holds " + std::to_string(held);
}

bool decode_point(std::string_view content, std::int32_t type, TShapeRecord& record, std::string& reason) {
  // The measure of a PointZ record is optional: GDAL, for one, writes
  // 28-byte records without it.
  const std::size_t needed = type == 11 ? 28 : 20;
  if (content.size() < needed) {
    reason = too_short(needed, content.size());
    return false;
  }
  record.Points.push_back({Get_LE_Double(content, 4), Get_LE_Double(content, 12)});
  if (type == 11) {
    record.Z.push_back(Get_LE_Double(content, 20));
    // Type, x, y, z and measure make 4 + 4 * 8 = 36 bytes.
    if (content.size() >= 36) record.M.push_back(Get_LE_Double(content, 28));
  } else if (type == 21 && content.size() >= 28) {
    record.M.push_back(Get_LE_Double(content, 20));
  }
  return true;
}

bool decode_multipoint(std::string_view content, std::int32_t type, TShapeRecord& record, std::string& reason) {
  if (content.size() < 40) {
    reason = too_short(40, content.size());
    return false;
  }
  read_box(content, record);
  const std::int32_t count = le32(content, 36);
  if (count < 0) {
    reason = "gives a negative point count (" + std::to_string(count) + ")";
    return false;
  }
  const auto n = static_cast<std::uint64_t>(count);
  // Computed in 64 bits, since 16 times a large 32-bit count would overflow 32 bits. Two points of
  // type 18 need 40 + 32 + 16 + 16 = 104 bytes; measures are left out of the sum because they are
  // optional.
  const std::uint64_t needed = 40 + 16 * n + (has_z(type) ? 16 + 8 * n : 0);
  if (content.size() < needed) {
    reason = too_short(needed, content.size());
    return false;
  }
  record.Points.resize(n);
  for (std::size_t k = 0; k < n; ++k)
    record.Points[k] = {Get_LE_Double(content, 40 + 16 * k), Get_LE_Double(content, 48 + 16 * k)};
  std::size_t after = 40 + 16 * n;
  if (has_z(type)) {
    record.Z.resize(n);
    // The 16 bytes skipped are the Z range, which comes before the values.
    for (std::size_t k = 0; k < n; ++k) record.Z[k] = Get_LE_Double(content, after + 16 + 8 * k);
    after += 16 + 8 * n;
  }
  if (has_m(type)) read_measures(content, after, n, record);
  return true;
}

bool decode_poly(std::string_view content, std::int32_t type, TShapeRecord& record, std::string& reason) {
  if (content.size() < 44) {
    reason = too_short(44, content.size());
    return false;
  }
  read_box(content, record);
  const std::int32_t parts = le32(content, 36), points = le32(content, 40);
  if (parts < 0 || points < 0) {
    reason = "gives a negative " + std::string(parts < 0 ? "part" : "point") + " count (" +
             std::to_string(parts < 0 ? parts : points) + ")";
    return false;
  }
  if (parts == 0) {
    if (points == 0) return true;  // an empty shape: nothing to draw, no damage
    reason = "gives " + std::to_string(points) + " points in no part";
    return false;
  }
  const auto np = static_cast<std::uint64_t>(parts), nv = static_cast<std::uint64_t>(points);
  const bool z = type == 13 || type == 15;
  // One part of 3 points needs 44 + 4 + 48 = 96 bytes as type 3 and 40 more, 136, as type 13.
  // Missing measures are no damage, so they are not counted here.
  const std::uint64_t needed = 44 + 4 * np + 16 * nv + (z ? 16 + 8 * nv : 0);
  if (content.size() < needed) {
    reason = too_short(needed, content.size());
    return false;
  }
  record.Part_Starts.resize(np);
  for (std::size_t k = 0; k < np; ++k) {
    const std::int32_t start = le32(content, 44 + 4 * k);
    // Starts may repeat, which gives an empty part, but may not fall or reach the point count.
    // With 5 points the starts 0, 2, 2 pass; 0, 3, 2 fail at part 3, and 0, 5 fail at part 2.
    const std::int32_t before = k == 0 ? 0 : record.Part_Starts[k - 1];
    // A part may hold no point (an empty shape of one part: every start 0).
    if ((k == 0 && start != 0) || start < before || (start >= points && start != 0)) {
      reason = "starts part " + std::to_string(k + 1) + " at point " + std::to_string(start) + " of " +
               std::to_string(points);
      return false;
    }
    // Stored only once accepted, as the next pass compares its start with this one.
    record.Part_Starts[k] = start;
  }
  const std::size_t points_at = 44 + 4 * np;
  record.Points.resize(nv);
  for (std::size_t k = 0; k < nv; ++k)
    record.Points[k] = {Get_LE_Double(content, points_at + 16 * k), Get_LE_Double(content, points_at + 16 * k + 8)};
  std::size_t after = points_at + 16 * nv;
  if (z) {
    record.Z.resize(nv);
    for (std::size_t k = 0; k < nv; ++k) record.Z[k] = Get_LE_Double(content, after + 16 + 8 * k);
    after += 16 + 8 * nv;
  }
  if (has_m(type)) read_measures(content, after, nv, record);
  return true;
}

}  // namespace shape_records_detail

std::string Encode_Shape_Header(const TShapeFileHeader& header) {
  using namespace shape_records_detail;
  std::string h;
  put_be32(h, header.File_Code);
  // Five zero words after the file code put the length at offset 24, where Decode_Shape_Header
  // reads it.
  for (int k = 0; k < 5; ++k) put_be32(h, 0);
  put_be32(h, header.File_Length_Words);
  put_le32(h, header.Version);
  put_le32(h, header.Shape_Type);
  for (const double v : {header.X_Min, header.Y_Min, header.X_Max, header.Y_Max, header.Z_Min, header.Z_Max,
                         header.M_Min, header.M_Max})
    Put_LE_Double(h, v);
  return h;
}

bool Decode_Shape_Header(std::string_view bytes, TShapeFileHeader& header) {
  using namespace shape_records_detail;
  // True says only that there were enough bytes: file code and version are handed over as read,
  // for the caller to judge. On false the header is unchanged.
  if (bytes.size() < Shape_Header_Size) return false;
  header.File_Code = be32(bytes, 0);
  header.File_Length_Words = be32(bytes, 24);
  header.Version = le32(bytes, 28);
  header.Shape_Type = le32(bytes, 32);
  double* const values[] = {&header.X_Min, &header.Y_Min, &header.X_Max, &header.Y_Max,
                            &header.Z_Min, &header.Z_Max, &header.M_Min, &header.M_Max};
  // The pointers above must keep the order in which Encode_Shape_Header writes the values: X and Y
  // minima, X and Y maxima, then the Z and M pairs.
  for (std::size_t k = 0; k < 8; ++k) *values[k] = Get_LE_Double(bytes, 36 + 8 * k);
  return true;
}

// For a first point record of 20 content bytes TShapeFile appends 50, 10 to the index (100 / 2 and
// 20 / 2) and 1, 10 before the content; a second record then starts at word (100 + 8 + 20) / 2 =
// 64.
void Append_Shape_Word_Pair(std::string& out, std::int32_t first, std::int32_t second) {
  shape_records_detail::put_be32(out, first);
  shape_records_detail::put_be32(out, second);
}

void Read_Shape_Word_Pair(std::string_view bytes, std::size_t at, std::int32_t& first, std::int32_t& second) {
  first = shape_records_detail::be32(bytes, at);
  second = shape_records_detail::be32(bytes, at + 4);
}

std::string Shape_Point_Content(double x, double y) {
  using namespace shape_records_detail;
  std::string content;
  put_le32(content, 1);
  Put_LE_Double(content, x);
  Put_LE_Double(content, y);
  return content;
}

std::string Shape_PointZ_Content(double x, double y, double z, double m) {
  using namespace shape_records_detail;
  std::string content;
  put_le32(content, 11);
  for (const double v : {x, y, z, m}) Put_LE_Double(content, v);
  return content;
}

std::string Shape_Poly_Content(std::int32_t shape_type, const xy_type* points, std::int32_t count, const double* z,
                               TShapeBox& box, const double* m) {
  using namespace shape_records_detail;
  const std::int32_t n = std::max(count, 0);
  // Reset so that the extent is this record's alone; TShapeFile merges it into the file's ranges.
  box = TShapeBox{};
  std::string content;
  put_le32(content, shape_type);
  content.append(32, '\0');  // the box, filled in below
  put_le32(content, 1);
  put_le32(content, n);
  put_le32(content, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    Put_LE_Double(content, points[k].x);
    Put_LE_Double(content, points[k].y);
    box.X_Min = std::min(box.X_Min, points[k].x);
    box.X_Max = std::max(box.X_Max, points[k].x);
    box.Y_Min = std::min(box.Y_Min, points[k].y);
    box.Y_Max = std::max(box.Y_Max, points[k].y);
  }
  std::string box_bytes;
  for (const double v : {box.X_Min, box.Y_Min, box.X_Max, box.Y_Max}) Put_LE_Double(box_bytes, v);
  // The box is known only after the loop over the points. The 32 bytes replace 32 reserved ones,
  // so nothing behind them moves.
  content.replace(4, 32, box_bytes);
  // Types 13 and 15 need `z`: without it no Z block is written, and decode_poly refuses such a
  // record as too short. WritePolyShape passes zeros for them.
  if (z && (shape_type == 13 || shape_type == 15)) {
    // The range precedes the values in the file, hence one loop to find it and another to write
    // them.
    for (std::int32_t k = 0; k < n; ++k) {
      box.Z_Min = std::min(box.Z_Min, z[k]);
      box.Z_Max = std::max(box.Z_Max, z[k]);
    }
    Put_LE_Double(content, box.Z_Min);
    Put_LE_Double(content, box.Z_Max);
    for (std::int32_t k = 0; k < n; ++k) Put_LE_Double(content, z[k]);
    // Without measures of its own a record carries zeros, with a zero range.
    for (std::int32_t k = 0; k < n; ++k) {
      const double measure = m ? m[k] : 0;
      box.M_Min = std::min(box.M_Min, measure);
      box.M_Max = std::max(box.M_Max, measure);
    }
    if (n == 0) box.M_Min = box.M_Max = 0;
    Put_LE_Double(content, box.M_Min);
    Put_LE_Double(content, box.M_Max);
    for (std::int32_t k = 0; k < n; ++k) Put_LE_Double(content, m ? m[k] : 0);
  }
  return content;
}

// The list must stay in step with the switch in Decode_Shape_Record, which picks a decoder for the
// same numbers.
bool Shape_Type_Is_Read(std::int32_t shape_type) {
  switch (shape_type) {
    case 1: case 3: case 5: case 8: case 11: case 13: case 15: case 18: case 21: case 23: case 25: case 28:
      return true;
    default:
      return false;
  }
}

bool Decode_Shape_Record(std::string_view content, std::int32_t file_type, TShapeRecord& record,
                         std::string& reason) {
  using namespace shape_records_detail;
  // Clears what a reused record held, as decode_point appends to its vectors. After a false return
  // the record may be partly filled and is not to be used.
  record = TShapeRecord{};
  if (content.size() < 4) {
    reason = "holds no shape type";
    return false;
  }
  const std::int32_t type = le32(content, 0);
  // Tested before the comparison with file_type, because a null shape may stand in a file of any
  // type.
  if (type == 0) return true;
  if (type != file_type) {
    reason = "holds shape type " + std::to_string(type) + " in a file of shape type " + std::to_string(file_type);
    return false;
  }
  record.Shape_Type = type;
  switch (type) {
    case 1: case 11: case 21: return decode_point(content, type, record, reason);
    case 8: case 18: case 28: return decode_multipoint(content, type, record, reason);
    case 3: case 5: case 13: case 15: case 23: case 25: return decode_poly(content, type, record, reason);
    // Reached only when file_type itself is a number that is not read, since a differing type was
    // refused above.
    default:
      reason = "holds shape type " + std::to_string(type) + ", which is not read";
      return false;
  }
}
