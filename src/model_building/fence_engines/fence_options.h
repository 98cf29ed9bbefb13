#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "coords/units.h"
#include "model_building/diagram_engine/diagram_options.h"
#include "scene3d_output/writer/s3d_object.h"

// The ground line of a grid along each panel, as tubes, with the panel's
// sides and base (SURFACE_FENCE). Radii are percent of the scene's size.
struct TSurface_Fence_Options {
  bool include = false;         // INCLUDE, over the panels of other fences
  std::string grid_name;        // GRID_NAME
  TColor color = 0;             // COLOR
  double radius = 0;            // RADIUS
  std::int32_t smoothing = 0;   // SMOOTHING
  bool plot_sides = false;      // PLOT_SIDES
  TColor side_color = 0;        // SIDE_COLOR
  double side_radius = 0;       // SIDE_RADIUS
  bool plot_base = false;       // PLOT_BASE
  TColor base_color = 0;        // BASE_COLOR
  double base_radius = 0;       // BASE_RADIUS
  bool base_automatic = false;  // BASE_AUTOMATIC: the project's lowest elevation
  double base_elevation = 0;    // BASE_ELEVATION
};

// What a fence diagram takes beyond the diagram options.
struct TFence_Options {
  TSurface_Fence_Options surface;
  TSnip_Options snip;                     // SNIP
  std::int32_t strat_smoothing = 0;       // STRAT_FENCE SMOOTHING
  std::int32_t grid_list_smoothing = 0;   // GRIDS_TO_FENCE SMOOTHING
  TGrid_List_Columns grid_list_columns;   // GRIDS_TO_STRAT, read for the fence of listed grids only
  bool interpolate_surfaces = false;      // STRATMOD INTERPOLATE_SURFACES
  bool all_strata_types = false;          // STRATMOD ALL_STRATA_TYPES
  bool pinchout = false;                  // STRAT_PREF PINCHOUT
  bool all_aquifers = false;              // AQ_UNITS ALL
  std::string aquifer;                    // AQ_UNITS TRACK
  std::string solid_model;                // SOLID_FENCE MODEL_NAME
  // Colour-model fences drawn only near one colour (COLOR_FILTER).
  bool color_filter = false;              // RANGE_FILTER
  TColor filter_color = 0;                // DESIRED_COLOR
  std::int32_t filter_tolerance = 0;      // TOLERANCE, rounded
  bool new_lith_model = false;            // LITHOMOD CREATE_NEW_MODEL
  bool lith_volumetrics = false;          // LITHOMOD INCLUDE_VOLUMETRICS
  bool zero_volume_lithologies = false;   // LITHOMOD INCLUDE_ZERO_VOLUME_LITHOLOGIES
  TOV_Units density_units{};              // LITH_TABLE DENSITY_UNITS, read with the volumetrics
  // The panels' outline (FENCE_OPTIONS OUTLINE_STYLE), when PLOT_OUTLINE is on.
  std::optional<LType> outline;
  // The legend of a block-model fence.
  s3d_model_legend_options model_legend;
  // Block-model panels' colours (the 3D colour fill), the legend of the
  // data-model fences (IDATA_LEGEND) and the pattern legends of the layer
  // kinds.
  s3d_colour_args colours;
  s3d_value_legend_options data_legend;
  s3d_pattern_legends pattern_legends;
};

// The stratigraphy of the fence panels as a shapefile of 3D polygons.
struct TESRI_Fence_Options {
  // Rings along the unit grids (STRAT_EFENCE).
  std::int32_t smoothing = 0;          // SMOOTHING passes
  std::string grid_polygon_file;       // ESRI_FILE
  bool interpolate_surfaces = false;   // STRATMOD INTERPOLATE_SURFACES
  bool all_strata_types = false;       // STRATMOD ALL_STRATA_TYPES
  // Polygons joining the contacts of the end boreholes (STRAT_EXFENCE).
  std::string contact_polygon_file;    // ESRI_FILE
  bool infer_partial_contacts = false;  // STRAT_PREF INFER_PARTIAL_CONTACTS
};
