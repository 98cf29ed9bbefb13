/*
 * Works out the table's rectangle from the size and offsets first, then has the document draw its
 * staged text rows inside that rectangle with the chosen border, title, dividers and column
 * styles.
 */
#include "diagrams/statistics_table.h"

#include "plot2d/s2d_object.h"

void Save_Statistics_Table(S2D_Object& document, std::int64_t layer, const TStatistics_Table_Options& o) {
  const Rectangle_Type r = document.legend_position(o.width, o.height, o.x_offset, o.y_offset, false);
  document.save_text_table(layer, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, o.plot_border, o.border_ltype, o.plot_title,
                           o.title, o.title_color, o.plot_horizontal_dividers, o.horizontal_divider_ltype,
                           o.plot_vertical_divider, o.vertical_divider_ltype, o.left_justification, o.left_color,
                           o.right_justification, o.right_color, true);
}
