// The drawing half of the strip-log renderer: the loop over boreholes, the
// borehole path and its projection into the plot, the swath and elevation
// windows, and the primitives every column is built from.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/plane_geometry.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "platform/atomic_file.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_clearance.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_drawing {

// An absent field and a null one both give the fallback, so callers can't tell them apart.
// Build_Path relies on this: a missing TotalDepth reads as 0 and fails its depth test.
double Field_Float(TClientDataSet& rows, const char* name, double fallback) {
  TField* f = rows.FindField(name);
  return f && !f->IsNull() ? f->AsFloat() : fallback;
}

// The record's real in the run time's plain text form, read back as a number.
std::string Real_Line(double v) {
  // The classic locale keeps the decimal mark a point and leaves out thousands separators whatever
  // the global locale is, so the text reads back the same everywhere. Fifteen significant digits
  // keep large map coordinates apart: 1234567.891 is written in full.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(15);
  out << v;
  return out.str();
}

}  // namespace strip_log_drawing

// Mode 1 draws the one log called name, mode 2 the enabled boreholes against the line x1,y1 to
// x2,y2, mode 3 the boreholes in Picked, and mode 4 one named log in plan. The result is false
// when no database is open or when mode 1 can't find the name. A mode outside 1 to 4 draws nothing
// and returns true.
bool borehole_object_2d::plot_logs(S2D_Object& doc, int mode, const std::string& name, double x1, double y1,
                                   double x2, double y2, bool clip, const std::string& file_name) {
  using namespace strip_log_drawing;
  // Both ranges start inverted, so the first visible column sets both ends. If no column is
  // measured, X_Min stays greater than X_Max, which marks the range as empty.
  Log_Girth = TLog_Girth{1E27, -1E27};
  Log_Extent = TLog_Girth{1E27, -1E27};
  if (doc.OVSurface) doc.OVSurface->VertExag = page_exaggeration;
  if (mode < 1 || mode > 4) return true;
  if (!dm) {
    Zardoz_Error("Strip logs need an open project database.");
    return false;
  }
  // The geometry and primitive methods take no document, mode or line as arguments. They read them
  // from this shared state, so it must be filled before process_log runs.
  s->doc = &doc;
  s->mode = mode;
  s->x1 = x1;
  s->y1 = y1;
  s->x2 = x2;
  s->y2 = y2;
  s->clip = clip;

  std::unique_ptr<TClientDataSet> own_location, own_strat, own_construction;
  TClientDataSet* const caller_location = Location;
  TClientDataSet* const caller_strat = Strat_data;
  TClientDataSet* const caller_construction = Construction_data;
  const bool uses_default_location = !Location;
  if (!Location) {
    // The name narrows the query in mode 1 alone; the other modes get the unfiltered set and
    // search or walk it themselves.
    own_location = dm->BoreHoleData(false, "", mode == 1 ? name : std::string());
    Location = own_location.get();
  }
  s->depths_measure = Strip_Log_Depths_Measure();
  if (!Strat_data) {
    own_strat = dm->StratData();
    Strat_data = own_strat.get();
  }
  if (!Construction_data) {
    own_construction = dm->WellConstData(-1);
    Construction_data = own_construction.get();
  }
  // The datasets this call opened are let go whatever happens.
  struct TRestore {
    borehole_object_2d& o;
    TClientDataSet *l, *st, *c;
    // Locals are destroyed in reverse order of declaration, so this runs before own_location,
    // own_strat and own_construction free their datasets, and the members don't outlive what they
    // point to. Clearing doc also matters to Text_Size, which tests it for null.
    ~TRestore() {
      o.Location = l;
      o.Strat_data = st;
      o.Construction_data = c;
      o.s->doc = nullptr;
    }
  } restore{*this, caller_location, caller_strat, caller_construction};

  bool result = true;
  // On success the dataset is left standing on the matching record. Build_Path depends on that,
  // since it reads the current row of Location and takes no id.
  auto locate_name = [&]() {
    for (Location->First(); !Location->Eof(); Location->Next())
      if (Texts_Equal(Location->FieldByName("Name").AsString(), name, false)) return true;
    return false;
  };
  switch (mode) {
    case 1:
      if (locate_name()) {
        process_log(mode);
      } else {
        Zardoz_Error("Unable to locate data.  Log ID = " + name);
        result = false;
      }
      break;
    case 2: {
      // The file is built in memory and saved once, whole.
      std::ostringstream out;
      // Positions are written when a file name is given. The file starts with the line's four
      // coordinates and the clip distance, one value to a line.
      const bool positions = !file_name.empty();
      if (positions)
        for (double v : {x1, y1, x2, y2, vclip_distance}) out << Real_Line(v) << "\n";
      for (Location->First(); !Location->Eof(); Location->Next()) {
        if (!Location->FieldByName("Enabled").AsBoolean()) continue;
        const bool drawn = process_log(mode);
        if (positions && drawn) {
          // A successful process_log leaves the path in s->worm, and this record is taken from it,
          // so the path may be released only afterwards. The record holds the name, the origin's x
          // and y, the symbol and the colour. Then "1" and "4" follow for a vertical log; for any
          // other log, "2", a "3" with x and y for each sampled depth, and a closing "4".
          out << s->bh_name << "\n"
              << Real_Line(s->worm->Origin().x) << "\n"
              << Real_Line(s->worm->Origin().y) << "\n"
              << s->symbol << "\n"
              << s->color << "\n";
          if (s->vertical) {
            out << "1\n4\n";
          } else {
            out << "2\n";
            // The small tolerance keeps the last sample when the sum of steps rounds up: three
            // steps of 0.1 add to slightly more than 0.3. A depth that is no multiple of the step
            // ends short: 25 with a step of 10 samples 0, 10 and 20.
            for (double d = 0; d <= s->td + 1E-9; d += s->inc) {
              TWormRec r{};
              s->worm->Depth_To_XYZ(d, r);
              out << "3\n" << Real_Line(r.x) << "\n" << Real_Line(r.y) << "\n";
            }
            out << "4\n";
          }
        }
        s->worm.reset();
      }
      if (positions) {
        platform::TAtomicFile file(file_name);
        file.Write(out.str());
        file.Commit();
      }
      break;
    }
    case 3: {
      // The plotted collar is written back to these two fields, so mode 3 can't run without them.
      // The exception still passes through TRestore, which puts the caller's datasets back.
      if (!Location->FindField("ProjectX") || !Location->FindField("ProjectY"))
        throw EOvError("ProjectX and ProjectY variables were not found.");
      // Logs are drawn in the order of Picked, and an id with no record is passed over.
      for (const std::int32_t id : Picked) {
        if (!Location->Locate("BhId", {TDbValue::Integer(id)})) continue;
        process_log(mode);
        // In this mode process_log fails only when Build_Path does, and then no path is left.
        if (!s->worm) continue;
        xy_type p{0, 0};
        // The stored point is the station along the section and the elevation, no longer map
        // coordinates. This has to follow process_log, because Build_Path reads the same ProjectX
        // and ProjectY as the borehole's map position when ProjectZ is there too. The result of
        // Project can be ignored, as it is false in mode 2 alone.
        Project(WormOrigin.X, WormOrigin.Y, WormOrigin.Z, p);
        Location->Edit();
        Location->FieldByName("ProjectX").SetAsFloat(p.x);
        Location->FieldByName("ProjectY").SetAsFloat(p.y);
        Location->Post();
        s->worm.reset();
      }
      break;
    }
    case 4:
      // Build_Path would otherwise ask for an unwound path, while the plan view needs the real x
      // and y of the hole. The member stays false after the call.
      unwind = false;
      if (locate_name()) process_log(mode);
      break;
  }
  s->worm.reset();
  (void)uses_default_location;
  return result;
}

// Reads the current Location row into the shared state and builds the path, first in the
// database's vertical units and then converted to the output units. False means the units, the
// total depth or the path itself could not be used, and no log may be drawn from the state.
bool borehole_object_2d::Build_Path() {
  TClientDataSet& row = *Location;
  s->bh_id = static_cast<std::int32_t>(row.FieldByName("BhId").AsInteger());
  s->bh_name = row.FieldByName("Name").AsString();
  // The factor turns database units into output units and stays 1 when they agree. Only feet and
  // metres can be converted; with feet stored and metres wanted, it is about 0.3048.
  double z_factor = 1;
  if (dm->OutZUnits() != dm->ZUnits()) {
    if (dm->ZUnits() == Linear_Feet) {
      z_factor = Meters_Per_Foot;
    } else if (dm->ZUnits() == Linear_Meters) {
      z_factor = Feet_Per_Meter;
    } else {
      Zardoz_Error(Format_Text("Invalid units (%s)", Unit_Table[dm->ZUnits()].Name));
      return false;
    }
  }
  const double td = strip_log_drawing::Field_Float(row, "TotalDepth", 0);
  // Written as a negated comparison so that a NaN is refused together with zero and negative
  // depths.
  if (!(td > 0)) {
    Zardoz_Error(Format_Text(
        "The Total Depth (%f) for this borehole is invalid.\r\nRun Project/Check Data Integrity or edit the TD in the "
        "Location tab.",
        td));
    return false;
  }
  // The resolution is an output length, but the path is first built in database units, hence the
  // division. One metre of resolution over stored feet becomes about 3.28 feet.
  const double resolution = (Outfo ? Outfo->Vertical_Resolution() : 1.0) / z_factor;
  // Unwinding takes precedence: with both flags set, the path is requested as unwound and
  // force_vertical has no say here.
  const int control = unwind ? 2 : force_vertical ? 1 : 0;
  s->worm = dm->MakeAWorm(s->bh_id, td, control, 90, resolution);
  if (!s->worm) return false;
  double ce = 0;
  if (row.FindField("ProjectX") && row.FindField("ProjectY") && row.FindField("ProjectZ")) {
    WormOrigin = {row.FieldByName("ProjectX").AsFloat(), row.FieldByName("ProjectY").AsFloat(),
                  row.FieldByName("ProjectZ").AsFloat()};
    // Without a ProjectCE value the collar elevation is taken to be the origin's Z, so the shift
    // handed to Convert_Worm below is zero.
    ce = strip_log_drawing::Field_Float(row, "ProjectCE", WormOrigin.Z);
  } else {
    double x = 0, y = 0, z = 0, t = 0;
    dm->Compute_Collar(s->bh_id, x, y, z, t, ce);
    WormOrigin = {x, y, z};
  }
  s->worm->Convert_Worm(z_factor, WormOrigin, ce - WormOrigin.Z);
  s->collar_elevation = ce;
  // Depth and step are read back from the path after its conversion; the local td is still in
  // database units.
  s->td = s->worm->TD();
  // Sampling loops advance by this step and other methods divide by it, so a zero step would hang
  // them or give infinite counts. A step that is nearly zero is replaced by 1.
  s->inc = s->worm->Increment() > 1E-7 ? s->worm->Increment() : 1.0;
  s->vertical = force_vertical || s->worm->Orientation() == otVertical;
  s->symbol = row.FindField("SymbolTypeId") ? static_cast<std::int32_t>(row.FieldByName("SymbolTypeId").AsInteger()) : 0;
  s->color = row.FindField("Color") ? static_cast<TColor>(row.FieldByName("Color").AsInteger()) : clBlack;
  // These caches belong to one borehole: the offsets hold its stickup and the clearance its drawn
  // path. Keeping them would lay the next log out by the previous hole's geometry.
  s->offsets.clear();
  s->clearance.reset();
  s->heading_reach = 0;
  return true;
}

// Draws one log from the current Location row. It returns false when the path can't be built or,
// in mode 2, when the hole lies outside the swath. On true, s->worm is left alive for plot_logs,
// which still needs it.
bool borehole_object_2d::process_log(int mode) {
  s->worm.reset();
  if (!Build_Path()) {
    s->worm.reset();
    return false;
  }
  if (Omit_Barren_Columns) {
    // Initialize rebuilds the columns hidden for the previous borehole;
    // the path and collar must survive it.
    const bool fv = force_vertical;
    const double ex = exaggeration;
    const xyz_type origin = WormOrigin;
    // A copy, so that the argument is not the s->design member itself while Initialize runs.
    const TStrip_Log_Design design = s->design;
    Initialize(design, single_log, unwind);
    force_vertical = fv;
    exaggeration = ex;
    WormOrigin = origin;
  }
  Zardoz_Show_Line_Fmt("Creating \"%s\" log diagram ...", s->bh_name.c_str());
  if (mode == 1) {
    // A single log gets its own plane: a line through the collar at right angles to the view. A
    // view direction of 0 gives azimuths 270 and 90, so the line runs west to east with its ends a
    // million units out.
    double ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
    double a1 = view_direction - 90, a2 = view_direction + 90;
    Normalize_Azimuth(a1);
    Normalize_Azimuth(a2);
    Move_Along_Azimuth(ax1, ay1, WormOrigin.X, WormOrigin.Y, a1, 1000000);
    Move_Along_Azimuth(ax2, ay2, WormOrigin.X, WormOrigin.Y, a2, 1000000);
    double best1 = 1E27, best2 = 1E27;
    xy_type near1{ax1, ay1}, near2{ax2, ay2};
    for (double d = 0; d <= s->td + 1E-9; d += s->inc) {
      TWormRec r{};
      s->worm->Depth_To_XYZ(d, r);
      double fx = 0, fy = 0;
      Perpendicular_Foot(fx, fy, ax1, ay1, ax2, ay2, r.x, r.y);
      const double e1 = std::hypot(fx - ax1, fy - ay1), e2 = std::hypot(fx - ax2, fy - ay2);
      if (e1 < best1) {
        best1 = e1;
        near1 = {fx, fy};
      }
      if (e2 < best2) {
        best2 = e2;
        near2 = {fx, fy};
      }
    }
    if (std::hypot(near1.x - near2.x, near1.y - near2.y) > std::hypot(ax1 - ax2, ay1 - ay2)) {
      ax1 = near1.x;
      ay1 = near1.y;
      ax2 = near2.x;
      ay2 = near2.y;
    }
    // Each end moves out by half its distance from the collar, so an end at 1,000,000 goes to
    // 1,500,000.
    ax1 += (ax1 - WormOrigin.X) / 2;
    ay1 += (ay1 - WormOrigin.Y) / 2;
    ax2 += (ax2 - WormOrigin.X) / 2;
    ay2 += (ay2 - WormOrigin.Y) / 2;
    s->x1 = ax1;
    s->y1 = ay1;
    s->x2 = ax2;
    s->y2 = ay2;
  }
  // Clipped compares against these bounds, and nearly every primitive reaches it through Point_At.
  // They must therefore be set after mode 1 has chosen its line and before the first drawing call.
  s->xmax = std::max(s->x1, s->x2);
  s->xmin = std::min(s->x1, s->x2);
  s->ymax = std::max(s->y1, s->y2);
  s->ymin = std::min(s->y1, s->y2);
  if (mode == 2) {
    // One sampled point within the swath is enough to draw the whole log. A vertical path has the
    // same x and y all the way down, so its collar alone decides.
    bool inside = false;
    if (s->worm->Orientation() == otVertical) {
      inside = !Clipped(WormOrigin.X, WormOrigin.Y);
    } else {
      xy_type p{0, 0};
      for (double d = 0; d <= s->td + 1E-9 && !inside; d += s->inc) inside = Point_At(0, d, p);
    }
    if (!inside) {
      Zardoz_Show_Line_Fmt("Skipping %s - Outside profile swath.", s->bh_name.c_str());
      return false;
    }
  }
  s->layer = s->doc->Layer_Number("Log." + s->bh_name);
  // Must come before the inward layout, so that only columns with data are given room there. The
  // hidden columns return when Initialize runs for the next borehole.
  if (Omit_Barren_Columns) Hide_Barren_Columns();
  // An inward log is laid out for itself; the next one gets the design's
  // layout back.
  std::vector<column_type> layout;
  const bool inward = mode == 3 && std::find(Inward.begin(), Inward.end(), s->bh_id) != Inward.end();
  s->inward = inward;
  if (inward) {
    layout.assign(std::begin(Column), std::end(Column));
    Hang_Columns_Inward();
  }

  if (Column[0].Visible) plot_depth_bar();
  if (Column[1].Visible) plot_axis();
  if (Column[2].Visible) plot_lithology();
  if (Column[3].Visible) plot_lithology_text();
  // Both stratigraphy columns come after a single sort, which therefore runs when either of them
  // is visible.
  if (Column[4].Visible || Column[5].Visible) sort_strata();
  if (Column[4].Visible) plot_stratigraphy();
  if (Column[5].Visible) plot_stratigraphy_text();
  // Slots 8 and 9 share one call, so it must run when either is visible.
  if (Column[8].Visible || Column[9].Visible) plot_construction();
  // Each data set owns two neighbouring slots, the drawing and then its text: n = 2 uses slots 14
  // and 15. The time data below follows the same scheme from slot 22, so n = 2 gives 26 and 27.
  for (int n = 0; n < 4; ++n) {
    if (Column[10 + 2 * n].Visible) plot_idata(10 + 2 * n, idata[n], false);
    if (Column[11 + 2 * n].Visible) plot_idata_text(11 + 2 * n, idata[n], false);
  }
  for (int n = 0; n < 4; ++n)
    if (Column[18 + n].Visible) plot_itext(n);
  for (int n = 0; n < 4; ++n) {
    if (Column[22 + 2 * n].Visible) plot_idata(22 + 2 * n, tdata[n], true);
    if (Column[23 + 2 * n].Visible) plot_idata_text(23 + 2 * n, tdata[n], true);
  }
  for (int n = 0; n < 4; ++n)
    if (Column[30 + n].Visible) plot_pdata(n);
  for (int n = 0; n < 4; ++n)
    if (Column[34 + n].Visible) plot_ptext(n);
  if (Column[38].Visible) plot_tadpoles(38, "Fracture", fracture_tadpole);
  if (Column[39].Visible) plot_tadpole_text(39, "Fracture", fracture_text);
  if (Column[40].Visible) plot_aquifers(false);
  if (Column[41].Visible) plot_aquifers(true);
  if (Column[42].Visible) plot_tadpoles(42, "Vector", vector_tadpole);
  if (Column[43].Visible) plot_tadpole_text(43, "Vector", vector_text);
  if (Column[44].Visible) plot_colors();
  if (Column[45].Visible) plot_bitmaps();
  if (Column[46].Visible) plot_patterns(false);
  if (Column[47].Visible) plot_patterns(true);
  if (Column[48].Visible) plot_symbols(false);
  if (Column[49].Visible) plot_symbols(true);
  if (include_title) plot_titles();
  if (include_borehole_symbol) plot_borehole_symbol();

  xy_type collar{0, 0};
  // Plan views have no station, and in mode 2 a collar may lie beyond the line's ends. In both
  // cases Log_Extent is left alone while Log_Girth still grows.
  const bool placed = mode != 4 && Project(WormOrigin.X, WormOrigin.Y, WormOrigin.Z, collar);
  for (const column_type& c : Column) {
    if (!c.Visible) continue;
    // Girth is measured in offsets from the log and extent in plot positions. Columns from -2 to 6
    // on a collar at station 100 give a girth of -2 to 6 and an extent of 98 to 106. This has to
    // happen before the layout is put back, or an inward log would be measured where it was not
    // drawn.
    Log_Girth.X_Min = std::min({Log_Girth.X_Min, c.left, c.right});
    Log_Girth.X_Max = std::max({Log_Girth.X_Max, c.left, c.right});
    if (!placed) continue;
    Log_Extent.X_Min = std::min({Log_Extent.X_Min, collar.x + c.left, collar.x + c.right});
    Log_Extent.X_Max = std::max({Log_Extent.X_Max, collar.x + c.left, collar.x + c.right});
  }
  if (inward) std::copy(layout.begin(), layout.end(), std::begin(Column));
  s->inward = false;
  return true;
}

// Mirrors the columns after the axis to its other side. With the axis at 0 and a depth bar from -3
// to -1, a column of margin 1 and width 4 lands at -8 to -4, and the next one, of margin 1 and
// width 2, at -11 to -9.
void borehole_object_2d::Hang_Columns_Inward() {
  std::vector<int> order;
  for (int k = 0; k < Strip_Log_Slot_Count; ++k)
    if (Column[k].Visible) order.push_back(k);
  // Slot numbers don't give the order across the page, so the slots are sorted by left edge;
  // columns with equal edges keep their slot order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Column[a].left < Column[b].left; });
  const double axis_left = Column[1].Visible ? Column[1].left : 0;
  // The columns before the axis keep their places; the far edge of the
  // last of them is where the columns after the axis begin, reversed.
  double edge = axis_left;
  for (int k : order)
    if (k != 1 && Column[k].right <= axis_left + 1E-9) edge = std::min(edge, Column[k].left);
  for (int k : order) {
    column_type& c = Column[k];
    // The same test as in the loop above, so each column is either kept or moved. The tolerance
    // counts a column that just touches the axis as standing before it.
    if (k == 1 || c.right <= axis_left + 1E-9) continue;
    c.right = edge - c.margin;
    c.left = c.right - c.width;
    c.Midpoint = (c.left + c.right) / 2;
    edge = c.left;
  }
}

// Hides visible columns whose table has no row for this borehole. It only clears Visible flags, so
// it relies on process_log having run Initialize first to bring back what an earlier hole lost.
void borehole_object_2d::Hide_Barren_Columns() {
  bool hidden = false;
  auto hide = [&](std::initializer_list<int> slots) {
    for (int k : slots) Column[k].Visible = false;
    hidden = true;
  };
  struct TPair {
    int first, second;
    const char* table;
  };
  // A drawing and its text share a table, so one count hides both. A second slot of -1 marks a
  // column that stands alone.
  const TPair pairs[] = {{40, 41, "Aquifer"},          {45, -1, "Bitmap"},     {44, -1, "RockColor"},
                         {8, 9, "WellConstruction"},   {38, 39, "Fracture"},   {2, 3, "Lithology"},
                         {46, 47, "Pattern"},          {4, 5, "Stratigraphy"}, {48, 49, "Symbol"},
                         {42, 43, "Vector"}};
  for (const TPair& p : pairs) {
    if (!Column[p.first].Visible) continue;
    if (Strip_Log_Count_Rows(p.table, "", s->bh_id, 0) == 0) {
      if (p.second >= 0)
        hide({p.first, p.second});
      else
        hide({p.first});
    }
  }
  // Tables holding several tracks are counted for the column's own track, so a hole with data on
  // track 1 alone loses the columns set to track 2. Each slot is tested by itself, as a text
  // column may be visible without its drawing.
  auto counted = [&](int slot, const char* table, const char* field, int track) {
    if (Column[slot].Visible && Strip_Log_Count_Rows(table, field, s->bh_id, track) == 0) hide({slot});
  };
  for (int n = 0; n < 4; ++n) {
    counted(10 + 2 * n, "Interval", "IntervalTypeID", idata[n].Info.Track);
    counted(11 + 2 * n, "Interval", "IntervalTypeID", idata[n].Info.Track);
  }
  for (int n = 0; n < 4; ++n) {
    counted(22 + 2 * n, "TmInterval", "TmIntervalTypeID", tdata[n].Info.Track);
    counted(23 + 2 * n, "TmInterval", "TmIntervalTypeID", tdata[n].Info.Track);
  }
  for (int n = 0; n < 4; ++n) counted(30 + n, "Point", "PointTypeID", pdata[n].Info.Track);
  // Text columns are counted in the tables they draw from.
  for (int n = 0; n < 4; ++n) counted(18 + n, "IText", "ITextTypeID", itext[n].track);
  for (int n = 0; n < 4; ++n) counted(34 + n, "PText", "PTextTypeID", ptext[n].track);
  // The layout is redone once, after the last column is hidden, and left untouched when nothing
  // was.
  if (hidden) Sort_Columns();
}

// --- Geometry -------------------------------------------------------------

bool borehole_object_2d::Project(double x, double y, double z, xy_type& p) const {
  // Plan coordinates pass straight through and the elevation is dropped.
  if (s->mode == 4) {
    p = {x, y};
    return true;
  }
  bool on_segment = false;
  double station = 0, elevation = 0;
  Section_Station(on_segment, station, elevation, s->x1, s->y1, s->x2, s->y2, x, y, z);
  p = {station, elevation};
  // A point beyond the line's ends is refused in mode 2 alone. p is filled in either way, so
  // callers that only need a direction may ignore the result.
  return s->mode != 2 || on_segment;
}

bool borehole_object_2d::Projected_At(double d, xy_type& p) const {
  TWormRec r{};
  s->worm->Depth_To_XYZ(d, r);
  return Project(r.x, r.y, r.z, p);
}

bool borehole_object_2d::Clipped(double x, double y) const {
  // With clipping off, neither the line's ends nor the clip distance limits the log.
  if (!s->clip) return false;
  double fx = 0, fy = 0;
  Perpendicular_Foot(fx, fy, s->x1, s->y1, s->x2, s->y2, x, y);
  auto outside = [](double v, double lo, double hi) {
    // A line running due east has ymin equal to ymax, and rounding in the foot's y would put
    // nearly every point outside an exact range. Such a flat range is compared with a tolerance
    // instead.
    if (hi - lo < 1E-6) return std::fabs(v - lo) > 1E-6;
    return v < lo || v > hi;
  };
  if (outside(fx, s->xmin, s->xmax) || outside(fy, s->ymin, s->ymax)) return true;
  // The foot lies within the line's ends by now, so what remains is the distance off the line.
  // With a clip distance of 50, a point 60 away is clipped and one at exactly 50 is kept.
  return std::hypot(x - fx, y - fy) > vclip_distance;
}

bool borehole_object_2d::Clipped_At(double d) const {
  TWormRec r{};
  s->worm->Depth_To_XYZ(d, r);
  return Clipped(r.x, r.y);
}

bool borehole_object_2d::Inside_Snip(double z) const {
  return !Snip || (Snip_Base_Elevation <= z && z <= Snip_Top_Elevation);
}

double borehole_object_2d::Elevation_At(double d) const { return s->worm->Depth_To_Elevation(d); }
double borehole_object_2d::Depth_At(double z) const { return s->worm->Elevation_To_Depth(z); }

// Trims the interval in place to the snip window and returns false when nothing of it is left. For
// a vertical log with its collar at 100 and a window of 40 to 80, depths 10 to 70 become 20 to 60.
// An interval that merely touches the window counts as outside. With snipping off the depths come
// back untouched, even if reversed.
bool borehole_object_2d::Clamp_Depths(double& top, double& base) const {
  if (!Snip) return true;
  if (top > base) std::swap(top, base);
  double z_high = Elevation_At(top), z_low = Elevation_At(base);
  if (z_low >= Snip_Top_Elevation || Snip_Base_Elevation >= z_high) return false;
  if (z_low < Snip_Base_Elevation) base = Depth_At(Snip_Base_Elevation);
  if (z_high > Snip_Top_Elevation) top = Depth_At(Snip_Top_Elevation);
  return true;
}

// Finds the plot point at offset o across the log at depth d. The log's direction is taken from
// one step further down; straight down is azimuth 180, less 90 gives 90, so positive offsets go
// right. The result tells whether the path itself, not the offset point, escapes clipping, and p
// is set in either case.
bool borehole_object_2d::Point_At(double o, double d, xy_type& p) const {
  xy_type a{0, 0}, b{0, 0};
  Projected_At(d, a);
  Projected_At(d + s->inc, b);
  // Seen in plan, a vertical stretch projects to a single point and has no direction to offset
  // from.
  if (s->mode == 4 && std::fabs(a.x - b.x) < 1E-7 && std::fabs(a.y - b.y) < 1E-7) {
    p = a;
    return false;
  }
  double az = Azimuth_Between_Points(a.x, a.y, b.x, b.y) - 90;
  Move_Along_Azimuth(p.x, p.y, a.x, a.y, az, o);
  return !Clipped_At(d);
}

double borehole_object_2d::Text_Direction(double d) const {
  xy_type a{0, 0}, b{0, 0};
  // Depths above the collar take the direction found at the collar. A log going straight down
  // gives 90.
  Projected_At(std::max(d, 0.0), a);
  Projected_At(std::max(d, 0.0) + s->inc, b);
  double dir = Azimuth_From_Delta(b.x - a.x, b.y - a.y) - 90;
  Normalize_Azimuth(dir);
  return dir;
}

void borehole_object_2d::Text_Size(const std::string& text, double size, double& w, double& h) const {
  w = h = 0;
  if (!s->doc || !s->doc->OVSurface) return;
  s->doc->OVSurface->get_text_size(text, s->doc->Font.name, size, w, h, 1.0);
  // Offsets along the log are stretched by the exaggeration when plotted, so a text height of 5 at
  // an exaggeration of 10 takes up 0.5 of depth. The width runs across the log and is left as it
  // is.
  h /= exaggeration;
}

// Gives the stickup for tables whose depths are flagged as measured from above the collar,
// otherwise 0. Callers negate it to get the column's top, so a stickup of 0.8 starts the column at
// depth -0.8. Caching also keeps the message about a missing setting to one per table and
// borehole.
double borehole_object_2d::Top_Offset(const std::string& table) {
  const auto cached = s->offsets.find(table);
  if (cached != s->offsets.end()) return cached->second;
  double offset = 0;
  const auto item = s->depths_measure.find(Strip_Log_Key(table));
  if (item == s->depths_measure.end())
    Zardoz_Show_Line_Fmt("No 'DepthsMeasure' found for '%s'", table.c_str());
  else if (item->second != 0)
    offset = s->worm->Stickup();
  s->offsets[table] = offset;
  return offset;
}

// One visible column with such a flag is enough, since all of them would use the same stickup.
double borehole_object_2d::Log_Top() {
  for (int k = 0; k < Strip_Log_Slot_Count; ++k) {
    if (!Column[k].Visible || Column[k].table_name.empty()) continue;
    const auto item = s->depths_measure.find(Strip_Log_Key(Column[k].table_name));
    if (item != s->depths_measure.end() && item->second != 0) return -s->worm->Stickup();
  }
  return 0;
}

// --- Primitives ----------------------------------------------------------

// The path as drawn from the log's top to one step past the total depth,
// at the steps the column lines are sampled at; built once per borehole,
// after the log's plane is set.
const TStrip_Log_Clearance& borehole_object_2d::Clearance() {
  if (!s->clearance) {
    std::vector<xy_type> path;
    // Whole step numbers avoid the rounding that repeated adding builds up. With a stickup of 0.8,
    // a step of 0.5 and a total depth of 10.2, they run from -2 to 22, that is from depth -1 to
    // 11.
    const auto first = static_cast<long long>(std::floor(std::min(0.0, Log_Top()) / s->inc));
    const auto last = static_cast<long long>(std::ceil(s->td / s->inc)) + 1;
    for (long long k = first; k <= last; ++k) {
      xy_type p{0, 0};
      Projected_At(static_cast<double>(k) * s->inc, p);
      path.push_back(p);
    }
    s->clearance = std::make_unique<TStrip_Log_Clearance>(std::move(path));
  }
  return *s->clearance;
}

// A column's outline or an interval's fill: across the top, down the o1
// edge, across the base and up the o2 edge, trimmed where a bend takes the
// path nearer than the points' offsets.
void borehole_object_2d::Stage_Interval(double o1, double o2, double dt, double db) {
  // The result is left in the document's shared point list, which is empty when the interval falls
  // outside the snip window. Callers must test its population and use it before another primitive
  // clears it.
  TxyList& list = s->doc->XyList;
  list.Clear();
  if (dt > db) std::swap(dt, db);
  if (!Clamp_Depths(dt, db)) return;
  std::vector<xy_type> ring;
  std::vector<double> offsets;
  auto add = [&](double o, double d) {
    xy_type p{0, 0};
    // A clipped point is dropped along with its offset, which keeps the two lists in step for
    // Pieces.
    if (!Point_At(o, d, p)) return;
    ring.push_back(p);
    offsets.push_back(o);
  };
  add(o2, dt);
  // The interval is cut into n + 1 equal parts, each shorter than the path's step, so both edges
  // follow its bends and end exactly on the base. From 0 to 2.5 with a step of 1, n is 2 and the
  // parts are 0.833 long. An interval of no thickness gives n = 0 and doesn't divide by zero.
  const int n = static_cast<int>(std::floor((db - dt) / s->inc));
  const double step = (db - dt) / (n + 1);
  for (int k = 0; k <= n; ++k) add(o1, dt + k * step);
  add(o1, db);
  add(o2, db);
  for (int k = n; k >= 1; --k) add(o2, dt + k * step);
  add(o2, dt);
  for (const auto& piece : Clearance().Pieces(ring, offsets, true))
    for (const xy_type& p : piece) list.Add(p);
}

void borehole_object_2d::Polyline_Along(const LType& lt, double o, double d1, double d2) {
  TxyList& list = s->doc->XyList;
  list.Clear();
  std::vector<xy_type> line;
  auto add = [&](double d) {
    xy_type p{0, 0};
    if (Point_At(o, d, p)) line.push_back(p);
  };
  for (double d = d1; d < d2; d += s->inc) add(d);
  // The end depth is added by itself, since the steps rarely land on it.
  add(d2);
  for (const auto& piece : Clearance().Pieces(line, std::vector<double>(line.size(), o), false)) {
    for (const xy_type& p : piece) list.Add(p);
    // Each clear piece becomes its own polyline, so the gap left at a bend isn't bridged. A single
    // point makes no line and is dropped.
    if (list.Population() >= 2)
      s->doc->save_polyline(s->layer, lt, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack,
                            true);
    list.Clear();
  }
}

void borehole_object_2d::Line_Between(const LType& lt, double o1, double d1, double o2, double d2) {
  // The line is dropped, not shortened, when either end lies outside the snip window, and the same
  // goes for clipping below.
  if (!Inside_Snip(Elevation_At(d1)) || !Inside_Snip(Elevation_At(d2))) return;
  xy_type a{0, 0}, b{0, 0};
  const bool ok1 = Point_At(o1, d1, a), ok2 = Point_At(o2, d2, b);
  if (!ok1 || !ok2) return;
  if (std::fabs(d1 - d2) > 1E-9) {
    s->doc->Save_Line(s->layer, lt, a.x, a.y, b.x, b.y, true);
    return;
  }
  // A line across the log (a contact, a grid line) keeps the part a bend
  // leaves clear.
  for (const auto& piece : Clearance().Pieces({a, b}, {o1, o2}, false))
    s->doc->Save_Line(s->layer, lt, piece.front().x, piece.front().y, piece.back().x, piece.back().y, true);
}

void borehole_object_2d::Text_At(const std::string& text, double o, double d, const font2d& font, int h_align,
                                 int v_align) {
  if (!Inside_Snip(Elevation_At(d))) return;
  // Text that isn't centred is moved off its anchor by a quarter of the font size, so size 8
  // starts 2 units further along the offset.
  if (h_align != 1) o += 0.25 * font.size;
  xy_type p{0, 0};
  if (!Point_At(o, d, p)) return;
  double dir = Text_Direction(d) - (90 - font.angle);
  // Text that would read upside down is turned half round, so 200 becomes 20. Its left and right
  // alignment swap at the same time, which keeps it on the same side of the anchor.
  if (dir > 180) {
    dir -= 180;
    if (h_align == 0)
      h_align = 2;
    else if (h_align == 2)
      h_align = 0;
  }
  Rectangle_Type rect{};
  s->doc->save_text(s->layer, p.x, p.y, dir, font.size, h_align, v_align, font.color, false, clWhite, text, rect, true);
}

void borehole_object_2d::Snap_Interval(double left, double right, double dt, double db) {
  if (s->mode == 4) return;
  // The corners are trimmed just as Stage_Interval trims the fill, so the snap points sit on edges
  // that are really drawn.
  if (!Clamp_Depths(dt, db)) return;
  xy_type p{0, 0};
  for (const auto& [o, d] : {std::pair{left, dt}, {right, dt}, {left, db}, {right, db}})
    if (Point_At(o, d, p)) s->doc->save_snap_point(p.x, p.y);
}

void borehole_object_2d::Fill_Interval(double o1, double o2, double dt, double db, const pattern_rec& fill,
                                       int pattern_thick, bool no_border) {
  Stage_Interval(o1, o2, dt, db);
  // Fewer than three points enclose no area. The list is emptied so that the leftovers don't reach
  // the next user of it.
  if (s->doc->XyList.Population() < 3) {
    s->doc->XyList.Clear();
    return;
  }
  LType pattern_line{psSolid, pattern_thick, fill.Foreground};
  LType outline;
  // The border is still saved, but in the fill's background colour, so it merges with the
  // interval.
  if (no_border) outline.color = fill.Background;
  s->doc->save_polyfill(s->layer, true, fill.Background, true, outline, fill.Number > 0,
                        static_cast<std::int16_t>(fill.Number), pattern_line, fill.Size, 100, true);
}

void borehole_object_2d::Horizontal_Grid(const LType& lt, double left, double right, double spacing, double top) {
  // A spacing of zero would keep the loop below from ever advancing.
  if (spacing <= 1E-9) return;
  // Starting from a whole multiple of the spacing puts a line exactly at depth 0. With a top of
  // -12 and a spacing of 5, k is 2 and the lines begin at -10.
  const double k = std::floor(std::fabs(top) / spacing);
  for (double d = -k * spacing; d <= s->td + 1E-9; d += spacing)
    if (Inside_Snip(Elevation_At(d))) Line_Between(lt, left, d, right, d);
}

void borehole_object_2d::Column_Grid(int slot, bool foreground) {
  const column_type& c = Column[slot];
  // A grid belongs to one layer, so a call for the other layer draws nothing.
  if (!c.Grid || c.Grid_Foreground != foreground) return;
  const double top = -Top_Offset(c.table_name);
  Horizontal_Grid(c.grid_ltype, c.left, c.right, major_depth_spacing, top);
  if (c.grid_intervals <= 0) return;  // no count of divisions: no vertical lines
  const double spacing = c.width / c.grid_intervals;
  if (spacing <= 0) return;
  double d1 = top, d2 = s->td;
  if (!Clamp_Depths(d1, d2)) return;
  // Both edges get a line: a width of 10 in 5 intervals gives six lines, 2 apart. The tolerance
  // keeps the right edge when the summed spacings round past it.
  for (double o = c.left; o <= c.right + 1E-6; o += spacing) Polyline_Along(c.grid_ltype, o, d1, d2);
}

void borehole_object_2d::Column_Frame(int slot, const std::string& range_text, bool with_range) {
  const column_type& c = Column[slot];
  // A column without a table starts at depth 0 and skips Top_Offset, which would report a missing
  // setting for the empty name.
  double d = c.table_name.empty() ? 0.0 : -Top_Offset(c.table_name);
  if (c.perimeter) {
    Stage_Interval(c.right, c.left, d, s->td);
    if (s->doc->XyList.Population() >= 2)
      s->doc->save_polyline(s->layer, c.perimeter_ltype, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0,
                            0, 0, clBlack, true);
    s->doc->XyList.Clear();
  }
  if (c.title.empty() && !with_range) return;
  // When the window cuts off the log's top, the title goes to the cut. The frame above needs no
  // such change, as Stage_Interval trims it itself.
  if (Snip && Snip_Top_Elevation < s->collar_elevation) d = Depth_At(Snip_Top_Elevation);
  // The offset is a plotted height, so it is divided by the exaggeration to become a depth: 20 at
  // an exaggeration of 10 puts a title for depth 0 at -2.
  const double e = d - c.title_offset / exaggeration;
  xy_type a{0, 0}, b{0, 0};
  // b lies 10 units further up than a and serves only to give the title its direction. The path is
  // used when both points are at or below the collar.
  if (e - 10 >= 0) {
    if (!Point_At(c.Midpoint, e, a)) return;
    Point_At(c.Midpoint, e - 10, b);
  } else {
    // Above the collar the path goes straight up. Points offset across an
    // inclined log there would leave the column (a wide column's title
    // landing inside the log below its top, tilted, even hanging down):
    // the title stands on the log's line continued up from the column top.
    xy_type top{0, 0}, here{0, 0}, below{0, 0};
    if (!Point_At(c.Midpoint, d, top)) return;
    Projected_At(d, here);
    Projected_At(d + s->inc, below);
    const double up = Azimuth_Between_Points(below.x, below.y, here.x, here.y);
    Move_Along_Azimuth(a.x, a.y, top.x, top.y, up, d - e);
    Move_Along_Azimuth(b.x, b.y, top.x, top.y, up, d - e + 10);
  }
  const double u = Azimuth_Between_Points(a.x, a.y, b.x, b.y);
  const double g = c.title_font.angle;
  // For a vertical log u is 0, so a font angle of 90 gives -90, which the loops below bring to 90.
  // The later moves along dir - 90 then go straight up.
  double dir = u - 180 + g;
  while (dir < 0) dir += 180;
  while (dir > 180) dir -= 180;
  const int v_align = b.y >= a.y ? 2 : 0;
  Rectangle_Type rect{};
  auto put = [&](const std::string& text, const xy_type& at, int h, int v, double size) {
    s->doc->save_text(s->layer, at.x, at.y, dir, size, h, v, c.title_font.color, false, clWhite, text, rect, true);
  };
  // A centred title reads across its column: a title wider than the column
  // would run into the neighbours' titles, so it is broken at blanks (the
  // lines stacked up away from the column) or written smaller. The margin
  // keeps titles of columns set side by side apart.
  const double room = c.width - 0.2 * c.title_font.size;
  // reach follows the distance from the column's top to the latest line of the heading and
  // top_line that line's height, both in depth units.
  double reach = c.title_offset / exaggeration, top_line = c.title_font.size / exaggeration;
  auto put_fitted = [&](const std::string& text, xy_type& at) {
    std::vector<std::string> lines;
    const double size = Fit_Heading(text, c.title_font.size, room, lines);
    // Lines are written last to first because the stack grows upwards. Three lines of size 5 at no
    // exaggeration stand 0, 5 and 10 above the anchor. The anchor is passed by reference and ends
    // on the topmost line, which is where the column's title continues after its range.
    for (std::size_t k = lines.size(); k-- > 0;) {
      put(lines[k], at, 1, v_align, size);
      top_line = size / exaggeration;
      if (k == 0) break;
      Move_Along_Azimuth(at.x, at.y, at.x, at.y, dir - 90, size / exaggeration);
      reach += size / exaggeration;
    }
  };
  // A title at an angle below 90 isn't held to the column's width, so title and range go into one
  // unbroken text.
  if (g >= 0 && g < 90) {
    put(with_range ? c.title + " (" + range_text + ")" : c.title, a, 0, 2, c.title_font.size);
  } else if (with_range) {
    // The range stands nearest the column and the title above it.
    put_fitted(range_text, a);
    Move_Along_Azimuth(a.x, a.y, a.x, a.y, dir - 90, c.title_font.size / exaggeration);
    if (!c.title.empty()) {  // a column may be titled by its range alone
      reach += c.title_font.size / exaggeration;
      put_fitted(c.title, a);
    }
  } else {
    put_fitted(c.title, a);
  }
  // The tallest heading of the log wins, and Build_Path sets the value back to zero for each
  // borehole. A heading that runs downwards from its anchor doesn't count.
  if (v_align == 2) s->heading_reach = std::max(s->heading_reach, reach + top_line);
}
