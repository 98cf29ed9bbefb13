// The pattern legends of a scene: one PATLEGEND element per layer kind,
// placed and lettered as its command read the kind's option section.

#include "scene3d_output/writer/s3d_pattern_legends.h"

#include <string>
#include <utility>
#include <vector>

#include "Scenaro3D/scene_xml_values.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "scene3d_output/writer/s3d_object.h"

namespace scene_legends {

// Everything but the two names is copied out of options here, so a caller can still change the
// builder's public fields before writing without touching the options themselves.
TLegend3DBuilder::TLegend3DBuilder(std::string name, std::string legend_type, const s3d_pattern_legend& options)
    : Name(std::move(name)), LegendType(std::move(legend_type)) {
  Active = options.include;
  font = options.font;
  scaler = options.scaler;
  // Only 1 and 2 name a side. Another number leaves Position empty, and the element is then still
  // written, with an empty LocType.
  Position = options.place.position == 1 ? "Left" : options.place.position == 2 ? "Right" : "";
  X_Offset = options.place.x_offset;
  Y_Offset = options.place.y_offset;
}

// Does not look at Active: the element is written on every call, so a caller that must respect the
// include option goes through Auto_Save.
void TLegend3DBuilder::AddLegendTo(pugi::xml_node Parent) const {
  pugi::xml_node legend = Parent.append_child("PATLEGEND");
  legend.append_attribute("Enabled").set_value("y");
  legend.append_attribute("Type").set_value(LegendType.c_str());
  s3d_object::save_string(legend, "NAME", Name);
  s3d_object::save_font(legend, font.name, font.size, font.color);
  legend.append_child("LOCATION").append_attribute("LocType").set_value(Position.c_str());
  auto real = [&](const char* tag, double value) {
    s3d_object::save_string(legend, tag, Trim_Text(Real_To_Str_Text(value)));
  };
  real("VERTICAL_OFFSET", Y_Offset);
  real("HORIZONTAL_OFFSET", X_Offset);
  real("SCALER", scaler);
  s3d_object::save_string(legend, "FRAME", "n");
}

void TLegend3DBuilder::Auto_Save(pugi::xml_node Parent) const {
  if (Active) AddLegendTo(Parent);
}

// The display name and the Type text are separate and do not always match: "Aquifers" goes with
// "Aquifer", and "Well Construction" with the hyphenated "Well-Construction".
std::unique_ptr<TLegend3DBuilder> Make_Legend3D_Builder(TLayerTrackType type, const s3d_pattern_legends& patterns) {
  switch (type) {
    case lttAquifer: return std::make_unique<TLegend3DBuilder>("Aquifers", "Aquifer", patterns.aquifer);
    case lttLith: return std::make_unique<TLegend3DBuilder>("Lithology", "Lithology", patterns.lithology);
    case lttStrat: return std::make_unique<TLegend3DBuilder>("Stratigraphy", "Stratigraphy", patterns.stratigraphy);
    case lttWellConst:
      return std::make_unique<TLegend3DBuilder>("Well Construction", "Well-Construction", patterns.construction);
    // Callers must test for this null before using the builder, as the add_legend functions below
    // do.
    default: return nullptr;
  }
}

}  // namespace scene_legends

// Writes the legend even when the kind's include option is off, because it calls AddLegendTo
// directly.
void s3d_object::add_legend(TLayerTrackType type, const s3d_pattern_legends& patterns) {
  if (auto builder = scene_legends::Make_Legend3D_Builder(type, patterns)) builder->AddLegendTo(LgndNode);
}

// The given place overrides the one in the kind's options, and include is not consulted. Offsets
// are replaced even when zero, but the side only for 1 or 2. With options on the right and a place
// of position 0 and x_offset 0, the legend stays "Right" with offset 0.
void s3d_object::add_legend(TLayerTrackType type, const s3d_legend_place& place, const s3d_pattern_legends& patterns) {
  auto builder = scene_legends::Make_Legend3D_Builder(type, patterns);
  if (!builder) return;
  builder->X_Offset = place.x_offset;
  builder->Y_Offset = place.y_offset;
  if (place.position == 1) builder->Position = "Left";
  if (place.position == 2) builder->Position = "Right";
  builder->AddLegendTo(LgndNode);
}

// The variant that respects the include option: the constructor copied it into Active, which
// Auto_Save tests.
void s3d_object::add_legend_auto(TLayerTrackType type, const s3d_pattern_legends& patterns) {
  if (auto builder = scene_legends::Make_Legend3D_Builder(type, patterns)) builder->Auto_Save(LgndNode);
}
