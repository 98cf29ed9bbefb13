/*
 * Draws, clips, edits and stores a picture laid over a two-corner box. A pixel rectangle chooses
 * the part that shows: Clip narrows it together with the box, Draw crops to it, and Save writes it
 * beside the uncut picture, so clipping loses no pixels. A loaded bitmap reaches the item through
 * Set_Picture, which also settles the rectangle if none is set.
 */
#include "plot2d/sc_raster.h"

#include <algorithm>
#include <cmath>

#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/clip_orv.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_rect_base.h"

TSCRaster::TSCRaster() : TSCBase(TSCKind::Raster) {}

// Defined here, where TOvGraphic is a complete type: the header only declares it, and the
// unique_ptr cannot delete an incomplete type.
TSCRaster::~TSCRaster() = default;

void TSCRaster::Set_Picture(std::unique_ptr<TOvGraphic> picture) {
  // A null picture leaves the current one in place. Otherwise an existing TOvGraphic is assigned
  // into rather than replaced, so its address stays the same when the picture changes.
  if (!picture) return;
  if (!raster) raster = std::make_unique<TOvGraphic>();
  *raster = std::move(*picture);
  raster->Kind = rsPng;
  // Runs after the move because it needs the new picture's size. A rectangle with Left at 0 or
  // more is kept, even if it does not fit this picture.
  if (fClippingRect.Left < 0) fClippingRect = TRect{0, 0, raster->Width(), raster->Height()};
}

void TSCRaster::Draw(TOVSurface& surface) {
  if (!raster || raster->Empty() || Empty() || Count() < 2 || surface.GISPlot) return;
  if (fClipped) {
    // The stored rectangle may reach past the picture, so it is cut to the pixels that exist: 0,
    // 0, 100, 100 on a 64 by 64 picture crops to 64 by 64.
    const std::int32_t left = std::max(0, fClippingRect.Left), top = std::max(0, fClippingRect.Top);
    const std::int32_t right = std::min(raster->Width(), fClippingRect.Right);
    const std::int32_t bottom = std::min(raster->Height(), fClippingRect.Bottom);
    // A shown part with no pixels leaves nothing to draw.
    if (right > left && bottom > top) {
      std::unique_ptr<TOvGraphic> part = Crop_Graphic(*raster, left, top, right, bottom);
      surface.plot_raster(fLayer, Vertices(), *part, fStretch, FOpacity, FTransparentColor);
    }
  } else {
    surface.plot_raster(fLayer, Vertices(), *raster, fStretch, FOpacity, FTransparentColor);
  }
  // Drawn after the picture, and also when the clipped part holds no pixels.
  if (fBorder) surface.plot_rectangle(fLayer, Vertices()[0], Vertices()[1], fBorderLtype);
}

bool TSCRaster::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper) || !raster || raster->Empty()) return false;
  const Rectangle_Type& c = Clipper.ClipRect;
  const Rectangle_Type old = fBounds;
  if (c.X_Min <= old.X_Min && old.X_Max <= c.X_Max && c.Y_Min <= old.Y_Min && old.Y_Max <= c.Y_Max) return true;
  Rectangle_Type visible{};
  if (!Clipper.UnionClipRect(old.X_Min, old.Y_Min, old.X_Max, old.Y_Max, visible.X_Min, visible.Y_Min, visible.X_Max,
                             visible.Y_Max))
    return false;
  // An already clipped raster is cut further from its current rectangle, since the box spans just
  // those pixels.
  TRect source = fClipped ? fClippingRect : TRect{0, 0, raster->Width(), raster->Height()};
  const double width = old.X_Max - old.X_Min, height = old.Y_Max - old.Y_Min;
  // Pixels per plot unit; a box without width or height gets scale 0 instead of a division by
  // zero.
  const double hs = width != 0 ? (source.Right - source.Left) / width : 0;
  const double vs = height != 0 ? (source.Bottom - source.Top) / height : 0;
  auto rounded = [](double value) { return static_cast<std::int32_t>(std::nearbyint(value)); };
  // A box 100 units wide showing 200 pixels has hs 2, so moving the left edge in by 25 units adds
  // 50 to Left.
  if (visible.X_Min != old.X_Min) source.Left += rounded((visible.X_Min - old.X_Min) * hs);
  if (visible.X_Max != old.X_Max) source.Right -= rounded((old.X_Max - visible.X_Max) * hs);
  // Rows count downwards while plot y grows upwards, so raising the lower edge takes rows off
  // Bottom and lowering the upper edge adds to Top.
  if (visible.Y_Min != old.Y_Min) source.Bottom -= rounded((visible.Y_Min - old.Y_Min) * vs);
  if (visible.Y_Max != old.Y_Max) source.Top += rounded((old.Y_Max - visible.Y_Max) * vs);
  fClippingRect = source;
  // Without this Draw would squeeze the whole picture into the smaller box.
  fClipped = true;
  const xy_type corners[2] = {visible.LeftBottom, visible.RightTop};
  Assign_Vertices(corners, 2);
  fBounds = visible;
  return true;
}

void TSCRaster::StartHandleDrag(TOVSurface& surface) { Start_Corner_Drag(surface); }

void TSCRaster::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  Corner_Drag(surface, x_incr, y_incr, VtxIndex);
}

void TSCRaster::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  if (Count() >= 2) Drag_Box_Corner(Vertices()[0], Vertices()[1], x_incr, y_incr, VtxIndex);
  End_Edit();
  Update(1.0);
}

bool TSCRaster::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Raster (Bitmap) Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Raster(*this, Layers)) return false;
  Update(1.0);
  return true;
}

void TSCRaster::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scBitmap: {
      TOVMemoryStream block("SCRaster", "LoadProperty");
      Reader.ReadMemoryStream(block);
      Set_Picture(Load_Graphic_From_Stream(block));
      break;
    }
    case scBorder:
      fBorder = Reader.ReadBoolean();
      break;
    case scClip:
      fClipped = Reader.ReadBoolean();
      break;
    case scColor:
      FTransparentColor = Reader.ReadInteger();
      break;
    case scLine:
      fBorderLtype = Reader.ReadLType();
      break;
    case scName:
      fFilename = Reader.ReadString();
      break;
    case scOpaque:
      FOpacity = static_cast<std::uint8_t>(Reader.ReadInteger());
      break;
    case scRectangle:
      fClippingRect = Reader.ReadRectangle();
      break;
    case scStretch:
      fStretch = Reader.ReadBoolean();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCRaster::Save(TOVWriter& Writer) {
  // The picture and vertex tests come before the base's Save, so an item that fails them puts
  // nothing in the file.
  if (!raster || raster->Empty() || Empty() || !TSCBase::Save(Writer)) return false;
  Writer.SaveString(scName, fFilename);
  Writer.SaveBoolean(scClip, fClipped);
  // The rectangle precedes the bitmap, so a reader taking properties in this order has it set
  // before Set_Picture tests Left.
  Writer.SaveRectangle(fClippingRect, scRectangle);
  Writer.SaveBoolean(scBorder, fBorder);
  Writer.SaveLType(scLine, fBorderLtype);
  Writer.SaveBoolean(scStretch, fStretch);
  const std::string png = Png_Bytes(*raster);
  Writer.SaveBlock(scBitmap, png.data(), static_cast<std::int64_t>(png.size()));
  Writer.SaveInteger(scOpaque, FOpacity);
  Writer.SaveInteger(scColor, FTransparentColor);
  return true;
}

void TSCRaster::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCRaster";
  fClipped = store.ReadBool(section, "Clipped", false);
  // With Left at the fallback 0 the rectangle counts as set, and Set_Picture no longer replaces it
  // by the whole picture.
  fClippingRect.Left = store.ReadInteger(section, "ClippingRect.Left", 0);
  fClippingRect.Top = store.ReadInteger(section, "ClippingRect.Top", 0);
  fClippingRect.Right = store.ReadInteger(section, "ClippingRect.Right", 100);
  fClippingRect.Bottom = store.ReadInteger(section, "ClippingRect.Bottom", 100);
  fBorder = store.ReadBool(section, "Border", true);
  fBorderLtype.SetLine(store.ReadString(section, "BorderLType", LType{}.AsString()));
  fStretch = store.ReadBool(section, "Stretch", true);
}

void TSCRaster::SetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCRaster";
  store.WriteBool(section, "Clipped", fClipped);
  store.WriteInteger(section, "ClippingRect.Left", fClippingRect.Left);
  store.WriteInteger(section, "ClippingRect.Top", fClippingRect.Top);
  store.WriteInteger(section, "ClippingRect.Right", fClippingRect.Right);
  store.WriteInteger(section, "ClippingRect.Bottom", fClippingRect.Bottom);
  store.WriteBool(section, "Border", fBorder);
  store.WriteString(section, "BorderLType", fBorderLtype.AsString());
  store.WriteBool(section, "Stretch", fStretch);
}
