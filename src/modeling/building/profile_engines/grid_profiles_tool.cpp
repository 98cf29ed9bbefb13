/*
 * Adds the profile lines of grids named in a datasheet to a profile page that already exists.
 * Process binds the columns and reads the shared label and symbol switches, then the TDataGator
 * pass supplies the rows that Process_Row draws between P1 and P2.
 */
#include "modeling/building/profile_engines/grid_profiles_tool.h"

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "modeling/building/sections/surface_profile.h"

TGU_Grid_Profiles::TGU_Grid_Profiles(TOvCommandType op_type, TSuperGrid& datasheet)
    : TDataGator(op_type, false, datasheet) {}

bool TGU_Grid_Profiles::Process() {
  if (!S2D) {
    Zardoz_Error("The grid profiles have no profile page to be drawn on.");
    return false;
  }
  Zardoz_Show_Line("Adding grid profiles ...");
  const std::string s = "GRID_PROFILES";
  // The grid column is the one binding that can stop the run; results for caption, style and
  // symbol are ignored, as these columns are optional.
  if (!DefVar(Grid_Name, s, "GRID_COLUMN", true)) return false;
  DefVar(Profile_Caption, s, "CAPTION_COLUMN", false);
  DefVar(Line_Style, s, "STYLE_COLUMN", false);
  DefVar(Symbology, s, "SYMBOL_COLUMN", false);
  Add_Labels = GetVarBool(s, "ADD_LABELS", false);
  Add_Symbols = GetVarBool(s, "ADD_SYMBOLS", false);
  Lines_Added = 0;
  // Finalize runs only after a completed pass, and the count in Lines_Added must be reset before
  // it.
  const bool completed = TDataGator::Process();
  if (completed) TDataGator::Finalize();
  return completed;
}

// A row whose profile cannot be added is left out of Lines_Added, and the method itself reports no
// failure.
void TGU_Grid_Profiles::Process_Row() {
  const std::string s = "GRID_PROFILES";
  // Empty style and symbol cells give a solid black line and symbol 14.
  const LType line = Parse_Line_Type(Line_Style.Value);
  const TSizeColor symbol = Parse_Size_Color(Symbology.Value);
  TSurface_Profile profile;
  if (profile.Add(*S2D, Grid_Name.Value, line, GetVarInt(s, "SMOOTHING", 0), Add_Labels, Profile_Caption.Value,
                  static_cast<TColor>(GetVarInt(s, "LABEL_COLOR", 0)), GetVarFloat(s, "LABEL_SIZE", 0),
                  GetVarFloat(s, "LABEL_SPACING", 0), GetVarBool(s, "LABEL_OPAQUE", false),
                  static_cast<TColor>(GetVarInt(s, "LABEL_BACKGROUND", 0)), Add_Symbols, plSymbol,
                  symbol_rec{symbol.size, symbol.color}, GetVarFloat(s, "SYMBOL_SIZE", 0),
                  GetVarFloat(s, "SYMBOL_SPACING", 0), P1.x, P1.y, P2.x, P2.y, 0, false, 9999))
    ++Lines_Added;
}
