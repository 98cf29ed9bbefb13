#include "Scenaro3D/ui/item_options.h"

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
