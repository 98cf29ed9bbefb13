// Colour legends: the LEGEND elements the viewer draws over the picture for
// value-coloured grids, block models and interval data.
#include <cmath>
#include <filesystem>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "coords/units.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

namespace s3d_legend_detail {

// The layer kind whose pattern legend a legend type or colour code asks
// for: 5 lithology, 6 stratigraphy, 10 well construction, 12 aquifers.
TLayerTrackType pattern_legend_kind(std::int32_t legend_type) {
  // Callers test is_pattern_legend first, so the default is a fallback for codes outside the four.
  switch (legend_type) {
    case 5: return lttLith;
    case 6: return lttStrat;
    case 10: return lttWellConst;
    case 12: return lttAquifer;
    default: return lttUnknown;
  }
}

// Must hold the same codes as pattern_legend_kind. A code added only there is never routed to a
// pattern legend; one added only here arrives as lttUnknown.
bool is_pattern_legend(std::int32_t legend_type) {
  return legend_type == 5 || legend_type == 6 || legend_type == 10 || legend_type == 12;
}

// Works in place on ends closer than 1E-7; wider ranges are left alone. For example 5 to 5 becomes
// 4.999995 to 5.000005.
void widen_empty_range(double& value_min, double& value_max) {
  if (std::fabs(value_max - value_min) > 1E-7) return;
  if (value_max != 0) {
    value_max *= 1.000001;
    value_min *= 0.999999;
  } else {
    // Scaling zero would give zero again, so this case takes a fixed width.
    value_min = -1E-6;
    value_max = 1E-6;
  }
}

}  // namespace s3d_legend_detail

void s3d_object::legendEx(const s3d_value_legend_options& options, const std::string& name, std::int32_t code,
                          double value_min, double value_max, const s3d_colour_args& colours) {
  using namespace s3d_legend_detail;
  if (!options.include) return;
  // Stored on the writer, not just used here: later legend() calls write their FONT from it, even
  // when this call goes on to a pattern legend.
  legend_font = options.font;
  if (is_pattern_legend(options.legend_type)) {
    add_legend(pattern_legend_kind(options.legend_type), options.place, options.patterns);
    return;
  }
  // Code 0 keeps the plain end colours set here. Codes 1 and 2 swap in their own pair, so for code
  // 2 the low end carries false_colour and the high end true_colour.
  TColorType type = gcMinMax;
  TColor min_colour = colours.min_colour, max_colour = colours.max_colour;
  switch (code) {
    case 0: type = gcMinMax; break;
    case 1:
      type = gcMinMidMax;
      min_colour = colours.mmm_min;
      max_colour = colours.mmm_max;
      break;
    case 2:
      type = gcLogical;
      min_colour = colours.false_colour;
      max_colour = colours.true_colour;
      break;
    case 3: type = gcColorTable; break;
    // Leaves before the LEGEND element is appended, so an unsupported code adds nothing to the
    // document.
    default: return;
  }
  double interval = colours.intervals.manual;
  // The range ends are this function's own copies, so snapping them affects this legend and not
  // the caller. It must come before the decimals are chosen, which have to suit the same ends that
  // the colour scheme receives.
  if (colours.intervals.automatic) {
    double major = 0;
    Nice_Contour_Interval(20, interval, major, value_min, value_max);
    if (interval > 0) Snap_Range_To_Step(value_min, value_max, interval);
  }
  const std::int32_t decimals =
      options.auto_decimals ? Decimals_For_Range(value_min, value_max) : options.manual_decimals;
  pugi::xml_node element = LgndNode.append_child("LEGEND");
  save_enabled(element, true);
  // Only the last path component is shown, extension included: "models/gold.mod" gives "gold.mod".
  save_string(element, "NAME", std::filesystem::path(name).filename().string());
  // Colours and values go in from high to low here, the reverse of this function's own parameters.
  // Swapped ends would still compile and turn the scale over.
  XMLWriteColorScheme(element, type, colours.table_name, nullptr, colours.cycles, interval,
                      ColorToRGBAFloat(max_colour), ColorToRGBAFloat(colours.mmm_mid), ColorToRGBAFloat(min_colour),
                      value_max, value_min, ColorToRGBAFloat(clBlack));
  XMLWriteInteger(element, "DECIMALS", decimals);
  save_font(element, legend_font.name, legend_font.size, legend_font.color);
  save_location(element, options.place.position);
  XMLWriteFloat(element, "VERTICAL_OFFSET", options.place.y_offset);
  XMLWriteFloat(element, "HORIZONTAL_OFFSET", options.place.x_offset);
  XMLWriteFloat(element, "SCALER", options.scaler);
  save_string(element, "FRAME", options.frame ? "y" : "n");
}

// The font is whatever legend_font holds at the time, so a caller that wants its own must store it
// first. For a pattern code the place, frame and decimals arguments are not used.
void s3d_object::legend(const std::string& name, std::int32_t code, const std::string& table_name, double value_min,
                        double value_max, std::int32_t position, double x_offset, double y_offset, bool frame,
                        bool auto_decimals, std::int32_t manual_decimals, const s3d_scheme_intervals& intervals,
                        const s3d_pattern_legends& patterns) {
  using namespace s3d_legend_detail;
  if (is_pattern_legend(code)) {
    add_legend_auto(pattern_legend_kind(code), patterns);
    return;
  }
  // TColor keeps red in the low byte, so 0x0000FF is full red and 0x800000 is blue at 128.
  const TColor red = 0x0000FF, navy = 0x800000;
  pugi::xml_node element = LgndNode.append_child("LEGEND");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  // Red is passed twice, as the solid colour and as the colour of the maximum; navy marks the
  // minimum.
  color_scheme(element, code, table_name, red, value_min, value_max, navy, red, intervals);
  XMLWriteInteger(element, "DECIMALS", auto_decimals ? Decimals_For_Range(value_min, value_max) : manual_decimals);
  save_font(element, legend_font.name, legend_font.size, legend_font.color);
  save_location(element, position);
  XMLWriteFloat(element, "VERTICAL_OFFSET", y_offset);
  XMLWriteFloat(element, "HORIZONTAL_OFFSET", x_offset);
  XMLWriteFloat(element, "SCALER", 1);
  save_string(element, "FRAME", frame ? "y" : "n");
}

void s3d_object::solid_legend(const std::string& name, std::int32_t code, const std::string& table_name,
                              double value_min, double value_max, std::int32_t model_kind,
                              const s3d_model_legend_options& options) {
  // Done before the range is handed to legend(), which does no widening itself.
  s3d_legend_detail::widen_empty_range(value_min, value_max);
  // Points into options, which outlives the call; every case that does not throw sets it before it
  // is read.
  const s3d_legend_place* place = nullptr;
  switch (model_kind) {
    case 31:
    case 32: place = &options.generic; break;
    case 33: place = &options.interval_data; break;
    case 34: place = &options.point_data; break;
    default: throw EOvError(Format_Text("Unknown solid type in solid legend (%d)", model_kind));
  }
  legend(name, code, table_name, value_min, value_max, place->position, place->x_offset, place->y_offset, false,
         options.auto_decimals, options.manual_decimals, options.intervals, options.patterns);
}

void s3d_object::add_legend(const std::string& model_file, double value_min, double value_max,
                            const s3d_model_legend_options& options) {
  if (!options.include) return;
  const std::int32_t legend_type = options.legend_type;
  if (legend_type == 0) {
    // Has to precede solid_legend, which has no font argument and ends in legend() reading this
    // member.
    legend_font = options.font;
    // The stem drops both folder and extension, so "models/gold.mod" is titled "gold".
    std::string name = std::filesystem::path(model_file).stem().string();
    if (name.empty()) name = "Untitled";
    // Scheme code 0 needs no table name. Kind 33 selects the interval_data place of the options.
    solid_legend(name, 0, "", value_min, value_max, 33, options);
  } else if (legend_type == 5) {
    // Type 5 also satisfies is_pattern_legend, so this branch must stay ahead of the general one
    // or the volumetrics would be skipped. If the model does not load, only the notes are left
    // out; the lithology legend is still written.
    TSolid model;
    std::string name = model_file;
    if (model.Load_Model(name, false))
      lithology_volumetrics(DataNode, model, "Lithology Volumetrics", options.density_units, false);
    add_legend(lttLith, options.patterns);
  } else if (s3d_legend_detail::is_pattern_legend(legend_type)) {
    // Reached by types 6, 10 and 12. A type outside the handled ones, such as 7, writes nothing.
    add_legend(s3d_legend_detail::pattern_legend_kind(legend_type), options.patterns);
  }
}
