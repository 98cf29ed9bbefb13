/*
 * Prepares the state that a diagram engine's later steps share. The constructor copies page and
 * map options into members and turns several percentages into lengths, so drawing code has to use
 * those members and not the raw values in Options. Two further steps read the global dm: one sets
 * the grid lattice from the enabled collars, the other reduces the section traverse to a list of
 * boreholes. Starting a page then ties the engine to one document through its layer numbers and a
 * new fault plotter.
 */
#include "model_building/diagram_engine/e2_object.h"

#include <algorithm>
#include <cmath>

#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/block/solid.h"
#include "model_building/diagram_engine/diagram_services.h"
#include "modeling/grid/grid_dimensions.h"
#include "model_building/sections/well_pick.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "core/db/db_query.h"

e2_object::e2_object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                     const TDiagram_Options& options)
    : Gridding(gridding), Block_Modeling(block_modeling), Options(options) {
  Load_ColorFill_Globals();
  dm->CalculateXYZValues(true, false, dttUnknown);

  const TDiagram_Page_Options& page = Options.page;
  include_color_legend = Options.map.include_color_legend;
  include_contours = Options.map.include_contour_lines;
  exaggeration = page.exaggeration;
  plot_panel_edges = page.plot_panel_edges;
  plot_top_line = page.plot_top_line;
  plot_ticks = page.plot_ticks;
  tick_size = page.tick_size;
  plot_coordinates = page.plot_coordinates;
  coordinate_size = page.coordinate_size;
  coordinate_decimals = page.coordinate_decimals;
  plot_labels = page.plot_labels;
  label_size = page.label_size;
  plot_title = page.plot_title;
  title_size = page.title_size;
  title = page.title;
  include_map = page.include_map;
  traverse_ltype = page.traverse_ltype;
  label_map_endpoints = page.label_map_endpoints;
  map_font_size = page.map_font_size;
  map_label_offset = page.map_label_offset;
  include_borehole_map = Options.map.include_boreholes;
  include_map_border = Options.map.include_perimeter_annotation;

  x_min_project = Outfo->X_Min;
  x_max_project = Outfo->X_Max;
  y_min_project = Outfo->Y_Min;
  y_max_project = Outfo->Y_Max;
  z_min_project = Outfo->Z_Min;
  z_max_project = Outfo->Z_Max;

  const double dx = x_min_project - x_max_project, dy = y_min_project - y_max_project;
  const double sum = dx * dx + dy * dy;
  // This is the diagonal of the project's XY extent: 300 by 400 gives 500, and a map_font_size of
  // 2 then becomes 500 * 2 * 0.01 = 10. Without any XY extent it is 0, and so are both map sizes
  // below.
  map_size = sum == 0 ? 0 : std::sqrt(sum);
  map_font_size = map_size * map_font_size * 0.01;
  map_label_offset = map_size * map_label_offset * 0.01;

  // Annotation sizes are kept as percentages of the project's 3D size.
  scene_scaler = Outfo->Project_Size(Size_3D);
  // The percentages are overwritten in place, so this may run only once per engine. With a scaler
  // of 1000 a tick size of 2 becomes 20; a second pass would make it 200.
  tick_size = tick_size * 0.01 * scene_scaler;
  coordinate_size = coordinate_size * 0.01 * scene_scaler;
  label_size = label_size * 0.01 * scene_scaler;
  title_size = title_size * 0.01 * scene_scaler;

  StratUnitData = dm->GetStratUnits(true, "GValue");
}

// Defined here because the header only forward-declares the classes its unique_ptr members own,
// and deleting them needs the full types.
e2_object::~e2_object() = default;

bool e2_object::set_dimensions_for_all_grids() {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData(true, "", "");
  for (boreholes->First(); !boreholes->Eof(); boreholes->Next())
    particles.Add_XYZ(static_cast<std::int32_t>(boreholes->FieldByName("BhId").AsInteger()),
                      boreholes->FieldByName("ProjectX").AsFloat(), boreholes->FieldByName("ProjectY").AsFloat(),
                      boreholes->FieldByName("ProjectZ").AsFloat());
  // Finalize has to follow the last added collar and precede the dimensions, which are worked out
  // from the completed set.
  particles.Finalize(0, false);
  return Grid_Dimensions_From_Particles(Gridding.Grid_Size, particles);
}

bool e2_object::vertices_to_boreholes() {
  TWellPick picks;
  picks.clear();
  TDbQuery& section = dm->qSection;
  if (!section.Active()) section.Open();
  // The collars are read once, not once per vertex of the traverse.
  const std::vector<Tdm::TCollarPoint> collars = dm->Collar_Points(dm->OutXYUnits(), true);
  for (section.First(); !section.Eof(); section.Next()) {
    std::string name;
    const int bhid =
        Tdm::Closest_Collar(collars, section.FieldByName("X").AsFloat(), section.FieldByName("Y").AsFloat(), name);
    // Vertices without a near collar are skipped, as are boreholes already picked. Vertices
    // nearest to boreholes 7, 7, 3 and 7 give the list 7, 3.
    if (bhid < 0 || std::find(picks.begin(), picks.end(), bhid) != picks.end()) continue;
    picks.push_back(bhid);
  }
  // The query is closed even if it was open on entry.
  section.Close();
  picks.Save();
  return true;
}

void e2_object::start_profile_or_section(S2D_Object& S2D) {
  S2D.save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  // The page takes the exaggeration the command read, whatever the engine
  // has made of its own copy since.
  const double page_exaggeration = Options.page.exaggeration;
  if (S2D.OVSurface) S2D.OVSurface->VertExag = page_exaggeration;
  S2D.Header().Vexag = page_exaggeration;

  // Clearing both first keeps a second page from using a plotter tied to the previous document.
  // Show_Faults turns true only after Initialize succeeds, so a plotter may exist while it is
  // false; test the flag, not the pointer.
  FaultPlotter.reset();
  Show_Faults = false;
  if (Options.page.show_faults) {
    FaultPlotter = Make_Fault_Plotter();
    if (FaultPlotter) Show_Faults = FaultPlotter->Initialize(S2D, Options.page.faults);
  }

  // Layer numbers are fetched just for annotation that is switched on. The others keep their old
  // value, so check the matching plot flag before using one.
  if (plot_top_line) panel_annotation_top_line_layer_number = S2D.Layer_Number("Panel.Top Line");
  if (plot_ticks) panel_annotation_tick_mark_layer_number = S2D.Layer_Number("Panel.Tick Marks");
  if (plot_coordinates) panel_annotation_vertex_coordinates_layer_number = S2D.Layer_Number("Panel.Coordinates");
  if (plot_panel_edges)
    panel_annotation_panel_edges_layer_number = S2D.Layer_Number("Panel Annotation.Edge Lines");
  if (plot_labels)
    panel_annotation_endpoint_labels_layer_number = S2D.Layer_Number("Panel Annotation.Endpoint Labels");
}
