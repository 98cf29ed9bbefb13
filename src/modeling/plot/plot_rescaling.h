#pragma once

#include <memory>
#include <string>

#include "core/records.h"
#include "plot2d/gconvert.h"

class TGPrime;

// A linear transform of plot coordinates: x' = (x - Header.X_Min) / ScaleX +
// OriginX, and likewise y; heights divide by ScaleY, widths by ScaleX; z
// stays. A new transform has every field 0.
class TGTransForm : public TGConvert {
 public:
  double OriginX = 0, OriginY = 0;
  double ScaleX = 0, ScaleY = 0;  // old units per new unit
  Rectangle_Type Header{};        // its minimum corner is the reference corner

  // Afterwards orig_rect maps onto rect.
  void SetScaleAndOrigin(const Rectangle_Type& orig_rect, const Rectangle_Type& rect);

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
};

// Rescales a document in memory: with By_Scale every coordinate becomes
// coordinate x scale + origin (New_Rect ignored); otherwise the document's
// extents are mapped onto New_Rect (the four numbers ignored). False, after
// "The new scale must be greater than 0.0" or "The coordinate range must be
// greater than 0.0", with the document unchanged. The diagram kind becomes
// unknown; the progress window is closed in every case.
bool Rescale_2D_Plot(TGPrime& plot, bool By_Scale, const Rectangle_Type& New_Rect, double Origin_X, double Scale_X,
                     double Origin_Y, double Scale_Y);
// The same on a plot file, saved under Out_File; by scale the plot's
// lower-left corner moves to the origin. The document is made by the plot
// subsystem's document maker; until one is installed this raises EOvError
// saying that 2D plot documents are not available yet.
bool Rescale_2D_Plot_File(const std::string& In_File, const std::string& Out_File, bool By_Scale,
                          const Rectangle_Type& New_Rect, double Origin_X, double Scale_X, double Origin_Y,
                          double Scale_Y);

// A new empty 2D plot document with its drawing surface (the plot
// subsystem's S2D_Object.Create for an unknown diagram kind).
using TPlot_Document_Maker = std::unique_ptr<TGPrime> (*)();
void Set_Plot_Document_Maker(TPlot_Document_Maker maker);
TPlot_Document_Maker Plot_Document_Maker();
