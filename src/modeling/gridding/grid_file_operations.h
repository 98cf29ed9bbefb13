#pragma once

#include <array>
#include <cstdint>
#include <string>

class TGrd;
struct TGrid_Statistics;

// File-to-file grid operations: each loads its input grid file(s), computes
// every node, saves the output (which may be the input's name) and returns
// true. An input that cannot be loaded gives false after the loader's own
// message, and nothing is written. The output takes the input's lattice,
// units and projection (Copy_Grid_Header); null nodes stay null unless an
// entry says otherwise.

// A grid over the project's output dimensions with every node set to the
// value; units and projection from the project.
void Project_Grid(TGrd& grid, double value);
// Loads the file into this (fresh) grid, maps its defined nodes onto the new
// range (TGrd::Normalize) and saves; the result is Normalize's.
bool normalize(TGrd& grid, const std::string& input, const std::string& output, double new_minimum, double new_maximum);
// z = (v - mean) / standard deviation per defined node; optionally absolute,
// and below the threshold set to 0.
bool standardize(TGrd& grid, const std::string& input, const std::string& output, double background_threshold,
                 bool background_to_zero, bool absolute_values);
// The same on a grid in memory, with the statistics of its defined nodes.
void Standardize_Grid_Nodes(TGrd& grid, const TGrid_Statistics& statistics, double background_threshold,
                            bool background_to_zero, bool absolute_values);
// Every defined node to the nearest multiple of the interval (halves to
// even). An interval of 0 leaves the nodes as they are.
bool Round_Grid_File(const std::string& input, const std::string& output, double interval);
// Onto the project dimensions: per output node the nearest defined input
// node in each of the sectors, weighted by inverse squared distance.
// Sectors are held to 1 .. 360.
bool Resample_Grid_Sectored(const std::string& input, const std::string& output, std::int32_t sectors);
// Onto the project dimensions from the nearest input nodes.
bool Resample_Grid_Quadtree(const std::string& input, const std::string& output, std::int32_t points,
                            double outside_value, bool interpolate_outside);
// The positive node values summed into four classes by the distance grid's
// node at the same indexes (a null distance is unclassified); false when a
// grid does not load or the two lattices differ; nothing is saved.
bool Grid_Distance_Qualification(const std::string& value_grid, const std::string& distance_grid, double cutoff1,
                                 double cutoff2, double cutoff3, double& sum1, double& sum2, double& sum3,
                                 double& sum4);
bool Grid_File_Statistics(const std::string& file, TGrid_Statistics& statistics);
// Smooth_Grid_Nodes (grid_smoothing.h) on up to `threads` threads. One pass
// of a file laid out as saved is read a band of columns at a time as the
// output is written (Stream_Smoothed_Grid_File); the file is the same.
bool Smooth_Grid_File(const std::string& input, const std::string& output, std::int32_t filter_size,
                      std::int32_t passes, std::int32_t threads = 1);
// Operation 1: inner value inside the polygon; 2: outer value outside; 3:
// the inner grid's node inside; 4: the outer grid's node outside. Inside is
// the polygon stream's test, as for block models; a polygon of fewer than
// three vertices has no inside. A polygon table that cannot be read raises
// EOvError before anything is written; an inner or outer grid on another
// lattice than the input gives false.
bool Clip_Grid_By_Polygon(const std::string& input, const std::string& output, const std::string& polygon_table,
                          const std::string& outer_grid, const std::string& inner_grid, double outer_replacement,
                          double inner_replacement, std::int32_t operation);
bool Grid_Absolute_Value(const std::string& input, const std::string& output);
// Operation 5 is the polynomial a + b v + c v^2 + d v^3 + e v^4 of the node
// value v, with the coefficients a..e in `polynomial`.
bool Grid_Constant_Math(std::int32_t operation, const std::string& input, const std::string& output, double constant,
                        const std::array<double, 5>& polynomial = {});
// Every defined node becomes node x cell area x factor (mass per cell from
// a thickness); nulls stay as they are.
bool Grid_Density_Conversion(const std::string& input, const std::string& output, double density_factor);
void Grid_Density_Nodes(TGrd& grid, double density_factor);
// A node null in either grid: null_rule 0 makes it null and 1 makes it
// null_replacement; 2, 3 and 4 compute with 0, 1 or null_replacement in
// place of the null (a node null in both grids stays null).
bool Grid_Grid_Math(std::int32_t operation, const std::string& grid_a, const std::string& grid_b,
                    std::int32_t null_rule, const std::string& grid_c, double null_replacement = 0);
bool Grid_Range_Filter(const std::string& input, const std::string& output, bool low_pass, double low_threshold,
                       double low_replacement, bool high_pass, double high_threshold, double high_replacement);
bool Grid_Boolean_Filter(const std::string& input, const std::string& output, double minimum, double maximum,
                         double true_value, double false_value);
// The range of the defined nodes, read on up to `threads` threads. The name
// becomes empty (and the range stays) when the file cannot be loaded.
void Scan_Grid_Z_Range(const std::string& file, double& minimum, double& maximum, std::string& name,
                       std::int32_t threads = 1);
// Loads the grid file into `grid` and gives the same range and name as
// Scan_Grid_Z_Range, the range from the nodes loaded, found on up to
// `threads` threads: a command that would scan a grid and then load it
// reads and decodes the file once instead of twice.
void Load_Grid_Z_Range(const std::string& file, TGrd& grid, double& minimum, double& maximum, std::string& name,
                       std::int32_t threads = 1);

// The node arithmetic of the two math operations, for one node.
double Grid_Constant_Math_Value(std::int32_t operation, double v, double c, const double* polynomial);
double Grid_Grid_Math_Value(std::int32_t operation, double a, double b);
