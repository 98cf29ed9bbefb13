#include "plot2d_exchange/shape_reader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/shapefile/dbf_table.h"

namespace {

namespace fs = std::filesystem;

std::string Read_Whole_File(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EOvError("Cannot open file \"" + name + "\".");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little- and big-endian fields of a byte buffer; the caller checks the bounds.
std::int32_t Shp_Le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}

std::int32_t Shp_Be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}

double Shp_Double(const std::string& b, std::size_t at) {
  double v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

bool Shp_Type_Has_Z(int type) { return type == 11 || type == 13 || type == 15 || type == 18; }

}  // namespace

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
  if (!FPath.empty()) FPath += '/';
  FName = path.stem().string();
  const std::string shp_name = FPath + FName + ".shp";
  Zardoz_Show_Line("Opening " + shp_name);
  m_bytes = Read_Whole_File(shp_name);
  const std::string dbf_name = FPath + FName + ".dbf";
  Zardoz_Show_Line("Opening " + dbf_name);
  if (fs::exists(dbf_name)) {
    try {
      AttribTable = Read_Dbf_Header(dbf_name);
      DbfExists = true;
    } catch (const std::exception&) {
      DbfExists = false;
      Zardoz_Error("Error loading DBF [" + dbf_name + "]");
    }
  }
  if (m_bytes.size() < 100) throw EOvError("The shapefile " + shp_name + " is too short to be one.");
  const std::int32_t header_type = Shp_Le32(m_bytes, 32);
  ShapeType = static_cast<std::uint8_t>(header_type & 0xFF);
  switch (ShapeType) {
    case 1: case 3: case 5: case 8: case 11: case 13: case 15: case 18: case 21: case 23: case 25: case 28: break;
    default: throw EOvError("Error: Invalid ShapeType " + std::to_string(header_type));
  }
  Xmin = Shp_Double(m_bytes, 36);
  Ymin = Shp_Double(m_bytes, 44);
  Xmax = Shp_Double(m_bytes, 52);
  Ymax = Shp_Double(m_bytes, 60);
  if (Shp_Type_Has_Z(ShapeType)) {
    Zmin = Shp_Double(m_bytes, 68);
    Zmax = Shp_Double(m_bytes, 76);
  }
  Count = 0;
  Zardoz_Close();
}

std::int32_t TShapeReader::LoadShapes() {
  Count = 0;
  ShapeList.clear();
  ShapeIdx.clear();
  Zardoz_Show_Line("Loading Shape '" + FName + "'.");
  const std::string& b = m_bytes;
  std::size_t position = 100;
  int shown_percent = -1;
  while (position + 8 <= b.size()) {
    const std::int64_t content_length = 2 * static_cast<std::int64_t>(Shp_Be32(b, position + 4));
    const std::size_t start = position + 8;
    const std::size_t next = content_length < 0 ? b.size() : std::min(b.size(), start + static_cast<std::size_t>(content_length));
    const std::size_t size = next - start;
    ++Count;
    ShapeIdx.push_back(static_cast<std::int32_t>(ShapeList.size()));
    // A null shape, or content too short for the file's type, adds nothing.
    const bool null_shape = size >= 4 && Shp_Le32(b, start) == 0;
    const auto fits = [&](std::size_t bytes) { return !null_shape && bytes <= size; };
    switch (ShapeType) {
      case 1:
      case 21:
        if (fits(20)) {
          TShapeItem item;
          item.Kind = TShapeItem::Point;
          item.ShapeType = Shp_Le32(b, start);
          item.X = Shp_Double(b, start + 4);
          item.Y = Shp_Double(b, start + 12);
          ShapeList.push_back(item);
        }
        break;
      case 11:
        // The measure of a PointZ record is optional: GDAL, for one, writes
        // 28-byte records without it.
        if (fits(28)) {
          TShapeItem item;
          item.Kind = TShapeItem::PointZ;
          item.ShapeType = Shp_Le32(b, start);
          item.X = Shp_Double(b, start + 4);
          item.Y = Shp_Double(b, start + 12);
          item.Z = Shp_Double(b, start + 20);
          if (fits(36)) item.M = Shp_Double(b, start + 28);
          ShapeList.push_back(item);
        }
        break;
      case 8:
      case 18: {
        if (!fits(40)) break;
        TShapeItem head;
        head.Kind = TShapeItem::MultiPointHeader;
        head.ShapeType = Shp_Le32(b, start);
        head.Xmin = Shp_Double(b, start + 4);
        head.Ymin = Shp_Double(b, start + 12);
        head.Xmax = Shp_Double(b, start + 20);
        head.Ymax = Shp_Double(b, start + 28);
        head.NumPoints = Shp_Le32(b, start + 36);
        const auto n = static_cast<std::size_t>(std::max(head.NumPoints, 0));
        const std::size_t z_at = start + 40 + 16 * n + 16;
        if (head.NumPoints < 0 || !fits(40 + 16 * n + (ShapeType == 18 ? 16 + 8 * n : 0))) break;
        ShapeList.push_back(head);
        for (std::size_t k = 0; k < n; ++k) {
          TShapeItem v;
          v.Kind = TShapeItem::Vertex;
          v.X = Shp_Double(b, start + 40 + 16 * k);
          v.Y = Shp_Double(b, start + 48 + 16 * k);
          if (ShapeType == 18) v.Z = Shp_Double(b, z_at + 8 * k);
          ShapeList.push_back(v);
        }
        break;
      }
      case 3: case 5: case 13: case 15: case 23: case 25: {
        if (!fits(44)) break;
        const std::int32_t parts = Shp_Le32(b, start + 36), points = Shp_Le32(b, start + 40);
        if (parts < 1 || points < 0) break;
        const auto np = static_cast<std::size_t>(parts), nv = static_cast<std::size_t>(points);
        const bool z = ShapeType == 13 || ShapeType == 15;
        // Counts read from a damaged record must not drive the reading past it.
        if (!fits(44 + 4 * np + 16 * nv + (z ? 16 + 8 * nv : 0))) break;
        std::vector<std::int32_t> part_start(np);
        for (std::size_t k = 0; k < np; ++k) part_start[k] = Shp_Le32(b, start + 44 + 4 * k);
        const std::size_t points_at = start + 44 + 4 * np, z_at = points_at + 16 * nv + 16;
        const auto part_count = [&](std::size_t k) {
          const std::int32_t end = k + 1 < np ? part_start[k + 1] : points;
          return end - part_start[k];
        };
        TShapeItem head;
        head.Kind = TShapeItem::ShapeHeader;
        head.ShapeType = Shp_Le32(b, start);
        head.Xmin = Shp_Double(b, start + 4);
        head.Ymin = Shp_Double(b, start + 12);
        head.Xmax = Shp_Double(b, start + 20);
        head.Ymax = Shp_Double(b, start + 28);
        head.NumParts = parts;
        head.NumPoints = part_count(0);
        ShapeList.push_back(head);
        std::size_t next_part = 1;
        for (std::size_t k = 0; k < nv; ++k) {
          TShapeItem v;
          v.Kind = TShapeItem::Vertex;
          v.X = Shp_Double(b, points_at + 16 * k);
          v.Y = Shp_Double(b, points_at + 16 * k + 8);
          if (z) v.Z = Shp_Double(b, z_at + 8 * k);
          ShapeList.push_back(v);
          if (next_part < np && static_cast<std::int32_t>(k + 1) == part_start[next_part] && k + 1 < nv) {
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
      default:
        throw EOvError("ShapeType " + std::to_string(ShapeType) + ", is not handled by the ShapeFileReader");
    }
    position = next;
    const int percent = static_cast<int>(position * 100 / b.size());
    if (percent > shown_percent) {
      shown_percent = percent;
      Zardoz_Progress(static_cast<double>(position), static_cast<double>(b.size()));
    }
    if (Zardoz_Cancelled) {
      Zardoz_Cancelled = false;
      Zardoz_Warning("Loading Shape '" + FName + "' Aborted.", 0);
      Count = 0;
      break;
    }
  }
  ShapeIdx.resize(static_cast<std::size_t>(Count));
  Zardoz_Close();
  return Count;
}

TShape_To_Orv::TShape_To_Orv() {
  const char* section = "SHAPE2ORV";
  AShapeFile = GetVarFileName(section, "SHP_NAME", "");
  PointColor = GetVarInt(section, "SYMBOL_COLOR", 0);
  PointIndex = GetVarInt(section, "SYMBOL_NUMBER", 0);
  PointSize = GetVarFloat(section, "SYMBOL_SIZE", 0);
  LineStyle.SetLine(GetVarString(section, "LINE_STYLE", LType{}.AsString()));
  PolyBGColor = GetVarInt(section, "POLY_BACKGROUND", 0);
  PolyFGColor = GetVarInt(section, "POLY_FOREGROUND", 0);
  const int fill = GetVarInt(section, "FILL_TYPE", 0);
  PolyType = fill == 1 ? ptSolid : fill == 2 ? ptPattern : ptClear;
  PolyPatIndex = GetVarInt(section, "FILL_PATTERN", 0);
  PolyPatDensity = GetVarFloat(section, "FILL_DENSITY", 0);
  shp = std::make_unique<TShapeReader>(AShapeFile);
}

TShape_To_Orv::~TShape_To_Orv() = default;

bool TShape_To_Orv::Process() {
  if (shp->LoadShapes() == 0) return false;
  const int type = shp->ShapeType;
  const bool points = type == 1 || type == 8 || type == 11 || type == 18 || type == 21;
  const bool lines = type == 3 || type == 13 || type == 23;
  const bool polygons = type == 5 || type == 15 || type == 25;
  if (!points && !lines && !polygons) return false;
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  const auto& list = shp->ShapeList;
  if (points) {
    const double h = std::hypot(shp->Xmax - shp->Xmin, shp->Ymax - shp->Ymin) * PointSize;
    const LType symbol_line{psSolid, 1, PointColor};
    for (const TShapeItem& item : list) {
      if (item.Kind == TShapeItem::MultiPointHeader || item.Kind == TShapeItem::ShapeHeader ||
          item.Kind == TShapeItem::PartHeader)
        continue;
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
        const bool background = PolyType == ptSolid || (PolyType == ptPattern && (PolyBGColor & 0xFFFFFF) != clWhite);
        S2D->save_polyfill(0, background, PolyBGColor, true, border, PolyType == ptPattern,
                           static_cast<std::int16_t>(PolyPatIndex), border, PolyPatDensity, 100, true);
      }
      S2D->XyList.Clear();
      k = end;
    }
  }
  if (!Zardoz_Get_Batch_Mode()) S2D->SetCoordinates();
  return true;
}
