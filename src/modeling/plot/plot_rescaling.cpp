/*
 * Rescales 2D plots by filling a TGTransForm and passing it to the document's ConvertCoords. The
 * transform comes either from explicit scales and origins or from fitting the plot's extents onto
 * a target rectangle, and both ways are checked before a coordinate changes. One entry point works
 * on a document in memory; the other loads a file into a document from the installed maker and
 * saves the result under another name. The maker is shared state that must be set before the file
 * variant is called.
 */
#include "modeling/plot/plot_rescaling.h"

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

TPlot_Document_Maker document_maker = nullptr;
// Initialising this constant performs the registration. The lambda reads the pointer when called,
// so a maker installed later is still seen.
[[maybe_unused]] const bool plot_document_maker_slot =
    Register_Batch_Slot("Plot_Document_Maker", [] { return document_maker != nullptr; });

// Closes the progress window however the rescale ends.
struct TClose_Progress {
  ~TClose_Progress() { Zardoz_Close(); }
};

// Stores reciprocals because the Convert methods divide: a scale of 2 becomes 0.5, so with Header
// at 0 and origin 5, x = 10 gives 10 / 0.5 + 5 = 25. Header is left to the caller.
bool set_scales(TGTransForm& transform, double Origin_X, double Scale_X, double Origin_Y, double Scale_Y) {
  if (Scale_X <= 0 || Scale_Y <= 0) {
    Zardoz_Error("The new scale must be greater than 0.0", 0);
    return false;
  }
  transform.OriginX = Origin_X;
  transform.ScaleX = 1 / Scale_X;
  transform.OriginY = Origin_Y;
  transform.ScaleY = 1 / Scale_Y;
  return true;
}

// Both the target and the document's own extents need a width and a height:
// a plot of one vertical line would otherwise divide by a scale of 0 and
// turn every coordinate into a non-number.
bool set_rectangle(TGTransForm& transform, const Rectangle_Type& extents, const Rectangle_Type& New_Rect) {
  // Negating the greater-than tests also rejects NaN bounds.
  if (!(New_Rect.X_Max > New_Rect.X_Min && New_Rect.Y_Max > New_Rect.Y_Min) ||
      !(extents.X_Max > extents.X_Min && extents.Y_Max > extents.Y_Min)) {
    Zardoz_Error("The coordinate range must be greater than 0.0", 0);
    return false;
  }
  transform.SetScaleAndOrigin(extents, New_Rect);
  return true;
}

}  // namespace

void TGTransForm::SetScaleAndOrigin(const Rectangle_Type& orig_rect, const Rectangle_Type& rect) {
  Header = orig_rect;
  OriginX = rect.X_Min;
  OriginY = rect.Y_Min;
  // Extents 0 to 200 fitted onto 1 to 3 give 200 / 2 = 100, so x = 50 lands at 50 / 100 + 1 = 1.5.
  ScaleX = (Header.X_Max - Header.X_Min) / (rect.X_Max - rect.X_Min);
  ScaleY = (Header.Y_Max - Header.Y_Min) / (rect.Y_Max - rect.Y_Min);
}

bool TGTransForm::ConvertXY(xy_type& xy) {
  xy.x = (xy.x - Header.X_Min) / ScaleX + OriginX;
  xy.y = (xy.y - Header.Y_Min) / ScaleY + OriginY;
  return true;
}
bool TGTransForm::ConvertXYZ(xyz_type& xyz) {
  xyz.X = (xyz.X - Header.X_Min) / ScaleX + OriginX;
  xyz.Y = (xyz.Y - Header.Y_Min) / ScaleY + OriginY;
  return true;
}
bool TGTransForm::ConvertXYZ(std::array<double, 3>& xyz) {
  double z = xyz[2];
  return ConvertXYZ(xyz[0], xyz[1], z);
}
bool TGTransForm::ConvertXYZ(std::array<float, 3>& xyz) {
  float z = xyz[2];
  return ConvertXYZ(xyz[0], xyz[1], z);
}
bool TGTransForm::ConvertXYZ(double& x, double& y, double&) {
  xy_type xy{x, y};
  ConvertXY(xy);
  x = xy.x;
  y = xy.y;
  return true;
}
bool TGTransForm::ConvertXYZ(float& x, float& y, float&) {
  xy_type xy{x, y};
  ConvertXY(xy);
  x = static_cast<float>(xy.x);
  y = static_cast<float>(xy.y);
  return true;
}
bool TGTransForm::ConvertZ(double&) { return true; }
bool TGTransForm::ConvertHeight(double& ht) {
  // A height is a length, so neither origin nor reference corner enters.
  ht /= ScaleY;
  return true;
}
bool TGTransForm::ConvertHeight(float& ht) {
  ht = static_cast<float>(ht / ScaleY);
  return true;
}
bool TGTransForm::ConvertWidth(double& wd) {
  wd /= ScaleX;
  return true;
}

void Set_Plot_Document_Maker(TPlot_Document_Maker maker) { document_maker = maker; }
TPlot_Document_Maker Plot_Document_Maker() { return document_maker; }

bool Rescale_2D_Plot(TGPrime& plot, bool By_Scale, const Rectangle_Type& New_Rect, double Origin_X, double Scale_X,
                     double Origin_Y, double Scale_Y) {
  const TClose_Progress close;
  TGTransForm transform;
  // By scale, Header keeps its zero corner here, so the origin is added to the scaled coordinate
  // itself.
  if (By_Scale ? !set_scales(transform, Origin_X, Scale_X, Origin_Y, Scale_Y)
               : !set_rectangle(transform, plot.Header().GetBounds(), New_Rect))
    return false;
  plot.ConvertCoords(transform);
  plot.Header().Diagram = scUnknown;
  return true;
}

bool Rescale_2D_Plot_File(const std::string& In_File, const std::string& Out_File, bool By_Scale,
                          const Rectangle_Type& New_Rect, double Origin_X, double Scale_X, double Origin_Y,
                          double Scale_Y) {
  const TClose_Progress close;
  if (!document_maker) throw EOvError("2D plot documents are not available yet.");
  const std::unique_ptr<TGPrime> document = document_maker();
  TGPrime& plot = *document;
  if (!plot.LoadFromFile(In_File)) return false;
  TGTransForm transform;
  // Must precede set_scales, which leaves Header alone: with a left edge of 100, scale 2 and
  // origin 5, x = 100 maps to 5 and 110 to 25.
  transform.Header = plot.Header().GetBounds();
  if (By_Scale ? !set_scales(transform, Origin_X, Scale_X, Origin_Y, Scale_Y)
               : !set_rectangle(transform, transform.Header, New_Rect))
    return false;
  plot.ConvertCoords(transform);
  plot.Header().Diagram = scUnknown;
  return plot.SaveToFile(Out_File, false);
}
