#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "core/value_lists.h"
#include "plot2d/fill_triangles.h"
#include "plot2d/sc_base.h"

class TTriangleList;

// A colour-filled contour map: triangles whose corners carry z values.
// Drawing cuts every triangle into the fragments that lie between consecutive
// levels of the colour table built from the scheme, range and contour
// interval, and paints each fragment in its interval's colour, optionally
// shaded by a light from fIlluminationAngle. The direct scheme (11) paints
// each triangle in the colour its second corner's z holds.
//
// The two vertices are the lower-left and upper-right corners of the
// triangles' extent; they serve as selection handles.
class TSCColorFill : public TSCBase {
 public:
  TSCColorFill() : TSCBase(TSCKind::ColorFill) {}

  // A map's fill is kept as its grid's nodes (see TFill_Triangles).
  TFill_Triangles Tris;
  std::int32_t tricnt = 0;
  double fZMin = 0;
  double fZMax = 0;
  double FContourInterval = 0;
  TColor fFalseColor = 0;
  TColor fTrueColor = 0;
  TColor fMinColor = 0;
  TColor fMaxColor = 0;
  TColor fmmmMinColor = 0;
  TColor fmmmMidColor = 0;
  TColor fmmmMaxColor = 0;
  std::int32_t fCycles = 0;
  TColorfill_Array CustomColors;
  bool fLoFilter = false;
  double fLoCutOff = 0;
  bool fHiFilter = false;
  double fHiCutOff = 0;
  bool fShadedRelief = false;
  std::int32_t fIlluminationAngle = 0;
  std::int32_t fIllumination = 0;
  std::int32_t fOpacity = 0;
  // The coloured fragments of the last drawing (only a cache of it).
  TColorTriangles ColorTriangles;

  std::int32_t ColorScheme() const { return fColorScheme; }
  void SetColorScheme(std::int32_t value) { fColorScheme = value; }
  const std::string& TableName() const { return fTableName; }
  void SetTableName(const std::string& value) { fTableName = value; }

  // The threads that find the triangles' extent (at least one).
  void Set_Threads(std::int32_t threads) { m_threads = threads > 1 ? threads : 1; }
  // Takes every staged triangle in list order; with DoClear the list is emptied.
  void CopyTriangles(TTriangleList& TriangleList, bool DoClear);

  void Init(const TSCLayer* ALayer, TGPrime* AParent) override;
  void Draw(TOVSurface& surface) override;
  std::int32_t SizeHit(double x, double y, const xy_type& HandleSz) override;
  // The extent of the triangles, and the corner vertices from it.
  void Update(double Vert_Exag) override;
  // Keeps the triangles wholly inside the clipping region; triangles that
  // straddle its border are dropped, not cut.
  bool Clip(TClipOrv& Clipper) override;
  void ConvertCoords(TGConvert& Converter) override;
  void EndMove(double x_offset, double y_offset) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written without triangles.
  bool Save(TOVWriter& Writer) override;

 private:
  // The extent of x and y, from `empty` on.
  struct TRange {
    double x_min, x_max, y_min, y_max;
  };
  // The extent of every record's corners from `empty` on, walked on the
  // threads the triangles were read with.
  TRange Walk_Bounds(const TRange& empty) const;

  std::int32_t fColorScheme = 0;
  std::string fTableName;
  // The threads the triangles were read with, which also find their extent.
  std::int32_t m_threads = 1;
};

// The fragments of one triangle within [lo, hi], each with the colour and
// z = hi, appended to fragments. The corners are ordered by z; a fragment is
// emitted where the triangle's z range meets the interval (a corner on
// either bound counts as inside).
void Cut_Triangle_At_Interval(const triangle_item_type& triangle, double lo, double hi, TColor color,
                              TColorTriangles& fragments);

// The triangles each colour interval has to cut, by interval: for interval
// i the indices triangles[start[i] .. start[i + 1]) in rising order, every
// triangle whose z range meets the interval's closed range. Only when the
// intervals rise (minima and maxima each in order, min <= max) is ordered
// set; otherwise the lists are empty and every triangle meets every interval.
// A call may list a window of the intervals only: from `first_interval` on,
// as many as keep the lists within `most_members` entries (at least one
// interval); the intervals outside [first_interval, last) get empty lists.
// A map of a million nodes lists a few million members, which a fill drawn
// a window at a time need not hold at once.
struct TColorFill_Interval_Members {
  bool ordered = false;
  std::vector<std::size_t> start;
  std::vector<std::uint32_t> triangles;
  std::size_t last = 0;  // the window's end: the first interval not listed
};
// The lists are found on up to `threads` threads; they are the same on any count.
TColorFill_Interval_Members Color_Interval_Members(const TFill_Triangles& triangles,
                                                   const std::vector<TColorfill_interval>& intervals,
                                                   std::int32_t threads = 1, std::size_t first_interval = 0,
                                                   std::size_t most_members = SIZE_MAX);

// The hill-shading model of colour fills: the light direction (radians,
// counter-clockwise from east) and the intensity factor, and the extent of
// z and of the plot that scale each triangle's slope.
struct THillShade {
  double light = 0;
  double intensity = 0;
  double z_min = 0;
  double z_range = 0;
  double diagonal = 0;

  // The brightness offset of a face: 256 x intensity x the cosine of the
  // angle between its downhill direction and the direction of the light.
  std::int32_t Offset(const triangle_item_type& triangle) const;
};
