/*
 * Draws polygons stored in the project database into a plot, each with a border and a fill
 * pattern. A polygon table holds the X and Y corners of one polygon; a polygons table lists such
 * tables by caption, with a style for each. The list is read into memory first, then every entry
 * goes through the same routine that draws a single polygon. The plot's XyList serves as the
 * working buffer, so points a caller left there are lost. Failures are reported through
 * Zardoz_Error, and a polygon that fails does not stop the ones after it.
 */
#include "maps/polygon_plots.h"

#include <exception>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "plot2d/gprime.h"

namespace {

// Throws while dm is null; both callers call it inside their try block, so the text ends up in
// Zardoz_Error.
TDbConnection& project_connection() {
  if (!dm) throw EOvError("The project database is not available yet: polygon tables cannot be read.");
  return dm->ADOConnection1;
}

// Compares the low 24 bits only, so 0x02FFFFFF counts as white too.
bool is_white(TColor color) { return (color & 0xFFFFFF) == 0xFFFFFF; }

}  // namespace

void Plot_Polygon_Into_Diagram(const std::string& polygon_table, bool plot_border, const LType& border_ltype,
                               TGPrime& plt, const pattern_rec& pattern) {
  // Tested before the list is cleared, so a missing table leaves XyList untouched.
  if (!Misc_Table_Exists(polygon_table, mttPolygon)) {
    Zardoz_Error("Polygon clipping table ( " + polygon_table + " ) not found.");
    return;
  }
  plt.XyList.Clear();
  try {
    TPolygon table;
    table.Load(polygon_table, &project_connection());
    table.Open();
    TClientDataSet& rows = *table.Dataset();
    // Looked up once; each read in the loop gives the value of the current row.
    const TField& x = rows.FieldByName("X");
    const TField& y = rows.FieldByName("Y");
    for (rows.First(); !rows.Eof(); rows.Next()) plt.XyList.Add(xy_type{x.AsFloat(), y.AsFloat()});
  } catch (const std::exception& error) {
    // Drops the corners read before the failure, so no partial polygon is drawn.
    plt.XyList.Clear();
    Zardoz_Error(error.what());
    return;
  }
  const LType pattern_ltype{psSolid, pattern.Thickness, pattern.Foreground};
  // save_polyfill adds nothing below three points and empties the list.
  plt.save_polyfill(0, !is_white(pattern.Background), pattern.Background, plot_border, border_ltype, true,
                    static_cast<std::int16_t>(pattern.Number), pattern_ltype, pattern.Size, 100, true);
  plt.XyList.Clear();
}

void Plot_Polygons_Into_Diagram(bool single, const std::string& polygon_table, const LType& border_ltype,
                                TGPrime& plt, const std::string& polygons_table, const pattern_rec& pattern) {
  if (single) {
    Plot_Polygon_Into_Diagram(polygon_table, true, border_ltype, plt, pattern);
    return;
  }
  if (!Misc_Table_Exists(polygons_table, mttPolygons)) {
    Zardoz_Error("Polygons Table ( " + polygons_table + " ) not found.");
    return;
  }
  struct entry {
    std::string caption;
    LType border;
    pattern_rec fill;
  };
  std::vector<entry> entries;
  try {
    TPolygons table;
    table.Load(polygons_table, &project_connection());
    table.Open();
    TClientDataSet& rows = *table.Dataset();
    // Lives outside the loop so that the style carries over: LineStyle 2, 9, 4 gives pen styles 1,
    // 1, 3. Width and colour are replaced on every row, so border_ltype supplies only the style
    // until a valid one appears.
    LType border = border_ltype;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // Styles 1 to 5 are the five pen styles; any other keeps the previous row's.
      const auto style = rows.FieldByName("LineStyle").AsInteger();
      if (style >= 1 && style <= 5) border.style = static_cast<TPenStyle>(style - 1);
      border.width = static_cast<std::int32_t>(rows.FieldByName("LineWidth").AsInteger());
      border.color = static_cast<TColor>(rows.FieldByName("LineColor").AsInteger());
      pattern_rec fill{};
      fill.Number = static_cast<std::int32_t>(rows.FieldByName("PatternTypeId").AsInteger());
      fill.Size = rows.FieldByName("PatternSize").AsFloat();
      fill.Thickness = static_cast<std::int32_t>(rows.FieldByName("PatternThick").AsInteger());
      fill.Background = static_cast<TColor>(rows.FieldByName("Background").AsInteger());
      fill.Foreground = static_cast<TColor>(rows.FieldByName("Foreground").AsInteger());
      entries.push_back(entry{rows.FieldByName("Caption").AsString(), border, fill});
    }
  } catch (const std::exception& error) {
    // One unreadable row discards the whole list; nothing is drawn.
    Zardoz_Error(error.what());
    return;
  }
  // The polygons table is read whole before its polygon tables are opened
  // on the same connection.
  for (const entry& e : entries) Plot_Polygon_Into_Diagram(e.caption, true, e.border, plt, e.fill);
}
