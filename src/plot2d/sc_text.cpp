/*
 * Draws, measures, resizes, loads and saves a text hung on a single anchor vertex. The bounds come
 * from the surface's text metrics and depend on font, size, angle, alignment and exaggeration, so
 * they are measured again after drawing, editing or a change of exaggeration. A handle drag moves
 * a rubber box first; only EndHandleDrag turns the movement into a new size and, where needed, a
 * new anchor.
 */
#include "plot2d/sc_text.h"

#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TScText::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  TSCBase::Init(ALayer, AParent);
  // The font follows the document when there is one; Arial serves a text without a parent.
  fFont_Name = AParent ? AParent->Font.name : std::string("Arial");
  VertExag = 1;
}

void TScText::Draw(TOVSurface& surface) {
  if (Empty()) return;
  surface.plot_text(fLayer, fText, fFont_Name, fFont_Style, Vertices()[0], fHAlign, fVAlign, fForeground, fSize, fAngle,
                    fOpaque, fBackground);
  // Measured again at the exaggeration just drawn with, so the bounds match the text on this
  // surface.
  Update(surface.VertExag);
}

void TScText::DrawSelect(TOVSurface& surface, bool VtxMode) {
  // VertExag remembers the exaggeration used for the last selection. Measuring is repeated only
  // when it has changed, and before the base class draws the selection from the bounds.
  if (std::fabs(surface.VertExag - VertExag) > 1E-7) {
    VertExag = surface.VertExag;
    Update(VertExag);
  }
  TSCBase::DrawSelect(surface, VtxMode);
}

// Without a document to measure with, the bounds shrink to the anchor.
void TScText::Update(double Vert_Exag) {
  if (Count() == 0) {
    ResetBounds();
    return;
  }
  const xy_type anchor = Vertices()[0];
  if (Parent && Parent->OVSurface) {
    fBounds =
        Parent->OVSurface->get_ov_text_metrics(fSize, fFont_Name, fAngle, fHAlign, fVAlign, fText, anchor, Vert_Exag);
  } else {
    fBounds.LeftBottom = anchor;
    fBounds.RightTop = anchor;
  }
}

// A text is kept or dropped whole by its anchor; one that reaches over the region's edge is not
// cut.
bool TScText::Clip(TClipOrv& Clipper) { return Count() > 0 && Clipper.inside_region(Vertices()[0]); }

void TScText::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertHeight(fSize);
}

void TScText::StartHandleDrag(TOVSurface& surface) {
  TEditFeedback& edit = Edit();
  edit.localRect = Device_Bounds(surface);
  edit.moveRect = edit.localRect;
  DrawRubberRect(surface, edit.moveRect);
}

// Handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left. A
// centred text grows on both sides; the rubber box is at least 8 pixels
// wide and high.
void TScText::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  TEditFeedback& edit = Edit();
  // The box is drawn at its old place before it moves and again at the new one, so moveRect must
  // always hold the rectangle drawn last.
  DrawRubberRect(surface, edit.moveRect);
  TRect r = edit.localRect;
  const bool left = VtxIndex == 0 || VtxIndex == 3, top = VtxIndex == 0 || VtxIndex == 1;
  if (left)
    r.Left += x_incr;
  else
    r.Right += x_incr;
  if (top)
    r.Top += y_incr;
  else
    r.Bottom += y_incr;
  // The side opposite the handle moves the other way by the same amount: the left side dragged by
  // -6 also moves the right side by +6, which keeps the centre.
  if (fHAlign == 1) {
    if (left)
      r.Right -= x_incr;
    else
      r.Left -= x_incr;
  }
  if (fVAlign == 1) {
    if (top)
      r.Bottom -= y_incr;
    else
      r.Top -= y_incr;
  }
  if (r.Right - r.Left < 8) {
    if (fHAlign == 1) {
      r.Left -= 4;
      r.Right += 4;
    } else if (left) {
      // The dragged side gives way and the opposite one stays, so the box does not slide when it
      // reaches its least width.
      r.Left = r.Right - 8;
    } else {
      r.Right = r.Left + 8;
    }
  }
  if (r.Bottom - r.Top < 8) {
    if (fVAlign == 1) {
      r.Top -= 4;
      r.Bottom += 4;
    } else if (top) {
      r.Top = r.Bottom - 8;
    } else {
      r.Bottom = r.Top + 8;
    }
  }
  edit.moveRect = r;
  DrawRubberRect(surface, edit.moveRect);
}

void TScText::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  const double W = fBounds.X_Max - fBounds.X_Min, H = fBounds.Y_Max - fBounds.Y_Min;
  const bool left = VtxIndex == 0 || VtxIndex == 3, top = VtxIndex == 0 || VtxIndex == 1;
  // Scale factors of the two directions, averaged because a text has only one size. With W = 40, H
  // = 10, handle 0, x_incr 10 and y_incr -5 they are 1.25 and 1.5, and a size of 8 becomes 11.
  const double horizontal = left ? (W + x_incr) / W : (W - x_incr) / W;
  const double vertical = top ? (H - y_incr) / H : (H + y_incr) / H;
  const double old_size = fSize;
  double size = fSize * (horizontal + vertical) / 2;
  // Dragging past the opposite side can give zero or less; the negated test catches NaN as well.
  // The text then keeps a twentieth of its size, 8 becoming 0.4, and stays visible to the lay-out.
  if (!(size > 0)) size = old_size * 0.05;
  Apply_Size(size);
  if (Count() > 0) {
    xy_type& anchor = Vertices()[0];
    // The anchor moves only if it lies on the dragged side; otherwise the text grows away from it.
    // A centred text keeps its anchor in that direction.
    if ((left && fHAlign == 0) || (!left && fHAlign == 2)) anchor.x -= x_incr;
    if ((top && fVAlign == 0) || (!top && fVAlign == 2)) anchor.y -= y_incr;
  }
  End_Edit();
  Update(1);
}

bool TScText::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("text options dialog");
  if (!dialogs || !dialogs->Edit_Text(*this, Layers)) return false;
  Update(1);
  return true;
}

void TScText::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scAngle:
      fAngle = Reader.ReadInteger();
      break;
    case scFontName:
      fFont_Name = Reader.ReadString();
      break;
    case scHAlign:
      fHAlign = Reader.ReadInteger();
      break;
    case scOpaque:
      fOpaque = Reader.ReadBoolean();
      break;
    case scSize:
      // Goes through Apply_Size, as the end of a drag does, and not straight into fSize.
      Apply_Size(Reader.ReadFloat());
      break;
    case scTitle:
      fText = Reader.ReadString();
      break;
    case scVAlign:
      fVAlign = Reader.ReadInteger();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TScText::Save(TOVWriter& Writer) {
  // An empty text is refused before the base class writes anything; the text's own properties
  // follow those of the base.
  if (Empty() || !TSCBase::Save(Writer)) return false;
  Writer.SaveInteger(scAngle, fAngle);
  Writer.SaveReal(scSize, fSize);
  Writer.SaveInteger(scHAlign, fHAlign);
  Writer.SaveInteger(scVAlign, fVAlign);
  Writer.SaveBoolean(scOpaque, fOpaque);
  Writer.SaveString(scTitle, fText);
  Writer.SaveString(scFontName, fFont_Name);
  return true;
}

// Size, style and the text itself are not among the defaults and keep what they hold. The keys
// must match those in SetDefaults.
void TScText::GetDefaults(TCustomDefaults& store) {
  fAngle = store.ReadInteger("TScText", "Angle", 90);
  fHAlign = store.ReadInteger("TScText", "HAlign", 0);
  fVAlign = store.ReadInteger("TScText", "VAlign", 0);
  fForeground = store.ReadInteger("TScText", "Foreground", 0);
  fOpaque = store.ReadBool("TScText", "Opaque", false);
  fBackground = store.ReadInteger("TScText", "Background", clWhite);
  fFont_Name = store.ReadString("TScText", "Font", Main_Window_Font_Name);
}

void TScText::SetDefaults(TCustomDefaults& store) {
  store.WriteInteger("TScText", "Angle", fAngle);
  store.WriteInteger("TScText", "HAlign", fHAlign);
  store.WriteInteger("TScText", "VAlign", fVAlign);
  store.WriteInteger("TScText", "Foreground", fForeground);
  store.WriteBool("TScText", "Opaque", fOpaque);
  store.WriteInteger("TScText", "Background", fBackground);
  store.WriteString("TScText", "Font", fFont_Name);
}
