/*
 * Turns enumeration values into the identifiers used in scene files. Each function indexes a table
 * that must list the names in the order of its enumeration, so a new value needs its name at the
 * same position and, if it comes last, a new upper bound.
 */
#include "Scenaro3D/scene_types.h"

const char* Color_Type_Name(TColorType type) {
  static const char* const names[] = {"gcSolid",        "gcCold2Hot",          "gcHot2Cold",         "gcColorTable",
                                      "gcLithTable",    "gcStratTable",        "gcLithology",        "gcStratigraphy",
                                      "gcHydroStratigraphy", "gcWellConstruction", "gcContinuous",   "gcAquifer",
                                      "gcMinMax",       "gcMinMidMax",         "gcLogical"};
  // A value past the end, such as 15 cast from a stored number, gives the fallback name instead of
  // reading beyond the table; 12 gives "gcMinMax".
  return type <= gcLogical ? names[type] : "gcCold2Hot";
}

const char* Fill_Type_Name(TFillType type) {
  static const char* const names[] = {"ftWire", "ftSolid", "ftPoints", "ftHidden"};
  return type <= ftHidden ? names[type] : "ftSolid";
}

const char* Draw_Style_Name(TDrawStyle style) {
  static const char* const names[] = {"dsWireFrame", "dsSolid", "dsHidden"};
  return style <= dsHidden ? names[style] : "dsSolid";
}

const char* Model_Type_Name(TModelType type) {
  static const char* const names[] = {"mtWireFrame", "mtXYZPlanes", "mtPoints", "mtNone", "mtVoxels"};
  return type <= mtVoxels ? names[type] : "mtVoxels";
}

const char* Cap_Style_Name(TCapStyle style) {
  static const char* const names[] = {"csSolid", "csContoured", "csNone"};
  return style <= csNone ? names[style] : "csSolid";
}

const char* Slice_Type_Name(TSliceType type) {
  static const char* const names[] = {"stHorz", "stNorth", "stEast", "stOblique"};
  return type <= stOblique ? names[type] : "stHorz";
}
