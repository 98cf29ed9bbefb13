/*
 * Collects the gridding options from the program variables into one TGridding_Options value, so
 * that the engine works from a snapshot and does not look variables up itself. The values come
 * from several sections, among them GRIDDING, TRIGRID, HYBRID, VARIO and KRIG, and are copied as
 * they stand, without range checks. A variable that is not set yields false, zero or an empty
 * name. The variogram matrix layout has a reader of its own, which the main reader calls only when
 * a matrix is wanted.
 */
#include "modeling_tools/commands/gridding_options_reader.h"

#include "commands/option_reads.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "modeling/grid/commands/grid_size_reader.h"

// Reads the row length and the eight include switches of the matrix. The names stand in the order
// of the Include array, exponential, gaussian, linear and spherical, each with nugget before
// without; index 2, for example, is the gaussian model with nugget.
TVario_Matrix_Options Read_Vario_Matrix_Options() {
  static const char* const include[8] = {"INCLUDE_EXPONENTIAL_WITH_NUGGET", "INCLUDE_EXPONENTIAL_WITHOUT_NUGGET",
                                         "INCLUDE_GAUSSIAN_WITH_NUGGET",    "INCLUDE_GAUSSIAN_WITHOUT_NUGGET",
                                         "INCLUDE_LINEAR_WITH_NUGGET",      "INCLUDE_LINEAR_WITHOUT_NUGGET",
                                         "INCLUDE_SPHERICAL_WITH_NUGGET",   "INCLUDE_SPHERICAL_WITHOUT_NUGGET"};
  TVario_Matrix_Options o;
  o.Variograms_Per_Row = GetVarInt("VARIO", "VARIOGRAMS_PER_ROW", 0);
  // The bound comes from Include while the names come from the table above, so the array must not
  // grow past eight entries without new names; a longer one would read beyond the table.
  for (std::size_t k = 0; k < o.Include.size(); ++k) o.Include[k] = GetVarBool("VARIO", include[k], false);
  return o;
}

// Fills the structure field by field. A field that is read only under a condition keeps the value
// TGridding_Options gives it when the condition is false.
TGridding_Options Read_Gridding_Options() {
  TGridding_Options o;
  o.METHOD = GetVarInt("GRIDDING", "METHOD", 0);
  o.Z_EQUALS_COLOR = GetVarBool("GRIDDING", "Z_EQUALS_COLOR", false);
  o.DECLUSTER = GetVarBool("DECLUSTER_XYZ", "ACTIVE", false);
  o.DECLUSTER_METHOD = GetVarInt("DECLUSTER_XYZ", "METHOD", 0);
  o.DECLUSTER_RESOLUTION = GetVarInt("DECLUSTER_XYZ", "RESOLUTION", 0);
  o.DECLUSTER_REPORT = GetVarBool("DECLUSTER_XYZ", "REPORT", false);
  // Reading the processor setting can raise EOvError. It is caught here so that the rest of the
  // options are still read; other exception types pass through.
  try {
    o.NUMBER_PROCESSORS = option_reads::processors();
  } catch (const EOvError&) {
    o.NUMBER_PROCESSORS = 0;  // no Global INI open: the machine's count
  }
  o.Faults.Faulted = GetVarBool("GENERAL", "FAULTED", false);
  // The fault table and multiplier are read only for a faulted project, so a table name left over
  // in GENERAL does not reach the engine while FAULTED is off.
  if (o.Faults.Faulted) {
    o.Faults.Table = GetVarString("GENERAL", "FAULT_TABLE", "");
    o.Faults.Multiplier = GetVarFloat("GENERAL", "FAULT_MULTIPLIER", 0);
  }
  o.INVERSE_EXPONENT = GetVarFloat("GRIDDING", "INVERSE_EXPONENT", 0);
  o.INVERSE_POINTS = GetVarInt("GRIDDING", "INVERSE_POINTS", 0);
  o.SECTOR_SEARCH = GetVarBool("GRIDDING", "SECTOR_SEARCH", false);
  o.TOTAL_SECTORS = GetVarInt("GRIDDING", "TOTAL_SECTORS", 0);
  o.POINTS_PER_SECTOR = GetVarInt("GRIDDING", "POINTS_PER_SECTOR", 0);
  o.SECTOR_DIST_TYPE = GetVarBool("GRIDDING", "SECTOR_DIST_TYPE", false);
  o.SECTOR_PERCENT_RADIUS = GetVarFloat("GRIDDING", "SECTOR_PERCENT_RADIUS", 0);
  o.SECTOR_UNITS_RADIUS = GetVarFloat("GRIDDING", "SECTOR_UNITS_RADIUS", 0);
  o.TREND_ORDER = GetVarInt("GRIDDING", "TREND_ORDER", 0);
  // The residuals' order has its own section and is independent of the GRIDDING TREND_ORDER above.
  o.RESIDUALS_ORDER = GetVarInt("TREND_RESIDUALS", "ORDER", 0);
  o.ADD_EDGE_POINTS = GetVarBool("TRIGRID", "ADD_EDGE_POINTS", false);
  o.DEFAULT_Z_IS_NULL = GetVarBool("TRIGRID", "DEFAULT_Z_IS_NULL", false);
  o.DEFAULT_Z = GetVarFloat("TRIGRID", "DEFAULT_Z", 0);
  o.POLYENHANCE = GetVarBool("GRIDDING", "POLYENHANCE", false);
  o.POLYENHANCE_ORDER = GetVarInt("GRIDDING", "POLYENHANCE_ORDER", 0);
  o.SMOOTH = GetVarBool("GRIDDING", "SMOOTH", false);
  o.SMOOTHING_FILTER_SIZE = GetVarInt("GRIDDING", "SMOOTHING_FILTER_SIZE", 0);
  o.SMOOTHING_PASSES = GetVarInt("GRIDDING", "SMOOTHING_PASSES", 0);
  o.SMOOTH_NULL_NODES = GetVarBool("GRIDDING", "SMOOTH_NULL_NODES", false);
  o.LOGARITHMIC = GetVarBool("GRIDDING", "LOGARITHMIC", false);
  o.HIGH_FIDELITY = GetVarBool("GRIDDING", "HIGH_FIDELITY", false);
  o.DENSIFY = GetVarBool("GRIDDING", "DENSIFY", false);
  o.DENSIFICATION_PASSES = GetVarInt("GRIDDING", "DENSIFICATION_PASSES", 0);
  o.SAVE_DENSIFICATION_POINTS = GetVarBool("GRIDDING", "SAVE_DENSIFICATION_POINTS", false);
  // Read as a file name through GetVarFileName, unlike the table names, which are plain strings
  // from GetVarString.
  o.DENSIFICATION_FILE = GetVarFileName("GRIDDING", "DENSIFICATION_FILE", "");
  o.MAX_DISTANCE_FILTER = GetVarBool("GRIDDING", "MAX_DISTANCE_FILTER", false);
  o.MAX_DISTANCE_CUTOFF = GetVarFloat("GRIDDING", "MAX_DISTANCE_CUTOFF", 0);
  o.MAX_DISTANCE_NULL = GetVarBool("GRIDDING", "MAX_DISTANCE_NULL", false);
  o.MAX_DISTANCE_REPLACEMENT = GetVarFloat("GRIDDING", "MAX_DISTANCE_REPLACEMENT", 0);
  // The hybrid method's switches and, further down, its weights are read independently: a weight
  // is copied even when its method is off, and nothing here makes the weights add up to one.
  o.HY_TRIANGULATION = GetVarBool("HYBRID", "TRIANGULATION", false);
  o.HY_INVERSE = GetVarBool("HYBRID", "INVERSE", false);
  o.HY_TREND = GetVarBool("HYBRID", "TREND", false);
  o.HY_KRIGING = GetVarBool("HYBRID", "KRIGING", false);
  o.HY_DWEIGHT = GetVarBool("HYBRID", "DWEIGHT", false);
  o.HY_CLOSEST_POINT = GetVarBool("HYBRID", "CLOSEST_POINT", false);
  o.W_TRIANGULATION = GetVarFloat("HYBRID", "TRIANGULATION_WEIGHT", 0);
  o.W_INVERSE = GetVarFloat("HYBRID", "INVERSE_WEIGHT", 0);
  o.W_TREND = GetVarFloat("HYBRID", "TREND_WEIGHT", 0);
  o.W_KRIGING = GetVarFloat("HYBRID", "KRIGING_WEIGHT", 0);
  o.W_DWEIGHT = GetVarFloat("HYBRID", "DWEIGHT_WEIGHT", 0);
  o.W_CLOSEST_POINT = GetVarFloat("HYBRID", "CLOSEST_POINT_WEIGHT", 0);
  o.DWEIGHT_METHOD = GetVarInt("GRIDDING", "DWEIGHT_METHOD", 0);
  o.BIDIRECTIONAL_AUTOMATIC = GetVarBool("GRIDDING", "BIDIRECTIONAL_AUTOMATIC", false);
  o.BIDIRECTIONAL_REPORT = GetVarBool("GRIDDING", "BIDIRECTIONAL_REPORT", false);
  o.BIDIRECTIONAL_STRENGTH = GetVarInt("GRIDDING", "BIDIRECTIONAL_STRENGTH", 0);
  o.BIDIRECTIONAL_BIAS = GetVarFloat("GRIDDING", "BIDIRECTIONAL_BIAS", 0);
  o.BIDIRECTIONAL_DIRECTION = GetVarFloat("GRIDDING", "BIDIRECTIONAL_DIRECTION", 0);
  o.UNIDIRECTIONAL_STRENGTH = GetVarInt("GRIDDING", "UNIDIRECTIONAL_STRENGTH", 0);
  o.UNIDIRECTIONAL_DIRECTION = GetVarFloat("GRIDDING", "UNIDIRECTIONAL_DIRECTION", 0);
  o.UNIDIRECTIONAL_BIAS = GetVarFloat("GRIDDING", "UNIDIRECTIONAL_BIAS", 0);
  o.UNIDIRECTIONAL_TOLERANCE = GetVarFloat("GRIDDING", "UNIDIRECTIONAL_TOLERANCE", 0);
  o.DWTB_DEFAULT_EXPONENT = GetVarFloat("GRIDDING", "DWTB_DEFAULT_EXPONENT", 0);
  // A datasheet-style table name, kept as text; the table itself is not opened here.
  o.DWEIGHT_TABLE = GetVarString("GRIDDING", "DWEIGHT_TABLE", "");
  o.SD_USE_DISTANCE = GetVarBool("SD_TO_GRID", "USE_DISTANCE", false);
  o.SD_USE_ALL = GetVarBool("SD_TO_GRID", "USE_ALL", false);
  o.SD_DISTANCE_CUTOFF = GetVarFloat("SD_TO_GRID", "DISTANCE_CUTOFF", 0);
  o.SD_MAX_POINTS = GetVarInt("SD_TO_GRID", "MAX_POINTS", 0);
  o.AUTOMATIC_SAMPLING = GetVarBool("VARIO", "AUTOMATIC_SAMPLING", false);
  o.SPOKE_SPACING = GetVarFloat("VARIO", "SPOKE_SPACING", 0);
  o.SPOKE_TOLERANCE = GetVarFloat("VARIO", "SPOKE_TOLERANCE", 0);
  o.DISTANCE_INCREMENT = GetVarFloat("VARIO", "DISTANCE_INCREMENT", 0);
  o.DISTANCE_TOLERANCE = GetVarFloat("VARIO", "DISTANCE_TOLERANCE", 0);
  o.CUTOFF_DISTANCE = GetVarFloat("VARIO", "CUTOFF_DISTANCE", 0);
  o.PRE_GRIDDED = GetVarBool("VARIO", "PRE_GRIDDED", false);
  o.EDIT_VARIOGRAMS = GetVarBool("VARIO", "EDIT_VARIOGRAMS", false);
  o.CREATE_VARIOGRAM_REPORT = GetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", false);
  o.CREATE_VARIOGRAM_MATRIX = GetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false);
  // The layout is needed only when the matrix is drawn. Other callers can use the same reader
  // without going through the full set of gridding options.
  if (o.CREATE_VARIOGRAM_MATRIX) o.VARIOGRAM_MATRIX = Read_Vario_Matrix_Options();
  o.VARIOGRAM_TYPE = GetVarInt("KRIG", "VARIOGRAM_TYPE", 0);
  o.NEIGHBORS = GetVarInt("KRIG", "NEIGHBORS", 0);
  // The grid dimensions come from the reader that GRID_INIT also uses, so both interpret the size
  // variables alike.
  o.Grid_Size = Read_Grid_Size_Options();
  return o;
}
