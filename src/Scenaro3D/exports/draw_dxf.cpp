/*
 * Translates OpenGL-style drawing calls into DXF entities gathered in m_dxf. InitHeader has to run
 * first, because it opens the ENTITIES section and sets the layer, colour and scale that later
 * calls rely on. Vertex calls fill Points, each vertex keeping the colour current at that moment,
 * and GEnd chooses the entities from the primitive mode. Text takes a separate path: RasterPos3d
 * and ScaleF set its place and height, then CallLists writes it at once. Close ends the section
 * and the file, then stores the bytes.
 */
#include "Scenaro3D/exports/draw_dxf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/dxf_writer.h"
#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"
#include "platform/atomic_file.h"

TDrawDXF::TDrawDXF(const std::string& AFn)
    : m_file_name(AFn), m_dxf(TDxfFileForm{true, TDxfRealForm::Fixed15}) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(AFn).parent_path();
  std::error_code error;
  // A bare file name has an empty parent path, which means the current folder and passes. A folder
  // that cannot be examined counts as missing, since the error_code overload returns false instead
  // of throwing.
  if (AFn.empty() || (!folder.empty() && !fs::is_directory(folder, error)))
    throw EOsError("The folder does not exist opening " + AFn);
  if (fs::is_directory(AFn, error)) throw EOsError("The name is a folder opening " + AFn);
}

TDrawDXF::~TDrawDXF() = default;

void TDrawDXF::code(int group, const std::string& value) { m_dxf.Text(group, value); }

void TDrawDXF::code(int group, int value) { m_dxf.Integer(group, value); }

void TDrawDXF::real(int group, double value) { m_dxf.Real(group, value); }

void TDrawDXF::comment(const std::string& title) { m_dxf.Comment(title); }

void TDrawDXF::InitHeader(const std::string& Layer, bool UseDefaultColor, TColor DXFColor, double header_Xmin,
                          double header_Xmax, double header_Ymin, double header_Ymax, double header_Zmin,
                          double header_Zmax) {
  default_color = UseDefaultColor;
  dxf_color = Dxf_Colour_Number(DXFColor);
  // With a layer given here, SetObjName no longer changes layer_name.
  default_layer = !Layer.empty();
  layer_name = Dxf_Layer_Name(Layer);
  comment("HEADER SECTION");
  m_dxf.Begin_Section("HEADER");
  m_dxf.Header_Point("$EXTMIN", header_Xmin, header_Ymin, header_Zmin);
  m_dxf.Header_Point("$EXTMAX", header_Xmax, header_Ymax, header_Zmax);
  m_dxf.Header_Point("$LIMMIN", header_Xmin, header_Ymin);
  m_dxf.Header_Point("$LIMMAX", header_Xmax, header_Ymax);
  m_dxf.End_Section();
  comment("ENTITIES SECTION");
  m_dxf.Begin_Section("ENTITIES");
  const double diagonal = std::sqrt(std::pow(header_Xmax - header_Xmin, 2) + std::pow(header_Ymax - header_Ymin, 2) +
                                    std::pow(header_Zmax - header_Zmin, 2));
  // Extents of 300 by 400 by 0 give a diagonal of 500 and a scale of 2400, which LineWidth and
  // ScaleF use.
  line_type_scaler = diagonal * 96 / 20;
}

void TDrawDXF::Close() {
  if (m_closed) return;
  // Set before the write, so a second call after a failed one cannot append the closing records
  // again.
  m_closed = true;
  m_dxf.End_Section();
  m_dxf.End_File();
  Points.clear();
  platform::Write_File_Atomically(m_file_name, m_dxf.Bytes());
}

void TDrawDXF::LineWidth(float Width) {
  // Zero makes the entities leave out their width. It also covers a scene without extent, where
  // the scale is 0 and the division would fail.
  dxf_pen_width = Width <= 1 || !(line_type_scaler > 0) ? 0 : Width * 100 / line_type_scaler;
}

void TDrawDXF::PointSize(float Size) { LineWidth(Size); }

void TDrawDXF::SetObjName(const std::string& ONm) {
  if (!default_layer) layer_name = Dxf_Layer_Name(ONm);
}

void TDrawDXF::GBegin(std::uint32_t mode) { glMode = static_cast<int>(mode); }

void TDrawDXF::point(const TXYZ& p) {
  code(0, "POINT");
  code(8, layer_name);
  code(62, p.color);
  if (dxf_pen_width > 0) real(39, dxf_pen_width);
  real(10, p.x);
  real(20, p.y);
  real(30, p.z);
}

void TDrawDXF::line(const TXYZ& a, const TXYZ& b) {
  code(0, "LINE");
  code(8, layer_name);
  code(62, a.color);
  if (dxf_pen_width > 0) real(39, dxf_pen_width);
  real(10, a.x);
  real(20, a.y);
  real(30, a.z);
  real(11, b.x);
  real(21, b.y);
  real(31, b.z);
}

void TDrawDXF::polyline(std::size_t count, bool closed) {
  if (count == 0) return;
  TDxfPolyline polyline;
  polyline.Layer = layer_name;
  polyline.Colour = dxf_color;
  // Flag 8 marks a 3D polyline and the added 1 closes it, so the first vertex is not repeated. The
  // colour is the one current at GEnd, not that of the vertices.
  polyline.Flags = closed ? 9 : 8;
  polyline.Elevation = 0.0;
  if (dxf_pen_width > 0) polyline.Width = dxf_pen_width;
  m_dxf.Polyline(polyline, TDxfPolylineOrder::Scene);
  for (std::size_t k = 0; k < count; ++k)
    m_dxf.Vertex({layer_name, dxf_color, Points[k].x, Points[k].y, Points[k].z, 32});
  m_dxf.Sequence_End();
}

// A DXF 3D face has four corners, so triangles arrive with c repeated as d. The first corner's
// colour holds for the whole face.
void TDrawDXF::face(const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& d) {
  const xyz_type corners[4] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, {d.x, d.y, d.z}};
  m_dxf.Face(layer_name, a.color, corners, 8);
}

// Leftover vertices that complete no primitive are dropped. Resetting glMode makes a second GEnd
// write nothing.
void TDrawDXF::GEnd() {
  const std::size_t n = Points.size();
  const auto& p = Points;
  switch (glMode) {
    case 0:
      for (const TXYZ& v : p) point(v);
      break;
    case 1:
      for (std::size_t i = 0; i + 1 < n; i += 2) line(p[i], p[i + 1]);
      break;
    case 2: polyline(n, true); break;
    case 3: polyline(n, false); break;
    case 4:
      for (std::size_t i = 0; i + 2 < n; i += 3) face(p[i], p[i + 1], p[i + 2], p[i + 2]);
      break;
    case 5:
      if (n >= 3)
        for (std::size_t i = 0; i + 2 < n; ++i) face(p[i], p[i + 1], p[i + 2], p[i + 2]);
      break;
    case 6:
      if (n >= 3) {
        for (std::size_t i = 1; i + 1 < n; ++i) face(p[0], p[i], p[i + 1], p[i + 1]);
        face(p[0], p[n - 1], p[1], p[1]);
      }
      break;
    case 7:
      for (std::size_t i = 0; i + 3 < n; i += 4) face(p[i], p[i + 1], p[i + 2], p[i + 3]);
      break;
    case 8:
      // Strip vertices come in pairs across the strip, so the second pair is swapped to walk round
      // the outline: 0-1-3-2, then 2-3-5-4. In plain order the edges would cross.
      for (std::size_t k = 0; 2 * k + 3 < n; ++k) face(p[2 * k], p[2 * k + 1], p[2 * k + 3], p[2 * k + 2]);
      break;
    case 9: polyline(n, true); break;
    default: break;
  }
  Points.clear();
  glMode = -1;
}

void TDrawDXF::CallLists(std::int32_t, std::uint32_t, const void* lists) {
  if (!lists) return;
  // The count and type arguments are ignored: the text must be UTF-16 and end with a zero unit.
  const auto* text = static_cast<const char16_t*>(lists);
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  const std::string utf8 =
      Utf16_To_Utf8(std::string_view(reinterpret_cast<const char*>(text), length * 2), false);
  code(0, "TEXT");
  code(8, layer_name);
  code(62, dxf_color);
  real(10, txt_x);
  real(20, txt_y);
  real(30, txt_z);
  real(40, txt_ht);
  code(71, 1);
  // A caret starts a control code in DXF text (^J a line feed); a blank
  // after it keeps it literal.
  std::string value;
  for (const char c : utf8) {
    value += c;
    if (c == '^') value += ' ';
  }
  code(1, value);
}

void TDrawDXF::RasterPos3d(double x, double y, double z) {
  txt_x = x;
  // Same axis swap as in Vertex3d, so that labels stay with the geometry.
  txt_y = z;
  txt_z = y;
}

void TDrawDXF::ScaleF(float x, float, float) {
  // The fallback is about one hundredth of the scene's diagonal: 2400 / 500 = 4.8 for a diagonal
  // of 500.
  txt_ht = x > 0 ? x : static_cast<float>(line_type_scaler / 500);
}

void TDrawDXF::Color3f(float red, float green, float blue, double Value) { Color4f(red, green, blue, 1, Value); }

void TDrawDXF::Color3fv(const float* v, double Value) { Color4f(v[0], v[1], v[2], 1, Value); }

void TDrawDXF::Color4f(float red, float green, float blue, float, double) {
  if (default_color) return;
  // Clamped first so that no channel spills into its neighbour. Red 1, green 0.5, blue 0 become
  // 255, 128 and 0, packed with red lowest as 33023.
  const auto channel = [](float c) { return static_cast<int>(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0)); };
  dxf_color = Dxf_Colour_Number(channel(red) | (channel(green) << 8) | (channel(blue) << 16));
}

void TDrawDXF::Color4fv(const float* v, double Value) { Color4f(v[0], v[1], v[2], v[3], Value); }

// The scene's second coordinate is the elevation, while DXF has it third: (10, 5, 20) is stored as
// x 10, y 20, z 5.
void TDrawDXF::Vertex3d(double x, double y, double z) { Points.push_back({x, z, y, dxf_color}); }

void TDrawDXF::Vertex3f(float x, float y, float z) { Vertex3d(x, y, z); }

void TDrawDXF::Vertex3fv(const float* v) { Vertex3d(v[0], v[1], v[2]); }

void TDrawDXF::Vertex3dv(const double* v) { Vertex3d(v[0], v[1], v[2]); }
