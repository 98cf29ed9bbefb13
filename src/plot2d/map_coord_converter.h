#pragma once

#include "coords/coordinate_converter.h"
#include "plot2d/gconvert.h"

// Converts a plot from one map coordinate system to another: points go
// through a coordinate converter of its own (from the input system to the
// output system); elevations follow the two systems' Z units; heights and
// widths (text sizes, symbol cells, spacings) follow the scale of the
// conversion, measured once over the plot's extent when the converter is
// made, since a map projection has no single scale of its own.
class TMapCoordConverter : public TGConvert {
 public:
  // extent: where the plot lies in the input system; its diagonal converted
  // and compared with the original gives the scale of sizes (1 when the
  // extent is empty or does not convert).
  TMapCoordConverter(const TUnitz& from, const TUnitz& to, const Rectangle_Type& extent);

  double Size_Scale() const { return m_scale; }

  // False, with the point unchanged, when the point does not convert (a
  // land-grid description not found). Undefined units raise EOvError.
  bool ConvertXY(xy_type& xy) override;
  bool ConvertXYZ(xyz_type& xyz) override;
  bool ConvertXYZ(std::array<double, 3>& xyz) override;
  bool ConvertXYZ(std::array<float, 3>& xyz) override;
  bool ConvertXYZ(double& x, double& y, double& z) override;
  bool ConvertXYZ(float& x, float& y, float& z) override;
  bool ConvertZ(double& z) override;
  bool ConvertHeight(double& ht) override;
  bool ConvertHeight(float& ht) override;
  bool ConvertWidth(double& wd) override;

 private:
  TCoordinateConverter m_converter;
  double m_scale = 1;
  double m_z_factor = 1;
};

class TGPrime;

// How a rectangle is rebuilt before a map goes to another coordinate system.
enum class TRectangle_Ring_Form {
  // Its colour fill as a polygon fill without outline, then its outline as a
  // closed polyline; a pattern fill is dropped. For surfaces that draw a
  // rectangle's outline as a line of its own.
  Fill_Then_Line,
  // One polygon carrying the colour and pattern fills and the outline as its
  // border. For surfaces that join a fill and the outline drawn after it
  // into one filled area.
  Bordered_Polygon,
};

// A projection turns an upright rectangle of the map into a quadrilateral
// whose sides lean with the grid convergence (nearly two degrees at the edge
// of a UTM zone). A rectangle item holds only two corners, so converted as
// it is it would stay an upright box and miss its other two corners by tens
// of metres or more. Called before TGPrime::ConvertCoords, this replaces
// each rectangle of the document, in place, by items that carry all four
// corners in the rectangle's corner order and keep its layer, visibility,
// hyperlink, line type and fills.
void Rectangles_As_Corner_Rings(TGPrime& document, TRectangle_Ring_Form form);
