// Panel annotation and log placement of the base diagram engine.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <pugixml.hpp>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "model_building/diagram_engine/diagram_services.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/sections/surface_profile.h"
#include "model_building/sections/well_pick.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/logs3d/borehole_object_3d.h"

namespace {

// Draws the lines and text rows around one section panel, and moves boreholes before their logs
// are drawn. annotate_panel stacks its rows with a running height and leaves the height above them
// in y_title for the title. hang_logs and tweak_logs draw nothing: they rewrite the Project fields
// of a borehole dataset in place, so they must run before whatever plots from it. add_3d_logs
// shows that order, hanging its own dataset first and then handing the same one to the log
// plotter.
const LType Panel_Line{psSolid, 1, clBlack};

void Panel_Text(S2D_Object& S2D, std::int64_t layer, double x, double y, double size, const std::string& text) {
  S2D.save_txt(layer, x, y, 90, size, 1, 2, clBlack, false, clWhite, text);
}

void Add_Ground_Profile(S2D_Object& S2D, const TSurface_Profile_Options& o, double x1, double y1, double x2,
                        double y2, double x_min_local, bool clip, double clip_z) {
  TSurface_Profile profile;
  profile.Add(S2D, o.grid_name, o.line_style, o.smoothing, o.add_labels, o.label_caption, o.label_color,
              o.label_size, o.label_spacing, o.label_opaque, o.label_background, o.add_symbols, o.symbol_type, o.sym,
              o.symbol_size, o.symbol_spacing, x1, y1, x2, y2, x_min_local, clip, clip_z);
}

}  // namespace

bool e2_object::annotate_panel(S2D_Object& S2D, double x_min_local, double y_min_local, double x_max_local,
                               double y_max_local, double x1_global, double y1_global, double x2_global,
                               double y2_global, bool first_panel, bool last_panel, bool include_surface,
                               const std::string& left_label, const std::string& right_label, bool clip,
                               double clip_z) {
  if (Show_Faults && FaultPlotter)
    FaultPlotter->Plot_Verticals(x1_global, y1_global, x2_global, y2_global, x_min_local, x_max_local);
  if (include_surface)
    Add_Ground_Profile(S2D, Options.surface_profile, x1_global, y1_global, x2_global, y2_global, x_min_local, clip, clip_z);

  // The rows above the panel, from the bottom up; sizes on the vertical axis
  // are divided by the exaggeration so that they keep their size on the page.
  const double t = tick_size / exaggeration;
  // Both row heights build on the tick height. With y_max_local 100, tick_size 10 and exaggeration
  // 5, t is 2, the ticks end at 102 and the next row starts at 102.2. The exaggeration divides
  // here and below, so it must not be zero.
  double tick_top = 0, h = 0;
  if (plot_ticks) {
    tick_top = y_max_local + t;
    h = y_max_local + 1.1 * t;
  } else {
    h = y_max_local + 0.01 * scene_scaler / exaggeration;
  }
  // A row height is set only under the switch that also guards its drawing below, so the zeros are
  // never used as positions. Continuing from h = 102.2 with sizes of 10 and exaggeration 5, the
  // coordinate rows stand at 102.2 and 104.4, the labels at 106.6 and the title at 108.8.
  double coordinate_row_1 = 0, coordinate_row_2 = 0, label_row = 0;
  if (plot_coordinates) {
    coordinate_row_1 = h;
    h += 1.1 * coordinate_size / exaggeration;
    coordinate_row_2 = h;
    h += 1.1 * coordinate_size / exaggeration;
  }
  if (plot_labels) {
    label_row = h;
    h += 1.1 * label_size / exaggeration;
  }
  // Written only when a title is wanted; otherwise the member keeps the value of an earlier panel.
  if (plot_title) y_title = h;

  if (plot_top_line)
    S2D.Save_Line(panel_annotation_top_line_layer_number, Panel_Line, x_min_local, y_max_local, x_max_local,
                  y_max_local, true);
  if (plot_ticks) {
    S2D.Save_Line(panel_annotation_tick_mark_layer_number, Panel_Line, x_min_local, y_max_local, x_min_local,
                  tick_top, true);
    // Each panel marks its left end and only the last one its right end, so panels laid end to end
    // do not mark a shared boundary twice. The coordinates below follow the same rule.
    if (last_panel)
      S2D.Save_Line(panel_annotation_tick_mark_layer_number, Panel_Line, x_max_local, y_max_local, x_max_local,
                    tick_top, true);
  }
  if (plot_coordinates) {
    const std::int64_t layer = panel_annotation_vertex_coordinates_layer_number;
    // The lower row holds the y coordinate and the upper row the x coordinate of the same panel
    // end.
    Panel_Text(S2D, layer, x_min_local, coordinate_row_1, coordinate_size,
               Real_To_Text(coordinate_decimals, y1_global));
    Panel_Text(S2D, layer, x_min_local, coordinate_row_2, coordinate_size,
               Real_To_Text(coordinate_decimals, x1_global));
    if (last_panel) {
      Panel_Text(S2D, layer, x_max_local, coordinate_row_1, coordinate_size,
                 Real_To_Text(coordinate_decimals, y2_global));
      Panel_Text(S2D, layer, x_max_local, coordinate_row_2, coordinate_size,
                 Real_To_Text(coordinate_decimals, x2_global));
    }
  }
  if (plot_panel_edges) {
    S2D.Save_Line(panel_annotation_panel_edges_layer_number, Panel_Line, x_min_local, y_min_local, x_min_local,
                  y_max_local, true);
    S2D.Save_Line(panel_annotation_panel_edges_layer_number, Panel_Line, x_max_local, y_min_local, x_max_local,
                  y_max_local, true);
  }
  if (plot_labels) {
    if (first_panel)
      Panel_Text(S2D, panel_annotation_endpoint_labels_layer_number, x_min_local, label_row, label_size, left_label);
    if (last_panel)
      Panel_Text(S2D, panel_annotation_endpoint_labels_layer_number, x_max_local, label_row, label_size,
                 right_label);
  }
  return true;
}

bool e2_object::hang_logs(TClientDataSet& Strat, TClientDataSet& Boreholes) {
  // False means hanging is switched off and the boreholes are untouched; it does not signal a
  // failure.
  if (!Options.hang_logs) return false;
  const std::string& unit = Options.hang_unit;
  const bool from_collar = dm->GetInt("DepthsMeasure", "Stratigraphy", 0) != 0;
  for (Boreholes.First(); !Boreholes.Eof(); Boreholes.Next()) {
    const std::int64_t id = Boreholes.FieldByName("BhId").AsInteger();
    bool found = false, has_depth = false;
    double depth = 0;
    // Locate finds the borehole's first row and the loop reads on until the BhId changes, so the
    // rows of one borehole must stand together in Strat.
    if (Strat.Locate("BhId", {TDbValue::Integer(id)})) {
      for (; !Strat.Eof() && Strat.FieldByName("BhId").AsInteger() == id; Strat.Next()) {
        if (!Texts_Equal(Strat.FieldByName("Name").AsString(), unit, false)) continue;
        found = true;
        has_depth = !Strat.FieldByName("Depth1").IsNull();
        if (has_depth) depth = Strat.FieldByName("Depth1").AsFloat();
        // The first row with the unit's name decides, even when its Depth1 is null; a later row of
        // the same name is not looked at.
        break;
      }
    }
    Boreholes.Edit();
    if (!found || !has_depth) {
      // A borehole that cannot be hung is disabled rather than left at its old elevation among the
      // hung ones.
      Boreholes.FieldByName("Enabled").SetAsBoolean(false);
    } else {
      // Taken before either field is overwritten. With ProjectCE 105, ProjectZ 100 and a unit
      // depth of 30, b is 5: Compute_Z gets 25 and 30 for ProjectZ and ProjectCE when depths count
      // from the collar, otherwise 30 and 35.
      const double b = Boreholes.FieldByName("ProjectCE").AsFloat() - Boreholes.FieldByName("ProjectZ").AsFloat();
      if (from_collar) {
        Boreholes.FieldByName("ProjectZ").SetAsFloat(dm->Compute_Z(depth - b));
        Boreholes.FieldByName("ProjectCE").SetAsFloat(dm->Compute_Z(depth));
      } else {
        Boreholes.FieldByName("ProjectZ").SetAsFloat(dm->Compute_Z(depth));
        Boreholes.FieldByName("ProjectCE").SetAsFloat(dm->Compute_Z(depth + b));
      }
    }
    Boreholes.Post();
  }
  return true;
}

bool e2_object::tweak_logs(bool set_collars_to_zero, double& x1, double& y1, double& x2, double& y2,
                           TTweakSpacing SpacingType, double ManualSpacing, TClientDataSet& Boreholes) {
  TField* fx = Boreholes.FindField("ProjectX");
  TField* fy = Boreholes.FindField("ProjectY");
  TField* fz = Boreholes.FindField("ProjectZ");
  if (fx == nullptr || fy == nullptr || fz == nullptr)
    throw EOvError("ProjectX, ProjectY or ProjectZ variables were not assigned");
  double spacing = 0;
  if (SpacingType == tsAutomatic) {
    double deepest = 0;
    for (Boreholes.First(); !Boreholes.Eof(); Boreholes.Next())
      deepest = std::max(deepest, Boreholes.FieldByName("ProjectTD").AsFloat());
    const int rows = Boreholes.RecordCount();
    // Spreads the boreholes over three times the greatest depth: 5 rows with a deepest ProjectTD
    // of 200 give 3 * 200 / 4 = 150 per gap. The test on rows avoids dividing by zero for a single
    // row.
    spacing = rows > 1 ? 3 * deepest / (rows - 1) : 3 * deepest;
  }
  TWellPick picks;
  double p = 0, previous_x = 0, previous_y = 0;
  bool first = true;
  for (const std::int32_t id : picks) {
    // A pick whose borehole is not in the list has no row to move.
    if (!Boreholes.Locate("BhId", {TDbValue::Integer(id)})) continue;
    // Read before the row is edited, because the same fields then receive the new position; the
    // distance to the next pick needs the old one.
    const double x = fx->AsFloat(), y = fy->AsFloat();
    if (!first) {
      switch (SpacingType) {
        // Keeps the true distances along the line of picks: boreholes at (0, 0), (30, 40) and (30,
        // 100) land at 0, 50 and 110.
        case tsNormal: p += std::hypot(x - previous_x, y - previous_y); break;
        case tsAutomatic: p += spacing; break;
        case tsManual: p += ManualSpacing; break;
      }
    }
    first = false;
    previous_x = x;
    previous_y = y;
    Boreholes.Edit();
    fx->SetAsFloat(p);
    fy->SetAsFloat(0);
    if (set_collars_to_zero) fz->SetAsFloat(0);
    Boreholes.Post();
  }
  x1 = 0;
  y1 = 0;
  // The line ends at the last borehole placed, so its length is 0 when fewer than two picks were
  // found.
  x2 = p;
  y2 = 0;
  return true;
}

void e2_object::add_3d_logs(s3d_object& S3D, pugi::xml_node pElem, bool CanHang) {
  if (!Options.plot_3d_logs) return;
  std::unique_ptr<TClientDataSet> strat;
  if (CanHang) strat = dm->StratData();
  std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData(false, "", "");
  if (CanHang && strat) hang_logs(*strat, *boreholes);
  borehole_object_3d logs;
  if (!logs.Initialize(Options.logs_3d)) return;
  logs.S3D = &S3D;
  // A borrowed pointer: boreholes keeps ownership and has to outlive plot_logs.
  logs.Location = boreholes.get();
  logs.plot_logs(pElem, 2, "Logs");
}
