#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics_tables/raster_image.h"
#include "page_editor/page.h"
#include "page_editor/page_shapes.h"

// Pictures on a page: an image file inside a rectangle (TOVRaster), and an
// image placed by its world file at a map scale (TOVWorldRaster). The image
// is linked (the page file keeps its path) or embedded (the page file keeps
// its bytes); either way it is drawn from a working copy: the file itself
// when linked, a temporary copy when embedded, which goes with the object.
namespace page_editor {

// The filter of the picture-open dialogs.
inline constexpr const char* Raster_File_Filter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";
inline constexpr const char* World_File_Filter =
    "World File|*.tfw;*.jfw;*.jgw;*.bpw|TIFF (*.tfw)|*.tfw|JPG (*.jfw,*.jgw)|*.jfw;*.jgw|BMP (*.bpw)|*.bpw|"
    "All Files (*.*)|*.*";

// A regular file of that name exists (false for an empty name).
bool File_Exists(const std::string& name);
// Two file names are the same but for letter case.
bool Same_File_Name(const std::string& a, const std::string& b);

// The name to use for an outside file a page refers to: the name itself when
// the file exists; otherwise the user is asked "The file [<name>] can't be
// found." whether to search, and on Yes the editor window's open dialog
// (with the filter) gives the file chosen, empty when cancelled. Without a
// window nothing can be searched and the name stays.
std::string Search_Missing_File(const TOVPage* page, const std::string& name, const std::string& filter,
                                const std::string& default_extension = "");

class TOVRaster : public TOVRectangle {
 public:
  TOVRaster(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  ~TOVRaster() override;

  // The image at the size it is drawn on the screen, kept until the zoom or
  // the raster changes.
  std::unique_ptr<TOvGraphic> FBitmap;
  // The zoom FBitmap was made at; -999 before the first.
  std::int32_t FLastScaler = -999;
  // Keep the image's proportions instead of stretching it to the box.
  bool FEqualScale = true;
  // Inset of the image from the rectangle, inches.
  double FHorzMargins = 0.12;
  double FVertMargins = 0.12;
  std::string FFileName;
  // -1 for none.
  TColor FTransparentColor = -1;
  std::string FTempFile;
  // Why the last drawing showed no image; empty when it did.
  std::string FDrawError;

  // Makes the named file the raster's image (asks to search for a missing
  // linked file); sets FChanged when the file is another one.
  virtual void SetFileName(const std::string& name);
  // Embedding copies the image to a temporary working copy; linking again
  // deletes that copy. Raises EOsError when the copy cannot be made.
  virtual void SetEmbedded(bool flag);
  // The image as the scaler's device shows it, into target. Raises EOvError
  // "Error: The file "<working copy>" cannot be found." when the working
  // copy is gone; false when the image cannot be read or has no room.
  virtual bool DrawBitmap(TDraw& scaler, TOvGraphic& target);
  // Embedded, or its file is there.
  virtual bool Loaded() const;

  void Draw(TDraw& scaler) override;
  void EndResize(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool Load(TOVReader& reader) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void LoadDone() override;
  // The device box inside the margins.
  TRect Margin_Box(const TDraw& scaler) const;
  // The image's top-left corner on the device.
  TPoint Image_Origin(const TDraw& scaler) const;
  // The working copy's bytes kept for an embedded image (after "EMBEDDED").
  std::string m_embedded_bytes;
  bool m_has_embedded = false;
  bool m_load_failed = false;
  std::string m_loaded_name;
};

// A raster for an image file in the rectangle (inch100), linked or
// embedded; null when the image cannot be taken (the reason is shown).
std::unique_ptr<TOVRaster> Create_Raster_For_File(TOVPage* page, const std::string& file_name, std::int32_t layer_id,
                                                  const TRect& rect, bool embedded);

// An image as its world file places it: the six terms of the world file
// (pixel sizes, rotations, the upper-left pixel's ground position), and the
// image sheared by the rotation terms into a larger one when they are not
// zero, the uncovered area in the background colour.
class TWorldBitmap {
 public:
  // Raises EOvError when the image cannot be read. A world file that cannot
  // be read gives the identity (one ground unit per pixel, no rotation).
  TWorldBitmap(const std::string& image_file, TColor background, const std::string& world_file);

  double AxPixelScale = 1;
  double BxRotation = 0;
  double CyRotation = 0;
  double DyPixelScale = 1;
  double ExOrigin = 0;
  double FyOrigin = 0;
  TPoint offset{0, 0};
  TColor FBackGround = clWhite;
  bool ValidWorldFile = false;
  TOvGraphic Image;

  // The image resampled to the target's size.
  void DrawToBitmap(TOvGraphic& target) const;
};

class TOVWorldRaster : public TOVRaster {
 public:
  TOVWorldRaster(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  ~TOVWorldRaster() override;

  std::string FWorldName;
  // Ground units per inch of paper.
  double FScale = 100.0;
  // The unit the dialog shows the scale in.
  TOVUnits FUnits = uInch;
  std::string FTempWorld;

  void SetWorldName(const std::string& name);
  void SetEmbedded(bool flag) override;
  // Drawn at the map scale from the rectangle's top-left corner inside the
  // margins, whatever the rectangle's size.
  bool DrawBitmap(TDraw& scaler, TOvGraphic& target) override;
  bool Loaded() const override;
  // The image's ground extent by its world file (the working copies when
  // embedded). False when either file is missing; raises EOvError for an
  // image or world file that cannot be read.
  bool GetWorldCoords(const std::string& image_file, const std::string& world_file, double& x_min, double& x_max,
                      double& y_min, double& y_max) const;

  void Save(TOVWriter& writer) override;
  bool Load(TOVReader& reader) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void LoadDone() override;

 private:
  std::string m_world_bytes;
  std::string m_loaded_world;
  // The reader's "EMBEDDED" blocks: the world file's first, then the image's.
  std::int32_t m_embedded_blocks = 0;
};

}  // namespace page_editor
