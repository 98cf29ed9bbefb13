// Fractures and vectors as tadpoles, aquifers with their water-level
// symbol and labels, images over their depth intervals, and symbols with
// their comments.

#include <algorithm>
#include <cmath>
#include <exception>
#include <locale>
#include <sstream>
#include <string>

#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "modeling/extraction/time_filter.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_marks {

// A real in its plain shortest form ("45", "12.5"), as texts show angles.
std::string Number_Text(double v) {
  // The classic locale keeps the decimal mark a point whatever locale the program runs in, and 15
  // digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3", not "0.30000000000000004".
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(15);
  out << v;
  return out.str();
}

// Names written on other systems may separate folders with "\".
std::string Project_File(std::string name) {
  // The name is taken as relative to the project folder even if it starts with a slash. Trimming
  // comes after the join, so blanks after the name go but blanks between the added slash and the
  // name stay.
  std::replace(name.begin(), name.end(), '\\', '/');
  return Trim_Text(Current_Project_Folder() + "/" + name);
}

}  // namespace strip_log_marks

// Each row becomes a circle whose place across the column shows the inclination and whose tail
// shows the azimuth. The table name goes into the SQL text because a parameter can only stand for
// a value, so it must be a plain table name without brackets.
void borehole_object_2d::plot_tadpoles(int slot, const char* table, const tadpole_type& rec) {
  const column_type& c = Column[slot];
  Column_Grid(slot, false);
  const double o = Top_Offset(table);
  auto rows = Strip_Log_Rows(std::string("SELECT [Depth], [Azimuth], [Inclination] FROM [") + table +
                                 "] WHERE [BhId] = :BhId ORDER BY [Depth]",
                             s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    // From here on d is a depth below the top of the log, after the table's own offset. The snip
    // test wants an elevation, hence the Elevation_At call.
    const double d = dm->Compute_Z(rows->FieldByName("Depth").AsFloat()) - o;
    if (!Inside_Snip(Elevation_At(d))) continue;
    const double azimuth = rows->FieldByName("Azimuth").AsFloat();
    const double inclination = rows->FieldByName("Inclination").AsFloat();
    // The column spans 0 to 90 degrees from left to right: in a column 20 wide, an inclination of
    // 45 lands 10 from the left edge. The sign is dropped, so -45 lands there too.
    const double x = std::fabs(inclination / 90) * c.width + c.left;
    xy_type center{0, 0};
    if (!Point_At(x, d, center)) continue;
    xy_type tail{0, 0};
    // The tail is three radii long from the centre, so two of them show beyond the circle. Only
    // its vertical part is divided afterwards: at an exaggeration of 5, a rise of 3 is stored as
    // 0.6.
    Move_Along_Azimuth(tail.x, tail.y, center.x, center.y, azimuth, 3 * rec.radius);
    // The tail keeps its length on the page whatever the exaggeration.
    tail.y = center.y + (tail.y - center.y) / exaggeration;
    s->doc->Save_Line(s->layer, rec.tail_ltype, center.x, center.y, tail.x, tail.y, true);
    s->doc->save_circle(s->layer, center.x, center.y, rec.radius, true, rec.fill_color, true, rec.border_ltype, true);
  }
  Column_Grid(slot, true);
  Column_Frame(slot, "", false);
}

// Writes the angles of the tadpoles as text in the column right after theirs, which is why slot -
// 1 is read and slot must be at least 1.
void borehole_object_2d::plot_tadpole_text(int slot, const char* table, const tadpole_text_type& rec) {
  using namespace strip_log_marks;
  const column_type& c = Column[slot];
  const column_type& data = Column[slot - 1];
  const double o = Top_Offset(table);
  auto rows = Strip_Log_Rows(std::string("SELECT [Depth], [Azimuth], [Inclination] FROM [") + table +
                                 "] WHERE [BhId] = :BhId ORDER BY [Depth]",
                             s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double d = dm->Compute_Z(rows->FieldByName("Depth").AsFloat()) - o;
    xy_type p{0, 0};
    // The point p itself is not used. The call only tests that the depth can be placed at the
    // middle of the tadpole column, and a row that fails gets no text.
    if (!Inside_Snip(Elevation_At(d)) || !Point_At(data.Midpoint, d, p)) continue;
    // With empty prefixes and "/" as separator, azimuth 120 and inclination 45.5 give "120/45.5".
    const std::string text = rec.azimuth_prefix + Number_Text(rows->FieldByName("Azimuth").AsFloat()) +
                             rec.separator + rec.inclination_prefix +
                             Number_Text(rows->FieldByName("Inclination").AsFloat());
    Text_Box(rec.font, text, false, rec.fill_color, rec.fill, 1, c.width, c.left, d, d);
  }
  Column_Frame(slot, "", false);
}

// Serves two columns from one query: 40 takes the fill and water-level symbol, 41 the border, text
// and leaders. Sharing the loop keeps the time filter and the clipping the same for both, so a
// label does not appear for an aquifer those tests leave out. The inner join drops rows whose type
// is not in AquiferType.
void borehole_object_2d::plot_aquifers(bool labels) {
  const int slot = labels ? 41 : 40;
  const column_type& c = Column[slot];
  const double o = Top_Offset("Aquifer");
  auto rows = Strip_Log_Rows(
      "SELECT A.[AquiferTypeId], A.[Depth1], A.[Depth2], A.[SampleDate], T.[Name] FROM [Aquifer] A INNER JOIN "
      "[AquiferType] T ON A.[AquiferTypeId] = T.[AquiferTypeId] WHERE A.[BhId] = :BhId ORDER BY A.[Depth1], "
      "A.[Depth2]",
      s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    // 0 stands for "no date", both for the time filter and for the label text further down.
    const double date = rows->FieldByName("SampleDate").IsNull() ? 0 : rows->FieldByName("SampleDate").AsDateTime();
    if (!Passes_Time_Filter(date)) continue;
    // This loads the type's row into dm->qAquiferTypeValues, which the fill below reads. It has to
    // run for each row before that, and without a loaded row there is no fill.
    const bool loaded = dm->load_aquifer_unit(static_cast<int>(rows->FieldByName("AquiferTypeId").AsInteger()));
    double top = dm->Compute_Z(rows->FieldByName("Depth1").AsFloat()) - o;
    double base = dm->Compute_Z(rows->FieldByName("Depth2").AsFloat()) - o;
    // Negative depths lie above the top of the log. With clipping on, an aquifer from -2 to 5 is
    // drawn from 0 to 5, and one from -3 to -1 is skipped.
    if (aquifer_clip && top < 0) {
      if (base <= 0) continue;
      top = 0;
    }
    // The clamped depths are kept in copies because the fill, symbol and border below still work
    // from the full interval. The copies serve the thickness test and, when Snip is on, the label
    // position.
    double ct = top, cb = base;
    if (!Clamp_Depths(ct, cb)) continue;
    if (Clipped_At(top) || Clipped_At(base)) continue;
    if (!labels) {
      // An interval with no visible thickness gets no fill, but its water-level symbol can still
      // be drawn.
      if (aquifer_fill_column && loaded && std::fabs(Elevation_At(ct) - Elevation_At(cb)) > 1E-7) {
        const TStrip_Log_Fill f = Strip_Log_Fill_Of(dm->qAquiferTypeValues);
        Fill_Interval(c.right, c.left, base, top, f.fill, f.thick, false);
      }
      if (aquifer_symbol_include) {
        xy_type A{0, 0}, B{0, 0}, C{0, 0}, D{0, 0};
        Point_At(c.left, top, A);
        Point_At(c.right, top, B);
        // Subtracting the height moves up the hole: for a top at 10 and a height of 2, C and D lie
        // at depth 8. The triangle C, M, D therefore stands on its tip, which touches the middle
        // of the water-level line A to B.
        Point_At(c.left, top - aquifer_symbol_height, C);
        Point_At(c.right, top - aquifer_symbol_height, D);
        if (Inside_Snip(C.y)) {
          const xy_type M{(A.x + B.x) / 2, (A.y + B.y) / 2};
          // The document's XyList is a shared buffer from which save_polyfill takes its vertices.
          // It is emptied before use so no older points join the shape, and again afterwards for
          // the next user. C is added twice to close the ring.
          TxyList& list = s->doc->XyList;
          list.Clear();
          for (const xy_type& p : {C, M, D, C}) list.Add(p);
          const LType outline{psSolid, aquifer_symbol_perimeter_thickness, aquifer_symbol_perimeter_color};
          s->doc->save_polyfill(s->layer, true, aquifer_symbol_interior_color, true, outline, false, 0, LType{}, 0,
                                100, true);
          list.Clear();
          s->doc->Save_Line(s->layer, outline, A.x, A.y, B.x, B.y, true);
        }
      }
      continue;
    }
    if (aquifer_plot_border) {
      // Stage_Interval leaves the outline in the document's XyList for save_polyline. Fewer than
      // two points make no line, and the list is cleared in either case.
      Stage_Interval(c.right, c.left, base, top);
      if (s->doc->XyList.Population() >= 2)
        s->doc->save_polyline(s->layer, LType{}, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack,
                              true);
      s->doc->XyList.Clear();
    }
    // The label follows the visible part: if clamping leaves 20 to 30 of a unit from 10 to 30, a
    // centred label sits at 25 instead of 20.
    if (Snip) {
      top = ct;
      base = cb;
    }
    const double m = aquifer_centered ? (top + base) / 2 : top;
    const double f = aquifer_font.size;
    // With leaders the text starts 1.5 font sizes into the column, leaving room for them. The
    // width passed on is reduced by the same amount, so the right limit does not move.
    const double x = aquifer_leader_lines ? c.left + 1.5 * f : c.left;
    std::string text;
    const bool with_name = aquifer_text_name, with_date = aquifer_text_date;
    const std::string date_text = date != 0 ? Date_To_Short_Text(date, TFormatSettings{}) : std::string();
    if (with_name) {
      text = rows->FieldByName("Name").AsString();
      if (with_date) text += ": " + date_text;
    } else if (with_date) {
      text = date_text;
    }
    // Reached with no text when both name and date are off, or when only the date is wanted and
    // the row has none. The leaders are then left out too.
    if (text.empty()) continue;
    Text_Block_At(text, x, c.right - x, m, aquifer_font);
    if (aquifer_leader_lines) {
      // The leaders run from the interval's top and base to a common point, then on to the text.
      // At font size 2 they meet 2 from the left edge and the last piece ends at 3, where the text
      // begins.
      Line_Between(LType{}, c.left, top, c.left + f, m);
      Line_Between(LType{}, c.left, base, c.left + f, m);
      Line_Between(LType{}, c.left + f, m, c.left + 1.5 * f, m);
    }
  }
  Column_Frame(slot, "", false);
}

// Places pictures by elevation, in three steps whose order matters: the depth interval gives the
// box, the aspect option may shrink or widen it, and the snip window then cuts box and pixel rows
// together.
void borehole_object_2d::plot_bitmaps() {
  const column_type& c = Column[45];
  const double o = Top_Offset("Bitmap");
  int type_id = -1;
  if (!bitmaps_show_all) {
    // Strip_Log_Rows binds :BhId on every call, so the text must name it although this table has
    // no borehole. The condition compares the parameter with itself and lets every row through.
    auto types = Strip_Log_Rows("SELECT [BitmapTypeId], [Name] FROM [BitmapType] WHERE :BhId = :BhId", 0);
    for (; !types->Eof(); types->Next())
      if (Texts_Equal(types->FieldByName("Name").AsString(), bitmaps_type, false))
        type_id = static_cast<int>(types->FieldByName("BitmapTypeId").AsInteger());
    // -1 marks a name that was not found. The return comes before Column_Frame, so the column has
    // no frame either.
    if (type_id < 0) {
      Zardoz_Error("The specified type of bitmap (" + bitmaps_type + ") is not defined within the Bitmaps Type table.");
      return;
    }
  }
  auto rows = Strip_Log_Rows(
      "SELECT * FROM [Bitmap] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]", s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    if (!bitmaps_show_all && rows->FieldByName("BitmapTypeId").AsInteger() != type_id) continue;
    if (!rows->FieldByName("DataOk").AsBoolean()) continue;
    const double top = dm->Compute_Z(rows->FieldByName("Depth1").AsFloat()) - o;
    const double base = dm->Compute_Z(rows->FieldByName("Depth2").AsFloat()) - o;
    const std::string file = strip_log_marks::Project_File(rows->FieldByName("Filename").AsString());
    Zardoz_Show_Line("Plotting " + file + " (bitmap)...");
    const int header = static_cast<int>(rows->FieldByName("Header").AsInteger());
    const int footer = static_cast<int>(rows->FieldByName("Footer").AsInteger());
    // The source rectangle is in pixels: header and footer are the image rows that bound the part
    // to show, and the width is the full one stored in the row.
    TRect S{0, header, static_cast<std::int32_t>(rows->FieldByName("BitmapWidth").AsInteger()), footer};
    if (Clipped_At(top) || Clipped_At(base)) continue;
    xy_type pt{0, 0}, pb{0, 0};
    Projected_At(top, pt);
    Projected_At(base, pb);
    xy_type tl{0, 0}, bl{0, 0};
    Move_Along_Azimuth(tl.x, tl.y, pt.x, pt.y, 90, c.left);
    Move_Along_Azimuth(bl.x, bl.y, pb.x, pb.y, 90, c.left);
    double width = c.width, top_y = tl.y, base_y = bl.y;
    const double H = top_y - base_y;
    if (bitmaps_preserve_aspect) {
      std::unique_ptr<TOvGraphic> picture;
      try {
        picture = Load_Graphic_File(file);
      } catch (const std::exception&) {
        picture.reset();
      }
      // The height test also guards the division that follows.
      if (!picture || picture->Height() <= 0) continue;
      const double r = static_cast<double>(picture->Width()) / picture->Height();
      double height = H;
      // The picture hangs from the interval's top. With H = 30, r = 0.25 and a column 10 wide,
      // full width would need a height of 40, so it is fitted to 30 high and 7.5 wide. If the
      // column width is not honoured, the height stays H and a wide picture may pass the column's
      // edge.
      if (bitmaps_honor_column_width) {
        width = c.width;
        height = c.width / r;
        if (H < height) {
          height = H;
          width = H * r;
        }
      } else {
        width = H * r;
      }
      base_y = top_y - height;
    }
    if (Snip) {
      // k is pixel rows per unit of elevation and must be taken before the edges move. For rows
      // 100 to 1100 over elevations 50 to 0, k is 20; a snip top of 40 cuts 200 rows, so S.Top
      // becomes 300, and a snip base of 10 makes S.Bottom 900.
      const double k = (footer - header) / (top_y - base_y);
      int crop_top = 0, crop_bottom = footer - header;
      if (Snip_Top_Elevation < top_y) {
        crop_top += static_cast<int>(std::lround((top_y - Snip_Top_Elevation) * k));
        top_y = Snip_Top_Elevation;
      }
      if (Snip_Base_Elevation > base_y) {
        crop_bottom -= static_cast<int>(std::lround((Snip_Base_Elevation - base_y) * k));
        base_y = Snip_Base_Elevation;
      }
      // Nothing of the picture is left inside the snip window.
      if (base_y >= top_y) continue;
      S.Top = std::max(S.Top, crop_top + header);
      S.Bottom = std::min(S.Bottom, crop_bottom + header);
    }
    try {
      s->doc->save_raster(s->layer, file, tl.x, base_y, tl.x + width, top_y, true, S, false, LType{}, true,
                          bitmaps_opacity, bitmaps_transparent_color, true);
    } catch (const std::exception&) {
      continue;  // a picture that cannot be read is left out
    }
  }
  Column_Frame(45, "", false);
}

// Draws either the symbols in column 48 or their comments in column 49. The comment pass still
// reads column 48, because its leaders start at the symbol's centre.
void borehole_object_2d::plot_symbols(bool comments) {
  const column_type& c48 = Column[48];
  const column_type& c49 = Column[49];
  const double o = Top_Offset("Symbol");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth], [Comment], [SymbolTypeId], [Color] FROM [Symbol] WHERE [BhId] = :BhId ORDER BY [Depth]",
      s->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double d = dm->Compute_Z(rows->FieldByName("Depth").AsFloat()) - o;
    if (!Inside_Snip(Elevation_At(d))) continue;
    xy_type p{0, 0}, q{0, 0};
    if (!comments) {
      if (!Point_At(c48.Midpoint, d, p)) continue;
      // A second point slightly deeper gives the direction of the path, so the symbol turns with
      // the hole. Straight down is azimuth 180, which makes the rotation 0.
      Point_At(c48.Midpoint, d + s->inc, q);
      const double a = Azimuth_Between_Points(p.x, p.y, q.x, q.y);
      const LType line{psSolid, 1, static_cast<TColor>(rows->FieldByName("Color").AsInteger())};
      s->doc->Save_Symbol(s->layer, line, p.x, p.y, static_cast<std::int32_t>(rows->FieldByName("SymbolTypeId").AsInteger()),
                          0.5 * c48.width, 0.5 * c48.width, 180 - a, true);
      continue;
    }
    if (symbol_text_plot_leaders) {
      // With leaders on, a row whose symbol position cannot be found loses its comment as well;
      // with leaders off only the text position counts.
      if (!Point_At(c48.Midpoint, d, p)) continue;
      if (Point_At(c49.left, d, q))
        s->doc->Save_Line(s->layer, LType{psSolid, 1, symbol_text_leader_color}, p.x, p.y, q.x, q.y, true);
    }
    if (Point_At(c49.left, d, q))
      Text_Block_At(rows->FieldByName("Comment").AsString(), c49.left, c49.width, d, symbol_text_font);
  }
  Column_Frame(comments ? 49 : 48, "", false);
}
