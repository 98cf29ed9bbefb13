/*
 * Moves points, elevations and sizes from one coordinate system to another, and rebuilds
 * rectangles as four-cornered items for such a move. The constructor sets up the converter and
 * fixes two factors, m_z_factor for elevations and m_scale for sizes, which the Convert methods
 * then apply. The point overloads all end in ConvertXY, so a refused point comes back as false
 * with its coordinates as they were. Rectangles_As_Corner_Rings edits a document's item list in
 * place and uses neither factor.
 */
#include "plot2d/map_coord_converter.h"

#include <cmath>
#include <vector>

#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_rectangle.h"

TMapCoordConverter::TMapCoordConverter(const TUnitz& from, const TUnitz& to, const Rectangle_Type& extent) {
  m_converter.InDat = from;
  m_converter.OutDat = to;
  // The factor stays 1, leaving elevations alone, when either unit is undefined or both are the
  // same.
  if (from.Z_Units != Units_Undefined && to.Z_Units != Units_Undefined && from.Z_Units != to.Z_Units)
    m_z_factor = Convert_Unit_Value(from.Z_Units, to.Z_Units, 1);
  const double diagonal = std::hypot(extent.X_Max - extent.X_Min, extent.Y_Max - extent.Y_Min);
  // Written as a negation so that a NaN diagonal also leaves m_scale at 1.
  if (!(diagonal > 0) || !std::isfinite(diagonal)) return;
  xy_type a = extent.LeftBottom, b = extent.RightTop;
  if (!ConvertXY(a) || !ConvertXY(b)) return;
  // An extent of 300 by 400 has the diagonal 500; if its converted corners lie 1640 apart, m_scale
  // becomes 3.28.
  const double converted = std::hypot(b.x - a.x, b.y - a.y);
  if (converted > 0 && std::isfinite(converted)) m_scale = converted / diagonal;
}

bool TMapCoordConverter::ConvertXY(xy_type& xy) {
  // The converter holds the point in its own X and Y, both in and out, so one object must not
  // convert on two threads at once.
  m_converter.X = xy.x;
  m_converter.Y = xy.y;
  if (!m_converter.Process()) return false;
  xy.x = m_converter.X;
  xy.y = m_converter.Y;
  return true;
}

bool TMapCoordConverter::ConvertXYZ(xyz_type& xyz) { return ConvertXYZ(xyz.X, xyz.Y, xyz.Z); }

bool TMapCoordConverter::ConvertXYZ(std::array<double, 3>& xyz) { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }

bool TMapCoordConverter::ConvertXYZ(std::array<float, 3>& xyz) { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }

bool TMapCoordConverter::ConvertXYZ(double& x, double& y, double& z) {
  xy_type xy{x, y};
  if (!ConvertXY(xy)) return false;
  x = xy.x;
  y = xy.y;
  return ConvertZ(z);
}

bool TMapCoordConverter::ConvertXYZ(float& x, float& y, float& z) {
  double dx = x, dy = y, dz = z;
  if (!ConvertXYZ(dx, dy, dz)) return false;
  x = static_cast<float>(dx);
  y = static_cast<float>(dy);
  z = static_cast<float>(dz);
  return true;
}

bool TMapCoordConverter::ConvertZ(double& z) {
  z *= m_z_factor;
  return true;
}

bool TMapCoordConverter::ConvertHeight(double& ht) {
  ht *= m_scale;
  return true;
}

bool TMapCoordConverter::ConvertHeight(float& ht) {
  ht = static_cast<float>(ht * m_scale);
  return true;
}

bool TMapCoordConverter::ConvertWidth(double& wd) {
  wd *= m_scale;
  return true;
}

void Rectangles_As_Corner_Rings(TGPrime& document, TRectangle_Ring_Form form) {
  const TSCHeader7& header = document.Header();
  for (std::int32_t k = 0; k < document.Count(); ++k) {
    if (document.Item(k)->Kind() != TSCKind::Rectangle) continue;
    auto* box = static_cast<TSCRectangle*>(document.Item(k));
    if (box->Count() < 2 || box->Empty()) continue;
    const xy_type p0 = box->Vertices()[0], p1 = box->Vertices()[1];
    // A rectangle shrunk to a point has no corner to lose, and as a polygon
    // it would keep a single vertex.
    if (p0.x == p1.x && p0.y == p1.y) continue;
    // For corners (0,0) and (4,2) the ring is (0,0), (0,2), (4,2), (4,0), (0,0). The polygon takes
    // the first four points; the polyline needs the repeated first one to close.
    const xy_type ring[5] = {p0, xy_type{p0.x, p1.y}, p1, xy_type{p1.x, p0.y}, p0};
    const TSCLayer* layer = header.FindLayer(box->fLayer);
    const auto same_place = [&](TSCBase* item) {
      item->fLayer = box->fLayer;
      item->fVisible = box->fVisible;
      item->fHyperlink = box->fHyperlink;
    };
    std::vector<TSCBase*> replacements;
    if (form == TRectangle_Ring_Form::Bordered_Polygon || box->fFillBG) {
      auto* polygon = Create_Item<TSCPolyfill>(&document, layer);
      same_place(polygon);
      polygon->Assign_Vertices(ring, 4);
      polygon->fFillBG = box->fFillBG;
      polygon->fBackground = box->fBackground;
      polygon->FOpacity = box->FOpacity;
      polygon->fBorder = false;
      polygon->fPlotPattern = false;
      if (form == TRectangle_Ring_Form::Bordered_Polygon) {
        polygon->fPlotPattern = box->fPlotPattern;
        polygon->fPattern = box->fPattern;
        polygon->fBorder = true;
        polygon->fLineStyle = box->fLineType;
      }
      replacements.push_back(polygon);
    }
    if (form == TRectangle_Ring_Form::Fill_Then_Line) {
      auto* outline = Create_Item<TSCPolyline>(&document, layer);
      same_place(outline);
      outline->Assign_Vertices(ring, 5);
      outline->fLineStyle = box->fLineType;
      replacements.push_back(outline);
    }
    document.Remove_Item(k);
    for (std::size_t r = 0; r < replacements.size(); ++r) {
      // Either form yields at least one item: the first takes the box's slot, a second the slot
      // after it. k ends on the last one inserted, so the loop goes on with the item that followed
      // the box.
      if (r > 0) ++k;
      document.Insert_Item(k, replacements[r]);
    }
    // Freed last, because the replacements are filled through box.
    TSCBase::Free_Item(box);
  }
}
