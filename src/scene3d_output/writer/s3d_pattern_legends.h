#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "database/track_kinds.h"

// The builders of the pattern legends a scene carries (the lithology,
// stratigraphy, well-construction and aquifer types with their colours,
// drawn by the viewer from the scene's type tables): each reads the
// placement and font of its option section and writes one PATLEGEND
// element. They live in their own namespace: the 2D plot's legend builders
// carry the same class names.
namespace scene_legends {

class TLegend3DBuilder {
 public:
  bool Active = false;
  std::string Name;
  std::string LegendType;
  std::string Section;
  std::string Position;
  font3d font;
  double scaler = 0;
  double X_Offset = 0, Y_Offset = 0;

  virtual ~TLegend3DBuilder() = default;
  // Reads the legend's option section (INCLUDE, FONT, SCALER, POSITION,
  // X_OFFSET, Y_OFFSET).
  void ReadIni();
  // Appends the legend element to Parent (the scene's legend section).
  void AddLegendTo(pugi::xml_node Parent) const;
  // AddLegendTo when the legend is wanted, else nothing.
  void Auto_Save(pugi::xml_node Parent) const;

 protected:
  TLegend3DBuilder(std::string name, std::string legend_type, std::string section);
};

class TAquiferLegend : public TLegend3DBuilder {
 public:
  TAquiferLegend();
};
class TLithologyLegend : public TLegend3DBuilder {
 public:
  TLithologyLegend();
};
class TStratigraphyLegend : public TLegend3DBuilder {
 public:
  TStratigraphyLegend();
};
class TConstructionLegend : public TLegend3DBuilder {
 public:
  TConstructionLegend();
};

// The builder of a track type, its options read; none for the types that
// have no pattern legend (unknown, images).
std::unique_ptr<TLegend3DBuilder> Make_Legend3D_Builder(TLayerTrackType type);

}  // namespace scene_legends
