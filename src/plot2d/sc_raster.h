#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "plot2d/sc_base.h"

class TOvGraphic;

// A picture stretched over the box from vertex 0 (lower left) to vertex 1
// (upper right). The picture lives in the item and, as PNG, in the plot
// file, so a plot file needs no other file. A pixel rectangle of the
// picture can be shown instead of the whole (rows counted from the top),
// one colour left out or the whole blended, and an outline drawn.
class TSCRaster : public TSCBase {
 public:
  TSCRaster();
  ~TSCRaster() override;

  // Absent until a builder, the reader or the dialog gives one.
  std::unique_ptr<TOvGraphic> raster;
  std::string fFilename;
  bool fClipped = false;
  // A Left of -1 marks a rectangle that has not been set: the first
  // picture to arrive replaces it by the whole picture.
  TRect fClippingRect{-1, 0, 100, 100};
  bool fStretch = false;
  std::uint8_t FOpacity = 100;
  // -1: no colour is left out.
  TColor FTransparentColor = -1;
  bool fBorder = false;
  LType fBorderLtype{psSolid, 0, 0};

  // Takes the picture as the item's own; an unset clipping rectangle
  // becomes the whole picture.
  void Set_Picture(std::unique_ptr<TOvGraphic> picture);

  // A clipped raster draws a cropped copy of its picture. Not drawn on GIS
  // export surfaces.
  void Draw(TOVSurface& surface) override;
  // Cuts the box to the clipping rectangle and the shown pixel rectangle
  // with it, so that the picture stays where it was on the plot.
  bool Clip(TClipOrv& Clipper) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  // scBitmap takes a picture of any readable format; another block raises
  // "Unknown image type.".
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written without a picture; the picture is written as PNG
  // whatever it came from.
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;
};
