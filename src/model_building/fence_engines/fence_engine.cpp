/*
 * Builds the 3D scene of a fence diagram: Process picks one builder by command number, the builder
 * fills S3D, and the borehole logs go in last. The layer builders (stratigraphy, aquifers, listed
 * grids) sample an upper and a lower grid along each panel and join them in Two_Surface_Slice,
 * while strat_xfence joins contacts between boreholes instead. The block-model builders get a
 * solid first, then have block_panel cut it into one grid file per panel. The builders share S3D,
 * the value range g_min and g_max, Solid_Name and the options in Fence, so a model and its range
 * must be in place before its panels are drawn. A builder that returns false costs the whole
 * scene, because Process then drops S3D.
 */
#include "model_building/fence_engines/fence_engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "coords/units.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/track_kinds.h"
#include "model_building/diagram_engine/unit_grid_files.h"
#include "model_building/section_engines/aquifers.h"
#include "model_building/sections/section_geometry.h"
#include "model_building/sections/well_pick.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/time_filter.h"
#include "maps/contour_confirmation.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_profiles.h"
#include "modeling/points/particles.h"
#include "core/db/db_query.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Panels shorter than this have no direction and hold nothing.
constexpr double fence_min_panel_length = 1e-7;

// Length in plan only, since panels stand vertical: a panel from (0, 0) to (3, 4) gives 5. Callers
// skip a panel when the result is at or below fence_min_panel_length.
double fence_panel_length(const xy_line_type& p) { return std::hypot(p.x2 - p.x1, p.y2 - p.y1); }

}  // namespace

std::string Fence_Panel_Name(const xy_line_type& panel, int decimals, const std::string& separator) {
  // Two decimals give the pattern "0.00"; zero or a negative count gives "0", which also keeps a
  // negative number from being cast to a huge string size.
  const std::string pattern = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
  return Format_Float_Pattern(panel.x1, pattern) + separator + Format_Float_Pattern(panel.y1, pattern) + separator +
         Format_Float_Pattern(panel.x2, pattern) + separator + Format_Float_Pattern(panel.y2, pattern);
}

// The fence options are copied into Fence, so later changes to the caller's record do not reach
// the engine. S3D is created here because the builders dereference it without a test.
TMake_Fence_Object::TMake_Fence_Object(const TGridding_Options& gridding,
                                       const TBlock_Modeling_Options& block_modeling,
                                       const TDiagram_Options& options, const TFence_Options& fence)
    : e2_object(gridding, block_modeling, options), Fence(fence), S3D(std::make_unique<s3d_object>("", true)) {}

TMake_Fence_Object::~TMake_Fence_Object() = default;

// The numbers here are the same set that Process dispatches. A command added to one switch needs
// its case in the other, or it builds without a caption word or has a word but no builder.
std::string TMake_Fence_Object::Kind_Name(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 19: return "Aquifer";
    case 80: return "Color";
    case 163: return "Fracture";
    case 291: return "Grid";
    case 316: return "Grid-Based";
    case 347: return "I-Data";
    case 408: return "Lithology";
    case 477: return "P-Data";
    case 632: return "Solid";
    case 686: case 691: return "Stratigraphy";
    case 720: return "T-Data";
    default: return "";
  }
}

// Reads the Fence table anew on each call. Builders that walk the panels more than once or by
// index keep one copy, so that positions stay matched within a build.
std::vector<xy_line_type> TMake_Fence_Object::panels() const { return dm->ReadFence(); }

bool TMake_Fence_Object::Process(TOvCommandType command) {
  bool ok = false;
  switch (static_cast<int>(command)) {
    case 19: ok = aq_fence(); break;
    case 291: ok = grid_fence(); break;
    case 316: ok = grids_to_fence(); break;
    case 686: ok = strat_fence(); break;
    case 691: ok = strat_xfence(); break;
    case 80: ok = color_fence(); break;
    case 163: case 347: case 477: case 720: ok = simple_fence(command); break;
    case 408: ok = lith_fence(); break;
    case 632: ok = solid_fence(); break;
    default: ok = false;
  }
  // A cancel noticed by a builder also arrives here as false, so a half-built scene is discarded
  // rather than handed on. S3D is null from then on, and the engine cannot run a second command.
  if (!ok) {
    S3D.reset();
    return false;
  }
  add_3d_logs(*S3D, S3D->DataNode, false);
  return true;
}

// Returns false only when one of the grids cannot be sampled along the panel. True does not mean
// that something was drawn: too few samples, or a band wholly outside the truncation range, also
// end in true with no strip added.
bool TMake_Fence_Object::Two_Surface_Slice(pugi::xml_node pElem, const std::string& name, double x1, double y1,
                                           double x2, double y2, const TGrd& upper_grid, const TGrd& lower_grid,
                                           TColor color, std::int32_t smoothing_passes, bool truncate,
                                           double truncation_z_max, double truncation_z_min) {
  std::vector<TProfile_Sample> upper, lower;
  if (!Sample_Grid_Profile(upper_grid, smoothing_passes, x1, y1, x2, y2, upper)) return false;
  if (!Sample_Grid_Profile(lower_grid, smoothing_passes, x1, y1, x2, y2, lower)) return false;
  if (upper.size() < 2) return true;
  if (truncate) {
    // The limits start reversed so that the first real sample replaces both. If every sample is
    // null, lo stays at 1e27 and the band is normally dropped by the test below.
    double lo = 1e27, hi = -1e27;
    for (const auto* profile : {&upper, &lower})
      for (const TProfile_Sample& s : *profile)
        if (!s.null) lo = std::min(lo, s.z), hi = std::max(hi, s.z);
    // Tests the whole band before clamping. With limits 100 and 50, a band spanning 110 to 130 is
    // left out, whereas without this test each vertex would be clamped to 100 and leave a flat
    // sliver there. A band spanning 80 to 120 goes on and is cut to 80 to 100.
    if (lo > truncation_z_max || hi < truncation_z_min) return true;
  }
  pugi::xml_node strip = S3D->trilist_start(pElem, name, color);
  auto put = [&](const TProfile_Sample& s) {
    if (s.null) return;
    double z = s.z;
    if (truncate) z = std::max(std::min(z, truncation_z_max), truncation_z_min);
    S3D->vertex(strip, {s.x, s.y, z});
  };
  // Upper and lower samples must alternate, because each new vertex of a strip forms a triangle
  // with the two before it. Writing one whole profile after the other would not fill the space
  // between them.
  for (std::size_t i = 0; i < upper.size(); ++i) {
    put(upper[i]);
    // Grids of one lattice give equal counts; a shorter lower profile
    // simply ends its half of the strip.
    if (i < lower.size()) put(lower[i]);
  }
  return true;
}

// Returns false for a missing, unloadable or unsampled grid, and each caller decides what that
// means: grid_fence gives up, aq_fence stops drawing profiles, and the others carry on without the
// profile.
bool TMake_Fence_Object::Surface_Fence(pugi::xml_node pElem, double x1, double y1, double x2, double y2) {
  const TSurface_Fence_Options& s = Fence.surface;
  std::string grid_name = s.grid_name;
  const TColor color = s.color;
  // The option is a percentage of scene_scaler: a radius of 0.5 in a scene scaled at 2000 becomes
  // 0.5 * 0.01 * 2000 = 10. The side and base radii are converted the same way.
  const double radius = s.radius * 0.01 * scene_scaler;
  const std::int32_t smoothing = s.smoothing;
  const bool plot_sides = s.plot_sides;
  const TColor side_color = s.side_color;
  const double side_radius = s.side_radius * 0.01 * scene_scaler;
  const bool plot_base = s.plot_base;
  const TColor base_color = s.base_color;
  const double base_radius = s.base_radius * 0.01 * scene_scaler;
  const bool base_automatic = s.base_automatic;
  const double base_elevation = s.base_elevation;

  std::error_code error;
  // The overload with an error code does not throw, so an unreadable path counts as a missing file
  // and ends in the message below.
  if (grid_name.empty() || !std::filesystem::exists(grid_name, error)) {
    Zardoz_Show_Line("Error: Surface profile grid model (" + grid_name + ") does not exist.");
    return false;
  }
  TGrd grid;
  if (!grid.Load(grid_name, "")) return false;
  std::vector<TProfile_Sample> samples;
  if (!Sample_Grid_Profile(grid, smoothing, x1, y1, x2, y2, samples) || samples.empty()) return false;
  const double first_z = samples.front().z, last_z = samples.back().z;

  pugi::xml_node cylinders = S3D->cylinders_start(pElem, "Surface Profile", true);
  // Each cylinder joins two neighbouring samples, so a null sample opens a gap of two segments.
  // With five samples and the middle one null, only the first and the last segment are drawn.
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const TProfile_Sample &a = samples[i - 1], &b = samples[i];
    if (a.null || b.null) continue;
    S3D->cylinders_add(cylinders, color, {a.x, a.y, a.z}, {b.x, b.y, b.z}, radius);
  }
  // The sides rise from this elevation to the end samples of the profile, and the base line runs
  // along it, so both parts use the same value.
  const double base = base_automatic ? Outfo->Z_Min : base_elevation;
  if (plot_sides) {
    S3D->cylinder(pElem, "Side 1", true, side_color, {x1, y1, base}, {x1, y1, first_z}, side_radius);
    S3D->cylinder(pElem, "Side 2", true, side_color, {x2, y2, base}, {x2, y2, last_z}, side_radius);
  }
  if (plot_base) S3D->cylinder(pElem, "Base", true, base_color, {x1, y1, base}, {x2, y2, base}, base_radius);
  return true;
}

bool TMake_Fence_Object::strat_fence() {
  Zardoz_Show_Line("Creating stratigraphic fence diagram ...");
  const std::int32_t smoothing = Fence.strat_smoothing;
  // Without interpolation the fence relies on unit grids made earlier. With it, the grid
  // dimensions must be set before strat_grids runs, and a failure of either step ends the build.
  if (Fence.interpolate_surfaces)
    if (!set_dimensions_for_all_grids() || !strat_grids(true, All_Strata_Types)) return false;
  pugi::xml_node fence = S3D->group("Stratigraphy Fence");

  struct TFenceUnit {
    std::string name;
    TColor background;
  };
  // The units are read into memory once, so the query need not be walked again for every panel.
  // Their order in the query is the order in which bands are added to the scene.
  std::vector<TFenceUnit> units;
  TDbQuery& data = *StratUnitData;
  if (!data.Active()) data.Open();
  for (data.First(); !data.Eof(); data.Next()) {
    if (!All_Strata_Types && !data.FieldByName("ShowInLegend").AsBoolean()) continue;
    units.push_back({data.FieldByName("Name").AsString(), static_cast<TColor>(data.FieldByName("Background").AsInteger())});
  }
  const bool truncate = Fence.snip.active;
  const double truncate_top = Fence.snip.top_elevation;
  const double truncate_base = Fence.snip.base_elevation;

  const std::vector<xy_line_type> fence_panels = panels();
  // Two flags are needed to tell an empty Fence table, which is a valid empty result, from real
  // panels for which no unit had its grids.
  bool built_any_panel = false, loaded_any_unit = false;
  for (std::size_t n = 0; n < fence_panels.size(); ++n) {
    const xy_line_type& p = fence_panels[n];
    if (fence_panel_length(p) <= fence_min_panel_length) continue;
    built_any_panel = true;
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(fence_panels.size()));
    if (Zardoz_Cancelled) return false;
    const std::string band_name = Fence_Panel_Name(p, 2, " ");
    for (const TFenceUnit& unit : units) {
      std::unique_ptr<TGrd> upper, lower;
      // A result of 1 passes over this unit and 2 ends the build; after any other result both
      // grids are dereferenced. The grids are loaded again for each panel, so 10 panels and 8
      // units mean 80 calls.
      const std::int32_t loaded = load_contacts(unit.name, upper, lower);
      if (loaded == 1) continue;
      if (loaded == 2) return false;
      loaded_any_unit = true;
      if (!Two_Surface_Slice(fence, band_name, p.x1, p.y1, p.x2, p.y2, *upper, *lower, unit.background, smoothing,
                             truncate, truncate_top, truncate_base))
        continue;  // a panel off the grids holds no band of this unit
    }
    S3D->save_fence_panel_perimeter(fence, p.x1, p.y1, p.x2, p.y2, Outfo->Z_Min, Outfo->Z_Max, Fence.outline);
  }
  // Units without grids are passed over one by one; panels with no unit at
  // all would be a scene of bare outlines saved as the finished fence. An
  // empty Fence table still gives its empty group.
  if (built_any_panel && !loaded_any_unit) {
    Zardoz_Error("No stratigraphic unit could be drawn: none has both its top and base grid models in the project "
                 "folder. Create the stratigraphic model first, or have the fence interpolate its surfaces.");
    return false;
  }
  // The result of Surface_Fence is not tested here, so a missing profile grid leaves the
  // stratigraphic bands in place and the command still succeeds.
  if (Fence.surface.include) {
    pugi::xml_node profiles = S3D->group(fence, "Surface Profiles");
    for (const xy_line_type& p : fence_panels)
      if (fence_panel_length(p) > fence_min_panel_length) Surface_Fence(profiles, p.x1, p.y1, p.x2, p.y2);
  }
  S3D->add_legend_auto(lttStrat, Fence.pattern_legends);
  return true;
}

bool TMake_Fence_Object::strat_xfence() {
  const bool pinchout = Fence.pinchout;
  pugi::xml_node fence = S3D->group("Stratigraphy Fence");
  const std::vector<xy_line_type> fence_panels = panels();

  // The boreholes nearest each panel end, once each, become the well picks.
  struct TEnds {
    int a = -1, b = -1;
  };
  // Runs parallel to fence_panels: an entry is pushed for every panel, even when no collar was
  // found and an id is negative, because the later loops look up ends[n] by panel index.
  std::vector<TEnds> ends;
  TWellPick picks;
  picks.clear();
  const std::vector<Tdm::TCollarPoint> collars = dm->Collar_Points(dm->OutXYUnits(), true);
  for (const xy_line_type& p : fence_panels) {
    std::string name;
    TEnds e;
    e.a = Tdm::Closest_Collar(collars, p.x1, p.y1, name);
    e.b = Tdm::Closest_Collar(collars, p.x2, p.y2, name);
    // Panels that meet at a borehole share its pick. Panels ending at boreholes 7 and 9, then 9
    // and 12, give the picks 7, 9, 12.
    for (const int id : {e.a, e.b})
      if (id >= 0 && std::find(picks.begin(), picks.end(), id) == picks.end()) picks.push_back(id);
    ends.push_back(e);
  }
  // BoreHolePicks receives no list from here, so the picks have to be saved before it is called.
  picks.Save();
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();

  TCorrelated_Panels correlated;
  for (std::size_t n = 0; n < fence_panels.size(); ++n) {
    if (Zardoz_Cancelled) return false;
    const TEnds& e = ends[n];
    // A panel whose two ends fall to the same borehole has nothing to correlate. It gets no
    // contacts, but its outline is still drawn further down.
    if (e.a < 0 || e.b < 0 || e.a == e.b) continue;
    // Both boreholes need a row in positions. Locate also moves the dataset's current row, so code
    // placed after this line must not assume which borehole it stands on.
    if (!positions->Locate("BhId", {TDbValue::Integer(e.a)}) || !positions->Locate("BhId", {TDbValue::Integer(e.b)}))
      continue;
    Infer_Stratigraphic_Contacts(*positions, e.a, e.b, 0, 0, 0, 0, 0, 0, false, Options.strata.contacts, correlated);
  }

  TDbQuery& units = *StratUnitData;
  if (!units.Active()) units.Open();
  // Correlation ran panel by panel, but the scene is grouped by unit, so the full list is scanned
  // once per unit and filtered on Formation. A unit without any match still gets its group.
  for (units.First(); !units.Eof(); units.Next()) {
    pugi::xml_node group = S3D->group(fence, units.FieldByName("Name").AsString());
    const std::int32_t id = static_cast<std::int32_t>(units.FieldByName("StratTypeId").AsInteger());
    const TColor color = static_cast<TColor>(units.FieldByName("Background").AsInteger());
    for (const TCorrelated_Panel& c : correlated) {
      if (c.Formation != id) continue;
      auto strip = [&](const char* name, std::initializer_list<xyz_type> points) {
        pugi::xml_node list = S3D->trilist_start(group, name, color);
        for (const xyz_type& q : points) S3D->vertex(list, q);
      };
      // A contact found on one side only is drawn as a triangle from that side's two corners to
      // Mid, and only when pinchouts are wanted. Otherwise it leaves no mark.
      if (c.Correlation_Type == West_Correlation && pinchout) strip("Triangle", {c.SW, c.NW, c.Mid});
      if (c.Correlation_Type == East_Correlation && pinchout) strip("Triangle", {c.SE, c.NE, c.Mid});
      // The corners go in strip order, not around the edge. SW, NW, SE, NE gives the triangles
      // SW-NW-SE and NW-SE-NE, which fill the panel; swapping the last two would make the
      // triangles overlap and leave part of it open.
      if (c.Correlation_Type == Full_Correlation) strip("Polygon", {c.SW, c.NW, c.SE, c.NE});
    }
  }

  pugi::xml_node outlines = S3D->group(fence, "Panel Outlines");
  const bool surfaces = Fence.surface.include;
  // The outline stands on each end borehole's collar: offset by how far the
  // collar elevation lies above the position the picks give it.
  auto offset_of = [&](int id) {
    if (!positions->Locate("BhId", {TDbValue::Integer(id)})) return 0.0;
    return dm->Compute_Z(positions->FieldByName("Elevation").AsFloat()) - positions->FieldByName("ProjectZ").AsFloat();
  };
  for (std::size_t n = 0; n < fence_panels.size(); ++n) {
    const xy_line_type& p = fence_panels[n];
    if (ends[n].a < 0 || ends[n].b < 0) continue;
    if (surfaces) Surface_Fence(outlines, p.x1, p.y1, p.x2, p.y2);
    const double o1 = offset_of(ends[n].a), o2 = offset_of(ends[n].b);
    S3D->save_fence_panel_perimeter(outlines, {p.x1, p.y1, Outfo->Z_Max - o1}, {p.x2, p.y2, Outfo->Z_Max - o2},
                                    {p.x2, p.y2, Outfo->Z_Min - o2}, {p.x1, p.y1, Outfo->Z_Min - o1}, Fence.outline);
  }
  S3D->add_legend_auto(lttStrat, Fence.pattern_legends);
  return true;
}

bool TMake_Fence_Object::aq_fence() {
  Zardoz_Show_Line("Creating aquifer fence diagram ...");
  std::string time_filter;
  Time_Filter_Description(time_filter);
  pugi::xml_node top = S3D->group("Aquifers");
  pugi::xml_node perimeters = S3D->group(top, "Panel Perimeters");
  const std::vector<xy_line_type> fence_panels = panels();
  for (const xy_line_type& p : fence_panels)
    S3D->save_fence_panel_perimeter(perimeters, p.x1, p.y1, p.x2, p.y2, Outfo->Z_Min, Outfo->Z_Max, Fence.outline);
  if (Fence.surface.include) {
    pugi::xml_node profiles = S3D->group(top, "Surface Profiles");
    for (const xy_line_type& p : fence_panels)
      if (!Surface_Fence(profiles, p.x1, p.y1, p.x2, p.y2)) break;
  }
  TAquifers aquifers;
  // Entries numbered -1 are left out on both paths. An unknown aquifer name gives a negative index
  // and so an empty list, which is reported as an error instead of yielding a scene of bare
  // perimeters.
  std::vector<aquifer_type> wanted;
  if (Fence.all_aquifers) {
    for (std::int32_t i = 0; i < aquifers.Count(); ++i)
      if (aquifers.GetAquifer(i).number != -1) wanted.push_back(aquifers.GetAquifer(i));
  } else {
    const std::int32_t i = aquifers.IndexOf(Fence.aquifer);
    if (i >= 0 && aquifers.GetAquifer(i).number != -1) wanted.push_back(aquifers.GetAquifer(i));
  }
  if (wanted.empty()) {
    Zardoz_Error(No_Aquifer_Text(Fence.all_aquifers, Fence.aquifer));
    return false;
  }
  for (const aquifer_type& aquifer : wanted) {
    if (Zardoz_Cancelled) return false;
    std::string top_file, base_file, isopach_file;
    // An aquifer without grids is passed over so that the others can still be drawn. Unlike
    // strat_fence, a fence in which every aquifer is passed over still counts as built.
    if (!aquifer_grids(aquifer.name, top_file, base_file, isopach_file)) continue;
    pugi::xml_node group = S3D->group(top, aquifer.name + ": " + time_filter);
    TGrd upper, lower;
    if (!upper.Load(top_file, "") || !lower.Load(base_file, "")) continue;
    // Aquifer bands take one smoothing pass and no truncation, so the snip options have no effect
    // here and the two zero limits are not used.
    for (const xy_line_type& p : fence_panels)
      if (fence_panel_length(p) > fence_min_panel_length)
        Two_Surface_Slice(group, Fence_Panel_Name(p, 2, " "), p.x1, p.y1, p.x2, p.y2, upper, lower,
                          aquifer.pattern.Background, 1, false, 0, 0);
  }
  S3D->add_legend_auto(lttAquifer, Fence.pattern_legends);
  return true;
}

bool TMake_Fence_Object::grids_to_fence() {
  // SuperGrid is dereferenced just below to read the grid pairs, so this test has to come first.
  if (!SuperGrid) {
    Zardoz_Error("The fence from a list of grids reads its grid pairs from the Utilities datasheet; no datasheet is open.");
    return false;
  }
  TGU_Grids_To_List list(grids_to_fence_command, false, *SuperGrid, Fence.grid_list_columns);
  if (!list.Process()) return false;
  const std::int32_t smoothing = Fence.grid_list_smoothing;
  Zardoz_Show_Line("Creating fence diagram from grids ...");
  pugi::xml_node fence = S3D->group("Stratigraphy Fence");
  const std::vector<xy_line_type> fence_panels = panels();
  for (std::size_t n = 0; n < fence_panels.size(); ++n) {
    const xy_line_type& p = fence_panels[n];
    if (fence_panel_length(p) <= fence_min_panel_length) continue;
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(fence_panels.size()));
    if (Zardoz_Cancelled) return false;
    const std::string band_name = Fence_Panel_Name(p, 2, " ");
    for (const TGrid_Item& item : list.Grid_List) {
      // The list was made from files present then; one may have gone since.
      std::error_code error;
      // Unlike a unit without grids in strat_fence, a listed file that is missing ends the whole
      // build, since the user named that pair explicitly in the datasheet.
      if (!std::filesystem::exists(item.SuperFace, error)) {
        Zardoz_Error("The \"" + item.SuperFace + "\" superface grid model does not exist in this project folder.");
        return false;
      }
      if (!std::filesystem::exists(item.SubFace, error)) {
        Zardoz_Error("The \"" + item.SubFace + "\" subface grid model does not exist in this project folder.");
        return false;
      }
      TGrd upper, lower;
      std::string upper_file = item.SuperFace, lower_file = item.SubFace;
      if (!upper.Load(upper_file, "") || !lower.Load(lower_file, "")) return false;
      const TSnip_Options& snip = Fence.snip;
      // False here only means that the panel could not be sampled on one of the grids, so the
      // remaining pairs are still tried.
      if (!Two_Surface_Slice(fence, band_name, p.x1, p.y1, p.x2, p.y2, upper, lower, item.Color, smoothing, snip.active,
                             snip.top_elevation, snip.base_elevation))
        continue;  // a panel off the grids holds no band of this pair
    }
    S3D->save_fence_panel_perimeter(fence, p.x1, p.y1, p.x2, p.y2, Outfo->Z_Min, Outfo->Z_Max, Fence.outline);
  }
  S3D->add_legend_auto(lttStrat, Fence.pattern_legends);
  return true;
}

bool TMake_Fence_Object::grid_fence() {
  std::string grid_name = Fence.surface.grid_name;
  std::error_code error;
  if (grid_name.empty() || !std::filesystem::exists(grid_name, error)) {
    Zardoz_Error("Grid (" + grid_name + ") file does not exist.");
    return false;
  }
  // Loaded only as an early check, before any group is added. Surface_Fence opens the grid again
  // by name for each panel.
  TGrd grid;
  if (!grid.Load(grid_name, "")) return false;
  pugi::xml_node group = S3D->group(std::filesystem::path(grid_name).stem().string() + " Fence");
  for (const xy_line_type& p : panels()) {
    if (fence_panel_length(p) <= fence_min_panel_length) continue;
    // The profile is the fence itself here, so its failure ends the build. It is drawn whether or
    // not the include option is set, as that option governs only profiles laid over other fences.
    if (!Surface_Fence(group, p.x1, p.y1, p.x2, p.y2)) return false;
    S3D->save_fence_panel_perimeter(group, p.x1, p.y1, p.x2, p.y2, Outfo->Z_Min, Outfo->Z_Max, Fence.outline);
  }
  return true;
}

// Cuts the solid along one panel into a 2D grid, saves it, and places it in the scene as an
// upright picture. The counter belongs to the caller and carries the file number from panel to
// panel; false means that the grid could not be saved.
bool TMake_Fence_Object::block_panel(const TSolid& asolid, pugi::xml_node pElem, const xy_line_type& p,
                                     std::int32_t& counter, bool color_model, bool color_filter,
                                     TColor color_filter_color, std::int32_t color_filter_tolerance, bool lithology) {
  namespace fs = std::filesystem;
  // Panel grids stay in the project folder; an earlier one is never
  // overwritten.
  std::string grid_file;
  std::error_code error;
  do {
    // Stepping before the test means a counter of 0 first tries Fence_1.OvGrd. If files 1 and 2
    // exist, the loop ends with 3.
    ++counter;
    grid_file = (fs::path(Current_Project_Folder()) / ("Fence_" + std::to_string(counter) + ".OvGrd")).string();
  } while (fs::exists(grid_file, error));
  if (lithology)
    Zardoz_Show_Line("Extracting " + grid_file + " grid model from " + Solid_Name + " solid model ...");
  else
    Zardoz_Show_Line("Extracting " + grid_file + " for fence panel ...");
  double length = 0, step = 0, dx = 0, dy = 0;
  if (!Compute_Slice_Parameters(length, step, dx, dy, asolid.x_spacing, asolid.y_spacing, p.x1, p.y1, p.x2, p.y2))
    return true;  // a panel without length holds nothing
  // Nodes include both ends, hence the minus one: 11 nodes spaced 5 apart from 100 reach 100 + 10
  // * 5 = 150.
  const double z_top = asolid.z_min + (asolid.Z_Nodes - 1) * asolid.z_spacing;
  TGrd grid;
  // In the panel grid x is the distance along the panel from its first end, and y is the
  // elevation. A length of 100 with a step of 10 gives 11 nodes and an x_max of 100. Rounding
  // before adding one keeps a quotient such as 9.9999 from losing a node.
  blok_type lattice{};
  lattice.x_min = 0;
  lattice.x_spacing = step;
  lattice.x_nodes = static_cast<std::int32_t>(std::nearbyint(length / step)) + 1;
  lattice.x_max = (lattice.x_nodes - 1) * step;
  lattice.y_min = asolid.z_min;
  lattice.y_spacing = asolid.z_spacing;
  // A solid with no vertical spacing gets a single row, which avoids dividing by zero.
  lattice.y_nodes =
      asolid.z_spacing > 0 ? static_cast<std::int32_t>(std::nearbyint((z_top - asolid.z_min) / asolid.z_spacing)) + 1 : 1;
  lattice.y_max = asolid.z_min + (lattice.y_nodes - 1) * asolid.z_spacing;
  grid.AllocateNewGrid(lattice);
  grid.Reset_Range();
  for (std::int32_t i = 0; i < lattice.x_nodes; ++i)
    for (std::int32_t j = 0; j < lattice.y_nodes; ++j) {
      // Turns a grid node back into map coordinates: i steps along the panel by dx and dy, j steps
      // upward. The x_local, y_local and z_local calls then convert that point for the lookup in
      // the solid.
      const double x = p.x1 + i * dx, y = p.y1 + i * dy, z = asolid.z_min + j * asolid.z_spacing;
      grid.Save_Node(i, j, asolid.node(asolid.x_local(x), asolid.y_local(y), asolid.z_local(z)));
    }
  // The scene calls below are given the file's path, so the grid has to be on disk before they
  // run.
  if (!grid.Save(grid_file)) return false;

  pugi::xml_node group = S3D->group(pElem, Fence_Panel_Name(p, 3, "::"));
  S3D->save_fence_panel_perimeter(group, p.x1, p.y1, p.x2, p.y2, asolid.z_min, z_top, Fence.outline);
  const std::string picture = fs::path(grid_file).filename().string();
  if (color_model) {
    S3D->vcgrid(group, picture, grid_file, {p.x1, p.y1, z_top}, {p.x2, p.y2, asolid.z_min}, g_max, g_min,
                color_filter, color_filter_color, color_filter_tolerance);
  } else {
    // A copy, so that the code set for lithology does not change the shared colour options.
    s3d_colour_args colours = Fence.colours;
    if (lithology) colours.code = 5;
    S3D->vgrid(group, picture, grid_file, colours, {p.x1, p.y1, z_top}, {p.x2, p.y2, asolid.z_min}, g_max, g_min);
  }
  if (Fence.surface.include) Surface_Fence(group, p.x1, p.y1, p.x2, p.y2);
  // Widens the scene's extent by two opposite corners of the panel; the lithology fence skips this
  // step.
  if (!lithology) {
    S3D->update({p.x1, p.y1, asolid.z_min});
    S3D->update({p.x2, p.y2, z_top});
  }
  return true;
}

bool TMake_Fence_Object::Generic_Fence(const TSolid& asolid, pugi::xml_node pElem, bool color_model,
                                       bool color_filter, TColor color_filter_color,
                                       std::int32_t color_filter_tolerance) {
  // g_min and g_max must already describe this solid. Declining the contour settings ends the
  // build before any panel grid is written.
  if (!Confirm_Contour_Settings(true, g_min, g_max, Options.contours)) return false;
  Zardoz_Show_Line("Creating fence diagram from block model ...");
  std::int32_t counter = 0;
  const std::vector<xy_line_type> fence_panels = panels();
  for (std::size_t n = 0; n < fence_panels.size(); ++n) {
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(fence_panels.size()));
    if (Zardoz_Cancelled) return false;
    if (!block_panel(asolid, pElem, fence_panels[n], counter, color_model, color_filter, color_filter_color,
                     color_filter_tolerance, false))
      return false;
    // block_panel also steps the counter before it tests a name, so in a folder without such files
    // three panels take the numbers 1, 3 and 5.
    ++counter;
  }
  return true;
}

bool TMake_Fence_Object::Simple_Fence(const TSolid& asolid, const std::string& Diagram_Title,
                                      const std::string& Legend_Title) {
  pugi::xml_node top = S3D->group(Diagram_Title);
  if (!Generic_Fence(asolid, top, false, false, 0, 0)) return false;
  // Comes after the panels so that the legend shows the same g_min and g_max they were drawn with.
  S3D->legendEx(Fence.data_legend, Legend_Title, Fence.colours.code, g_min, g_max, Fence.colours);
  return true;
}

bool TMake_Fence_Object::simple_fence(TOvCommandType command) {
  std::unique_ptr<TSolid> model;
  std::string diagram, legend;
  switch (static_cast<int>(command)) {
    case 163:
      model = Get_Frac_Solid();
      diagram = "Fracture Fence";
      legend = "Distanace-to-Fracture";
      break;
    case 347: {
      model = Get_Idata_Solid(IData_Particles);
      const std::string title = dm->Track_Title(dttIData, Options.models.idata_track);
      diagram = title + " Fence";
      legend = title;
      break;
    }
    case 477: {
      model = Get_Pdata_Solid();
      const std::string title = dm->Track_Title(dttPData, Options.models.pdata_track);
      diagram = title + " Fence";
      legend = title;
      break;
    }
    case 720: {
      // T-Data shares the I-Data model builder and differs in the particle kind passed to it. Its
      // captions also carry the time filter, since the values depend on the period chosen.
      model = Get_Idata_Solid(TData_Particles);
      const std::string title = dm->Track_Title(dttTData, Options.models.tdata_track);
      std::string time_filter;
      Time_Filter_Description(time_filter);
      diagram = title + ": " + time_filter;
      legend = title + " - " + time_filter;
      break;
    }
    default: return false;
  }
  if (!model) return false;
  return Simple_Fence(*model, diagram, legend);
}

bool TMake_Fence_Object::solid_fence() {
  // Colour code 11 is handed to color_fence, which gets its own model and adds no value legend, so
  // nothing below runs for it.
  if (Fence.colours.code == 11) return color_fence();
  Solid_Name = Fence.solid_model;
  TSolid model;
  if (!model.Load_Model(Solid_Name, false)) return false;
  // The range has to be read from the model before Generic_Fence, which passes it to the contour
  // settings and on to each picture.
  model.get_g_range(g_min, g_max);
  pugi::xml_node top = S3D->group(Solid_Name + " Fence");
  if (!Generic_Fence(model, top, false, false, 0, 0)) return false;
  S3D->add_legend(Solid_Name, g_min, g_max, Fence.model_legend);
  return true;
}

bool TMake_Fence_Object::color_fence() {
  std::unique_ptr<TSolid> model = Get_Color_Solid(false);
  if (!model) return false;
  const bool filter = Fence.color_filter;
  const TColor colour = Fence.filter_color;
  const std::int32_t tolerance = Fence.filter_tolerance;
  // Solid_Name is not set in this method, so it is read only after Get_Color_Solid has run. The
  // stem drops folder and extension from the caption.
  pugi::xml_node top = S3D->group(std::filesystem::path(Solid_Name).stem().string() + " - Color Fence");
  return Generic_Fence(*model, top, true, filter, colour, tolerance);
}

bool TMake_Fence_Object::lith_fence() {
  std::unique_ptr<TSolid> model = Get_Lith_Solid(Fence.new_lith_model);
  if (!model) return false;
  pugi::xml_node top = S3D->group("Lithology Fence");
  std::int32_t counter = 0;
  // Calls block_panel directly rather than through Generic_Fence, because lithology has no contour
  // intervals to confirm. A cancel is still checked before each panel.
  for (const xy_line_type& p : panels()) {
    if (Zardoz_Cancelled) return false;
    if (!block_panel(*model, top, p, counter, false, false, 0, 0, true)) return false;
    ++counter;
  }
  // Volumes are computed from the whole model, not from the panels, and hang under the scene's
  // data node instead of the fence group.
  if (Fence.lith_volumetrics)
    S3D->lithology_volumetrics(S3D->DataNode, *model, "Lithology Volumetrics", Fence.density_units,
                               Fence.zero_volume_lithologies);
  S3D->add_legend_auto(lttLith, Fence.pattern_legends);
  return true;
}
