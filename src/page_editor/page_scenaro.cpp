/*
 * Shows a 2D plot file on a page through a cached picture. FOVFileName is the name shown and
 * saved, while FTempFile is the file that is read and rendered: the same file when linked, a
 * working copy when embedded. SetOVFileName has to succeed before Render, since it reads the
 * extent from which scales and offsets are worked out. The setters merely raise FChanged; Draw
 * then decides whether to call Render or to reuse FBitmap. When a page is loaded, LoadKey gathers
 * the values and LoadDone opens the plot from them.
 */
#include "page_editor/page_scenaro.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "core/file_utilities.h"
#include "core/run_messages.h"
#include "page_editor/page_raster.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"
#include "platform/errors/ov_error.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/sc_header7.h"

namespace page_editor {

namespace fs = std::filesystem;

namespace {

// The largest picture a plot is rendered into; larger devices get a
// power-of-two fraction of their resolution, stretched.
constexpr std::int64_t Most_Cache_Pixels = 98304000;

// Saved settings can hold any number, so one outside psSolid to psClear becomes a solid line
// instead of an invalid enumerator.
TPenStyle Pen_Style(std::int32_t value) {
  return value >= psSolid && value <= psClear ? static_cast<TPenStyle>(value) : psSolid;
}

}  // namespace

// The existence test short-circuits, so a version is read only from a file that is there. Render
// uses the answer to choose between the plot and a placeholder.
bool Is_Current_Plot_File(const std::string& file_name) {
  return File_Exists(file_name) && Read_Plot_File_Version(file_name) == Current_Plot_Version();
}

// A new object starts from the editor's drawing defaults, which OptionsDialog updates. Without a
// parent page the units fall back to inches.
TOVScenaro::TOVScenaro(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FFillType = ftStock;
  FBrushStyle = bsClear;
  FBrushColor = clWhite;
  FPen = {d.ORVPenColor, d.ORVPenWidth, Pen_Style(d.ORVPenStyle)};
  FUnits = parent ? parent->FUnits : uInch;
  FMono = d.ORVMono;
  FFixedPatternScale = d.FixedPatternScaling;
  FHorzPatScale = d.HorizontalPatternFactor;
  FVertPatScale = d.VerticalPatternFactor;
}

// Deletes a working copy, not a linked plot: the name comparison spares the user's file should
// both names be equal. The error_code overload keeps the destructor from throwing when the copy is
// already gone.
TOVScenaro::~TOVScenaro() {
  if (FEmbedded && FTempFile != FOVFileName) {
    std::error_code error;
    fs::remove(FTempFile, error);
  }
}

// Leaving early on an equal value avoids rendering the whole plot again for nothing; the next two
// setters do the same.
void TOVScenaro::SetFixedPatternScale(bool value) {
  if (value == FFixedPatternScale) return;
  FFixedPatternScale = value;
  FChanged = true;
}

void TOVScenaro::SetHorzPatScale(double value) {
  if (value == FHorzPatScale) return;
  FHorzPatScale = value;
  FChanged = true;
}

void TOVScenaro::SetVertPatScale(double value) {
  if (value == FVertPatScale) return;
  FVertPatScale = value;
  FChanged = true;
}

bool TOVScenaro::Loaded() const { return FEmbedded || File_Exists(FOVFileName); }

void TOVScenaro::SetOVFileName(const std::string& name) {
  // For an embedded plot the name is just a label. It is not searched for, and FTempFile stays on
  // the working copy, so the extent below comes from that copy.
  const std::string candidate = FEmbedded ? name : Search_Missing_File(Parent, name, Plot_File_Filter, "Ov2D");
  if (!Same_File_Name(candidate, FOVFileName)) {
    FOVFileName = candidate;
    if (!FEmbedded) FTempFile = candidate;
  }
  // The header is read even when the name is unchanged, as the file's contents may have changed.
  // If this throws, the old extent stays; the callers here then give the object up.
  std::unique_ptr<TGPrime> plot = Read_Plot_Document(FTempFile);
  if (!plot) throw EOvError("The 2D plot file [" + FTempFile + "] cannot be read.");
  const TSCHeader7& header = plot->Header();
  FOrvHeader.X_Min = header.X_Min;
  FOrvHeader.Y_Min = header.y_min;
  FOrvHeader.X_Max = header.x_max;
  FOrvHeader.Y_Max = header.y_max;
  FChanged = true;
}

void TOVScenaro::SetEmbedded(bool flag) {
  if (FTempFile.empty()) FTempFile = FOVFileName;
  // With no change of mode, a linked object still has its working name brought back in line with
  // FOVFileName.
  if (flag == FEmbedded) {
    if (!FEmbedded) FTempFile = FOVFileName;
    return;
  }
  std::error_code error;
  if (flag) {
    const std::string copy = Make_Temp_File_Name_Ext("SCWKS", ".Ov2D");
    // The copy is made before the mode changes, so a failure here leaves the object linked.
    fs::copy_file(FOVFileName, copy, fs::copy_options::overwrite_existing, error);
    if (error) throw EOsError("Unable to copy " + FOVFileName + " to " + copy + ": " + error.message());
    FTempFile = copy;
  } else {
    // The result is not looked at: a copy that cannot be deleted does not keep the object from
    // being linked again.
    fs::remove(FTempFile, error);
    FTempFile = FOVFileName;
  }
  FEmbedded = flag;
  FChanged = true;
}

std::int32_t TOVScenaro::Prepare_Bitmap(TOvGraphic& target, std::int32_t w, std::int32_t h) {
  std::int32_t q = 1;
  FOverZoom = false;
  // Halving both sides doubles the returned divisor: 20000 x 10000 is 200,000,000 pixels, so the
  // picture becomes 10000 x 5000 and 2 is returned. The product is taken in 64 bits because 60000
  // x 60000 would overflow 32.
  while (static_cast<std::int64_t>(w) * h > Most_Cache_Pixels) {
    w /= 2;
    h /= 2;
    q *= 2;
    FOverZoom = true;
  }
  try {
    target = TOvGraphic(std::max(w, 1), std::max(h, 1), ifTrueColor);
  } catch (const std::exception& error) {
    throw EOvError(std::string(error.what()) + " - " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  }
  if (target.Empty())
    throw EOvError("Out of memory - " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  target.Set_Dpi(96, 96);
  target.Fill(clWhite);
  target.Transparent = true;
  target.Transparent_Color = clWhite;
  return q;
}

void TOVScenaro::Render(TDraw& scaler) {
  // FLastScaler and FChanged are left alone on this path, so the next Draw tries again and finds
  // the file once it is back.
  if (!File_Exists(FTempFile)) {
    FDrawError = "Error: The file \"" + FTempFile + "\" cannot be found.";
    return;
  }
  FLastScaler = scaler.FScaler;
  // One percent more than the extent, so that a fitted plot stays a little short of the edges of
  // its box.
  const double xr = (FOrvHeader.X_Max - FOrvHeader.X_Min) * 1.01;
  const double yr = (FOrvHeader.Y_Max - FOrvHeader.Y_Min) * 1.01;
  const std::int32_t mh = scaler.ScaleSizeX(Round_To_Int(FHorzMargins * 100));
  const std::int32_t mv = scaler.ScaleSizeY(Round_To_Int(FVertMargins * 100));
  const TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  const TRect box{device.Left + mh, device.Top + mv, device.Right - mh, device.Bottom - mv};
  const std::int32_t w = box.Right - box.Left;
  const std::int32_t h = box.Bottom - box.Top;
  // The margins can use up the whole box. Dropping the picture keeps Draw from painting one made
  // for an earlier size.
  if (w <= 0 || h <= 0) {
    FBitmap.reset();
    FChanged = false;
    return;
  }
  auto image = std::make_unique<TOvGraphic>();
  const std::int32_t q = Prepare_Bitmap(*image, w + 1, h + 1);
  if (FAutoScale) {
    // A box of a hundredth of an inch or less has no scale to fit.
    const double bw = std::max(scaler.ScalePageToInch100(w), 2);
    const double bh = std::max(scaler.ScalePageToInch100(h), 2);
    // Plot units per inch of paper: an xr of 10100 in a bw of 1011 hundredths gives 10100 / 10.1 =
    // 1000. The lower limit of 2 on bw and bh keeps the divisor above zero.
    FXScale = xr / ((bw - 1) / 100);
    FYScale = yr / ((bh - 1) / 100);
    // A larger scale value means a smaller plot, so the larger of the two is the one at which both
    // directions fit.
    if (FEqualScale) FXScale = FYScale = std::max(FXScale, FYScale);
  }
  TPagePlotRequest request;
  request.File = FTempFile;
  request.Width = image->Width();
  request.Height = image->Height();
  request.Placeholder = !Is_Current_Plot_File(FTempFile);
  if (!request.Placeholder) {
    request.PatternTable = Parent ? Parent->PatternTable : std::string();
    request.SymbolTable = Parent ? Parent->SymbolTable : std::string();
    // The picture has 1/q of the device's pixels each way, so its resolution shrinks with it: 600
    // DPI with q = 2 is rendered at 300, and stretching in Draw restores the size.
    request.HorzDPI = Round_To_Int(static_cast<double>(scaler.HorzDPI) / q);
    request.VertDPI = Round_To_Int(static_cast<double>(scaler.VertDPI) / q);
    request.ManualPatternScaling = FFixedPatternScale;
    request.HorzPatternScaler = FHorzPatScale;
    request.VertPatternScaler = FVertPatScale;
    request.Monochrome = FMono;
    // A y scale of zero keeps the previous exaggeration instead of dividing by zero.
    if (FYScale != 0) FVertExag = FXScale / FYScale;
    request.VertExag = FVertExag;
    request.Landscape = xr >= yr;
    // Zoom goes into the scale: at an FScaler of 200, 1000 units per inch become 500, which
    // doubles the plot.
    request.XScale = FXScale * 100 / scaler.FScaler;
    request.YScale = FYScale * 100 / scaler.FScaler;
    request.XMin = FOrvHeader.X_Min;
    request.YMin = FOrvHeader.Y_Min;
    const std::int32_t page_width = request.Width - 1;
    const std::int32_t page_height = request.Height - 1;
    // The plot stands in the middle of its box: a best fit leaves room along
    // one side, and a plot anchored at the lower left then sat at the
    // bottom of a tall frame (or at the left of a wide one) with all the
    // room above it. At a scale of the user's the plot's middle is the
    // box's, whether it fits or not.
    const double plot_width =
        request.XScale != 0 ? std::fabs(FOrvHeader.X_Max - FOrvHeader.X_Min) / std::fabs(request.XScale) : 0;
    const double plot_height =
        request.YScale != 0 ? std::fabs(FOrvHeader.Y_Max - FOrvHeader.Y_Min) / std::fabs(request.YScale) : 0;
    // Half of the room left, in inches: 1000 pixels at 100 DPI are 10 inches, so a plot 8 inches
    // wide starts at 1. A plot wider than its box gets a negative offset. The limit of 1 covers a
    // DPI that was rounded to 0.
    request.HorzOffset = (static_cast<double>(page_width) / std::max(request.HorzDPI, 1) - plot_width) / 2;
    request.VertOffset = (static_cast<double>(page_height) / std::max(request.VertDPI, 1) - plot_height) / 2;
  }
  scaler.Canvas->RenderPlot(request, *image);
  image->Transparent = true;
  image->Transparent_Color = clWhite;
  FBitmap = std::move(image);
  FChanged = false;
  FDrawError.clear();
}

void TOVScenaro::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  const TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  // The fill first, without the outline and the handles, which go over the plot.
  const TPenStyle pen_style = FPen.Style;
  FPen.Style = psClear;
  Draw_Device_Box(scaler, device);
  FPen.Style = pen_style;
  try {
    // A printer or export picture is made for that device, so it is rendered each time, and
    // FChanged then makes the next screen drawing render its own.
    if (On_Printer(scaler) || On_Export(scaler)) {
      Render(scaler);
      FChanged = true;
    } else if (!FBitmap || FChanged || FLastScaler != scaler.FScaler) {
      Render(scaler);
    }
  } catch (const EOvError& error) {
    // A rendering error ends here as a message, so the outline and handles of this object are
    // still drawn.
    FBitmap.reset();
    FDrawError = error.what();
  }
  if (FBitmap && FDrawError.empty()) {
    const std::int32_t mh = scaler.ScaleSizeX(Round_To_Int(FHorzMargins * 100));
    const std::int32_t mv = scaler.ScaleSizeY(Round_To_Int(FVertMargins * 100));
    if (FOverZoom) {
      const std::int32_t h100 = Round_To_Int(FHorzMargins * 100);
      const std::int32_t v100 = Round_To_Int(FVertMargins * 100);
      TRect inset = scaler.ScaleInch100ToRect(
          {FBoundRect.Left + h100, FBoundRect.Top + v100, FBoundRect.Right - h100, FBoundRect.Bottom - v100});
      std::int32_t first_row = 0;
      if (On_Printer(scaler) && inset.Top < 0 && inset.Bottom > inset.Top) {
        // Skips the picture rows above the top of the sheet: for an inset from -100 to 900 and a
        // picture of 500 rows, 100 * 500 / 1000 = 50, so drawing starts at row 50 with the
        // target's top at 0.
        first_row = MulDiv(-inset.Top, FBitmap->Height(), inset.Bottom - inset.Top);
        inset.Top = 0;
      }
      canvas.StretchGraphic(inset, *FBitmap, first_row);
    } else {
      canvas.DrawGraphic({device.Left + mh, device.Bottom - mv - FBitmap->Height()}, *FBitmap);
    }
  }
  // The message depends on the handles being drawn, so output without handles does not carry it.
  if (!FDrawError.empty() && scaler.DrawHandles) {
    canvas.SetFont({"Arial", std::max(scaler.ScaleFont(12), 6), 0, clRed});
    canvas.DrawWrappedText(device, FDrawError, 1);
  }
  Outline_Device_Rect(scaler, device);
  DrawHandlesOf(scaler);
}

void TOVScenaro::EndResize(TDraw& scaler) {
  TOVRectangle::EndResize(scaler);
  FChanged = true;
}

bool TOVScenaro::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "AUTOSCALE") {
    FAutoScale = reader.ReadBoolean();
  } else if (key == "XSCALE") {
    FXScale = reader.ReadFloat();
  } else if (key == "YSCALE") {
    FYScale = reader.ReadFloat();
  } else if (key == "UNITS") {
    // Any number other than that of centimetres counts as inches, so FUnits always gets a valid
    // value here.
    FUnits = reader.ReadInteger() == uCM ? uCM : uInch;
  } else if (key == "CLIP") {
    FClip = reader.ReadBoolean();
  } else if (key == "MONOCHROME") {
    FMono = reader.ReadBoolean();
  } else if (key == "EQUALSCALE") {
    FEqualScale = reader.ReadBoolean();
  } else if (key == "VERTEXAG") {
    FVertExag = reader.ReadFloat();
  } else if (key == "NAME") {
    // The name is only kept for now: whether the plot is linked or embedded is not certain until
    // the whole record has been read.
    m_loaded_name = reader.ReadString();
  } else if (key == "HMARGIN") {
    FHorzMargins = reader.ReadFloat();
  } else if (key == "VMARGIN") {
    FVertMargins = reader.ReadFloat();
  } else if (key == "FIXEDPAT") {
    FFixedPatternScale = reader.ReadBoolean();
  } else if (key == "FIXEDPAT_HORZ") {
    FHorzPatScale = reader.ReadFloat();
  } else if (key == "FIXEDPAT_VERT") {
    FVertPatScale = reader.ReadFloat();
  } else if (key == "EMBEDDED") {
    m_embedded_bytes = std::string(reader.ReadEmbeddedFile());
    m_has_embedded = true;
  } else {
    return TOVRectangle::LoadKey(key, reader);
  }
  return true;
}

void TOVScenaro::LoadDone() {
  // A plot that cannot be read drops the object, but its record is read to
  // its end so that the objects after it load.
  try {
    // FEmbedded and FTempFile both have to be set before SetOVFileName: the first decides whether
    // the name is searched for, the second is the file whose header is read.
    FEmbedded = m_has_embedded;
    if (m_has_embedded) FTempFile = Save_Stream_To_Temp_File(m_embedded_bytes, ".ov2d");
    m_embedded_bytes.clear();
    if (!FEmbedded) FTempFile = m_loaded_name;
    SetOVFileName(m_loaded_name);
    if (!FEmbedded) FTempFile = FOVFileName;
  } catch (const std::exception&) {
    m_load_failed = true;
  }
  UpdateHandles();
  FChanged = true;
}

bool TOVScenaro::Load(TOVReader& reader) {
  return TOVRectangle::Load(reader) && !m_load_failed && File_Exists(FTempFile);
}

void TOVScenaro::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("AUTOSCALE");
  writer.WriteBoolean(FAutoScale);
  writer.WriteString("XSCALE");
  writer.WriteFloat(FXScale);
  writer.WriteString("YSCALE");
  writer.WriteFloat(FYScale);
  writer.WriteString("UNITS");
  writer.WriteInteger(static_cast<std::int32_t>(FUnits));
  writer.WriteString("CLIP");
  writer.WriteBoolean(FClip);
  writer.WriteString("MONOCHROME");
  writer.WriteBoolean(FMono);
  writer.WriteString("EQUALSCALE");
  writer.WriteBoolean(FEqualScale);
  writer.WriteString("VERTEXAG");
  writer.WriteFloat(FVertExag);
  writer.WriteString("NAME");
  // An embedded plot carries its contents along, so the folder is dropped from its name; a linked
  // one needs the path to be found again.
  writer.WriteString(FEmbedded ? fs::path(FOVFileName).filename().string() : FOVFileName);
  writer.WriteString("HMARGIN");
  writer.WriteFloat(FHorzMargins);
  writer.WriteString("VMARGIN");
  writer.WriteFloat(FVertMargins);
  writer.WriteString("FIXEDPAT");
  writer.WriteBoolean(FFixedPatternScale);
  writer.WriteString("FIXEDPAT_HORZ");
  writer.WriteFloat(FHorzPatScale);
  writer.WriteString("FIXEDPAT_VERT");
  writer.WriteFloat(FVertPatScale);
  if (FEmbedded) writer.WriteFile(FTempFile);
}

void TOVScenaro::Fit_Frame_To_Scales() {
  // Written as negated comparisons so that a scale that is not a number is turned away together
  // with zero and negative ones.
  if (FAutoScale || !(FXScale > 0) || !(FYScale > 0)) return;
  const double width = std::fabs(FOrvHeader.X_Max - FOrvHeader.X_Min) / FXScale * 100 + 2 * FHorzMargins * 100;
  const double height = std::fabs(FOrvHeader.Y_Max - FOrvHeader.Y_Min) / FYScale * 100 + 2 * FVertMargins * 100;
  // Beyond any page (a scale far too small for the plot): left as it is.
  if (!(width < 1E6) || !(height < 1E6)) return;
  TRect frame = FBoundRect;
  // Example: 5000 units at 500 per inch with margins of 0.25 inch need 1000 + 50 = 1050
  // hundredths. A frame from 100 to 900 lacks 250 and becomes -25 to 1025; the shift then moves it
  // to 0 to 1050 with its size kept.
  const auto grow = [](std::int32_t& low, std::int32_t& high, double needed) {
    const std::int32_t size = static_cast<std::int32_t>(std::ceil(needed));
    if (high - low >= size) return;
    const std::int32_t extra = size - (high - low);
    low -= extra / 2;
    high += extra - extra / 2;
    if (low < 0) {
      high -= low;
      low = 0;
    }
  };
  grow(frame.Left, frame.Right, width);
  grow(frame.Top, frame.Bottom, height);
  // Returning before SetRect when nothing grew leaves FChanged as it was, so a picture that still
  // fits is not rendered again.
  if (frame.Left == FBoundRect.Left && frame.Right == FBoundRect.Right && frame.Top == FBoundRect.Top &&
      frame.Bottom == FBoundRect.Bottom)
    return;
  SetRect(frame);
  UpdateHandles();
  FChanged = true;
}

bool TOVScenaro::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Scenaro || !dialogs->Scenaro(screen_position, *this)) return false;
  // Runs after the dialog because it works from the scales and margins the dialog left in the
  // object. Copying the options to the defaults comes last, so a dialog that returns false changes
  // no defaults.
  Fit_Frame_To_Scales();
  TDefaultDraw& d = Editor_Settings().Draw;
  d.ORVMono = FMono;
  d.ORVHorzMrgn = FHorzMargins;
  d.ORVVertMrgn = FVertMargins;
  d.ORVPenStyle = FPen.Style;
  d.ORVPenWidth = FPen.Width;
  d.ORVPenColor = FPen.Color;
  d.FixedPatternScaling = FFixedPatternScale;
  d.HorizontalPatternFactor = FHorzPatScale;
  d.VerticalPatternFactor = FVertPatScale;
  return true;
}

// SetOVFileName throws for an unreadable plot. Catching it here destroys the half-built object and
// turns the failure into a message and a null pointer, which callers have to test.
std::unique_ptr<TOVScenaro> Create_Scenaro_For_File(TOVPage* page, const std::string& file_name,
                                                    std::int32_t layer_id, const TRect& rect) {
  try {
    auto plot = std::make_unique<TOVScenaro>(page, gtScenaro, layer_id);
    plot->SetRect(rect);
    plot->SetOVFileName(file_name);
    plot->UpdateHandles();
    plot->FChanged = true;
    return plot;
  } catch (const EOvError& error) {
    Report_Run_Error("Error", error.what());
    return nullptr;
  }
}

}  // namespace page_editor
