#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/scene_base.h"

// Legends that stay fixed on the screen while the scene turns: a pattern
// legend (T3DPatLegend) lists the shown entries of one of the viewer's
// pattern tables as coloured boxes with their names; a colour legend
// (T3DColorLegend) shows a colour bar with value labels. Each paints itself
// into a 512 x 512 image whose background colour is made transparent, and
// draws that image as pixels in front of the scene. The image is repainted
// only after a property or the view's background colour changed.

// What a legend paints with: a 32-bit image with text and line drawing. The
// render layer installs the maker (it needs the system's typefaces).
class TLegendCanvas {
 public:
  virtual ~TLegendCanvas() = default;
  // Font height in pixels; style bits bold 1, italic 2, underline 4,
  // strike-out 8.
  virtual void SetFont(const std::string& name, std::int32_t pixel_height, std::int32_t style_bits,
                       TColor colour) = 0;
  virtual void TextExtent(const std::string& text, std::int32_t& width, std::int32_t& height) = 0;
  // Text with its top left corner at (x, y).
  virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
  // The size of the text word-wrapped to `width`.
  virtual void WrappedExtent(const std::string& text, std::int32_t width, std::int32_t& w, std::int32_t& h) = 0;
  // Word-wrapped text from the top left corner of the rectangle.
  virtual void DrawWrapped(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                           const std::string& text) = 0;
  virtual void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                        TColor colour) = 0;
  virtual void Polyline(const std::vector<std::pair<std::int32_t, std::int32_t>>& points, std::int32_t width,
                        TColor colour) = 0;
  // The image as RGB bytes, four per pixel (the fourth unused), top row first.
  virtual void Pixels(std::vector<std::uint8_t>& rgbx) = 0;
};
using TLegendCanvasMaker = std::unique_ptr<TLegendCanvas> (*)(std::int32_t width, std::int32_t height,
                                                              TColor background);
void Set_Legend_Canvas_Maker(TLegendCanvasMaker maker);

enum TLocation : std::uint8_t { loTop, loRight, loBase, loLeft };

class T3DPatLegend : public T3DBase {
 public:
  static constexpr std::int32_t Image_Side = 512;

  // The painted image: RGBA, bottom row first, background pixels alpha 0.
  std::vector<std::uint8_t> Bits;
  std::int32_t DrawWidth = 0;
  TColor BKColor = 0xFFFFFF;

  T3DPatLegend(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  bool Outline() const { return FOutline; }
  std::int32_t FontStyle() const { return FFontStyle; }
  double Scaler() const { return FScaler; }
  double VOffset() const { return FVOffset; }
  double HOffset() const { return FHOffset; }
  std::int32_t FontSize() const { return FFontSize; }
  const std::string& FontName() const { return FFontName; }
  // Negative: the contrasting colour of the background.
  TColor FontColor() const { return FFontColor; }
  TLocation Location() const { return FLocation; }
  TLegendType LegendType() const { return FLegendType; }
  const std::string& Title() const { return ID; }
  void SetOutline(bool v);
  void SetFontStyle(std::int32_t v);
  void SetScaler(double v);
  void SetVOffset(double v);
  void SetHOffset(double v);
  void SetFontSize(std::int32_t v);
  void SetFontName(const std::string& v);
  void SetFontColor(TColor v);
  void SetLocation(TLocation v);
  void SetLegendType(TLegendType v);
  // Also renames the tree item.
  void SetTitle(const std::string& v);

  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // Repaints the image; raises "Resource Error - unable to create the
  // legend." when there is no canvas to paint on.
  virtual void UpdateImage();

 protected:
  bool FOutline = false;
  std::int32_t FFontStyle = 0;
  double FScaler = 1, FVOffset = 0, FHOffset = 0;
  std::int32_t FFontSize = 10;
  std::string FFontName = "Arial";
  TColor FFontColor = -1;
  TLocation FLocation = loLeft;
  TLegendType FLegendType = ltLithology;

  TColor TextColor() const;
  void SelectFont(TLegendCanvas& canvas) const;
  virtual void DrawVertical(TLegendCanvas& canvas);
  // Half the size of an "A" (the layout's unit) and the title at (8, 0);
  // the width so far: the title's plus 8, or 8 without a title.
  std::int32_t DrawTitle(TLegendCanvas& canvas, std::int32_t& wa, std::int32_t& ha) const;
  // The LOCATION, offsets, SCALER and FRAME children shared by both legends.
  bool ReadCommonChild(pugi::xml_node child);
  void WriteCommonChildren(pugi::xml_node element) const;
};

class T3DColorLegend : public T3DPatLegend {
 public:
  TColorType FColorType = gcCold2Hot;
  std::string FTableName;
  double FMinV = 0, FMaxV = 1;
  T3DColor FMinColor{1, 0, 1, 1}, FMidColor{1, 1, 0, 1}, FMaxColor{1, 0, 0, 1};
  double FInterval = 0;
  std::int32_t FDecimals = 0;
  std::int32_t FCycles = 1;
  double FTextInterfal = 0;
  bool FSciNot = false;
  std::string FPostFix, FPreFix;
  // The labels, lowest value first.
  std::vector<std::string> Titles;
  TColorTable ColorTable;

  T3DColorLegend(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  // The colour table and labels of the current settings.
  void BuildLabels();
  void UpdateImage() override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // The old tagged-text LEGEND record.
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;

 protected:
  void DrawVertical(TLegendCanvas& canvas) override;
};

// A label in exponent form with `significant` digits ("NAN" when the text
// is no number), e.g. "1.5E+3".
std::string Legend_Sci_Label(const std::string& label, std::int32_t significant);
