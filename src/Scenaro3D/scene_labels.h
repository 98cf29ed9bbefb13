#pragma once

#include <memory>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_types.h"

class TOvGraphic;

// Screen-space objects under the viewer's legend root: a caption (T3DLabel)
// and an image (T3DLogo), each at one of nine places of the viewer window,
// shifted by offsets in viewport units (the viewport spans -1 to 1). They
// are drawn once per picture, before the scene, whatever the pass.

// Renders a caption into RGBA pixels (bottom row first) of power-of-two
// sides: the background colour transparent, the text at the bottom left.
// The render layer installs it (it needs the system's typefaces).
using TLabelRenderer = bool (*)(const std::string& caption, const std::string& font_name, std::int32_t size,
                                std::int32_t style_bits, TColor font_colour, TColor background,
                                std::vector<std::uint8_t>& rgba, std::int32_t& width, std::int32_t& height);
void Set_Label_Renderer(TLabelRenderer renderer);
// The installed renderer; nullptr while none is installed.
TLabelRenderer Scene_Label_Renderer();

class T3DLabel : public T3DBase {
 public:
  T3DLabel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::string Caption;
  TlPosition Position = lpUpLeft;
  TColor FontColor = 0;
  bool AutoColor = false;
  double HorzOffset = 0, VertOffset = 0;
  std::string FontName = "Arial";
  std::int32_t FontSize = 10, FontStyle = 0;
  // The rendered caption.
  std::vector<std::uint8_t> Pixels;
  std::int32_t BmpWidth = 0, BmpHeight = 0;
  bool RenderLabelBitmap();
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
};

class T3DLogo : public T3DBase {
 public:
  T3DLogo(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  ~T3DLogo() override;
  std::unique_ptr<TOvGraphic> OrigBmp;
  // Where the image lies inside the 256 x 256 picture: left, top, right, bottom.
  std::int32_t r[4] = {0, 0, 0, 0};
  std::string Filename;
  TlPosition Position = lpUpLeft;
  double HorzOffset = 0, VertOffset = 0, Scaler = 1;
  // The colour keyed out; -1 for the viewer's background colour.
  TColor Color = -1;
  void LoadBitmapData();
  // The 256 x 256 picture as drawn (RGBA, bottom row first), for the place
  // and opacity.
  std::vector<std::uint8_t> Compose() const;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
};
