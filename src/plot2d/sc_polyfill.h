#pragma once

#include "plot2d/sc_polyline.h"

// A closed polygon (the first vertex is not repeated at the end) with a
// colour fill in fBackground, a vector-pattern fill and a border in
// fLineStyle. The polyline fields it inherits are kept in files but not
// drawn.
class TSCPolyfill : public TSCPolyline {
 public:
  TSCPolyfill() : TSCPolyline(TSCKind::Polyfill) {}

  bool fFillBG = false;
  bool fBorder = false;
  bool fPlotPattern = false;
  pattern_rec fPattern{0, 0, 0, 0, 0};
  // Opacity of the colour fill, percent.
  std::int32_t FOpacity = 0;

  void Draw(TOVSurface& surface) override;
  // Inside the outline (crossing number), no tolerance.
  bool Hit(double x, double y) override;
  // A vertex in line with the last two replaces the last one, so straight
  // runs keep only their ends; a repeat of the last vertex is dropped.
  std::int32_t AddVertex(const xy_type& xy) override;
  // Also drops a closing vertex that repeats the first.
  void Update(double Vert_Exag) override;
  double SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1, std::int32_t& index2) override;
  bool Clip(TClipOrv& Clipper) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;
};
