#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TSolid;

// The lattice of a new block model: the project's fixed dimensions, or the
// data's extent divided by the SOLID_RESOLUTION densities (both horizontal
// spacings made the larger of the two), optionally confirmed by the user in
// the "Solid Model Dimensions" dialog. The XY lattice also becomes the
// program's current grid dimensions, so that surfaces made for the model
// share its columns.

// None when the user cancels the dialog, or (with a message) when the
// dimensions give no lattice to fill; the model is filled with the value.
std::unique_ptr<TSolid> Create_Solid_With_Dimensions(double x_min, double x_max, double y_min, double y_max,
                                                     double z_min, double z_max, double default_value);
// Creates the model and saves it (not when the name is "_donot save");
// false when the dialog was cancelled.
bool Create_Solid_File(const std::string& file_name, double x_min, double x_max, double y_min, double y_max,
                       double z_min, double z_max, double default_value);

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
