/*
 * Writes stratigraphic units along the fence panels as closed 3D polygons in a shapefile. Process
 * picks one of two routes by Command: grid_polygons samples each unit's top and base grids along a
 * panel, and contact_polygons joins the contacts of the two boreholes nearest the panel's ends.
 * Both refuse an empty file name first, gather their input, define the table fields, and then
 * write one polygon per panel and unit that has the needed data. The panels come from
 * dm->ReadFence and the units from the StratUnitData query, whose cursor both routes move.
 */
#include "model_building/fence_engines/esri_fence.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/dialog_types.h"
#include "core/format_text.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "model_building/sections/well_pick.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"
#include "shapefile/shape_file.h"

namespace {

struct TEsriUnitGrids {
  std::string name, top_file, base_file;
};

struct TEsriPanel {
  std::string name;
  xy_line_type ends;
};

// The value of the grid node nearest the point, the node clamped into the
// lattice so that a panel end beyond the grid takes the edge.
double esri_nearest_node(TGrd& grid, double x, double y) {
  // The inner max keeps the upper bound from falling below 0 on a grid without nodes, since
  // std::clamp requires low <= high.
  const std::int32_t i = std::clamp(grid.X_Local(x), 0, std::max(grid.X_Nodes - 1, 0));
  const std::int32_t j = std::clamp(grid.Y_Local(y), 0, std::max(grid.Y_Nodes - 1, 0));
  return grid.Node(i, j);
}

// One pass replaces every inner sample by the mean of the defined values
// among itself and its neighbours as they were before the pass.
void esri_smooth(std::vector<double>& z, std::int32_t passes) {
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    Zardoz_Show_Line("Smoothing: Pass #" + Format_Text("%.0n", static_cast<double>(pass)));
    // The copy keeps already smoothed values out of the next mean. For 10, 20, 60 the middle
    // becomes 30; with the middle undefined it becomes 35, the mean of the two that are left.
    const std::vector<double> before = z;
    // The first and last samples never change, so panel ends keep their grid values. Writing k + 1
    // < size also avoids the unsigned wrap of size - 1 on an empty list.
    for (std::size_t k = 1; k + 1 < z.size(); ++k) {
      double sum = 0;
      int count = 0;
      for (std::size_t m = k - 1; m <= k + 1; ++m)
        if (!Is_No_Data(before[m])) sum += before[m], ++count;
      // A sample stays undefined only if all three are, so each pass fills a gap by one sample
      // from each defined side.
      z[k] = count ? sum / count : No_Data_Value;
    }
  }
}

// Without a name the shapefile would be written as bare ".shp", ".shx" and
// ".dbf" in the project folder: the command refuses before any work.
bool esri_has_file_name(const std::string& esri_file) {
  if (!std::filesystem::path(esri_file).stem().empty()) return true;
  Zardoz_Error_Number(1025);
  return false;
}

std::string esri_up_to_first_dot(const std::string& file_name) {
  const std::string name = std::filesystem::path(file_name).filename().string();
  // "Sand_top.v2.grd" gives "Sand_top"; a name without a dot is returned whole, because find then
  // yields npos.
  return name.substr(0, name.find('.'));
}

}  // namespace

TESRI_Object::TESRI_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                           const TDiagram_Options& options, const TESRI_Fence_Options& fence)
    : e2_object(gridding, block_modeling, options), Fence(fence) {}

// Any other Command returns false before a file is touched.
bool TESRI_Object::Process() {
  if (static_cast<int>(Command) == 688) return grid_polygons(Fence.all_strata_types);
  if (static_cast<int>(Command) == 689) return contact_polygons();
  return false;
}

bool TESRI_Object::grid_polygons(bool Model_All_StrataTypes) {
  const std::int32_t passes = Fence.smoothing;
  const std::string& esri_file = Fence.grid_polygon_file;
  if (!esri_has_file_name(esri_file)) return false;
  // The surfaces are made first so that the file checks below see the new grids; a failure here
  // ends the run before the shapefile is created.
  if (Fence.interpolate_surfaces)
    if (!set_dimensions_for_all_grids() || !strat_grids(true, Model_All_StrataTypes)) return false;

  // The units with both grids, in unit order; kept in memory for the run.
  std::vector<TEsriUnitGrids> units;
  const bool warn = Options.strata.missing_grid_warning;
  TDbQuery& data = *StratUnitData;
  if (!data.Active()) data.Open();
  for (data.First(); !data.Eof(); data.Next()) {
    if (!Model_All_StrataTypes && !data.FieldByName("ShowInLegend").AsBoolean()) continue;
    TEsriUnitGrids unit{data.FieldByName("Name").AsString(), "", ""};
    unit.top_file = Unit_Grid_File_Name(unit.name, "top");
    unit.base_file = Unit_Grid_File_Name(unit.name, "base");
    std::error_code error;
    const bool has_top = std::filesystem::exists(unit.top_file, error);
    // The base is looked for only when the top exists, so the warning names the top grid when both
    // are missing.
    const bool has_base = has_top && std::filesystem::exists(unit.base_file, error);
    if (!has_top || !has_base) {
      if (warn) {
        const std::string missing = has_top ? unit.base_file : unit.top_file;
        const std::string warning = "The \"" + missing + "\" grid model does not exist in this project folder.\r\r" +
                                    "Select OK to continue (without this unit) or Cancel to terminate the process.";
        // Without a question handler the warning is only reported and the unit skipped. With one,
        // a refusal or a cancelled run stops everything before the shapefile is created.
        if (!Go_On_Without_Unit)
          Report_Run_Warning(warning);
        else if (!Go_On_Without_Unit(warning) || Zardoz_Cancelled)
          return false;
      }
      continue;
    }
    units.push_back(unit);
  }
  std::vector<TEsriPanel> panels;
  for (const xy_line_type& p : dm->ReadFence())
    panels.push_back({Format_Float_Pattern(p.x1, "0.000") + "," + Format_Float_Pattern(p.y1, "0.000") + " to " +
                          Format_Float_Pattern(p.x2, "0.000") + "," + Format_Float_Pattern(p.y2, "0.000"),
                      p});

  Zardoz_Show_Line("Creating Dbf fields.");
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "Panel_Name", 'C', 20, 0);
  fields.AddFieldRecord(true, "Upper_Grid", 'C', 20, 0);
  Zardoz_Show_Line("Creating Shape files - " + esri_file);
  TShapeFile shapes(esri_file, fields, shpPolygonZ);
  // Becomes false on a cancel or a failed load. Both leave the loop rather than the method, so the
  // file is still closed below.
  bool complete = true;
  for (const TEsriUnitGrids& unit : units) {
    if (Zardoz_Cancelled) {
      complete = false;
      break;
    }
    TGrd upper, lower;
    std::string top_file = unit.top_file, base_file = unit.base_file;
    // A grid that exists but does not load ends the run; what was written
    // so far is kept as a complete shapefile.
    if (!upper.Load(top_file, "") || !lower.Load(base_file, "")) {
      complete = false;
      break;
    }
    for (const TEsriPanel& panel : panels) {
      const xy_line_type& e = panel.ends;
      // The finer spacing of the top grid sets the step, and both grids are sampled at the same
      // points, so top[k] and base[k] lie on one vertical.
      const double step = std::min(upper.x_spacing, upper.y_spacing);
      const double azimuth = Azimuth_From_Delta(e.x2 - e.x1, e.y2 - e.y1);
      const double length = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
      double dx = 0, dy = 0;
      // Moving one step from the origin leaves the step's x and y parts in dx and dy.
      Move_Along_Azimuth(dx, dy, 0, 0, azimuth, step);
      std::vector<xy_type> points;
      std::vector<double> top, base;
      auto sample = [&](double x, double y) {
        points.push_back({x, y});
        top.push_back(esri_nearest_node(upper, x, y));
        base.push_back(esri_nearest_node(lower, x, y));
      };
      // A step of 0 would never advance the walk, so the loop runs only for a positive spacing.
      if (step > 0) {
        double x = e.x1, y = e.y1;
        // With step 10 and length 25 this samples at 0, 10 and 20, and the call after the loop
        // adds the end at 25. When the length is a whole number of steps, the end point can be
        // sampled twice.
        for (double walked = 0; walked <= length; walked += step, x += dx, y += dy) sample(x, y);
      }
      sample(e.x2, e.y2);
      // Smoothing works on the samples along this panel; the grids themselves stay unchanged.
      if (passes > 0) {
        esri_smooth(top, passes);
        esri_smooth(base, passes);
      }
      std::vector<xy_type> ring;
      std::vector<double> z;
      // The ring runs forward along the top, back along the base, and then repeats its first
      // vertex to close. Four samples give 4 + 4 + 1 = 9 vertices, and ring and z must stay
      // equally long.
      for (std::size_t k = 0; k < points.size(); ++k) ring.push_back(points[k]), z.push_back(top[k]);
      for (std::size_t k = points.size(); k-- > 0;) ring.push_back(points[k]), z.push_back(base[k]);
      ring.push_back(ring.front());
      z.push_back(z.front());
      // The values follow the order in which the fields were added: panel name, then upper grid.
      shapes.WritePolyZShape(15, ring.data(), z.data(), static_cast<std::int32_t>(ring.size()),
                             {TShapeValue::Of(panel.name), TShapeValue::Of(esri_up_to_first_dot(unit.top_file))});
    }
  }
  shapes.CloseShapeFiles();
  return complete;
}

// Works in two stages: the boreholes nearest all the panel ends are picked and their data fetched
// once, then each panel is combined with every unit. The legend filter of the grid route is not
// applied here.
bool TESRI_Object::contact_polygons() {
  const std::string& esri_file = Fence.contact_polygon_file;
  if (!esri_has_file_name(esri_file)) return false;
  const bool infer_partial = Fence.infer_partial_contacts;
  const std::vector<xy_line_type> panels = dm->ReadFence();
  struct TEnds {
    int a = -1, b = -1;
  };
  std::vector<TEnds> ends;
  TWellPick picks;
  picks.clear();
  // The collars are fetched in the output XY units, for comparison with the panel ends.
  const std::vector<Tdm::TCollarPoint> collars = dm->Collar_Points(dm->OutXYUnits(), true);
  for (const xy_line_type& p : panels) {
    std::string name;
    TEnds e{Tdm::Closest_Collar(collars, p.x1, p.y1, name), Tdm::Closest_Collar(collars, p.x2, p.y2, name)};
    // Adjoining panels often share a borehole, so each id enters the picks once; a negative id
    // means that no collar was found.
    for (const int id : {e.a, e.b})
      if (id >= 0 && std::find(picks.begin(), picks.end(), id) == picks.end()) picks.push_back(id);
    // One entry is added per panel, even without a borehole, so ends[n] always belongs to
    // panels[n].
    ends.push_back(e);
  }
  // The two dataset calls below take no ids, so the picks have to be saved before them.
  picks.Save();
  std::unique_ptr<TClientDataSet> boreholes = dm->BoreHolePicks();
  std::unique_ptr<TClientDataSet> strata = dm->StratPicks();
  const bool from_collar = dm->GetInt("DepthsMeasure", "Stratigraphy", 0) != 0;
  // Both steps work on the fetched datasets and must be done before contacts_of reads rows from
  // them.
  fill_gaps(*strata);
  hang_logs(*strata, *boreholes);

  Zardoz_Show_Line("Creating Dbf fields ...");
  TShapeDbfHeader fields;
  fields.AddFieldRecord(true, "Panel_Name", 'C', 20, 0);
  fields.AddFieldRecord(true, "Strat_Unit", 'C', 20, 0);
  Zardoz_Show_Line("Creating Shape files - " + esri_file);
  TShapeFile shapes(esri_file, fields, shpPolygonZ);

  struct TContacts {
    bool has_top = false, has_base = false;
    xyz_type top{0, 0, 0}, base{0, 0, 0};
  };
  // Returns the top and base of one unit in one borehole, with both flags false when the borehole
  // or the unit is not found. It moves the cursors of both datasets, so callers must not rely on
  // their position.
  auto contacts_of = [&](int bhid, std::int32_t type) {
    TContacts c;
    if (!boreholes->Locate("BhId", {TDbValue::Integer(bhid)})) return c;
    if (!strata->Locate("BhId", {TDbValue::Integer(bhid)})) return c;
    const double px = boreholes->FieldByName("ProjectX").AsFloat(), py = boreholes->FieldByName("ProjectY").AsFloat();
    const double ground = boreholes->FieldByName("ProjectZ").AsFloat();
    // Depth 0 of the project's stratigraphy: the top of the casing or the ground.
    const double r = from_collar ? boreholes->FieldByName("ProjectCE").AsFloat() : ground;
    const double td = boreholes->FieldByName("ProjectTD").AsFloat();
    // The rows' offsets are stored in the database's depth units and are
    // taken from the ground, the stickup of collar-measured depths already
    // allowed for; the collar is in output units.
    auto offset = [&](const char* name) { return dm->Compute_Z(strata->FieldByName(name).AsFloat()); };
    // Starts at the row Locate found and stops at the next borehole, so the rows of one borehole
    // must lie together. Only the first row of the wanted unit counts.
    for (; !strata->Eof() && strata->FieldByName("BhId").AsInteger() == bhid; strata->Next()) {
      if (strata->FieldByName("StratTypeId").AsInteger() != type) continue;
      // The depth fields only tell whether a contact was recorded; its position comes from the
      // offsets.
      if (!strata->FieldByName("Depth1").IsNull()) {
        c.has_top = true;
        c.top = {px + offset("x1"), py + offset("y1"), offset("z1") + ground};
      }
      if (!strata->FieldByName("Depth2").IsNull()) {
        c.has_base = true;
        c.base = {px + offset("x2"), py + offset("y2"), offset("z2") + ground};
      }
      // A missing base is put straight below the top at total depth: with r = 500 and td = 120 it
      // lies at 380. A missing top is put straight above the base at r. A row with neither contact
      // stays empty, since each line needs the other contact.
      if (infer_partial && c.has_top && !c.has_base) c.has_base = true, c.base = {c.top.X, c.top.Y, r - td};
      if (infer_partial && c.has_base && !c.has_top) c.has_top = true, c.top = {c.base.X, c.base.Y, r};
      break;
    }
    return c;
  };
  auto name_of = [&](int bhid) {
    return boreholes->Locate("BhId", {TDbValue::Integer(bhid)}) ? boreholes->FieldByName("Name").AsString()
                                                                : std::string();
  };

  TDbQuery& units = *StratUnitData;
  if (!units.Active()) units.Open();
  for (std::size_t n = 0; n < panels.size(); ++n) {
    if (Zardoz_Cancelled) return false;
    // Without a borehole at both ends there is nothing to join, so the panel is skipped.
    if (ends[n].a < 0 || ends[n].b < 0) continue;
    const std::string panel_name = name_of(ends[n].a) + " to " + name_of(ends[n].b);
    for (units.First(); !units.Eof(); units.Next()) {
      const std::int32_t type = static_cast<std::int32_t>(units.FieldByName("StratTypeId").AsInteger());
      const TContacts a = contacts_of(ends[n].a, type), b = contacts_of(ends[n].b, type);
      // All four corners are needed; a unit that lacks one gets no polygon on this panel.
      if (!(a.has_top && a.has_base && b.has_top && b.has_base)) continue;
      // Goes up the first borehole, across the tops, down the second and back along the bases; the
      // fifth vertex repeats the first to close the ring.
      const xyz_type ring[] = {a.base, a.top, b.top, b.base, a.base};
      xy_type points[5];
      double z[5];
      for (int k = 0; k < 5; ++k) points[k] = {ring[k].X, ring[k].Y}, z[k] = ring[k].Z;
      shapes.WritePolyZShape(15, points, z, 5, {TShapeValue::Of(panel_name), TShapeValue::Of(units.FieldByName("Name").AsString())});
    }
  }
  shapes.CloseShapeFiles();
  return true;
}
