/*
 * Draws, clips and stores filled triangles and quadrilaterals. The quad builds on the triangle's
 * loading and saving, so both opacities pass through the same flag and their order in the file
 * matters. Picking calls are answered with fixed misses.
 */
#include "plot2d/sc_triangle_fill.h"

#include "plot2d/clip_orv.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"

void TSCTriangleFill::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 3) return;
  surface.plot_triangle(fLayer, Vertices(), FOpacity, fForeground);
}

bool TSCTriangleFill::Hit(double, double) { return false; }

// The result -1 stands for no handle hit, as 0 would be a valid vertex index.
std::int32_t TSCTriangleFill::SizeHit(double, double, const xy_type&) { return -1; }

bool TSCTriangleFill::InsideRect(const Rectangle_Type&) { return false; }

bool TSCTriangleFill::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper) || Count() < 3) return false;
  TClipOrv::TPoints in, out;
  for (std::int32_t k = 0; k < Count(); ++k) in.Add(Vertices()[k]);
  // The corners were copied into a separate list first, so they can be replaced afterwards. Fewer
  // than three corners left means no area remains.
  if (Clipper.ClipPolygon(in, out) < 3) return false;
  Truncate_Vertices(0);
  // The clipper's points count from 1, unlike the vertices.
  for (std::int32_t k = 1; k <= out.cnt; ++k) AddVertex(out.pts[static_cast<std::size_t>(k)]);
  return true;
}

void TSCTriangleFill::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  if (flag == scOpaque)
    FOpacity = static_cast<std::uint8_t>(Reader.ReadInteger());
  else
    TSCBase::LoadProperty(flag, Reader);
}

bool TSCTriangleFill::Save(TOVWriter& Writer) {
  if (Count() < 3 || !TSCBase::Save(Writer)) return false;
  Writer.SaveInteger(scOpaque, FOpacity);
  return true;
}

void TSCQuadFill::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 4 || surface.GISPlot) return;
  surface.plot_quad(fLayer, Vertices(), FQuadOpacity, fBackground);
}

void TSCQuadFill::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  if (flag == scOpaque)
    FQuadOpacity = static_cast<std::uint8_t>(Reader.ReadInteger());
  else
    TSCTriangleFill::LoadProperty(flag, Reader);
}

bool TSCQuadFill::Save(TOVWriter& Writer) {
  // The corner test precedes the base call, so a rejected quad writes nothing.
  if (Count() < 4 || !TSCTriangleFill::Save(Writer)) return false;
  Writer.SaveInteger(scOpaque, FQuadOpacity);
  return true;
}
