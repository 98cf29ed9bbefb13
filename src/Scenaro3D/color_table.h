#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "Scenaro3D/scene_types.h"
#include "Scenaro3D/scene_vectors.h"

class TPatternTableList;

// One value class: values that fall into it take its colour, or are not
// drawn when it is Filtered.
struct TColorEntry {
  double min = 0;
  double max = 0;
  T3DColor Color;
  bool Filtered = false;
};

// Turns a value into a display colour for the scene objects that colour by
// value. How a value finds its entry depends on ColorType (see Index).
class TColorTable {
 public:
  std::vector<TColorEntry> FColorEntrys;
  TColorType ColorType = gcSolid;

  std::int32_t Count() const { return static_cast<std::int32_t>(FColorEntrys.size()); }

  // Builds the entries for a scheme and returns the entry count:
  // gcCold2Hot / gcHot2Cold become a magenta-red / red-magenta gcMinMax;
  // gcLogical gives three fixed entries (-1 filtered, 0 the minimum colour,
  // 1 the maximum colour); gcColorTable, gcMinMax and gcMinMidMax go
  // through the colour fill, giving a filtered entry below the first interval
  // plus one entry per interval (the last maximum nudged up by 1E-8
  // relative); gcSolid gives one entry; other types only set the type.
  std::int32_t Build(double vmin, double vmax, TColorType AColorType, double Interval, const T3DColor& FillColor,
                     const T3DColor& min_Color, const T3DColor& mid_Color, const T3DColor& max_color,
                     std::int32_t Cycles, const std::string& TableName, bool SortByMinValue);
  // A ".tab" table file for gcColorTable, gcLithTable or gcStratTable; any
  // other type returns 0 and changes nothing.
  std::int32_t LoadFromFile(const std::string& fn, TColorType AColorType);
  // One entry per item (G value +- 5E-7) and one all-zero entry after them.
  std::int32_t LoadFromTable(const TPatternTableList& Table, TColorType AColorType);
  std::int32_t Add(const TColorEntry& Entry);
  void Clear() { FColorEntrys.clear(); }

  // Outside 0..Count-1: colour (0, 0, 0, 0), not filtered, max -1.7E308.
  TColorEntry GetColorEntry(std::int32_t Index) const;
  // Ramps, solid and logical tables: the first entry whose max is above v
  // (min not consulted). Colour tables, lithology, stratigraphy and pattern
  // tables: the first entry with min <= v <= max. Otherwise -1.
  std::int32_t Index(double v) const;

  static std::int32_t S3DColorType2Scheme(TColorType AColorType);
  static TColorType SchemeToS3DColor(std::int32_t AScheme);
};

// The COLOR_SCHEME element: attribute Scheme; FILENAME; four COLOR children
// (fill, minimum, maximum, middle); MIN_MAX_INTERVAL; CYCLES; for
// gcColorTable with a table, COLOR_TABLE of COLOR_REC rows.
void XMLWriteColorScheme(pugi::xml_node parent, TColorType colour_type, const std::string& table_name,
                         const TColorTable* table, std::int32_t cycles, double interval, const T3DColor& max_colour,
                         const T3DColor& mid_colour, const T3DColor& min_colour, double vmax, double vmin,
                         const T3DColor& fill_colour);
// Outputs whose element is absent keep the caller's values; a COLOR_TABLE
// child replaces the table's entries.
TColorType XMLReadColorScheme(pugi::xml_node element, std::string& table_name, T3DColor& fill_colour,
                              TColorTable& table, std::int32_t& cycles, double& interval, T3DColor& max_colour,
                              T3DColor& mid_colour, T3DColor& min_colour, double& vmax, double& vmin);
TColorType Color_Type_From_Name(const std::string& name);

// The colour filter of true-colour grids, models and slices, whose node
// values are packed RGB colours: with the filter on, nodes within the
// tolerance (ToleranceRange percent of 422, the largest colour distance
// rounded up) of the select colour are kept (Include) or hidden.
class TSceneColorFilter {
 public:
  bool ColorFilter = false;
  bool Include = false;
  std::int32_t ToleranceRange = 0;

  TColor SelectColor() const { return FSelectColor; }
  // Keeps the float form in step.
  void SetSelectColor(TColor Value);
  const T3DColor& Color3D() const { return FColor3D; }
  // The tolerance as a colour distance.
  double ToleranceDistance() const { return ToleranceRange * 422.0 / 100.0; }
  // A COLOR_FILTER child (Enabled, Inclusive, Range and its COLOR); false for
  // any other child.
  bool XMLReadColorFilterChild(pugi::xml_node child);
  void XMLWriteColorFilterChild(pugi::xml_node element) const;

 private:
  TColor FSelectColor = 0;
  T3DColor FColor3D{0, 0, 0, 1};
};
