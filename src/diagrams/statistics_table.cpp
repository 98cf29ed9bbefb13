#include "diagrams/statistics_table.h"

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "plot2d/s2d_object.h"

void Save_Statistics_Table(S2D_Object& document, std::int64_t layer, const std::string& section) {
  const std::string& s = section;
  auto color = [&s](const char* key) { return static_cast<TColor>(GetVarInt(s, key, 0)); };
  const Rectangle_Type r =
      document.legend_position(GetVarFloat(s, "LEGEND_WIDTH", 0), GetVarFloat(s, "LEGEND_HEIGHT", 0),
                               GetVarFloat(s, "LEGEND_X_OFFSET", 0), GetVarFloat(s, "LEGEND_Y_OFFSET", 0), false);
  document.save_text_table(layer, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, GetVarBool(s, "LEGEND_PLOT_BORDER", false),
                           GetVarLineType(s, "LEGEND_BORDER_LTYPE"), GetVarBool(s, "LEGEND_PLOT_TITLE", false),
                           GetVarString(s, "LEGEND_TITLE", ""), color("LEGEND_TITLE_COLOR"),
                           GetVarBool(s, "LEGEND_PLOT_HOR_DIVIDERS", false),
                           GetVarLineType(s, "LEGEND_HOR_DIVIDER_LTYPE"),
                           GetVarBool(s, "LEGEND_PLOT_VERT_DIVIDER", false),
                           GetVarLineType(s, "LEGEND_VERT_DIVIDER_LTYPE"), GetVarInt(s, "LEFT_JUSTIFICATION", 0),
                           color("LEFT_COLOR"), GetVarInt(s, "RIGHT_JUSTIFICATION", 0), color("RIGHT_COLOR"), true);
}
