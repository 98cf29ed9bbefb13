#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/command_type.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "model_building/diagram_engine/e2_object.h"

class S2D_Object;
class TSolid;
class TWellPick;
class TClientDataSet;

// A vertical section of the project's models along the traverse stored in
// the Section table: x is the distance along the traverse, y the
// elevation; each straight stretch of the traverse is one panel. One command
// draws one kind of model (aquifers, stratigraphy, lithology or a block
// model of borehole data) with strip logs, reference lines, annotation,
// legend and, when asked, the index map beside it.
class TMake_Section_Object : public e2_object {
 public:
  TMake_Section_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
      const TDiagram_Options& options);
  ~TMake_Section_Object() override;

  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<TWellPick> WellPicks;
  double Exaggeration = 0;
  bool Include_Index_Map = false;
  bool Append_Index_Map = false;
  bool Plot_Horizontal_Reference_Lines = false;
  bool Horizontal_Reference_Lines_Automatic = false;
  double Horizontal_Reference_Lines_Interval = 0;
  LType Horizontal_Reference_Lines_Ltype{};
  bool Horizontal_Reference_Lines_Background = false;
  // How far the hung logs reach before the section's start (X_Min, at most 0)
  // and past its end (X_Max, at least 0); 0, 0 without logs.
  TLog_Girth Log_Girth{0, 0};

  // Strip logs of the picked boreholes; false when not asked for or when
  // the strip-log design cannot be used.
  virtual bool Add_2D_Logs();
  // The strip-log section (command 434 and its profile twin).
  virtual bool Log_Section();
  // Draws the section of one command; true when S2D holds it.
  virtual bool Process(TOvCommandType command);

  // Closing steps of a section cut from a block model spanning z_min..z_max.
  bool Section_Finalize(double z_min, double z_max);
  // Collars of the first and last picked borehole, in output units.
  void get_wellpick_endpoints(double& x1, double& y1, double& x2, double& y2);
  // Elevation lines across the page (see the options of the same names).
  void Draw_Horizontal_Reference_Lines(bool background, bool hanging, bool fixed_spacing, double fixed_spacing_value);
  // The elevation range the annotation uses (the sections' dimension method).
  virtual void Annotation_Range(double& bottom, double& top);
  // The elevation range the dimension method picks: the project's (0), the
  // manual one (2) or the drawing's (any other); an
  // upside-down range falls back to the project's.
  void Profile_Options_Range(double& bottom, double& top);
  // The title, elevation bars and axes of the page, on the elevation range
  // the rest of the page follows.
  TPerimeter_Annotation_Options Page_Annotation() const;
  // The stratigraphic panels between neighbouring logs placed in positions
  // (ProjectX along the page, ProjectZ the collar); edge_shift moves them
  // to the log edges and fills units across the logs.
  void Draw_Strat_Correlations(TClientDataSet& positions, bool edge_shift, bool edge_fill, bool clip);
  // One log of the interpolated data panels: its borehole, its position
  // along the page and its collar on the map.
  struct TPanelLog {
    std::int32_t bhid = 0;
    std::string name;
    double x = 0;
    xy_type collar{};
  };
  // The values of an I-data (kind 1) or P-data (kind 2) track interpolated
  // across each gap between neighbouring logs and contoured; false when the
  // track cannot be read or the user cancels.
  bool Draw_Log_Data_Panels(int kind, const std::vector<TPanelLog>& logs, bool snip_blanking);

  // The word the dispatcher puts before " Section" or " Profile"; empty
  // for a command the engine does not draw.
  static std::string Kind_Name(TOvCommandType command);

 protected:
  // The common run of sections and profiles with the section command whose
  // builder draws the page; include_swath shows the profile swath on an
  // appended index map.
  bool Process_As(TOvCommandType section_command, bool include_swath);
  bool Run_Builder(TOvCommandType section_command);
  bool Aquifer_Section();
  bool Lithology_Section();
  bool Stratigraphic_Section(bool all_strata_types);
  bool Solid_Section(TOvCommandType section_command);
  bool Section_From_Solid(TSolid& model, const std::string& layer_name);
  // Logs, reference lines, panel annotation, page annotation and legend.
  bool Close_Section(const std::string& legend_table);
  // The colour legend of the bands of a value model's section (g_min..g_max).
  void Draw_Color_Legend();
  // The traverse as stored, in row order; the straight profile gives its
  // two end points instead.
  virtual std::vector<xy_type> Traverse() const;
  // Where the reference lines run: x from x_from to x_to, elevations from
  // hi down to lo in steps of interval (which may come out non-positive).
  struct TReference_Line_Layout {
    double x_from = 0, x_to = 0, lo = 0, hi = 0, interval = 0;
  };
  virtual TReference_Line_Layout Reference_Line_Layout(bool hanging, bool fixed_spacing, double fixed_spacing_value);

  // The strip logs of the boreholes at their stations (distance along the
  // page) on the line from 0 to L, sized to their share of it with text that
  // reads, a log that would reach past L hung inward; Log_Girth becomes
  // their reach before 0 and past L. False when the strip-log design cannot
  // be used.
  bool Hang_Logs(TClientDataSet& positions, const std::vector<std::pair<std::int32_t, double>>& stations, double L);

  std::vector<xy_panel_type> panels;
  double final_distance = 0;
  // Added to the top of the annotated range, to take in marks drawn above
  // it (the collar distances of hung logs).
  double Annotation_Top_Raise = 0;
};

// The factor on the strip-log design's sizes that gives the logs hung on a
// section their share of its length, whatever the project's size: together
// they take half of it, each log's reach (girth.X_Max - girth.X_Min, as
// drawn at the design's own sizes) section_length / (2 log_count), with at
// least three counted so that one or two logs stay narrow beside the panels.
// Logs are made smaller or larger to fit; 1 when there is nothing to judge.
double Section_Log_Size_Factor(const TLog_Girth& girth, double section_length, std::size_t log_count);

// Distance of every traverse vertex from the first along the traverse.
std::vector<double> Traverse_Distances(const std::vector<xy_type>& traverse);
