/*
 * Draws a grid surface as polylines on a section page. The grid is loaded and sampled along the
 * segment first, so a missing file, failed load or empty profile returns false before a layer is
 * requested. The samples are then walked in order, gathered in the page's XyList and saved as one
 * polyline per unbroken run.
 */
#include "model_building/sections/surface_profile.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/ov_memory_stream.h"
#include "core/polygon_list.h"
#include "core/records.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_profiles.h"
#include "model_building/sections/section_geometry.h"
#include "plot2d/s2d_object.h"

namespace {

TPLAppendage Appendage_Of(bool add_symbols, std::int32_t symbol_type) {
  // The cast needs 0 to 8; a type outside that range is treated like symbols switched off.
  if (!add_symbols || symbol_type < 0 || symbol_type > 8) return plNone;
  return static_cast<TPLAppendage>(symbol_type);
}

}  // namespace

bool TSurface_Profile::Add(S2D_Object& S2D, const std::string& Grid_Name, const LType& Line_Style,
                           std::int32_t Smoothing, bool Add_Labels, const std::string& Label_Caption,
                           TColor Label_Color, double Label_Size, double Label_Spacing, bool Label_Opaque,
                           TColor Label_Background, bool Add_Symbols, std::int32_t Symbol_Type, const symbol_rec& Sym,
                           double Symbol_Size, double Symbol_Spacing, double x1, double y1, double x2, double y2,
                           double x_min_local, bool clip, double clip_z) {
  std::error_code error;
  // With the error code the check does not throw: a path that cannot be examined counts as
  // missing.
  if (Grid_Name.empty() || !std::filesystem::is_regular_file(Grid_Name, error)) {
    Zardoz_Show_Line("Error: Surface profile grid model (" + Grid_Name + ") does not exist.");
    return false;
  }
  std::vector<TProfile_Sample> samples;
  {
    TGrd grid;
    std::string name = Grid_Name;
    if (!grid.Load(name, "")) return false;
    if (!Sample_Grid_Profile(grid, Smoothing, x1, y1, x2, y2, samples)) return false;
  }
  const std::int64_t layer = S2D.Layer_Number("Grid Profile (" + File_Name_Only(Grid_Name) + ")");
  const std::string caption = Add_Labels ? Label_Caption : std::string();
  const TPLAppendage appendage = Appendage_Of(Add_Symbols, Symbol_Type);

  auto flush = [&]() {
    // A run of one point makes no line and is dropped; the list is emptied either way.
    if (S2D.XyList.Population() >= 2)
      S2D.save_polyline(layer, Line_Style, caption, Label_Color, Label_Size, Label_Opaque, Label_Background,
                        Label_Spacing, 0, Smoothing, appendage, Symbol_Size, Symbol_Spacing, Sym.Number, Sym.Color,
                        true);
    S2D.XyList.Clear();
  };
  S2D.XyList.Clear();
  for (const TProfile_Sample& sample : samples) {
    // With clip on and clip_z 100, elevations 98, 99, 101, 97, 96 give two lines of two points
    // each.
    if (sample.null || (clip && sample.z > clip_z)) {
      flush();
      continue;
    }
    S2D.XyList.Add({x_min_local + std::hypot(sample.x - x1, sample.y - y1), sample.z});
  }
  // The last run has no break after it, so it is saved here.
  flush();
  return true;
}
