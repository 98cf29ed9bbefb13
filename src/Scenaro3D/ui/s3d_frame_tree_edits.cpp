// Editing the scene through its tree: option windows of the objects,
// cutouts, vertical offsets and moving items by dragging.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

#include <algorithm>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/cutout.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/ui/cutout_dialog.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/item_options.h"
#include "Scenaro3D/ui/iso_animation.h"
#include "Scenaro3D/ui/s3d_frame.h"

#include <functional>
#include <set>
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/vertical_offset_dialog.h"
#include "core/message_boxes.h"
#include "graphics_tables/ui/clipboard_streams.h"

namespace s3d_tree_edits_detail {

T3DBaseGrid* cutout_model(TSceneTreeItem* item) {
  if (!item || !item->Data() || !Is_Cutout_Kind(item->Data()->Key)) return nullptr;
  return dynamic_cast<T3DBaseGrid*>(item->Data());
}

T3DCutout* cutout_of(TSceneTreeItem* item) {
  if (!item || !item->Data() || item->Data()->Key != tdCutout) return nullptr;
  return dynamic_cast<T3DCutout*>(item->Data());
}

bool kind_is(const TSceneTreeItem* item, std::initializer_list<T3DKey> kinds) {
  if (!item || !item->Data()) return false;
  return std::find(kinds.begin(), kinds.end(), item->Data()->Key) != kinds.end();
}

bool inside(const TSceneTreeItem* item, const TSceneTreeItem* root) {
  for (const TSceneTreeItem* up = item; up; up = up->Parent())
    if (up == root) return true;
  return false;
}

// Kinds whose objects take no vertical offset.
bool offset_kind(T3DKey kind) {
  const int k = static_cast<int>(kind);
  return !(k == 0 || k == 2 || (k >= 29 && k <= 33) || k == 44 || k == 47 || k > 48);
}

}  // namespace s3d_tree_edits_detail

// --- Option windows -------------------------------------------------------------------------------------

QWidget* TS3DFrm::ShowItemOptions(QTreeWidgetItem* control) {
  if (!control) return nullptr;
  TSceneTreeItem* item = SceneItem(control);
  if (!item) {
    // The fixed items with windows of their own.
    const std::string caption = control->text(0).toStdString();
    if (control == ReferenceItem("Labels")) {
      EditCompassLabels();
    } else if (control->parent() && control->parent()->text(0) == "Tables" && !control->parent()->parent()) {
      EditSceneTable(caption);
    }
    return nullptr;
  }
  if (item == m_roots.Data || item == m_roots.Legends || !item->Data()) return nullptr;
  T3DBase& object = *item->Data();
  // A window already open for the item comes forward.
  for (QWidget* open : findChildren<QWidget*>()) {
    if (open->property(Scene_Item_Property).value<quintptr>() == reinterpret_cast<quintptr>(item) &&
        open->isVisible()) {
      if (m_dock_site && m_dock_site->IsDocked(open)) m_dock_site->ShowTab(open);
      open->raise();
      open->activateWindow();
      return open;
    }
  }
  if (object.Key == tdCutout) {
    auto* cutout = static_cast<T3DCutout*>(&object);
    if (!cutout->ModelParent) return nullptr;
    try {
      auto* dialog = new TCutoutFrm(this, *cutout, item, [this] {
        FileModified();
        Render();
      });
      dialog->show();
      return dialog;
    } catch (const std::exception& failure) {
      ShowError("Scenaro3D", std::string("Unable to create or display the Cutout dialog - ") + failure.what());
      return nullptr;
    }
  }
  // The docked option forms come first; other kinds have windows of their own.
  if (Has_Object_Options(object.Key)) return Show_Object_Options(*this, item);
  // Block and morph models, slices, units, legends, labels and texts have
  // windows of their own; every other drawing object shares the
  // transparency window.
  const std::string name = Item_Options_Dialog_Name(object.Key);
  try {
    if (ShowObjectOptions(item)) return nullptr;
    if (name.empty()) return nullptr;
    if (name == "Transparency Options" && ShowTransparencyOptions(item)) return nullptr;
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", "Unable to create or display the " + name + " dialog - " + failure.what());
    return nullptr;
  }
  // Only an object whose class is not the one its kind names comes here.
  ShowError("Scenaro3D",
            "The " + name + " window cannot edit \"" + item->Text + "\": the object is not of the kind it says.");
  return nullptr;
}

void TS3DFrm::CloseItemDialogs(TSceneTreeItem* item) {
  if (!item) return;
  std::vector<QWidget*> windows;
  for (QWidget* w : findChildren<QWidget*>()) windows.push_back(w);
  if (m_dock_site)
    for (QWidget* w : m_dock_site->findChildren<QWidget*>()) windows.push_back(w);
  // Windows tagged with an object rather than a tree item.
  std::set<quintptr> objects;
  const std::function<void(const TSceneTreeItem*)> collect = [&](const TSceneTreeItem* at) {
    if (at->Data()) objects.insert(reinterpret_cast<quintptr>(static_cast<const T3DBase*>(at->Data())));
    for (std::int32_t i = 0; i < at->Count(); ++i) collect(at->Child(i));
  };
  collect(item);
  for (QWidget* w : windows) {
    const auto tag = reinterpret_cast<TSceneTreeItem*>(w->property(Scene_Item_Property).value<quintptr>());
    const quintptr object = w->property("ov_scene_object").value<quintptr>();
    const bool tagged_item = tag && s3d_tree_edits_detail::inside(tag, item);
    if (!tagged_item && !(object && objects.count(object))) continue;
    if (m_dock_site && m_dock_site->IsDocked(w)) {
      m_dock_site->RemoveFromDockList(w);
      m_dock_site->DockPc->removeTab(m_dock_site->DockPc->indexOf(w));
    }
    // Closed now, freed later: the window may be the one asking.
    w->setProperty(Scene_Item_Property, QVariant());
    w->setProperty("ov_scene_object", QVariant());
    w->close();
    w->deleteLater();
  }
}

// --- Cutouts --------------------------------------------------------------------------------------------

TCutoutFrm* TS3DFrm::AddCutout(TSceneTreeItem* item) {
  T3DBaseGrid* model = s3d_tree_edits_detail::cutout_model(item);
  if (!model || !model->AddCutout()) return nullptr;
  model->UpdateGridColors();
  ShowSceneTree();
  FileModified();
  Render();
  return qobject_cast<TCutoutFrm*>(ShowItemOptions(ControlItem(item->Child(item->Count() - 1))));
}

bool TS3DFrm::CopyCutout(TSceneTreeItem* item) {
  const T3DCutout* cutout = s3d_tree_edits_detail::cutout_of(item);
  if (!cutout) return false;
  const auto bytes = Cutout_To_Bytes(cutout->Cutout());
  auto* data = new QMimeData;
  data->setData(Clipboard_Mime_Type(CF_S3DCUTOUT),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  QApplication::clipboard()->setMimeData(data);
  return true;
}

bool TS3DFrm::PasteCutout(TSceneTreeItem* item) {
  T3DBaseGrid* model = s3d_tree_edits_detail::cutout_model(item);
  if (!model) return false;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return false;
  const QByteArray bytes = data->data(Clipboard_Mime_Type(CF_S3DCUTOUT));
  TCutout cut;
  if (!Cutout_From_Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), cut))
    return false;
  if (!model->AddCutout(cut)) return false;
  model->UpdateGridColors();
  ShowSceneTree();
  FileModified();
  Render();
  return true;
}

// --- Vertical offsets -----------------------------------------------------------------------------------

void TS3DFrm::SetOffsetRecursive(TSceneTreeItem* item, bool children, double offset) {
  if (!item) return;
  if (item->Data()) item->Data()->SetOffset(offset);
  if (!children) return;
  for (std::int32_t i = 0; i < item->Count(); ++i) SetOffsetRecursive(item->Child(i), true, offset);
}

bool TS3DFrm::VerticalOffset(TSceneTreeItem* item) {
  if (!item || !item->Data()) return false;
  double offset = s3d_tree_edits_detail::offset_kind(item->Data()->Key) ? item->Data()->Offset() : 0;
  bool children = true;
  if (!Ask_Vertical_Offset(this, offset, children)) return false;
  SetOffsetRecursive(item, children, offset);
  Render();
  return true;
}

// --- Dragging -------------------------------------------------------------------------------------------

bool TS3DFrm::CanDragItem(const TSceneTreeItem* item) const {
  return item && item != m_roots.Data && s3d_tree_edits_detail::inside(item, m_roots.Data) &&
         !s3d_tree_edits_detail::kind_is(item, {tdSlice, tdCutout, tdXIsoSurface});
}

bool TS3DFrm::DropItem(TSceneTreeItem* dragged, TSceneTreeItem* target) {
  if (!CanDragItem(dragged) || dragged == target) return false;
  TSceneTreeItem* from = dragged->Parent();
  if (!target) {
    from->MoveChild(dragged, m_roots.Data);
  } else if (!s3d_tree_edits_detail::inside(target, m_roots.Data) ||
             s3d_tree_edits_detail::inside(target, dragged)) {
    return false;
  } else if (target == m_roots.Data) {
    from->MoveChild(dragged, m_roots.Data, 0);
  } else {
    bool as_child = false;
    if (s3d_tree_edits_detail::kind_is(target, {tdGroup})) {
      as_child = !s3d_tree_edits_detail::kind_is(dragged, {tdGroup}) ||
                 AskYesNo("Scenaro3D", "Add Group \"" + dragged->Text + "\" as child of the Group \"" + target->Text +
                                           "\"?");
    }
    if (as_child) {
      from->MoveChild(dragged, target, 0);
    } else {
      TSceneTreeItem* parent = target->Parent();
      from->MoveChild(dragged, parent);
      parent->MoveChild(dragged, parent, parent->IndexOf(target) + 1);
    }
  }
  ShowSceneTree();
  FileModified();
  Render();
  return true;
}

bool TS3DFrm::tree_drag_event(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* move = static_cast<QDragMoveEvent*>(event);
      TSceneTreeItem* target = SceneItem(DataTV->itemAt(move->position().toPoint()));
      const std::vector<TSceneTreeItem*> selected = SelectedSceneItems();
      const bool ok = move->source() == DataTV && selected.size() == 1 && CanDragItem(selected.front()) &&
                      (!DataTV->itemAt(move->position().toPoint()) ||
                       (target && s3d_tree_edits_detail::inside(target, m_roots.Data)));
      if (ok) move->acceptProposedAction();
      else move->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::vector<TSceneTreeItem*> selected = SelectedSceneItems();
      QTreeWidgetItem* under = DataTV->itemAt(drop->position().toPoint());
      // The tree is rebuilt from the scene: Qt must not move items itself.
      drop->setDropAction(Qt::IgnoreAction);
      drop->accept();
      if (drop->source() == DataTV && selected.size() == 1 && (!under || SceneItem(under)))
        DropItem(selected.front(), under ? SceneItem(under) : nullptr);
      return true;
    }
    default:
      return false;
  }
}

// --- Menus ----------------------------------------------------------------------------------------------

void TS3DFrm::build_tree_edit_menus(QMenu* edit) {
  auto single = [this]() -> TSceneTreeItem* {
    const auto items = SelectedSceneItems();
    return items.size() == 1 ? items.front() : nullptr;
  };
  edit->addSeparator();
  edit->addAction("Add Info", this, [this, single] { AddInfo(single()); });
  edit->addAction("Add New Group ...", this, [this] { AddNewGroup(); });
  edit->addAction("Add Label", this, [this] { AddLabel(); });
  edit->addAction("Add a Logo", this, [this] { AddLogo(); });
  QMenu* legends = edit->addMenu("Add Legend");
  legends->addAction("Colors", this, [this] { AddColorLegend(); });
  for (const char* kind : {"Stratigraphy", "Lithology", "Well Construction", "Aquifers"})
    legends->addAction(kind, this, [this, kind] { AddPatternLegend(kind); });
  QAction* edit_title = edit->addAction("Edit Title", this, [this] { EditTitle(DataTV->currentItem()); });
  edit->addAction("Reset Defaults", this, [this] { Reset_Defaults_Action_Execute(); });
  QAction* add_x_iso = edit->addAction("Add X IsoSurface", this, [this, single] { AddXIsoSurface(single()); });
  OptionsAction = edit->addAction("Options", this, [this] {
    // The one selected object, else the tree's current item.
    const std::vector<TSceneTreeItem*> items = SelectedSceneItems();
    ShowItemOptions(items.size() == 1 ? ControlItem(items.front()) : DataTV->currentItem());
  });
  VerticalOffsetAction = edit->addAction("Vertical Offset", this, [this, single] { VerticalOffset(single()); });
  AddCutoutAction = edit->addAction("Add Cutout ...", this, [this, single] { AddCutout(single()); });
  CopyCutoutAction = edit->addAction("Copy Cutout", this, [this, single] { CopyCutout(single()); });
  PasteCutoutAction = edit->addAction("Paste Cutout", this, [this, single] { PasteCutout(single()); });
  connect(edit, &QMenu::aboutToShow, this, [this, single, add_x_iso, edit_title] {
    TSceneTreeItem* item = single();
    edit_title->setEnabled(CanEditTitle(DataTV->currentItem()));
    const bool model = s3d_tree_edits_detail::cutout_model(item) != nullptr;
    add_x_iso->setEnabled(s3d_tree_edits_detail::kind_is(item, {tdIsoSurface, tdXIsoSurface}));
    AddCutoutAction->setEnabled(model);
    CopyCutoutAction->setEnabled(s3d_tree_edits_detail::cutout_of(item) != nullptr);
    PasteCutoutAction->setEnabled(model && Clipboard_Has_Format(CF_S3DCUTOUT));
    VerticalOffsetAction->setEnabled(item && item->Data() &&
                                     s3d_tree_edits_detail::offset_kind(item->Data()->Key));
  });

  // The tree's own pop-up menu shows what applies to the selection.
  DataTV->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DataTV, &QWidget::customContextMenuRequested, this, [this, single](const QPoint& at) {
    QTreeWidgetItem* control = DataTV->itemAt(at);
    if (!control) return;
    TSceneTreeItem* item = single();
    if (SceneItem(control) == m_roots.Data) return;
    QMenu popup(this);
    const bool object = item && item->Data();
    const bool fixed_with_options =
        control == ReferenceItem("Labels") ||
        (control->parent() && control->parent()->text(0) == "Tables" && !control->parent()->parent());
    if (fixed_with_options || (object && item->Data()->Key != tdInfo && item->Data()->Key != tdLegendItem))
      popup.addAction("Options", this, [this, control] { ShowItemOptions(control); });
    if (CanEditTitle(control)) popup.addAction("Edit Title", this, [this, control] { EditTitle(control); });
    if (object) popup.addAction("Delete", this, [this] { DeleteSelected(); });
    if (object) popup.addAction("Add Info", this, [this, item] { AddInfo(item); });
    const bool model = s3d_tree_edits_detail::cutout_model(item) != nullptr;
    if (model) popup.addAction("Add Cutout", this, [this, item] { AddCutout(item); });
    if (model && Clipboard_Has_Format(CF_S3DCUTOUT))
      popup.addAction("Paste Cutout", this, [this, item] { PasteCutout(item); });
    if (s3d_tree_edits_detail::cutout_of(item))
      popup.addAction("Copy Cutout", this, [this, item] { CopyCutout(item); });
    if (object && s3d_tree_edits_detail::offset_kind(item->Data()->Key))
      popup.addAction("Vertical Offset", this, [this, item] { VerticalOffset(item); });
    if (s3d_tree_edits_detail::kind_is(item, {tdIsoSurface, tdXIsoSurface}))
      popup.addAction("Add X IsoSurface", this, [this, item] { AddXIsoSurface(item); });
    if (s3d_tree_edits_detail::kind_is(item, {tdIsoSurface}))
      popup.addAction("Animate IsoLevel...", this, [this, item] {
        if (auto* iso = dynamic_cast<T3DIsoSurface*>(item->Data())) Show_IsoSurface_Animation(*this, *iso);
      });
    const bool views = control == m_views || control->parent() == m_views;
    if (views) add_view_menu_items(popup, control);
    else add_legend_menu_items(popup);
    popup.addAction("Add Label", this, [this] { AddLabel(); });
    popup.addAction("Add a Logo", this, [this] { AddLogo(); });
    if (!popup.isEmpty()) popup.exec(DataTV->viewport()->mapToGlobal(at));
  });
  DataTV->setDragEnabled(true);
  DataTV->setAcceptDrops(true);
  DataTV->setDragDropMode(QAbstractItemView::DragDrop);
  DataTV->viewport()->installEventFilter(this);
}

// --- Adding and deleting items --------------------------------------------------------------------------

void TS3DFrm::edit_caption(TSceneTreeItem* item) {
  QTreeWidgetItem* control = ControlItem(item);
  if (!control) return;
  control->setFlags(control->flags() | Qt::ItemIsEditable);
  DataTV->setCurrentItem(control);
  if (DataTV->isVisible()) DataTV->editItem(control);
}

bool TS3DFrm::DeleteSelected() {
  const std::vector<TSceneTreeItem*> items = SelectedSceneItems();
  if (items.empty()) return false;
  QTreeWidgetItem* current = DataTV->currentItem();
  const std::string caption = current ? current->text(0).toStdString() : items.front()->Text;
  if (!AskYesNo("Scenaro3D", "Do you want to delete the node [" + caption + "] and its children?")) return false;
  return DeleteItems(items);
}

TSceneTreeItem* TS3DFrm::AddInfo(TSceneTreeItem* item) {
  if (!item || !item->Parent() || item == m_roots.Data || item == m_roots.Legends) return nullptr;
  const bool group = item->Data() && item->Data()->Key == tdGroup;
  TSceneTreeItem* parent = group ? item : item->Parent();
  TSceneTreeItem* info = parent->AddChild("INFO");
  SetTreeItemCheckBox(*info, true);
  info->Checked = false;
  info->SetData(std::make_unique<T3DInfo>(tdInfo, "INFO", info));
  parent->MoveChild(info, parent, group ? 0 : parent->IndexOf(item) + 1);
  ShowSceneTree();
  FileModified();
  edit_caption(info);
  return info;
}

TSceneTreeItem* TS3DFrm::AddNewGroup() {
  TSceneTreeItem* group = m_roots.Data->AddChild("NEW GROUP");
  SetTreeItemCheckBox(*group, true);
  group->SetData(std::make_unique<T3DGroup>(tdGroup, "NEW GROUP", group));
  m_roots.Data->MoveChild(group, m_roots.Data, 0);
  ShowSceneTree();
  FileModified();
  edit_caption(group);
  return group;
}

TSceneTreeItem* TS3DFrm::AddLabel() {
  return add_screen_item("New Label", [](TSceneTreeItem* item) {
    auto label = std::make_unique<T3DLabel>(tdLabel, "New Label", item);
    label->Caption = label->ID;
    label->Position = lpUpLeft;
    label->Changed = true;
    return label;
  });
}

TSceneTreeItem* TS3DFrm::AddXIsoSurface(TSceneTreeItem* item) {
  auto* iso = item && item->Data() && (item->Data()->Key == tdIsoSurface || item->Data()->Key == tdXIsoSurface)
                  ? dynamic_cast<T3DIsoSurface*>(item->Data())
                  : nullptr;
  if (!iso) return nullptr;
  TSceneTreeItem* derived = iso->AddXIsoSurface();
  if (!derived) return nullptr;
  ShowSceneTree();
  if (QTreeWidgetItem* control = ControlItem(item)) control->setExpanded(true);
  if (QTreeWidgetItem* control = ControlItem(derived)) DataTV->setCurrentItem(control);
  FileModified();
  ShowItemOptions(ControlItem(derived));
  Render();
  return derived;
}
