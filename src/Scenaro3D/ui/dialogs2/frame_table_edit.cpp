// The viewer's "Tables" items: editing a scene table and recolouring what
// uses it.
#include <functional>
#include <string>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/ui/dialogs2/table_edit_form.h"
#include "Scenaro3D/ui/s3d_frame.h"

namespace frame_table_edit_detail {

// Walks the item and its whole subtree. Only loaded grids coloured by the given kind are touched,
// and an item without data still has its children visited.
void recolour_by_table(TSceneTreeItem& item, TColorType kind) {
  if (auto* grid = dynamic_cast<T3DBaseGrid*>(item.Data()); grid && grid->ColorType == kind && grid->ModelLoaded) {
    // The edited table is loaded first, so that the colour update works from it.
    grid->LoadColorTable();
    grid->UpdateGridColors();
  }
  for (std::int32_t n = 0; n < item.Count(); ++n) recolour_by_table(*item.Child(n), kind);
}

}  // namespace frame_table_edit_detail

bool TS3DFrm::EditSceneTable(const std::string& caption) {
  TS3DScene& scene = Scene();
  TPatternTableList* table = nullptr;
  // The starting value serves the Lithology branch; the other branches set their own kind along
  // with the table.
  TColorType kind = gcLithology;
  if (caption == "Lithology") table = &scene.LithologyTable;
  else if (caption == "Stratigraphy") table = &scene.StratigraphyTable, kind = gcStratigraphy;
  else if (caption == "WellConstruction") table = &scene.WellConstTable, kind = gcWellConstruction;
  else if (caption == "Aquifers") table = &scene.AquiferTable, kind = gcAquifer;
  // An unknown caption, or an edit that reports false, ends here without recolouring or marking
  // the file modified.
  if (!table) return false;
  if (!Edit_Legend_Table(this, caption, *table, kind)) return false;
  frame_table_edit_detail::recolour_by_table(scene.Root(), kind);
  FileModified();
  Render();
  return true;
}
