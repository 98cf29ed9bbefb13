#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSolid;

// The choice of one horizontal layer (orientation 1), one slice at constant
// y (2) or at constant x (3) of a block model: by list in a small modal
// dialog, or in batch mode without the dialog from the options' orientation
// and coordinate.

// MODEL_SLICE: whether a script run asks by the dialog too, and the axis
// and coordinate of the slice a script run takes without it.
struct TModel_Slice_Options {
  bool display_dialog = false;
  std::int32_t orientation = 1;
  double coordinate = 0;
};

// The dialog: true when the user chose with OK, the chosen index in
// slice_number; the window module installs it.
using TPick_Slice_Dialog =
    std::function<bool(const TSolid& model, std::int32_t orientation, std::int32_t& slice_number)>;
void Set_Pick_Slice_Dialog(TPick_Slice_Dialog dialog);

// True when a slice number was chosen or computed. A script run that asks
// for the dialog is told that the dialog needs the program's window.
// In batch mode the options' orientation decides the axis, not the caller's.
bool Pick_Model_Slice(const TSolid* model, std::int32_t orientation, const TModel_Slice_Options& options,
                      std::int32_t& slice_number);

// The dialog's list: "Layer #n (Z=...)" from the top level down, or
// "Slice #n (Y=...)" / "Slice #n (X=...)" from the first.
std::vector<std::string> Slice_List_Items(const TSolid& model, std::int32_t orientation);
// The slice number of a list item (layers run top down).
std::int32_t Slice_Number_Of_Item(const TSolid& model, std::int32_t orientation, std::int32_t item);
