#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "database/track_kinds.h"

struct s3d_pattern_legend;
struct s3d_pattern_legends;

// The builders of the pattern legends a scene carries (the lithology,
// stratigraphy, well-construction and aquifer types with their colours,
// drawn by the viewer from the scene's type tables): each takes the
// placement and font its command read for the kind and writes one
// PATLEGEND element. They live in their own namespace: the 2D plot's legend
// builders carry the same class names.
namespace scene_legends {

class TLegend3DBuilder {
 public:
  bool Active = false;
  std::string Name;
  std::string LegendType;
  std::string Position;
  font3d font;
  double scaler = 0;
  double X_Offset = 0, Y_Offset = 0;

  TLegend3DBuilder(std::string name, std::string legend_type, const s3d_pattern_legend& options);
  // Appends the legend element to Parent (the scene's legend section).
  void AddLegendTo(pugi::xml_node Parent) const;
  // AddLegendTo when the legend is wanted, else nothing.
  void Auto_Save(pugi::xml_node Parent) const;
};

// The builder of a track type with its options; none for the types that
// have no pattern legend (unknown, images).
std::unique_ptr<TLegend3DBuilder> Make_Legend3D_Builder(TLayerTrackType type, const s3d_pattern_legends& patterns);

}  // namespace scene_legends
