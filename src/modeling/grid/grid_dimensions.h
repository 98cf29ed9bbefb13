#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

struct TParticles;

// The lattice of the grid being made: set here (or by block-model sizing)
// and read by the gridding methods.
extern blok_type Grid_Dimensions;

// How the lattice of a new grid is chosen (section GRIDSIZE, and the
// project's PROJECT HARDWIRE_DIMENSIONS and CONFIRM_DIMENSIONS), as the
// commands read them.
struct TGrid_Size_Options {
  double Ave_Min_Distance_Scaler = 0;  // AVE_MIN_DISTANCE_SCALER
  std::int32_t Node_Density = 0;       // NODE_DENSITY
  bool Confirm_Dimensions = false;     // PROJECT CONFIRM_DIMENSIONS
  // DIMENSIONING_METHOD: 2 the node density over the points' extent, 3 over
  // the last grid's extent, else the points' mean nearest distance scaled.
  std::int32_t Dimensioning_Method = 0;
  bool Hardwire_Dimensions = false;  // PROJECT HARDWIRE_DIMENSIONS: the project's lattice
};

// Chooses extents, spacing and node counts as Size says (or takes the
// project dimensions), lets the user confirm them in the "Grid Dimensions"
// dialog when Size asks to, sets Grid_Dimensions and writes its extents back
// into the four arguments. False when the user cancels the dialog, or (with a
// message) when the options give no usable spacing or the dimensions taken as
// they are (the project's, or typed into the dialog) give no lattice to fill.
bool Determine_Grid_Dimensions(const TGrid_Size_Options& Size, const TParticles& Points, double& X_Min, double& X_Max,
                               double& Y_Min, double& Y_Max);
bool Grid_Dimensions_From_Particles(const TGrid_Size_Options& Size, const TParticles& Points);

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
