#include "Scenaro3D/dxf_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/dxf_text.h"
#include "core/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace dxf_reader_detail {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool whole_integer(const std::string& text, std::int32_t& value) { return Dxf_Whole_Integer(text, value); }
bool whole_real(const std::string& text, double& value) { return Dxf_Whole_Real(text, value); }
std::vector<std::string> read_lines(const std::string& file_name) { return Dxf_Read_Lines(file_name); }

}  // namespace dxf_reader_detail

TDxf_Reader::TDxf_Reader(const std::string& scene_file, TColor ADefClr, double AVOffset, bool AThreeD,
                         const std::string& Asrc_name)
    : src_name(Asrc_name), DefClr(ADefClr), THreeD(AThreeD), VOffset(AVOffset) {
  const std::string short_name = fs::path(src_name).filename().string();
  try {
    DXF = dxf_reader_detail::read_lines(src_name);
  } catch (const std::exception& failure) {
    throw EOvError(std::string(failure.what()) + " - Opening " + short_name);
  }
  Load_Scene_File(scene_file, m_xml);
  std::error_code ec;
  fs::remove(scene_file, ec);
  pugi::xml_node group;
  for (pugi::xml_node child : m_xml.document_element().children())
    if (child.type() == pugi::node_element && dxf_reader_detail::upper(child.name()) == "GROUP") {
      group = child;
      break;
    }
  if (!group) throw EOvError("Unable to find the Data Node");
  DataNode = group.append_child("GROUP");
  DataNode.append_attribute("Enabled").set_value("y");
  DataNode.append_attribute("Name").set_value(short_name.c_str());
}

TDxf_Reader::~TDxf_Reader() = default;

void TDxf_Reader::Read_Item() {
  // Lines that run out end the file (a last code without its value too).
  if (Line + 1 >= DXF.size()) {
    Line = DXF.size();
    curr_type = dtEndDxf;
    return;
  }
  std::int32_t code = 0;
  if (!dxf_reader_detail::whole_integer(DXF[Line], code)) {
    err_code = 3;
    abort = true;
    return;
  }
  curr_code = code;
  curr_value = dxf_reader_detail::trim(DXF[Line + 1]);
  value_line = Line + 2;
  Line += 2;
  if (code == 0) {
    const std::string name = dxf_reader_detail::upper(curr_value);
    if (name == "ENDSEC") curr_type = dtEndSec;
    else if (name == "EOF") curr_type = dtEndDxf;
    else if (name == "CIRCLE") curr_type = dtCircle;
    else if (name == "LINE") curr_type = dtLine;
    else if (name == "LWPOLYLINE") curr_type = dtLWPolyline;
    else if (name == "SOLID" || name == "3DFACE") curr_type = dtSolid;
    else if (name == "POLYLINE") curr_type = dtPolyline;
    else if (name == "VERTEX") curr_type = dtVertex;
    else if (name == "SEQEND") curr_type = dtSeqEnd;
    else curr_type = dtSkip;
  } else if (code == 1 || code == 3) {
    curr_type = dtString;
  } else if (code == 2) {
    curr_type = dxf_reader_detail::upper(curr_value) == "ENTITIES" ? dtEnt : dtSkip;
  } else if (code == 8) {
    curr_type = dtLayer;
  } else if (code >= 10 && code <= 19) {
    curr_type = dtX;
  } else if (code >= 20 && code <= 29) {
    curr_type = dtY;
  } else if (code >= 30 && code <= 39) {
    curr_type = dtZ;
  } else if (code == 40) {
    curr_type = dtSize;
  } else if (code == 50) {
    curr_type = dtAngle;
  } else if (code == 62) {
    curr_type = dtColor;
  } else if (code == 70) {
    curr_type = dtPolylineBit;
  } else if (code == 71) {
    curr_type = dtMTextAlign;
  } else if (code == 72) {
    curr_type = dtHTextAlign;
  } else if (code == 73) {
    curr_type = dtVTextAlign;
  } else {
    curr_type = dtSkip;
  }
}

double TDxf_Reader::Get_r_type() {
  double value = 0;
  if (!dxf_reader_detail::whole_real(curr_value, value)) {
    err_code = 1;
    abort = true;
  }
  return value;
}

std::int32_t TDxf_Reader::Get_Integer() {
  std::int32_t value = 0;
  if (!dxf_reader_detail::whole_integer(curr_value, value)) {
    err_code = 2;
    abort = true;
  }
  return value;
}

TColor TDxf_Reader::Get_Color() {
  std::int32_t value = 0;
  if (!dxf_reader_detail::whole_integer(curr_value, value)) return DefClr;
  return Dxf_Index_Color(value, DefClr);
}

bool TDxf_Reader::entity_done() const {
  return abort || Line >= DXF.size() || curr_code == 0 || curr_type == dtEndSec || curr_type == dtEndDxf;
}

double TDxf_Reader::z_of(double file_z) const { return THreeD ? file_z + VOffset : VOffset; }

void TDxf_Reader::pass_over() {
  if (curr_code == 0 && warnings) {
    const std::string message = "An unexpected entity [" + curr_value + "] has been found.\r\nLine " +
                                std::to_string(value_line);
    if (OnUnexpectedEntity) {
      if (OnUnexpectedEntity(message)) abort = true;
      else warnings = false;
    } else {
      Zardoz_Log_Line(message);
      warnings = false;
    }
  }
  Read_Item();
}

pugi::xml_node TDxf_Reader::add_element(pugi::xml_node parent, const char* tag, const std::string& name,
                                        TColor colour) {
  pugi::xml_node element = parent.append_child(tag);
  element.append_attribute("Enabled").set_value("y");
  XMLWriteText(element, "NAME", name);
  XMLWriteColor(element, colour, "COLOR");
  return element;
}

void TDxf_Reader::Process_DXF(std::string& result) {
  err_code = -1;
  pline = false;
  Line = 0;
  abort = false;
  curr_type = dtSkip;
  curr_code = -1;
  while (!abort && Line < DXF.size()) {
    Read_Item();
    if (curr_type == dtEnt || curr_type == dtEndDxf) break;
  }
  if (curr_type == dtEnt) Read_Item();
  while (!abort && curr_type != dtEndSec && curr_type != dtEndDxf) {
    switch (curr_type) {
      case dtLine: process_line(); break;
      case dtLWPolyline: Process_LWPolyline(); break;
      case dtPolyline: Process_Polyline(); break;
      case dtVertex: Process_Polyline_Vertex(); break;
      case dtSeqEnd: Process_Polyline_End(); break;
      case dtSolid: Process_Solid(); break;
      case dtCircle: Process_Circle(); break;
      default: pass_over(); break;
    }
  }
  if (abort) {
    switch (err_code) {
      case 1: throw EOvError("Invalid real number on line " + std::to_string(value_line) + ": " + curr_value);
      case 2: throw EOvError("Invalid Integer on line " + std::to_string(value_line) + ": " + curr_value);
      case 3: throw EOvError("Invalid or missing DXF Group Code on line " + std::to_string(Line + 1));
      default: throw EOvError("Unknown error on line " + std::to_string(value_line) + ": " + curr_value);
    }
  }
  result = Make_Temp_File_Name("dxf");
  Save_Scene_File(result, m_xml);
}

void TDxf_Reader::process_line() {
  std::string name = "Line";
  TColor colour = DefClr;
  double x[2] = {0, 0}, y[2] = {0, 0}, z[2] = {0, 0};
  bool has_x[2] = {false, false}, has_y[2] = {false, false};
  Read_Item();
  while (!entity_done()) {
    const int end = curr_code % 10 == 0 ? 0 : 1;
    switch (curr_type) {
      case dtLayer: name = curr_value; break;
      case dtColor: colour = Get_Color(); break;
      case dtX: x[end] = Get_r_type(); has_x[end] = true; break;
      case dtY: y[end] = Get_r_type(); has_y[end] = true; break;
      case dtZ: z[end] = Get_r_type(); break;
      default: break;
    }
    if (!abort) Read_Item();
  }
  if (abort || !has_x[0] || !has_x[1] || !has_y[0] || !has_y[1]) return;
  pugi::xml_node element = add_element(DataNode, "LINE", name, colour);
  XMLWriteFloat(element, "LINE_WIDTH", 1);
  for (int i = 0; i < 2; ++i) XMLWriteVertex3D(element, x[i], y[i], z_of(z[i]));
}

void TDxf_Reader::Process_LWPolyline() {
  std::string name = "LWPolyline";
  TColor colour = DefClr;
  std::vector<std::pair<double, double>> points;
  double z = 0, pending_x = 0;
  bool open_vertex = false;
  std::int32_t flags = 0;
  Read_Item();
  while (!entity_done()) {
    switch (curr_type) {
      case dtLayer: name = curr_value; break;
      case dtColor: colour = Get_Color(); break;
      case dtPolylineBit: flags = Get_Integer(); break;
      case dtX:
        if (curr_code == 10) {
          pending_x = Get_r_type();
          open_vertex = true;
        }
        break;
      case dtY:
        if (curr_code == 20 && open_vertex) {
          points.emplace_back(pending_x, Get_r_type());
          open_vertex = false;
        }
        break;
      case dtZ: z = Get_r_type(); break;
      default: break;
    }
    if (!abort) Read_Item();
  }
  if (abort || points.empty()) return;
  pugi::xml_node element = add_element(DataNode, "POLYLINE", name, colour);
  XMLWriteFloat(element, "LINE_WIDTH", 1);
  for (const auto& [px, py] : points) XMLWriteVertex3D(element, px, py, z_of(z));
  if (flags & 1) XMLWriteVertex3D(element, points.front().first, points.front().second, z_of(z));
}

void TDxf_Reader::Process_Polyline() {
  PolyLayer = "Polyline";
  PolyColor = DefClr;
  PolyZ = VOffset;
  Closed = 0;
  MVertexCnt = NVertexCnt = 0;
  PolyCnt = 0;
  Read_Item();
  while (!entity_done()) {
    switch (curr_type) {
      case dtLayer: PolyLayer = curr_value; break;
      case dtColor: PolyColor = Get_Color(); break;
      case dtZ: {
        const double z = Get_r_type();
        if (THreeD) PolyZ = z + VOffset;
        break;
      }
      case dtPolylineBit: Closed = Get_Integer(); break;
      case dtMTextAlign: NVertexCnt = Get_Integer(); break;
      case dtHTextAlign: MVertexCnt = Get_Integer(); break;
      default: break;
    }
    if (!abort) Read_Item();
  }
  if (abort) return;
  pline = true;
  PolyFace = (Closed & 64) != 0;
  PolyMesh = (Closed & (16 | 32 | 64)) != 0;
  PolyArray.clear();
  PolyFaces.clear();
  PolyMeshCntr = 0;
  if (PolyMesh && MVertexCnt != 0 && NVertexCnt != 0) {
    // A polyface mesh lists its vertices, then its faces by vertex number;
    // a polygon mesh is a grid of M x N vertices.
    if (!PolyFace) PolyArray.assign(static_cast<std::size_t>(MVertexCnt) * NVertexCnt, {0, 0, 0});
  } else {
    PolyMesh = false;
    PolyFace = false;
    xPoly = add_element(DataNode, "POLYLINE", PolyLayer, PolyColor);
    XMLWriteFloat(xPoly, "LINE_WIDTH", 1);
    First = (Closed & 1) != 0;
  }
}

void TDxf_Reader::Process_Polyline_Vertex() {
  if (!pline) {
    pass_over();
    return;
  }
  double x = 0, y = 0;
  bool has_x = false, has_y = false;
  std::int32_t flags = 0;
  std::vector<std::int32_t> indices;
  Read_Item();
  while (!entity_done()) {
    switch (curr_code) {
      case 10: x = Get_r_type(); has_x = true; break;
      case 20: y = Get_r_type(); has_y = true; break;
      case 30: {
        const double z = Get_r_type();
        if (THreeD) PolyZ = z + VOffset;
        break;
      }
      case 70: flags = Get_Integer(); break;
      case 71: case 72: case 73: case 74: {
        const std::int32_t index = Get_Integer();
        if (index != 0) indices.push_back(std::abs(index));
        break;
      }
      default: break;
    }
    if (!abort) Read_Item();
  }
  if (abort) return;
  if (PolyFace && (flags & 128) && !(flags & 64)) {
    PolyFaces.push_back(indices);
    return;
  }
  if (!has_x || !has_y) {
    abort = true;
    return;
  }
  if (PolyFace) {
    PolyArray.push_back({x, y, PolyZ});
  } else if (PolyMesh) {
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

void TDxf_Reader::Process_Polyline_End() {
  const bool was_open = pline;
  pline = false;
  Read_Item();
  if (!was_open || abort) return;
  if (PolyFace) {
    // Each face as one triangle, or two for four corners.
    for (const std::vector<std::int32_t>& face : PolyFaces) {
      std::vector<TMeshPoint> corners;
      for (const std::int32_t index : face)
        if (index >= 1 && index <= static_cast<std::int32_t>(PolyArray.size()))
          corners.push_back(PolyArray[static_cast<std::size_t>(index - 1)]);
      for (std::size_t k = 2; k < corners.size(); ++k) {
        pugi::xml_node triangle = add_element(DataNode, "TRIANGLE", PolyLayer, PolyColor);
        for (const TMeshPoint& p : {corners[0], corners[k - 1], corners[k]}) XMLWriteVertex3D(triangle, p.x, p.y, p.z);
      }
    }
  } else if (PolyMesh) {
    const std::int32_t M = MVertexCnt, N = NVertexCnt;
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

void TDxf_Reader::Process_Solid() {
  std::string name = "Solid";
  TColor colour = DefClr;
  double c[4][3] = {};
  bool has[4][3] = {};
  Read_Item();
  while (!entity_done()) {
    const int axis = curr_type == dtX ? 0 : curr_type == dtY ? 1 : curr_type == dtZ ? 2 : -1;
    const int corner = curr_code % 10;
    if (curr_type == dtLayer) {
      name = curr_value;
    } else if (curr_type == dtColor) {
      colour = Get_Color();
    } else if (axis >= 0 && corner <= 3) {
      const double value = Get_r_type();
      c[corner][axis] = axis == 2 ? z_of(value) : value;
      has[corner][axis] = true;
    }
    if (!abort) Read_Item();
  }
  if (abort) return;
  bool complete[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    complete[k] = has[k][0] && has[k][1] && has[k][2];
    count += complete[k];
  }
  if (count < 3) return;
  pugi::xml_node first = add_element(DataNode, "TRIANGLE", name, colour);
  for (int k = 0; k < 3; ++k) XMLWriteVertex3D(first, c[k][0], c[k][1], c[k][2]);
  if (complete[3] && (std::fabs(c[3][0] - c[2][0]) > 1E-7 || std::fabs(c[3][1] - c[2][1]) > 1E-7 ||
                      std::fabs(c[3][2] - c[2][2]) > 1E-7)) {
    pugi::xml_node second = add_element(DataNode, "TRIANGLE", name, colour);
    for (int k = 1; k < 4; ++k) XMLWriteVertex3D(second, c[k][0], c[k][1], c[k][2]);
  }
}

void TDxf_Reader::Process_Circle() {
  std::string name = "Circle";
  TColor colour = DefClr;
  double x = 0, y = 0, z = 0, radius = 0;
  bool has_x = false, has_y = false, has_r = false;
  Read_Item();
  while (!entity_done()) {
    switch (curr_type) {
      case dtLayer: name = curr_value; break;
      case dtColor: colour = Get_Color(); break;
      case dtX: x = Get_r_type(); has_x = true; break;
      case dtY: y = Get_r_type(); has_y = true; break;
      case dtZ: z = Get_r_type(); break;
      case dtSize: radius = Get_r_type(); has_r = true; break;
      default: break;
    }
    if (!abort) Read_Item();
  }
  if (abort || !has_x || !has_y || !has_r) return;
  pugi::xml_node disks = DataNode.append_child("DISKS");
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
