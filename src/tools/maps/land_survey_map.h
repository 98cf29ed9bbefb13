#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/g_object.h"

class S2D_Object;

// What the land survey map draws of one level (townships or sections).
struct TLandMapLevelOptions {
  bool Plot_Borders = false;
  LType Border_LType{};
  bool Fill = false;
  // A fixed fill colour, or a random colour for every township or section.
  bool Fixed_Color = true;
  TColor Fill_Color = clWhite;
  std::int32_t Fill_Opacity = 100;
  bool Plot_Labels = false;
  bool Verbose_Labels = false;
  TColor Label_Color = clBlack;
  // Hundredths of a mile.
  double Label_Size = 0;
  bool Label_Background = false;
  TColor Label_Background_Color = clWhite;
  bool Any() const { return Plot_Borders || Fill || Plot_Labels; }
};

// The options of the land survey map, as its command reads them.
struct TLandMapOptions {
  // 0 the project's extents, 1 the longitude/latitude window, 2 the
  // meridian with its range and township limits.
  std::int32_t Extent_Method = 0;
  double West = 0, East = 0, South = 0, North = 0;
  bool Clip = false;
  std::int32_t Meridian = 0;
  // Land-grid numbers, south and west negative, halves as .5.
  double Min_Range = 0, Max_Range = 0, Min_Township = 0, Max_Township = 0;
  TLandMapLevelOptions Township, Section;
  bool Decimal_Fractions = false;
  bool Section_Acreages = false;
  bool Wyoming_Style_Labels = false;
  // The map's XY unit and the project's extents in it; the global converter
  // is set to the project's system by the caller.
  TOV_Units Output_XY_Units = Units_Undefined;
  Rectangle_Type Project_XY{};
  std::optional<TMapBorderSettings> Border;
};

// Command 387: the townships and sections of the public land survey over an
// area as a map: their outlines, fills and captions (with the sections'
// acreages), clipped to the area when asked. The land-grid engine walks its
// files; a section's outline is drawn where the engine's longitude and
// latitude put it, converted to the map's XY unit.
class TLand_Map {
 public:
  explicit TLand_Map(const TLandMapOptions& options);
  ~TLand_Map();
  // False, after a message, when the land-grid files cannot be opened or on
  // Cancel.
  bool Process();
  std::unique_ptr<S2D_Object> S2D;

  // Walk callbacks of the visitors.
  void Plot_Section(class TVornObj& vorn);
  void Plot_Township(class TVornObj& vorn);
  bool Window_Overlaps(double x_min, double x_max, double y_min, double y_max) const;

 private:
  TLandMapOptions m_options;
  bool m_clip = false;
  Rectangle_Type m_clip_rect{};
  std::int64_t m_township_border_layer = 0, m_township_label_layer = 0, m_section_border_layer = 0,
               m_section_label_layer = 0, m_acreage_label_layer = 0;
  double m_acreage = 0;
  // Draws the engine's current outline; false when nothing of it is left
  // after clipping. `mostly_clipped` is set when 60 % of its area or less
  // remains.
  bool draw_outline(class TVornObj& vorn, std::int64_t layer, const LType& border, bool fill, TColor fill_color,
                    std::int32_t opacity, bool& mostly_clipped);
  xy_type to_map(double longitude, double latitude) const;
};
