#pragma once

#include <cstdint>

#include "core/ranges.h"

// The enumerations of the 3D scene objects. Their value names are written
// into scene files by name (see scene_xml_values.h), so neither the names
// nor the order may change.

// How node values become colours (ordinals 0 to 14 are stored in old
// tagged-text scene files).
enum TColorType : std::uint8_t {
  gcSolid,
  gcCold2Hot,
  gcHot2Cold,
  gcColorTable,
  gcLithTable,
  gcStratTable,
  gcLithology,
  gcStratigraphy,
  gcHydroStratigraphy,
  gcWellConstruction,
  gcContinuous,
  gcAquifer,
  gcMinMax,
  gcMinMidMax,
  gcLogical,
};

enum TFillType : std::uint8_t { ftWire, ftSolid, ftPoints, ftHidden };
enum TDrawStyle : std::uint8_t { dsWireFrame, dsSolid, dsHidden };
enum TModelType : std::uint8_t { mtWireFrame, mtXYZPlanes, mtPoints, mtNone, mtVoxels };
enum TCapStyle : std::uint8_t { csSolid, csContoured, csNone };
enum TSliceType : std::uint8_t { stHorz, stNorth, stEast, stOblique };
enum TLegendType : std::uint8_t {
  ltLithology,
  ltStratigraphy,
  ltWellConstruction,
  ltAquifer,
  ltBitmap,
  ltHydroStratigraphy,
};
enum TlPosition : std::uint8_t {
  lpUpLeft,
  lpUpCenter,
  lpUpRight,
  lpMidLeft,
  lpMidCenter,
  lpMidRight,
  lpLowLeft,
  lpLowCenter,
  lpLowRight,
};
enum TColorQuality : std::uint8_t { cqLowest, cq16, cq32, cq64 };

// The two drawing passes of the viewer: opaque objects first, then the
// translucent ones over them. Exports draw once, in the opaque pass.
enum class TScenePass : std::uint8_t { dmOpaque, dmTransparent };
inline constexpr TScenePass dmOpaque = TScenePass::dmOpaque;
inline constexpr TScenePass dmTransparent = TScenePass::dmTransparent;

// Kind codes of scene objects; the codes are those of the scene file's
// tag-to-kind table and of the old tagged-text format.
enum T3DKey : std::uint8_t {
  tdNone,
  tdGroup,
  tdEndGroup,
  tdBitmap,
  tdDrapeGrid,
  tdTranspDrapeGrid,
  tdElevGrid,
  tdFlatGrid,
  tdValueGrid,
  tdVertGrid,
  tdLine,
  tdPolyline,
  tdTriangle,
  tdTriangleList,
  tdHtCube,
  tdBoring,
  tdRadiusBoring,
  td3DModel,
  tdEnd3DModel,
  tdSlice,
  tdIsoSurface,
  tdEndIsoSurface,
  tdDisks,
  tdPolygon,
  tdText,
  tdBmpText,
  tdVTank,
  tdHTank,
  tdLines,
  tdInfo,
  tdLegendItem,
  tdLegend,
  tdLabel,
  tdLogo,
  tdCones,
  tdSpheres,
  tdOblates,
  tdStratUnit,
  tdMorphModel,
  tdCutout,
  tdXIsoSurface,
  tdBillboard,
  tdClipBmp,
  tdArrow,
  tdPatLegend,
  td3DColor,
  tdVertColorGrid,
  tdColorSlice,
  tdCubes,
};

// The identifier of each value as scene files write it ("gcMinMax",
// "ftSolid", ...).
const char* Color_Type_Name(TColorType type);
const char* Fill_Type_Name(TFillType type);
const char* Draw_Style_Name(TDrawStyle style);
const char* Model_Type_Name(TModelType type);
const char* Cap_Style_Name(TCapStyle style);
const char* Slice_Type_Name(TSliceType type);

// Node values use the program's no-data value and test (core/ranges.h).
