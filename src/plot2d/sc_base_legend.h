#pragma once

#include <string>

#include "core/drawing_attributes.h"
#include "plot2d/sc_base.h"
#include "plot2d/text_measurer.h"

// The common base of the legends and the text table: a frame placed by two
// corners, with an optional border, a background fill, a title and a font.
// After every Update vertex 0 is the north-west corner and vertex 1 the
// south-east one; the drawing of every legend relies on that order.
class TSCBaseLegend : public TSCBase {
 public:
  TSCBaseLegend() : TSCBase(TSCKind::BaseLegend) {}

  TColor fFillColor = clWhite;
  // The frame is filled with fFillColor when the border is drawn.
  bool fFill = true;
  std::string fTitle;
  LType fBorderLtype{psSolid, 0, 0};
  // Used by the text table only; legend titles are black.
  TColor fTitleColor = 0;
  bool fPlotTitle = false;
  // Text table only: the divider between the two columns.
  bool fPlotVertDividers = false;
  bool fPlotBorder = false;
  std::string FFontName;

  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  // Bounds and extents, then the corners put in their order.
  void Update(double Vert_Exag) override;
  // Cuts the frame to its overlap with the clipping rectangle; the
  // contents are laid out again in the smaller frame.
  bool Clip(TClipOrv& Clipper) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;

 protected:
  explicit TSCBaseLegend(TSCKind kind) : TSCBase(kind) {}
  // The frame with fBorderLtype, filled with fFillColor when fFill, when
  // fPlotBorder is set.
  void Draw_Border(TOVSurface& surface);
  // A text of the item: angle 90, centred vertically, not opaque.
  void Draw_Text(TOVSurface& surface, const std::string& text, const xy_type& at, std::int32_t horz_align, TColor color,
                 double size, TFontStyles style);
  // The width of a text at a size, at no exaggeration.
  double Text_Width(TOVSurface& surface, const std::string& text, double size) const;
  // The size shrunk by 0.95 at a time while the text is wider than the
  // available width (or as wide, with or_equal); see Shrink_To_Fit.
  double Fit_Size(TOVSurface& surface, const std::string& text, double size, double available, bool or_equal) const;
};
