/*
 * Loads a shapefile into a flat list of items and turns that list into a 2D plot. The TShapeReader
 * constructor reads the whole .shp into memory and checks its header; LoadShapes then walks the
 * records, and Add_Items expands each into headers and vertices. TShape_To_Orv owns a reader, and
 * its Process runs LoadShapes and scans the list by item kind, saving symbols, polylines or fills
 * into a new S2D document. Damaged input ends in an EOvError, while a cancelled load looks like a
 * file with no records.
 */
#include "plot2d_exchange/shape_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/run_messages.h"
#include "core/zardoz.h"
#include "platform/errors/ov_error.h"
#include "plot2d/s2d_object.h"
#include "shapefile/dbf_table.h"
#include "shapefile/shape_records.h"

namespace {

namespace fs = std::filesystem;

std::string Read_Whole_File(const std::string& name) {
  // Binary mode keeps the bytes untranslated, so the string's size can be compared with the length
  // the header declares.
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EOvError("Cannot open file \"" + name + "\".");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The Z variants of point, polyline, polygon and multipoint.
bool Shp_Type_Has_Z(int type) { return type == 11 || type == 13 || type == 15 || type == 18; }

}  // namespace

// Takes over the record count and the field names; the attribute values themselves are not kept.
TDbfTable Read_Dbf_Header(const std::string& file_name) {
  TDbfReader reader;
  reader.SetFilename(file_name);
  reader.Open();
  TDbfTable table;
  table.RecordCount = reader.RecordCount();
  for (const TDbfField& field : reader.Fields) table.FieldNames.push_back(field.FieldName);
  return table;
}

TShapeReader::TShapeReader(const std::string& Filename) {
  Count = -1;
  const fs::path path(Filename);
  FPath = path.parent_path().string();
  // The slash is added only after a real folder, so that a bare "roads.shp" is looked for in the
  // current folder and not in the root.
  if (!FPath.empty()) FPath += '/';
  FName = path.stem().string();
  const std::string shp_name = FPath + FName + ".shp";
  Zardoz_Show_Line("Opening " + shp_name);
  m_bytes = Read_Whole_File(shp_name);
  const std::string dbf_name = FPath + FName + ".dbf";
  Zardoz_Show_Line("Opening " + dbf_name);
  // The attribute table is optional. When it is missing or cannot be read, DbfExists stays false
  // and the shapes are loaded all the same.
  if (fs::exists(dbf_name)) {
    try {
      AttribTable = Read_Dbf_Header(dbf_name);
      DbfExists = true;
    } catch (const std::exception&) {
      DbfExists = false;
      Zardoz_Error("Error loading DBF [" + dbf_name + "]");
    }
  }
  TShapeFileHeader header;
  if (!Decode_Shape_Header(m_bytes, header)) throw EOvError("The shapefile " + shp_name + " is too short to be one.");
  if (header.File_Code != Shape_File_Code) throw EOvError("The file " + shp_name + " is not a shapefile.");
  // A file cut short at a record's end would otherwise read as a smaller one.
  const std::uint64_t declared = 2 * static_cast<std::uint64_t>(static_cast<std::uint32_t>(header.File_Length_Words));
  if (declared > m_bytes.size())
    throw EOvError("The shapefile " + shp_name + " is damaged: its header gives " + std::to_string(declared) +
                   " bytes, the file holds " + std::to_string(m_bytes.size()) + ".");
  ShapeType = static_cast<std::uint8_t>(header.Shape_Type & 0xFF);
  if (!Shape_Type_Is_Read(ShapeType)) throw EOvError("Error: Invalid ShapeType " + std::to_string(header.Shape_Type));
  Xmin = header.X_Min;
  Ymin = header.Y_Min;
  Xmax = header.X_Max;
  Ymax = header.Y_Max;
  // For other types Zmin and Zmax keep their -1E27, which tells "no Z" from a real range of 0.
  if (Shp_Type_Has_Z(ShapeType)) {
    Zmin = header.Z_Min;
    Zmax = header.Z_Max;
  }
  Count = 0;
  Zardoz_Close();
}

// Appends one decoded record to ShapeList. The layout follows the file's ShapeType, not the
// record's, and relies on Decode_Shape_Record having accepted the record for that type: the point
// case reads Points[0] without a check. A null shape, type 0, adds nothing.
void TShapeReader::Add_Items(const TShapeRecord& record) {
  if (record.Shape_Type == 0) return;
  const auto box_of = [&](TShapeItem& item) {
    item.Xmin = record.X_Min;
    item.Ymin = record.Y_Min;
    item.Xmax = record.X_Max;
    item.Ymax = record.Y_Max;
  };
  const auto vertex = [&](std::size_t k) {
    TShapeItem v;
    v.Kind = TShapeItem::Vertex;
    v.X = record.Points[k].x;
    v.Y = record.Points[k].y;
    // Z stays 0 when the record has none, as for the plain shape types.
    if (!record.Z.empty()) v.Z = record.Z[k];
    return v;
  };
  switch (ShapeType) {
    case 1:
    case 11:
    case 21: {
      TShapeItem item;
      item.Kind = ShapeType == 11 ? TShapeItem::PointZ : TShapeItem::Point;
      item.ShapeType = record.Shape_Type;
      item.X = record.Points[0].x;
      item.Y = record.Points[0].y;
      if (ShapeType == 11) {
        item.Z = record.Z[0];
        // The measure of a point with Z may be absent, in which case M stays 0.
        if (!record.M.empty()) item.M = record.M[0];
      }
      ShapeList.push_back(item);
      break;
    }
    case 8:
    case 18: {
      TShapeItem head;
      head.Kind = TShapeItem::MultiPointHeader;
      head.ShapeType = record.Shape_Type;
      box_of(head);
      head.NumPoints = static_cast<std::int32_t>(record.Points.size());
      ShapeList.push_back(head);
      for (std::size_t k = 0; k < record.Points.size(); ++k) ShapeList.push_back(vertex(k));
      break;
    }
    default: {
      // Polylines and polygons: the record's header with its first part's
      // count, then each part's vertices after a header of its own.
      const std::vector<std::int32_t>& starts = record.Part_Starts;
      if (starts.empty()) break;
      const std::int32_t points = static_cast<std::int32_t>(record.Points.size());
      // A part runs up to the start of the next one, and the last part up to the end of the
      // points. Starts {0, 5} with 9 points give counts of 5 and 4.
      const auto part_count = [&](std::size_t k) {
        return (k + 1 < starts.size() ? starts[k + 1] : points) - starts[k];
      };
      TShapeItem head;
      head.Kind = TShapeItem::ShapeHeader;
      head.ShapeType = record.Shape_Type;
      box_of(head);
      head.NumParts = static_cast<std::int32_t>(starts.size());
      head.NumPoints = part_count(0);
      ShapeList.push_back(head);
      std::size_t next_part = 1;
      for (std::size_t k = 0; k < record.Points.size(); ++k) {
        ShapeList.push_back(vertex(k));
        // True when the vertex just added was the last of its part. Starts {0, 5} with 9 points
        // give a shape header, 5 vertices, a part header with count 4 and 4 vertices, 11 items in
        // all. The second condition avoids a header with no vertex left to follow it.
        if (next_part < starts.size() && static_cast<std::int32_t>(k + 1) == starts[next_part] &&
            k + 1 < record.Points.size()) {
          const std::int32_t count = part_count(next_part);
          if (count >= 1) {
            TShapeItem part;
            part.Kind = TShapeItem::PartHeader;
            part.ShapeType = head.ShapeType;
            part.NumPoints = count;
            ShapeList.push_back(part);
          }
          ++next_part;
        }
      }
      break;
    }
  }
}

// Can be called again, as the lists are cleared first. While the loop runs, Count is the 1-based
// number of the record being read, which is what the error messages quote; afterwards it is the
// total.
std::int32_t TShapeReader::LoadShapes() {
  Count = 0;
  ShapeList.clear();
  ShapeIdx.clear();
  if (ShapeType == 28)
    throw EOvError("ShapeType " + std::to_string(ShapeType) + ", is not handled by the ShapeFileReader");
  Zardoz_Show_Line("Loading Shape '" + FName + "'.");
  const std::string_view b = m_bytes;
  std::size_t position = Shape_Header_Size;
  int shown_percent = -1;
  TShapeRecord record;
  std::string reason;
  const auto damaged = [&](const std::string& what) {
    return EOvError("The shapefile " + FPath + FName + ".shp is damaged: record " + std::to_string(Count) + " " +
                    what + ".");
  };
  while (position < b.size()) {
    ++Count;
    // Also guarantees that start is not beyond the end of the data, so the subtraction b.size() -
    // start further down cannot wrap around.
    if (position + Shape_Record_Header_Size > b.size()) throw damaged("is cut short in its header");
    std::int32_t number = 0, length_words = 0;
    Read_Shape_Word_Pair(b, position, number, length_words);
    const std::size_t start = position + Shape_Record_Header_Size;
    if (length_words < 0) throw damaged("gives a negative length");
    // Record lengths are in 16-bit words too and leave out the 8-byte record header. The negative
    // case has to be excluded first, as the cast would make it enormous.
    const std::size_t length = 2 * static_cast<std::size_t>(length_words);
    if (length > b.size() - start)
      throw damaged("runs " + std::to_string(length - (b.size() - start)) + " bytes past the end of the file");
    if (!Decode_Shape_Record(b.substr(start, length), ShapeType, record, reason)) throw damaged(reason);
    // Stored before the items are added, so it is the position of the record's first item. A null
    // shape gets the position where the next record begins: point, null, point gives 0, 1, 1.
    ShapeIdx.push_back(static_cast<std::int32_t>(ShapeList.size()));
    Add_Items(record);
    position = start + length;
    const int percent = static_cast<int>(position * 100 / b.size());
    // Reports only when the whole percentage has grown, so a file of many small records does not
    // flood the progress display.
    if (percent > shown_percent) {
      shown_percent = percent;
      Zardoz_Progress(static_cast<double>(position), static_cast<double>(b.size()));
    }
    // Checked after each record. The zero count makes the resize below empty ShapeIdx, but
    // ShapeList keeps what was read so far, so a caller has to go by the return value.
    if (Zardoz_Cancelled) {
      Report_Run_Warning("Loading Shape '" + FName + "' Aborted.", 0);
      Count = 0;
      break;
    }
  }
  ShapeIdx.resize(static_cast<std::size_t>(Count));
  Zardoz_Close();
  return Count;
}

// Copies the options into public fields, which Process reads later. The reader is created last and
// may throw; it checks the header here, while the records are not decoded before Process.
TShape_To_Orv::TShape_To_Orv(const std::string& shape_file, const TShapeImportOptions& options) {
  AShapeFile = shape_file;
  PointColor = options.Symbol_Color;
  PointIndex = options.Symbol_Number;
  PointSize = options.Symbol_Size;
  LineStyle = options.Line_Style;
  PolyBGColor = options.Poly_Background;
  PolyFGColor = options.Poly_Foreground;
  // Fill type 1 is solid and 2 is a pattern; any other number means no fill.
  PolyType = options.Fill_Type == 1 ? ptSolid : options.Fill_Type == 2 ? ptPattern : ptClear;
  PolyPatIndex = options.Fill_Pattern;
  PolyPatDensity = options.Fill_Density;
  shp = std::make_unique<TShapeReader>(AShapeFile);
}

TShape_To_Orv::~TShape_To_Orv() = default;

// The early returns come before S2D is created, so a first call that gives false leaves it null.
// That covers an empty file, a cancelled load and a type in none of the three groups.
bool TShape_To_Orv::Process() {
  if (shp->LoadShapes() == 0) return false;
  const int type = shp->ShapeType;
  // Each group holds a plain type with its Z and M variants; multipoints have no M variant here.
  const bool points = type == 1 || type == 8 || type == 11 || type == 18 || type == 21;
  const bool lines = type == 3 || type == 13 || type == 23;
  const bool polygons = type == 5 || type == 15 || type == 25;
  if (!points && !lines && !polygons) return false;
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  const auto& list = shp->ShapeList;
  if (points) {
    // Symbol size is a fraction of the diagonal of the header's bounding box. A box of 300 by 400
    // has a diagonal of 500, so a PointSize of 0.01 gives symbols of size 5.
    const double h = std::hypot(shp->Xmax - shp->Xmin, shp->Ymax - shp->Ymin) * PointSize;
    const LType symbol_line{psSolid, 1, PointColor};
    for (const TShapeItem& item : list) {
      if (item.Kind == TShapeItem::MultiPointHeader || item.Kind == TShapeItem::ShapeHeader ||
          item.Kind == TShapeItem::PartHeader)
        continue;
      // Leaves out points with a coordinate of 1E27 or beyond in either direction. NaN fails the
      // comparisons and is dropped as well.
      if (item.X > -1E27 && item.X < 1E27 && item.Y > -1E27 && item.Y < 1E27)
        S2D->Save_Symbol(0, symbol_line, item.X, item.Y, PointIndex, h, h, 90, true);
    }
  } else {
    const LType border{psSolid, 1, PolyFGColor};
    // Each part: its header, then its vertices up to the next header.
    for (std::size_t k = 0; k < list.size();) {
      if (list[k].Kind != TShapeItem::ShapeHeader && list[k].Kind != TShapeItem::PartHeader) {
        ++k;
        continue;
      }
      std::size_t end = k + 1;
      // A saved polyline has one Z, so a type 13 part takes that of its last vertex; the other
      // line types pass 0.
      double last_z = 0;
      while (end < list.size() && list[end].Kind == TShapeItem::Vertex) {
        S2D->XyList.Add({list[end].X, list[end].Y});
        last_z = list[end].Z;
        ++end;
      }
      if (lines) {
        S2D->save_polyline(0, LineStyle, "", clBlack, 1, false, clWhite, 1000, type == 13 ? last_z : 0, 0, plNone, 1,
                           1000, 1, clBlack, true);
      } else {
        // A pattern gets a colour behind it only when the background is not white. The mask
        // compares just the three colour bytes and ignores the top one.
        const bool background = PolyType == ptSolid || (PolyType == ptPattern && (PolyBGColor & 0xFFFFFF) != clWhite);
        S2D->save_polyfill(0, background, PolyBGColor, true, border, PolyType == ptPattern,
                           static_cast<std::int16_t>(PolyPatIndex), border, PolyPatDensity, 100, true);
      }
      // The save calls are given no vertices and work from XyList, so it has to be emptied or the
      // next part would be joined to this one.
      S2D->XyList.Clear();
      k = end;
    }
  }
  if (!Zardoz_Get_Batch_Mode()) S2D->SetCoordinates();
  return true;
}
