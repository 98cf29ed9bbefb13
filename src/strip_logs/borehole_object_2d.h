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
//   borehole_object_2d logs;             // plain construction
//   logs.Location = my_rows;             // optional: the Location rows to draw
//   logs.Initialize(single_log, unwind); // reads the LOG2D design
//   logs.force_vertical = true;          // sections only
//   logs.exaggeration = section_vert_exag;
//   logs.plot_logs(doc, mode, name, x1, y1, x2, y2, clip, position_file);
//   then logs.Log_Girth holds the horizontal extent of the columns drawn.
//
// Modes: 1 one named borehole in a plane through its collar facing the
// viewer (LOG2D VIEW_DIRECTION; its collar lies at plot x 1,500,000); 2 every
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

struct column_type {
  bool Visible = false;
  std::int32_t position = 0;
  double left = 0, right = 0;
  double margin = 0, width = 0;
  double Midpoint = 0;
  std::string title;
  font2d title_font;
  double title_offset = 0;
  bool title_show_range = false;
  std::int32_t title_decimals = 0;
  bool perimeter = false;
  LType perimeter_ltype;
  bool Grid = false;
  std::int32_t grid_intervals = 0;
  LType grid_ltype;
  bool Grid_Foreground = false;
  std::string table_name;
};

struct interval_text_type {
  bool plot_depths = false, plot_thicknesses = false, plot_dates = false;
  std::string date_format;
  bool plot_keywords = false;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
  std::int32_t decimals = 0;
  bool omit_lows = false;
  double low_cutoff = 0;
  std::int32_t vertical_position = 0;
};

enum TFill_Style : std::int32_t {
  No_Fill_Scheme,
  Monochrome_Fill_Scheme,
  Cold_To_Hot_Fill_Scheme,
  Pattern_Fill_Scheme,
  Table_Based_Fill_Scheme
};

struct idata_type {
  TData_Info Info;
  TG_Filter G_Filter;
  std::string scale_table_name;
  bool clip = false;
  TFill_Style fill_style = No_Fill_Scheme;
  TColor fill_color = clBlack;
  pattern_rec pattern;
  bool white_background = false;
  std::string fill_color_table_name;
  bool border = false;
  LType border_ltype;
  bool left_to_right = true;
  interval_text_type txt;
};

struct pdata_type {
  TData_Info Info;
  TG_Filter G_Filter;
  bool autoscale_all = false;
  TFill_Style fill_style = No_Fill_Scheme;
  TColor fill_color = clBlack, low_color = 0xFF0000, high_color = 0x0000FF;
  std::string color_table;
  bool horizontal_color_gradient = false;
  bool fill_partial = false;
  double fill_cutoff = 0;
  bool plot_line = true;
  std::string title;
  bool left_to_right = true;
  LType line_type;
  bool plot_line_symbols = false;
  symbol_rec line_symbol{0, clBlack};
  double line_symbol_size = 0, line_symbol_spacing = 0;
  bool plot_symbols = false;
  symbol_rec sym{0, clBlack};
  double symbol_size = 0;
  bool plot_symbol_connectors = false;
  LType symbol_connector_ltype;
};

struct itext_type {
  std::int32_t track = 0;
  std::string title;
  bool plot_depths = false, plot_thicknesses = false;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
  std::int32_t decimals = 0;
  std::int32_t vertical_position = 0;
};

struct ptext_type {
  std::int32_t track = 0;
  std::string title;
  bool plot_depths = false;
  std::int32_t decimals = 0;
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  bool plot_borders = false;
};

struct tadpole_type {
  double radius = 0;
  TColor fill_color = clBlack;
  LType border_ltype, tail_ltype;
};

struct tadpole_text_type {
  font2d font;
  bool fill = false;
  TColor fill_color = clWhite;
  std::string azimuth_prefix, inclination_prefix, separator;
};

// The 50 column slots, by design name.
inline constexpr int Strip_Log_Slot_Count = 50;
const char* Strip_Log_Slot_Name(int slot);  // "" for the reserved slots 6 and 7
const char* Strip_Log_Slot_Table(int slot);

class borehole_object_2d {
 public:
  borehole_object_2d();
  ~borehole_object_2d();
  borehole_object_2d(const borehole_object_2d&) = delete;
  borehole_object_2d& operator=(const borehole_object_2d&) = delete;

  // --- Design (filled by Initialize) ---
  xyz_type WormOrigin{0, 0, 0};
  column_type Column[Strip_Log_Slot_Count];
  std::string title_fields;
  bool include_title = false;
  std::int32_t title_position = 1;
  font2d title_font;
  std::int32_t upper_title_orientation = 1, lower_title_orientation = 1;
  double title_offset = 0;
  bool include_borehole_symbol = false;
  std::int32_t borehole_symbol_position = 1;
  double borehole_symbol_size = 0, borehole_symbol_offset = 0;
  LType axis_ltype;
  bool depth_labels_automatic = true;
  double depth_labels_interval = 10;
  std::int32_t depth_labels_ticks_per_interval = 0;
  font2d depth_labels_font;
  bool depth_labels_include_elevations = false;
  bool depth_labels_automatic_decimals = true;
  std::int32_t depth_labels_decimals = 0;
  double depth_tick_width = 0;
  interval_text_type lith_text;
  bool plot_lithology_comments = false;
  bool lith_no_pat_border = false, strat_no_pat_border = false;
  interval_text_type strat_text;
  bool Label_Partials = false;
  LType Partials_Ltype;
  font2d Partials_Font;
  bool hydro_no_pat_border = false;
  interval_text_type hydrostrat_text;
  interval_text_type construction_text;
  bool construction_no_pat_border = false;
  idata_type idata[4];
  itext_type itext[4];
  idata_type tdata[4];
  pdata_type pdata[4];
  ptext_type ptext[4];
  tadpole_type fracture_tadpole;
  tadpole_text_type fracture_text;
  bool aquifer_symbol_include = false;
  TColor aquifer_symbol_interior_color = 0xFF0000, aquifer_symbol_perimeter_color = clBlack;
  std::int32_t aquifer_symbol_perimeter_thickness = 1;
  double aquifer_symbol_height = 1;
  bool aquifer_fill_column = true, aquifer_leader_lines = false, aquifer_clip = false;
  font2d aquifer_font;
  bool aquifer_plot_border = false, aquifer_centered = false;
  bool aquifer_text_name = false, aquifer_text_date = false;
  tadpole_type vector_tadpole;
  tadpole_text_type vector_text;
  bool bitmaps_show_all = true;
  std::string bitmaps_type;
  bool bitmaps_preserve_aspect = false, bitmaps_honor_column_width = false;
  std::int32_t bitmaps_opacity = 100;
  TColor bitmaps_transparent_color = -1;
  bool include_pattern_border = false;
  font2d special_pattern_font, symbol_text_font;
  bool symbol_text_plot_leaders = false;
  TColor symbol_text_leader_color = clBlack;
  bool unwind = false;
  double view_direction = 0;
  double vclip_distance = 0;
  double scaler = 1;
  bool omit_zero_thickness_data = false;
  double zero_thickness_replacement = 0;
  bool Omit_Barren_Columns = false;
  bool Infer_Partial_Contacts = false, Infer_Missing_Contacts = false, Insert_Missing_Units = false;
  double page_exaggeration = 1;  // the pages' vertical exaggeration
  double major_depth_spacing = 10, minor_depth_spacing = 10;
  bool single_log = false;
  bool Snip = false;
  double Snip_Top_Elevation = 0, Snip_Base_Elevation = 0;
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

  // (+1E27, -1E27) until a column is drawn.
  TLog_Girth Log_Girth{1E27, -1E27};

  // Reads the design from the program-variable store; always true.
  bool Initialize(bool single_log_flag, bool unwind_flag);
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

  void Read_Slots();
  void Read_Globals();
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
};

// The strip log of one named borehole in a new section-kind document at the
// vertical exaggeration, unwound along its path when asked (the command's
// LOG2D UNWIND and PROFILE_OPTIONS VERTICAL_EXAGGERATION); false (and the
// reason in an error box) when the borehole is not found.
bool Draw_Single_Strip_Log(S2D_Object& doc, const std::string& borehole_name, bool unwind = false,
                           double exaggeration = 1.0);

// The logs of the picked boreholes placed along a section: each borehole's
// station along the section (plot x) in `stations` (same order as bh_ids),
// drawn vertically at the section's exaggeration onto the line (0, 0) -
// (section_length, 0). Log_Girth of the drawing is returned in girth.
bool Draw_Section_Strip_Logs(S2D_Object& doc, const std::vector<std::int32_t>& bh_ids,
                             const std::vector<double>& stations, double section_length, double exaggeration,
                             TLog_Girth& girth);
