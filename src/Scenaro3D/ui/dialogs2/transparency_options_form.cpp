/*
 * Edits the opacity of a single scene object, shown in percent and stored as a fraction. Apply
 * passes the value to the object, lets a group update its children, then marks the file modified
 * and renders.
 */
#include "Scenaro3D/ui/dialogs2/transparency_options_form.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

TTranspOpsFrm::TTranspOpsFrm(TS3DFrm& frame, T3DBase& object) : QWidget(nullptr), m_frame(frame), m_object(object) {
  setWindowTitle("Transparency Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  OpacityEd = new QDoubleSpinBox(this);
  OpacityEd->setRange(0, 100);
  OpacityEd->setSingleStep(1);
  OpacityEd->setDecimals(2);
  // Two decimals are kept, so 0.3333 shows as 33.33 and goes back as 0.3333.
  OpacityEd->setValue(object.Transparency() * 100);
  form->addRow("Opacity", OpacityEd);
  layout->addLayout(form);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
}

void TTranspOpsFrm::Apply() {
  m_object.SetTransparency(OpacityEd->value() / 100);
  // The group's own value must be set first, since UpdateChildTransparency gets no value passed
  // in. The cast guards against an object with the group key but another type.
  if (m_object.Key == tdGroup)
    if (auto* group = dynamic_cast<T3DGroup*>(&m_object)) group->UpdateChildTransparency();
  m_frame.FileModified();
  m_frame.Render();
}

TTranspOpsFrm* Show_Transparency_Options(TS3DFrm& frame, T3DBase& object) {
  return Show_Docked_Once<TTranspOpsFrm>(frame, object, [&] { return new TTranspOpsFrm(frame, object); });
}
