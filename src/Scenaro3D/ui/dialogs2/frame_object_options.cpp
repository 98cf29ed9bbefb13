// Opening the option windows of scene objects from the viewer's tree.
#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/dialogs2/morph_options_form.h"
#include "Scenaro3D/ui/dialogs2/solid_options_form.h"
#include "Scenaro3D/ui/s3d_frame.h"

bool TS3DFrm::ShowObjectOptions(TSceneTreeItem* item) {
  if (!item || !item->Data()) return false;
  if (auto* morph = dynamic_cast<T3DMorphModel*>(item->Data()); morph && morph->Key == tdMorphModel) return Show_Morph_Model_Options(*this, *morph) != nullptr;
  // Iso-surfaces and colour models derive from the block model but have
  // option windows of their own: only plain block models open this one.
  if (auto* solid = dynamic_cast<T3DSolidModel*>(item->Data()); solid && solid->Key == td3DModel) return Show_Model_Options(*this, *solid) != nullptr;
  return false;
}
