// The top and base surfaces of the stratigraphic units: gridding every unit
// from its contacts, then the corrections that keep the units in order
// (ground, crossing, onlap, polygon), loading a unit's two grids for drawing
// and filling missing contact depths of stratigraphy rows.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_compatibility.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/points/particles.h"
#include "modeling/streams/point_streams.h"

namespace {

// Builds the top and base grid of each unit and corrects them in passes that communicate through
// the grid files: create_strata writes a unit's pair, and each later pass loads the files, changes
// nodes and saves them again. strat_grids fixes the order of these passes, and load_contacts reads
// a finished pair for drawing. fill_gaps stands apart and works on the rows of a dataset. The
// question held here is shared by all engines; while it is null, a failed layer is reported and
// the run goes on.
TLayerFailedQuestion layer_failed_question = nullptr;

// The result points into the caller's vector and is valid only as long as that vector is
// unchanged. Names must match exactly, and the first of two equal names wins.
const TStrat_Unit_Row* find_unit(const std::vector<TStrat_Unit_Row>& units, const std::string& name) {
  for (const TStrat_Unit_Row& unit : units)
    if (unit.Name == name) return &unit;
  return nullptr;
}

// The unit's grid brought to the ground: above it (truncate_above) or below it.
bool ground_truncation(const std::vector<TStrat_Unit_Row>& units, const std::string& name,
                       const TStrat_Surface_Options& options) {
  Zardoz_Show_Line("Truncating " + name + " ...");
  if (!std::filesystem::exists(options.ground_grid) || !find_unit(units, name)) return false;
  TGrd ground;
  if (!Load_Unit_Grid(options.ground_grid, ground)) return false;
  for (const char* suffix : {"Top", "Base"}) {
    const std::string file = Unit_Grid_File_Name(name, suffix);
    if (!Unit_Grid_Exists(file)) continue;
    TGrd grid;
    if (!Load_Unit_Grid(file, grid)) return false;
    // The loops below use one pair of indices for both grids, which is meaningful only when their
    // nodes coincide.
    if (!Grids_Same_XY(ground, options.ground_grid, grid, file)) return false;
    for (std::int32_t i = 0; i < ground.X_Nodes; ++i)
      for (std::int32_t j = 0; j < ground.Y_Nodes; ++j) {
        const double g = ground.data[i][j], v = grid.data[i][j];
        // With truncate_above and ground at 100, a top at 120 comes down to 100 while a base at 95
        // stays; without it the top stays and the base rises to 100.
        if (options.truncate_above ? v > g : v < g) grid.Save_Node(i, j, g);
      }
    grid.Save(file);
  }
  return true;
}

// A base above its own top comes down to the top; a null top nulls the base.
bool base_truncation(const std::vector<TStrat_Unit_Row>& units, const std::string& name) {
  if (!find_unit(units, name)) return false;
  const std::string top_file = Unit_Grid_File_Name(name, "Top"), base_file = Unit_Grid_File_Name(name, "Base");
  if (!Unit_Grid_Exists(top_file) || !Unit_Grid_Exists(base_file)) return false;
  TGrd top, base;
  if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base)) return false;
  Zardoz_Show_Line("Truncating " + name + " ...");
  for (std::int32_t i = 0; i < top.X_Nodes; ++i)
    for (std::int32_t j = 0; j < top.Y_Nodes; ++j) {
      const double t = top.Node(i, j);
      // Only the base moves: a top of 50 with a base of 60 gives 50 for both, a thickness of zero.
      // The null case needs no test of its own because the null value compares lower than real
      // elevations.
      if (base.Node(i, j) > t) base.Save_Node(i, j, t);
    }
  return base.Save(base_file);
}

// The unit at index u laid onto the top of the unit below it: where it is
// missing its top and base both meet that surface.
bool onlap(const std::vector<TStrat_Unit_Row>& units, std::size_t u, bool Model_All_StrataTypes) {
  const std::string top_file = Unit_Grid_File_Name(units[u].Name, "Top");
  const std::string base_file = Unit_Grid_File_Name(units[u].Name, "Base");
  // Units are listed from the top down, so u + 1 is the one below; the lowest unit has nothing to
  // lie on and keeps its grids.
  if (u + 1 >= units.size()) return false;
  const TStrat_Unit_Row& lower = units[u + 1];
  // Only the direct neighbour is considered: when it is filtered out, no unit further down takes
  // its place.
  if (!Model_All_StrataTypes && !lower.ShowInLegend) return false;
  const std::string lower_file = Unit_Grid_File_Name(lower.Name, "Top");
  if (!Unit_Grid_Exists(top_file) || !Unit_Grid_Exists(base_file) || !Unit_Grid_Exists(lower_file)) return false;
  TGrd top, base, below;
  if (!Load_Unit_Grid(top_file, top) || !Load_Unit_Grid(base_file, base) || !Load_Unit_Grid(lower_file, below)) return false;
  if (!Grids_Same_XY(top, top_file, base, base_file) || !Grids_Same_XY(top, top_file, below, lower_file))
    return false;
  Zardoz_Show_Line("Onlapping " + top_file + " & " + base_file + " onto " + lower_file + " ...");
  for (std::int32_t i = 0; i < top.X_Nodes; ++i)
    for (std::int32_t j = 0; j < top.Y_Nodes; ++j) {
      const double l = below.Node(i, j);
      if (top.Node(i, j) < l) top.Save_Node(i, j, l);
      // The base takes the lower top at every node, which closes gaps as well as overlaps. With
      // the lower top at 40, a unit from 45 to 55 becomes 40 to 55, and one from 20 to 30 becomes
      // 40 to 40.
      base.Save_Node(i, j, l);
    }
  top.Save(top_file);
  base.Save(base_file);
  Zardoz_Show_Line("Done with onlapping.");
  return true;
}

bool polygon_filter(const std::string& name, polystream_object& polygon, bool ignore_exterior) {
  Zardoz_Show_Line("Polyfiltering " + name + " ...");
  for (const char* suffix : {"Top", "Base"}) {
    const std::string file = Unit_Grid_File_Name(name, suffix);
    if (!Unit_Grid_Exists(file)) continue;
    TGrd grid;
    if (!Load_Unit_Grid(file, grid)) return false;
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
        if (Is_Unit_Grid_Null(grid.data[i][j])) continue;
        const bool inside = polygon.Inside(grid.X_Global(i), grid.Y_Global(j));
        // The flag selects the side that is lost: true nulls the nodes outside the polygon, false
        // those inside it.
        if (ignore_exterior ? !inside : inside) grid.Save_Node(i, j, Unit_Grid_Null);
      }
    grid.Save(file);
  }
  return true;
}

// Nodes below the baseplate are raised to it; a grid that does not load is
// left alone.
void baseplate_truncation(const std::string& file, double elevation) {
  Zardoz_Show_Line("...Truncating below the baseplate... ");
  TGrd grid;
  if (!Load_Unit_Grid(file, grid)) return;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
      if (grid.data[i][j] < elevation) grid.Save_Node(i, j, elevation);
  grid.Save(file);
}

// The contacts of a unit (kind 1 top, 2 base) in the chosen boreholes, as
// many as there are: whether they are enough to grid is the caller's to say.
bool unit_contacts(const std::string& unit, std::int32_t kind, const TContact_Inference& contacts,
                   TParticles& particles) {
  return Extract_Stratigraphy_Particles(unit, kind, 0, true, contacts, particles);
}

// One contact surface gridded into the file on the current grid lattice.
bool grid_contacts(TParticles& particles, const std::string& file, const TGridding_Options& gridding) {
  // Fewer than three points count as a failure here, before any file is written.
  if (!particles.Enough_Points(3)) return false;
  // A working copy, so that switching off Z_EQUALS_COLOR does not reach the caller's gridding
  // options.
  TGridding_Options options = gridding;
  options.Z_EQUALS_COLOR = false;
  blok_type lattice = Grid_Dimensions;
  return Grid_Particles_To_File(particles, options, lattice, false, file);
}

std::string unit_error_html(const std::string& name) {
  return "<p><font size=1>Unable to create " + name + " layer.</font><br><hr><br>" +
         "To remove this unit from the modeling process:<br><br>" +
         "&nbsp;&nbsp;&nbsp;&nbsp;1. Uncheck the \"Show in Legend\" option for this unit in the Stratigraphy Types "
         "table.<br><br>" +
         "&nbsp;&nbsp;&nbsp;&nbsp;2. When creating the model, set \"Stratigraphy Types to be Included\" to \"Only "
         "Units Flagged with Show in Legend\".</p>";
}

}  // namespace

// Passing null returns to reporting without asking. The function's answer decides whether
// strat_grids goes on after a failed layer: true continues, false ends the run.
void Set_Layer_Failed_Question(TLayerFailedQuestion question) { layer_failed_question = question; }

bool e2_object::strat_grids(bool allow_baseplate, bool Model_All_StrataTypes) {
  const TStrat_Surface_Options& options = Options.strata;
  const std::vector<TStrat_Unit_Row> units = Read_Strat_Unit_Rows(*StratUnitData);
  auto passes = [&](const TStrat_Unit_Row& unit) { return Unit_Passes_Filter(unit, Model_All_StrataTypes); };

  // All units are gridded before the first correction, because the onlap of one unit reads the top
  // grid of the unit below it.
  for (const TStrat_Unit_Row& unit : units) {
    if (!passes(unit)) continue;
    Zardoz_Show_Line("Creating " + unit.Name + " ...");
    bool unused = false;
    // The same unit serves as superface and subface, with its top contact for the one and its base
    // contact for the other.
    if (!create_strata(unit.Name, true, unit.Name, false, allow_baseplate, &unused)) {
      // A type that no borehole uses (every new project has its "Undefined")
      // simply has no layer; the user has nothing to mend.
      if (unused) {
        Zardoz_Show_Line(unit.Name + " is left out: no borehole holds a contact of this unit.");
        continue;
      }
      const std::string error = unit_error_html(unit.Name);
      if (!layer_failed_question)
        Report_Run_Html_Error(error);
      else if (!layer_failed_question(error) || Zardoz_Cancelled)
        return false;
    }
  }
  // The results of the correction passes are not examined: a unit whose grids are missing or do
  // not match is passed over, and the others are still corrected.
  if (options.ground_filter)
    for (const TStrat_Unit_Row& unit : units) {
      if (!passes(unit)) continue;
      Zardoz_Show_Line("Truncating " + unit.Name + " based on ground surface ...");
      ground_truncation(units, unit.Name, options);
    }
  // Top and base are gridded separately from different contacts, so they can cross between
  // boreholes even where every borehole has them in order.
  for (const TStrat_Unit_Row& unit : units) {
    if (!passes(unit)) continue;
    Zardoz_Show_Line("Truncating " + unit.Name + " subface relative to superface ...");
    base_truncation(units, unit.Name);
  }
  // Upwards, so that each unit lies on a surface already onlapped itself.
  if (options.onlap)
    for (std::size_t u = units.size(); u-- > 0;) {
      if (!passes(units[u])) continue;
      Zardoz_Show_Line("Onlapping " + units[u].Name + " ...");
      onlap(units, u, Model_All_StrataTypes);
    }
  // The whole file is replaced, so this has to follow the onlap, which would otherwise raise nodes
  // of the copied ground again.
  if (options.ground_filter && options.ground_replace && !units.empty())
    Copy_File_Checked(options.ground_grid, Unit_Grid_File_Name(units.front().Name, "Top"));
  // Comes after the ground replacement so that the copied top is clipped too; the other way round,
  // the copy would bring back nodes the polygon had removed.
  if (options.poly_filter) {
    polystream_object polygon;
    polygon.load_from_db(options.polygon_table);
    for (const TStrat_Unit_Row& unit : units)
      if (passes(unit)) polygon_filter(unit.Name, polygon, options.poly_ignore_exterior);
  }
  return true;
}

// Makes the Top file of superface and the Base file of subface, each from either contact of its
// unit. False means the pair is incomplete; unused_unit, when given, tells a unit without contacts
// from one that failed.
bool e2_object::create_strata(const std::string& superface, bool top_of_top, const std::string& subface,
                              bool top_of_base, bool allow_baseplate, bool* unused_unit) {
  if (unused_unit) *unused_unit = false;
  const bool baseplate = allow_baseplate && Options.strata.baseplate;
  const std::string& baseplate_unit = Options.strata.baseplate_unit;
  const double elevation = Options.strata.baseplate_elevation;
  const bool truncate_below = baseplate && Options.strata.truncate_below_baseplate;

  const std::vector<TStrat_Unit_Row> units = Read_Strat_Unit_Rows(*StratUnitData);
  for (const std::string& unit : {superface, subface})
    if (!find_unit(units, unit)) {
      Zardoz_Error("The stratigraphic unit \"" + unit + "\" is not in the stratigraphy types table.");
      return false;
    }
  const std::string top_file = Unit_Grid_File_Name(superface, "Top");
  const std::string base_file = Unit_Grid_File_Name(subface, "Base");
  // With an error code, remove neither throws nor stops the run when a file is absent or cannot be
  // deleted.
  std::error_code ignored;
  TParticles tops;
  const bool extracted = unit_contacts(superface, top_of_top ? 1 : 2, Options.strata.contacts, tops);
  bool unused = false;
  // No tops alone does not make a unit unused. With two base contacts and no top it is a failure
  // the user hears about; only when the bases are empty too is it quietly left out. The question
  // arises only for a caller that asked and for a single unit.
  if (extracted && tops.Population == 0 && unused_unit && superface == subface) {
    TParticles bases;
    unused = unit_contacts(subface, top_of_base ? 1 : 2, Options.strata.contacts, bases) && bases.Population == 0;
  }
  // The order matters: gridding is tried only on points that were extracted for a unit in use.
  if (unused || !extracted || !grid_contacts(tops, top_file, Gridding)) {
    if (unused_unit) *unused_unit = unused;
    // The pair's grids of an earlier run no longer describe the contacts:
    // left in place, the model and the sections would draw the unit from
    // them as if it had been built now. A cancelled run keeps them: the
    // contacts may well still be what they were.
    if (!Zardoz_Cancelled) {
      std::filesystem::remove(top_file, ignored);
      std::filesystem::remove(base_file, ignored);
    }
    return false;
  }
  if (truncate_below) baseplate_truncation(top_file, elevation);

  // Removed before the new one is made, so that a failure further down cannot leave an earlier
  // base beside the new top.
  std::filesystem::remove(base_file, ignored);
  // The baseplate unit needs no base contacts: its top grid is loaded only to supply the lattice,
  // and each node is then set to the one elevation.
  if (baseplate && Texts_Equal(subface, baseplate_unit, false)) {
    TGrd grid;
    if (!Load_Unit_Grid(top_file, grid)) return false;
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) grid.Save_Node(i, j, elevation);
    return grid.Save(base_file);
  }
  TParticles bases;
  // On failure here the new top file stays without a base, and the functions that need the pair
  // test for both files.
  if (!unit_contacts(subface, top_of_base ? 1 : 2, Options.strata.contacts, bases) ||
      !grid_contacts(bases, base_file, Gridding))
    return false;
  if (truncate_below) baseplate_truncation(base_file, elevation);
  return true;
}

// Returns 0 when both grids are loaded, 1 to go on without the unit and 2 to stop the process.
std::int32_t e2_object::load_contacts(const std::string& StratUnitName, std::unique_ptr<TGrd>& upper_grid,
                                      std::unique_ptr<TGrd>& lower_grid) {
  const std::string top_file = Unit_Grid_File_Name(StratUnitName, "top");
  const std::string base_file = Unit_Grid_File_Name(StratUnitName, "base");
  const bool warn = Options.strata.missing_grid_warning;
  // True goes on without the unit, false stops the process. A script has
  // no one to answer: the warning is reported, with OK as its answer.
  auto ask = [this](const std::string& file) {
    const std::string warning = "The \"" + file + "\" grid model does not exist in this project folder.\r\r" +
                                "Select OK to continue (without this unit) or Cancel to terminate the process.";
    if (Go_On_Without_Unit) return Go_On_Without_Unit(warning);
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.text = warning;
    request.with_cancel = true;
    Report_Run_Request(request);
    return true;
  };
  const bool top_missing = !Unit_Grid_Exists(top_file);
  // Refusing at the top ends the matter at once, without a second question about the base.
  if (top_missing && warn && !ask(top_file)) return 2;
  std::int32_t result = top_missing ? 1 : 0;
  // A missing base overrides the result of the top: if the user accepts the missing top but
  // refuses the missing base, 1 becomes 2. When the base exists, the 1 from a missing top stands.
  if (!Unit_Grid_Exists(base_file)) result = warn ? (ask(base_file) ? 1 : 2) : 1;
  if (result != 0) return result;

  auto upper = std::make_unique<TGrd>(), lower = std::make_unique<TGrd>();
  // A file that exists but does not load stops the process, unlike a missing one, which can be
  // skipped. Loading into local grids leaves the caller's pointers untouched until both have
  // succeeded.
  if (!Load_Unit_Grid(top_file, *upper) || !Load_Unit_Grid(base_file, *lower)) return 2;
  upper_grid = std::move(upper);
  lower_grid = std::move(lower);
  return 0;
}

// Reads the rows into memory, fills gaps there and then writes back the changed rows. It relies on
// the rows of a borehole standing together, ordered downwards, since neighbours in the list are
// taken as neighbours in the ground.
bool e2_object::fill_gaps(TClientDataSet& StratData) {
  if (!Options.strata.contacts.Infer_Missing || StratData.RecordCount() == 0) return true;
  struct TContact {
    bool defined = false;
    // Meaningful only when defined is true; a null depth leaves all four at zero.
    double depth = 0, x = 0, y = 0, z = 0;
  };
  struct TRow {
    std::int64_t bhid = 0;
    TContact top, base;
    bool changed = false;
  };
  auto contact = [&](const char* depth, const char* x, const char* y, const char* z) {
    TContact c;
    c.defined = !StratData.FieldByName(depth).IsNull();
    if (c.defined) {
      c.depth = StratData.FieldByName(depth).AsFloat();
      c.x = StratData.FieldByName(x).AsFloat();
      c.y = StratData.FieldByName(y).AsFloat();
      c.z = StratData.FieldByName(z).AsFloat();
    }
    return c;
  };
  std::vector<TRow> rows;
  for (StratData.First(); !StratData.Eof(); StratData.Next())
    rows.push_back({StratData.FieldByName("BhId").AsInteger(), contact("Depth1", "X1", "Y1", "Z1"),
                    contact("Depth2", "X2", "Y2", "Z2"), false});

  // A borehole's rows never borrow from another borehole's.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    TRow& row = rows[k];
    const bool first = k == 0 || rows[k - 1].bhid != row.bhid;
    const bool last = k + 1 == rows.size() || rows[k + 1].bhid != row.bhid;
    // The contact is borrowed whole, with depth and position. If a unit lacks its base and the
    // next one starts at 40, the base becomes 40. When both sides of a boundary are missing,
    // nothing is invented and both stay null.
    if (!first && !row.top.defined && rows[k - 1].base.defined) {
      row.top = rows[k - 1].base;
      row.changed = true;
    }
    if (!last && !row.base.defined && rows[k + 1].top.defined) {
      row.base = rows[k + 1].top;
      row.changed = true;
    }
  }

  std::size_t k = 0;
  // Matches rows to the dataset by position alone, so this second walk must meet them in the same
  // order as the first.
  for (StratData.First(); !StratData.Eof() && k < rows.size(); StratData.Next(), ++k) {
    if (!rows[k].changed) continue;
    StratData.Edit();
    auto store = [&](const TContact& c, const char* depth, const char* x, const char* y, const char* z) {
      // A contact that is still undefined is skipped, so its null fields do not turn into zeros.
      if (!c.defined) return;
      StratData.FieldByName(depth).SetAsFloat(c.depth);
      StratData.FieldByName(x).SetAsFloat(c.x);
      StratData.FieldByName(y).SetAsFloat(c.y);
      StratData.FieldByName(z).SetAsFloat(c.z);
    };
    store(rows[k].top, "Depth1", "X1", "Y1", "Z1");
    store(rows[k].base, "Depth2", "X2", "Y2", "Z2");
    StratData.Post();
  }
  return true;
}
