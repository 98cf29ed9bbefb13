// The block-model operations of the base diagram engine: each builds the
// model of one kind of borehole data now and saves it under its new name, or
// loads the model built earlier, as the kind's option section says.
#include <cmath>
#include <memory>

#include "commands/command_outputs.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/fracs_to_block.h"
#include "modeling/block/modeler.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"
#include "modeling/building/diagram_engine/e2_object.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/extraction/text_point_files.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "modeling/building/sections/cave_model.h"

namespace {

const char* const Unable_To_Create = "Unable to create block model.";

// The new-or-old choice of one model kind.
struct TModel_Names {
  bool new_model = false;
  std::string new_name, old_name;

  static TModel_Names Read(const std::string& section) {
    if (section.empty()) return {};
    return {GetVarBool(section, "NEW_MODEL", false), GetVarFileName(section, "NEW_MODEL_NAME", ""),
            GetVarFileName(section, "OLD_MODEL_NAME", "")};
  }
};

struct TDecluster_Settings {
  bool active = false;
  TDeclustering_Method method = Average_Declustering;
  std::int32_t horizontal = 0, vertical = 0;
  bool report = false;

  static TDecluster_Settings Read() {
    const std::string s = "DECLUSTER_XYZG";
    return {GetVarBool(s, "ACTIVE", false), static_cast<TDeclustering_Method>(GetVarInt(s, "METHOD", 0)),
            GetVarInt(s, "HORIZONTAL_RESOLUTION", 0), GetVarInt(s, "VERTICAL_RESOLUTION", 0),
            GetVarBool(s, "REPORT", false)};
  }
};

// The model saved earlier; the loader reports a missing or unreadable file.
std::unique_ptr<TSolid> Load_Old(const std::string& name) {
  auto solid = std::make_unique<TSolid>();
  std::string file = name;
  if (!solid->Load_Model(file, false)) return nullptr;
  return solid;
}

std::unique_ptr<TSolid> Interpolate(TSolid_Algorithmic_Flavor flavor, TParticles& particles, bool decluster,
                                    std::int32_t algorithm, const std::string& name,
                                    const TBlock_Modeling_Options& options) {
  const TDecluster_Settings d = TDecluster_Settings::Read();
  std::unique_ptr<TSolid> solid;
  if (!Interpolate_Solid_From_Particles(flavor, particles, decluster && d.active, solid, algorithm, name, d.method,
                                        d.horizontal, d.vertical, d.report, options))
    return nullptr;
  return solid;
}

void Take_Range(e2_object& engine, const std::unique_ptr<TSolid>& solid) {
  if (solid) solid->get_g_range(engine.g_min, engine.g_max);
}

// Fracture disks become a block model (the distance to the nearest disk or
// to where disks cross), saved under the model's name.
std::unique_ptr<TSolid> Fracture_Disk_Model(TParticles& disks, const std::string& name) {
  std::unique_ptr<TSolid> solid = TFracs_To_Block().Process(disks);
  if (!solid) {
    Zardoz_Error(Unable_To_Create);
    return nullptr;
  }
  solid->save_model(name);
  return solid;
}

}  // namespace

std::unique_ptr<TSolid> e2_object::Get_Idata_Solid(TParticle_Type Particle_Type) {
  std::string section, filter_section;
  if (Particle_Type == IData_Particles) {
    section = "IDATA_SOLID";
    filter_section = "IDATA";
  } else if (Particle_Type == TData_Particles) {
    section = "TDATA_SOLID";
    filter_section = "TDATA";
  }
  const std::int32_t track = section.empty() ? 0 : GetVarInt(section, "TRACK", 0);
  const TModel_Names names = TModel_Names::Read(section);
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    Solid_Name = names.new_name;
    Zardoz_Show_Line("Loading/resampling input particles ...");
    TG_Filter filter;
    Read_G_Filter_Settings(filter_section, filter);
    TParticles particles;
    if (!Extract_IData_Particles(Particle_Type, false, "", track, extract_all_g_data, filter, false, particles))
      return nullptr;
    solid = Interpolate(Generic_Flavor, particles, true, GetVarInt("MOD", "ALGORITHM", 0), Solid_Name, Block_Modeling);
    if (!solid) {
      Zardoz_Error(Unable_To_Create);
      return nullptr;
    }
  } else {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
  }
  Take_Range(*this, solid);
  return solid;
}

std::unique_ptr<TSolid> e2_object::Get_Pdata_Solid() {
  const TModel_Names names = TModel_Names::Read("PDATA_SOLID");
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    Solid_Name = names.new_name;
    Zardoz_Show_Line("Loading/resampling input particles ...");
    TG_Filter filter;
    Read_G_Filter_Settings("PDATA", filter);
    TParticles particles;
    if (!Extract_PData_Particles(false, "", GetVarInt("PDATA_SOLID", "TRACK", 0), extract_all_g_data, filter, false,
                                 particles))
      return nullptr;
    solid = Interpolate(Generic_Flavor, particles, true, GetVarInt("MOD", "ALGORITHM", 0), Solid_Name, Block_Modeling);
  } else {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
  }
  Take_Range(*this, solid);
  return solid;
}

std::unique_ptr<TSolid> e2_object::Get_Lith_Solid(bool Create_New_Model) {
  const std::string s = "LITHOMOD";
  if (!Create_New_Model) {
    Solid_Name = GetVarFileName(s, "OLD_MODEL_NAME", "");
    return Load_Old(Solid_Name);
  }
  Solid_Name = GetVarFileName(s, "NEW_MODEL_NAME", "");
  // Just under the model's level spacing, so that every level receives a
  // sample even where rounding would put two samples in one level.
  const double interval = 0.9999 * Modeling_Services().Project_Dimensions().z_spacing;
  TParticles particles;
  if (!Extract_Lithology_XYZG_Particles(GetVarBool(s, "G_INPUT_FILTER", false), Report_File_1, 1, interval,
                                        GetVarFloat(s, "G_INPUT_FILTER_MIN", 0),
                                        GetVarFloat(s, "G_INPUT_FILTER_MAX", 0), false, particles))
    return nullptr;
  return Interpolate(Lithologic_Flavor, particles, true, GetVarInt("MOD", "LITH_ALGORITHM", 0), Solid_Name,
                     Block_Modeling);
}

std::unique_ptr<TSolid> e2_object::Get_Color_Solid(bool V_Panels) {
  const TModel_Names names = TModel_Names::Read(V_Panels ? "V_PANELS_TO_SOLID" : "COLOR_SOLID");
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    Solid_Name = names.new_name;
    TParticles particles;
    if (V_Panels) {
      const std::string s = "IMAGE_SAMPLING";
      const TDecluster_Settings d = TDecluster_Settings::Read();
      if (!Extract_VPanel_Particles(GetVarInt(s, "X_INCREMENT", 0), GetVarInt(s, "Y_INCREMENT", 0),
                                    GetVarBool(s, "FILTER", false), GetVarInt(s, "FILTER_COLOR", 0),
                                    GetVarInt(s, "FILTER_TOLERANCE", 0), 1, false, d.active, d.method,
                                    d.horizontal, d.vertical, d.report, particles))
        return nullptr;
      solid = Interpolate(Color_Flavor, particles, false, GetVarInt("MOD", "ALGORITHM", 0), Solid_Name, Block_Modeling);
    } else {
      // The colour intervals are resampled at the level spacing that a model
      // of the project's extents gets.
      double interval = 0;
      {
        std::unique_ptr<TSolid> sizing = Create_Solid_With_Dimensions(
            x_min_project, x_max_project, y_min_project, y_max_project, z_min_project, z_max_project, -1E27);
        if (!sizing) return nullptr;
        interval = sizing->z_spacing;
      }
      if (!Extract_Color_Particles(true, 1, false, interval, particles)) return nullptr;
      solid = Interpolate(Color_Flavor, particles, true, GetVarInt("MOD", "ALGORITHM", 0), Solid_Name, Block_Modeling);
    }
  } else {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
  }
  Take_Range(*this, solid);
  return solid;
}

std::unique_ptr<TSolid> e2_object::Get_Frac_Solid() {
  const TModel_Names names = TModel_Names::Read("FRAC_SOLID");
  if (!names.new_model) {
    Solid_Name = names.old_name;
    std::unique_ptr<TSolid> solid = Load_Old(Solid_Name);
    Take_Range(*this, solid);
    return solid;
  }
  Solid_Name = names.new_name;
  TParticles particles;
  if (!Extract_Fracture_Particles(1, true, particles)) return nullptr;
  std::unique_ptr<TSolid> solid = Fracture_Disk_Model(particles, Solid_Name);
  Take_Range(*this, solid);
  return solid;
}

std::unique_ptr<TSolid> e2_object::Get_Cave_Solid() {
  const TModel_Names names = TModel_Names::Read("CAVE_SOLID");
  std::unique_ptr<TSolid> solid;
  if (!names.new_model) {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
    Take_Range(*this, solid);
    return solid;
  }
  Solid_Name = names.new_name;
  const bool negate = GetVarBool("CAVE_SOLID", "NEGATE_NODES", false);
  const bool smooth = GetVarBool("CAVE_SOLID", "SMOOTH", false);
  TParticles vectors;
  if (!Extract_Vector_Particles(1, false, vectors) || vectors.Population < 1) return nullptr;
  solid = Create_Solid_With_Dimensions(vectors.X3.Min, vectors.X3.Max, vectors.Y3.Min, vectors.Y3.Max,
                                       vectors.Z3.Min, vectors.Z3.Max, -1E27);
  if (!solid) return nullptr;
  Zardoz_Clear();
  Zardoz_Show_Line("Interpolating model based on vectors ...");
  Cave_Distance_Model(*solid, vectors);
  if (smooth) {
    const std::string s = "SOLID_SMOOTH";
    if (!Smooth_Solid_Model(*solid, GetVarBool(s, "WARP", false), GetVarBool(s, "AUTOMATIC_DIMENSIONS", false),
                            GetVarFloat(s, "RADIUS", 0), GetVarFloat(s, "HEIGHT", 0),
                            GetVarFileName(s, "SURFACE_GRID", ""), GetVarFileName(s, "WARPING_GRID", ""),
                            GetVarInt(s, "ITERATIONS", 0), GetVarBool(s, "REPLACE_NULLS", false),
                            GetVarInt(s, "METHOD", 0), GetVarBool(s, "HIGH_VALUE_BIAS", false),
                            GetVarBool(s, "SMOOTH_ALL", false), GetVarFloat(s, "SMOOTH_MIN", 0),
                            GetVarFloat(s, "SMOOTH_MAX", 0)))
      return nullptr;
  }
  if (negate) Negate_Defined_Nodes(*solid);
  solid->save_model(Solid_Name);
  Take_Range(*this, solid);
  return solid;
}

std::unique_ptr<TSolid> e2_object::Get_Generic_Solid() {
  const TModel_Names names = TModel_Names::Read("GENERIC_SOLID");
  if (!names.new_model) {
    Solid_Name = names.old_name;
    return Load_Old(Solid_Name);
  }
  Solid_Name = names.new_name;
  const std::string s = "XYZG_INPUT";
  const bool remove_duplicates = GetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", false);
  TParticles particles;
  bool extracted = false;
  if (GetVarInt(s, "TYPE_OF_INPUT", 0) == 1) {
    extracted = Extract_XYZG_Particles(
        GetVarInt(s, "X_COLUMN", 0), GetVarInt(s, "Y_COLUMN", 0), GetVarInt(s, "Z_COLUMN", 0),
        GetVarInt(s, "G_COLUMN", 0), remove_duplicates, GetVarBool(s, "FILTER_G_VALUES", false),
        GetVarBool(s, "DISCARD_LOWS", false), GetVarFloat(s, "DISCARD_LOWS_CUTOFF", 0),
        GetVarBool(s, "DISCARD_HIGHS", false), GetVarFloat(s, "DISCARD_HIGHS_CUTOFF", 0),
        GetVarBool(s, "REPLACE_LOWS", false), GetVarFloat(s, "REPLACE_LOWS_CUTOFF", 0),
        GetVarFloat(s, "REPLACE_LOWS_REPLACEMENT", 0), GetVarBool(s, "REPLACE_HIGHS", false),
        GetVarFloat(s, "REPLACE_HIGHS_CUTOFF", 0), GetVarFloat(s, "REPLACE_HIGHS_REPLACEMENT", 0),
        GetVarInt(s, "DECIMATION_INTERVAL", 0), GetVarBool(s, "SHOW_REPORT", false), 1, false, particles);
  } else {
    extracted = Extract_ASCII_XYZG_Particles(
        GetVarInt(s, "ASCII_X_COLUMN", 0), GetVarInt(s, "ASCII_Y_COLUMN", 0), GetVarInt(s, "ASCII_Z_COLUMN", 0),
        GetVarInt(s, "ASCII_G_COLUMN", 0), GetVarFileName(s, "ASCII_FILE", ""), GetVarInt(s, "ASCII_DELIMITER", 0),
        remove_duplicates, GetVarBool(s, "FILTER_G_VALUES", false), GetVarBool(s, "DISCARD_LOWS", false),
        GetVarFloat(s, "DISCARD_LOWS_CUTOFF", 0), GetVarBool(s, "DISCARD_HIGHS", false),
        GetVarFloat(s, "DISCARD_HIGHS_CUTOFF", 0), GetVarBool(s, "REPLACE_LOWS", false),
        GetVarFloat(s, "REPLACE_LOWS_CUTOFF", 0), GetVarFloat(s, "REPLACE_LOWS_REPLACEMENT", 0),
        GetVarBool(s, "REPLACE_HIGHS", false), GetVarFloat(s, "REPLACE_HIGHS_CUTOFF", 0),
        GetVarFloat(s, "REPLACE_HIGHS_REPLACEMENT", 0), GetVarInt(s, "DECIMATION_INTERVAL", 0),
        GetVarBool(s, "SHOW_REPORT", false), 1, false, particles);
  }
  if (!extracted) return nullptr;
  const TSolid_Algorithmic_Flavor flavor = GetVarBool("MOD", "G_EQUALS_COLOR", false) ? Color_Flavor : Generic_Flavor;
  return Interpolate(flavor, particles, true, GetVarInt("MOD", "ALGORITHM", 0), Solid_Name, Block_Modeling);
}

std::unique_ptr<TSolid> e2_object::Get_DiscMod_Solid() {
  Solid_Name = GetVarFileName("DISCMOD", "SOLID_NAME", "");
  if (!SuperGrid) {
    Zardoz_Error("The orientation disks need a datasheet.");
    return nullptr;
  }
  TExtract_Dips_From_DataSheet_To_Particles disks(discmod_command, *SuperGrid, false);
  disks.Include_Z = true;
  disks.Include_Radii = true;
  if (!disks.Process() || !disks.Particles.Finalize(1, false)) return nullptr;
  return Fracture_Disk_Model(disks.Particles, Solid_Name);
}

std::unique_ptr<TSolid> e2_object::Get_Project_Manager_Solid() {
  Solid_Name = GetVarFileName("SYS", "PROJECT_MANAGER_SOLID", "");
  return Load_Old(Solid_Name);
}
