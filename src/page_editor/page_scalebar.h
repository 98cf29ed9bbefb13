#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page_editor/page.h"
#include "page_editor/page_shapes.h"

namespace page_editor {

enum TScaleBarStyle : std::uint8_t { ssBar, ssLine };
// The side of the bar the labels stand on.
enum TScalePosition : std::uint8_t { spLeft, spTop, spRight, spBottom };

// A graphic map scale in its rectangle: alternating filled segments or a
// line with ticks, major and minor intervals of ground units at a map scale,
// labelled on one side, horizontal or vertical.
class TOVScaleBar : public TOVRectangle {
 public:
  // Starts with the editor's last-used scale bar.
  TOVScaleBar(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  TScaleBarStyle FScaleBarStyle = ssBar;
  TScalePosition FPosition = spLeft;
  TColor FScaleColor = 8388608;
  // Ground units per inch of paper, or per centimetre with FUnits uCM.
  double FScaler = 100.0;
  TOVUnits FUnits = uInch;
  // Ground units; a minor interval of 0 draws no minor segments.
  double FMajorInterval = 100.0;
  double FMinorInterval = 10.0;
  // inch100
  std::int32_t FMajorThickness = 25;
  std::int32_t FDecimals = 0;
  std::int32_t FVertMargin = 12;
  std::int32_t FHorzMargin = 12;
  TOVFont FFont;
  bool FLabels = true;
  // The first label's value.
  double FStart = 0.0;

  // A bar wider than high reads along the bottom, any other along the left.
  void SetInitialPosition();
  // Takes the map scale of the page's plot nearest to the bar (the one under
  // it when there is one); false, and the scale unchanged, when the page holds
  // no plot.
  bool Take_Plot_Scale();
  // The bar's box on the device.
  TRect Bar_Box(const TDraw& scaler) const;
  // The device lengths of a major and a minor interval.
  void Interval_Lengths(const TDraw& scaler, double& major, double& minor) const;
  // The labels in drawing order with the device position along the bar
  // each stands at.
  struct TLabel {
    std::int32_t At;
    std::string Text;
  };
  std::vector<TLabel> Labels(const TDraw& scaler) const;
  std::string Label_Text(double value) const;

  void Draw(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;

 private:
  bool Vertical() const { return FPosition == spLeft || FPosition == spRight; }
  // Walks the bar as it is drawn; `segment` gets each box with whether it
  // is filled, `tick` each tick line, `label` each label.
  struct TWalk;
  void Walk(const TDraw& scaler, TWalk& walk) const;
};

}  // namespace page_editor
