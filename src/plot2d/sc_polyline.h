#pragma once

#include <string>

#include "plot2d/sc_line.h"

// A polyline (contour, fault, trace, digitised line): smoothed by moving
// averages, labelled with a caption repeated along its course and marked
// with appendages (hatches, triangles, symbols). fBackground is the
// caption's box colour.
class TSCPolyline : public TSCLine {
 public:
  TSCPolyline() : TSCLine(TSCKind::Polyline) {}

  std::string fCaption;
  bool fCaption_Opaque = false;
  std::int32_t fSmoothing_Factor = 0;
  TPLAppendage fAppendage_Type = plNone;
  std::int32_t fSymbol_Number = 0;
  TColor fSymbol_Color = 0;
  double fCaption_Font_Size = 0;
  double fCaption_Spacing = 0;
  double fAppendage_Size = 0;
  double fAppendage_Spacing = 0;
  // Elevation of the line, for surfaces that write 3D.
  double fZ = 0;
  TColor fCaption_Font_Color = 0;
  // Pen of hatches; its colour also fills triangle marks.
  LType fAppendage_Style{psSolid, 0, 0};

  void Draw(TOVSurface& surface) override;
  // The runs inside the clip rectangle: the first stays in this item,
  // every further one becomes a new polyline of the document.
  bool Clip(TClipOrv& Clipper) override;
  void ConvertCoords(TGConvert& Converter) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;

  // The enclosed area of the vertices taken as a closed ring.
  double GetArea() const;
  // The area as text when the ends meet in x or in y, else "Open".
  std::string GetPolylineArea() const;

 protected:
  explicit TSCPolyline(TSCKind kind) : TSCLine(kind) {}

 private:
  // A run of the drawn points between two captions.
  struct TSegment {
    std::int32_t start;
    std::int32_t stop;
  };
  std::vector<TSegment> Place_Captions(TOVSurface& surface, const TXYArray& P);
  void Draw_Run(TOVSurface& surface, const xy_type* points, std::int32_t start, std::int32_t stop);
};
