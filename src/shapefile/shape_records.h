#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

// The byte layout of an ESRI shapefile's main file (.shp) and index (.shx),
// shared by the one writer (TShapeFile) and the one reader (the shapefile
// import): the 100-byte header, the 8-byte record headers and index
// entries, and the content of each record kind. File code, file length,
// record numbers, content lengths and index entries are big-endian, all
// else little-endian, as the published format says.

inline constexpr std::size_t Shape_Header_Size = 100;
inline constexpr std::size_t Shape_Record_Header_Size = 8;
inline constexpr std::int32_t Shape_File_Code = 9994;

struct TShapeFileHeader {
  std::int32_t File_Code = Shape_File_Code;
  // The file's length in 16-bit words, header included.
  std::int32_t File_Length_Words = 50;
  std::int32_t Version = 1000;
  std::int32_t Shape_Type = 0;
  double X_Min = 0, Y_Min = 0, X_Max = 0, Y_Max = 0, Z_Min = 0, Z_Max = 0, M_Min = 0, M_Max = 0;
};

// The 100 bytes of a header.
std::string Encode_Shape_Header(const TShapeFileHeader& header);
// The header at the start of `bytes`; false when fewer than 100 bytes.
bool Decode_Shape_Header(std::string_view bytes, TShapeFileHeader& header);

// Two big-endian words: a record header (record number, content length in
// words) or an index entry (offset in words, content length in words).
void Append_Shape_Word_Pair(std::string& out, std::int32_t first, std::int32_t second);
// The pair at `at`; the caller checks that 8 bytes are there.
void Read_Shape_Word_Pair(std::string_view bytes, std::size_t at, std::int32_t& first, std::int32_t& second);

// The extent of what a record holds; each range starts empty (minimum
// +1.7E308, maximum -1.7E308), so the first value sets both ends.
struct TShapeBox {
  double X_Min = 1.7E308, Y_Min = 1.7E308, X_Max = -1.7E308, Y_Max = -1.7E308;
  double Z_Min = 1.7E308, Z_Max = -1.7E308;
  double M_Min = 1.7E308, M_Max = -1.7E308;
};

// Record contents as the writer makes them: a Point (type 1), a PointZ
// (type 11) with its measure, and a one-part poly record of `shape_type`
// (3, 5, 13 or 15) whose box `box` receives. Z values and measures follow
// the points when `z` is given and the type is 13 or 15: the measures of `m`,
// or zeros without it; the box's Z and M ranges are then theirs, otherwise
// left empty.
std::string Shape_Point_Content(double x, double y);
std::string Shape_PointZ_Content(double x, double y, double z, double m);
std::string Shape_Poly_Content(std::int32_t shape_type, const xy_type* points, std::int32_t count, const double* z,
                               TShapeBox& box, const double* m = nullptr);

// One record's content as read. A null shape has type 0 and nothing else.
struct TShapeRecord {
  std::int32_t Shape_Type = 0;
  // The record's own box (multipoint and poly records).
  double X_Min = 0, Y_Min = 0, X_Max = 0, Y_Max = 0;
  // The first point of each part (poly records; none for the others).
  std::vector<std::int32_t> Part_Starts;
  std::vector<xy_type> Points;
  // One per point in files with Z; one per point when the record holds
  // measures (they are optional in Z and M files).
  std::vector<double> Z, M;
};

// Whether records of the shape-type number are read: points, multipoints,
// polylines and polygons, plain, with Z or with measures (not MultiPatch).
bool Shape_Type_Is_Read(std::int32_t shape_type);

// Decodes one record's content as a record of the file's shape type.
// False, with the reason (a phrase that follows "record N ..."), when the
// content is damaged: a shape type other than the file's or 0, a negative
// count, a part that starts before the one before it or past the last
// point, or counts that need more bytes than the record holds (so no count
// read from a damaged record sizes anything).
bool Decode_Shape_Record(std::string_view content, std::int32_t file_type, TShapeRecord& record,
                         std::string& reason);
