#pragma once

#include <string>

class TGrd;
class TSolid;

// The block-model side of the lattice checks: header copies between block
// models and grids, and the comparisons that refuse, with an itemised
// message, a block model whose lattice differs from another model's or a
// grid's.

// The grid takes the model's XY lattice, its units as both XY and Z units
// and its projection; notes emptied, nodes sized (0.0).
void Copy_Solid_Header_To_Grid(const TSolid& solid, TGrd& grid);
// Lattice, units and projection copied, notes emptied; nothing allocated.
void Copy_Solid_Header(const TSolid& source, TSolid& destination);

// Equal node counts, minima and spacings within 1E-7 on all three axes.
bool Solids_Same_XYZ(const TSolid& solid1, const std::string& name1, const TSolid& solid2, const std::string& name2);
std::string Solid_Mismatch_Message(const TSolid& solid1, const std::string& name1, const TSolid& solid2,
                                   const std::string& name2);
// Equal X and Y node counts; the grid's minima and spacings within 0.001 of
// the model's.
bool Grid_And_Solid_Same_XY(const TGrd& grid, const std::string& grid_name, const TSolid& solid,
                            const std::string& solid_name);
// The message; empty when the lattices agree.
std::string Grid_And_Solid_Mismatch_Message(const TGrd& grid, const std::string& grid_name, const TSolid& solid,
                                            const std::string& solid_name);
// False without a message when a file does not exist, after the loader's
// message when one cannot be loaded.
bool Grid_And_Solid_Files_Same_XY(const std::string& grid_file, const std::string& solid_file);
bool Grid_File_And_Solid_Same_XY(const std::string& grid_file, const TSolid& solid, const std::string& solid_name);
