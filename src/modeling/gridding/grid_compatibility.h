#pragma once

#include <string>

class TGrd;

// Copies of a grid's lattice header and the comparison that refuses two
// grids on different XY lattices with an itemised message.

// Copies the lattice, units and projection, empties the notes and sizes the
// node array (new nodes 0.0). Fault segments, the fault multiplier and the
// value range stay as the destination had them.
void Copy_Grid_Header(const TGrd& source, TGrd& destination);
// Equal node counts and minima and spacings within 1E-7; otherwise shows the
// mismatch message (file names without their folders) and returns false.
bool Grids_Same_XY(const TGrd& grid1, const std::string& name1, const TGrd& grid2, const std::string& name2);
// False without a message when a file does not exist; false after the
// loader's message when one cannot be loaded.
bool Grid_Files_Same_XY(const std::string& file1, const std::string& file2);
// The squared distance within which a point counts as lying on a node of a
// lattice with these spacings: 1E-7, scaled down with the cell below a unit
// cell, so that on a lattice in degrees (cells of 1E-4 and less) a node's
// neighbours are not all taken for the node itself.
double Node_Coincidence_Squared(double x_spacing, double y_spacing);
// The mismatch message itself; empty when the lattices agree.
std::string Grid_Mismatch_Message(const TGrd& grid1, const std::string& name1, const TGrd& grid2,
                                  const std::string& name2);
