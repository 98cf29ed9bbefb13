#include "page_editor/page_raster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/file_utilities.h"
#include "core/ov_memory_stream.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "graphics_tables/raster_functions.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"
#include "platform/errors/ov_error.h"
#include "platform/text_lines.h"

namespace page_editor {

namespace fs = std::filesystem;

namespace {

void Remove_File(const std::string& name) {
  std::error_code error;
  if (!name.empty()) fs::remove(name, error);
}

std::string Extension_Of(const std::string& name) { return fs::path(name).extension().string(); }

// A copy of the file under a new temporary name with its extension.
std::string Temporary_Copy(const std::string& file_name) {
  const std::string copy = Make_Temp_File_Name_Ext("page", Extension_Of(file_name));
  std::error_code error;
  fs::copy_file(file_name, copy, fs::copy_options::overwrite_existing, error);
  if (error) throw EOsError("Unable to copy " + file_name + " to " + copy + ": " + error.message());
  return copy;
}

// The image without the message box the loader shows: drawing happens on
// every paint, so a damaged image is reported in its frame instead.
std::unique_ptr<TOvGraphic> Read_Image(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  TOVMemoryStream stream("page_raster", "Read_Image");
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.Set_Position(0);
  return Graphic_From_Stream(stream);
}

}  // namespace

bool File_Exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(name, error);
}

bool Same_File_Name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Search_Missing_File(const TOVPage* page, const std::string& name, const std::string& filter,
                                const std::string& default_extension) {
  if (File_Exists(name)) return name;
  const TPageDialogs* dialogs = page ? page->Dialogs : nullptr;
  if (!dialogs || !dialogs->SearchMissingFile) return name;
  return dialogs->SearchMissingFile(name, filter, default_extension);
}

// --- Raster ---

TOVRaster::TOVRaster(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FPen = {d.RectLineColor, d.RectLineWidth,
          d.RectLineStyle >= psSolid && d.RectLineStyle <= psClear ? static_cast<TPenStyle>(d.RectLineStyle) : psSolid};
  FBrushStyle = bsClear;
  FFillType = ftStock;
  FChanged = true;
  FEqualScale = d.RasterEqualScale;
  FHorzMargins = d.RasterHorzMrgn;
  FVertMargins = d.RasterVertMrgn;
}

TOVRaster::~TOVRaster() {
  if (FEmbedded && FTempFile != FFileName) Remove_File(FTempFile);
}

bool TOVRaster::Loaded() const { return FEmbedded || File_Exists(FFileName); }

void TOVRaster::SetFileName(const std::string& name) {
  if (FEmbedded) {
    FFileName = name;
    return;
  }
  const std::string candidate = Search_Missing_File(Parent, name, Raster_File_Filter);
  if (File_Exists(candidate) && !Same_File_Name(candidate, FFileName)) {
    FFileName = candidate;
    FChanged = true;
  }
}

void TOVRaster::SetEmbedded(bool flag) {
  if (FTempFile.empty()) FTempFile = FFileName;
  if (flag != FEmbedded) {
    if (flag) {
      FTempFile = Temporary_Copy(FFileName);
    } else {
      Remove_File(FTempFile);
      FTempFile = FFileName;
    }
    FEmbedded = flag;
    FChanged = true;
  } else if (!FEmbedded) {
    FTempFile = FFileName;
  }
}

TRect TOVRaster::Margin_Box(const TDraw& scaler) const {
  std::int32_t mh = 0, mv = 0;
  if (On_Printer(scaler)) {
    mh = Round_To_Int(FHorzMargins * 100 * scaler.HorzDPI / scaler.FScaler);
    mv = Round_To_Int(FVertMargins * 100 * scaler.VertDPI / scaler.FScaler);
  } else {
    mh = Round_To_Int(scaler.FScaler * FHorzMargins * scaler.HorzDPI / 100);
    mv = Round_To_Int(scaler.FScaler * FVertMargins * scaler.VertDPI / 100);
  }
  const TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  return {device.Left + mh, device.Top + mv, device.Right - mh, device.Bottom - mv};
}

TPoint TOVRaster::Image_Origin(const TDraw& scaler) const {
  return scaler.ScaleInch100ToPoint(
      {FBoundRect.Left + Round_To_Int(FHorzMargins * 100), FBoundRect.Top + Round_To_Int(FVertMargins * 100)});
}

bool TOVRaster::DrawBitmap(TDraw& scaler, TOvGraphic& target) {
  if (!File_Exists(FTempFile)) throw EOvError("Error: The file \"" + FTempFile + "\" cannot be found.");
  const TRect box = Margin_Box(scaler);
  std::int32_t width = box.Right - box.Left;
  std::int32_t height = box.Bottom - box.Top;
  std::unique_ptr<TOvGraphic> image = Read_Image(FTempFile);
  if (!image || image->Empty()) {
    FDrawError = "The image [" + FTempFile + "] cannot be read.";
    return false;
  }
  if (FEqualScale && height > 0) {
    const double a = static_cast<double>(image->Width()) / image->Height();
    if (a > static_cast<double>(width) / height)
      height = Round_To_Int(width / a);
    else
      width = Round_To_Int(a * height);
  }
  if (width <= 0 || height <= 0) {
    FDrawError.clear();
    return false;
  }
  Resize_Graphic_Into(*image, target, width, height, rfMitchell);
  target.Transparent = FTransparentColor != -1;
  target.Transparent_Color = FTransparentColor;
  FChanged = false;
  FDrawError.clear();
  return true;
}

void TOVRaster::Draw(TDraw& scaler) {
  const TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  Draw_Device_Box(scaler, device);
  try {
    if (On_Printer(scaler)) {
      TOvGraphic fresh;
      if (DrawBitmap(scaler, fresh)) scaler.Canvas->DrawGraphic(Image_Origin(scaler), fresh);
    } else {
      bool ready = FBitmap != nullptr && !FChanged && FLastScaler == scaler.FScaler;
      if (On_Export(scaler)) {
        auto image = std::make_unique<TOvGraphic>();
        ready = DrawBitmap(scaler, *image);
        if (ready) FBitmap = std::move(image);
        // The screen's image is made anew at the screen's zoom.
        FChanged = true;
      } else if (!ready) {
        auto image = std::make_unique<TOvGraphic>();
        ready = DrawBitmap(scaler, *image);
        if (ready) {
          FBitmap = std::move(image);
          FLastScaler = scaler.FScaler;
        }
      }
      if (ready) scaler.Canvas->DrawGraphic(Image_Origin(scaler), *FBitmap);
    }
  } catch (const EOvError& error) {
    FDrawError = error.what();
  }
  // What went wrong is shown in the frame on the screen only: a page never
  // prints or exports the editor's messages.
  if (!FDrawError.empty() && scaler.DrawHandles) {
    TPageCanvas& canvas = *scaler.Canvas;
    canvas.SetFont({"Arial", std::max(scaler.ScaleFont(12), 6), 0, clRed});
    canvas.DrawWrappedText(device, FDrawError, 1);
  }
  DrawHandlesOf(scaler);
}

void TOVRaster::EndResize(TDraw& scaler) {
  TOVRectangle::EndResize(scaler);
  FChanged = true;
}

bool TOVRaster::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "BRUSH") {
    // Read and dropped: a raster has no fill.
    TColor color = 0;
    std::int32_t style = 0;
    reader.ReadBrush(color, style);
  } else if (key == "EQUALSCALE") {
    FEqualScale = reader.ReadBoolean();
  } else if (key == "NAME") {
    m_loaded_name = reader.ReadString();
  } else if (key == "HMARGIN") {
    FHorzMargins = reader.ReadFloat();
  } else if (key == "VMARGIN") {
    FVertMargins = reader.ReadFloat();
  } else if (key == "TRANSP_COLOR") {
    FTransparentColor = reader.ReadInteger();
  } else if (key == "EMBEDDED") {
    m_embedded_bytes = std::string(reader.ReadEmbeddedFile());
    m_has_embedded = true;
  } else {
    return TOVRectangle::LoadKey(key, reader);
  }
  return true;
}

void TOVRaster::LoadDone() {
  // Whatever fails here drops the object, but its record is read to its end
  // so that the objects after it load.
  try {
    FEmbedded = m_has_embedded;
    if (m_has_embedded) FTempFile = Save_Stream_To_Temp_File(m_embedded_bytes, Extension_Of(m_loaded_name));
    m_embedded_bytes.clear();
    SetFileName(m_loaded_name);
    if (!FEmbedded) FTempFile = FFileName;
  } catch (const std::exception&) {
    m_load_failed = true;
  }
  UpdateHandles();
  FChanged = true;
}

bool TOVRaster::Load(TOVReader& reader) {
  return TOVRectangle::Load(reader) && !m_load_failed && File_Exists(FTempFile);
}

void TOVRaster::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("EQUALSCALE");
  writer.WriteBoolean(FEqualScale);
  writer.WriteString("NAME");
  writer.WriteString(FEmbedded ? fs::path(FFileName).filename().string() : FFileName);
  writer.WriteString("HMARGIN");
  writer.WriteFloat(FHorzMargins);
  writer.WriteString("VMARGIN");
  writer.WriteFloat(FVertMargins);
  writer.WriteString("TRANSP_COLOR");
  writer.WriteInteger(static_cast<std::int32_t>(FTransparentColor));
  if (FEmbedded && FGType != gtWorldRaster) writer.WriteFile(FTempFile);
}

bool TOVRaster::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Raster || !dialogs->Raster(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.RasterEqualScale = FEqualScale;
  d.RasterHorzMrgn = FHorzMargins;
  d.RasterVertMrgn = FVertMargins;
  d.RectLineColor = FPen.Color;
  d.RectLineStyle = FPen.Style;
  d.RectLineWidth = FPen.Width;
  d.RectFillColor = FBrushColor;
  d.RectFillStyle = FBrushStyle;
  return true;
}

std::unique_ptr<TOVRaster> Create_Raster_For_File(TOVPage* page, const std::string& file_name, std::int32_t layer_id,
                                                  const TRect& rect, bool embedded) {
  try {
    auto raster = std::make_unique<TOVRaster>(page, gtRaster, layer_id);
    raster->SetRect(rect);
    raster->SetFileName(file_name);
    if (!File_Exists(raster->FFileName)) throw EOvError("The image [" + file_name + "] cannot be found.");
    raster->SetEmbedded(embedded);
    raster->UpdateHandles();
    raster->FChanged = true;
    return raster;
  } catch (const EOvError& error) {
    Report_Run_Error("Error", error.what());
    return nullptr;
  }
}

// --- World image ---

namespace {

// The six terms of a world file in the user's conventions; false when the
// file cannot be read or a line is no number.
bool Read_World_Terms(const std::string& world_file, double (&terms)[6]) {
  std::ifstream in(world_file);
  if (!in) return false;
  std::string line;
  for (double& term : terms) {
    if (!std::getline(in, line)) return false;
    if (!Try_Text_To_Real(Trim_Text(line), term)) return false;
  }
  return true;
}

}  // namespace

TWorldBitmap::TWorldBitmap(const std::string& image_file, TColor background, const std::string& world_file)
    : FBackGround(background) {
  double terms[6];
  ValidWorldFile = Read_World_Terms(world_file, terms);
  if (ValidWorldFile) {
    AxPixelScale = terms[0];
    BxRotation = terms[1];
    CyRotation = terms[2];
    DyPixelScale = terms[3];
    ExOrigin = terms[4];
    FyOrigin = terms[5];
  }
  std::unique_ptr<TOvGraphic> source = Read_Image(image_file);
  if (!source || source->Empty()) throw EOvError("The image [" + image_file + "] cannot be read.");
  if (std::fabs(BxRotation) <= 1E-19 && std::fabs(CyRotation) <= 1E-19) {
    Image = std::move(*source);
    return;
  }
  const std::int32_t w = source->Width();
  const std::int32_t h = source->Height();
  const auto map_x = [&](double x, double y) { return Round_To_Int(x + y * BxRotation); };
  const auto map_y = [&](double x, double y) { return Round_To_Int(y - x * CyRotation); };
  std::int32_t min_x = 0, min_y = 0, max_x = w, max_y = h;
  const double corners[4][2] = {{0, 0}, {static_cast<double>(w), 0}, {static_cast<double>(w), static_cast<double>(h)},
                                {0, static_cast<double>(h)}};
  for (const auto& c : corners) {
    min_x = std::min(min_x, map_x(c[0], c[1]));
    max_x = std::max(max_x, map_x(c[0], c[1]));
    min_y = std::min(min_y, map_y(c[0], c[1]));
    max_y = std::max(max_y, map_y(c[0], c[1]));
  }
  offset = {-min_x, -min_y};
  const std::int32_t width = max_x - min_x;
  const std::int32_t height = max_y - min_y;
  // Pixels are copied one by one through the packed ARGB form: one pass
  // over the source, one over the result.
  const std::vector<std::uint32_t> from = source->Pixels_ARGB32();
  const std::uint32_t back = 0xFF000000u | (static_cast<std::uint32_t>(background & 0xFF) << 16) |
                             (background & 0xFF00) | ((static_cast<std::uint32_t>(background) >> 16) & 0xFF);
  std::vector<std::uint32_t> to(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), back);
  for (std::int32_t j = 0; j < h; ++j)
    for (std::int32_t i = 0; i < w; ++i) {
      const std::int32_t x = Round_To_Int(offset.X + i + j * BxRotation);
      const std::int32_t y = Round_To_Int(offset.Y + j - i * CyRotation);
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      to[static_cast<std::size_t>(y) * width + x] = from[static_cast<std::size_t>(j) * w + i] | 0xFF000000u;
    }
  Image = TOvGraphic::From_ARGB32(width, height, to.data());
  Image.Set_Dpi(source->Dpi_X(), source->Dpi_Y());
}

void TWorldBitmap::DrawToBitmap(TOvGraphic& target) const {
  Resize_Graphic_Into(Image, target, target.Width(), target.Height(), rfMitchell);
}

// --- Geo-referenced raster ---

TOVWorldRaster::TOVWorldRaster(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVRaster(parent, kind, layer_id) {
  FUnits = parent ? parent->FUnits : uInch;
}

TOVWorldRaster::~TOVWorldRaster() {
  if (FEmbedded && FTempWorld != FWorldName) Remove_File(FTempWorld);
}

bool TOVWorldRaster::Loaded() const {
  return FEmbedded || (File_Exists(FWorldName) && File_Exists(FTempWorld));
}

void TOVWorldRaster::SetWorldName(const std::string& name) {
  if (FEmbedded) {
    FWorldName = name;
    return;
  }
  const std::string candidate = Search_Missing_File(Parent, name, World_File_Filter);
  if (File_Exists(candidate) && !Same_File_Name(candidate, FWorldName)) {
    FWorldName = candidate;
    FChanged = true;
  }
}

void TOVWorldRaster::SetEmbedded(bool flag) {
  if (FTempFile.empty() || FTempWorld.empty()) {
    FTempFile = FFileName;
    FTempWorld = FWorldName;
  }
  if (flag == FEmbedded) {
    // A linked object draws from whatever files it names now.
    if (!FEmbedded) {
      FTempFile = FFileName;
      FTempWorld = FWorldName;
    }
    return;
  }
  if (flag) {
    FTempFile = Temporary_Copy(FFileName);
    FTempWorld = Temporary_Copy(FWorldName);
  } else {
    Remove_File(FTempFile);
    Remove_File(FTempWorld);
    FTempFile = FFileName;
    FTempWorld = FWorldName;
  }
  FEmbedded = flag;
  FChanged = true;
}

bool TOVWorldRaster::GetWorldCoords(const std::string& image_file, const std::string& world_file, double& x_min,
                                    double& x_max, double& y_min, double& y_max) const {
  const std::string image = FEmbedded ? FTempFile : image_file;
  const std::string world = FEmbedded ? FTempWorld : world_file;
  if (!File_Exists(image) || !File_Exists(world)) return false;
  std::int32_t width = 0, height = 0;
  {
    std::unique_ptr<TOvGraphic> graphic = Read_Image(image);
    if (!graphic || graphic->Empty())
      throw EOvError("The image cannot be read. - Opening  [" + image + "] for domesnions");
    width = graphic->Width();
    height = graphic->Height();
  }
  double terms[6] = {0, 0, 0, 0, 0, 0};
  try {
    std::ifstream in(world);
    std::string line;
    for (int i = 0; i < 6; ++i) {
      const std::string text = std::getline(in, line) ? Trim_Text(line) : std::string();
      if (i == 1 || i == 2) continue;
      // World files are written with a point as the decimal mark, whatever
      // the user's conventions.
      if (!Try_Val_Double(text, terms[i])) throw EOvError("Error line " + std::to_string(i + 1));
    }
  } catch (const EOvError& error) {
    throw EOvError(std::string(error.what()) + " : invalid World File [" + world + "]");
  }
  // The origin terms place the centre of the upper-left pixel, as GIS
  // programs read them: the image's corner lies half a pixel further out.
  const double x0 = terms[4] - terms[0] / 2;
  const double y0 = terms[5] - terms[3] / 2;
  const double x1 = x0 + width * terms[0];
  const double y1 = y0 + height * terms[3];
  x_min = std::min(x0, x1);
  x_max = std::max(x0, x1);
  y_min = std::min(y0, y1);
  y_max = std::max(y0, y1);
  return true;
}

bool TOVWorldRaster::DrawBitmap(TDraw& scaler, TOvGraphic& target) {
  if (!File_Exists(FTempFile)) throw EOvError("Error: The file \"" + FTempFile + "\" cannot be found.");
  FChanged = false;
  const TWorldBitmap world(FTempFile, clWhite, FTempWorld);
  if (FScale == 0) return false;
  const double zoom = scaler.FScaler;
  const std::int32_t width =
      Round_To_Int(world.Image.Width() * (zoom * world.AxPixelScale) * scaler.HorzDPI / FScale / 100);
  const std::int32_t height =
      Round_To_Int(world.Image.Height() * (zoom * -world.DyPixelScale) * scaler.VertDPI / FScale / 100);
  if (width <= 0 || height <= 0) return false;
  Resize_Graphic_Into(world.Image, target, width, height, rfMitchell);
  FDrawError.clear();
  return true;
}

bool TOVWorldRaster::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "TRANSP_COLOR") {
    reader.ReadInteger();
  } else if (key == "SCALER") {
    FScale = reader.ReadFloat();
  } else if (key == "UNITS") {
    FUnits = reader.ReadInteger() == uCM ? uCM : uInch;
  } else if (key == "WORLDNAME") {
    m_loaded_world = reader.ReadString();
  } else if (key == "EMBEDDED") {
    m_world_bytes = std::string(reader.ReadEmbeddedFile());
    reader.ReadString();
    m_embedded_bytes = std::string(reader.ReadEmbeddedFile());
    m_has_embedded = true;
  } else {
    return TOVRaster::LoadKey(key, reader);
  }
  return true;
}

void TOVWorldRaster::LoadDone() {
  try {
    FEmbedded = m_has_embedded;
    if (m_has_embedded) {
      FTempFile = Save_Stream_To_Temp_File(m_embedded_bytes, Extension_Of(m_loaded_name));
      FTempWorld = Save_Stream_To_Temp_File(m_world_bytes, Extension_Of(m_loaded_world));
    }
    m_embedded_bytes.clear();
    m_world_bytes.clear();
    SetFileName(m_loaded_name);
    SetWorldName(m_loaded_world);
    if (!FEmbedded) {
      FTempFile = FFileName;
      FTempWorld = FWorldName;
    }
  } catch (const std::exception&) {
    m_load_failed = true;
  }
  UpdateHandles();
  FChanged = true;
}

bool TOVWorldRaster::Load(TOVReader& reader) {
  return TOVRectangle::Load(reader) && !m_load_failed && File_Exists(FTempFile) && File_Exists(FTempWorld);
}

void TOVWorldRaster::Save(TOVWriter& writer) {
  TOVRaster::Save(writer);
  writer.WriteString("WORLDNAME");
  writer.WriteString(FEmbedded ? fs::path(FWorldName).filename().string() : FWorldName);
  writer.WriteString("SCALER");
  writer.WriteFloat(FScale);
  writer.WriteString("UNITS");
  writer.WriteInteger(static_cast<std::int32_t>(FUnits));
  writer.WriteString("HMARGIN");
  writer.WriteFloat(FHorzMargins);
  writer.WriteString("VMARGIN");
  writer.WriteFloat(FVertMargins);
  if (FEmbedded) {
    writer.WriteFile(FTempWorld);
    writer.WriteFile(FTempFile);
  }
}

bool TOVWorldRaster::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->World || !dialogs->World(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.RasterHorzMrgn = FHorzMargins;
  d.RasterVertMrgn = FVertMargins;
  d.RectLineColor = FPen.Color;
  d.RectLineStyle = FPen.Style;
  d.RectLineWidth = FPen.Width;
  d.RectFillColor = FBrushColor;
  d.RectFillStyle = FBrushStyle;
  return true;
}

}  // namespace page_editor
