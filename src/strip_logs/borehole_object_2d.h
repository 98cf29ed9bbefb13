#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particles.h"
#include "strip_logs/strip_log_design.h"

class S2D_Object;
class TClientDataSet;
class TStrip_Log_Clearance;
class TWorm;
struct TWormRec;

// The strip-log renderer: a borehole drawn as side-by-side columns (depth
// bar, axis, lithology, stratigraphy, well construction, data bar graphs and
// curves, texts, fractures, aquifers, images, patterns, symbols) that follow
// the borehole's path, into a 2D plot document.
//
// How to use it (every caller follows these steps):
//   borehole_object_2d logs;                     // plain construction
//   logs.Location = my_rows;                     // optional: the Location rows to draw
//   logs.Initialize(design, single_log, unwind); // the design its command read
//   logs.force_vertical = true;                  // sections only
//   logs.exaggeration = section_vert_exag;
//   logs.plot_logs(doc, mode, name, x1, y1, x2, y2, clip, position_file);
//   then logs.Log_Girth holds the horizontal extent of the columns drawn.
//
// Modes: 1 one named borehole in a plane through its collar facing the
// viewer (the design's view_direction; its collar lies at plot x 1,500,000); 2 every
// enabled borehole within the swath of the profile (x1, y1)-(x2, y2); 3 the
// boreholes listed in Picked (in that order) onto the section line; 4 one
// named borehole laid flat in plan. Plot x is the distance along the line
// from (x1, y1), plot y the elevation (modes 1 to 3); map x, y in mode 4.
//
// The two short entry points below wrap the usual calls for a single log and
// for the logs of a section.
//
// Column offsets are plot units perpendicular to the path, depths are along
// the path. Sizes entered as options in percent are multiplied by `scaler`
// (one percent of the project's 3D size).

class borehole_object_2d : public TStrip_Log_Design {
 public:
  borehole_object_2d();
  ~borehole_object_2d();
  borehole_object_2d(const borehole_object_2d&) = delete;
  borehole_object_2d& operator=(const borehole_object_2d&) = delete;

  // --- The design (TStrip_Log_Design, filled by Initialize) and what
  // Initialize derives from it ---
  xyz_type WormOrigin{0, 0, 0};
  bool unwind = false;
  double scaler = 1;  // one percent of the project's 3D size, times size_factor
  // Set before Initialize to draw the whole design smaller (or larger).
  double size_factor = 1;
  // Set before Initialize: no text of the design is drawn smaller than
  // this, in plot units (0: the design's sizes); a font of size 0 stays 0.
  double minimum_text_size = 0;
  // Set before Initialize: the columns that write text are left out, the
  // depth bar with its labels too, and the columns' titles (the hole keeps
  // its name).
  bool omit_text_columns = false;
  double major_depth_spacing = 10, minor_depth_spacing = 10;
  bool single_log = false;
  double exaggeration = 1;
  bool force_vertical = false;

  // --- Data handed in by the caller (never owned) ---
  // Location rows (Tdm::BoreHoleData form: BhId, Name, Enabled, TotalDepth,
  // SymbolTypeId, Color, ProjectX/Y/Z/CE...). Null: plot_logs opens them.
  TClientDataSet* Location = nullptr;
  TClientDataSet* Strat_data = nullptr;
  TClientDataSet* Construction_data = nullptr;
  // Mode 3: the picked borehole ids, in drawing order.
  std::vector<std::int32_t> Picked;
  // Mode 3: picked boreholes whose columns hang on the near side of their
  // axis, toward the line's start: a log at the line's end would otherwise
  // reach past it.
  std::vector<std::int32_t> Inward;

  // (+1E27, -1E27) until a column is drawn.
  TLog_Girth Log_Girth{1E27, -1E27};
  // Modes 1 to 3: the smallest and largest plot x that the drawn columns
  // reach, their axes placed; (+1E27, -1E27) until a column is drawn.
  TLog_Girth Log_Extent{1E27, -1E27};

  // Takes the design its command read, turns its percentages into plot
  // units and lays out the columns; always true.
  bool Initialize(const TStrip_Log_Design& design, bool single_log_flag, bool unwind_flag);
  // left, right and Midpoint of the visible columns from position, margin
  // and width, the axis column's midline at offset 0.
  void Sort_Columns();
  // See the class comment. False only when mode 1 finds no such borehole;
  // mode 3 without ProjectX/ProjectY in Location raises EOvError.
  bool plot_logs(S2D_Object& doc, int mode, const std::string& name, double x1, double y1, double x2, double y2,
                 bool clip, const std::string& file_name);

  // --- Geometry of the borehole being drawn (valid during plot_logs) ---
  // The plot point at column offset o and depth d; false when not drawable.
  bool Point_At(double o, double d, xy_type& p) const;
  // The text direction of the log at depth d.
  double Text_Direction(double d) const;
  // Measured text height in depth units and width in plot units.
  void Text_Size(const std::string& text, double size, double& w, double& h) const;
  // The interval text box; returns the depth below its last line.
  double Text_Box(const font2d& font, const std::string& text, bool plot_borders, TColor fill_color, bool fill,
                  int vertical_position, double width, double left, double base, double top);
  // The lines the text box writes for a text at a font size within a width
  // limit (none when not limited): broken at blanks and
  // punctuation, a long word cut with a hyphen.
  std::vector<std::string> Wrap_Lines(const std::string& text, double size, bool limited, double limit) const;
  // A one-depth text (a caption or a comment) kept inside a column: wrapped
  // like the text box from offset `left` within `width`, the lines centred
  // as a block on depth d, left-aligned. Returns the number of lines.
  int Text_Block_At(const std::string& text, double left, double width, double d, const font2d& font);
  // A centred heading kept within a width: broken at blanks into lines no
  // wider than the width and, where one word is still wider, the size
  // reduced until the widest line fits. Returns the size to write at.
  double Fit_Heading(const std::string& text, double size, double width, std::vector<std::string>& lines) const;
  // The size at which the widest of the texts fits into a width (the size
  // itself when they fit or when there is no room at all).
  double Fit_Size(const std::vector<std::string>& texts, double size, double width) const;

 private:
  struct TState;
  std::unique_ptr<TState> s;

  void Scale_Design();
  void Widen_Text_Columns(double scaled_by);
  void Lay_Out_In_Slot_Order();
  void Hide_Columns_Without_Track();
  void Prepare_Scales();

  // True when the borehole was drawn.
  bool process_log(int mode);
  bool Build_Path();
  bool Project(double x, double y, double z, xy_type& p) const;
  bool Projected_At(double d, xy_type& p) const;
  // Where the current borehole's bends leave its columns room.
  const TStrip_Log_Clearance& Clearance();
  bool Clipped(double x, double y) const;
  bool Clipped_At(double d) const;
  bool Inside_Snip(double z) const;
  double Elevation_At(double d) const;
  double Depth_At(double z) const;
  bool Clamp_Depths(double& top, double& base) const;
  double Top_Offset(const std::string& table);
  double Log_Top();
  void Hide_Barren_Columns();
  // The visible columns laid out from the axis toward negative offsets: the
  // ones left of the axis stay next to it, the others follow them in
  // reverse order, each keeping its width and margin.
  void Hang_Columns_Inward();

  // Primitives.
  void Stage_Interval(double o1, double o2, double dt, double db);
  void Polyline_Along(const LType& lt, double o, double d1, double d2);
  void Line_Between(const LType& lt, double o1, double d1, double o2, double d2);
  void Text_At(const std::string& text, double o, double d, const font2d& font, int h_align, int v_align);
  void Snap_Interval(double left, double right, double dt, double db);
  void Fill_Interval(double o1, double o2, double dt, double db, const pattern_rec& fill, int pattern_thick,
                     bool no_border);
  void Horizontal_Grid(const LType& lt, double left, double right, double spacing, double top);
  void Column_Grid(int slot, bool foreground);
  void Column_Frame(int slot, const std::string& range_text, bool with_range);

  // Column renderers.
  void plot_depth_bar();
  void plot_axis();
  void plot_lithology();
  void plot_lithology_text();
  void sort_strata();
  void plot_stratigraphy();
  void plot_stratigraphy_text();
  void Partial_Label(double x, int formation, bool base);
  void plot_construction();
  void plot_idata(int slot, idata_type& rec, bool time_data);
  void plot_idata_text(int slot, idata_type& rec, bool time_data);
  void plot_itext(int n);
  void plot_pdata(int n);
  void plot_ptext(int n);
  void plot_tadpoles(int slot, const char* table, const tadpole_type& rec);
  void plot_tadpole_text(int slot, const char* table, const tadpole_text_type& rec);
  void plot_aquifers(bool labels);
  void plot_bitmaps();
  void plot_colors();
  void plot_patterns(bool comments);
  void plot_symbols(bool comments);
  void plot_titles();
  void plot_borehole_symbol();

  // The well-construction column and the point-data columns, drawn in
  // stages (in their source files).
  class TConstruction_Column;
  class TPoint_Data_Column;
};

// The strip log of one named borehole in a new section-kind document at the
// vertical exaggeration, unwound along its path when asked (the command's
// LOG2D UNWIND and PROFILE_OPTIONS VERTICAL_EXAGGERATION); false (and the
// reason in an error box) when the borehole is not found.
bool Draw_Single_Strip_Log(S2D_Object& doc, const TStrip_Log_Design& design, const std::string& borehole_name,
                           bool unwind = false, double exaggeration = 1.0);

// The logs of the picked boreholes placed along a section: each borehole's
// station along the section (plot x) in `stations` (same order as bh_ids),
// drawn vertically at the section's exaggeration onto the line (0, 0) -
// (section_length, 0). Log_Girth of the drawing is returned in girth.
bool Draw_Section_Strip_Logs(S2D_Object& doc, const TStrip_Log_Design& design, const std::vector<std::int32_t>& bh_ids,
                             const std::vector<double>& stations, double section_length, double exaggeration,
                             TLog_Girth& girth);
