#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics_tables/raster_image.h"
#include "page_editor/page.h"
#include "page_editor/page_shapes.h"

namespace page_editor {

// The filter of the plot-file search when a linked plot is missing.
inline constexpr const char* Plot_File_Filter =
    "Scenaro2D (*.Ov2D)|*.Ov2D|Import (*.vq6,*.orv)|*.vq6;*.orv|All files (*.*)|*.*";

// A 2D plot file on the page at a map scale (plot units per inch of paper
// in x and y), fitted to its rectangle or at scales the user gives. The
// plot itself draws onto a picture at the device's resolution, kept for the
// screen until the zoom or the object changes; the page shows that picture
// in the rectangle, anchored at its lower-left corner inside the margins.
class TOVScenaro : public TOVRectangle {
 public:
  TOVScenaro(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  ~TOVScenaro() override;

  // The scales follow the rectangle at every rendering.
  bool FAutoScale = true;
  double FXScale = 100.0;
  double FYScale = 100.0;
  TOVUnits FUnits = uInch;
  bool FClip = false;
  bool FMono = false;
  // With FAutoScale, both scales take the larger fit.
  bool FEqualScale = true;
  double FVertExag = 1.0;
  // Inches.
  double FHorzMargins = 0;
  double FVertMargins = 0;
  std::string FOVFileName;
  std::int32_t FLastScaler = -999;
  // The plot's extent from its header.
  Rectangle_Type FOrvHeader{0, 0, 0, 0};
  std::unique_ptr<TOvGraphic> FBitmap;
  std::string FTempFile;
  // The picture was made at a fraction of the resolution and is stretched.
  bool FOverZoom = false;
  bool FFixedPatternScale = false;
  double FHorzPatScale = 1.0;
  double FVertPatScale = 1.0;
  // Why the last drawing showed no plot; empty when it did.
  std::string FDrawError;

  // A different value sets FChanged.
  void SetFixedPatternScale(bool value);
  void SetHorzPatScale(double value);
  void SetVertPatScale(double value);
  // Makes the named file the object's plot (asks to search for a missing
  // linked file) and reads its extent. Raises EOvError when the plot
  // cannot be read.
  void SetOVFileName(const std::string& name);
  // Embedding copies the plot to a temporary working copy; linking again
  // deletes that copy.
  void SetEmbedded(bool flag);
  bool Loaded() const;
  // A picture of w x h pixels (halved while it would exceed 98,304,000
  // pixels) in white, white drawn transparent; the divisor of the
  // resolution it stands for. Raises EOvError "<reason> - <w> x <h> pixels"
  // when it cannot be made.
  std::int32_t Prepare_Bitmap(TOvGraphic& target, std::int32_t w, std::int32_t h);
  // The plot rendered into FBitmap for the scaler's device.
  void Render(TDraw& scaler);
  // At scales of the user's, a frame too small for the whole plot (its
  // legend beside the map, say) grows about its middle to hold it with its
  // margins, kept on the page's positive side; a larger frame is kept.
  void Fit_Frame_To_Scales();

  void Draw(TDraw& scaler) override;
  void EndResize(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool Load(TOVReader& reader) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void LoadDone() override;

 private:
  std::string m_loaded_name;
  std::string m_embedded_bytes;
  bool m_has_embedded = false;
  bool m_load_failed = false;
};

// A plot object for the plot file in the rectangle (inch100); null when the
// plot cannot be read (the reason is shown).
std::unique_ptr<TOVScenaro> Create_Scenaro_For_File(TOVPage* page, const std::string& file_name,
                                                    std::int32_t layer_id, const TRect& rect);

// The plot file is a 2D plot file of the current version.
bool Is_Current_Plot_File(const std::string& file_name);

}  // namespace page_editor
