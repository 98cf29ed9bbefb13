/*
 * Holds an editable copy of a grid's colour settings: Load fills it, Edit passes it through the
 * scheme dialog, and Store writes it back. Store touches only the colours and table that the
 * chosen scheme uses, and reports whether anything differed.
 */
#include "Scenaro3D/ui/dialogs/grid_color_choice.h"

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/color_table.h"
#include "core/text_utilities.h"
#include "options/ui/color_scheme_frame.h"

void TGridColorChoice::Load(const T3DBaseGrid& grid) {
  Scheme = grid.ColorType;
  // Three separate copies of one colour, so editing it for one kind of scheme leaves the others
  // alone.
  Min = MmmMin = False = RGBAFloatToColor(grid.MinColor);
  Max = MmmMax = True = RGBAFloatToColor(grid.MaxColor);
  MmmMid = RGBAFloatToColor(grid.MidColor);
  Cycles = grid.Cycles;
  Table = grid.ColorTabName;
}

bool TGridColorChoice::Edit() {
  std::int32_t scheme = TColorTable::S3DColorType2Scheme(Scheme);
  // The dialog call takes these three as well, but the choice does not keep them.
  bool shaded = false;
  std::int32_t angle = 0, intensity = 0;
  if (!Edit_Color_Scheme(scheme, Min, Max, MmmMin, MmmMid, MmmMax, True, False, Cycles, Table, shaded, angle,
                         intensity, true))
    return false;
  Scheme = TColorTable::SchemeToS3DColor(scheme);
  return true;
}

bool TGridColorChoice::Store(T3DBaseGrid& grid) const {
  bool changed = false;
  const auto store_colour = [&](T3DColor& field, TColor value) {
    // Compared as TColor, so a colour that was not edited keeps its exact float components.
    if (RGBAFloatToColor(field) == value) return;
    field = ColorToRGBAFloat(value);
    changed = true;
  };
  if (grid.ColorType != Scheme) {
    grid.ColorType = Scheme;
    changed = true;
  }
  if ((Scheme == gcColorTable || Scheme == gcLithTable || Scheme == gcStratTable) &&
      !Texts_Equal(grid.ColorTabName, Table, false)) {
    grid.ColorTabName = Table;
    changed = true;
  }
  if (Scheme == gcMinMax) {
    store_colour(grid.MinColor, Min);
    store_colour(grid.MaxColor, Max);
  } else if (Scheme == gcMinMidMax) {
    store_colour(grid.MinColor, MmmMin);
    store_colour(grid.MidColor, MmmMid);
    store_colour(grid.MaxColor, MmmMax);
  } else if (Scheme == gcLogical) {
    // The logical scheme shares the grid's fields: False goes to the minimum colour, True to the
    // maximum.
    store_colour(grid.MinColor, False);
    store_colour(grid.MaxColor, True);
  }
  if (grid.Cycles != Cycles) {
    grid.Cycles = Cycles;
    changed = true;
  }
  return changed;
}
