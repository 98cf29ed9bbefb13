#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/records.h"

class TSolid;

// The voxel editor's fills of picked points: every voxel the point, the
// segment, the triangle or the tetrahedra of the picks reach gets the value.
// A voxel is reached through its nearest voxel centre (each index rounded
// and clamped to the model).

// One point sets its nearest voxel.
void Fill_Voxel_Point(TSolid& solid, const xyz_type& p, float value);
// Positions every thousandth of the model's diagonal along the segment from
// a to b (a model without a diagonal: a alone) set their nearest voxels.
void Fill_Voxel_Line(TSolid& solid, const xyz_type& a, const xyz_type& b, float value);
// The triangle halved at its edges' midpoints until each part's area is at
// most half the square of the smaller of the x and z spacings; each part
// sets the voxel nearest to its centroid (without a positive threshold, the
// triangle's own centroid alone).
void Fill_Voxel_Triangle(TSolid& solid, const xyz_type& a, const xyz_type& b, const xyz_type& c, float value);
// Every combination of four picks in turn, as a tetrahedron: the voxels of
// the picks' index box whose centre lies inside it and that no earlier one
// of this fill has set; a flat tetrahedron fills the six triangles of its
// centroid and edges. `progress` hears the combinations done and their count.
// A cancel the user asks for (Zardoz_Cancelled) is seen after every
// combination and every x slab of the box: it raises EZardozAbort and leaves
// the model as it was before the fill.
void Fill_Voxel_Tetrahedra(TSolid& solid, const std::vector<xyz_type>& picks, float value,
                           const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});
// The fill that the number of picks asks for (none for no picks).
void Fill_Voxel_Picks(TSolid& solid, const std::vector<xyz_type>& picks, float value,
                      const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});
