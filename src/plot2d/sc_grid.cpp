/*
 * Draws a grid of straight lines across a box and keeps its settings in the plot file and in the
 * user's defaults. Draw asks Spacings for four distances, either the stored ones or ones derived
 * from the box, and Grid_Positions turns each distance into the coordinates of its lines. Each of
 * the four line families has its own switch, spacing and line type. The stored spacings are
 * lengths in plot units, so they are converted together with the coordinates.
 */
#include "plot2d/sc_grid.h"

#include <cmath>

#include "core/ranges.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

// A family that would need more lines than any page has pixels cannot be
// meant (a spacing typed far too small): it is left out like a spacing of 0.
std::vector<double> Grid_Positions(double low, double high, double spacing) {
  std::vector<double> positions;
  // Written as negated comparisons so that a NaN spacing or bound also ends here with no lines.
  if (!(spacing > 0) || !(high >= low)) return positions;
  // Checked before the loops, so that a tiny spacing costs neither time nor memory: a width of 100
  // at a spacing of 0.00001 would be ten million lines.
  if ((high - low) / spacing > 1E6) return positions;
  // Truncation rounds towards 0, and the division may be off by a rounding error, so the two loops
  // after it move k to the first multiple not below low. For low = -7 and a spacing of 5, k starts
  // at -1, steps to -2 (-10) and back to -1 (-5). With high = 12 the result is -5, 0, 5, 10.
  double k = std::trunc(low / spacing);
  while (k * spacing > low) k -= 1;
  while (k * spacing < low) k += 1;
  // Each position is multiplied out afresh instead of adding the spacing to the last one, so
  // rounding errors do not build up along the grid.
  for (; k * spacing <= high; k += 1) positions.push_back(k * spacing);
  return positions;
}

void TSCGrid::Spacings(double& x_minor, double& x_major, double& y_minor, double& y_major) const {
  // Works on local results of the caller and leaves the stored spacings alone, so they apply again
  // once automatic intervals are switched off. The x and y intervals are derived separately, so
  // the meshes need not be square.
  if (fAutoIntervals) {
    Nice_Contour_Interval(50, x_minor, x_major, fBounds.X_Min, fBounds.X_Max);
    Nice_Contour_Interval(50, y_minor, y_major, fBounds.Y_Min, fBounds.Y_Max);
  } else {
    x_minor = fXMinorSpace;
    x_major = fXMajorSpace;
    y_minor = fYMinorSpace;
    y_major = fYMajorSpace;
  }
}

void TSCGrid::Draw(TOVSurface& surface) {
  if (Empty() || surface.GISPlot) return;
  double x_minor = 0, x_major = 0, y_minor = 0, y_major = 0;
  Spacings(x_minor, x_major, y_minor, y_major);
  const Rectangle_Type& b = fBounds;
  // Both helpers draw nothing for a spacing of 0 or less, because Grid_Positions then returns an
  // empty list. The lines run over the full box from edge to edge.
  auto vertical = [&](double spacing, const LType& line) {
    for (double x : Grid_Positions(b.X_Min, b.X_Max, spacing)) {
      const xy_type points[2] = {{x, b.Y_Max}, {x, b.Y_Min}};
      surface.plot_line(fLayer, 2, points, line, 0);
    }
  };
  auto horizontal = [&](double spacing, const LType& line) {
    for (double y : Grid_Positions(b.Y_Min, b.Y_Max, spacing)) {
      const xy_type points[2] = {{b.X_Min, y}, {b.X_Max, y}};
      surface.plot_line(fLayer, 2, points, line, 0);
    }
  };
  // Vertical lines are spaced along x and horizontal lines along y, so the x spacings go with the
  // Vert switches and the y spacings with the Horz ones.
  if (fPlotMinorVert) vertical(x_minor, fMinorVert);
  if (fPlotMajorVert) vertical(x_major, fMajorVert);
  if (fPlotMinorHorz) horizontal(y_minor, fMinorHorz);
  if (fPlotMajorHorz) horizontal(y_major, fMajorHorz);
}

// The base class converts the item's coordinates. The spacings are distances and not positions, so
// they go through the width and height conversions; without this the converted box would be ruled
// with the old distances. They are converted even when automatic intervals are on.
void TSCGrid::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertWidth(fXMinorSpace);
  Converter.ConvertWidth(fXMajorSpace);
  Converter.ConvertHeight(fYMinorSpace);
  Converter.ConvertHeight(fYMajorSpace);
}

bool TSCGrid::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Grid Attributes\" dialog");
  // False without dialogs or when the edit is not accepted; Update is called only after an
  // accepted edit.
  if (!dialogs || !dialogs->Edit_Grid(*this, Layers)) return false;
  Update(1.0);
  return true;
}

// The tag names do not follow the fields' names; this pairing is the file format.
void TSCGrid::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    // The four Min and Max tags carry spacings here, Min the minor and Max the major one, and not
    // the limits of the box.
    case scXMin:
      fXMinorSpace = Reader.ReadFloat();
      break;
    case scXMax:
      fXMajorSpace = Reader.ReadFloat();
      break;
    case scYMin:
      fYMinorSpace = Reader.ReadFloat();
      break;
    case scYMax:
      fYMajorSpace = Reader.ReadFloat();
      break;
    case scHorzMinor:
      fPlotMinorHorz = Reader.ReadBoolean();
      break;
    case scHorzMajor:
      fPlotMajorHorz = Reader.ReadBoolean();
      break;
    case scVertMinor:
      fPlotMinorVert = Reader.ReadBoolean();
      break;
    case scVertMajor:
      fPlotMajorVert = Reader.ReadBoolean();
      break;
    // The X tags carry the line types of the horizontal families and the Y tags those of the
    // vertical ones. Save pairs them the same way, and changing one side alone would swap the line
    // types on reading.
    case scXMinor:
      fMinorHorz = Reader.ReadLType();
      break;
    case scXMajor:
      fMajorHorz = Reader.ReadLType();
      break;
    case scYMinor:
      fMinorVert = Reader.ReadLType();
      break;
    case scYMajor:
      fMajorVert = Reader.ReadLType();
      break;
    case scAuto:
      fAutoIntervals = Reader.ReadBoolean();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCGrid::Save(TOVWriter& Writer) {
  // A false from the base class means that the item is not written, so its own tags must not
  // follow.
  if (!TSCBase::Save(Writer)) return false;
  Writer.SaveReal(scXMin, fXMinorSpace);
  Writer.SaveReal(scXMax, fXMajorSpace);
  Writer.SaveReal(scYMin, fYMinorSpace);
  Writer.SaveReal(scYMax, fYMajorSpace);
  Writer.SaveBoolean(scHorzMinor, fPlotMinorHorz);
  Writer.SaveBoolean(scHorzMajor, fPlotMajorHorz);
  Writer.SaveBoolean(scVertMinor, fPlotMinorVert);
  Writer.SaveBoolean(scVertMajor, fPlotMajorVert);
  Writer.SaveLType(scXMinor, fMinorHorz);
  Writer.SaveLType(scXMajor, fMajorHorz);
  Writer.SaveLType(scYMinor, fMinorVert);
  Writer.SaveLType(scYMajor, fMajorVert);
  Writer.SaveBoolean(scAuto, fAutoIntervals);
  return true;
}

namespace {

const char* const Grid_Section = "TSCGrid";

}  // namespace

void TSCGrid::GetDefaults(TCustomDefaults& store) {
  fPlotMajorHorz = store.ReadBool(Grid_Section, "PlotMajorHorz", true);
  fPlotMinorHorz = store.ReadBool(Grid_Section, "PlotMinorHorz", true);
  fPlotMajorVert = store.ReadBool(Grid_Section, "PlotMajorVert", true);
  fPlotMinorVert = store.ReadBool(Grid_Section, "PlotMinorVert", true);
  // Fallbacks for a store without line types: the default line for minor families and a solid
  // black line of width 2 for major ones.
  const std::string thin = LType{}.AsString(), thick = Make_LType(clBlack, 2, psSolid).AsString();
  fMinorHorz.SetLine(store.ReadString(Grid_Section, "MinorHorz", thin));
  fMajorHorz.SetLine(store.ReadString(Grid_Section, "MajorHorz", thick));
  fMinorVert.SetLine(store.ReadString(Grid_Section, "MinorVert", thin));
  fMajorVert.SetLine(store.ReadString(Grid_Section, "MajorVert", thick));
  // The four spacings have no keys in the store, so they keep the values they had before the call.
  fAutoIntervals = store.ReadBool(Grid_Section, "AutoIntervals", true);
}

void TSCGrid::SetDefaults(TCustomDefaults& store) {
  store.WriteBool(Grid_Section, "PlotMajorHorz", fPlotMajorHorz);
  store.WriteBool(Grid_Section, "PlotMinorHorz", fPlotMinorHorz);
  store.WriteBool(Grid_Section, "PlotMajorVert", fPlotMajorVert);
  store.WriteBool(Grid_Section, "PlotMinorVert", fPlotMinorVert);
  store.WriteString(Grid_Section, "MinorHorz", fMinorHorz.AsString());
  store.WriteString(Grid_Section, "MajorHorz", fMajorHorz.AsString());
  store.WriteString(Grid_Section, "MinorVert", fMinorVert.AsString());
  store.WriteString(Grid_Section, "MajorVert", fMajorVert.AsString());
  store.WriteBool(Grid_Section, "AutoIntervals", true);
}
