#pragma once

#include <cstdint>
#include <string>

#include "page_editor/page_shapes.h"

namespace page_editor {

enum TSymbolType : std::uint8_t {
  stVantorel,
  stCross,
  stDiag,
  stCircle,
  stSquare,
  stTriangle,
  stFilledCircle,
  stFilledSquare,
  stFilledTriangle
};

// One point symbol in a rectangle: a vector symbol of the symbol table or a
// simple shape, over the rectangle's own fill and outline.
class TOVSymbol : public TOVRectangle {
 public:
  // Starts with the editor's last-used symbol style.
  TOVSymbol(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  TSymbolType FSymbolType = stVantorel;
  std::int32_t FSymbolIndex = 1;
  TColor FSymColor = clBlack;
  TColor FSymFillColor = 65535;
  // Inset of the symbol's box in inch100.
  std::int32_t FSideMargin = 12;
  std::int32_t FTopMargin = 12;
  bool FEqualScale = true;

  // Only 1 to 1000 are taken.
  void SetSymbolIndex(std::int32_t index);
  bool Filled() const { return FSymbolType >= stFilledCircle; }

  void Draw(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool OptionsDialog(TPoint screen_position) override;
  // The device box the symbol is drawn in: the rectangle less the margins,
  // made square for the shapes.
  TRect Symbol_Box(const TDraw& scaler) const;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
};

}  // namespace page_editor
