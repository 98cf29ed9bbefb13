// The pattern legends of a scene: one PATLEGEND element per layer kind,
// placed by its own option section.

#include "scene3d_output/writer/s3d_pattern_legends.h"

#include <string>
#include <utility>
#include <vector>

#include "Scenaro3D/scene_xml_values.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "scene3d_output/writer/s3d_object.h"

namespace scene_legends {

TLegend3DBuilder::TLegend3DBuilder(std::string name, std::string legend_type, std::string section)
    : Name(std::move(name)), LegendType(std::move(legend_type)), Section(std::move(section)) {
  ReadIni();
}

void TLegend3DBuilder::ReadIni() {
  std::vector<std::string> list;
  GetVarSection(Section, list);
  Active = ListVarInt(list, "INCLUDE", 0) != 0;
  font = ListVarFont3D(list, "FONT");
  scaler = ListVarFloat(list, "SCALER", 0);
  const int position = ListVarInt(list, "POSITION", 0);
  Position = position == 1 ? "Left" : position == 2 ? "Right" : "";
  X_Offset = ListVarFloat(list, "X_OFFSET", 0);
  Y_Offset = ListVarFloat(list, "Y_OFFSET", 0);
}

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

TAquiferLegend::TAquiferLegend() : TLegend3DBuilder("Aquifers", "Aquifer", "3D_AQUIFER_LEGEND") {}
TLithologyLegend::TLithologyLegend() : TLegend3DBuilder("Lithology", "Lithology", "3D_LITH_LEGEND") {}
TStratigraphyLegend::TStratigraphyLegend() : TLegend3DBuilder("Stratigraphy", "Stratigraphy", "3D_STRAT_LEGEND") {}
TConstructionLegend::TConstructionLegend()
    : TLegend3DBuilder("Well Construction", "Well-Construction", "3D_WELL_CONST_LEGEND") {}

std::unique_ptr<TLegend3DBuilder> Make_Legend3D_Builder(TLayerTrackType type) {
  switch (type) {
    case lttAquifer: return std::make_unique<TAquiferLegend>();
    case lttLith: return std::make_unique<TLithologyLegend>();
    case lttStrat: return std::make_unique<TStratigraphyLegend>();
    case lttWellConst: return std::make_unique<TConstructionLegend>();
    default: return nullptr;
  }
}

}  // namespace scene_legends

void s3d_object::add_legend(TLayerTrackType type) {
  if (auto builder = scene_legends::Make_Legend3D_Builder(type)) builder->AddLegendTo(LgndNode);
}

void s3d_object::add_legend(TLayerTrackType type, std::int32_t position, double x_offset, double y_offset) {
  auto builder = scene_legends::Make_Legend3D_Builder(type);
  if (!builder) return;
  builder->X_Offset = x_offset;
  builder->Y_Offset = y_offset;
  if (position == 1) builder->Position = "Left";
  if (position == 2) builder->Position = "Right";
  builder->AddLegendTo(LgndNode);
}

void s3d_object::add_legend_auto(TLayerTrackType type) {
  if (auto builder = scene_legends::Make_Legend3D_Builder(type)) builder->Auto_Save(LgndNode);
}
