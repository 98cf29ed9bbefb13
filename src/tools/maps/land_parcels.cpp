/*
 * Turns datasheet rows into land parcels and draws them, measures them or writes their corners
 * back. Each tool's Process() declares its columns, prepares its map or output columns, and then
 * hands over to TDataGator::Process(). The Process_Row() overrides fill the shared poly from four
 * corners or from a located lease, and then draw it or write it to the sheet. Finalize() runs only
 * after a successful pass. Options scaled by Create_Map() stay scaled, so a map object is meant
 * for one run.
 */
#include "tools/maps/land_parcels.h"

#include <cmath>

#include "coords/coordinate_converter.h"
#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "platform/text_lines.h"
#include "plot2d/s2d_object.h"

TGU_QuadStuff::TGU_QuadStuff(TOvCommandType op_type_, TSuperGrid& datasheet, const TParcelOptions& options)
    : TDataGator(op_type_, false, datasheet), m_options(options) {}

// The destructor is defined where S2D_Object is a complete type, which the unique_ptr member needs
// for deletion.
TGU_QuadStuff::~TGU_QuadStuff() = default;

bool TGU_QuadStuff::Declare_Corners() {
  // Corner k takes X column k and Y column k, and the first pair that cannot be defined ends the
  // run. The order matters, because load_quadrilateral() walks the corners as a ring.
  for (std::size_t k = 0; k < Corners.size(); ++k)
    if (!DefCol(Corners[k], m_options.X_Columns[k], m_options.Output_XY_Units, true, true, m_options.Y_Columns[k]))
      return false;
  return true;
}

// The results of DefCol are ignored because both columns are optional; load_title_and_pattern()
// looks at Found on each row instead.
void TGU_QuadStuff::Declare_Title_And_Pattern() {
  DefCol(Title, m_options.Title_Column, false);
  DefCol(Pattern, m_options.Pattern_Column, false);
}

// Area and midpoint go straight into poly, but the corners are copied only on success. After a
// false return poly can still hold values of an earlier row, so callers must skip the row.
bool TGU_QuadStuff::load_pls_data() {
  xy_type corners[4];
  if (!Coordinate_Converter.Spot_Lease(Lease.Meridian, Lease.Range, Lease.Township, Lease.Section, Lease.Legal,
                                       m_options.Output_XY_Units, m_options.Area_Units, poly.area, poly.midpoint,
                                       corners)) {
    Error_List.push_back("Row Number: " + Format_Text("%.0n", GatorRow) +
                         " Unable to locate lease.  This lease will be skipped.");
    return false;
  }
  for (std::size_t k = 0; k < 4; ++k) poly.corners[k] = corners[k];
  return true;
}

// Fills corners, area and midpoint of poly from the row's corner columns, either by plain
// arithmetic or through Quadrilateral_Area() when the coordinate units are known.
void TGU_QuadStuff::load_quadrilateral() {
  xy_type c[4];
  for (std::size_t k = 0; k < 4; ++k) c[k] = xy_type{Corners[k].X, Corners[k].Y};
  if (m_options.Output_XY_Units == Units_Undefined) {
    // Without a coordinate system (no project open) the corners are taken
    // as the sheet gives them and the area in their units squared.
    double twice = 0;
    // poly is reused from row to row, so the running sums of the midpoint have to start from zero.
    poly.midpoint = xy_type{0, 0};
    for (std::size_t k = 0; k < 4; ++k) {
      const xy_type& a = c[k];
      const xy_type& b = c[(k + 1) % 4];
      // Shoelace sum over the edges, the last one closing back to corner 0. For (0,0), (0,10),
      // (20,10), (20,0) it reaches -400, which gives an area of 200 and a midpoint of (10,5).
      twice += a.x * b.y - b.x * a.y;
      poly.corners[k] = a;
      poly.midpoint.x += a.x / 4;
      poly.midpoint.y += a.y / 4;
    }
    // The sign of the sum depends on whether the corners run clockwise or anticlockwise, so it is
    // dropped.
    poly.area = std::fabs(twice) / 2;
    return;
  }
  Quadrilateral_Area(c[0], c[1], c[2], c[3], m_options.Output_XY_Units, m_options.Area_Units,
                     m_options.Output_XY_Units, poly.area, poly.midpoint);
  for (std::size_t k = 0; k < 4; ++k) poly.corners[k] = c[k];
}

// Both fields are set on every call, so a blank cell never inherits the title or pattern of the
// row before. A missing or blank pattern becomes number 0 on a white background.
void TGU_QuadStuff::load_title_and_pattern() {
  poly.title = Title.Found ? Title.Value : std::string();
  const std::string pattern = Pattern.Found ? Trim_Text(Pattern.Value) : std::string();
  if (!pattern.empty()) {
    poly.pattern = Parse_Fill_Pattern(pattern);
  } else {
    poly.pattern = pattern_rec{};
    poly.pattern.Number = 0;
    poly.pattern.Background = clWhite;
  }
}

void TGU_QuadStuff::Create_Map() {
  const Rectangle_Type project = Diagram_Project_XY();
  // Changes Text_Size in place from a percentage to map units: 2 in a 3000 by 4000 project, whose
  // diagonal is 5000, becomes 100. A second call would scale the result again.
  m_options.Text_Size *= std::hypot(project.X_Max - project.X_Min, project.Y_Max - project.Y_Min) / 100;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
}

void TGU_QuadStuff::save_sc2d_polygon() {
  const TParcelOptions& o = m_options;
  // save_polyfill() is given no points of its own; the outline is passed through XyList, which
  // must be emptied of the previous parcel first.
  S2D->XyList.Clear();
  for (const xy_type& corner : poly.corners) S2D->XyList.Add(corner);
  // Patterns need the fill option as well; with Fill_Polygons off, Plot_Patterns has no effect.
  const bool patterns = o.Fill_Polygons && o.Plot_Patterns;
  const pattern_rec& p = poly.pattern;
  S2D->save_polyfill(0, o.Fill_Polygons, p.Background, true, o.Perimeter_LType, patterns,
                     static_cast<std::int16_t>(p.Number), LType{psSolid, p.Thickness, p.Foreground}, p.Size, 100, true);
  if (!o.Titles) return;
  std::string text = poly.title;
  // Leading spaces are removed; a title of spaces alone becomes empty, since find_first_not_of()
  // then returns npos.
  text.erase(0, text.find_first_not_of(' '));
  std::size_t start = 0;
  // A '^' in the title starts a new line, each set 1.05 text heights below the last. With a text
  // size of 100, "North^Lot 4" puts "North" at the midpoint and "Lot 4" 105 units lower.
  for (std::int32_t line = 0;; ++line) {
    const std::size_t end = text.find('^', start);
    S2D->save_txt(0, poly.midpoint.x, poly.midpoint.y - line * 1.05 * o.Text_Size, 90, o.Text_Size, 1, 1,
                  o.Text_Color, false, clWhite,
                  text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// --- Claim map --------------------------------------------------------------------------------

TGU_ClaimMap::TGU_ClaimMap(TSuperGrid& datasheet, const TParcelOptions& options)
    : TGU_QuadStuff(claim_map_command, datasheet, options) {}

bool TGU_ClaimMap::Process() {
  Declare_Title_And_Pattern();
  // The corners are checked before Create_Map(), so a failed declaration leaves S2D empty.
  if (!Declare_Corners()) return false;
  Create_Map();
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_ClaimMap::Process_Row() {
  load_title_and_pattern();
  load_quadrilateral();
  save_sc2d_polygon();
}

void TGU_ClaimMap::Finalize() {
  // The border is added after the rows, and S2D is sure to exist here because Process() made it
  // before the pass.
  if (m_options.Border) S2D->save_perimeter_annotation("ClaimMap", *m_options.Border);
  TDataGator::Finalize();
}

// --- Lease map --------------------------------------------------------------------------------

TGU_LeaseMap::TGU_LeaseMap(TSuperGrid& datasheet, const TParcelOptions& options)
    : TGU_QuadStuff(lease_map_command, datasheet, options) {}

bool TGU_LeaseMap::Process() {
  Declare_Title_And_Pattern();
  const TParcelOptions& o = m_options;
  DefCol(Lease, o.Meridian_Column, o.Range_Column, o.Township_Column, o.Section_Column, o.Legal_Column);
  Create_Map();
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_LeaseMap::Process_Row() {
  load_title_and_pattern();
  // A lease that cannot be located is reported by load_pls_data() and draws nothing, while the
  // pass goes on.
  if (load_pls_data()) save_sc2d_polygon();
}

// --- Areas ------------------------------------------------------------------------------------

TGU_ParcelArea::TGU_ParcelArea(TOvCommandType op_type_, TSuperGrid& datasheet, const TParcelOptions& options)
    : TGU_QuadStuff(op_type_, datasheet, options) {}

// One class serves both area commands; this test picks lease columns or corner columns in
// Process() and again for each row.
bool TGU_ParcelArea::leases() const { return op_type == lease_area_command; }

bool TGU_ParcelArea::Process() {
  const TParcelOptions& o = m_options;
  if (leases())
    DefCol(Lease, o.Meridian_Column, o.Range_Column, o.Township_Column, o.Section_Column, o.Legal_Column);
  else if (!Declare_Corners())
    return false;
  // The areas go to a data column of the sheet, never over its switches.
  if (o.Output_Column < 2) {
    Zardoz_Error("Choose the datasheet column that takes the areas.");
    return false;
  }
  GatorGrid.Define_Column(o.Output_Column, "Area", ctArea, o.Area_Units);
  // Total_Area is a public running sum, cleared here so that it covers this pass only.
  Total_Area = 0;
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_ParcelArea::Process_Row() {
  if (leases()) {
    // An unlocated lease writes no area and adds nothing to the total.
    if (!load_pls_data()) return;
  } else {
    load_quadrilateral();
  }
  // Units_Undefined is kept from being used as an index into Unit_Table; two decimals are used
  // instead.
  const int decimals = m_options.Area_Units != Units_Undefined ? Unit_Table[m_options.Area_Units].Decimals : 2;
  GatorGrid.Add(m_options.Output_Column, GatorRow, poly.area, decimals);
  // The sum takes the full value of the area, not the figure formatted with the unit's decimals.
  Total_Area += poly.area;
}

void TGU_ParcelArea::Finalize() {
  const TOV_Units unit = m_options.Area_Units;
  if (m_options.Compute_Total) {
    const int decimals = unit != Units_Undefined ? Unit_Table[unit].Decimals : 2;
    const std::string name = unit != Units_Undefined ? Unit_Table[unit].Name : "";
    Report_Run_Note("Total Area = " + Format_Text("%.*f", decimals, Total_Area) + " " + name);
  }
  TDataGator::Finalize();
}

// --- Spot lease -------------------------------------------------------------------------------

TGU_SpotLease::TGU_SpotLease(TSuperGrid& datasheet, const TParcelOptions& options)
    : TGU_QuadStuff(spot_lease_command, datasheet, options) {}

bool TGU_SpotLease::Process() {
  const TParcelOptions& o = m_options;
  DefCol(Lease, o.Meridian_Column, o.Range_Column, o.Township_Column, o.Section_Column, o.Legal_Column);
  // All eight columns are checked before any is defined, so a bad choice ends the run with no
  // corner heading written.
  for (std::size_t k = 0; k < 4; ++k)
    if (o.Corner_X_Columns[k] < 2 || o.Corner_Y_Columns[k] < 2) {
      Zardoz_Error("Choose the eight datasheet columns that take the lease corners.");
      return false;
    }
  // The titles follow the order of poly.corners, where index 0 goes to the south-west columns and
  // index 3 to the south-east ones. Changing one order means changing the other.
  const char* x_titles[4] = {"X-SW", "X-NW", "X-NE", "X-SE"};
  const char* y_titles[4] = {"Y-SW", "Y-NW", "Y-NE", "Y-SE"};
  for (std::size_t k = 0; k < 4; ++k) {
    GatorGrid.Define_Column(o.Corner_X_Columns[k], x_titles[k], ctXY, o.Output_XY_Units);
    GatorGrid.Define_Column(o.Corner_Y_Columns[k], y_titles[k], ctXY, o.Output_XY_Units);
  }
  const bool done = TDataGator::Process();
  if (done) Finalize();
  return done;
}

void TGU_SpotLease::Process_Row() {
  if (!load_pls_data()) return;
  const TParcelOptions& o = m_options;
  const int decimals = o.Output_XY_Units != Units_Undefined ? Unit_Table[o.Output_XY_Units].Decimals : 6;
  for (std::size_t k = 0; k < 4; ++k) {
    GatorGrid.Add(o.Corner_X_Columns[k], GatorRow, poly.corners[k].x, decimals);
    GatorGrid.Add(o.Corner_Y_Columns[k], GatorRow, poly.corners[k].y, decimals);
  }
}
