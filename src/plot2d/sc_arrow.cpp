#include "plot2d/sc_arrow.h"

#include "core/angles.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCArrow::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 2) return;
  const xy_type* v = Vertices();
  surface.plot_line(fLayer, v[0], v[1], fLineStyle);
  Draw_Head(surface, v[1], v[0]);
  if (BiHead) Draw_Head(surface, v[0], v[1]);
}

// Two barbs of HeadLength at half the opening angle on each side of the
// line, measured from the tip back along the line.
void TSCArrow::Draw_Head(TOVSurface& surface, const xy_type& tip, const xy_type& back) {
  const double az = Azimuth_Between_XY(tip, back);
  const double h = HeadAngle / 2.0;
  const xy_type head[4] = {Point_Along_Azimuth(tip, az - h, HeadLength), tip,
                           Point_Along_Azimuth(tip, az + h, HeadLength), Point_Along_Azimuth(tip, az - h, HeadLength)};
  if (ClosedHead) surface.plot_colorfill(fLayer, 4, head, fBackground, 100);
  surface.plot_line(fLayer, ClosedHead ? 4 : 3, head, fLineStyle, 0);
}

std::int32_t TSCArrow::DistanceFromVertex(const xy_type&, double&) { return -1; }

double TSCArrow::SqDistanceFromLine(const xy_type&, xy_type&, std::int32_t&, std::int32_t&) { return -1; }

void TSCArrow::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertWidth(HeadLength);
}

bool TSCArrow::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("arrow options dialog");
  if (!dialogs || !dialogs->Edit_Arrow(*this, Layers)) return false;
  Update(1);
  return true;
}

void TSCArrow::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scAngle:
      HeadAngle = Reader.ReadInteger();
      break;
    case scBiHead:
      BiHead = Reader.ReadBoolean();
      break;
    case scClosed:
      ClosedHead = Reader.ReadBoolean();
      break;
    case scLength:
      HeadLength = Reader.ReadFloat();
      break;
    default:
      TSCLine::LoadProperty(flag, Reader);
  }
}

bool TSCArrow::Save(TOVWriter& Writer) {
  if (Count() < 2 || !TSCLine::Save(Writer)) return false;
  Writer.SaveBoolean(scClosed, ClosedHead);
  Writer.SaveInteger(scAngle, HeadAngle);
  Writer.SaveReal(scLength, HeadLength);
  Writer.SaveBoolean(scBiHead, BiHead);
  return true;
}

void TSCArrow::GetDefaults(TCustomDefaults& store) {
  TSCLine::GetDefaults(store);
  HeadAngle = store.ReadInteger("TSCArrow", "Angle", 45);
  ClosedHead = store.ReadBool("TSCArrow", "Style", false);
  fBackground = store.ReadInteger("TSCArrow", "Background", clWhite);
  BiHead = store.ReadBool("TSCArrow", "Didirectional", false);
}

void TSCArrow::SetDefaults(TCustomDefaults& store) {
  TSCLine::SetDefaults(store);
  store.WriteInteger("TSCArrow", "Angle", HeadAngle);
  store.WriteBool("TSCArrow", "Style", ClosedHead);
  store.WriteInteger("TSCArrow", "Background", fBackground);
  store.WriteBool("TSCArrow", "Didirectional", BiHead);
}
