// The block-model operations of the base diagram engine: each builds the
// model of one kind of borehole data now and saves it under its new name, or
// loads the model built earlier, as the kind's option section says.
#include <cmath>
#include <memory>

#include "commands/command_outputs.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/fracs_to_block.h"
#include "modeling/block/modeler.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"
#include "model_building/diagram_engine/e2_object.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/extraction/text_point_files.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "model_building/sections/cave_model.h"

namespace {

const char* const Unable_To_Create = "Unable to create block model.";

// The model saved earlier; the loader reports a missing or unreadable file.
std::unique_ptr<TSolid> Load_Old(const std::string& name) {
  auto solid = std::make_unique<TSolid>();
  // The loader works on a local copy of the name. Callers pass Solid_Name here by reference, so
  // the engine's member cannot change through the load.
  std::string file = name;
  if (!solid->Load_Model(file, false)) return nullptr;
  return solid;
}

// Runs the shared interpolation step for the point-based models and turns its success flag into a
// pointer: on failure the result is null, even if the solid had already been created. Declustering
// takes place when both the caller's flag and the option's active switch are on, so a caller can
// rule it out whatever the user chose.
std::unique_ptr<TSolid> Interpolate(TSolid_Algorithmic_Flavor flavor, TParticles& particles, bool decluster,
                                    std::int32_t algorithm, const std::string& name,
                                    const TBlock_Modeling_Options& options, const TDecluster_Options& d) {
  std::unique_ptr<TSolid> solid;
  if (!Interpolate_Solid_From_Particles(flavor, particles, decluster && d.active, solid, algorithm, name, d.method,
                                        d.horizontal, d.vertical, d.report, options))
    return nullptr;
  return solid;
}

// Copies the model's G range into the engine. A null model leaves g_min and g_max at their earlier
// values, so callers have to test the returned model before they rely on the range.
void Take_Range(e2_object& engine, const std::unique_ptr<TSolid>& solid) {
  if (solid) solid->get_g_range(engine.g_min, engine.g_max);
}

// Fracture disks become a block model (the distance to the nearest disk or
// to where disks cross), saved under the model's name.
std::unique_ptr<TSolid> Fracture_Disk_Model(TParticles& disks, const std::string& name,
                                            const TFrac_Solid_Options& options, const TSolid_Size_Options& size) {
  std::unique_ptr<TSolid> solid = TFracs_To_Block(options).Process(disks, size);
  if (!solid) {
    Zardoz_Error(Unable_To_Create);
    return nullptr;
  }
  solid->save_model(name);
  return solid;
}

}  // namespace

// IData_Particles and TData_Particles select their own track, names and filter. A type that is
// neither gets track 0, a default TModel_Choice and the T-data filter, and the default's new_model
// value then decides between building and loading.
std::unique_ptr<TSolid> e2_object::Get_Idata_Solid(TParticle_Type Particle_Type) {
  const TDiagram_Model_Options& o = Options.models;
  const bool idata = Particle_Type == IData_Particles, tdata = Particle_Type == TData_Particles;
  const std::int32_t track = idata ? o.idata_track : tdata ? o.tdata_track : 0;
  const TModel_Choice names = idata ? o.idata : tdata ? o.tdata : TModel_Choice{};
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    // The name is set before any work starts, so Solid_Name already holds the new name when
    // extraction or interpolation fails.
    Solid_Name = names.new_name;
    Zardoz_Show_Line("Loading/resampling input particles ...");
    // The filter is a copy because Options has to keep what the command read, even if the
    // extraction adjusts the filter it is given.
    TG_Filter filter = idata ? o.idata_filter : o.tdata_filter;
    TParticles particles;
    if (!Extract_IData_Particles(Particle_Type, false, "", track, extract_all_g_data, filter, false, particles))
      return nullptr;
    solid = Interpolate(Generic_Flavor, particles, true, o.algorithm, Solid_Name, Block_Modeling,
                        o.decluster);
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

// Follows the same path as Get_Idata_Solid with one fixed set of options. A null from either the
// interpolation or the load passes through Take_Range unharmed and is returned as it is.
std::unique_ptr<TSolid> e2_object::Get_Pdata_Solid() {
  const TDiagram_Model_Options& o = Options.models;
  const TModel_Choice& names = o.pdata;
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    Solid_Name = names.new_name;
    Zardoz_Show_Line("Loading/resampling input particles ...");
    TG_Filter filter = o.pdata_filter;
    TParticles particles;
    if (!Extract_PData_Particles(false, "", o.pdata_track, extract_all_g_data, filter, false, particles))
      return nullptr;
    solid = Interpolate(Generic_Flavor, particles, true, o.algorithm, Solid_Name, Block_Modeling,
                        o.decluster);
  } else {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
  }
  Take_Range(*this, solid);
  return solid;
}

// Here the caller's argument, not an option, decides between building and loading. Neither path
// updates g_min and g_max, so they still describe whichever model set them last.
std::unique_ptr<TSolid> e2_object::Get_Lith_Solid(bool Create_New_Model) {
  const TDiagram_Model_Options& o = Options.models;
  if (!Create_New_Model) {
    Solid_Name = o.lith_old_name;
    return Load_Old(Solid_Name);
  }
  Solid_Name = o.lith_new_name;
  // Just under the model's level spacing, so that every level receives a
  // sample even where rounding would put two samples in one level.
  const double interval = 0.9999 * Modeling_Services().Project_Dimensions().z_spacing;
  TParticles particles;
  if (!Extract_Lithology_XYZG_Particles(o.lith_g_filter, Report_File_1, o.lith_show_report, 1, interval,
                                        o.lith_g_filter_min, o.lith_g_filter_max, false, particles))
    return nullptr;
  // Lithology is logged from the collars down: the model holds none above
  // the ground the boreholes start from. Without a limiting surface of the
  // user's own, the collar surface of the enabled boreholes limits it (as
  // the stratigraphic model is limited by its top unit), so that the level
  // above the ground is not filled with the uppermost lithology.
  TBlock_Modeling_Options limited = Block_Modeling;
  if (!limited.Superface_Filter) {
    // These settings go on the local copy, so Block_Modeling stays unchanged for the other models
    // the engine builds. If the user has already switched a superface filter on, its automatic
    // flag and buffer size stay as given.
    limited.Superface_Filter = true;
    limited.Superface_Filter_Automatic = true;
    limited.Superface_Filter_Buffer_Size = 0;
  }
  return Interpolate(Lithologic_Flavor, particles, true, o.lith_algorithm, Solid_Name, limited, o.decluster);
}

// V_Panels selects both the model names and the source of the points: image panels, or colour
// intervals from the boreholes. Both sources end in a Color_Flavor interpolation with the same
// algorithm option.
std::unique_ptr<TSolid> e2_object::Get_Color_Solid(bool V_Panels) {
  const TDiagram_Model_Options& o = Options.models;
  const TModel_Choice& names = V_Panels ? o.v_panels : o.color;
  std::unique_ptr<TSolid> solid;
  if (names.new_model) {
    Solid_Name = names.new_name;
    TParticles particles;
    if (V_Panels) {
      const TDecluster_Options& d = o.decluster;
      if (!Extract_VPanel_Particles(o.v_panel_columns, o.image_x_increment, o.image_y_increment, o.image_filter,
                                    o.image_filter_color, o.image_filter_tolerance, 1, false, d.active, d.method,
                                    d.horizontal, d.vertical, d.report, particles))
        return nullptr;
      // Declustering is switched off here because its settings were already handed to the panel
      // extraction above; passing true would apply them a second time whenever they are active.
      solid = Interpolate(Color_Flavor, particles, false, o.algorithm, Solid_Name, Block_Modeling,
                        o.decluster);
    } else {
      // The colour intervals are resampled at the level spacing that a model
      // of the project's extents gets.
      double interval = 0;
      {
        // This solid is made just to learn the z spacing. The inner block frees it before
        // extraction starts, so its nodes do not take up memory beside the real model.
        std::unique_ptr<TSolid> sizing =
            Create_Solid_With_Dimensions(Block_Modeling.Solid_Size, x_min_project, x_max_project, y_min_project,
                                         y_max_project, z_min_project, z_max_project, -1E27);
        if (!sizing) return nullptr;
        interval = sizing->z_spacing;
      }
      if (!Extract_Color_Particles(true, 1, false, interval, o.color_show_report, particles)) return nullptr;
      solid = Interpolate(Color_Flavor, particles, true, o.algorithm, Solid_Name, Block_Modeling,
                        o.decluster);
    }
  } else {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
  }
  Take_Range(*this, solid);
  return solid;
}

// A new model does not go through Interpolate: the fractures are extracted as disks and
// Fracture_Disk_Model computes, reports and saves. The load path returns early, since an old model
// needs neither the extraction nor another save.
std::unique_ptr<TSolid> e2_object::Get_Frac_Solid() {
  const TModel_Choice& names = Options.models.frac;
  if (!names.new_model) {
    Solid_Name = names.old_name;
    std::unique_ptr<TSolid> solid = Load_Old(Solid_Name);
    Take_Range(*this, solid);
    return solid;
  }
  Solid_Name = names.new_name;
  TParticles particles;
  if (!Extract_Fracture_Particles(1, true, particles)) return nullptr;
  std::unique_ptr<TSolid> solid =
      Fracture_Disk_Model(particles, Solid_Name, Options.models.frac_solid, Block_Modeling.Solid_Size);
  Take_Range(*this, solid);
  return solid;
}

// Builds the model in a fixed order: distances, smoothing, negation, saving, range. Saving comes
// after the two optional steps so that a model loaded later matches the one returned now.
std::unique_ptr<TSolid> e2_object::Get_Cave_Solid() {
  const TDiagram_Model_Options& o = Options.models;
  const TModel_Choice& names = o.cave;
  std::unique_ptr<TSolid> solid;
  if (!names.new_model) {
    Solid_Name = names.old_name;
    solid = Load_Old(Solid_Name);
    Take_Range(*this, solid);
    return solid;
  }
  Solid_Name = names.new_name;
  const bool negate = o.cave_negate_nodes;
  const bool smooth = o.cave_smooth;
  TParticles vectors;
  // An extraction can succeed and still find no vectors. That case has to stop here, because the
  // model's extents are taken from the vectors' own minimum and maximum coordinates, not from the
  // project's.
  if (!Extract_Vector_Particles(1, false, vectors) || vectors.Population < 1) return nullptr;
  solid = Create_Solid_With_Dimensions(Block_Modeling.Solid_Size, vectors.X3.Min, vectors.X3.Max, vectors.Y3.Min,
                                       vectors.Y3.Max, vectors.Z3.Min, vectors.Z3.Max, -1E27);
  if (!solid) return nullptr;
  Zardoz_Clear();
  Zardoz_Show_Line("Interpolating model based on vectors ...");
  Cave_Distance_Model(*solid, vectors);
  if (smooth) {
    // A failed smoothing drops the model before save_model is reached, so no file is written from
    // it.
    if (!Smooth_Solid_Model(*solid, o.smooth)) return nullptr;
  }
  if (negate) Negate_Defined_Nodes(*solid);
  solid->save_model(Solid_Name);
  // The range is read last so that it belongs to the finished nodes. If distances of 0 to 5 become
  // -5 to 0 through negation, a range taken earlier would still say 0 to 5.
  Take_Range(*this, solid);
  return solid;
}

// Points come from datasheet columns or from a text file, and both sources feed one interpolation.
// As with lithology, g_min and g_max are left as they were.
std::unique_ptr<TSolid> e2_object::Get_Generic_Solid() {
  const TDiagram_Model_Options& o = Options.models;
  if (!o.generic.new_model) {
    Solid_Name = o.generic.old_name;
    return Load_Old(Solid_Name);
  }
  Solid_Name = o.generic.new_name;
  const TXYZG_Input_Options& in = o.xyzg;
  const TG_Filter& f = in.g_filter;
  TParticles particles;
  bool extracted = false;
  if (in.type_of_input == 1) {
    // The filter fields are passed one by one and matched by position. Many neighbours share a
    // type or convert silently, so a swapped pair would compile and filter wrongly; keep this
    // order in step with the extractor's parameters.
    extracted = Extract_XYZG_Particles(
        in.x_column, in.y_column, in.z_column, in.g_column, in.remove_duplicates, f.filter_g, f.discard_lows,
        f.discard_lows_cutoff, f.discard_highs, f.discard_highs_cutoff, f.replace_lows, f.replace_lows_cutoff,
        f.replace_lows_replacement, f.replace_highs, f.replace_highs_cutoff, f.replace_highs_replacement,
        in.decimation_interval, in.show_report, 1, false, particles);
  } else {
    // Every type_of_input other than 1 lands here and reads the text file.
    extracted = Extract_ASCII_XYZG_Particles(
        in.ascii_x_column, in.ascii_y_column, in.ascii_z_column, in.ascii_g_column, in.ascii_file,
        in.ascii_delimiter, in.remove_duplicates, f.filter_g, f.discard_lows, f.discard_lows_cutoff, f.discard_highs,
        f.discard_highs_cutoff, f.replace_lows, f.replace_lows_cutoff, f.replace_lows_replacement, f.replace_highs,
        f.replace_highs_cutoff, f.replace_highs_replacement, in.decimation_interval, in.show_report, 1, false,
        particles);
  }
  if (!extracted) return nullptr;
  // G values that stand for colours need the colour flavour; otherwise they are interpolated as
  // plain numbers.
  const TSolid_Algorithmic_Flavor flavor = o.g_equals_color ? Color_Flavor : Generic_Flavor;
  return Interpolate(flavor, particles, true, o.algorithm, Solid_Name, Block_Modeling, o.decluster);
}

// There is no load path here: each call computes the model from the datasheet's disks and saves it
// under discmod_solid. SuperGrid is tested first because the extractor takes it by reference.
std::unique_ptr<TSolid> e2_object::Get_DiscMod_Solid() {
  Solid_Name = Options.models.discmod_solid;
  if (!SuperGrid) {
    Zardoz_Error("The orientation disks need a datasheet.");
    return nullptr;
  }
  TExtract_Dips_From_DataSheet_To_Particles disks(discmod_command, *SuperGrid, false, Options.models.discmod_columns);
  // Both switches have to be set before Process runs, as the block model needs the position and
  // size of each disk.
  disks.Include_Z = true;
  disks.Include_Radii = true;
  // Finalize is reached only when Process has succeeded. The disks then share the frac_solid
  // options with Get_Frac_Solid, so changing those affects both models.
  if (!disks.Process() || !disks.Particles.Finalize(1, false)) return nullptr;
  return Fracture_Disk_Model(disks.Particles, Solid_Name, Options.models.frac_solid, Block_Modeling.Solid_Size);
}

// Loads an existing model and builds nothing; null means the load failed. The G range is not taken
// over.
std::unique_ptr<TSolid> e2_object::Get_Project_Manager_Solid() {
  Solid_Name = Options.models.project_manager_solid;
  return Load_Old(Solid_Name);
}
