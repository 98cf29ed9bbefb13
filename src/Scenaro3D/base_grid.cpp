/*
 * Holds a lattice of node values and derives from it the node colours, the statistics report, the
 * exported grid file and the cutouts. SizeLattice gives the value and colour arrays one shape. For
 * schemes that look colours up, LoadColorTable has to run before UpdateGridColors, which writes a
 * colour for each node into Colors; UpdateRGBColors does the same for values that are packed
 * colours. Opacity and the value filter are applied in two places that must agree: node alphas in
 * Colors, and VertexAlpha for triangle lists. Tree items own the cutouts, so the grid and its
 * cutouts hold only plain pointers to each other.
 */
#include "Scenaro3D/base_grid.h"

#include <algorithm>
#include <cmath>

#include "core/format_text.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "plot2d/gconvert.h"

namespace {

TModelReportFace model_report_face = nullptr;
// The initializer registers the slot during static initialisation. The lambda reads the pointer
// when called, so a face installed later is still seen.
[[maybe_unused]] const bool model_report_slot =
    Register_Window_Slot("Model_Report_Window", [] { return model_report_face != nullptr; });

// A packed colour from a node value of the continuous scheme; values that
// do not fit an integer give black rather than undefined conversions.
TColor base_grid_packed_value(double v) {
  const double r = std::nearbyint(v);
  // The limit lies just below 2^63 (about 9.223E18), so the cast to a 64-bit integer is defined.
  // The finite test also catches NaN, which would pass the comparison.
  if (!std::isfinite(r) || std::fabs(r) > 9.2E18) return 0;
  return static_cast<TColor>(static_cast<std::int64_t>(r) & 0xFFFFFFFF);
}

}  // namespace

void Set_Model_Report_Face(TModelReportFace face) { model_report_face = face; }

void Show_Model_Report(const std::string& title, const std::vector<std::string>& lines, T3DBaseGrid* grid) {
  if (model_report_face) {
    model_report_face(title, lines, grid);
    return;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Report_Run_Information("Statistics - " + title + "\n" + text);
}

// Discards the old values. A negative count becomes 0, and one zero count empties the whole
// lattice.
void TNxMxLArray::SetSize(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
  m_nx = std::max(nx, 0);
  m_ny = std::max(ny, 0);
  m_nz = std::max(nz, 0);
  // The factors are widened before multiplying, because 2000 x 2000 x 1000 nodes would already
  // overflow a 32-bit product.
  m_values.assign(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny) * static_cast<std::size_t>(m_nz),
                  0.0);
}

// Only the y and z counts are kept, since index() needs no x count. Nodes start with alpha 0,
// invisible until they are coloured.
bool TNxMxLColor::SetSize(std::int32_t ix, std::int32_t iy, std::int32_t iz) {
  const std::size_t n = static_cast<std::size_t>(std::max(ix, 0)) * static_cast<std::size_t>(std::max(iy, 0)) *
                        static_cast<std::size_t>(std::max(iz, 0));
  m_ny = std::max(iy, 0);
  m_nz = std::max(iz, 0);
  red.assign(n, 0);
  green.assign(n, 0);
  blue.assign(n, 0);
  alpha.assign(n, 0);
  return true;
}

void TNxMxLColor::SetColor(std::int32_t ix, std::int32_t iy, std::int32_t iz, const T3DColor& Value) {
  const std::size_t i = index(ix, iy, iz);
  const auto channel = [](float c) {
    // Clamping comes before the cast, so 1.2 (306) is stored as 255 and a negative channel as 0
    // instead of wrapping round.
    return static_cast<std::uint16_t>(std::clamp(std::nearbyint(static_cast<double>(c) * 255.0), 0.0, 255.0));
  };
  red[i] = channel(Value.red);
  green[i] = channel(Value.green);
  blue[i] = channel(Value.blue);
  alpha[i] = channel(Value.alpha);
}

T3DColor TNxMxLColor::GetColor(std::int32_t ix, std::int32_t iy, std::int32_t iz) const {
  const std::size_t i = index(ix, iy, iz);
  return {red[i] / 255.0f, green[i] / 255.0f, blue[i] / 255.0f, alpha[i] / 255.0f};
}

T3DBaseGrid::T3DBaseGrid(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {
  FillColor = {0, 0, 0, 1};
  MidColor = {0, 0, 0, 1};
  MinColor = {1, 0, 0, 1};
  MaxColor = {1, 0, 1, 1};
  if (ParentFrame && ParentFrame->XY_Units == XY_DD) TriCutoff *= 1E11;
}

T3DBaseGrid::~T3DBaseGrid() {
  // The cutouts belong to their tree items; they must not call back into a
  // grid that is gone.
  for (std::int32_t i = 0; i < Cutouts.Count(); ++i)
    if (Cutouts.Items(i)->ModelParent == this) Cutouts.Items(i)->ModelParent = nullptr;
}

// A pass other than dmOpaque counts as the transparent one, so the object is drawn in one kind of
// pass only. A filter moves it there even at opacity 1, because filtered nodes have alpha 0.
bool T3DBaseGrid::SkipInPass(TScenePass pass) const {
  const bool transparent = Filter || FTransparency < 1;
  return pass == dmOpaque ? transparent : !transparent;
}

void T3DBaseGrid::SetTransparency(double value) {
  if (value == FTransparency) return;
  T3DBase::SetTransparency(value);
  // The opacity is baked into the stored node alphas, so a change shows only after recolouring.
  if (!Model->Empty()) UpdateGridColors();
}

// A descendant with any other key gets VERTGRID unless it overrides this.
const char* T3DBaseGrid::ElementName() const {
  switch (Key) {
    case tdElevGrid: return "ELEVGRID";
    case tdFlatGrid: return "FLATGRID";
    default: return "VERTGRID";
  }
}

void T3DBaseGrid::LoadColorTable() {
  // The two hot and cold schemes are presets: they set the end colours and turn ColorType into
  // gcMinMax for good, so a later call takes the plain gcMinMax path.
  if (ColorType == gcCold2Hot || ColorType == gcHot2Cold) {
    // Without an interval the range is cut into 64 steps: 0 to 128 gives an interval of 2.
    if (ValueInterval <= 0) ValueInterval = std::fabs(gmax - gmin) / 64;
    if (ColorType == gcCold2Hot) {
      MinColor = {1, 0, 1, 1};
      MaxColor = {1, 0, 0, 1};
    } else {
      MaxColor = {1, 0, 1, 1};
      MinColor = {1, 0, 0, 1};
    }
    ColorType = gcMinMax;
    Cycles = 1;
  }
  // Snapping works on copies, so the display range gmin to gmax stays as it was.
  double low = gmin, high = gmax;
  if (ValueInterval > 0) Snap_Range_To_Step(low, high, ValueInterval);
  switch (ColorType) {
    case gcSolid:
    case gcColorTable:
    case gcMinMax:
    case gcMinMidMax:
    case gcLogical:
      ColorTable.Build(low, high, ColorType, ValueInterval, FillColor, MinColor, MidColor, MaxColor, Cycles,
                       ColorTabName, true);
      break;
    case gcLithTable:
    case gcStratTable: {
      // The search works on a copy, which leaves ColorTabName unchanged.
      std::string name = ColorTabName;
      if (LocateDataFile(name, "*.tab")) ColorTable.LoadFromFile(name, ColorType);
      break;
    }
    case gcLithology:
    case gcStratigraphy:
    case gcHydroStratigraphy:
    case gcWellConstruction:
    case gcAquifer: {
      if (!ParentFrame) break;
      const TPatternTableList& table = ColorType == gcLithology           ? ParentFrame->LithologyTable
                                       : ColorType == gcStratigraphy      ? ParentFrame->StratigraphyTable
                                       : ColorType == gcHydroStratigraphy ? ParentFrame->HydroStratTable
                                       : ColorType == gcWellConstruction  ? ParentFrame->WellConstTable
                                                                          : ParentFrame->AquiferTable;
      ColorTable.LoadFromTable(table, ColorType);
      break;
    }
    default:
      break;
  }
  TableLoaded = ColorTable.Count() > 0;
}

// Alpha 0 from the table branch is also a signal: UpdateGridColors takes it to mean a hidden
// class.
T3DColor T3DBaseGrid::BaseNodeColor(double v) const {
  switch (ColorType) {
    case gcSolid:
    case gcAquifer:
      return FillColor;
    case gcContinuous:
      return ColorToRGBAFloat(base_grid_packed_value(v));
    default: {
      const TColorEntry entry = ColorTable.GetColorEntry(ColorTable.Index(v));
      T3DColor colour = entry.Color;
      // A filtered class is one whose values are not drawn.
      if (entry.Filtered) colour.alpha = 0;
      return colour;
    }
  }
}

void T3DBaseGrid::UpdateGridColors() {
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return;
  if (Colors.red.size() != static_cast<std::size_t>(values.XCount()) * values.YCount() * values.ZCount())
    Colors.SetSize(values.XCount(), values.YCount(), values.ZCount());
  const float t = static_cast<float>(FTransparency);
  // Relies on the enumerators from gcLithTable to gcWellConstruction staying contiguous.
  const bool class_table = ColorType >= gcLithTable && ColorType <= gcWellConstruction;
  const float min_filter = static_cast<float>(MinFilter), max_filter = static_cast<float>(MaxFilter);
  for (std::int32_t x = 0; x < values.XCount(); ++x)
    for (std::int32_t y = 0; y < values.YCount(); ++y)
      for (std::int32_t z = 0; z < values.ZCount(); ++z) {
        const double v = values(x, y, z);
        T3DColor colour = BaseNodeColor(v);
        // A value of a filtered class, or of none, stays hidden whatever the
        // opacity.
        const bool hidden_class = colour.alpha == 0 && ColorType != gcContinuous;
        // A colour table entry keeps its own alpha as a factor: 0.5 at opacity 0.4 gives 0.2.
        // Other schemes simply take 0.4.
        if (t < 1) colour.alpha = ColorType == gcColorTable ? colour.alpha * t : t;
        // Needed because the line above may have replaced the 0 of a hidden class with the
        // opacity.
        if (hidden_class) colour.alpha = 0;
        if (!Filter) {
          if (Is_No_Data(v)) colour.alpha = 0;
        } else if (!class_table) {
          if (v < MinFilter || v > MaxFilter) colour.alpha = 0;
        } else {
          // Class values are compared as singles so that a class value equal
          // to a filter bound stays visible.
          const float f = static_cast<float>(v);
          // The tolerance is absolute. Near class 5 neighbouring singles are about 4.8E-7 apart,
          // so there it amounts to equality.
          const bool kept = std::fabs(f - min_filter) <= 1E-7f || std::fabs(f - max_filter) <= 1E-7f ||
                            (f > min_filter && f < max_filter);
          if (!kept) colour.alpha = 0;
        }
        Colors.SetColor(x, y, z, colour);
      }
}

void T3DBaseGrid::UpdateRGBColors(bool ColorFilter, const T3DColor& SelectColor, bool Include,
                                  std::int32_t ToleranceRange) {
  const TNxMxLArray& values = *Model;
  if (values.Empty()) return;
  Colors.SetSize(values.XCount(), values.YCount(), values.ZCount());
  // ToleranceRange percent of 422, the largest colour distance rounded up.
  const double tolerance = ToleranceRange * 422.0 / 100.0;
  for (std::int32_t x = 0; x < values.XCount(); ++x)
    for (std::int32_t y = 0; y < values.YCount(); ++y)
      for (std::int32_t z = 0; z < values.ZCount(); ++z) {
        const double v = values(x, y, z);
        T3DColor colour{0, 0, 0, 0};
        if (!Is_No_Data(v)) {
          colour = ColorToRGBAFloat(base_grid_packed_value(v));
          if (FTransparency < 1) colour.alpha = static_cast<float>(FTransparency);
          if (ColorFilter) {
            const double d = RGBAFloatDistance(colour, SelectColor);
            // With ToleranceRange 10 the tolerance is 42.2: Include hides a node at distance 50
            // and keeps one at 30, and without Include it is the reverse. A node exactly at the
            // tolerance stays either way.
            if (Include ? d > tolerance : d < tolerance) colour.alpha = 0;
          }
        }
        Colors.SetColor(x, y, z, colour);
      }
}

float T3DBaseGrid::VertexAlpha(double v) const {
  const float t = static_cast<float>(FTransparency);
  if (t > 0 && Filter && (v < MinFilter || v > MaxFilter)) return 0;
  return t;
}

bool T3DBaseGrid::TriangleAlphas(const TTriDouble& tri, float& a0, float& a1, float& a2) const {
  a0 = VertexAlpha(tri.v0);
  a1 = VertexAlpha(tri.v1);
  a2 = VertexAlpha(tri.v2);
  // One visible vertex is enough to keep a triangle: alphas 1, 0, 0 pass. At opacity 0.003 the sum
  // is at most 0.009, so the triangle is skipped.
  return std::fabs(a0 + a1 + a2) > 0.01f;
}

void T3DBaseGrid::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  Text.push_back("Minimum X = " + Format_Text("%.*f", dec, xmin));
  Text.push_back("Maximum X = " + Format_Text("%.*f", dec, xmax));
  Text.push_back("X Nodes = " + std::to_string(xnodes));
  Text.push_back("");
  Text.push_back("Minimum Y = " + Format_Text("%.*f", dec, ymin));
  Text.push_back("Maximum Y = " + Format_Text("%.*f", dec, ymax));
  Text.push_back("Y Nodes = " + std::to_string(ynodes));
  Text.push_back("");
}

void T3DBaseGrid::ModelReport() {
  std::vector<std::string> lines;
  PrepareReport(lines, Decimals_For_Range_Width(9, gmin, gmax));
  Show_Model_Report(File_Name_Only(ModelName), lines, this);
}

void T3DBaseGrid::ExportGrid(const std::string& fn) {
  // The destructor closes the progress display on every way out, including the exception thrown
  // when saving fails.
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  TGrd grid;
  blok_type lattice{};
  lattice.x_min = xmin;
  lattice.x_spacing = xspacing;
  lattice.x_nodes = xnodes;
  lattice.x_max = xmin + (xnodes - 1) * xspacing;
  lattice.y_min = ymin;
  lattice.y_spacing = yspacing;
  lattice.y_nodes = ynodes;
  lattice.y_max = ymin + (ynodes - 1) * yspacing;
  grid.AllocateNewGrid(lattice);
  const TNxMxLArray& values = *Model;
  // Both limits are needed: the node counts bound the new grid, the array counts bound the values
  // that can be read.
  for (std::int32_t ix = 0; ix < xnodes && ix < values.XCount(); ++ix)
    for (std::int32_t iy = 0; iy < ynodes && iy < values.YCount(); ++iy) grid.Save_Node(ix, iy, values(ix, iy, 0));
  if (!grid.Save(fn)) throw EOvError("Unable to save grid " + fn);
}

// Only the two extreme corners are converted and the spacing is derived again from them, so the
// last node still falls on xmax. With 11 nodes, 0 to 100 converted to 0 to 30.48 gives a spacing
// of 3.048. An axis with one node keeps its spacing, which avoids dividing by zero.
void T3DBaseGrid::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  Converter.ConvertXYZ(xmin, ymin, zmin);
  Converter.ConvertXYZ(xmax, ymax, zmax);
  if (xnodes > 1) xspacing = (xmax - xmin) / (xnodes - 1);
  if (ynodes > 1) yspacing = (ymax - ymin) / (ynodes - 1);
  if (znodes > 1) zspacing = (zmax - zmin) / (znodes - 1);
}

// The tree item is made first because the cutout is constructed with it; if a later step throws,
// the item is removed again. A lattice of 40 x 20 x 8 nodes gives bounds x 0 to 10, y 0 to 5 and z
// 2 to 7.
bool T3DBaseGrid::AddCutout() {
  if (!FParent) return false;
  TSceneTreeItem* item = FParent->AddChild("Cutout");
  SetTreeItemCheckBox(*item, true);
  item->Selected = true;
  try {
    auto cutout = std::make_unique<T3DCutout>(tdCutout, "", item);
    cutout->ModelParent = this;
    TCutout& c = cutout->Cutout();
    c.Quadrant = 0;
    c.Level = 0;
    c.xmin = 0;
    c.ymin = 0;
    c.xmax = xnodes / 4;
    c.ymax = ynodes / 4;
    // From a quarter of the way up to the top level: the bounds are node
    // indices, inclusive, as the editor and the copied record hold them.
    c.zmin = znodes / 4;
    c.zmax = std::max(znodes - 1, 0);
    cutout->ID = "Cutout";
    // The list takes the plain pointer before the move below, which hands ownership to the item
    // and leaves the local pointer null.
    Cutouts.Add(cutout.get());
    item->SetData(std::move(cutout));
  } catch (const std::exception&) {
    FParent->DeleteChild(item);
    return false;
  }
  return true;
}

bool T3DBaseGrid::AddCutout(const TCutout& cut) {
  if (!AddCutout()) return false;
  // The cutout just added is expected at the end of the list.
  TCutout& c = Cutouts.Items(Cutouts.Count() - 1)->Cutout();
  c.Quadrant = cut.Quadrant;
  c.Level = cut.Level;
  // A cutout from a larger lattice is cut back to the last node index: xmax 50 with 40 nodes
  // becomes 39.
  c.xmin = std::min(cut.xmin, xnodes - 1);
  c.xmax = std::min(cut.xmax, xnodes - 1);
  c.ymin = std::min(cut.ymin, ynodes - 1);
  c.ymax = std::min(cut.ymax, ynodes - 1);
  c.zmin = std::min(cut.zmin, znodes - 1);
  c.zmax = std::min(cut.zmax, znodes - 1);
  return true;
}

void T3DBaseGrid::DeleteCutout(T3DCutout* Cut) {
  Cutouts.Remove(Cut);
  // The cutout lives on with its tree item, so its link to a grid that no longer lists it is
  // cleared.
  if (Cut) Cut->ModelParent = nullptr;
  UpdateGridColors();
}

void T3DBaseGrid::OutlineBox(double box[6], bool& flat) const {
  box[0] = xmin;
  box[1] = xmax;
  box[2] = ymin;
  box[3] = ymax;
  box[4] = zmin;
  box[5] = zmax;
  flat = znodes <= 1;
}

// Wipes values and colours together, so the values must be filled and the nodes recoloured
// afterwards.
void T3DBaseGrid::SizeLattice() {
  Model->SetSize(xnodes, ynodes, znodes);
  Colors.SetSize(xnodes, ynodes, znodes);
}

// The flat and elevation grids supply their own appender and splitter.
void T3DBaseGrid::AppendTriangle(std::int32_t, double, double, double, double, double, double, double, double,
                                 double) {}
// An empty body, unlike a pure virtual, lets descendants without a triangle list leave it
// undefined.
void T3DBaseGrid::SplitTriangle(double, double, double, double, double, double, double, double, double) {}
