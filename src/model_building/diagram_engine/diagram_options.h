#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "maps/contour_options.h"
#include "maps/map_layer_options.h"
#include "maps/ultra_map_options.h"
#include "modeling/block/fracs_to_block.h"
#include "modeling/block/solid_smooth.h"
#include "model_building/sections/section_slices.h"
#include "model_building/sections/surface_band.h"
#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/points/declustering.h"
#include "modeling/points/particles.h"
#include "plot2d/legend_builder.h"
#include "plot2d/perimeter_annotation_options.h"
#include "strip_logs/logs3d/log3d_options.h"
#include "scene3d_output/writer/s3d_grid_options.h"

// The options every section, profile, fence, plan and model engine shares,
// as typed values: the command reads them once (Read_Diagram_Options) and
// hands them to the engine, which reads no program variable of its own for
// them. Names follow the option sections they come from.

// Page and panel annotation (PROFILE_OPTIONS and PROFILE_MAP; the map
// switches the pages honour are the composer's, in TDiagram_Options::map).
// Sizes are percentages of the project's size, as stored.
struct TDiagram_Page_Options {
  double exaggeration = 0;            // PROFILE_OPTIONS VERTICAL_EXAGGERATION
  bool show_faults = false;
  // Read only when show_faults is on.
  TSection_Fault_Options faults;
  bool plot_panel_edges = false;
  bool plot_top_line = false;
  bool plot_ticks = false;
  double tick_size = 0;
  bool plot_coordinates = false;
  double coordinate_size = 0;
  std::int32_t coordinate_decimals = 0;
  bool plot_labels = false;
  double label_size = 0;
  bool plot_title = false;
  double title_size = 0;
  std::string title;
  bool include_map = false;  // PROFILE_MAP INCLUDE
  LType traverse_ltype{};
  bool label_map_endpoints = false;
  double map_font_size = 0;
  double map_label_offset = 0;
};

// The ground line drawn along a panel (SURFACE_PROFILE).
struct TSurface_Profile_Options {
  std::string grid_name;
  LType line_style{};
  std::int32_t smoothing = 0;
  bool add_labels = false;
  std::string label_caption;
  TColor label_color = 0;
  double label_size = 0;
  double label_spacing = 0;
  bool label_opaque = false;
  TColor label_background = 0;
  bool add_symbols = false;
  std::int32_t symbol_type = 0;
  symbol_rec sym{};
  double symbol_size = 0;
  double symbol_spacing = 0;
};

// How the unit surfaces are built and corrected (STRAT_MODELING, BASEPLATE,
// STRAT_PREF, the polygon table and the missing-grid warning).
struct TStrat_Surface_Options {
  bool onlap = false;
  bool ground_filter = false;
  std::string ground_grid;
  bool truncate_above = false;
  bool ground_replace = false;
  bool poly_filter = false;
  std::string polygon_table;  // TABLES POLYGON_TABLE
  bool poly_ignore_exterior = false;
  bool baseplate = false;  // BASEPLATE ACTIVE
  std::string baseplate_unit;
  double baseplate_elevation = 0;
  bool truncate_below_baseplate = false;
  bool missing_grid_warning = false;    // SYS MISSING_GRID_WARNING
  TContact_Inference contacts;          // STRAT_PREF
};

// The new-or-old choice of one block-model kind (NEW_MODEL, NEW_MODEL_NAME,
// OLD_MODEL_NAME of its section).
struct TModel_Choice {
  bool new_model = false;
  std::string new_name, old_name;
};

// DECLUSTER_XYZG.
struct TDecluster_Options {
  bool active = false;
  TDeclustering_Method method = Average_Declustering;
  std::int32_t horizontal = 0, vertical = 0;
  bool report = false;
};

// XYZG_INPUT: the points of a generic model, from the datasheet or a text
// file.
struct TXYZG_Input_Options {
  std::int32_t type_of_input = 0;  // 1: the datasheet, else the text file
  std::int32_t x_column = 0, y_column = 0, z_column = 0, g_column = 0;
  std::int32_t ascii_x_column = 0, ascii_y_column = 0, ascii_z_column = 0, ascii_g_column = 0;
  std::string ascii_file;
  std::int32_t ascii_delimiter = 0;
  TG_Filter g_filter;  // only its discard and replace fields
  std::int32_t decimation_interval = 0;
  bool show_report = false;
  bool remove_duplicates = false;  // SPATIAL_FILTER REMOVE_DUPLICATES
};

// The block models of each kind of borehole data.
struct TDiagram_Model_Options {
  std::int32_t algorithm = 0;       // MOD ALGORITHM
  std::int32_t lith_algorithm = 0;  // MOD LITH_ALGORITHM
  bool g_equals_color = false;      // MOD G_EQUALS_COLOR
  TDecluster_Options decluster;
  TModel_Choice idata, tdata, pdata, color, v_panels, frac, cave, generic;
  std::int32_t idata_track = 0, tdata_track = 0, pdata_track = 0;
  TG_Filter idata_filter, tdata_filter, pdata_filter;  // sections IDATA, TDATA, PDATA
  // LITHOMOD
  std::string lith_new_name, lith_old_name;
  bool lith_g_filter = false;
  double lith_g_filter_min = 0, lith_g_filter_max = 0;
  bool lith_show_report = false;    // LITH_REPORT SHOW_REPORT
  bool color_show_report = false;   // COLOR_REPORT SHOW_REPORT
  TVPanel_Columns v_panel_columns;  // V_PANELS
  // IMAGE_SAMPLING
  std::int32_t image_x_increment = 0, image_y_increment = 0;
  bool image_filter = false;
  std::int32_t image_filter_color = 0, image_filter_tolerance = 0;
  // CAVE_SOLID
  bool cave_negate_nodes = false;
  bool cave_smooth = false;
  TSolid_Smooth_Options smooth;
  TFrac_Solid_Options frac_solid;  // FRAC_SOLID
  TXYZG_Input_Options xyzg;
  std::string discmod_solid;          // DISCMOD SOLID_NAME
  TDip_Columns discmod_columns;       // DIPS, read only for the fracture-disc model
  std::string project_manager_solid;  // SYS PROJECT_MANAGER_SOLID
};

// The elevation window pages are cut to (SNIP).
struct TSnip_Options {
  bool active = false;        // ACTIVE
  double top_elevation = 0;   // TOP_ELEVATION
  double base_elevation = 0;  // BASE_ELEVATION
};

// The strip-log section (LOG_SECTION; its data panels take the track of
// IDATA_EZSECTION or PDATA_EZSECTION).
struct TLog_Section_Options {
  bool include_striplogs = false;      // INCLUDE_STRIPLOGS
  bool fixed_spacing = false;          // FIXED_SPACING
  double log_spacing = 0;              // LOG_SPACING
  bool include_correlations = false;   // INCLUDE_CORRELATIONS
  // 0 stratigraphic correlations, 1 I-data panels, 2 P-data panels.
  std::int32_t correlation_type = 0;   // CORRELATION_TYPE
  bool edge_to_edge = false;           // EDGE_TO_EDGE
  bool edge_to_edge_fill = false;      // EDGE_TO_EDGE_FILL
  std::int32_t strat_correlation_type = 0;  // STRAT_CORRELATION_TYPE
  bool label_partials = false;         // LABEL_PARTIALS
  font2d partials_font{};              // PARTIALS_FONT, read only with label_partials
  bool upper_surface_filter = false;   // UPPER_SURFACE_FILTER
  std::string upper_surface_name;      // UPPER_SURFACE_NAME
  bool lower_surface_filter = false;   // LOWER_SURFACE_FILTER
  std::string lower_surface_name;      // LOWER_SURFACE_NAME
  bool pinchouts = false;              // STRAT_PREF PINCHOUT
  std::int32_t idata_track = 0;        // IDATA_EZSECTION TRACK, for I-data panels only
  std::int32_t pdata_track = 0;        // PDATA_EZSECTION TRACK, for P-data panels only
};

// What a section or profile page holds beyond the panel annotation, and
// the index map that goes with it (PROFILE_OPTIONS, PROFILE_MAP and the
// content switches of the section commands).
struct TSection_Options {
  // 0 the project's elevations, 1 the drawing's, 2 the manual range below.
  std::int32_t dimension_method = 0;   // PROFILE_OPTIONS DIMENSION_METHOD
  double minimum_elevation = 0;        // PROFILE_OPTIONS MINIMUM_ELEVATION
  double maximum_elevation = 0;        // PROFILE_OPTIONS MAXIMUM_ELEVATION
  std::string left_label, right_label;  // PROFILE_OPTIONS LEFT_LABEL, RIGHT_LABEL
  bool plot_vertical_axes = false;     // PROFILE_OPTIONS PLOT_VERTICAL_AXES
  bool plot_horizontal_axis = false;   // PROFILE_OPTIONS PLOT_HORIZONTAL_AXIS
  // Elevation lines across the page (PROFILE_OPTIONS HORIZONTAL_REFERENCE_LINES_*).
  bool plot_reference_lines = false;   // PLOT_HORIZONTAL_REFERENCE_LINES
  bool reference_lines_automatic = false;
  double reference_lines_interval = 0;
  LType reference_lines_ltype{};
  bool reference_lines_background = false;
  // The index map: on the page (append) or as a page of its own.
  bool append_index_map = false;       // PROFILE_OPTIONS APPEND_INDEX_MAP
  bool separate_index_map = false;     // PROFILE_OPTIONS SEPARATE_INDEX_MAP
  // 0 left, 1 right, 2 above, 3 below; size 1 a quarter, 2 half, 3 full,
  // other the custom percentage (PROFILE_OPTIONS INDEX_MAP_*).
  std::int32_t index_map_position = 0;
  std::int32_t index_map_size = 0;
  double index_map_size_custom = 0;
  double index_map_lateral_gap = 0;    // percent of the page's width
  double index_map_vertical_gap = 0;   // percent of the page's height
  bool index_map_boreholes = false;    // BM_MAP INCLUDE_BOREHOLES
  bool index_map_border = false;       // MAP_BORDER PLOT_BORDER
  // The profile swath: its half-width and how index maps show it.
  double swath_half_width = 0;         // LOG_PROFILE CLIP_DISTANCE
  bool show_profile_swath = false;     // PROFILE_MAP SHOW_PROFILE_SWATH
  std::int32_t swath_fill_type = 0;    // PROFILE_MAP SWATH_FILL_TYPE
  TColor swath_color = 0;              // PROFILE_MAP SWATH_COLOR
  pattern_rec swath_pattern{};         // PROFILE_MAP SWATH_PATTERN
  bool swath_pattern_opaque = false;   // PROFILE_MAP SWATH_PATTERN_OPAQUE
  LType swath_perimeter_ltype{};       // PROFILE_MAP SWATH_PERIMETER_LTYPE
  // Distances of the swath's collars from the traverse (COLLARDIST).
  bool show_collar_offsets = false;    // SHOW
  double collar_tick_height = 0;       // TICK_HEIGHT
  double collar_font_size = 0;         // FONT_SIZE
  std::int32_t collar_decimals = 0;    // DECIMALS
  std::int32_t collar_orientation = 0;  // ORIENTATION
  bool plot_2d_logs = false;           // ADD_2D_LOGS PLOT_LOGS
  bool include_surface = false;        // SURFACE_PROFILE INCLUDE
  // What the builders draw.
  bool all_aquifers = false;           // AQ_UNITS ALL
  std::string aquifer;                 // AQ_UNITS TRACK
  bool new_lith_model = false;         // LITHOMOD CREATE_NEW_MODEL
  std::int32_t strat_smoothing_passes = 0;  // STRAT_PROFILE SMOOTHING_PASSES
  bool interpolate_surfaces = false;   // STRATMOD INTERPOLATE_SURFACES
  bool all_strata_types = false;       // STRATMOD ALL_STRATA_TYPES
  std::string solid_model;             // S_SECTION MODEL_NAME
  TLog_Section_Options log;
  // The title, elevation bars and axes around the page (PROFILE_OPTIONS).
  // Its elevation range is the one above: the engine hands the page the
  // range it uses itself.
  TPerimeter_Annotation_Options annotation;
};

struct TDiagram_Options {
  TDiagram_Page_Options page;
  TSurface_Profile_Options surface_profile;
  TStrat_Surface_Options strata;
  TDiagram_Model_Options models;
  bool hang_logs = false;  // HANG ACTIVATED
  std::string hang_unit;   // HANG HANG_INDEX
  bool plot_3d_logs = false;  // ADD_3D_LOGS PLOT_LOGS
  // The 3D logs' design; read only when plot_3d_logs is on.
  TLog3D_Options logs_3d;
  // The plan-map composer under plans and in index maps.
  TUltra_Map_Options map;
  // Read for sections and profiles only.
  TSection_Options section;
  TSnip_Options snip;
  TLith_Fill lith_fill;     // LITHOFILL
  TBand_Style unit_bands;   // STRAT_PROFILE
  // Bands and contour lines of value models; intervals the confirmation
  // settles on are set here and kept through contours.keep_confirmed.
  TContour_Options contours;
  bool color_legend = false;  // 2D_COLOR_LEGEND ACTIVE
  // Read only when color_legend is on.
  TColor_Legend_Options color_legend_options;
  // The fault segments on the unit surfaces of model scenes (GRIDMAP
  // PLOT_3D_FAULTS).
  std::optional<s3d_grid_fault_options> unit_surface_faults;
  // The pattern legends of the layer kinds on 2D pages (2D_LEGEND_*).
  TPlot_Legends legends_2d;
};
