/*
 * Takes drawing calls in the style of OpenGL and turns them into triangle meshes for COLLADA XML.
 * Vertices and texture coordinates gather until GEnd cuts them into triangles, SaveTodaeModel
 * moves the triangles into a group, and the group's WriteMesh writes them in chunks. Plain
 * triangles take their colour from a one-row texture built from KMZ.colors, while textured
 * polygons use an image file. The colours have to be complete before the first WriteMesh, because
 * a colour's texture position depends on how many there are.
 */
#include "Scenaro3D/exports/draw_collada.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "Scenaro3D/exports/kmz_package.h"
#include "core/file_utilities.h"
#include "core/great_circle.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/raster32.h"

// to_chars ignores the locale, so the decimal mark is always a point, and it writes no terminating
// zero, hence the length taken from result.ptr. Fifteen digits hide binary rounding: 0.1 + 0.2 is
// written as 0.3.
std::string Dae_Number(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

// Red goes in the low byte: red 1, green 0.5, blue 0 gives 255, 128 and 0, so 255 + 128 * 256 =
// 33023. Values outside 0 to 1 are clamped, so no channel spills into the next.
std::int32_t TdaeColor::AsColor() const {
  const auto channel = [](float c) { return static_cast<std::int32_t>(std::clamp(std::lround(c * 255.0), 0L, 255L)); };
  return channel(color.red) | (channel(color.green) << 8) | (channel(color.blue) << 16);
}

// Black is there from the start, so entry 0 can serve as the fallback colour and CalculateSTCoords
// has a count above zero to divide by.
TdaeColors::TdaeColors() { m_colors.push_back({T3DColor{0, 0, 0, 1}}); }

int TdaeColors::IndexOf(float red, float green, float blue) const {
  for (std::size_t k = 0; k < m_colors.size(); ++k) {
    const T3DColor& c = m_colors[k].color;
    if (c.red == red && c.green == green && c.blue == blue) return static_cast<int>(k);
  }
  return -1;
}

int TdaeColors::IndexOf(const T3DColor& color) const { return IndexOf(color.red, color.green, color.blue); }

int TdaeColors::Add(const T3DColor& color) {
  const int found = IndexOf(color);
  if (found >= 0) return found;
  m_colors.push_back({color});
  return Count() - 1;
}

void TdaeColors::CalculateSTCoords(int CIndex, double& s, double& t) const {
  // The half aims at the middle of the colour's pixel, away from its neighbours: of 4 colours,
  // index 1 gives 1.5 / 4 = 0.375, inside the pixel from 0.25 to 0.5.
  s = (CIndex + 0.5) / Count();
  t = 0;
}

std::string TdaeColors::CreateTexture() const {
  TOvGraphic strip(Count(), 1, ifTrueColor);
  for (int k = 0; k < Count(); ++k) strip.Set_Pixel(k, 0, m_colors[static_cast<std::size_t>(k)].AsColor());
  return Png_Bytes(strip);
}

namespace collada_detail {

void add_param(pugi::xml_node accessor, const char* name) {
  pugi::xml_node p = accessor.append_child("param");
  p.append_attribute("name") = name;
  p.append_attribute("type") = "float";
}

// Here count is how many numbers the text holds, and accessor_count how many points or vectors
// they make up: two triangles have 18 position numbers with stride 3, so 6 positions.
void add_source(pugi::xml_node mesh, const char* id, std::size_t count, const std::string& numbers, int stride,
                std::size_t accessor_count, std::initializer_list<const char*> params) {
  pugi::xml_node source = mesh.append_child("source");
  source.append_attribute("id") = id;
  pugi::xml_node array = source.append_child("float_array");
  const std::string array_id = std::string(id) + "-array";
  array.append_attribute("id") = array_id.c_str();
  array.append_attribute("count") = static_cast<unsigned long long>(count);
  array.text() = numbers.c_str();
  pugi::xml_node accessor = source.append_child("technique_common").append_child("accessor");
  accessor.append_attribute("source") = ("#" + array_id).c_str();
  accessor.append_attribute("count") = static_cast<unsigned long long>(accessor_count);
  accessor.append_attribute("stride") = stride;
  for (const char* name : params) add_param(accessor, name);
}

void add_corner(std::string& out, const TFVector3& v) {
  out += Dae_Number(v.x) + " " + Dae_Number(v.y) + " " + Dae_Number(v.z) + "\n";
}

void add_input(pugi::xml_node parent, const char* semantic, const char* source, int offset, int set = -1) {
  pugi::xml_node input = parent.append_child("input");
  input.append_attribute("semantic") = semantic;
  input.append_attribute("source") = source;
  input.append_attribute("offset") = offset;
  if (set >= 0) input.append_attribute("set") = set;
}

// The parts of a mesh both kinds of group share: positions, normals, the
// vertices and the triangles with their index lines.
template <class Triangle, class UvWriter>
void write_mesh(pugi::xml_node mesh, const std::vector<Triangle>& items, std::int32_t start, std::int32_t last,
                bool normals, bool textured, UvWriter uv) {
  const std::size_t m = static_cast<std::size_t>(last - start);
  std::string positions, normal_text, uvs;
  for (std::int32_t k = start; k < last; ++k) {
    const Triangle& t = items[static_cast<std::size_t>(k)];
    // Place exchanges the height and north axes, which mirrors the shape; listing the corners from
    // v3 to v1 turns the winding back. The raster group writes its texture pairs in this same
    // order, or the image would land on the wrong corners.
    add_corner(positions, t.v3);
    add_corner(positions, t.v2);
    add_corner(positions, t.v1);
    normal_text += Dae_Number(t.normal.x) + " " + Dae_Number(t.normal.y) + " " + Dae_Number(t.normal.z) + " ";
    uv(t, uvs);
  }
  add_source(mesh, "mesh-geometry-position", 9 * m, positions, 3, 3 * m, {"X", "Y", "Z"});
  if (normals) add_source(mesh, "mesh-geometry-normal", 3 * m, normal_text, 3, m, {"X", "Y", "Z"});
  // With an image each corner has its own pair; otherwise one pair per triangle picks its colour.
  // Two triangles thus need 12 numbers or 4.
  add_source(mesh, "mesh-geometry-uv", textured ? 6 * m : 2 * m, uvs, 2, textured ? 3 * m : m, {"S", "T"});
  pugi::xml_node vertices = mesh.append_child("vertices");
  vertices.append_attribute("id") = "mesh-geometry-vertex";
  add_input(vertices, "POSITION", "#mesh-geometry-position", -1);
  vertices.child("input").remove_attribute("offset");
  pugi::xml_node triangles = mesh.append_child("triangles");
  triangles.append_attribute("material") = "material";
  triangles.append_attribute("count") = static_cast<unsigned long long>(m);
  add_input(triangles, "VERTEX", "#mesh-geometry-vertex", 0);
  if (normals) add_input(triangles, "NORMAL", "#mesh-geometry-normal", 1);
  add_input(triangles, "TEXCOORD", "#mesh-geometry-uv", normals ? 2 : 1, textured ? -1 : 0);
  std::string p;
  // Corners are not shared between triangles, so they are numbered straight on and b / 3 is the
  // triangle. Corner 4 belongs to triangle 1: with normals its line is "4  1  1" in a plain group
  // and "4  1 4" in a textured one.
  for (std::size_t b = 0; b < 3 * m; ++b) {
    const std::string corner = std::to_string(b), triangle = std::to_string(b / 3);
    if (!normals)
      p += corner + " " + (textured ? corner : triangle);
    else
      p += corner + "  " + triangle + (textured ? " " + corner : "  " + triangle);
    p += "\n";
  }
  triangles.append_child("p").text() = p.c_str();
}

}  // namespace collada_detail

TdaeTriangleGroup::TdaeTriangleGroup(std::int32_t AnId_num, const std::string& Anid) {
  id = "Tri-" + Anid + "-" + std::to_string(AnId_num);
}

// Each call writes the next chunk from where the last one ended, so more calls are needed while
// Last is below TriangleCount(). A colour missing from the list falls back to entry 0.
void TdaeTriangleGroup::WriteMesh(pugi::xml_node meshNode, const TdaeColors& Colors, bool Normals) {
  start = Last;
  Last = std::min(start + Dae_Chunk_Triangles, TriangleCount());
  collada_detail::write_mesh(meshNode, Items, start, Last, Normals, false,
                             [&Colors](const TdaeTriangle& t, std::string& uvs) {
                               double s = 0, tt = 0;
                               Colors.CalculateSTCoords(std::max(Colors.IndexOf(t.color), 0), s, tt);
                               uvs += Dae_Number(s) + " " + Dae_Number(tt) + " ";
                             });
}

TdaeTriangleRasterGroup::TdaeTriangleRasterGroup(std::int32_t AnId_num, const std::string& Anid) {
  id = "TriR-" + Anid + "-" + std::to_string(AnId_num);
}

void TdaeTriangleRasterGroup::WriteMesh(pugi::xml_node meshNode, const TdaeColors&, bool Normals) {
  start = Last;
  Last = std::min(start + Dae_Chunk_Triangles, TriangleCount());
  collada_detail::write_mesh(meshNode, Items, start, Last, Normals, true,
                             [](const TdaeSTTriangle& t, std::string& uvs) {
                               for (const double v : {t.S3, t.T3, t.S2, t.T2, t.S1, t.T1}) uvs += Dae_Number(v) + " ";
                             });
}

// ---------------------------------------------------------------------------

TDrawCollada::TDrawCollada(TKMZ& aKMZ) : KMZ(aKMZ) {}

TDrawCollada::~TDrawCollada() = default;

void TDrawCollada::GBegin(std::uint32_t mode) { glMode = static_cast<int>(mode); }

// Shapes end up as loose triples in Points or STPoints. Modes not listed, such as lines and
// points, add nothing, and the vertex buffers are emptied in every case so that nothing leaks into
// the next shape.
void TDrawCollada::GEnd() {
  const std::size_t n = PointSect.size();
  const auto& p = PointSect;
  const auto tri = [this, &p](std::size_t a, std::size_t b, std::size_t c) {
    Points.push_back(p[a]);
    Points.push_back(p[b]);
    Points.push_back(p[c]);
  };
  switch (glMode) {
    case scene_gl::TRIANGLES: Points.insert(Points.end(), p.begin(), p.end()); break;
    case scene_gl::TRIANGLE_STRIP:
      for (std::size_t k = 0; k + 2 < n; ++k) {
        // Successive strip triangles turn opposite ways, so every second one has its first two
        // corners exchanged: vertices 0 to 3 give 0, 1, 2 and 2, 1, 3.
        if (k % 2 == 0)
          tri(k, k + 1, k + 2);
        else
          tri(k + 1, k, k + 2);
      }
      break;
    case scene_gl::TRIANGLE_FAN:
      for (std::size_t k = 1; k + 1 < n; ++k) tri(0, k, k + 1);
      break;
    case scene_gl::QUADS:
      for (std::size_t i = 0; i + 3 < n; i += 4) {
        tri(i, i + 1, i + 2);
        tri(i + 2, i + 3, i);
      }
      break;
    case scene_gl::POLYGON:
      // Polygons count only while an image is set and each vertex came with a texture coordinate,
      // since the two lists are matched by position. Four corners become 0, 1, 2 and 2, 0, 3.
      if (DoRaster && STCoords.size() == n) {
        const auto st = [this, &p](std::size_t k) {
          STPoints.push_back({p[k].xyz, p[k].normal, STCoords[k].S, STCoords[k].T});
        };
        for (std::size_t i = 0; i + 3 < n; i += 2) {
          st(i), st(i + 1), st(i + 2);
          st(i + 2), st(i), st(i + 3);
        }
      }
      break;
    default: break;
  }
  STCoords.clear();
  PointSect.clear();
  glMode = -1;
}

void TDrawCollada::Color3f(float red, float green, float blue, double Value) { Color4f(red, green, blue, 1, Value); }

void TDrawCollada::Color3fv(const float* v, double Value) { Color4f(v[0], v[1], v[2], 1, Value); }

// Alpha is dropped and the value goes unused. The colour is registered at once, so the list is
// already complete when drawing ends.
void TDrawCollada::Color4f(float red, float green, float blue, float, double) {
  CurrColor = T3DColor{red, green, blue, 1};
  KMZ.colors.Add(CurrColor);
}

void TDrawCollada::Color4fv(const float* v, double Value) { Color4f(v[0], v[1], v[2], v[3], Value); }

void TDrawCollada::Normal3f(float x, float y, float z) { CurrNormal = TFVector3{-x, -y, -z}; }

void TDrawCollada::Normal3d(double x, double y, double z) {
  Normal3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void TDrawCollada::Normal3fv(const float* v) { Normal3f(v[0], v[1], v[2]); }

void TDrawCollada::Normal3dv(const double* v) { Normal3d(v[0], v[1], v[2]); }

TFVector3 TDrawCollada::Place(double x, double y, double z) const {
  // Distances are unsigned: the origin is the scene's south-west corner.
  const double X = Great_Circle_Distance(KMZ.x, KMZ.y, x, KMZ.y);
  const double Y = Great_Circle_Distance(KMZ.x, KMZ.y, KMZ.x, z);
  // With zmin = 100, zscale = 2 and KMZ.z = 5, a height of 120 becomes 20 * 2 + 5 = 45, or 245
  // when AdjustElev is off.
  double Z = y;
  if (KMZ.AdjustElev) Z -= KMZ.zmin;
  Z = Z * KMZ.zscale + KMZ.z;
  return TFVector3{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

void TDrawCollada::Vertex3d(double x, double y, double z) { PointSect.push_back({Place(x, y, z), CurrNormal, CurrColor}); }

void TDrawCollada::Vertex3f(float x, float y, float z) { Vertex3d(x, y, z); }

void TDrawCollada::Vertex3fv(const float* v) { Vertex3d(v[0], v[1], v[2]); }

void TDrawCollada::Vertex3dv(const double* v) { Vertex3d(v[0], v[1], v[2]); }

// T is measured from the opposite edge here, so the 1 - j * dv passed by the draped grid is stored
// as j * dv.
void TDrawCollada::TexCoord2d(double s, double t) { STCoords.push_back({s, 1 - t}); }

void TDrawCollada::TexImage2D(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::uint32_t, std::uint32_t, const void*, const std::string& FileName) {
  RasterPath = FileName;
  std::error_code ignored;
  DoRaster = !FileName.empty() && std::filesystem::is_regular_file(FileName, ignored);
  if (!DoRaster) Report_Run_Warning("Unable to find the image [" + FileName + "].");
}

void TDrawCollada::TexImage2D(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::uint32_t, std::uint32_t, const void*, const TRaster32& BmpData) {
  if (BmpData.Width <= 0 || BmpData.Height <= 0) {
    Report_Run_Warning("Unable to find the image.");
    DoRaster = false;
    return;
  }
  RasterPath = Make_Temp_File_Name_Ext("ge_temp", ".png");
  TRaster32 copy = BmpData;
  DoRaster = copy.SaveToPng(RasterPath);
}

std::unique_ptr<TdaeBase> TDrawCollada::SaveTodaeModel(std::int32_t index, const std::string& name, TdaeColors&) {
  std::unique_ptr<TdaeBase> model;
  if (DoRaster) {
    // The image applies to one model: the flag is cleared so that the next model is plain unless
    // it sets an image again.
    DoRaster = false;
    auto group = std::make_unique<TdaeTriangleRasterGroup>(index, name);
    group->RasterPath = RasterPath;
    for (std::size_t k = 0; k + 2 < STPoints.size(); k += 3) {
      const TSTPoint &p = STPoints[k], &q = STPoints[k + 1], &r = STPoints[k + 2];
      group->Items.push_back({p.xyz, q.xyz, r.xyz, p.normal, p.S, p.T, q.S, q.T, r.S, r.T});
    }
    STPoints.clear();
    model = std::move(group);
  } else {
    auto group = std::make_unique<TdaeTriangleGroup>(index, name);
    // Each triangle keeps one normal and one colour, those of its first point; a remainder of one
    // or two points is ignored.
    for (std::size_t k = 0; k + 2 < Points.size(); k += 3)
      group->Items.push_back({Points[k].xyz, Points[k + 1].xyz, Points[k + 2].xyz, Points[k].normal, Points[k].color});
    Points.clear();
    model = std::move(group);
  }
  if (model->TriangleCount() == 0) return nullptr;
  return model;
}
