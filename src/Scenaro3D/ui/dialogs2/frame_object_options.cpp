// Opening the option windows of scene objects from the viewer's tree.
#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/ui/dialogs2/strat_unit_options_form.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs2/slice_options_form.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/legend_options_form.h"
#include "Scenaro3D/scene_texts.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/dialogs2/label_options_form.h"
#include "Scenaro3D/ui/dialogs2/text_options_form.h"
#include "Scenaro3D/ui/dialogs2/transparency_options_form.h"
#include "Scenaro3D/ui/dialogs2/morph_options_form.h"
#include "Scenaro3D/ui/dialogs2/solid_options_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/dialogs2/logo_options_form.h"
#include "Scenaro3D/ui/dialogs2/pattern_legend_options_form.h"
#include <QTreeWidget>

// Tries the object's type against one window after another; the first match decides, and the
// result tells whether that window was obtained. A null item, an item without data and an object
// that matches no test all give false.
bool TS3DFrm::ShowObjectOptions(TSceneTreeItem* item) {
  if (!item || !item->Data()) return false;
  if (auto* unit = dynamic_cast<T3DStratUnit*>(item->Data())) return Show_Strat_Unit_Options(*this, *unit) != nullptr;
  // The type alone is not enough here: a slice object with another Key fails this test and goes on
  // to the ones below.
  if (auto* slice = dynamic_cast<T3DSlice*>(item->Data()); slice && slice->Key == tdSlice)
    return Show_Slice_Options(*this, *slice) != nullptr;
  // The Key is compared here too, so an object that is a morph model by type but carries a
  // different Key is passed on.
  if (auto* morph = dynamic_cast<T3DMorphModel*>(item->Data()); morph && morph->Key == tdMorphModel) return Show_Morph_Model_Options(*this, *morph) != nullptr;
  // Iso-surfaces and colour models derive from the block model but have
  // option windows of their own: only plain block models open this one.
  if (auto* solid = dynamic_cast<T3DSolidModel*>(item->Data()); solid && solid->Key == td3DModel) return Show_Model_Options(*this, *solid) != nullptr;
  if (auto* legend = dynamic_cast<T3DColorLegend*>(item->Data())) return Show_Legend_Options(*this, *legend) != nullptr;
  if (auto* label = dynamic_cast<T3DLabel*>(item->Data())) return Show_Label_Options(*this, *label) != nullptr;
  if (auto* legend = dynamic_cast<T3DPatLegend*>(item->Data())) return Show_Pattern_Legend_Options(*this, *legend) != nullptr;
  if (auto* logo = dynamic_cast<T3DLogo*>(item->Data())) return Show_Logo_Options(*this, *logo) != nullptr;
  // A text object opens this window just when its Key is tdText; with another Key it falls through
  // to the final false.
  if (auto* text = dynamic_cast<T3DText*>(item->Data()); text && text->Key == tdText)
    return Show_Text_Options(*this, *text) != nullptr;
  return false;
}

// Needs no type test, as the window takes the object through its base class. False for a null item
// or one without data.
bool TS3DFrm::ShowTransparencyOptions(TSceneTreeItem* item) {
  if (!item || !item->Data()) return false;
  return Show_Transparency_Options(*this, *item->Data()) != nullptr;
}

TSceneTreeItem* TS3DFrm::AddLogo() {
  // add_screen_item calls this function with the new tree item and passes the finished logo to
  // that item.
  return add_screen_item("New Logo", [](TSceneTreeItem* item) {
    auto logo = std::make_unique<T3DLogo>(tdLogo, "New Logo", item);
    logo->Position = lpUpLeft;
    // A new logo has no image yet: its options window asks for one.
    logo->LoadBitmapData();
    logo->Changed = true;
    return logo;
  });
}

// Shared steps for adding an object under the Legends root. The item is created first because make
// needs it, and it receives its data before the tree is shown again. The caption edit and the
// options window come after that, as both work on an item already in the tree.
TSceneTreeItem* TS3DFrm::add_screen_item(const std::string& caption,
                                         const std::function<std::unique_ptr<T3DBase>(TSceneTreeItem*)>& make) {
  TSceneTreeItem* item = m_roots.Legends->AddChild(caption);
  SetTreeItemCheckBox(*item, true);
  item->SetData(make(item));
  ShowSceneTree();
  // ControlItem can return null, so the expansion is skipped when the root has no control.
  if (QTreeWidgetItem* legends = ControlItem(m_roots.Legends)) legends->setExpanded(true);
  FileModified();
  edit_caption(item);
  // The control is looked up after ShowSceneTree, so that the lookup follows the refresh that
  // includes the new item.
  ShowItemOptions(ControlItem(item));
  Render();
  return item;
}
