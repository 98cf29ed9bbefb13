#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TSolid;

// The lattice of a new block model: the project's fixed dimensions, or the
// data's extent divided by the node densities (both horizontal spacings made
// the larger of the two), optionally confirmed by the user in the "Solid
// Model Dimensions" dialog. The XY lattice also becomes the program's
// current grid dimensions, so that surfaces made for the model share its
// columns.

// The user's sizing choices, as the commands read them.
struct TSolid_Size_Options {
  bool Hardwire_Dimensions = false;  // PROJECT HARDWIRE_DIMENSIONS: the project's lattice
  // SOLID_RESOLUTION HORIZONTAL_DENSITY and VERTICAL_DENSITY: nodes across
  // the extent (two at least); not read when the lattice is the project's.
  std::int32_t Horizontal_Density = 0, Vertical_Density = 0;
  bool Confirm_Dimensions = false;  // PROJECT CONFIRM_DIMENSIONS
};

// None when the user cancels the dialog, or (with a message) when the
// dimensions give no lattice to fill; the model is filled with the value.
std::unique_ptr<TSolid> Create_Solid_With_Dimensions(const TSolid_Size_Options& size, double x_min, double x_max,
                                                     double y_min, double y_max, double z_min, double z_max,
                                                     double default_value);
// Creates the model and saves it (not when the name is "_donot save");
// false when the dialog was cancelled.
bool Create_Solid_File(const TSolid_Size_Options& size, const std::string& file_name, double x_min, double x_max,
                       double y_min, double y_max, double z_min, double z_max, double default_value);

// The nine editable values of the dialog as texts (user's number format).
struct TSolid_Size_Texts {
  std::string Xmin, Xmax, Xspacing, Ymin, Ymax, Yspacing, Zmin, Zmax, Zspacing;
};
// Its display fields: node counts with thousands separators, or "Error".
struct TSolid_Size_Nodes {
  std::string Xnodes, Ynodes, Znodes, TotalNodes;
};
TSolid_Size_Nodes Solid_Size_Node_Texts(const TSolid_Size_Texts& texts);

// Shows the dialog modally on the texts; true on OK with the edited texts.
// Installed by the window layer; without one the dimensions are taken as
// they are, as OK would.
using TSolid_Size_Dialog = bool (*)(TSolid_Size_Texts& texts);
void Set_Solid_Size_Dialog(TSolid_Size_Dialog dialog);
