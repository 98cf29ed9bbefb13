#pragma once

#include <cstdint>
#include <string>

// Carries a block model over to the project's current dimensions: the output
// takes the project's origin, spacings and node counts, every node null until
// estimated from the input model. With outside_null, output nodes outside
// the input's extent (widened by half a spacing; for the nearest node, its
// minimum to maximum) stay null. False, writing nothing, when the input
// cannot be loaded or the project dimensions cannot be had.

// Inverse square-root-distance mean of the nearest non-null input node in
// each of four 90-degree sectors around the output node.
bool Resample_Solid_By_Sectors(bool outside_null, const std::string& input_file, const std::string& output_file);
// Inverse-distance-squared mean of the non-null nodes among the filter_size
// nearest input nodes (each input column offering at most about the square
// root of that many).
bool Resample_Solid_By_Octree(bool outside_null, const std::string& input_file, const std::string& output_file,
                              std::int32_t filter_size);
// The value of the input node nearest on each axis (clamped to the input).
bool Resample_Solid_Nearest_Node(bool outside_null, const std::string& input_file, const std::string& output_file);
