#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/gridding/gridding_dispatcher.h"

class TGrd;
class TOVMemoryStream;
struct TParticles;

// The interpolation methods that run on the calling thread. Each fills the
// grid (whose lattice the caller has set) from the points' X3, Y3 and Z3 (the
// structural methods also Azi1 and Dip1) and saves it to the output file,
// or with an empty name keeps it in memory only. Methods that honour faults
// load the fault segments first when the fault options say the project is
// faulted and return false, writing nothing, when that fails.

// From a triangle stream of 72-byte records (record 0 is not a triangle).
// Outside the network the nodes keep the default value, or with
// fill_outside get the inverse-distance-squared mean of the vertices. A
// cancel stops the method at once; nothing is written then. The nodes are
// filled on `processors` threads (as Gridding_Processor_Count reads it).
bool triangulation_grid(TGrd& grid, TOVMemoryStream& triangles, const std::string& output_file, double default_value,
                        bool fill_outside, const TFault_Options& faults, std::int32_t processors = 1);
// DWEIGHT_METHOD: 1 bidirectional, 2 unidirectional, 3 sector table.
bool directional_weighting(TGrd& grid, const TParticles& points, const std::string& output_file,
                           const TGridding_Options& options);
void distance_to_point(TGrd& grid, const TParticles& points, const std::string& output_file,
                       const TFault_Options& faults);
bool closest_point(TGrd& grid, const TParticles& points, const std::string& output_file, const TFault_Options& faults);
// Point counts per cell, or the sum of their values when weighted.
void frequency_gridding(TGrd& grid, const TParticles& points, const std::string& output_file, bool weighted);
// The SD_ options choose the planes used per node.
bool dip_dir_gridding(TGrd& grid, const TParticles& points, const std::string& output_file,
                      const TGridding_Options& options);
// Fills every null node from the nearest defined node (index distance) on
// its side of the faults; filled nodes are not used as sources in the same call.
void Infill(TGrd& grid);
// Over the project dimensions; nullptr (after "No Data Found!") for no points.
std::unique_ptr<TGrd> Grid_From_Strike_And_Dip(const TParticles& points, bool use_all, std::int32_t maximum_planes,
                                               double cutoff, bool use_cutoff);

// The weighting kernels, exposed for the checks.
// Bidirectional: the squared distance multiplies by e^(4 b delta / 90 - 2).
double Bidirectional_Factor(double strength, double direction, double azimuth);
// Unidirectional: whether the azimuth lies in the bias window(s) of the direction.
bool Unidirectional_Window(double direction, double tolerance, double azimuth);

// Sets the lattice of a fresh grid (maxima from the node counts).
void Set_Grid_Lattice(TGrd& grid, double X_Min, double Y_Min, std::int32_t X_Nodes, std::int32_t Y_Nodes,
                      double x_spacing, double y_spacing);
