#pragma once

#include <memory>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_xml_values.h"

// Words in a 3D scene: solid or outlined 3D letters placed, turned and
// scaled in scene space (T3DText), and flat texts that always face the
// viewer, optionally joined to a second point by a leader line (TBmpText).
// The glyphs come from fonts that the render layer builds (it needs the
// system's typefaces); the objects reach them through the makers below.

// Letters as extruded outline glyphs; one em is one unit.
class TSceneOutlineFont {
 public:
  virtual ~TSceneOutlineFont() = default;
  // Draws st with its baseline origin at (x, y, z) scene space, scaled,
  // turned Angle degrees about the text's own z axis, then Azimuth degrees
  // about the vertical, in the colour.
  virtual void DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z, float AScale,
                          float Angle, float Azimuth, const T3DColor& Color) = 0;
};

// Text drawn as a screen-aligned bitmap at a scene point.
class TSceneRasterFont {
 public:
  virtual ~TSceneRasterFont() = default;
  virtual void DrawGLText(TDrawBase& dObj, const std::string& st, double x, double y, double z,
                          const T3DColor& Color) = 0;
};

using TOutlineFontMaker = std::unique_ptr<TSceneOutlineFont> (*)(TS3DScene* owner, const std::string& font_name,
                                                                  float thickness);
using TRasterFontMaker = std::unique_ptr<TSceneRasterFont> (*)(TS3DScene* owner, const std::string& font_name,
                                                                std::int32_t size);
void Set_Outline_Font_Maker(TOutlineFontMaker maker);
void Set_Raster_Font_Maker(TRasterFontMaker maker);
// A font, or none after a run-log line saying that fonts are not available
// in this build.
std::unique_ptr<TSceneOutlineFont> Make_Outline_Font(TS3DScene* owner, const std::string& font_name, float thickness);
std::unique_ptr<TSceneRasterFont> Make_Raster_Font(TS3DScene* owner, const std::string& font_name, std::int32_t size);

class T3DText : public T3DBase {
 public:
  T3DText(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  std::unique_ptr<TSceneOutlineFont> GLFont;
  std::string FontName = "Arial";
  bool WireFrame = false;
  float Thickness = 0.1f;
  std::vector<TTextRec> Data;
  float Size = 1;
  void CreateFont();
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  // One item line of an old text scene.
  void SetTextRec(const std::string& line);
};

class TBmpText : public T3DBase {
 public:
  TBmpText(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  TColor DefFontColor = 0;
  std::unique_ptr<TSceneRasterFont> RF;
  std::string FontName = "Arial";
  // With leader lines items come in pairs: the text at its anchor, then the
  // leader's far end (empty text) carrying the leader's colour.
  std::vector<TTextRec> Data;
  std::int32_t Size = 10;
  bool LeaderLines = false;
  void CreateFont();
  void XMLTextData(pugi::xml_node element);
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  void AdjustCoordinates(TGConvert& Converter) override;
  void Write(std::ostream& F, std::int32_t level, bool checked) const override;
  void SetTextRec(const std::string& line);
};
