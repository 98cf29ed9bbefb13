/*
 * Draws, edits and stores a circle kept as one centre vertex and fRadius. Both fields feed the
 * cached fBounds, which Update rebuilds after a handle drag or an accepted dialog. During a drag,
 * only the rectangles in the shared edit feedback change; fRadius is set when the drag ends.
 * Properties pass through tagged reader and writer calls, while the style defaults use a separate
 * keyed store.
 */
#include "plot2d/sc_circle.h"

#include <cmath>

#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCCircle::Draw(TOVSurface& surface) {
  // Without this guard, Vertices()[0] would be read from an empty list.
  if (Empty()) return;
  surface.plot_circle(fLayer, Vertices()[0], fRadius, fFilled, fBackground, fBorder, fBorderStyle);
}

void TSCCircle::Update(double) {
  if (Count() == 0) {
    ResetBounds();
  } else {
    const xy_type& c = Vertices()[0];
    fBounds.X_Min = c.x - fRadius;
    fBounds.X_Max = c.x + fRadius;
    fBounds.Y_Min = c.y - fRadius;
    fBounds.Y_Max = c.y + fRadius;
  }
  UpdateHeaderXY();
}

bool TSCCircle::Clip(TClipOrv& Clipper) { return Count() > 0 && Clipper.inside_region(Vertices()[0]); }

void TSCCircle::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  // The base class knows nothing of the radius, so its width is converted here.
  Converter.ConvertWidth(fRadius);
}

void TSCCircle::StartHandleDrag(TOVSurface& surface) {
  TEditFeedback& edit = Edit();
  edit.localRect = Device_Bounds(surface);
  // localRect stays as the starting rectangle for the whole drag; moveRect follows the pointer.
  edit.moveRect = edit.localRect;
  surface.Draw_Rubber_Ellipse(edit.moveRect);
}

namespace {

// Whether a drag of the corner handle by (dx, dy) moves it away from the
// circle's centre. Device offsets grow downward, plot offsets (start minus
// end) the other way round; the caller passes "left" and "up" accordingly.
bool Moves_Outward(std::int32_t handle, bool left, bool right, bool up, bool down) {
  // One matching direction is enough: handle 0 dragged 1 left and 9 down still counts as outward.
  switch (handle) {
    case 0:
      return left || up;
    case 1:
      return right || up;
    case 2:
      return right || down;
    case 3:
      return left || down;
    default:
      return false;
  }
}

}  // namespace

void TSCCircle::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  TEditFeedback& edit = Edit();
  // Passes the previous outline again before moveRect is replaced.
  surface.Draw_Rubber_Ellipse(edit.moveRect);
  std::int32_t d = (std::abs(x_incr) + std::abs(y_incr)) / 2;
  if (!Moves_Outward(VtxIndex, x_incr < 0, x_incr > 0, y_incr < 0, y_incr > 0)) d = -d;
  // Increments count from the start of the drag, not from the last call: handle 2 at (6, 4) gives
  // d = 5, so each side of localRect moves out by 5.
  TRect r = edit.localRect;
  r = TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
  // A strong inward drag would turn the rectangle inside out, so it stops at a 4 by 4 box around
  // the starting centre.
  if (r.Right - r.Left < 4) {
    const std::int32_t cx = (edit.localRect.Left + edit.localRect.Right) / 2;
    const std::int32_t cy = (edit.localRect.Top + edit.localRect.Bottom) / 2;
    r = TRect{cx - 2, cy - 2, cx + 2, cy + 2};
  }
  edit.moveRect = r;
  surface.Draw_Rubber_Ellipse(edit.moveRect);
}

void TSCCircle::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  const double d = (std::fabs(x_incr) + std::fabs(y_incr)) / 2;
  const bool outward = Moves_Outward(VtxIndex, x_incr > 0, x_incr < 0, y_incr < 0, y_incr > 0);
  const double radius = outward ? fRadius + d : fRadius - d;
  // fBounds still holds the size before the drag: radius 10 less d = 12 gives -2, so the new
  // radius is 20 / 10 = 2.
  fRadius = radius < 0 ? (fBounds.X_Max - fBounds.X_Min) / 10 : radius;
  End_Edit();
  Update(1.0);
}

bool TSCCircle::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Circle Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Circle(*this, Layers)) return false;
  Update(1.0);
  return true;
}

void TSCCircle::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scBorder:
      fBorder = Reader.ReadBoolean();
      break;
    case scFill:
      fFilled = Reader.ReadBoolean();
      break;
    case scLine:
      fBorderStyle = Reader.ReadLType();
      break;
    case scRadius:
      fRadius = Reader.ReadFloat();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCCircle::Save(TOVWriter& Writer) {
  // The count is tested first, so the base class writes nothing for an empty circle.
  if (Count() == 0 || !TSCBase::Save(Writer)) return false;
  Writer.SaveReal(scRadius, fRadius);
  Writer.SaveBoolean(scFill, fFilled);
  Writer.SaveBoolean(scBorder, fBorder);
  Writer.SaveLType(scLine, fBorderStyle);
  return true;
}

void TSCCircle::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCCircle";
  fFilled = store.ReadBool(section, "Filled", true);
  fBackground = store.ReadInteger(section, "Background", 16711680);
  fBorder = store.ReadBool(section, "Border", true);
  fBorderStyle.SetLine(store.ReadString(section, "BorderStyle", LType{}.AsString()));
}

void TSCCircle::SetDefaults(TCustomDefaults& store) {
  // Section and key names must match those in GetDefaults, or saved values are not found again.
  const std::string section = "TSCCircle";
  store.WriteBool(section, "Filled", fFilled);
  store.WriteInteger(section, "Background", fBackground);
  store.WriteBool(section, "Border", fBorder);
  store.WriteString(section, "BorderStyle", fBorderStyle.AsString());
}
