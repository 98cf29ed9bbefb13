#include "Scenaro3D/ui/dialogs/object_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <map>
#include <memory>

#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs/grid_options.h"
#include "Scenaro3D/ui/dialogs/iso_options.h"
#include "Scenaro3D/ui/dialogs/scene_object_options.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"

TObjectOpsForm::TObjectOpsForm(TS3DFrm& frame, TSceneTreeItem& item)
    : QWidget(&frame, Qt::Tool), Frame(frame), Item(item) {
  auto* outer = new QVBoxLayout(this);
  Body = new QVBoxLayout;
  outer->addLayout(Body);
  outer->addStretch(1);
  ButtonRow = new QHBoxLayout;
  ApplyBtn = new QPushButton("&Apply", this);
  ApplyBtn->setObjectName("ApplyBtn");
  ApplyBtn->setDefault(true);
  CloseBtn = new QPushButton("Close", this);
  CloseBtn->setObjectName("CloseBtn");
  HelpBtn = new QPushButton("Help", this);
  ButtonRow->addStretch(1);
  ButtonRow->addWidget(ApplyBtn);
  ButtonRow->addWidget(CloseBtn);
  ButtonRow->addWidget(HelpBtn);
  outer->addLayout(ButtonRow);
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Help_Topic("sc3d_objects.htm"); });
  Apply_Form_Style(this);
}

void TObjectOpsForm::CloseClick() {
  if (Apply()) close();
}

bool TObjectOpsForm::Busy(const std::function<bool()>& body) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool result = false;
  // Apply runs from a button: a failure is shown here, never left to
  // unwind through the event loop.
  try {
    result = body();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    ShowError("Error", e.what());
    return false;
  }
  QApplication::restoreOverrideCursor();
  return result;
}

void TObjectOpsForm::closeEvent(QCloseEvent* event) {
  m_closing = true;
  // A docked form leaves its page before it goes.
  if (TDockForm* site = Frame.DockSite(); site && site->IsDocked(this)) {
    site->DockPc->removeTab(site->DockPc->indexOf(this));
    site->RemoveFromDockList(this);
    setParent(&Frame, Qt::Tool);
    site->UpdateDockSite();
  }
  QWidget::closeEvent(event);
  deleteLater();
}

namespace object_dialogs_detail {

TScenePickColor g_pick_color = nullptr;

std::map<std::uint8_t, TObjectFormMaker>& makers() {
  static std::map<std::uint8_t, TObjectFormMaker> table;
  return table;
}

// The picker lives with the viewer's small dialogs, which install it.
const bool pick_color_slot = Register_Service_Slot(
    {"3D viewer colour picker", false, [] { return g_pick_color != nullptr; }, {}});

std::vector<TObjectOpsForm*> forms_of(TS3DFrm& frame) {
  std::vector<TObjectOpsForm*> forms;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* form = qobject_cast<TObjectOpsForm*>(w); form && &form->Frame == &frame && !form->Closing())
      forms.push_back(form);
  return forms;
}

// The form of an object kind, or nullptr for kinds these forms do not edit.
TObjectOpsForm* make_form(TS3DFrm& frame, TSceneTreeItem& item) {
  T3DBase* object = item.Data();
  if (!object) return nullptr;
  switch (object->Key) {
    case tdIsoSurface:
    case tdXIsoSurface:
      if (auto* iso = dynamic_cast<T3DIsoSurface*>(object)) return new TIsoOpsFrm(frame, item, *iso);
      break;
    case tdElevGrid:
    case tdFlatGrid:
    case tdVertGrid:
      if (auto* grid = dynamic_cast<T3DBaseGrid*>(object)) return new TGridOpsFrm(frame, item, *grid);
      break;
    case tdCones:
    case tdSpheres:
    case tdOblates:
      return new TConeOpsFrm(frame, item, *object);
    case td3DColor:
      if (auto* model = dynamic_cast<T3DColorModel*>(object)) return new TColorModelFrm(frame, item, *model);
      break;
    case tdVertColorGrid:
      if (auto* fence = dynamic_cast<T3DVerticalColorGrid*>(object)) return new TColorFenceFrm(frame, item, *fence);
      break;
    case tdColorSlice:
      if (auto* slice = dynamic_cast<T3DColorSlice*>(object)) return new TColorSliceOpsFrm(frame, item, *slice);
      break;
    default:
      break;
  }
  if (const auto found = makers().find(object->Key); found != makers().end() && found->second)
    return found->second(frame, item);
  return nullptr;
}

}  // namespace object_dialogs_detail

bool Has_Object_Options(std::uint8_t kind) {
  switch (kind) {
    case tdIsoSurface:
    case tdXIsoSurface:
    case tdElevGrid:
    case tdFlatGrid:
    case tdVertGrid:
    case tdCones:
    case tdSpheres:
    case tdOblates:
    case td3DColor:
    case tdVertColorGrid:
    case tdColorSlice:
      return true;
    default: {
      const auto found = object_dialogs_detail::makers().find(kind);
      return found != object_dialogs_detail::makers().end() && found->second;
    }
  }
}

void Register_Object_Options(std::uint8_t kind, TObjectFormMaker maker) {
  object_dialogs_detail::makers()[kind] = std::move(maker);
}

TObjectOpsForm* Find_Object_Options(TS3DFrm& frame, const TSceneTreeItem* item) {
  for (TObjectOpsForm* form : object_dialogs_detail::forms_of(frame))
    if (&form->Item == item) return form;
  return nullptr;
}

TObjectOpsForm* Show_Object_Options(TS3DFrm& frame, TSceneTreeItem* item) {
  // Notes and legend entries have no options.
  if (!item || !item->Data() || item->Data()->Key == tdInfo || item->Data()->Key == tdLegendItem) return nullptr;
  if (TObjectOpsForm* open = Find_Object_Options(frame, item)) {
    frame.DockSite()->ShowTab(open);
    return open;
  }
  QPointer<TObjectOpsForm> form;
  try {
    form = object_dialogs_detail::make_form(frame, *item);
    // Only an object whose class is not the one its kind names has no form.
    if (!form) {
      ShowError("Error",
                "The options of \"" + item->Text + "\" cannot be shown: the object is not of the kind it says.");
      return nullptr;
    }
    form->Init();
    form->show();
    frame.DockSite()->AddDockForm(form);
  } catch (const std::exception& e) {
    ShowError("Error", std::string(e.what()) + " - Unable to create the options dialog for " + item->Text);
    delete form.data();
    return nullptr;
  }
  return form;
}

void Close_Object_Options(TS3DFrm& frame, const TSceneTreeItem* under) {
  for (TObjectOpsForm* form : object_dialogs_detail::forms_of(frame)) {
    bool inside = under == nullptr;
    for (const TSceneTreeItem* up = &form->Item; up && !inside; up = up->Parent()) inside = up == under;
    if (!inside) continue;
    form->close();
    // Gone now, not at the next event loop: its object is about to go.
    delete form;
  }
}

double Edit_Null_Value(QWidget* owner, double value) {
  QDialog dialog(owner);
  dialog.setObjectName("NullValueFrm");
  dialog.setWindowTitle("Null Value");
  auto* layout = new QVBoxLayout(&dialog);
  auto* system_rb = new QRadioButton("Orvane Null (-1E27)", &dialog);
  system_rb->setObjectName("OrvaneNullRb");
  auto* custom_rb = new QRadioButton("Custom Null", &dialog);
  custom_rb->setObjectName("CustomNullRb");
  auto* edit = new QLineEdit(QString::fromStdString(Real_To_Text(9, value)), &dialog);
  edit->setObjectName("NullEd");
  layout->addWidget(system_rb);
  layout->addWidget(custom_rb);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  const bool custom = value != No_Data_Value;
  (custom ? custom_rb : system_rb)->setChecked(true);
  edit->setEnabled(custom);
  QObject::connect(custom_rb, &QRadioButton::toggled, edit, &QLineEdit::setEnabled);
  double result = value;
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (!custom_rb->isChecked()) {
      result = No_Data_Value;
      dialog.accept();
      return;
    }
    double parsed = 0;
    if (!Try_Text_To_Real(edit->text().toStdString(), parsed)) {
      ShowMessage(edit->text().toStdString() + " is not a valid number.");
      edit->setFocus();
      edit->selectAll();
      return;
    }
    result = parsed;
    dialog.accept();
  });
  Apply_Form_Style(&dialog);
  return dialog.exec() == QDialog::Accepted ? result : value;
}

void Set_Scene_Pick_Color(TScenePickColor pick) { object_dialogs_detail::g_pick_color = pick; }
TScenePickColor Scene_Pick_Color() { return object_dialogs_detail::g_pick_color; }
