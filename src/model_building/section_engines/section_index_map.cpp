/*
 * Builds the plan map that accompanies a section and merges it into the section's page.
 * Section_Map_Object copies its options, then Process creates the document in S2D, reads the
 * traverse and saves the swath, line, end labels, boreholes and border into it in that order.
 * Append_Map_Object works from the extents of two finished documents: it rescales the map to a
 * target rectangle and appends it to the host. Borehole locations go through a drawer function
 * installed at run time.
 */
#include "model_building/section_engines/section_index_map.h"

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "plot2d/plot_extents.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace {
TIndex_Borehole_Map_Drawer index_borehole_map_drawer = nullptr;

// The constant exists so that its initializer registers the slot at startup; the lambda reads the
// pointer when it is called, so a drawer installed later is still seen.
[[maybe_unused]] const bool index_borehole_map_slot = Register_Service_Slot(
    {"Index_Borehole_Map_Drawer", true, [] { return index_borehole_map_drawer != nullptr; }, {}});
}

void Set_Index_Borehole_Map_Drawer(TIndex_Borehole_Map_Drawer drawer) { index_borehole_map_drawer = drawer; }

void Draw_Index_Borehole_Map(S2D_Object& S2D, const std::string& layer_name, const TUltra_Map_Options& options) {
  if (index_borehole_map_drawer)
    index_borehole_map_drawer(S2D, layer_name, options);
  else
    Zardoz_Show_Line("The borehole locations of the index map are not available yet in this build.");
}

// include_swath is not among the copied options: it stays false until the caller sets it, which
// must happen before Process.
Section_Map_Object::Section_Map_Object(const TDiagram_Options& options) {
  const TDiagram_Page_Options& page = options.page;
  const TSection_Options& o = options.section;
  traverse_ltype = page.traverse_ltype;
  label_map_endpoints = page.label_map_endpoints;
  map_font_size = page.map_font_size;
  map_label_offset = page.map_label_offset;
  include_borehole_map = o.index_map_boreholes;
  Borehole_Map = options.map;
  include_map_border = o.index_map_border;
  // This is the half width, the distance from the traverse to either edge of the band.
  swath_width = o.swath_half_width;
  swath_fill = o.swath_fill_type;
  swath_fill_color = o.swath_color;
  swath_pattern = o.swath_pattern;
  swath_opaque = o.swath_pattern_opaque;
  swath_perimeter = o.swath_perimeter_ltype;
  left_label = o.left_label;
  right_label = o.right_label;
}

// Defined here, where S2D_Object is a complete type; the header only declares that class, and
// unique_ptr needs the full type to delete it.
Section_Map_Object::~Section_Map_Object() = default;

// Needs S2D and section_line in place, so Process calls it only after creating the document and
// reading the traverse. It refills S2D->XyList, the same point buffer the traverse line uses
// afterwards.
void Section_Map_Object::Draw_Swath() {
  TXYArray outline;
  Polyline_Buffer_Polygon(section_line, outline, swath_width);
  if (outline.size() < 3) return;
  S2D->XyList.Clear();
  for (const xy_type& p : outline) S2D->XyList.Add(p);
  bool fill = false, pattern = false;
  TColor background = clWhite;
  // Fill 0 leaves only the perimeter, 1 is a solid colour, and any other value is a pattern whose
  // background is painted only when swath_opaque is set.
  if (swath_fill == 1) {
    fill = true;
    background = swath_fill_color;
  } else if (swath_fill != 0) {
    fill = swath_opaque;
    background = swath_pattern.Background;
    pattern = true;
  }
  const LType pattern_line = Make_LType(swath_pattern.Foreground, swath_pattern.Thickness, psSolid);
  S2D->save_polyfill(0, fill, background, true, swath_perimeter, pattern,
                     static_cast<std::int16_t>(swath_pattern.Number), pattern_line, swath_pattern.Size, 100, true);
}

bool Section_Map_Object::Process() {
  S2D = std::make_unique<S2D_Object>(scMap, true, "SECTION_INDEX_MAP");
  section_line = dm->ReadSection();
  if (include_swath) Draw_Swath();

  if (!section_line.empty()) {
    S2D->XyList.Clear();
    for (const xy_type& p : section_line) S2D->XyList.Add(p);
    S2D->save_polyline(0, traverse_ltype, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0, clBlack, true);
  }

  if (label_map_endpoints && !section_line.empty()) {
    // Both percentages are overwritten with map units, so Process is meant to run once per object.
    // With a 2D size of 1000, an offset of 2 becomes 20.
    const double size_2d = Outfo->Project_Size(Size_2D);
    map_label_offset = size_2d * map_label_offset * 0.01;
    map_font_size = size_2d * map_font_size * 0.01;
    const std::string& left = left_label;
    const std::string& right = right_label;
    // A single vertex has no arriving segment: its label is turned off the
    // direction from the map origin instead.
    xy_type previous{0, 0};
    const std::size_t n = section_line.size();
    for (std::size_t i = 0; i < n; ++i) {
      const xy_type& vertex = section_line[i];
      // Adding 90 degrees to the segment's azimuth puts the label to the right of the direction of
      // travel: a segment running due east (90) gives 180, so its label sits south of the line.
      const double direction = Azimuth_From_Delta(vertex.x - previous.x, vertex.y - previous.y) + 90;
      double ox = 0, oy = 0;
      Move_Along_Azimuth(ox, oy, 0, 0, direction, map_label_offset);
      // The left label waits for the second vertex because the first has no arriving segment; it
      // borrows the offset of the first segment. With two vertices both labels are saved in this
      // pass.
      if (i == 1)
        S2D->save_txt(0, section_line[0].x + ox, section_line[0].y + oy, 90, map_font_size, 1, 1, clBlack, false,
                      clWhite, left);
      if (i == n - 1)
        S2D->save_txt(0, vertex.x + ox, vertex.y + oy, 90, map_font_size, 1, 1, clBlack, false, clWhite, right);
      previous = vertex;
    }
  }

  if (include_borehole_map) Draw_Index_Borehole_Map(*S2D, "Location Map", Borehole_Map);
  if (include_map_border) S2D->save_perimeter_annotation("Map", Borehole_Map.border);
  return true;
}

Append_Map_Object::Append_Map_Object(const TSection_Options& options)
    : index_map_position(options.index_map_position),
      index_map_size(options.index_map_size),
      index_map_size_custom(options.index_map_size_custom),
      index_map_lateral_gap(options.index_map_lateral_gap),
      index_map_vertical_gap(options.index_map_vertical_gap) {}

// Example: a page 1000 wide and 200 high takes a square map on its right (position 1) at half size
// with a 5 percent gap. R is 200 by 200, the map becomes 100 by 100, gx is 50 and c is 50, so it
// spans x_max + 50 to x_max + 150 and y_min + 50 to y_min + 150.
bool Append_Map_Object::Process(S2D_Object* Host, S2D_Object* Appendage) {
  if (!Host || !Appendage) return false;
  const TSCHeader7& header = Host->Header();
  const double x_min = header.X_Min, y_min = header.y_min, x_max = header.x_max, y_max = header.y_max;
  const double W = x_max - x_min, H = y_max - y_min;
  const double gx = index_map_lateral_gap * 0.01 * W, gy = index_map_vertical_gap * 0.01 * H;

  Rectangle_Type own{};
  double wA = 0, hA = 0, diagonal = 0;
  Get_Plot_Extents_And_Size(*Appendage, own, wA, diagonal, hA);

  const bool beside = index_map_position == 0 || index_map_position == 1;
  const bool over_under = index_map_position == 2 || index_map_position == 3;
  // R is the full-size map with its proportions kept: as high as the page when beside it, as wide
  // as the page when above or below. The zero checks guard the divisions against a map without
  // extent.
  Rectangle_Type R = own;
  if (beside) {
    if (hA <= 0) return false;
    R = Rectangle_Type{x_min, y_min, x_min + H * wA / hA, y_max};
  } else if (over_under) {
    if (wA <= 0) return false;
    R = Rectangle_Type{x_min, y_min, x_max, y_min + W * hA / wA};
  }
  double f = index_map_size_custom * 0.01;
  switch (index_map_size) {
    case 1: f = 0.25; break;
    case 2: f = 0.5; break;
    case 3: f = 1; break;
    default: break;
  }
  const double sw = f * (R.X_Max - R.X_Min), sh = f * (R.Y_Max - R.Y_Min);
  double c = 0;
  if (beside) c = (H - sh) / 2;
  if (over_under) c = (W - sw) / 2;

  // For a position outside 0 to 3 the target stays the map's own extents, so size and gaps have no
  // effect and the map is merged where it already lies.
  Rectangle_Type target = R;
  switch (index_map_position) {
    case 0: target = {x_min - gx - sw, y_min + c, x_min - gx, y_min + c + sh}; break;
    case 1: target = {x_max + gx, y_min + c, x_max + gx + sw, y_min + c + sh}; break;
    case 2: target = {x_min + c, y_max + gy, x_min + c + sw, y_max + gy + sh}; break;
    case 3: target = {x_min + c, y_min - gy - sh, x_min + c + sw, y_min - gy}; break;
    default: break;
  }
  try {
    // Rescale works on the map document itself and comes before Append, so a failure here leaves
    // the host page as it was.
    if (!Appendage->Rescale(target)) return false;
  } catch (const EOvError& error) {
    Zardoz_Show_Line(std::string("The index map could not be scaled: ") + error.what());
    return false;
  }
  return Host->Append(*Appendage);
}
