/*
 * Draws, measures, resizes, loads and saves a symbol whose cell is centred on a single vertex.
 * During a corner drag HandleDrag changes only the rubber box in the shared edit feedback;
 * EndHandleDrag then applies the movement to fWidth and fHeight and renews the bounds. The vertex
 * itself stays put throughout a resize.
 */
#include "plot2d/sc_symbol.h"

#include "plot2d/gconvert.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCSymbol::Draw(TOVSurface& surface) {
  if (Empty()) return;
  surface.plot_symbol(fLayer, Vertices()[0], fLine, fIndex, fWidth, fHeight, fAngle);
}

void TSCSymbol::Update(double Vert_Exag) {
  if (Count() == 0) {
    ResetBounds();
  } else {
    const xy_type& c = Vertices()[0];
    // An exaggeration of 0 counts as 1 to avoid dividing by it. A cell 8 high at an exaggeration
    // of 4 reaches 1 above and 1 below the centre. fAngle does not enter the bounds.
    const double ve = Vert_Exag != 0 ? Vert_Exag : 1;
    fBounds.X_Min = c.x - fWidth / 2;
    fBounds.X_Max = c.x + fWidth / 2;
    fBounds.Y_Min = c.y - fHeight / 2 / ve;
    fBounds.Y_Max = c.y + fHeight / 2 / ve;
  }
  UpdateHeaderXY();
}

void TSCSymbol::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertHeight(fHeight);
  Converter.ConvertWidth(fWidth);
}

void TSCSymbol::StartHandleDrag(TOVSurface& surface) { Start_Corner_Drag(surface); }

// The dragged corner follows the mouse and the opposite one mirrors it, so
// the cell stays centred; no side gets shorter than 4 pixels.
void TSCSymbol::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  TEditFeedback& edit = Edit();
  DrawRubberRect(surface, edit.moveRect);
  // Starts from the box as it was when the drag began, so the increments are totals since then and
  // not steps since the last call.
  TRect r = edit.localRect;
  // Corners 0 and 3 are on the left, 0 and 1 at the top. Corner 2 with x_incr 5 gives dx = -5,
  // which moves the left side 5 outward and the right side 5 outward too.
  const std::int32_t dx = VtxIndex == 0 || VtxIndex == 3 ? x_incr : -x_incr;
  const std::int32_t dy = VtxIndex == 0 || VtxIndex == 1 ? y_incr : -y_incr;
  r = TRect{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  const std::int32_t cx = (edit.localRect.Left + edit.localRect.Right) / 2;
  const std::int32_t cy = (edit.localRect.Top + edit.localRect.Bottom) / 2;
  if (r.Right - r.Left < 4) {
    r.Left = cx - 2;
    r.Right = cx + 2;
  }
  if (r.Bottom - r.Top < 4) {
    r.Top = cy - 2;
    r.Bottom = cy + 2;
  }
  edit.moveRect = r;
  DrawRubberRect(surface, edit.moveRect);
}

void TSCSymbol::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  // The signs suit increments that run against the movement: for corner 0 dragged outward, x_incr
  // 3 and y_incr -2 turn a 10 by 10 cell into 13 by 12.
  switch (VtxIndex) {
    case 0:
      fWidth += x_incr;
      fHeight -= y_incr;
      break;
    case 1:
      fWidth -= x_incr;
      fHeight -= y_incr;
      break;
    case 2:
      fWidth -= x_incr;
      fHeight += y_incr;
      break;
    default:
      fWidth += x_incr;
      fHeight += y_incr;
  }
  End_Edit();
  Update(1.0);
}

bool TSCSymbol::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Symbol Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Symbol(*this, Layers)) return false;
  Update(1.0);
  return true;
}

void TSCSymbol::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scAngle:
      fAngle = Reader.ReadFloat();
      break;
    case scHeight:
      fHeight = Reader.ReadFloat();
      break;
    case scIndex:
      fIndex = static_cast<std::uint16_t>(Reader.ReadInteger());
      break;
    case scLine:
      fLine = Reader.ReadLType();
      break;
    case scWidth:
      fWidth = Reader.ReadFloat();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCSymbol::Save(TOVWriter& Writer) {
  // The vertex count is tested before the base class writes, so a symbol without a centre leaves
  // no partial record.
  if (Count() == 0 || !TSCBase::Save(Writer)) return false;
  Writer.SaveInteger(scIndex, fIndex);
  Writer.SaveLType(scLine, fLine);
  Writer.SaveReal(scHeight, fHeight);
  Writer.SaveReal(scWidth, fWidth);
  Writer.SaveReal(scAngle, fAngle);
  return true;
}

// Width and height are neither read here nor stored by SetDefaults; they keep what they hold.
void TSCSymbol::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCSymbol";
  fLine.SetLine(store.ReadString(section, "Line", LType{}.AsString()));
  fIndex = static_cast<std::uint16_t>(store.ReadInteger(section, "Index", 1));
  fAngle = store.ReadFloat(section, "Angle", 0);
}

void TSCSymbol::SetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCSymbol";
  store.WriteString(section, "Line", fLine.AsString());
  store.WriteInteger(section, "Index", fIndex);
  store.WriteFloat(section, "Angle", fAngle);
}
