/*
 * Draws, hit-tests, edits and stores an axis-parallel box with an outline and an optional colour
 * fill and pattern. The two fill switches decide both what Draw paints and how Hit answers: a
 * filled box is tested by the base class, an unfilled one by its sides alone. Corner drags and
 * accepted dialog edits both end in Update.
 */
#include "plot2d/sc_rectangle.h"

#include "core/plane_geometry.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCRectangle::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 2) return;
  const xy_type& p0 = Vertices()[0];
  const xy_type& p1 = Vertices()[1];
  if (fFillBG || fPlotPattern) {
    // The fills need the whole ring, so the two missing corners are built from the stored
    // diagonal, running lower left, upper left, upper right, lower right.
    const xy_type corners[4] = {p0, xy_type{p0.x, p1.y}, p1, xy_type{p1.x, p0.y}};
    // Colour goes down first, the pattern over it and the outline last, so that the fill does not
    // cover the other two.
    if (fFillBG) surface.plot_colorfill(fLayer, 4, corners, fBackground, FOpacity);
    if (fPlotPattern) surface.plot_patternfill(fLayer, 4, corners, fPattern, fBounds);
  }
  surface.plot_rectangle(fLayer, p0, p1, fLineType);
}

bool TSCRectangle::Hit(double x, double y) {
  if (fFillBG || fPlotPattern) return TSCBase::Hit(x, y);
  // The base's Hit is not reached on this path, so visibility is tested here.
  if (!fVisible) return false;
  const double h = Parent ? Parent->Hit_Distance : 0;
  const Rectangle_Type& b = fBounds;
  // A cheap rejection before the four side tests. On a box from 0 to 10 with h 0.5, the point
  // 10.3, 5 goes on to the sides and 11, 5 does not; the middle 5, 5 goes on too but lies near no
  // side, so it is no hit.
  if (x < b.X_Min - h || x > b.X_Max + h || y < b.Y_Min - h || y > b.Y_Max + h) return false;
  const xy_type p{x, y};
  const xy_type ll{b.X_Min, b.Y_Min}, ul{b.X_Min, b.Y_Max}, ur{b.X_Max, b.Y_Max}, lr{b.X_Max, b.Y_Min};
  return Point_Near_Line(ll, ul, p, h) || Point_Near_Line(ul, ur, p, h) || Point_Near_Line(ur, lr, p, h) ||
         Point_Near_Line(lr, ll, p, h);
}

void TSCRectangle::StartHandleDrag(TOVSurface& surface) { Start_Corner_Drag(surface); }

void TSCRectangle::HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex) {
  Corner_Drag(surface, x_incr, y_incr, VtxIndex);
}

void TSCRectangle::EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex) {
  if (Count() >= 2) Drag_Box_Corner(Vertices()[0], Vertices()[1], x_incr, y_incr, VtxIndex);
  End_Edit();
  Update(1.0);
}

bool TSCRectangle::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Rectangle Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Rectangle(*this, Layers)) return false;
  Update(1.0);
  return true;
}

void TSCRectangle::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scLine:
      fLineType = Reader.ReadLType();
      break;
    case scOpaque:
      // scOpaque carries the fill switch here and scOpacity the number, whereas a raster keeps its
      // opacity number under scOpaque.
      fFillBG = Reader.ReadBoolean();
      break;
    case scPlotPattern:
      fPlotPattern = Reader.ReadBoolean();
      break;
    case scPattern:
      fPattern = Reader.ReadPattern();
      break;
    case scOpacity:
      FOpacity = Reader.ReadInteger();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCRectangle::Save(TOVWriter& Writer) {
  // Count is tested first so that a box short of a corner writes nothing, not even the base's
  // properties.
  if (Count() < 2 || !TSCBase::Save(Writer)) return false;
  Writer.SaveLType(scLine, fLineType);
  Writer.SaveBoolean(scOpaque, fFillBG);
  Writer.SaveBoolean(scPlotPattern, fPlotPattern);
  Writer.SavePattern(fPattern, scPattern);
  Writer.SaveInteger(scOpacity, FOpacity);
  return true;
}

void TSCRectangle::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCRectangle";
  fLineType.SetLine(store.ReadString(section, "LineType", LType{}.AsString()));
  Text_To_Pattern_Rec(store.ReadString(section, "PatternType", "1/3.0/16777215/0/1"), fPattern);
  fFillBG = store.ReadBool(section, "FillBG", false);
  fBackground = store.ReadInteger(section, "FillBGColor", 16777215);
  fPlotPattern = store.ReadBool(section, "Pattern", false);
  FOpacity = store.ReadInteger(section, "Opacity", 100);
}

void TSCRectangle::SetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCRectangle";
  store.WriteString(section, "LineType", fLineType.AsString());
  store.WriteString(section, "PatternType", Pattern_Rec_To_Text(fPattern));
  store.WriteBool(section, "FillBG", fFillBG);
  store.WriteInteger(section, "FillBGColor", fBackground);
  store.WriteBool(section, "Pattern", fPlotPattern);
  store.WriteInteger(section, "Opacity", FOpacity);
}
