#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/g_object.h"

class S2D_Object;
class kml_writer_object;

// What the land survey map draws of one level (townships or sections).
struct TLandMapLevelOptions {
  bool Plot_Borders = false;
  LType Border_LType{};
  // The border of the KML polygons.
  TColor Border_Color = clBlack;
  double Border_Width = 1;
  bool Fill = false;
  // A fixed fill colour, or a random colour for every township or section.
  bool Fixed_Color = true;
  TColor Fill_Color = clWhite;
  std::int32_t Fill_Opacity = 100;
  bool Plot_Labels = false;
  bool Verbose_Labels = false;
  TColor Label_Color = clBlack;
  // Hundredths of a mile on a map; the label's scale in KML.
  double Label_Size = 0;
  bool Label_Background = false;
  TColor Label_Background_Color = clWhite;
  bool Any() const { return Plot_Borders || Fill || Plot_Labels; }
};

// The options of the land survey map, as its command reads them.
struct TLandMapOptions {
  // A KML package ("PLSS Map") in longitude and latitude instead of a map.
  bool Kml = false;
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

// Commands 387 and 230: the townships and sections of the public land survey
// over an area as a map or a KML package: their outlines, fills and captions
// (with the sections' acreages), clipped to the area when asked. The
// land-grid engine walks its files; a section's outline is drawn where the
// engine's longitude and latitude put it, converted to the map's XY unit (a
// KML package keeps longitude and latitude, each township or section a
// folder with its caption and polygon).
class TLand_Map {
 public:
  explicit TLand_Map(const TLandMapOptions& options);
  ~TLand_Map();
  // False, after a message, when the land-grid files cannot be opened or on
  // Cancel (a KML package is then not written).
  bool Process();
  std::unique_ptr<S2D_Object> S2D;
  // The KML package written, when Process made one.
  std::string Kmz_File;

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
  std::unique_ptr<kml_writer_object> m_ge;
  // The engine's current outline in the output's coordinates, clipped when
  // asked; false when nothing of it is left. `mostly_clipped` is set when 60 %
  // of its area or less remains.
  bool outline_points(class TVornObj& vorn, std::vector<xy_type>& points, bool& mostly_clipped) const;
  // Draws the engine's current outline on the map; false as above.
  bool draw_outline(class TVornObj& vorn, std::int64_t layer, const LType& border, bool fill, TColor fill_color,
                    std::int32_t opacity, bool& mostly_clipped);
  // One township or section as a KML folder: its caption placemark and its
  // polygon, as the level asks.
  void write_kml_folder(const TLandMapLevelOptions& level, const std::string& folder, const std::string& label,
                        const std::string& description, const std::vector<xy_type>& points, TColor fill_color,
                        const xy_type& mid);
  std::string section_label(class TVornObj& vorn, std::string& township_description) const;
  std::string acreage_text() const;
  xy_type to_map(double longitude, double latitude) const;
};
