#include "scene3d_output/commands/scene_legend_options_reader.h"

#include <vector>

#include "coords/units.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "scene3d_output/writer/s3d_colorfill.h"

s3d_scheme_intervals Read_Scheme_Intervals() {
  s3d_scheme_intervals i;
  i.automatic = GetVarBool("LEGEND_3D", "AUTOMATIC_INTERVALS", false);
  if (!i.automatic) i.manual = GetVarFloat("LEGEND_3D", "MANUAL_INTERVAL", 0);
  return i;
}

s3d_colour_args Read_Colour_Fill_3D() {
  Load_ColorFill_Globals();
  const TColorFill_Settings& s = ColorFill_Globals_3D();
  s3d_colour_args c;
  c.code = s.scheme;
  c.min_colour = s.min_color;
  c.max_colour = s.max_color;
  c.mmm_min = s.mmm_min_color;
  c.mmm_mid = s.mmm_mid_color;
  c.mmm_max = s.mmm_max_color;
  c.true_colour = s.true_color;
  c.false_colour = s.false_color;
  c.cycles = s.cycles;
  c.table_name = s.color_table;
  c.intervals = Read_Scheme_Intervals();
  return c;
}

namespace {

// The legend sections are read whole: a key missing from the section
// reads as zero, not as the variable table's default.
s3d_pattern_legend read_pattern_legend(const char* section) {
  std::vector<std::string> list;
  GetVarSection(section, list);
  s3d_pattern_legend l;
  l.include = ListVarInt(list, "INCLUDE", 0) != 0;
  l.font = ListVarFont3D(list, "FONT");
  l.scaler = ListVarFloat(list, "SCALER", 0);
  l.place = {ListVarInt(list, "POSITION", 0), ListVarFloat(list, "X_OFFSET", 0), ListVarFloat(list, "Y_OFFSET", 0)};
  return l;
}

}  // namespace

s3d_pattern_legends Read_Pattern_Legends() {
  s3d_pattern_legends p;
  p.lithology = read_pattern_legend("3D_LITH_LEGEND");
  p.stratigraphy = read_pattern_legend("3D_STRAT_LEGEND");
  p.construction = read_pattern_legend("3D_WELL_CONST_LEGEND");
  p.aquifer = read_pattern_legend("3D_AQUIFER_LEGEND");
  return p;
}

s3d_value_legend_options Read_Value_Legend_Options(const std::string& section) {
  s3d_value_legend_options o;
  o.include = GetVarBool(section, "INCLUDE", false);
  if (!o.include) return o;
  o.place = {GetVarInt(section, "POSITION", 0), GetVarFloat(section, "X_OFFSET", 0),
             GetVarFloat(section, "Y_OFFSET", 0)};
  o.auto_decimals = GetVarBool(section, "AUTO_DECIMALS", false);
  o.manual_decimals = GetVarInt(section, "MANUAL_DECIMALS", 0);
  o.scaler = GetVarFloat(section, "SCALER", 0);
  o.font = GetVarFont3D(section, "FONT");
  o.frame = GetVarBool(section, "FRAME", false);
  o.legend_type = GetVarInt("LEGEND_3D", "3D_LEGEND_TYPE", 0);
  o.patterns = Read_Pattern_Legends();
  return o;
}

s3d_model_legend_options Read_Model_Legend_Options() {
  const char* l = "LEGEND_3D";
  s3d_model_legend_options o;
  o.include = GetVarBool(l, "INCLUDE", false);
  o.legend_type = GetVarInt(l, "3D_LEGEND_TYPE", 0);
  o.font = GetVarFont3D(l, "FONT");
  o.auto_decimals = GetVarBool(l, "AUTO_DECIMALS", false);
  o.manual_decimals = GetVarInt(l, "MANUAL_DECIMALS", 0);
  o.interval_data = {GetVarInt(l, "IDATA_POSITION", 0), GetVarFloat(l, "IDATA_X_OFFSET", 0),
                     GetVarFloat(l, "IDATA_Y_OFFSET", 0)};
  o.point_data = {GetVarInt("PDATA_LEGEND", "POSITION", 0), GetVarFloat("PDATA_LEGEND", "X_OFFSET", 0),
                  GetVarFloat("PDATA_LEGEND", "Y_OFFSET", 0)};
  o.generic = {GetVarInt(l, "GENERIC_POSITION", 0), GetVarFloat(l, "GENERIC_X_OFFSET", 0),
               GetVarFloat(l, "GENERIC_Y_OFFSET", 0)};
  o.density_units = GetVarUnits("LITH_TABLE", "DENSITY_UNITS");
  o.intervals = Read_Scheme_Intervals();
  o.patterns = Read_Pattern_Legends();
  return o;
}

std::optional<s3d_isomesh_options> Read_Isomesh_Options() {
  const char* b = "BLOCK_DIAGRAM";
  if (!GetVarBool(b, "ISOMESH", false)) return std::nullopt;
  s3d_isomesh_options o;
  o.cutoff_level = GetVarFloat(b, "ISOMESH_CUTOFF_LEVEL", 0);
  o.color = static_cast<TColor>(GetVarInt(b, "ISOMESH_COLOR", 0));
  o.thickness = GetVarInt(b, "ISOMESH_THICKNESS", 0);
  o.horizontal_interval = GetVarInt(b, "ISOMESH_HORIZONTAL_INTERVAL", 0);
  o.vertical_interval = GetVarInt(b, "ISOMESH_VERTICAL_INTERVAL", 0);
  o.smoothing_passes = GetVarInt(b, "ISOMESH_SMOOTHING_PASSES", 0);
  return o;
}
