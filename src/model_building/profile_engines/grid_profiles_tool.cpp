/*
 * Adds surface profiles, named by the rows of a datasheet, to a profile page that already exists.
 * Process binds the columns and runs the base class's pass; Process_Row draws one row's grid along
 * the line from P1 to P2. The page and both end points must be set before Process is called.
 */
#include "model_building/profile_engines/grid_profiles_tool.h"

#include "core/composite_options.h"
#include "core/zardoz.h"
#include "model_building/sections/surface_profile.h"

TGU_Grid_Profiles::TGU_Grid_Profiles(TOvCommandType op_type, TSuperGrid& datasheet,
                                     const TGrid_Profiles_Options& options)
    : TDataGator(op_type, false, datasheet), Options(options) {}

bool TGU_Grid_Profiles::Process() {
  if (!S2D) {
    Zardoz_Error("The grid profiles have no profile page to be drawn on.");
    return false;
  }
  Zardoz_Show_Line("Adding grid profiles ...");
  // Only the grid name column is required; the results of the other three are ignored.
  if (!DefCol(Grid_Name, Options.grid_column, true)) return false;
  DefCol(Profile_Caption, Options.caption_column, false);
  DefCol(Line_Style, Options.style_column, false);
  DefCol(Symbology, Options.symbol_column, false);
  Add_Labels = Options.add_labels;
  Add_Symbols = Options.add_symbols;
  // Reset so that a second run starts its own count.
  Lines_Added = 0;
  const bool completed = TDataGator::Process();
  // Skipped when the pass did not complete.
  if (completed) TDataGator::Finalize();
  return completed;
}

void TGU_Grid_Profiles::Process_Row() {
  const TGrid_Profiles_Options& o = Options;
  // Empty style and symbol cells give a solid black line and symbol 14.
  const LType line = Parse_Line_Type(Line_Style.Value);
  const TSizeColor symbol = Parse_Size_Color(Symbology.Value);
  TSurface_Profile profile;
  // A row whose profile cannot be added is left out of the count and does not stop the run.
  if (profile.Add(*S2D, Grid_Name.Value, line, o.smoothing, Add_Labels, Profile_Caption.Value, o.label_color,
                  o.label_size, o.label_spacing, o.label_opaque, o.label_background, Add_Symbols, plSymbol,
                  symbol_rec{symbol.size, symbol.color}, o.symbol_size, o.symbol_spacing, P1.x, P1.y, P2.x, P2.y, 0, false, 9999))
    ++Lines_Added;
}
