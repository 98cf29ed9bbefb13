#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"

class TGeoStat;

#include "core/records.h"

class TGrd;

// The interpolation methods by the numbers that menus and scripts store
// (GRIDDING METHOD); 9 is not used.
enum TGridding_Method : std::int32_t {
  gmTriangulation = 1,
  gmInverse_Distance = 2,
  gmTrend_Polynomial = 3,
  gmTrend_Residuals = 4,
  gmKriging = 5,
  gmDirectional_Weighting = 6,
  gmDistance_To_Point = 7,
  gmClosest_Point = 8,
  gmHybrid = 10,
  gmCumulative = 11,
  gmSample_Density = 12,
  gmDip_Direction = 13,
  gmPlane = 14
};

// The variogram matrix diagram's layout: which of the eight fitted models
// it shows, in the order of the fitted variograms (VARIO INCLUDE_...), and
// how many direction cells go on one line (VARIOGRAMS_PER_ROW).
struct TVario_Matrix_Options {
  std::int32_t Variograms_Per_Row = 0;
  std::array<bool, 8> Include{};
};

// Everything a gridding run is told: the method, declustering, the method
// parameters and the post-processing. The command layer reads it from the
// program variables once per command (Read_Gridding_Options in
// modeling_tools/commands); the engine never looks at the settings store for it.
struct TGridding_Options {
  std::int32_t METHOD = 0;
  bool Z_EQUALS_COLOR = false;
  bool DECLUSTER = false;
  std::int32_t DECLUSTER_METHOD = 0, DECLUSTER_RESOLUTION = 0;
  bool DECLUSTER_REPORT = false;
  // SYS NUMBER_PROCESSORS: worker threads, 0 for the machine's count.
  std::int32_t NUMBER_PROCESSORS = 0;
  // GENERAL FAULTED, with FAULT_TABLE and FAULT_MULTIPLIER when it is on:
  // the methods that honour faults load the fault table.
  TFault_Options Faults;
  double INVERSE_EXPONENT = 0;
  std::int32_t INVERSE_POINTS = 0;
  bool SECTOR_SEARCH = false;
  std::int32_t TOTAL_SECTORS = 0, POINTS_PER_SECTOR = 0;
  // The sector search radius: a percentage of the grid's diagonal, or units.
  bool SECTOR_DIST_TYPE = false;
  double SECTOR_PERCENT_RADIUS = 0, SECTOR_UNITS_RADIUS = 0;
  std::int32_t TREND_ORDER = 0, RESIDUALS_ORDER = 0;
  bool ADD_EDGE_POINTS = false, DEFAULT_Z_IS_NULL = false;
  double DEFAULT_Z = 0;
  bool POLYENHANCE = false;
  std::int32_t POLYENHANCE_ORDER = 0;
  bool SMOOTH = false;
  std::int32_t SMOOTHING_FILTER_SIZE = 0, SMOOTHING_PASSES = 0;
  bool SMOOTH_NULL_NODES = false, LOGARITHMIC = false, HIGH_FIDELITY = false, DENSIFY = false;
  std::int32_t DENSIFICATION_PASSES = 0;
  bool SAVE_DENSIFICATION_POINTS = false;
  std::string DENSIFICATION_FILE;
  bool MAX_DISTANCE_FILTER = false;
  double MAX_DISTANCE_CUTOFF = 0;
  bool MAX_DISTANCE_NULL = false;
  double MAX_DISTANCE_REPLACEMENT = 0;
  bool HY_TRIANGULATION = false, HY_INVERSE = false, HY_TREND = false, HY_KRIGING = false, HY_DWEIGHT = false,
       HY_CLOSEST_POINT = false;
  double W_TRIANGULATION = 0, W_INVERSE = 0, W_TREND = 0, W_KRIGING = 0, W_DWEIGHT = 0, W_CLOSEST_POINT = 0;
  // Directional weighting: DWEIGHT_METHOD 1 bidirectional, 2
  // unidirectional, 3 sector table; STRENGTH 1 to 3 are the fixed presets,
  // any other value takes the BIAS (and TOLERANCE).
  std::int32_t DWEIGHT_METHOD = 0;
  bool BIDIRECTIONAL_AUTOMATIC = false, BIDIRECTIONAL_REPORT = false;
  std::int32_t BIDIRECTIONAL_STRENGTH = 0;
  double BIDIRECTIONAL_BIAS = 0, BIDIRECTIONAL_DIRECTION = 0;
  std::int32_t UNIDIRECTIONAL_STRENGTH = 0;
  double UNIDIRECTIONAL_DIRECTION = 0, UNIDIRECTIONAL_BIAS = 0, UNIDIRECTIONAL_TOLERANCE = 0;
  double DWTB_DEFAULT_EXPONENT = 0;
  std::string DWEIGHT_TABLE;
  // Dip-direction gridding (section SD_TO_GRID): the planes used per node.
  bool SD_USE_DISTANCE = false, SD_USE_ALL = false;
  double SD_DISTANCE_CUTOFF = 0;
  std::int32_t SD_MAX_POINTS = 0;
  bool AUTOMATIC_SAMPLING = false;
  double SPOKE_SPACING = 0, SPOKE_TOLERANCE = 0, DISTANCE_INCREMENT = 0, DISTANCE_TOLERANCE = 0, CUTOFF_DISTANCE = 0;
  bool PRE_GRIDDED = false, EDIT_VARIOGRAMS = false, CREATE_VARIOGRAM_REPORT = false, CREATE_VARIOGRAM_MATRIX = false;
  std::int32_t VARIOGRAM_TYPE = 0, NEIGHBORS = 0;
  // Read only when CREATE_VARIOGRAM_MATRIX is on.
  TVario_Matrix_Options VARIOGRAM_MATRIX;
  // How a run that sizes its own lattice chooses it.
  TGrid_Size_Options Grid_Size;
};

// The one entry through which every surface command grids a point set: it
// declusters (optionally), refuses too few points, sizes the lattice from
// the points (optionally, writing the size back into Lattice), then grids
// the values, or for colour data the red, green and blue components apart,
// into Grid with the method and the post-processing (back-transform, high
// fidelity, smoothing, maximum-distance filter). The grid stays in memory
// from the interpolation to the last step; the caller's point set is never
// changed. An unknown method makes no grid and says so. Report_Name is the
// grid's name in the reports the run writes (the kriging report).
bool Grid_Particles(TParticles Particles, const TGridding_Options& Options, blok_type& Lattice, bool Auto_Dimensions,
                    TGrd& Grid, const std::string& Report_Name = "");
// The same, written once to the output grid file at the end.
bool Grid_Particles_To_File(TParticles Particles, const TGridding_Options& Options, blok_type& Lattice,
                            bool Auto_Dimensions, const std::string& Output_File);

// The variogram editor and the variogram matrix diagram that kriging can
// show. Installed by the window layer; until then asking for them raises
// EOvError saying they are not available yet.
using TEdit_Variogram_Model = bool (*)(TGeoStat& geostat, std::int32_t& model_type);
void Set_Edit_Variogram_Model(TEdit_Variogram_Model editor);
using TShow_Variogram_Matrix = void (*)(const TGeoStat& geostat, const TVario_Matrix_Options& layout, double x_min,
                                        double y_min, double x_max, double y_max);
void Set_Show_Variogram_Matrix(TShow_Variogram_Matrix matrix);
// The installed ones, nullptr while none is.
TEdit_Variogram_Model Edit_Variogram_Model_Hook();
TShow_Variogram_Matrix Show_Variogram_Matrix_Hook();

// The post-processing steps, on a grid in memory.
void Smooth_Grid_With_Points(TGrd& grid, std::int32_t Filter_Size, std::int32_t Passes, bool Smooth_Nulls,
                             bool Honor_Points, const TParticles& points);
void High_Fidelity_Filter(TGrd& grid, const TParticles& points);
void Max_Distance_Filter(TGrd& grid, const TParticles& points, double cutoff_percent, bool replace_with_null,
                         double replacement);
