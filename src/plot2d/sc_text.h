#pragma once

#include <string>

#include "plot2d/sc_base.h"
#include "plot2d/text_measurer.h"

// One string anchored at its only vertex: size in plot units of the
// horizontal axis, angle (azimuth of the reading direction, 90 reads left to
// right), alignment, face, colour (fForeground) and an optional box in
// fBackground. Its bounds come from the surface's text measurement and
// depend on the vertical exaggeration they were measured at.
class TScText : public TSCBase {
 public:
  TScText() : TSCBase(TSCKind::Text) {}

  bool fOpaque = false;
  std::int32_t fVAlign = 0;
  std::int32_t fHAlign = 0;
  std::int32_t fAngle = 0;
  std::string fText;
  std::string fFont_Name;
  // Not kept in files: a text read back is regular.
  TFontStyles fFont_Style = 0;
  // The exaggeration the bounds were last measured for.
  double VertExag = 0;

  double Size() const { return fSize; }
  void Apply_Size(double value) {
    if (value != fSize) fSize = value;
  }

  void Init(const TSCLayer* ALayer, TGPrime* AParent) override;
  void Draw(TOVSurface& surface) override;
  // Measures again first when the surface's exaggeration has changed.
  void DrawSelect(TOVSurface& surface, bool VtxMode) override;
  // The measured box; does not widen the header (the document does).
  void Update(double Vert_Exag) override;
  // A text stays or goes whole with its anchor.
  bool Clip(TClipOrv& Clipper) override;
  void ConvertCoords(TGConvert& Converter) override;
  void StartHandleDrag(TOVSurface& surface) override;
  void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) override;
  // A corner drag scales the size by the mean of the two stretch factors;
  // the anchor follows the dragged edge when it lies on it.
  void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) override;
  bool EditOptions(std::vector<std::string> Layers) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  bool Save(TOVWriter& Writer) override;
  void GetDefaults(TCustomDefaults& store) override;
  void SetDefaults(TCustomDefaults& store) override;

 private:
  double fSize = 0;
};

// The face of the program's main window, which new texts take by default.
inline constexpr const char* Main_Window_Font_Name = "Segoe UI";
