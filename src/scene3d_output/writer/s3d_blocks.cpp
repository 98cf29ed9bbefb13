// Block models in scenes: value models as voxels or iso-surfaces, true-colour
// models with their volumes, and morph-model animations. The node values
// travel inside the scene, so a scene never depends on the model files.
#include <bit>
#include <exception>
#include <cmath>
#include <filesystem>
#include <vector>

#include "Scenaro3D/scene_xml_values.h"
#include "core/loop_progress.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_isomesh.h"
#include "scene3d_output/writer/s3d_object.h"
#include "scene3d_output/writer/s3d_scheme_slots.h"

namespace s3d_block_detail {

bool load_model(const std::string& model_file, TSolid& model) {
  std::string name = model_file;
  return model.Load_Model(name, false);
}

std::string without_folder(const std::string& name) { return std::filesystem::path(name).filename().string(); }

TModelType model_type_of(std::int32_t voxel_style) {
  if (voxel_style == 1) return mtVoxels;
  if (voxel_style == 2) return mtPoints;
  return mtNone;
}

// A range of no width still needs two distinct ends for the colour ramp.
void widen_empty_range(double& value_min, double& value_max) {
  if (std::fabs(value_min - value_max) > 1E-7) return;
  if (value_min != 0) {
    value_max *= 1.000001;
    value_min *= 0.999999;
  } else {
    value_min = -1E-6;
    value_max = 1E-6;
  }
}

}  // namespace s3d_block_detail

bool s3d_object::save_embedded_model(const std::string& model_file, pugi::xml_node element) {
  TSolid model;
  if (!s3d_block_detail::load_model(model_file, model)) return false;
  return save_embedded_model(model, element);
}

bool s3d_object::save_embedded_model(const TSolid& model, pugi::xml_node element) {
  pugi::xml_node header = XMLWriteModel(element, model.X_Nodes, model.Y_Nodes, nullptr, model.z_spacing,
                                        model.Z_Nodes, model.z_min, model.y_spacing, model.y_min, model.x_spacing,
                                        model.x_min);
  header.attribute("Embedded").set_value("y");
  pugi::xml_node data = header.append_child("DATA");
  data.append_attribute("Encoded").set_value("Base64");
  // The file format stores little-endian reals, this platform's own order.
  static_assert(std::endian::native == std::endian::little);
  std::vector<float> block(static_cast<std::size_t>(model.Y_Nodes) * static_cast<std::size_t>(model.Z_Nodes));
  for (std::int32_t x = 0; x < model.X_Nodes; ++x) {
    Zardoz_Step(x, model.X_Nodes);
    std::size_t k = 0;
    for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < model.Z_Nodes; ++z) block[k++] = model.node(x, y, z);
    data.append_child(("BLOCK" + std::to_string(x + 1)).c_str())
        .text()
        .set(Base64_Encode_Lines(block.data(), block.size() * sizeof(float)).c_str());
  }
  data.append_attribute("Block_Count").set_value(model.X_Nodes);
  return true;
}

void s3d_object::Solid(pugi::xml_node parent, const std::string& model_file, const std::string& title,
                       bool iso_surface, std::int32_t voxel_style, const s3d_colour_args& colours, double value_min,
                       double value_max, bool filter, double filter_min, double filter_max,
                       const std::optional<s3d_isomesh_options>& iso_mesh, double null_value) {
  TSolid model;
  if (!s3d_block_detail::load_model(model_file, model)) return;
  Solid(parent, model_file, model, title, iso_surface, voxel_style, colours, value_min, value_max, filter, filter_min,
        filter_max, iso_mesh, null_value);
}

void s3d_object::Solid(pugi::xml_node parent, const std::string& model_file, const TSolid& model,
                       const std::string& title, bool iso_surface, std::int32_t voxel_style,
                       const s3d_colour_args& colours, double value_min, double value_max, bool filter,
                       double filter_min, double filter_max,
                       const std::optional<s3d_isomesh_options>& iso_mesh, double null_value) {
  using namespace s3d_block_detail;
  using namespace s3d_scheme;
  const scheme_slots slots = scheme_for(colours, scheme_user::block_model, 0);
  const double interval = scheme_interval(colours.intervals, value_min, value_max);
  widen_empty_range(value_min, value_max);
  pugi::xml_node element;
  if (iso_surface) {
    element = parent.append_child("ISOSURFACE");
    save_enabled(element, true);
    save_string(element, "NAME", title);
    save_string(element, "MODEL_NAME", without_folder(model_file));
    XMLWriteDrawType(element, dsSolid, 1);
    write_scheme(element, slots, colours.table_name, colours.cycles, interval, value_min, value_max);
    XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
    XMLWriteFloat(element, "ISOLEVEL", value_min);
    XMLWriteFloat(element, "NULL_VALUE", null_value);
    XMLWriteCapScheme(element, csContoured, 0.05);
  } else {
    element = parent.append_child("MODEL3D");
    save_enabled(element, true);
    save_string(element, "NAME", title);
    save_string(element, "MODEL_NAME", model_file);
    XMLWriteModelType(element, model_type_of(voxel_style), 1, 1);
    write_scheme(element, slots, colours.table_name, colours.cycles, interval, value_min, value_max);
    XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
    XMLWriteFilter(element, filter, filter_max, filter_min);
  }
  save_opacity(element, 1);
  save_embedded_model(model, element);
  if (iso_mesh) Iso_Mesh_Into_Scene(model_file, *this, *iso_mesh);
  update_from_solid(model);
}

s3d_colour_args Cold_To_Hot_Colours() {
  const TColor navy = 0x800000, green = 0x008000, red = 0x0000FF, white = 0xFFFFFF;
  s3d_colour_args colours;
  colours.code = 0;
  colours.min_colour = navy;
  colours.max_colour = red;
  colours.mmm_min = navy;
  colours.mmm_mid = green;
  colours.mmm_max = red;
  colours.true_colour = red;
  colours.false_colour = white;
  colours.cycles = 1;
  return colours;
}

void s3d_object::solid_cold_to_hot(pugi::xml_node parent, const std::string& model_file, const std::string& title,
                                   bool iso_surface, std::int32_t voxel_style, double value_min, double value_max,
                                   bool filter, double filter_min, double filter_max,
                                   const std::optional<s3d_isomesh_options>& iso_mesh, double null_value,
                                   const s3d_scheme_intervals& intervals) {
  s3d_colour_args colours = Cold_To_Hot_Colours();
  colours.intervals = intervals;
  // One value has no surface of its own: the voxels show it.
  if (std::fabs(value_max - value_min) <= 1E-7) iso_surface = false;
  Solid(parent, model_file, title, iso_surface, voxel_style, colours, value_min, value_max, filter, filter_min,
        filter_max, iso_mesh, null_value);
}

void s3d_object::color_solid(pugi::xml_node parent, const std::string& model_file, const std::string& title,
                             std::int32_t voxel_style, double) {
  using namespace s3d_block_detail;
  pugi::xml_node element = parent.append_child("COLOR3D");
  save_enabled(element, true);
  save_string(element, "NAME", title);
  save_string(element, "MODEL_NAME", model_file);
  XMLWriteModelType(element, model_type_of(voxel_style), 1, 1);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
  XMLWriteColorFilter(element, false, 0x808080, true, 10);
  save_opacity(element, 1);
  update_from_solid(model_file);
  Zardoz_Show_Line("Computing color volumetrics ...");
  TSolid model;
  double non_null = 0, null = 0;
  if (load_model(model_file, model)) {
    save_embedded_model(model, element);
    const double node_volume = model.x_spacing * model.y_spacing * model.z_spacing;
    for (std::int32_t x = 0; x < model.X_Nodes; ++x) {
      Zardoz_Step(x, model.X_Nodes);
      for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
        for (std::int32_t z = 0; z < model.Z_Nodes; ++z)
          (model.node(x, y, z) <= -9.99999E26f ? null : non_null) += node_volume;
    }
  }
  TOV_Units unit = Units_Undefined;
  // Without an open project the volumes are still worth noting, unnamed.
  try {
    if (Outfo) unit = Outfo->Volume_Units();
  } catch (const std::exception&) {
    unit = Units_Undefined;
  }
  const std::string unit_name = unit == Units_Undefined ? "" : Unit_Table[unit].Name;
  pugi::xml_node notes = group(parent, "Color Model Volumetrics");
  const std::string suffix = unit_name.empty() ? "" : " " + unit_name;
  info(notes, "Non-Null Volume = " + Real_To_Text(0, non_null) + suffix);
  info(notes, "Null Volume = " + Real_To_Text(0, null) + suffix);
  info(notes, "Total Volume = " + Real_To_Text(0, non_null + null) + suffix);
}

void s3d_object::color_scheme(pugi::xml_node element, std::int32_t code, const std::string& table_name,
                              TColor solid_colour, double value_min, double value_max, TColor min_colour,
                              TColor max_colour, const s3d_scheme_intervals& intervals) {
  static const char* const names[] = {"gcMinMax",       "gcMinMidMax",   "gcSolid",
                                      "gcColorTable",   "gcSolid",       "gcLithology",
                                      "gcStratigraphy", "gcLithTable",   "gcStratTable",
                                      "gcHydro-Stratigarphy", "gcWell-Construction"};
  pugi::xml_node scheme = element.append_child("COLOR_SCHEME");
  scheme.append_attribute("Scheme").set_value(code >= 0 && code <= 10 ? names[code] : "");
  XMLWriteText(scheme, "FILENAME", table_name);
  XMLWriteColor(scheme, solid_colour, "COLOR");
  XMLWriteColor(scheme, min_colour, "COLOR");
  XMLWriteColor(scheme, max_colour, "COLOR");
  pugi::xml_node range = scheme.append_child("MIN_MAX_INTERVAL");
  XMLWriteFloat(range, "MINIMUM_VALUE", value_min);
  XMLWriteFloat(range, "MAXIMUM_VALUE", value_max);
  XMLWriteFloat(range, "INTERVAL", s3d_scheme::scheme_interval(intervals, value_min, value_max));
}

pugi::xml_node s3d_object::save_morph_model(pugi::xml_node parent, const std::string& name, std::int32_t,
                                            std::int32_t colour_code, const std::string& table_name, TColor,
                                            double value_min, double value_max, TColor min_colour,
                                            TColor max_colour, double contour_interval, double,
                                            const s3d_scheme_intervals& intervals) {
  pugi::xml_node element = parent.append_child("MORPH_MODEL");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  XMLWriteDrawType(element, dsSolid, 1);
  color_scheme(element, colour_code, table_name, 0x0000FF, value_min, value_max, min_colour, max_colour,
               intervals);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", true);
  XMLWriteCapScheme(element, csContoured, contour_interval);
  save_opacity(element, 1);
  return element;
}

void s3d_object::add_morph_model_step(pugi::xml_node morph, const std::string& model_file, std::int32_t steps) {
  XMLWriteModelStep(morph, model_file, steps);
}

void s3d_object::morph_model_finish(pugi::xml_node morph, double x_min, double y_min, double z_min,
                                    std::int32_t x_nodes, std::int32_t y_nodes, std::int32_t z_nodes,
                                    double x_spacing, double y_spacing, double z_spacing) {
  XMLWriteModel(morph, x_nodes, y_nodes, nullptr, z_spacing, z_nodes, z_min, y_spacing, y_min, x_spacing, x_min);
}
