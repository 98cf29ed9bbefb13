// Lithology, stratigraphy, rock-colour and pattern columns.

#include <cmath>
#include <string>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_layers {

// Fills and labels depth intervals of the current borehole, column by column, and ends each column
// with its frame. Lithology, rock colours and patterns are queried afresh for each column, and
// their stored depths pass through Converted and lose the table's Top_Offset. The two stratigraphy
// columns read s->strata instead, so sort_strata has to run before them; both ask Strata_Drawing
// how to show a unit, which keeps drawing and labels in step. Loading a unit puts its values in a
// query shared through dm, so they are read right after the load.
constexpr double Missing_Depth = -1.7E308;

// The missing-depth marker skips the conversion and comes back unchanged, because callers
// recognise it by exact comparison. They have to test for it before subtracting an offset.
double Converted(TDbQuery& row, const char* field) {
  const double d = Strip_Log_Depth(row, field);
  return d == Missing_Depth ? d : dm->Compute_Z(d);
}

}  // namespace strip_log_layers

void borehole_object_2d::plot_lithology() {
  using namespace strip_log_layers;
  const column_type& c = Column[2];
  const double o = Top_Offset("Lithology");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [LithTypeId], [Comment] FROM [Lithology] WHERE [BhId] = :BhId ORDER BY [Depth1], "
      "[Depth2]",
      s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double d1 = Converted(*rows, "Depth1"), d2 = Converted(*rows, "Depth2");
    if (d1 == Missing_Depth || d2 == Missing_Depth || std::fabs(d1 - d2) <= 1E-7) continue;
    if (!dm->load_lith_unit(static_cast<int>(rows->FieldByName("LithTypeId").AsInteger()))) continue;
    const TStrip_Log_Fill f = Strip_Log_Fill_Of(dm->qLithTypeValues);
    // The fill starts at the left edge and covers only its percentage of the column: with left 10,
    // width 40 and 75 percent, right is 10 + 0.75 * 40 = 40.
    const double right = c.left + f.fill_percent / 100 * c.width;
    Fill_Interval(right, c.left, d1 - o, d2 - o, f.fill, f.thick, lith_no_pat_border);
    Snap_Interval(c.left, right, d1 - o, d2 - o);
  }
  Column_Frame(2, "", false);
}

// Intervals of zero thickness are kept here, unlike in the drawn column, because Text_Box can
// place text at a single depth. The offset moves both ends alike: depths 12 and 15.5 with an
// offset of 2 are written as 10 and 13.5, and the thickness stays 3.5.
void borehole_object_2d::plot_lithology_text() {
  using namespace strip_log_layers;
  const column_type& c = Column[3];
  const double o = Top_Offset("Lithology");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [LithTypeId], [Comment] FROM [Lithology] WHERE [BhId] = :BhId ORDER BY [Depth1], "
      "[Depth2]",
      s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double d1 = Converted(*rows, "Depth1"), d2 = Converted(*rows, "Depth2");
    if (d1 == Missing_Depth || d2 == Missing_Depth) continue;
    const double top = d1 - o, base = d2 - o;
    std::string text;
    if (lith_text.plot_depths) text += Real_To_Text(3, top) + "-" + Real_To_Text(3, base) + ": ";
    if (lith_text.plot_thicknesses) text += Real_To_Text(3, std::fabs(top - base)) + ": ";
    // The load must stay ahead of the read of Name. When it fails, only the name is left out and
    // the rest of the text is still written.
    if (lith_text.plot_keywords &&
        dm->load_lith_unit(static_cast<int>(rows->FieldByName("LithTypeId").AsInteger())))
      text += dm->qLithTypeValues.FieldByName("Name").AsString();
    if (plot_lithology_comments) {
      if (lith_text.plot_keywords) text += ": ";
      text += rows->FieldByName("Comment").AsString();
    }
    Text_Box(lith_text.font, text, lith_text.plot_borders, lith_text.fill_color, lith_text.fill,
             lith_text.vertical_position, c.width, c.left, base, top);
  }
  Column_Frame(3, "", false);
}

// The list is emptied first so that no units of an earlier borehole remain. Run this again
// whenever the borehole or one of the three inference switches changes; with an empty list the
// stratigraphy columns show only their frames.
void borehole_object_2d::sort_strata() {
  s->strata.clear();
  const TContact_Inference contacts{Infer_Partial_Contacts, Infer_Missing_Contacts, Insert_Missing_Units};
  Sort_Strata_By_Depth(s->bh_id, contacts, s->strata, s->td, Top_Offset("Stratigraphy"));
}

namespace strip_log_layers {

// 0 nothing, 1 top contact, 2 base contact, 3 both contacts, 4 the unit.
int Strata_Drawing(const TStrata_Unit& u, bool P, bool M) {
  const bool B = u.Depth_1_Bogus || u.Depth_2_Bogus;
  // A unit with one certain contact shrinks to that contact when P is off, or when a depth is
  // bogus and M is off. With a certain base, a bogus top, P on and M off, the result is 2: just
  // the base line.
  const bool only_contacts = !P || (B && !M);
  // Two certain contacts give the whole unit whatever the switches say, so this test comes before
  // those that look at P and M.
  if (u.Depth_1_Certain && u.Depth_2_Certain) return 4;
  if (u.Depth_1_Certain) return only_contacts ? 1 : 4;
  if (u.Depth_2_Certain) return only_contacts ? 2 : 4;
  if (!P) return 0;
  if (B && !M) return 3;
  return 4;
}

// A unit reaching below the bottom of the hole is drawn and labelled to
// the total depth; its thickness is cut with it, so that the label's
// depths and thickness describe the same interval.
void Limit_To_Total_Depth(TStrata_Unit& u, double td) {
  // With a total depth of 50, a unit from 42 to 60 becomes 42 to 50 with thickness 8. The change
  // is made in the shared list, and a second call for the same unit finds nothing left to cut.
  // Callers first drop units that start at or below the total depth, which would otherwise get a
  // thickness of zero or less.
  if (u.Depth_2 <= td) return;
  u.Depth_2 = td;
  u.Thickness = u.Depth_2 - u.Depth_1;
}

}  // namespace strip_log_layers

void borehole_object_2d::plot_stratigraphy() {
  using namespace strip_log_layers;
  const column_type& c = Column[4];
  for (TStrata_Unit& u : s->strata) {
    const int how = Strata_Drawing(u, Infer_Partial_Contacts, Infer_Missing_Contacts);
    // Contact lines use the unit's depths as sorted; the cut to the total depth further down
    // applies only to whole units.
    if (how == 1 || how == 3) Line_Between(LType{}, c.left, u.Depth_1, c.left + c.width, u.Depth_1);
    if (how == 2 || how == 3) Line_Between(LType{}, c.left, u.Depth_2, c.left + c.width, u.Depth_2);
    if (how != 4) continue;
    if (std::fabs(u.Thickness) <= 1E-7 || u.Depth_1 >= s->td || u.Formation == -1) continue;
    Limit_To_Total_Depth(u, s->td);
    if (!dm->load_strat_unit(u.Formation)) continue;
    const TStrip_Log_Fill f = Strip_Log_Fill_Of(dm->qStratTypeValues);
    const double right = c.left + f.fill_percent / 100 * c.width;
    Fill_Interval(right, c.left, u.Depth_1, u.Depth_2, f.fill, f.thick, strat_no_pat_border);
    Snap_Interval(c.left, right, u.Depth_1, u.Depth_2);
  }
  Column_Frame(4, "", false);
}

void borehole_object_2d::plot_stratigraphy_text() {
  using namespace strip_log_layers;
  const column_type& c = Column[5];
  for (TStrata_Unit& u : s->strata) {
    const int how = Strata_Drawing(u, Infer_Partial_Contacts, Infer_Missing_Contacts);
    if (how == 1 || how == 3) Partial_Label(u.Depth_1, u.Formation, false);
    if (how == 2 || how == 3) Partial_Label(u.Depth_2, u.Formation, true);
    if (how != 4) continue;
    if (std::fabs(u.Thickness) <= 1E-7 || u.Depth_1 >= s->td || u.Formation == -1) continue;
    Limit_To_Total_Depth(u, s->td);
    std::string text;
    if (strat_text.plot_depths) text += Real_To_Text(2, u.Depth_1) + "-" + Real_To_Text(2, u.Depth_2) + ": ";
    if (strat_text.plot_thicknesses) text += Real_To_Text(2, u.Thickness) + ": ";
    // A unit that fails to load still gets its depths, thickness and inferred marks here, whereas
    // the drawn column skips it.
    if (strat_text.plot_keywords && dm->load_strat_unit(u.Formation))
      text += dm->qStratTypeValues.FieldByName("Name").AsString();
    if (u.Depth_1_Bogus) text += " [Top Inferred]";
    if (u.Depth_2_Bogus) text += " [Base Inferred]";
    // Text_Box takes the base before the top, hence Depth_2 ahead of Depth_1.
    Text_Box(strat_text.font, text, strat_text.plot_borders, strat_text.fill_color, strat_text.fill,
             strat_text.vertical_position, c.width, c.left, u.Depth_2, u.Depth_1);
  }
  Column_Frame(5, "", false);
}

// Writes one contact's label, joined to the contact by a short leader line. The second point, one
// text width along the column, serves only to find the direction in which the text runs.
void borehole_object_2d::Partial_Label(double x, int formation, bool base) {
  if (!Label_Partials) return;
  std::string text;
  if (strat_text.plot_depths) text += Real_To_Text(2, x) + ": ";
  if (formation >= 0 && dm->load_strat_unit(formation)) text += dm->qStratTypeValues.FieldByName("Name").AsString();
  if (strat_text.plot_keywords) text += base ? " Base" : " Top";
  double w = 0, h = 0;
  Text_Size(text, Partials_Font.size, w, h);
  const column_type& c = Column[5];
  xy_type a{0, 0}, b{0, 0};
  Point_At(c.left, x, a);
  Point_At(c.left + w, x, b);
  if (!Inside_Snip(a.y)) return;
  const double d = Azimuth_Between_Points(a.x, a.y, b.x, b.y);
  xy_type cc{0, 0}, dd{0, 0};
  // Label and leader go to the unit's own side of the contact. Where the text runs at azimuth 90,
  // a base label moves toward 0, up into the unit, and a top label toward 180, down into it. The
  // vertical alignment passed to save_text, 2 or 0, follows the same choice.
  Move_Along_Azimuth(cc.x, cc.y, a.x, a.y, base ? d - 90 : d + 90, 0.5 * Partials_Font.size / exaggeration);
  Move_Along_Azimuth(dd.x, dd.y, cc.x, cc.y, d, Partials_Font.size);
  s->doc->Save_Line(s->layer, Partials_Ltype, a.x, a.y, dd.x, dd.y, true);
  Rectangle_Type rect{};
  // The label starts a font size in from the column's left edge: one too
  // long for the rest of the column is written smaller.
  const double size = Fit_Size({text}, Partials_Font.size, c.width - 1.25 * Partials_Font.size);
  s->doc->save_text(s->layer, dd.x, dd.y, d, size, 0, base ? 2 : 0, Partials_Font.color, false, clWhite, text, rect,
                    true);
}

void borehole_object_2d::plot_colors() {
  using namespace strip_log_layers;
  const column_type& c = Column[44];
  const double o = Top_Offset("RockColor");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [Color] FROM [RockColor] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]",
      s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double d1 = Converted(*rows, "Depth1") - o, d2 = Converted(*rows, "Depth2") - o;
    if (std::fabs(d1 - d2) <= 1E-7) continue;
    Stage_Interval(c.right, c.left, d1, d2);
    // A fill needs at least three staged points; an interval that yields fewer is passed over.
    if (s->doc->XyList.Population() >= 3)
      s->doc->save_polyfill(s->layer, true, static_cast<TColor>(rows->FieldByName("Color").AsInteger()), false,
                            LType{}, false, 0, LType{}, 0, 100, true);
    // XyList belongs to the document and is shared by all drawing steps, so it is emptied even
    // when nothing was saved; leftover points would otherwise join the next shape.
    s->doc->XyList.Clear();
  }
  Column_Frame(44, "", false);
}

// One pass over the same rows serves two columns: slot 46 takes the fills, slot 47 the comments
// with their optional borders. The fill is read from the row itself, with no unit to load.
void borehole_object_2d::plot_patterns(bool comments) {
  using namespace strip_log_layers;
  const int slot = comments ? 47 : 46;
  const column_type& c = Column[slot];
  const double o = Top_Offset("Pattern");
  auto rows = Strip_Log_Rows(
      "SELECT * FROM [Pattern] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]", s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double top = Converted(*rows, "Depth1") - o, base = Converted(*rows, "Depth2") - o;
    double ct = top, cb = base;
    // Clamping works on the copies ct and cb, which serve only for tests; fill, border and text
    // keep the full top and base.
    if (!Clamp_Depths(ct, cb)) continue;
    if (Clipped_At(top) || Clipped_At(base)) continue;
    if (!comments) {
      if (std::fabs(Elevation_At(ct) - Elevation_At(cb)) <= 1E-7) continue;
      const TStrip_Log_Fill f = Strip_Log_Fill_Of(*rows);
      Fill_Interval(c.right, c.left, top, base, f.fill, f.thick, false);
      continue;
    }
    if (include_pattern_border) {
      Stage_Interval(c.right, c.left, top, base);
      if (s->doc->XyList.Population() >= 2)
        s->doc->save_polyline(s->layer, LType{}, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack,
                              true);
      s->doc->XyList.Clear();
    }
    const double mid = (top + base) / 2;
    // The comment is centred on the middle of the interval: 20 to 26 gives 23, and three lines
    // fall 1.2 line heights above it, on it and 1.2 below. If that middle lies outside the snip,
    // the text is dropped though the border may already be drawn. An empty comment writes nothing.
    if (Inside_Snip(Elevation_At(mid)))
      Text_Block_At(rows->FieldByName("Comment").AsString(), c.left, c.width, mid, special_pattern_font);
  }
  Column_Frame(slot, "", false);
}
