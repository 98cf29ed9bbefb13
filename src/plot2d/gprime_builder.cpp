/*
 * Turns plain drawing calls into items of the plot, and edits the layers, snap points, profile
 * ends and project dimensions held in its header. A primitive is created on the layer its number
 * finds, given its vertices and style, and handed to AddItem once complete. Lines, arrows and text
 * take their points as arguments, while polylines and polygons take them from XyList, which has to
 * be filled before the call and is emptied when an item takes its points. The unnamed last bool of
 * the primitive builders has no effect.
 */
#include <cstring>

#include "plot2d/gprime.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"

// --- Layers and header ---

const TSCLayer* TGPrime::Builder_Layer(std::int64_t layer) const { return Header().FindLayer(layer); }

// Looks the layer up by name and adds a visible one when there is none, so merely asking for a
// number can change the header.
std::int64_t TGPrime::Layer_Number(const std::string& layer_name) {
  if (const TSCLayer* layer = Header().FindLayer(layer_name)) return layer->ID;
  return Header().AddLayer(-1, layer_name, true)->ID;
}

// Goes straight to AddLayer, without the lookup by name that Layer_Number makes first. The lock is
// set on the returned layer because the call itself is given only index, name and visibility.
std::int64_t TGPrime::save_layer(const std::string& layer_name, bool visible, bool locked, std::int64_t index) {
  auto layer = Header().AddLayer(index, layer_name, visible);
  layer->Locked = locked;
  return layer->ID;
}

void TGPrime::save_snap_point(double x, double y) { Header().AddSnapPoint(xy_type{x, y}); }

void TGPrime::save_profile_ends(const xy_type& dd1, const xy_type& dd2) {
  Header().AddProfilePoint(dd1);
  Header().AddProfilePoint(dd2);
}

void TGPrime::save_project_dimensions(double x_min, double x_max, double y_min, double y_max, double z_min,
                                      double z_max) {
  TSCHeader7& h = Header();
  h.ProjectDimensions = TProjectDimensions{x_min, x_max, y_min, y_max, z_min, z_max};
  // Raised along with the six limits whatever their values are, so a call with all zeros raises it
  // too.
  h.imbedded_dimensions = true;
}

// --- Primitives ---

void TGPrime::Save_Line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2, bool) {
  TSCLine* line = Create_Item<TSCLine>(this, Builder_Layer(layer));
  line->AddVertex(xy_type{x1, y1});
  line->AddVertex(xy_type{x2, y2});
  line->fLineStyle = line_type;
  AddItem(line);
}

void TGPrime::save_arrow_ex(std::int64_t layer, const LType& line_type, bool ClosedHead, std::int32_t HeadAngle,
                            double HeadLength, bool BiHead, TColor FillColor, double x1, double y1, double x2,
                            double y2, bool) {
  TSCArrow* arrow = Create_Item<TSCArrow>(this, Builder_Layer(layer));
  arrow->AddVertex(xy_type{x1, y1});
  arrow->AddVertex(xy_type{x2, y2});
  arrow->ClosedHead = ClosedHead;
  arrow->HeadLength = HeadLength;
  arrow->HeadAngle = HeadAngle;
  arrow->BiHead = BiHead;
  arrow->fLineStyle = line_type;
  arrow->fBackground = FillColor;
  AddItem(arrow);
}

namespace {

// Moves the staged points into the item through its AddVertex (so that
// repeated points, and for a polygon collinear ones, merge) and empties
// the staging list. The item gets room for all of them at once.
void Take_Staged_Points(TxyList& staged, TSCBase& item) {
  const std::int32_t count = staged.Population();
  item.Reserve_Vertices(count);
  const std::uint8_t* bytes = staged.Memory();
  for (std::int32_t k = 0; k < count; ++k) {
    xy_type point;
    // Memory() hands out raw bytes, so each point is copied into a real xy_type rather than read
    // through a cast pointer, which would depend on the bytes' alignment. Point 3 starts three
    // point sizes in.
    std::memcpy(&point, bytes + static_cast<std::size_t>(k) * sizeof(xy_type), sizeof(xy_type));
    item.AddVertex(point);
  }
  // Must follow the loop, since bytes points into the list's own storage.
  staged.Clear();
}

}  // namespace

void TGPrime::save_polyline(std::int64_t layer, const LType& line_type, const std::string& caption,
                            TColor caption_font_color, double caption_font_size, bool caption_opaque,
                            TColor caption_background, double caption_spacing, double z, std::int32_t smoothing_factor,
                            TPLAppendage appendage_type, double appendage_size, double appendage_spacing,
                            std::int32_t symbol_number, TColor symbol_color, bool) {
  if (XyList.Population() < 2) return;
  TSCPolyline* line = Create_Item<TSCPolyline>(this, Builder_Layer(layer));
  Take_Staged_Points(XyList, *line);
  // Merging can leave fewer points than were staged: two points both at (5, 5) pass the test above
  // but end as one vertex. The item has not reached AddItem, so it has to be freed here; its
  // staged points are already gone.
  if (line->Count() < 2) {
    TSCBase::Free_Item(line);
    return;
  }
  line->fLineStyle = line_type;
  line->fAppendage_Style = line_type;
  line->fCaption = caption;
  line->fCaption_Font_Color = caption_font_color;
  line->fCaption_Opaque = caption_opaque;
  line->fCaption_Font_Size = caption_font_size;
  line->fZ = z;
  line->fBackground = caption_background;
  line->fCaption_Spacing = caption_spacing;
  line->fSmoothing_Factor = smoothing_factor;
  line->fAppendage_Size = appendage_size;
  line->fAppendage_Spacing = appendage_spacing;
  line->fAppendage_Type = appendage_type;
  line->fSymbol_Number = symbol_number;
  line->fSymbol_Color = symbol_color;
  AddItem(line);
}

void TGPrime::save_polyfill(std::int64_t layer, bool fill_background, TColor background_color, bool plot_border,
                            const LType& border_ltype, bool plot_pattern, std::int16_t pattern_number,
                            const LType& pattern_ltype, double pattern_size, std::int32_t opacity, bool) {
  if (XyList.Population() < 3) return;
  TSCPolyfill* polygon = Create_Item<TSCPolyfill>(this, Builder_Layer(layer));
  Take_Staged_Points(XyList, *polygon);
  // Three staged points on one line, such as (0, 0), (1, 0) and (2, 0), pass the first test but
  // merge to fewer than three corners, which enclose no area.
  if (polygon->Count() < 3) {
    TSCBase::Free_Item(polygon);
    return;
  }
  polygon->fFillBG = fill_background;
  polygon->fBackground = background_color;
  polygon->fBorder = plot_border;
  polygon->fLineStyle = border_ltype;
  polygon->fPlotPattern = plot_pattern;
  // Made even when plot_pattern is false. The pattern gets the polygon's own background colour,
  // and of pattern_ltype only the colour and the width are used.
  polygon->fPattern =
      Make_Pattern_Rec(pattern_number, background_color, pattern_ltype.color, pattern_size, pattern_ltype.width);
  polygon->FOpacity = opacity;
  AddItem(polygon);
}

void TGPrime::save_text(std::int64_t layer, double origin_x, double origin_y, double angle, double size,
                        std::int32_t horz_align, std::int32_t vert_align, TColor foreground, bool opaque,
                        TColor background, const std::string& text, Rectangle_Type& rect, bool) {
  TScText* label = Create_Item<TScText>(this, Builder_Layer(layer));
  label->AddVertex(xy_type{origin_x, origin_y});
  label->fAngle = Round_Half_Even(angle);
  label->Apply_Size(size);
  label->fHAlign = horz_align;
  label->fVAlign = vert_align;
  label->fForeground = foreground;
  label->fOpaque = opaque;
  label->fBackground = background;
  label->fText = text;
  // Called once text, size, angle and alignment are all set, so that it works from their final
  // values.
  label->Update(1.0);
  AddItem(label);
  // Hands the label's box back to the caller; the item must therefore still exist after AddItem.
  rect = label->fBounds;
}
