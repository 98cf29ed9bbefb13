#include "Scenaro3D/ui/item_options.h"

#include <map>

namespace item_options_detail {

std::map<T3DKey, TItemOptionsOpener>& openers() {
  static std::map<T3DKey, TItemOptionsOpener> table;
  return table;
}

TItemOptionsOpener& transparency() {
  static TItemOptionsOpener opener;
  return opener;
}

}  // namespace item_options_detail

void Register_Item_Options_Dialog(T3DKey kind, TItemOptionsOpener opener) {
  item_options_detail::openers()[kind] = std::move(opener);
}

void Register_Transparency_Options_Dialog(TItemOptionsOpener opener) {
  item_options_detail::transparency() = std::move(opener);
}

const TItemOptionsOpener* Item_Options_Dialog(T3DKey kind) {
  if (kind == tdInfo || kind == tdLegendItem) return nullptr;
  const auto& table = item_options_detail::openers();
  if (const auto it = table.find(kind); it != table.end() && it->second) return &it->second;
  if (Item_Options_Dialog_Name(kind) != "Transparency Options") return nullptr;
  return item_options_detail::transparency() ? &item_options_detail::transparency() : nullptr;
}

std::string Item_Options_Dialog_Name(T3DKey kind) {
  switch (kind) {
    case tdInfo:
    case tdLegendItem: return {};
    case tdElevGrid:
    case tdFlatGrid:
    case tdVertGrid: return "Grid Options";
    case td3DModel: return "Block Model Options";
    case tdSlice: return "Slice Options";
    case tdIsoSurface:
    case tdXIsoSurface: return "Iso-Surface Options";
    case tdText: return "Text Options";
    case tdLegend: return "Legend Options";
    case tdLabel: return "Label Options";
    case tdLogo: return "Logo Options";
    case tdCones: return "Cone Options";
    case tdStratUnit: return "Stratigraphic Unit Options";
    case tdMorphModel: return "Morph Model Options";
    case tdCutout: return "Cutout";
    case tdPatLegend: return "Pattern Legend Options";
    case td3DColor: return "Color Model Options";
    case tdVertColorGrid: return "Color Fence Options";
    case tdColorSlice: return "Color Slice Options";
    default: return "Transparency Options";
  }
}

bool Is_Cutout_Kind(T3DKey kind) {
  switch (kind) {
    case tdDrapeGrid:
    case tdTranspDrapeGrid:
    case tdElevGrid:
    case tdFlatGrid:
    case tdValueGrid:
    case td3DModel:
    case tdIsoSurface:
    case tdMorphModel:
    case tdXIsoSurface:
    case td3DColor: return true;
    default: return false;
  }
}
