#pragma once

#include <cstdint>
#include <string>

// Operations that treat a block model column by column (the voxels of one x,
// y position, bottom to top): filters of a Boolean ore model by the
// thickness of its ore and waste intervals, a stripping filter, and the
// reduction of every column to one grid node. In a Boolean ore model a value
// above 0.1 is ore, one between -0.1 and 0.1 waste, and -1 (or null) air.
// Output grids take the model's XY lattice, units and projection. A model or
// grid that cannot be loaded has been reported by its loader; the operation
// then returns false and writes nothing.

// Kind 1: a column whose waste / ore thickness exceeds the cutoff loses its
// ore; 2: an ore interval whose waste cap directly above it is too thick
// relative to it; 3: likewise with all waste above it; 4: ore intervals
// thinner than the cutoff; 5: columns with less ore than the cutoff; 6: waste
// intervals thinner than the cutoff become ore. With a surface grid the
// voxels above it count as air (waste thickness) and end as 0. False when the
// surface grid cannot be loaded or lies on another XY lattice.
bool Solid_Ore_Filter(const std::string& input, const std::string& output, std::int32_t kind,
                      const std::string& surface_grid, bool use_surface_grid, double cutoff);
// From the top of each column down, non-null voxels outside the window
// (below the low value, above the high value) become null until the first
// voxel inside it.
bool Solid_Stripping_Filter(const std::string& input, const std::string& output, bool low_filter, double low_value,
                            bool high_filter, double high_value);
// Each node: the column's sum times the z spacing; null when the column
// holds a null voxel.
bool Solid_Column_Sum_To_Grid(const std::string& input_model, const std::string& output_grid);
// Each node: the thickness of the non-ore levels at or below the surface and
// above the deepest ore voxel (0 for a column without ore). False when the
// surface grid lies on another XY lattice than the model.
bool Solid_To_Overburden_Grid(const std::string& surface_grid, const std::string& input_model,
                              const std::string& output_grid);
// Each node: a statistic of the column's non-null voxels between the
// surfaces (1 max, 2 min, 3 mean, 4 sum, 5/6 top/bottom elevation of the
// maximum, 7/8 of the minimum, 9 thickness-weighted mean, 10
// thickness-weighted harmonic mean; other types 0); null when no voxel counts.
// False when a constraining grid lies on another XY lattice than the model.
bool Solid_To_Grid_Between_Surfaces(const std::string& input_model, const std::string& output_grid,
                                    bool upper_constraint, std::int32_t conversion_type, const std::string& lower_grid,
                                    bool lower_constraint, const std::string& upper_grid);
// Each node: the sum of grade times z spacing over non-null voxels at or
// above the minimum grade; 0 when that is below the minimum grade-thickness.
bool Solid_To_Grade_Thickness_Grid(const std::string& input_model, const std::string& output_grid,
                                   double minimum_grade_thickness, double minimum_grade);
