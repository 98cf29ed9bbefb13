/*
 * Turns the entities of a DXF file into scene XML elements and saves the combined scene to a
 * temporary file. The constructor opens the DXF and prepares the group that receives the elements;
 * Process_DXF then pulls entities one at a time and hands each to a handler by its name. Most
 * handlers finish within one entity, but a POLYLINE leaves its state in members that the following
 * VERTEX entities fill and SEQEND closes. Number errors do not throw where they occur: they set
 * abort, the handlers return early, and Process_DXF raises the error once its loop has ended.
 */
#include "Scenaro3D/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/dxf_reader.h"
#include "core/dxf_text.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace scene_dxf_detail {

// The decade of a group code: 1 x (10 to 19), 2 y (20 to 29), 3 z (30 to 39),
// 0 any other.
int axis_decade(std::int32_t code) { return code >= 10 && code <= 39 ? code / 10 : 0; }

}  // namespace scene_dxf_detail

// Takes over the scene file: it is loaded into m_xml and then deleted from disk. The DXF is opened
// before that, so a DXF that cannot be opened leaves the scene file in place.
TDxf_Reader::TDxf_Reader(const std::string& scene_file, TColor ADefClr, double AVOffset, bool AThreeD,
                         const std::string& Asrc_name)
    : src_name(Asrc_name), DefClr(ADefClr), THreeD(AThreeD), VOffset(AVOffset) {
  const std::string short_name = fs::path(src_name).filename().string();
  try {
    // Failures of the entity reader are rethrown as EOvError with the short file name added, so
    // the message says which import failed.
    DXF = std::make_unique<TDxfEntityReader>(src_name);
  } catch (const std::exception& failure) {
    throw EOvError(std::string(failure.what()) + " - Opening " + short_name);
  }
  Load_Scene_File(scene_file, m_xml);
  std::error_code ec;
  // The error_code overload keeps a failed deletion from throwing; the import goes on with the
  // copy in memory.
  fs::remove(scene_file, ec);
  pugi::xml_node group;
  for (pugi::xml_node child : m_xml.document_element().children())
    if (child.type() == pugi::node_element && Upper_Case(child.name()) == "GROUP") {
      // The first GROUP directly under the root is taken, in upper or lower case. The import adds
      // its own subgroup there, named after the DXF file, and the handlers write below that
      // subgroup.
      group = child;
      break;
    }
  if (!group) throw EOvError("Unable to find the Data Node");
  DataNode = group.append_child("GROUP");
  DataNode.append_attribute("Enabled").set_value("y");
  DataNode.append_attribute("Name").set_value(short_name.c_str());
}

// Defaulted here, where the entity reader owned by DXF is a complete type, as deleting it
// requires.
TDxf_Reader::~TDxf_Reader() = default;

// Returns 0 for text that is not a real number and sets abort, so a caller must test abort before
// it uses the value. Only the first failure records its code, line and text; later ones must not
// replace the place where the trouble began.
double TDxf_Reader::Get_r_type(const TDxfGroup& group) {
  double value = 0;
  if (group.Real(value)) return value;
  if (!abort) {
    err_code = 1;
    err_line = group.Line;
    err_value = group.Trimmed();
  }
  abort = true;
  return 0;
}

// Works as Get_r_type does, with err_code 2 so that Process_DXF words the message for an integer.
std::int32_t TDxf_Reader::Get_Integer(const TDxfGroup& group) {
  std::int32_t value = 0;
  if (group.Integer(value)) return value;
  if (!abort) {
    err_code = 2;
    err_line = group.Line;
    err_value = group.Trimmed();
  }
  abort = true;
  return 0;
}

// An unreadable colour is no reason to stop: it gives the default colour and leaves abort alone,
// unlike the two number readers above.
TColor TDxf_Reader::Get_Color(const TDxfGroup& group) const {
  std::int32_t value = 0;
  if (!group.Integer(value)) return DefClr;
  return Dxf_Index_Color(value, DefClr);
}

// With THreeD off, heights from the file are ignored and everything lies at VOffset. For a file z
// of 12 and an offset of 5 the result is 17 in 3D and 5 otherwise.
double TDxf_Reader::z_of(double file_z) const { return THreeD ? file_z + VOffset : VOffset; }

// Reports an entity that no handler takes, then either stops or falls silent. If the callback
// returns true the import aborts; if it returns false, or if there is no callback and the message
// goes to the log, warnings is cleared and later unexpected entities are skipped without a word.
void TDxf_Reader::pass_over(const TDxfEntity& entity) {
  if (!warnings) return;
  const std::string message =
      "An unexpected entity [" + entity.Name + "] has been found.\r\nLine " + std::to_string(entity.Line);
  if (OnUnexpectedEntity) {
    if (OnUnexpectedEntity(message)) {
      abort = true;
      err_line = entity.Line;
      err_value = entity.Name;
    } else {
      warnings = false;
    }
  } else {
    Zardoz_Log_Line(message);
    warnings = false;
  }
}

// Creates the part the drawn elements share: enabled, with name and colour. Callers append line
// width and vertices afterwards. The parent is a parameter because mesh lines go into subgroups
// rather than straight into DataNode.
pugi::xml_node TDxf_Reader::add_element(pugi::xml_node parent, const char* tag, const std::string& name,
                                        TColor colour) {
  pugi::xml_node element = parent.append_child(tag);
  element.append_attribute("Enabled").set_value("y");
  XMLWriteText(element, "NAME", name);
  XMLWriteColor(element, colour, "COLOR");
  return element;
}

// Runs the whole import. The elements collect in m_xml and the file is written only at the very
// end, so an import that fails or is cancelled while reading saves nothing and leaves result as it
// was.
void TDxf_Reader::Process_DXF(std::string& result) {
  err_code = -1;
  pline = false;
  abort = false;
  TDxfEntity entity;
  std::size_t shown = 0;
  while (!abort && DXF->Next(entity)) {
    if (entity.Is("LINE")) process_line(entity);
    else if (entity.Is("LWPOLYLINE")) Process_LWPolyline(entity);
    else if (entity.Is("POLYLINE")) Process_Polyline(entity);
    else if (entity.Is("VERTEX")) Process_Polyline_Vertex(entity);
    else if (entity.Is("SEQEND")) Process_Polyline_End();
    else if (entity.Is("SOLID") || entity.Is("3DFACE")) Process_Solid(entity);
    else if (entity.Is("CIRCLE")) Process_Circle(entity);
    else pass_over(entity);
    const std::size_t lines = DXF->Lines_Read();
    // Progress is reported after at least 10000 further lines, not per entity, while cancelling is
    // checked after each entity.
    if (lines - shown >= 10000) {
      shown = lines;
      Zardoz_Progress(static_cast<double>(lines), static_cast<double>(DXF->Line_Count()));
    }
    if (Zardoz_Cancelled) throw EOvError("The DXF import was cancelled.");
  }
  // A stop reported by the entity reader itself takes precedence over an error recorded by a
  // handler.
  if (DXF->Stop() != TDxfStop::None) throw EOvError(DXF->Stop_Text());
  if (abort) {
    switch (err_code) {
      case 1: throw EOvError("Invalid real number on line " + std::to_string(err_line) + ": " + err_value);
      case 2: throw EOvError("Invalid Integer on line " + std::to_string(err_line) + ": " + err_value);
      default: throw EOvError("Unknown error on line " + std::to_string(err_line) + ": " + err_value);
    }
  }
  result = Make_Temp_File_Name("dxf");
  Save_Scene_File(result, m_xml);
}

// Writes a two-point line. Both ends need x and y, otherwise the entity is dropped without an
// error; a missing z counts as 0 before z_of is applied.
void TDxf_Reader::process_line(const TDxfEntity& entity) {
  std::string name = "Line";
  TColor colour = DefClr;
  double x[2] = {0, 0}, y[2] = {0, 0}, z[2] = {0, 0};
  bool has_x[2] = {false, false}, has_y[2] = {false, false};
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    // The last digit of the group code tells the ends apart: 10, 20 and 30 belong to the start,
    // 11, 21 and 31 to the end.
    const int end = g.Code % 10 == 0 ? 0 : 1;
    if (g.Code == 8) name = g.Name();
    else if (g.Code == 62) colour = Get_Color(g);
    else if (scene_dxf_detail::axis_decade(g.Code) == 1) {
      x[end] = Get_r_type(g);
      has_x[end] = true;
    }
    else if (scene_dxf_detail::axis_decade(g.Code) == 2) {
      y[end] = Get_r_type(g);
      has_y[end] = true;
    }
    else if (scene_dxf_detail::axis_decade(g.Code) == 3) z[end] = Get_r_type(g);
  }
  if (abort || !has_x[0] || !has_x[1] || !has_y[0] || !has_y[1]) return;
  pugi::xml_node element = add_element(DataNode, "LINE", name, colour);
  XMLWriteFloat(element, "LINE_WIDTH", 1);
  for (int i = 0; i < 2; ++i) XMLWriteVertex3D(element, x[i], y[i], z_of(z[i]));
}

// Collects all vertices before writing, since the element should exist only if there is at least
// one point and no number failed.
void TDxf_Reader::Process_LWPolyline(const TDxfEntity& entity) {
  std::string name = "LWPolyline";
  TColor colour = DefClr;
  std::vector<std::pair<double, double>> points;
  double z = 0, pending_x = 0;
  bool open_vertex = false;
  std::int32_t flags = 0;
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    if (g.Code == 8) {
      name = g.Name();
    } else if (g.Code == 62) {
      colour = Get_Color(g);
    } else if (g.Code == 70) {
      flags = Get_Integer(g);
    } else if (g.Code == 10) {
      pending_x = Get_r_type(g);
      open_vertex = true;
    } else if (g.Code == 20) {
      // A vertex is an x (10) followed by its y (20). A y without a preceding x is ignored, and an
      // x without a y is replaced by the next x.
      if (open_vertex) {
        points.emplace_back(pending_x, Get_r_type(g));
        open_vertex = false;
      }
    } else if (scene_dxf_detail::axis_decade(g.Code) == 3) {
      // The elevation (38), or any other z of the decade: one for every vertex.
      z = Get_r_type(g);
    }
  }
  if (abort || points.empty()) return;
  pugi::xml_node element = add_element(DataNode, "POLYLINE", name, colour);
  XMLWriteFloat(element, "LINE_WIDTH", 1);
  for (const auto& [px, py] : points) XMLWriteVertex3D(element, px, py, z_of(z));
  // Bit 1 marks a closed polyline, drawn by repeating the first point: three corners give four
  // vertices.
  if (flags & 1) XMLWriteVertex3D(element, points.front().first, points.front().second, z_of(z));
}

// Starts a polyline and decides which of three forms its vertices take: a polyface mesh, a polygon
// mesh or a plain polyline. The members are reset first so that nothing carries over from the
// previous one.
void TDxf_Reader::Process_Polyline(const TDxfEntity& entity) {
  PolyLayer = "Polyline";
  PolyColor = DefClr;
  PolyZ = VOffset;
  Closed = 0;
  MVertexCnt = NVertexCnt = 0;
  PolyCnt = 0;
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    if (g.Code == 8) {
      PolyLayer = g.Name();
    } else if (g.Code == 62) {
      PolyColor = Get_Color(g);
    } else if (scene_dxf_detail::axis_decade(g.Code) == 3) {
      const double z = Get_r_type(g);
      if (THreeD) PolyZ = z + VOffset;
    } else if (g.Code == 70) {
      Closed = Get_Integer(g);
    } else if (g.Code == 71) {
      // Group 71 goes to NVertexCnt, the number of rows, and 72 to MVertexCnt, the number of
      // vertices in a row. Process_Polyline_End indexes the array on that basis, so the two must
      // stay matched.
      NVertexCnt = Get_Integer(g);
    } else if (g.Code == 72) {
      MVertexCnt = Get_Integer(g);
    }
  }
  if (abort) return;
  pline = true;
  PolyFace = (Closed & 64) != 0;
  // PolyMesh is also true for a polyface (bit 64), so PolyFace has to be tested first wherever the
  // two are told apart.
  PolyMesh = (Closed & (16 | 32 | 64)) != 0;
  PolyArray.clear();
  PolyFaces.clear();
  PolyMeshCntr = 0;
  if (PolyMesh && MVertexCnt != 0 && NVertexCnt != 0) {
    // A polyface mesh lists its vertices, then its faces by vertex number;
    // a polygon mesh is a grid of M x N vertices. Counts a damaged file gives
    // size nothing: each vertex takes at least six lines of the file.
    const std::int64_t vertices = static_cast<std::int64_t>(MVertexCnt) * NVertexCnt;
    // With 600 lines left, room is 101, so a declared 20 x 10 mesh is refused before any memory is
    // reserved. The product is formed in 64 bits because two 32-bit counts could overflow. A
    // polyface skips the check, as its array grows by the vertices actually read.
    const auto room = static_cast<std::int64_t>((DXF->Line_Count() - DXF->Lines_Read()) / 6 + 1);
    if (!PolyFace && (MVertexCnt < 0 || NVertexCnt < 0 || vertices > room))
      throw EOvError("The polygon mesh on line " + std::to_string(entity.Line) + " declares " +
                     std::to_string(MVertexCnt) + " x " + std::to_string(NVertexCnt) +
                     " vertices, more than the file holds: it is damaged.");
    if (!PolyFace) PolyArray.assign(static_cast<std::size_t>(vertices), {0, 0, 0});
  } else {
    // Without a mesh flag, or with a count of zero, the entity is a plain polyline. Its element is
    // created now and each vertex is written to it as it arrives.
    PolyMesh = false;
    PolyFace = false;
    xPoly = add_element(DataNode, "POLYLINE", PolyLayer, PolyColor);
    XMLWriteFloat(xPoly, "LINE_WIDTH", 1);
    First = (Closed & 1) != 0;
  }
}

// Adds one vertex or face record to the open polyline; outside a polyline the entity is treated as
// unexpected. PolyZ is a member, so a vertex without a z takes the height last set.
void TDxf_Reader::Process_Polyline_Vertex(const TDxfEntity& entity) {
  if (!pline) {
    pass_over(entity);
    return;
  }
  double x = 0, y = 0;
  bool has_x = false, has_y = false;
  std::int32_t flags = 0;
  std::vector<std::int32_t> indices;
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    switch (g.Code) {
      case 10: x = Get_r_type(g); has_x = true; break;
      case 20: y = Get_r_type(g); has_y = true; break;
      case 30: {
        const double z = Get_r_type(g);
        if (THreeD) PolyZ = z + VOffset;
        break;
      }
      case 70: flags = Get_Integer(g); break;
      case 71: case 72: case 73: case 74: {
        const std::int32_t index = Get_Integer(g);
        // A negative vertex number marks a hidden edge in DXF, so only its size matters here.
        // INT32_MIN has no positive counterpart and becomes 0, which the range check in
        // Process_Polyline_End discards.
        if (index != 0) indices.push_back(index == INT32_MIN ? 0 : std::abs(index));
        break;
      }
      default: break;
    }
  }
  if (abort) return;
  // In a polyface, flag 128 alone is a face record, while 192 (128 + 64) is a position. Faces are
  // taken out before the coordinate check because their x and y have no meaning.
  if (PolyFace && (flags & 128) && !(flags & 64)) {
    PolyFaces.push_back(indices);
    return;
  }
  if (!has_x || !has_y) {
    // A vertex without x or y ends the import. err_code is still -1 here, so Process_DXF reports
    // it through its default case with this line and entity name.
    abort = true;
    err_line = entity.Line;
    err_value = entity.Name;
    return;
  }
  if (PolyFace) {
    PolyArray.push_back({x, y, PolyZ});
  } else if (PolyMesh) {
    // Vertices beyond the declared M x N are counted but not stored, which keeps the index inside
    // the array.
    if (PolyMeshCntr < static_cast<std::int32_t>(PolyArray.size()))
      PolyArray[static_cast<std::size_t>(PolyMeshCntr)] = {x, y, PolyZ};
    ++PolyMeshCntr;
  } else {
    XMLWriteVertex3D(xPoly, x, y, PolyZ);
    if (PolyCnt == 0) {
      xO = x;
      yO = y;
    }
    ++PolyCnt;
  }
}

// Writes out what the vertices collected. A SEQEND with no polyline open does nothing, and pline
// is cleared even after an error.
void TDxf_Reader::Process_Polyline_End() {
  const bool was_open = pline;
  pline = false;
  if (!was_open || abort) return;
  if (PolyFace) {
    // Each face as one triangle, or two for four corners.
    for (const std::vector<std::int32_t>& face : PolyFaces) {
      std::vector<TMeshPoint> corners;
      // Vertex numbers count from 1. Numbers out of range are left out, and a face with fewer than
      // three corners remaining produces no triangle.
      for (const std::int32_t index : face)
        if (index >= 1 && index <= static_cast<std::int32_t>(PolyArray.size()))
          corners.push_back(PolyArray[static_cast<std::size_t>(index - 1)]);
      // A fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3.
      for (std::size_t k = 2; k < corners.size(); ++k) {
        pugi::xml_node triangle = add_element(DataNode, "TRIANGLE", PolyLayer, PolyColor);
        for (const TMeshPoint& p : {corners[0], corners[k - 1], corners[k]}) XMLWriteVertex3D(triangle, p.x, p.y, p.z);
      }
    }
  } else if (PolyMesh) {
    const std::int32_t M = MVertexCnt, N = NVertexCnt;
    // A mesh one vertex wide has no grid to draw and becomes a single polygon through all its
    // vertices.
    if (M == 1 || N == 1) {
      pugi::xml_node polygon = add_element(DataNode, "POLYGON", PolyLayer, PolyColor);
      for (std::int32_t i = 0; i < std::max(M, N); ++i) {
        const TMeshPoint& p = PolyArray[static_cast<std::size_t>(i)];
        XMLWriteVertex3D(polygon, p.x, p.y, p.z);
      }
    } else {
      pugi::xml_node rows = DataNode.append_child("GROUP");
      rows.append_attribute("Enabled").set_value("y");
      rows.append_attribute("Name").set_value("E/W Lines");
      // The mesh is drawn as N lines of M points along the rows, then M lines of N points across
      // them. Vertices are stored row by row: with M = 4, row 1 and column 2 is entry 1 * 4 + 2 =
      // 6.
      for (std::int32_t i = 0; i < N; ++i) {
        pugi::xml_node line = add_element(rows, "POLYLINE", PolyLayer, PolyColor);
        for (std::int32_t j = 0; j < M; ++j) {
          const TMeshPoint& p = PolyArray[static_cast<std::size_t>(i * M + j)];
          XMLWriteVertex3D(line, p.x, p.y, p.z);
        }
      }
      pugi::xml_node columns = DataNode.append_child("GROUP");
      columns.append_attribute("Enabled").set_value("y");
      columns.append_attribute("Name").set_value("N/S Lines");
      for (std::int32_t j = 0; j < M; ++j) {
        pugi::xml_node line = add_element(columns, "POLYLINE", PolyLayer, PolyColor);
        for (std::int32_t i = 0; i < N; ++i) {
          const TMeshPoint& p = PolyArray[static_cast<std::size_t>(i * M + j)];
          XMLWriteVertex3D(line, p.x, p.y, p.z);
        }
      }
    }
    PolyArray.clear();
  } else if (Closed & 1) {
    XMLWriteVertex3D(xPoly, xO, yO, PolyZ);
  }
  PolyFaces.clear();
  PolyMesh = PolyFace = false;
}

// Turns a SOLID or 3DFACE into one or two triangles. The group code gives the place of each
// number: 21 has decade 2 and last digit 1, so it is the y of the second corner.
void TDxf_Reader::Process_Solid(const TDxfEntity& entity) {
  std::string name = "Solid";
  TColor colour = DefClr;
  double c[4][3] = {};
  bool has[4][3] = {};
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    const int axis = scene_dxf_detail::axis_decade(g.Code) - 1;
    const int corner = g.Code % 10;
    if (g.Code == 8) {
      name = g.Name();
    } else if (g.Code == 62) {
      colour = Get_Color(g);
    } else if (axis >= 0 && corner <= 3) {
      const double value = Get_r_type(g);
      c[corner][axis] = axis == 2 ? z_of(value) : value;
      has[corner][axis] = true;
    }
  }
  if (abort) return;
  bool complete[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    // A corner counts only when x, y and z were all given; with fewer than three such corners the
    // entity is dropped.
    complete[k] = has[k][0] && has[k][1] && has[k][2];
    count += complete[k];
  }
  if (count < 3) return;
  pugi::xml_node first = add_element(DataNode, "TRIANGLE", name, colour);
  for (int k = 0; k < 3; ++k) XMLWriteVertex3D(first, c[k][0], c[k][1], c[k][2]);
  // DXF repeats the third corner as the fourth to describe a triangle. Such a pair, equal within
  // 1E-7 on every axis, gets no second triangle, which would have no area.
  if (complete[3] && (std::fabs(c[3][0] - c[2][0]) > 1E-7 || std::fabs(c[3][1] - c[2][1]) > 1E-7 ||
                      std::fabs(c[3][2] - c[2][2]) > 1E-7)) {
    pugi::xml_node second = add_element(DataNode, "TRIANGLE", name, colour);
    for (int k = 1; k < 4; ++k) XMLWriteVertex3D(second, c[k][0], c[k][1], c[k][2]);
  }
}

// Writes the circle as a DISKS element holding one DISK at its centre. Centre x, centre y and
// radius (40) are required, or the entity is dropped; a missing z counts as 0.
void TDxf_Reader::Process_Circle(const TDxfEntity& entity) {
  std::string name = "Circle";
  TColor colour = DefClr;
  double x = 0, y = 0, z = 0, radius = 0;
  bool has_x = false, has_y = false, has_r = false;
  for (const TDxfGroup& g : entity.Groups) {
    if (abort) break;
    const int decade = scene_dxf_detail::axis_decade(g.Code);
    if (g.Code == 8) name = g.Name();
    else if (g.Code == 62) colour = Get_Color(g);
    else if (decade == 1) {
      x = Get_r_type(g);
      has_x = true;
    }
    else if (decade == 2) {
      y = Get_r_type(g);
      has_y = true;
    }
    else if (decade == 3) z = Get_r_type(g);
    else if (g.Code == 40) {
      radius = Get_r_type(g);
      has_r = true;
    }
  }
  if (abort || !has_x || !has_y || !has_r) return;
  pugi::xml_node disks = DataNode.append_child("DISKS");
  // DISKS carries no colour of its own here, so it is built by hand instead of through
  // add_element, and the colour goes on the inner DISK.
  disks.append_attribute("Enabled").set_value("y");
  XMLWriteText(disks, "NAME", name);
  pugi::xml_node disk = disks.append_child("DISK");
  XMLWriteVertex3D(disk, x, y, z_of(z));
  XMLWriteFloat(disk, "AZIMUTH", 0);
  XMLWriteFloat(disk, "PLUNGE", 90);
  XMLWriteColor(disk, colour, "COLOR");
  XMLWriteFloat(disk, "RADIUS", radius);
  XMLWriteFloat(disk, "THICKNESS", 1);
}
