// Stratigraphic units, aquifers and isopachs as 3D surfaces: the top and base
// grid of each unit closed by side panels, with volume and mass notes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/track_kinds.h"
#include "modeling/block/solid.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "model_building/model_engines/model_diagram.h"
#include "model_building/section_engines/aquifers.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"
#include "scene3d_output/writer/s3d_object.h"

namespace model_strata_detail {

// Grid surfaces of units are drawn in the unit's one colour.
constexpr std::int32_t Solid_Colour_Scheme = 4;

// One row of the unit types table as plain values, so that the units can be searched by name and
// walked more than once without moving the query again. A density of -1E27 stands for none
// defined.
struct TUnit_Info {
  std::string Name;
  TColor Background = clWhite;
  double Density = -1E27;
  bool ShowInLegend = false;
};

// Copies the rows in query order, opening the query if needed. The walk moves the cursor of the
// query it is given and leaves it at the end, so a caller must not count on the query's position
// afterwards.
std::vector<TUnit_Info> Read_Units(TDbQuery& units) {
  std::vector<TUnit_Info> rows;
  if (!units.Active()) units.Open();
  for (units.First(); !units.Eof(); units.Next()) {
    TUnit_Info unit;
    unit.Name = units.FieldByName("Name").AsString();
    unit.Background = static_cast<TColor>(units.FieldByName("Background").AsInteger());
    TDbField& density = units.FieldByName("Density");
    unit.Density = density.IsNull() ? -1E27 : density.AsFloat();
    // Values close to the null marker become the exact marker: -9.999995E26 is turned into -1E27,
    // while 0 or 2.65 stays as stored.
    if (unit.Density < -9.99999E26) unit.Density = -1E27;
    unit.ShowInLegend = units.FieldByName("ShowInLegend").AsBoolean();
    rows.push_back(unit);
  }
  return rows;
}

// Gives the first match, or null when no unit has the name. The pointer leads into the caller's
// vector, which must outlive it and must not be resized meanwhile.
const TUnit_Info* Find_Unit(const std::vector<TUnit_Info>& units, const std::string& name) {
  for (const TUnit_Info& unit : units)
    if (Texts_Equal(unit.Name, name, false)) return &unit;
  return nullptr;
}

// "Sand_Top.ovgrd" -> "Sand_Top_offset.ovgrd"; the extension is found in any
// letter case, and a name without it gets the insert at its end.
std::string Insert_Before_Grid_Extension(const std::string& file, const std::string& insert) {
  const std::string ext = ".ovgrd";
  // The extension is copied from the name itself and so keeps its letter case: "A.OVGRD" with
  // "_clipped" gives "A_clipped.OVGRD", and a bare "A" gives "A_clipped".
  if (Ends_With_Ignoring_Case(file, ext))
    return file.substr(0, file.size() - ext.size()) + insert + file.substr(file.size() - ext.size());
  return file + insert;
}

// The non-null range of a grid; false when every node is null.
bool Non_Null_Range(const TGrd& grid, double& z_min, double& z_max) {
  // The limits start crossed over, so the first defined node sets both. With no defined node they
  // stay crossed and the closing comparison gives false. A flat grid of value 5 ends with 5 and 5
  // and still counts as a range.
  z_min = 1E27, z_max = -1E27;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double v = grid.data[i][j];
      if (Is_Unit_Grid_Null(v)) continue;
      z_min = std::min(z_min, v), z_max = std::max(z_max, v);
    }
  return z_min <= z_max;
}

// A position outside the grid reads as null instead of reaching past the node array. Pair_Volume
// can thus walk the base with the top's node counts, and the hole walls can look at neighbours
// beyond the border.
double Grid_Value(const TGrd& grid, std::int32_t i, std::int32_t j) {
  if (i < 0 || i >= grid.X_Nodes || j < 0 || j >= grid.Y_Nodes) return Unit_Grid_Null;
  return grid.data[i][j];
}

// Σ (top − base) × cell area over the nodes where both are defined.
double Pair_Volume(const TGrd& top, const TGrd& base) {
  double volume = 0;
  for (std::int32_t i = 0; i < top.X_Nodes; ++i)
    for (std::int32_t j = 0; j < top.Y_Nodes; ++j) {
      const double t = top.data[i][j], b = Grid_Value(base, i, j);
      if (Is_Unit_Grid_Null(t) || Is_Unit_Grid_Null(b)) continue;
      // Nodes are paired by index and not by coordinate, so both grids need the same origin and
      // spacing. With a spacing of 10 by 10, a top of 105 over a base of 100 adds 500. A base of
      // 107 there adds -200, so crossed surfaces lower the total.
      volume += (t - b) * top.x_spacing * top.y_spacing;
    }
  return volume;
}

// The unit the project measures volumes in (the measuring unit when the
// project names none).
TOV_Units Project_Volume_Unit() {
  if (dm && dm->Volume() != Units_Undefined) return dm->Volume();
  // Without a unit of the project's own, the coordinate kind decides: the three kinds in feet give
  // cubic feet, and everything else, no open project included, gives cubic metres.
  const TOV_Units kind = dm ? dm->CoordType() : Units_Undefined;
  const bool feet = kind == XY_LCS_Feet || kind == XY_SPC_Feet || kind == XY_UTM_Feet;
  return feet ? Volume_Cubic_Feet : Volume_Cubic_Meters;
}

// Falls back to kilograms both without an open project and when the project names no mass unit;
// the coordinate kind plays no part here.
TOV_Units Project_Mass_Unit() { return dm && dm->Mass() != Units_Undefined ? dm->Mass() : Mass_Kilograms; }

}  // namespace model_strata_detail

using model_strata_detail::Find_Unit;
using model_strata_detail::Insert_Before_Grid_Extension;
using model_strata_detail::Non_Null_Range;
using model_strata_detail::Read_Units;
using model_strata_detail::TUnit_Info;

namespace {

// A grid surface of one colour, spanning the grid's own defined range;
// nothing when every node is null.
void Write_Unit_Surface(s3d_object& S3D, const s3d_colour_args& fill, pugi::xml_node parent, const std::string& name,
                        const std::string& file, const TGrd& grid, TColor colour,
                        const std::optional<s3d_grid_fault_options>& faults) {
  double z_min = 0, z_max = 0;
  // The test also keeps the crossed limits of an empty grid, 1E27 and -1E27, from reaching the
  // scene as a z range.
  if (!Non_Null_Range(grid, z_min, z_max)) return;
  // The scheme is changed in a copy, so the colour options shared by the whole model stay as the
  // command set them.
  s3d_colour_args colours = fill;
  colours.code = model_strata_detail::Solid_Colour_Scheme;
  s3d_surface_parts parts;
  parts.faults = faults;
  S3D.surface(parent, name, file, false, 0, colours, 0, colour, z_min, z_max, parts, false);
}

}  // namespace

// Clears the thin nodes of a pair in memory and, if any node was touched, saves the pair under
// "_clipped" names and hands those names back. File names and grids are both in and out
// parameters, so the caller must go on with what it gets back. The result is true in every case, a
// failed save included.
bool TMake_Model_Diagram::set_node_values_to_null_where_thickness_is_below_cutoff(
    std::string& superface_file, std::string& subface_file, double cutoff, TGrd& superface_grid,
    TGrd& subface_grid) {
  bool changed = false;
  for (std::int32_t i = 0; i < superface_grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < superface_grid.Y_Nodes; ++j) {
      const double top = superface_grid.data[i][j];
      const double base = model_strata_detail::Grid_Value(subface_grid, i, j);
      const bool top_null = Is_Unit_Grid_Null(top), base_null = Is_Unit_Grid_Null(base);
      if (top_null || base_null) {
        // A hole in either surface is a hole in both.
        superface_grid.Save_Node(i, j, Unit_Grid_Null);
        subface_grid.Save_Node(i, j, Unit_Grid_Null);
        // A hole that was there before sets the flag too, so a pair with null nodes gets its
        // "_clipped" files even when no node is thin.
        changed = true;
      } else if (std::fabs(top - base) <= cutoff) {
        // The cutoff itself counts as thin, and the thickness is taken without its sign. With a
        // cutoff of 2, a top of 100 over a base of 98 is cleared, and so is 98 over 100, while 100
        // over 97 stays.
        superface_grid.Save_Node(i, j, Unit_Grid_Null);
        subface_grid.Save_Node(i, j, Unit_Grid_Null);
        changed = true;
      }
    }
  if (changed) {
    const std::string top_name = Insert_Before_Grid_Extension(superface_file, "_clipped");
    const std::string base_name = Insert_Before_Grid_Extension(subface_file, "_clipped");
    // The two names change together, and only once both files are written, so the caller never
    // pairs a clipped top with an unclipped base by name. After a failed save it keeps the names
    // it came with.
    if (superface_grid.Save(top_name) && subface_grid.Save(base_name)) {
      superface_file = top_name;
      subface_file = base_name;
    } else {
      Zardoz_Show_Line("WARNING: the thinned unit surfaces could not be saved.");
    }
  }
  return true;
}

// False means only that superface is not among the unit types. Grids that do not load give true
// with empty texts and zero figures, so a caller recognises that case by the empty volume_text.
// The density is that of superface, while subface only names the base grid. StratUnitData must be
// set before the call.
bool TMake_Model_Diagram::compute_strata_volume(const std::string& superface, const std::string& subface,
                                                std::string& mass_text, std::string& volume_text, double& mass,
                                                double& volume) {
  mass = 0, volume = 0;
  mass_text.clear(), volume_text.clear();
  const std::vector<TUnit_Info> units = Read_Units(*StratUnitData);
  const TUnit_Info* unit = Find_Unit(units, superface);
  if (!unit) return false;
  const std::string top_file = Unit_Grid_File_Name(superface, "Top");
  const std::string base_file = Unit_Grid_File_Name(subface, "Base");
  TGrd top, base;
  if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base)) {
    Zardoz_Show_Line("WARNING: No grid created for -");
    Zardoz_Show_Line("  " + std::filesystem::path(top_file).filename().string() + " or");
    Zardoz_Show_Line("  " + std::filesystem::path(base_file).filename().string());
    return true;
  }
  Zardoz_Show_Line("Computing volume ...");
  volume = model_strata_detail::Pair_Volume(top, base);
  s3d_object::Compute_Volume_And_Mass_Texts(top.XY_Units, Model.strat_density_units, volume,
                                            unit->Density, mass, volume_text, mass_text);
  return true;
}

// Loads the pair into grids of its own, so the pruning done by the overload that takes grids does
// not reach the caller. False when either file cannot be loaded.
bool TMake_Model_Diagram::Create_Edge_Panels(pugi::xml_node parent, const std::string& upper_file,
                                             const std::string& lower_file, TColor colour) {
  TGrd upper, lower;
  if (!Load_Unit_Grid(upper_file, upper) || !Load_Unit_Grid(lower_file, lower)) return false;
  return Create_Edge_Panels(parent, upper, lower, colour);
}

// Closes the space between two surfaces with four panels along the outer limits and then walls
// around the holes inside. Lone nodes are cleared in upper_grid on the way, so a caller that still
// needs the full grid must pass a copy, as aquifer_display does. The lower grid is only read.
bool TMake_Model_Diagram::Create_Edge_Panels(pugi::xml_node parent, TGrd& upper_grid, const TGrd& lower_grid,
                                             TColor colour) {
  pugi::xml_node sides = S3D->group(parent, "Sides");
  Zardoz_Show_Line("Creating edge polygons ...");
  pattern_rec pattern;
  pattern.Number = 1;
  pattern.Background = colour;
  pattern.Foreground = clBlack;
  pattern.Thickness = 1;
  pattern.Size = 1;
  // The outline is taken from the upper grid alone, and the four panels are made before any lone
  // node is dropped from it.
  const double x_min = upper_grid.X_Min, x_max = upper_grid.X_Max;
  const double y_min = upper_grid.Y_Min, y_max = upper_grid.Y_Max;
  create_3d_formation_profile(*S3D, sides, "West", upper_grid, lower_grid, x_min, y_min, x_min, y_max, pattern, 0);
  create_3d_formation_profile(*S3D, sides, "North", upper_grid, lower_grid, x_min, y_max, x_max, y_max, pattern, 0);
  create_3d_formation_profile(*S3D, sides, "East", upper_grid, lower_grid, x_max, y_max, x_max, y_min, pattern, 0);
  create_3d_formation_profile(*S3D, sides, "South", upper_grid, lower_grid, x_min, y_min, x_max, y_min, pattern, 0);

  // Lone nodes would stand as needles of wall: they are dropped (here only,
  // not in the file) until none is left.
  const std::int32_t nx = upper_grid.X_Nodes, ny = upper_grid.Y_Nodes;
  // Clearing one node can leave its neighbour alone, so the passes repeat until one changes
  // nothing. A repeat needs at least one node removed, which bounds the loop by the number of
  // nodes.
  for (bool removed = true; removed;) {
    removed = false;
    // The outer rows and columns are left out, which keeps i + di and j + dj inside the grid. Lone
    // nodes on the border therefore stay.
    for (std::int32_t i = 1; i <= nx - 2; ++i)
      for (std::int32_t j = 1; j <= ny - 2; ++j) {
        if (Is_Unit_Grid_Null(upper_grid.data[i][j])) continue;
        int neighbours = 0;
        for (int di = -1; di <= 1; ++di)
          for (int dj = -1; dj <= 1; ++dj)
            if ((di || dj) && !Is_Unit_Grid_Null(upper_grid.data[i + di][j + dj])) ++neighbours;
        // One defined neighbour out of eight still counts as lone, so an isolated pair goes
        // altogether. In a patch of 2 by 2 nodes each has three neighbours, and the patch stays.
        if (neighbours <= 1) {
          upper_grid.data[i][j] = Unit_Grid_Null;
          removed = true;
        }
      }
  }

  // Walls around the holes of the upper surface, between the defined
  // neighbours of each null node.
  struct TEdge {
    bool usable = false;
    xyz_type top, bottom;
  };
  // Gives the upper and lower end of a wall at one node. The node is unusable when it lies outside
  // the grid or is null in the upper surface, and that includes the lone nodes just dropped.
  auto edge_at = [&](std::int32_t i, std::int32_t j) {
    TEdge e;
    const double up = model_strata_detail::Grid_Value(upper_grid, i, j);
    if (Is_Unit_Grid_Null(up)) return e;
    double low = model_strata_detail::Grid_Value(lower_grid, i, j);
    // Where only the lower surface is undefined, the wall gets zero height at this node instead of
    // running down to the null value.
    if (Is_Unit_Grid_Null(low)) low = up;
    const double x = upper_grid.X_Global(i), y = upper_grid.Y_Global(j);
    e.usable = true;
    e.top = xyz_type{x, y, up};
    e.bottom = xyz_type{x, y, low};
    return e;
  };
  auto wall = [&](const TEdge& a, const TEdge& b) {
    pugi::xml_node list = S3D->trilist_start(sides, "Int", colour);
    S3D->vertex(list, a.top);
    S3D->vertex(list, b.top);
    S3D->vertex(list, a.bottom);
    S3D->vertex(list, b.bottom);
  };
  // The offsets go once around the node, so even positions are diagonals and odd ones are edge
  // neighbours. The indices in the corner table depend on this order.
  static constexpr int ring[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  // Each corner: edge neighbour A, diagonal D, next edge neighbour B.
  static constexpr int corners[4][3] = {{7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}};
  for (std::int32_t i = 0; i < nx; ++i)
    for (std::int32_t j = 0; j < ny; ++j) {
      if (!Is_Unit_Grid_Null(upper_grid.data[i][j])) continue;
      TEdge n[8];
      bool any = false;
      for (int k = 0; k < 8; ++k) {
        n[k] = edge_at(i + ring[k][0], j + ring[k][1]);
        any = any || n[k].usable;
      }
      if (!any) continue;
      // With both edge neighbours defined, the wall cuts across from A to B and the diagonal is
      // ignored. Otherwise it joins the diagonal to whichever edge neighbour is defined. For a
      // null node at (5,5) the first corner has A (5,4), D (4,4) and B (4,5); if A is null, the
      // wall runs from (4,4) to (4,5).
      for (const auto& c : corners) {
        const TEdge &a = n[c[0]], &d = n[c[1]], &b = n[c[2]];
        if (a.usable && b.usable)
          wall(a, b);
        else if (a.usable && d.usable)
          wall(a, d);
        else if (d.usable && b.usable)
          wall(d, b);
      }
    }
  return true;
}

// Draws the body from the top of superface down to the base of subface, in the colour of
// superface. The same name twice gives a single unit, as in strat_model_display. The returns of
// false come before the scene group is created, so a missing unit or grid leaves no empty group
// behind.
bool TMake_Model_Diagram::create_s3d_strata(pugi::xml_node parent, const std::string& superface,
                                            const std::string& subface, bool peekaboo, double cutoff, bool explode,
                                            double offset) {
  const std::vector<TUnit_Info> units = Read_Units(*StratUnitData);
  const TUnit_Info* upper_unit = Find_Unit(units, superface);
  const TUnit_Info* lower_unit = Find_Unit(units, subface);
  if (!upper_unit || !lower_unit) return false;
  std::string top_file = Unit_Grid_File_Name(superface, "Top");
  std::string base_file = Unit_Grid_File_Name(subface, "Base");
  TGrd top, base;
  if (!Unit_Grid_Exists(top_file) || !Unit_Grid_Exists(base_file)) return false;
  if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base)) return false;

  // Both surfaces move by the same amount, which leaves the thickness as it was. The surface
  // writer is handed a file name and not the grid, so the moved pair has to be saved under its own
  // names first. An offset below 1E-6, as for the first exploded unit, needs no copy.
  if (explode && std::fabs(offset) >= 1E-6) {
    for (TGrd* grid : {&top, &base})
      for (std::int32_t i = 0; i < grid->X_Nodes; ++i)
        for (std::int32_t j = 0; j < grid->Y_Nodes; ++j)
          if (!Is_Unit_Grid_Null(grid->data[i][j])) grid->data[i][j] += offset;
    top_file = Insert_Before_Grid_Extension(top_file, "_offset");
    base_file = Insert_Before_Grid_Extension(base_file, "_offset");
    if (!top.Save(top_file) || !base.Save(base_file)) return false;
  }
  // Follows the shift, so the name endings add up: "Sand_Top.ovgrd" becomes
  // "Sand_Top_offset.ovgrd" and then "Sand_Top_offset_clipped.ovgrd".
  if (peekaboo) set_node_values_to_null_where_thickness_is_below_cutoff(top_file, base_file, cutoff, top, base);

  pugi::xml_node unit_group = S3D->group(parent, superface);
  Write_Unit_Surface(*S3D, Model.colours, unit_group, "Top", top_file, top, upper_unit->Background,
                     Options.unit_surface_faults);
  Write_Unit_Surface(*S3D, Model.colours, unit_group, "Base", base_file, base, upper_unit->Background,
                     Options.unit_surface_faults);
  // Comes after the two surfaces because it prunes top, from which Write_Unit_Surface takes its z
  // range.
  Create_Edge_Panels(unit_group, top, base, upper_unit->Background);

  std::string mass_text, volume_text;
  double mass = 0, volume = 0;
  // Loads the pair again by the plain unit names, so the notes give the volume of the stored grids
  // and not of the "_offset" or "_clipped" copies on display.
  compute_strata_volume(superface, subface, mass_text, volume_text, mass, volume);
  S3D->info(unit_group, "Volume = " + volume_text);
  S3D->info(unit_group, "Mass = " + mass_text);
  return true;
}

bool TMake_Model_Diagram::strat_model_display() {
  const bool interpolate = Model.interpolate_surfaces;
  const bool all_types = Model.all_strata_types;
  const bool save_model = Model.save_strat_model;
  // With neither option on, strat_mod is not run and the unit grids already on disk are shown.
  if ((interpolate || save_model) && !strat_mod(true, save_model, Model.strat_model_name, all_types)) return false;

  const bool peekaboo = Model.peekaboo;
  const double cutoff = Model.peekaboo_cutoff;
  const bool explode = Model.explode;
  const double explode_offset = Model.explode_offset;

  pugi::xml_node model = S3D->group("Stratigraphy Model");
  std::vector<TUnit_Info> units = Read_Units(*StratUnitData);
  // Unless all types are wanted, units not flagged for the legend drop out here, and so from both
  // the scene and the totals.
  std::erase_if(units, [&](const TUnit_Info& u) { return !all_types && !u.ShowInLegend; });
  double offset = 0;
  for (const TUnit_Info& unit : units) {
    create_s3d_strata(model, unit.Name, unit.Name, peekaboo, cutoff, explode, offset);
    // The first unit keeps its place and later ones sink step by step: an explode offset of 50
    // gives 0, -50, -100. The step is also taken for a unit that could not be drawn, which leaves
    // its gap open.
    offset -= explode_offset;
    if (Zardoz_Cancelled) {
      Zardoz_Show_Aborted();
      return false;
    }
  }

  // Units without a density (every new type has none) are named in one
  // line of the run log: a box for each stopped the first model of every
  // new project, and each unit's own note already says "[DENSITY
  // UNDEFINED]" beside its mass.
  double total_volume = 0, total_mass = 0;
  std::string no_density;
  for (const TUnit_Info& unit : units) {
    std::string mass_text, volume_text;
    double mass = 0, volume = 0;
    if (!compute_strata_volume(unit.Name, unit.Name, mass_text, volume_text, mass, volume)) continue;
    if (volume_text.empty()) continue;  // its grids did not load
    total_volume += volume;
    // The start of the mass text is the only sign used here for a missing density, so this literal
    // must match what Compute_Volume_And_Mass_Texts writes, closing blank included. The unit's
    // volume is already in the total; only its mass stays out.
    if (mass_text.rfind("[DENSITY UNDEFINED] ", 0) == 0)
      no_density += (no_density.empty() ? "" : ", ") + unit.Name;
    else
      total_mass += mass;
  }
  if (!no_density.empty())
    Zardoz_Show_Line("Missing a density value for " + no_density + ": the total mass leaves them out.");
  std::string volume_text, mass_text;
  Format_Value_With_Units(model_strata_detail::Project_Volume_Unit(), total_volume, volume_text);
  Format_Value_With_Units(model_strata_detail::Project_Mass_Unit(), total_mass, mass_text);
  S3D->info(model, "Total Volume = " + volume_text);
  S3D->info(model, "Total Mass = " + mass_text);
  S3D->add_legend_auto(lttStrat, Model.pattern_legends);
  return true;
}

// Draws the water body of one named aquifer or of all of them. Having no matching type is an error
// that ends the display, but an aquifer whose grids cannot be made or loaded is passed over, and
// the result is still true.
bool TMake_Model_Diagram::aquifer_display() {
  std::string description;
  Time_Filter_Description(description);
  const bool peekaboo = Model.peekaboo;
  const double cutoff = Model.peekaboo_cutoff;
  const bool all = Model.all_aquifers;
  const std::string& only = Model.aquifer;
  pugi::xml_node water = S3D->group(description + " Water");

  std::unique_ptr<TDbQuery> types = dm->GetAquiferUnits(true, "Name");
  if (!types->Active()) types->Open();
  struct TAquifer {
    std::string name;
    TColor colour;
  };
  std::vector<TAquifer> aquifers;
  for (types->First(); !types->Eof(); types->Next()) {
    // The row with id -1 is passed over even when all aquifers are wanted or its name is the one
    // asked for.
    if (types->FieldByName("AquiferTypeId").AsInteger() == -1) continue;
    const std::string name = types->FieldByName("Name").AsString();
    if (!all && !Texts_Equal(name, only, false)) continue;
    aquifers.push_back({name, static_cast<TColor>(types->FieldByName("Background").AsInteger())});
  }
  if (aquifers.empty()) {
    Zardoz_Error(No_Aquifer_Text(all, only));
    return false;
  }
  for (const TAquifer& aquifer : aquifers) {
    std::string top_file, base_file, isopach_file;
    if (!aquifer_grids(aquifer.name, top_file, base_file, isopach_file)) continue;
    pugi::xml_node group = S3D->group(water, aquifer.name + ": " + description);
    TGrd top, base;
    if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base)) continue;
    // Both grids come back thinned, so the surfaces, the panels and the volume that follow are all
    // taken from the thinned pair.
    if (peekaboo) set_node_values_to_null_where_thickness_is_below_cutoff(top_file, base_file, cutoff, top, base);
    Write_Unit_Surface(*S3D, Model.colours, group, "Top", top_file, top, aquifer.colour, Options.unit_surface_faults);
    Write_Unit_Surface(*S3D, Model.colours, group, "Base", base_file, base, aquifer.colour,
                       Options.unit_surface_faults);
    // The side panels prune lone nodes of the grid they are given, which is
    // a matter of drawing: the volume still counts every node of the pair.
    TGrd panel_top = top;
    Create_Edge_Panels(group, panel_top, base, aquifer.colour);
    Zardoz_Show_Line("Computing volume ...");
    const double volume = model_strata_detail::Pair_Volume(top, base);
    S3D->info(water, "Volume = " + Format_Float_Pattern(volume, "#,##0"));
  }
  S3D->add_legend_auto(lttAquifer, Model.pattern_legends);
  return true;
}

// Grids the two contacts, clamps the lower one if asked, and leaves the drawing to
// create_s3d_strata, which reads the files back by unit name. That method finds the units through
// StratUnitData, so the query is set beforehand and released at the end, whether or not the steps
// succeed.
bool TMake_Model_Diagram::isopach_display() {
  if (!set_dimensions_for_all_grids()) return false;
  StratUnitData = dm->GetStratUnits(true, "Name");
  const std::string& superface = Model.superface;
  const std::string& subface = Model.subface;
  bool ok = create_strata(superface, Model.superface_top, subface, Model.subface_top, false);
  if (ok && Model.filter_negative) {
    // The lower surface never rises above the upper one.
    std::string top_file = Unit_Grid_File_Name(superface, "Top");
    std::string base_file = Unit_Grid_File_Name(subface, "Base");
    TGrd top, base;
    ok = Load_Unit_Grid(top_file, top) && Load_Unit_Grid(base_file, base);
    if (ok) {
      for (std::int32_t i = 0; i < base.X_Nodes; ++i)
        for (std::int32_t j = 0; j < base.Y_Nodes; ++j) {
          // An upper value of 100 and a lower one of 103 make the lower 100, a thickness of 0
          // instead of -3. The result is saved under the same name, because the drawing and the
          // volume both load the base from that file.
          const double t = model_strata_detail::Grid_Value(top, i, j), b = base.data[i][j];
          if (!Is_Unit_Grid_Null(t) && !Is_Unit_Grid_Null(b) && t < b) base.data[i][j] = t;
        }
      ok = base.Save(base_file);
    }
  }
  if (ok)
    ok = create_s3d_strata(S3D->DataNode, superface, subface, Model.peekaboo, Model.peekaboo_cutoff, false, 0);
  StratUnitData.reset();
  return ok;
}

// Shows one lithology of a stored block model as a closed body. Its G value, looked up by name,
// selects the blocks; block_to_surface turns them into an upper and a lower grid file, and these
// are loaded again for drawing.
bool TMake_Model_Diagram::lith_isopach_display() {
  const std::string& lith = Model.lith_isopach_unit;
  double g = 0;
  TColor colour = clWhite;
  bool found = false;
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, "GValue");
  if (!types->Active()) types->Open();
  for (types->First(); !types->Eof(); types->Next())
    if (Texts_Equal(types->FieldByName("Name").AsString(), lith, false)) {
      g = types->FieldByName("GValue").AsFloat();
      colour = static_cast<TColor>(types->FieldByName("Background").AsInteger());
      found = true;
      break;
    }
  // A name that is no type would bound the blocks of some stand-in code
  // (the undefined nodes, or another type) and show them as this lithology.
  if (!found) {
    Zardoz_Error("The lithology \"" + lith + "\" is not in the lithology types table.");
    return false;
  }
  std::string model_file = Model.lith_isopach_model;
  TSolid model;
  if (!model.Load_Model(model_file, false)) return false;
  const std::string& upper_file = Model.lith_isopach_upper_grid;
  const std::string& lower_file = Model.lith_isopach_lower_grid;
  // Both files must be written before the loads below; the last argument tells the upper surface
  // from the lower.
  if (!block_to_surface(model, g, upper_file, true) || !block_to_surface(model, g, lower_file, false)) return false;
  TGrd upper, lower;
  std::string upper_name = upper_file, lower_name = lower_file;
  if (!Load_Unit_Grid(upper_name, upper) || !Load_Unit_Grid(lower_name, lower)) return false;
  pugi::xml_node group = S3D->group(lith);
  Write_Unit_Surface(*S3D, Model.colours, group, "Top", upper_file, upper, colour, Options.unit_surface_faults);
  Write_Unit_Surface(*S3D, Model.colours, group, "Base", lower_file, lower, colour, Options.unit_surface_faults);
  return Create_Edge_Panels(group, upper, lower, colour);
}
