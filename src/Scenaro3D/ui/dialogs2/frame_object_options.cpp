// Opening the option windows of scene objects from the viewer's tree.
#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/ui/dialogs2/morph_options_form.h"
#include "Scenaro3D/ui/s3d_frame.h"

bool TS3DFrm::ShowObjectOptions(TSceneTreeItem* item) {
  if (!item || !item->Data()) return false;
  if (auto* morph = dynamic_cast<T3DMorphModel*>(item->Data())) return Show_Morph_Model_Options(*this, *morph) != nullptr;
  return false;
}
