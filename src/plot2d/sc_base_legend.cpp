#include "plot2d/sc_base_legend.h"

#include <algorithm>
#include <utility>

#include "plot2d/clip_orv.h"
#include "plot2d/legend_text_fit.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"

void TSCBaseLegend::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scBorder:
      fPlotBorder = Reader.ReadBoolean();
      break;
    case scBorderLine:
      fBorderLtype = Reader.ReadLType();
      break;
    case scColor:
      fFillColor = Reader.ReadInteger();
      break;
    case scFill:
      fFill = Reader.ReadBoolean();
      break;
    case scFontName:
      FFontName = Reader.ReadString();
      break;
    case scPlotTitle:
      fPlotTitle = Reader.ReadBoolean();
      break;
    case scTitle:
      fTitle = Reader.ReadString();
      break;
    case scTitleColor:
      fTitleColor = Reader.ReadInteger();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCBaseLegend::Save(TOVWriter& Writer) {
  if (!TSCBase::Save(Writer)) return false;
  Writer.SaveBoolean(scBorder, fPlotBorder);
  Writer.SaveLType(scBorderLine, fBorderLtype);
  Writer.SaveBoolean(scPlotTitle, fPlotTitle);
  Writer.SaveString(scTitle, fTitle);
  Writer.SaveInteger(scTitleColor, fTitleColor);
  Writer.SaveString(scFontName, FFontName);
  Writer.SaveBoolean(scFill, fFill);
  Writer.SaveInteger(scColor, fFillColor);
  return true;
}

void TSCBaseLegend::Update(double Vert_Exag) {
  TSCBase::Update(Vert_Exag);
  if (Count() < 2) return;
  xy_type* v = Vertices();
  if (v[0].x > v[1].x) std::swap(v[0].x, v[1].x);
  if (v[0].y < v[1].y) std::swap(v[0].y, v[1].y);
}

bool TSCBaseLegend::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper)) return false;
  const Rectangle_Type& c = Clipper.ClipRect;
  const double x_min = std::max(fBounds.X_Min, c.X_Min), x_max = std::min(fBounds.X_Max, c.X_Max);
  const double y_min = std::max(fBounds.Y_Min, c.Y_Min), y_max = std::min(fBounds.Y_Max, c.Y_Max);
  if (x_min >= x_max || y_min >= y_max) return false;
  const xy_type corners[2] = {{x_min, y_max}, {x_max, y_min}};
  Assign_Vertices(corners, 2);
  fBounds = Make_Rectangle(x_min, y_min, x_max, y_max);
  return true;
}

void TSCBaseLegend::StartHandleDrag(TOVSurface& surface) { Start_Corner_Drag(surface); }

void TSCBaseLegend::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  Corner_Drag(surface, x_incr, y_incr, VtxIndex);
}

// Vertex 0 is the north-west corner, vertex 1 the south-east one.
void TSCBaseLegend::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  if (Count() >= 2 && VtxIndex >= 0 && VtxIndex <= 3) {
    xy_type* v = Vertices();
    (VtxIndex == 0 || VtxIndex == 3 ? v[0] : v[1]).x -= x_incr;
    (VtxIndex == 0 || VtxIndex == 1 ? v[0] : v[1]).y -= y_incr;
  }
  End_Edit();
  Update(1.0);
}

void TSCBaseLegend::Draw_Border(TOVSurface& surface) {
  if (!fPlotBorder || Count() < 2) return;
  if (fFill)
    surface.plot_rectangle(fLayer, Vertices()[0], Vertices()[1], fBorderLtype, fFillColor);
  else
    surface.plot_rectangle(fLayer, Vertices()[0], Vertices()[1], fBorderLtype);
}

void TSCBaseLegend::Draw_Text(TOVSurface& surface, const std::string& text, const xy_type& at,
                              std::int32_t horz_align, TColor color, double size, TFontStyles style) {
  surface.plot_text(fLayer, text, FFontName, style, at, horz_align, 1, color, size, 90, false, clWhite);
}

double TSCBaseLegend::Text_Width(TOVSurface& surface, const std::string& text, double size) const {
  double width = 0, height = 0;
  surface.get_text_size(text, FFontName, size, width, height, 1.0);
  return width;
}

double TSCBaseLegend::Fit_Size(TOVSurface& surface, const std::string& text, double size, double available,
                               bool or_equal) const {
  return Shrink_To_Fit([&](double s) { return Text_Width(surface, text, s); }, size, available, or_equal);
}
