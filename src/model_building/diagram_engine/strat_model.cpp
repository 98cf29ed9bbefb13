// What the engines build on the unit surfaces: the stratigraphic block
// model, the top, base and thickness grids of an aquifer, and vertical 3D
// panels between two unit surfaces along a line.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <pugixml.hpp>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "model_building/diagram_engine/diagram_services.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/particles.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Every model node of the unit's column between its base and top takes the
// unit's value. A null top paints nothing; a null base lies below every level.
// Each column reads the grids at its own position (their nearest node, null
// beyond their extent): on the model's own lattice that is the node of the
// same indices, and grids left on another lattice by an earlier run still
// put each unit where it lies instead of shifting and stretching it.
void paint_unit(TSolid& model, TGrd& top, TGrd& base, float value) {
  for (std::int32_t x = 0; x < model.X_Nodes; ++x) {
    const double easting = model.x_min + x * model.x_spacing;
    for (std::int32_t y = 0; y < model.Y_Nodes; ++y) {
      const double northing = model.y_min + y * model.y_spacing;
      const double t = top.Node(top.X_Local(easting), top.Y_Local(northing));
      const double b = base.Node(base.X_Local(easting), base.Y_Local(northing));
      for (std::int32_t z = 0; z < model.Z_Nodes; ++z) {
        const double e = model.z_min + z * model.z_spacing;
        if (t >= e && b <= e) model.Save_Node(x, y, z, value);
      }
    }
    Zardoz_Progress(x + 1, model.X_Nodes);
  }
}

// Whether the grid's nodes stand on the model's columns, node for node.
bool On_Model_Lattice(const TGrd& grid, const TSolid& model) {
  const auto near = [](double a, double b, double spacing) { return std::fabs(a - b) <= 1E-6 * std::fabs(spacing); };
  return grid.X_Nodes == model.X_Nodes && grid.Y_Nodes == model.Y_Nodes &&
         near(grid.X_Min, model.x_min, model.x_spacing) && near(grid.Y_Min, model.y_min, model.y_spacing) &&
         near(grid.x_spacing, model.x_spacing, model.x_spacing) &&
         near(grid.y_spacing, model.y_spacing, model.y_spacing);
}

// The surface at (x, y): the inverse-distance-squared mean of the defined
// nodes among the 3 x 3 around the nearest node, which must itself be defined.
double sample_surface(TGrd& grid, double x, double y) {
  const std::int32_t ci = grid.X_Local(x), cj = grid.Y_Local(y);
  if (Is_Unit_Grid_Null(grid.Node(ci, cj))) return Unit_Grid_Null;
  double weights = 0, sum = 0;
  for (std::int32_t i = std::max(ci - 1, 0); i <= std::min(ci + 1, grid.X_Nodes - 1); ++i)
    for (std::int32_t j = std::max(cj - 1, 0); j <= std::min(cj + 1, grid.Y_Nodes - 1); ++j) {
      const double v = grid.Node(i, j);
      if (Is_Unit_Grid_Null(v)) continue;
      const double dx = grid.X_Global(i) - x, dy = grid.Y_Global(j) - y;
      const double d2 = dx * dx + dy * dy;
      if (d2 == 0) return v;
      weights += 1 / d2;
      sum += v / d2;
    }
  return weights == 0 ? Unit_Grid_Null : sum / weights;
}

// Each pass replaces every defined inner z by the mean of the defined z among
// it and its two neighbours, all taken from the pass before.
void smooth_stream(std::vector<xyz_type>& stream, std::int32_t passes) {
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    Zardoz_Show_Line("Smoothing: Pass #" + std::to_string(pass));
    const std::vector<xyz_type> before = stream;
    for (std::size_t k = 1; k + 1 < before.size(); ++k) {
      if (Is_Unit_Grid_Null(before[k].Z)) continue;
      double sum = 0;
      int count = 0;
      for (std::size_t n = k - 1; n <= k + 1; ++n)
        if (!Is_Unit_Grid_Null(before[n].Z)) sum += before[n].Z, ++count;
      stream[k].Z = sum / count;
    }
  }
}

}  // namespace

bool e2_object::strat_mod(bool create_grids, bool save_model, const std::string& model_name,
                          bool Model_All_StrataTypes) {
  if (!create_grids && !save_model) return true;
  const std::vector<TStrat_Unit_Row> units = Read_Strat_Unit_Rows(*StratUnitData);

  Zardoz_Show_Line("Scanning stratigraphy intercepts ...");
  double x_min, x_max, y_min, y_max, z_min, z_max;
  Init_Min_Max(x_min, x_max);
  Init_Min_Max(y_min, y_max);
  Init_Min_Max(z_min, z_max);
  for (const TStrat_Unit_Row& unit : units) {
    if (!Unit_Passes_Filter(unit, Model_All_StrataTypes)) continue;
    Zardoz_Show_Line("Scanning " + unit.Name + " ...");
    // The base contacts count as well as the tops: scanned from the tops
    // alone, the model would end at the lowest top of the lowest unit and
    // leave out everything of that unit below it.
    for (const std::int32_t contact : {1, 2}) {
      TParticles particles;
      Extract_Stratigraphy_Particles(unit.Name, contact, 0, true, Options.strata.contacts, particles);
      if (particles.Population == 0) continue;
      for (const TReal_Particles* column : {&particles.X3, &particles.Y3, &particles.Z3}) {
        double& minimum = column == &particles.X3 ? x_min : column == &particles.Y3 ? y_min : z_min;
        double& maximum = column == &particles.X3 ? x_max : column == &particles.Y3 ? y_max : z_max;
        Update_Min_Max(minimum, maximum, column->Min);
        Update_Min_Max(minimum, maximum, column->Max);
      }
    }
  }

  // Without a single contact there is nothing to grid, and scanned extents
  // would stay at their +/-1E27 starting values: a model file on such a
  // lattice is garbage, not an empty model.
  if (x_min > x_max) {
    Zardoz_Error("No stratigraphic contacts were found for the units to be modelled.");
    return false;
  }

  std::string file_name = "_donot save";
  if (save_model) {
    file_name = model_name;
    const std::filesystem::path folder = std::filesystem::path(model_name).parent_path();
    if (folder.empty() || !std::filesystem::is_directory(folder))
      file_name = Current_Project_Folder() + "/" + std::filesystem::path(model_name).filename().string();
  }
  // The model fixes the lattice that the unit grids are then made on.
  if (!Create_Solid_File(Block_Modeling.Solid_Size, file_name, x_min, x_max, y_min, y_max, z_min, z_max,
                         Unit_Grid_Null))
    return false;
  if (create_grids && !strat_grids(true, Model_All_StrataTypes)) return false;
  if (!save_model) return true;

  std::unique_ptr<TSolid> model = TSolid::Create();
  std::string loaded_name = file_name;
  if (!model->Load_Model(loaded_name, false)) return false;
  Zardoz_Show_Line("Creating stratigraphic model ...");
  // Painted upwards, so that an upper unit wins the nodes it shares.
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
    if (!Unit_Passes_Filter(*unit, Model_All_StrataTypes)) continue;
    Zardoz_Show_Line("Adding " + unit->Name + " ...");
    const std::string top_file = Unit_Grid_File_Name(unit->Name, "top");
    const std::string base_file = Unit_Grid_File_Name(unit->Name, "base");
    if (!Unit_Grid_Exists(top_file) || !Unit_Grid_Exists(base_file)) {
      Zardoz_Show_Line(unit->Name + " does not exist in this project.");
      continue;
    }
    TGrd top, base;
    if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base)) return false;
    if (top.X_Nodes != model->X_Nodes) Zardoz_Show_Line("Node failure 1");
    if (top.Y_Nodes != model->Y_Nodes) Zardoz_Show_Line("Node failure 2");
    if (!On_Model_Lattice(top, *model) || !On_Model_Lattice(base, *model))
      Report_Run_Warning("The grids of " + unit->Name +
                         " are not on the model's lattice: each model column takes their nearest node.");
    paint_unit(*model, top, base, static_cast<float>(unit->GValue));
  }
  model->save_model(loaded_name);
  Solid_Name = loaded_name;
  return true;
}

bool e2_object::aquifer_grids(const std::string& aquifer_name, std::string& superface_file_name,
                              std::string& subface_file_name, std::string& isopach_file_name) {
  std::string dates;
  Time_Filter_Description(dates);
  std::string stem = aquifer_name + "_" + dates;
  std::replace(stem.begin(), stem.end(), '/', '_');
  std::replace(stem.begin(), stem.end(), '\\', '_');
  superface_file_name = Unit_Grid_File_Name(stem, "top");
  subface_file_name = Unit_Grid_File_Name(stem, "base");
  isopach_file_name = Unit_Grid_File_Name(stem, "isopach");

  // The top sizes the lattice from its own points; the base shares it.
  auto grid_surface = [&](std::int32_t kind, bool auto_dimensions, const std::string& file) {
    TParticles particles;
    if (!Extract_Aquifer_Particles(aquifer_name, kind, 3, false, particles)) return false;
    TGridding_Options options = Gridding;
    options.Z_EQUALS_COLOR = false;
    blok_type lattice = Grid_Dimensions;
    return Grid_Particles_To_File(particles, options, lattice, auto_dimensions, file);
  };
  if (!grid_surface(1, true, superface_file_name)) return false;
  if (!grid_surface(2, false, subface_file_name)) return false;
  return Grid_Grid_Math(2, superface_file_name, subface_file_name, 0, isopach_file_name);
}

bool e2_object::create_3d_formation_profile(s3d_object& S3D, pugi::xml_node pElem, const std::string& name,
                                            const TGrd& upper_grid, const TGrd& lower_grid, double panel_x1,
                                            double panel_y1, double panel_x2, double panel_y2,
                                            const pattern_rec& pattern, std::int32_t smoothing_passes) {
  // Reading nodes widens a grid's running range, so the walk reads copies.
  TGrd upper = upper_grid, lower = lower_grid;
  const double step = std::min(upper.x_spacing, upper.y_spacing);
  const double length = std::hypot(panel_x2 - panel_x1, panel_y2 - panel_y1);
  const double azimuth = std::atan2(panel_x2 - panel_x1, panel_y2 - panel_y1);
  const double dx = step * std::sin(azimuth), dy = step * std::cos(azimuth);

  std::vector<xyz_type> top, bottom;
  auto sample = [&](double x, double y, bool only_defined) {
    const double zu = sample_surface(upper, x, y), zl = sample_surface(lower, x, y);
    const bool defined = !Is_Unit_Grid_Null(zu) && !Is_Unit_Grid_Null(zl);
    if (only_defined && !defined) return;
    top.push_back({x, y, defined ? zu : Unit_Grid_Null});
    bottom.push_back({x, y, defined ? zl : Unit_Grid_Null});
  };
  double walked = 0, x = panel_x1, y = panel_y1;
  // A step that is not positive would never reach the far end.
  if (step > 0)
    do {
      sample(x, y, false);
      x += dx, y += dy, walked += step;
    } while (walked <= length);
  sample(panel_x2, panel_y2, true);

  if (smoothing_passes > 0) {
    smooth_stream(top, smoothing_passes);
    smooth_stream(bottom, smoothing_passes);
  }
  if (top.size() >= 2) {
    pugi::xml_node list = S3D.trilist_start(pElem, name, pattern.Background);
    for (std::size_t k = 0; k < top.size(); ++k) {
      if (Is_Unit_Grid_Null(top[k].Z) || Is_Unit_Grid_Null(bottom[k].Z)) {
        list = S3D.trilist_start(pElem, name, pattern.Background);
        continue;
      }
      S3D.vertex(list, top[k]);
      S3D.vertex(list, bottom[k]);
    }
  }
  return true;
}
