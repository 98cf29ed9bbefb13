#pragma once

#include <string>

#include "core/records.h"

struct TParticles;

// The lattice of the grid being made: set here (or by block-model sizing)
// and read by the gridding methods.
extern blok_type Grid_Dimensions;

// Chooses extents, spacing and node counts from the GRIDSIZE and PROJECT
// options (or takes the project dimensions), lets the user confirm them in
// the "Grid Dimensions" dialog when PROJECT CONFIRM_DIMENSIONS is set, sets
// Grid_Dimensions and writes its extents back into the four arguments.
// False when the user cancels the dialog, or (with a message) when the
// options give no usable spacing or the dimensions taken as they are (the
// project's, or typed into the dialog) give no lattice to fill.
bool Determine_Grid_Dimensions(const TParticles& Points, double& X_Min, double& X_Max, double& Y_Min, double& Y_Max);
bool Grid_Dimensions_From_Particles(const TParticles& Points);

// The six values of the "Grid Dimensions" dialog, as texts.
struct TGrid_Size_Texts {
  std::string Xmin, Xspacing, Xmax, Ymin, Yspacing, Ymax;
};
// The dialog's node labels from its six edits: X and Y node counts with
// thousands separators and their product.
struct TGrid_Size_Nodes {
  std::string Xnodes, Ynodes, TotalNodes;
};
TGrid_Size_Nodes Grid_Size_Node_Texts(const TGrid_Size_Texts& texts);

// Shows the dialog modally on the texts; true on OK with the edited texts.
// Installed by the window layer; without one the dimensions are taken as
// they are, as the default button would.
using TGrid_Size_Dialog = bool (*)(TGrid_Size_Texts& texts);
void Set_Grid_Size_Dialog(TGrid_Size_Dialog dialog);
// The installed dialog on the texts; true on OK (always true, the texts
// unchanged, while none is installed).
bool Confirm_Grid_Size(TGrid_Size_Texts& texts);
