// The model diagram engine: which model each 3D model command builds or
// loads, and how the model is written into the scene (value models with a
// colour legend, true-colour models, the lithology model with its volumes).
#include "model_building/model_engines/model_diagram.h"

#include <filesystem>
#include <memory>
#include <string>

#include "coords/units.h"
#include "core/db/db_query.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/track_kinds.h"
#include "model_building/datasheet_points/gu_points_3d.h"
#include "modeling/block/solid.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Null nodes of every model this engine writes.
constexpr double Model_Null = -1E27;

// The values are the command numbers themselves: Process receives the number unconverted, so they
// must agree with the numbers registered and tested in model_commands.cpp.
enum TModel_Command : std::int32_t {
  mcAquifer = 20,
  mcCave = 58,
  mcColorDisplay = 75,
  mcColorModel = 76,
  mcDiscMod = 113,
  mcFrac = 164,
  mcIdata = 350,
  mcIsopach = 376,
  mcLith = 409,
  mcLithIsopach = 419,
  mcPdata = 482,
  mcSolidDisplay = 627,
  mcSolidModel = 644,
  mcStrat = 690,
  mcTdata = 722,
  mcVPanels = 758,
};

// For example, "models/clay.mod" gives "clay.mod".
std::string File_Name_Without_Folder(const std::string& file) {
  return std::filesystem::path(file).filename().string();
}

}  // namespace

// Only the shared options arrive here. The caller fills Model, and SuperGrid where there is one,
// before it calls Process.
TMake_Model_Diagram::TMake_Model_Diagram(const TGridding_Options& gridding,
                                         const TBlock_Modeling_Options& block_modeling,
      const TDiagram_Options& options)
    : e2_object(gridding, block_modeling, options) {}

TMake_Model_Diagram::~TMake_Model_Diagram() = default;

// The word goes into the caption of the scene output, where " Model" is appended to it. An unknown
// command gives an empty string.
std::string TMake_Model_Diagram::Model_Word(std::int32_t command) {
  switch (command) {
    case mcAquifer: return "Aquifer";
    case mcCave: return "Cave (Vector)";
    case mcColorDisplay:
    case mcColorModel: return "Color";
    case mcDiscMod: return "Fracture Model";
    case mcFrac: return "Fracture";
    case mcIdata: return "I-Data";
    case mcIsopach: return "Stratigraphy Isopach";
    case mcLith: return "Lithology";
    case mcLithIsopach: return "Lithology Isopach";
    case mcPdata: return "P-Data";
    case mcSolidDisplay: return "Solid Model";
    case mcSolidModel: return "Solid";
    case mcStrat: return "Stratigraphy";
    case mcTdata: return "T-Data";
    case mcVPanels: return "Color Model";
    default: return {};
  }
}

// Works in two stages: the first switch builds or loads the solid for the command, then display
// writes it into a new scene. It returns true without a scene when the model was made but is not
// to be shown.
bool TMake_Model_Diagram::Process(std::int32_t command) {
  Zardoz_Show_Line("Creating/loading model ... ");
  // A solid left from an earlier call must not be taken for the one of this command.
  asolid.reset();
  Display_Model = Model.display_model;
  // Tells a builder that failed from a command that has no solid at this stage. The aquifer,
  // isopach, lithology isopach and stratigraphy commands do their work in their display methods,
  // so a null asolid is no error for them.
  bool model_expected = true;
  switch (command) {
    case mcAquifer:
    case mcIsopach:
    case mcLithIsopach: model_expected = false; break;
    case mcStrat:
      model_expected = false;
      Display_Model = true;
      break;
    case mcCave: asolid = Get_Cave_Solid(); break;
    case mcColorDisplay:
    case mcColorModel: asolid = Get_Color_Solid(false); break;
    case mcVPanels: asolid = Get_Color_Solid(true); break;
    case mcDiscMod: asolid = Get_DiscMod_Solid(); break;
    case mcFrac: asolid = Get_Frac_Solid(); break;
    case mcIdata: asolid = Get_Idata_Solid(IData_Particles); break;
    case mcTdata: asolid = Get_Idata_Solid(TData_Particles); break;
    case mcPdata: asolid = Get_Pdata_Solid(); break;
    case mcLith: asolid = Get_Lith_Solid(Model.new_lith_model); break;
    case mcSolidDisplay: asolid = Get_Project_Manager_Solid(); break;
    case mcSolidModel: asolid = Get_Generic_Solid(); break;
    default: Zardoz_Error("Command " + std::to_string(command) + " makes no model diagram."); return false;
  }
  // A missing solid ends the run here, which is why the display methods may dereference asolid
  // without a test.
  if (model_expected && !asolid) return false;
  // A builder that kept no range (a model loaded as it was saved) leaves
  // the value models without colours; the range is the model's own then.
  if (asolid && g_min == 0 && g_max == 0) asolid->get_g_range(g_min, g_max);

  // These commands have nothing to deliver without a scene, or exist just to show a model, so they
  // override the user's display switch. Stratigraphy was switched on in the same way above.
  if (command == mcAquifer || command == mcIsopach || command == mcLithIsopach || command == mcSolidDisplay)
    Display_Model = true;
  // The model has been built or loaded by now, so leaving out the scene still counts as success.
  if (!Display_Model) {
    asolid.reset();
    return true;
  }

  S3D = std::make_unique<s3d_object>("", true);
  const bool ok = display(command);
  // A failed display takes its scene with it, so the caller finds S3D empty; the logs are added
  // only to a scene that was completed.
  if (!ok)
    S3D.reset();
  else
    add_3d_logs(*S3D, S3D->DataNode, false);
  // The solid is needed only while the scene is written, so its memory is released here on success
  // and failure alike.
  asolid.reset();
  return ok;
}

// Chooses the drawing method, and for the value models also the titles and the legend. P-data have
// a legend of their own; cave, fracture, I-data and T-data share the I-data legend.
bool TMake_Model_Diagram::display(std::int32_t command) {
  switch (command) {
    case mcCave: return Display_Value_Model("Cave Model", "Distance", Model.idata_legend);
    case mcFrac: return Display_Value_Model(Model.frac_title, "Distance", Model.idata_legend);
    case mcIdata: {
      const std::string title = dm->Track_Title(dttIData, Options.models.idata_track);
      return Display_Value_Model(title, title, Model.idata_legend);
    }
    case mcPdata: {
      const std::string title = dm->Track_Title(dttPData, Options.models.pdata_track);
      return Display_Value_Model(title, title, Model.pdata_legend);
    }
    case mcTdata: {
      const std::string title = dm->Track_Title(dttTData, Options.models.tdata_track);
      std::string description;
      Time_Filter_Description(description);
      // The time filter's description is part of both titles, so that scenes of the same track at
      // different times can be told apart.
      return Display_Value_Model(title + ": " + description, title + " - " + description, Model.idata_legend);
    }
    case mcColorDisplay:
    case mcColorModel:
    case mcVPanels: return true_colour_display(Model.colour_title);
    case mcDiscMod:
    case mcSolidDisplay:
    // These three share one drawing method, which takes the range from the model it is given and
    // can add control points.
    case mcSolidModel: return Solid_Model_Display(*asolid);
    case mcLith: return lithology_display();
    case mcStrat: return strat_model_display();
    case mcAquifer: return aquifer_display();
    case mcIsopach: return isopach_display();
    case mcLithIsopach: return lith_isopach_display();
    default: return false;
  }
}

// The solid and the legend get the same range and colours; if one of them changed alone, the
// legend would no longer match the model.
bool TMake_Model_Diagram::Display_Value_Model(const std::string& model_title, const std::string& legend_title,
                                              const s3d_value_legend_options& legend) {
  const s3d_colour_args& colours = Model.colours;
  S3D->Solid(S3D->DataNode, Solid_Name, *asolid, model_title, Model.isosurface, Model.voxel_style, colours, g_min,
             g_max, false, g_min, g_max, Model.isomesh, Model_Null);
  S3D->legendEx(legend, legend_title, colours.code, g_min, g_max, colours);
  return true;
}

bool TMake_Model_Diagram::Solid_Model_Display(TSolid& model) {
  // The range is read anew from the model being drawn and replaces what Process left in g_min and
  // g_max.
  model.get_g_range(g_min, g_max);
  const s3d_colour_args& colours = Model.colours;
  // Scheme 11 shows node values as packed true colours.
  if (colours.code == 11) return true_colour_display(File_Name_Without_Folder(Solid_Name));
  S3D->Solid(S3D->DataNode, Solid_Name, model, "Solid Model", Model.isosurface, Model.voxel_style, colours, g_min,
             g_max, false, g_min, g_max, Model.isomesh, Model_Null);
  // The order matters for the scene: the model comes first, then the points, then the legend.
  if (Model.plot_control_points) {
    // The points the model was interpolated from, in the model's scene; the
    // tool's legends stay out, the model's colour legend follows.
    if (!SuperGrid) {
      // A missing datasheet costs only the points: the run warns and still shows the model.
      Report_Run_Warning("The control points cannot be added: the command was given no datasheet.");
    } else {
      const TXYZG_Input_Options& input = Options.models.xyzg;
      // The points tool draws into a scene of its own, which is then appended to this one. If it
      // fails or makes no scene, the model is shown without points.
      TGU_Points3D points(undefined_command, false, *SuperGrid, input.x_column, input.y_column, input.z_column);
      if (points.Process() && points.S3D) S3D->Append(*points.S3D, false);
    }
  }
  S3D->legendEx(Model.model_legend, Solid_Name, colours.code, g_min, g_max, colours);
  return true;
}

// Each node value is itself a colour, so no value range, colour scheme or legend is passed on.
bool TMake_Model_Diagram::true_colour_display(const std::string& title) {
  S3D->color_solid(S3D->DataNode, Solid_Name, title, Model.voxel_style, Model_Null);
  return true;
}

bool TMake_Model_Diagram::lithology_display() {
  // The types come sorted by G value, so the first row gives the minimum and the last row the
  // maximum. Types with the values 1, 3 and 7 give a range of 1 to 7; without any type both stay
  // 0.
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, "GValue");
  double lith_min = 0, lith_max = 0;
  bool first = true;
  for (types->First(); !types->Eof(); types->Next()) {
    const double g = types->FieldByName("GValue").AsFloat();
    if (first) lith_min = g;
    lith_max = g;
    first = false;
  }
  // The colour code is changed on a copy, so Model.colours keeps the user's scheme.
  s3d_colour_args colours = Model.colours;
  colours.code = 5;  // the lithology types' own colours
  const std::string& title = Model.lith_title;
  // Isosurface and isomesh are switched off here whatever the options say: the G values number
  // rock types, and a surface at a value between two types would have no meaning.
  S3D->Solid(S3D->DataNode, Solid_Name, *asolid, title, false, Model.voxel_style, colours, lith_min, lith_max, false,
             lith_min, lith_max, std::nullopt, Model_Null);
  if (Model.lith_volumetrics)
    S3D->lithology_volumetrics(S3D->DataNode, *asolid, title + " Volumetrics", Model.lith_density_units,
                               Model.zero_volume_lithologies);
  // The legend lists lithology types with their patterns instead of a scale of values.
  S3D->add_legend_auto(lttLith, Model.pattern_legends);
  return true;
}
