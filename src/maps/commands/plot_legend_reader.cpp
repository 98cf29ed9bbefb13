/*
 * Turns the four 2D legend sections into one TPlot_Legends. Each section is loaded into a list of
 * strings first, and the options are then picked from that list, so a section that cannot be
 * loaded is simply an empty list.
 */
#include "maps/commands/plot_legend_reader.h"

#include <string>
#include <vector>

#include "core/composite_options.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"

namespace {

// Tests for a settings file by asking for it: an EOvError means there is none. Other exception
// types still reach the caller.
bool Settings_Open(const std::string& section) {
  try {
    Settings_File_Of(section);
    return true;
  } catch (const EOvError&) {
    return false;
  }
}

TPlot_Legend_Options read_legend(const std::string& section) {
  std::vector<std::string> list;
  // Without this test the list would have to come from a file that is not there.
  if (Settings_Open(section)) GetVarSection(section, list);
  TPlot_Legend_Options o;
  o.Active = ListVarBool(list, "ACTIVE", false);
  o.Fill_Background = ListVarBool(list, "FILL_BACKGROUND", false);
  o.Plot_Border = ListVarBool(list, "PLOT_BORDER", false);
  o.Border_LType = ListVarLineType(list, "BORDER_LTYPE");
  o.Plot_Title = ListVarBool(list, "PLOT_TITLE", false);
  o.Title = ListVarString(list, "TITLE", "");
  o.Plot_Patterns = ListVarBool(list, "PLOT_PATTERNS", false);
  o.Title_Width = ListVarFloat(list, "TITLE_WIDTH", 0);
  o.Title_Height = ListVarFloat(list, "TITLE_HEIGHT", 0);
  o.Cell_Width = ListVarFloat(list, "CELL_WIDTH", 0);
  o.Cell_Spacing = ListVarFloat(list, "CELL_SPACING", 0);
  o.Left_Margin = ListVarFloat(list, "LEFT_MARGIN", 0);
  o.Center_Margin = ListVarFloat(list, "CENTER_MARGIN", 0);
  o.Right_Margin = ListVarFloat(list, "RIGHT_MARGIN", 0);
  o.Plot_Dividers = ListVarBool(list, "PLOT_DIVIDERS", false);
  o.Width = ListVarFloat(list, "WIDTH", 0);
  o.Height = ListVarFloat(list, "HEIGHT", 0);
  o.X_Offset = ListVarFloat(list, "X_OFFSET", 0);
  o.Y_Offset = ListVarFloat(list, "Y_OFFSET", 0);
  return o;
}

}  // namespace

TPlot_Legends Read_Plot_Legends() {
  TPlot_Legends l;
  l.aquifer = read_legend("2D_LEGEND_AQUIFERS");
  l.lithology = read_legend("2D_LEGEND_LITHOLOGY");
  l.stratigraphy = read_legend("2D_LEGEND_STRATIGRAPHY");
  l.construction = read_legend("2D_LEGEND_CONSTRUCTION");
  // SORTORDER is fetched directly from the section, not from the list, so it needs its own check,
  // and && must keep that check first.
  l.lithology_by_name =
      Settings_Open("2D_LEGEND_LITHOLOGY") && GetVarBool("2D_LEGEND_LITHOLOGY", "SORTORDER", false);
  return l;
}
