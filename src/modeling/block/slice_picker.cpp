#include "modeling/block/slice_picker.h"

#include <cmath>

#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"

namespace {

TPick_Slice_Dialog& dialog_hook() {
  static TPick_Slice_Dialog hook;
  return hook;
}

std::int32_t nearest_clamped(double ratio, std::int32_t count) {
  const double rounded = std::nearbyint(ratio);
  if (!(rounded >= 0)) return 0;
  if (rounded > count - 1) return count > 0 ? count - 1 : 0;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

void Set_Pick_Slice_Dialog(TPick_Slice_Dialog dialog) { dialog_hook() = std::move(dialog); }

namespace {
[[maybe_unused]] const bool pick_slice_slot =
    Register_Window_Slot("Pick_Slice_Dialog", [] { return static_cast<bool>(dialog_hook()); });
}  // namespace

bool Pick_Model_Slice(const TSolid* model, std::int32_t orientation, const TModel_Slice_Options& options,
                      std::int32_t& slice_number) {
  if (!Zardoz_Get_Batch_Mode() || options.display_dialog) {
    if (!dialog_hook()) {
      Zardoz_Error(Zardoz_Get_Batch_Mode()
                       ? "Picking the slice in its dialog (MODEL_SLICE DISPLAY_DIALOG) needs the program's window; "
                         "a script run takes the slice from MODEL_SLICE ORIENTATION and COORDINATE instead."
                       : "The slice picker is not available yet in this build.");
      return false;
    }
    if (!model) return false;
    return dialog_hook()(*model, orientation, slice_number);
  }
  if (!model) return false;
  const std::int32_t axis = options.orientation;
  const double coordinate = options.coordinate;
  if (axis == 1) slice_number = nearest_clamped((coordinate - model->z_min) / model->z_spacing, model->Z_Nodes);
  if (axis == 2) slice_number = nearest_clamped((coordinate - model->y_min) / model->y_spacing, model->Y_Nodes);
  if (axis == 3) slice_number = nearest_clamped((coordinate - model->x_min) / model->x_spacing, model->X_Nodes);
  return true;
}

std::vector<std::string> Slice_List_Items(const TSolid& model, std::int32_t orientation) {
  std::vector<std::string> items;
  const auto item = [](const char* kind, std::int32_t n, const char* axis, int decimals, double at) {
    return std::string(kind) + Real_To_Text(0, n) + " (" + axis + "=" + Real_To_Text(decimals, at) + ")";
  };
  if (orientation == 1) {
    const int d = Decimals_For_Range(0, model.z_spacing);
    for (std::int32_t n = model.Z_Nodes - 1; n >= 0; --n)
      items.push_back(item("Layer #", n, "Z", d, model.z_min + n * model.z_spacing));
  } else if (orientation == 2) {
    const int d = Decimals_For_Range(0, model.y_spacing);
    for (std::int32_t n = 0; n < model.Y_Nodes; ++n)
      items.push_back(item("Slice #", n, "Y", d, model.y_min + n * model.y_spacing));
  } else if (orientation == 3) {
    const int d = Decimals_For_Range(0, model.x_spacing);
    for (std::int32_t n = 0; n < model.X_Nodes; ++n)
      items.push_back(item("Slice #", n, "X", d, model.x_min + n * model.x_spacing));
  }
  return items;
}

std::int32_t Slice_Number_Of_Item(const TSolid& model, std::int32_t orientation, std::int32_t item) {
  return orientation == 1 ? model.Z_Nodes - item - 1 : item;
}
