/*
 * Shows and stores the style, size and opacity of one 3D text. The constructor loads the controls
 * from the text, and Apply writes them back, reports the change to the frame and has the scene
 * drawn again. Both buttons use Apply.
 */
#include "Scenaro3D/ui/dialogs2/text_options_form.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/scene_texts.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

// The text is held by reference and must outlive the form.
TTextOpsFrm::TTextOpsFrm(TS3DFrm& frame, T3DText& text) : QWidget(nullptr), m_frame(frame), m_text(text) {
  setWindowTitle("Text Options - " + QString::fromStdString(text.FParent ? text.FParent->Text : ""));
  auto* layout = new QVBoxLayout(this);
  WireFrameRb = new QRadioButton("&Wire Frame", this);
  SolidRb = new QRadioButton("Solid &Filled", this);
  (text.WireFrame ? WireFrameRb : SolidRb)->setChecked(true);
  layout->addWidget(WireFrameRb);
  layout->addWidget(SolidRb);
  auto* form = new QFormLayout;
  ScalerEd = new QDoubleSpinBox(this);
  ScalerEd->setRange(0, 99999999999.0);
  ScalerEd->setSingleStep(1);
  ScalerEd->setDecimals(3);
  ScalerEd->setValue(text.Size);
  form->addRow("Scaler", ScalerEd);
  OpacityEd = new QSpinBox(this);
  OpacityEd->setRange(0, 100);
  // Rounding matters here: a stored 0.29 that comes out as 28.999999 shows as 29, where a plain
  // cast would give 28.
  OpacityEd->setValue(static_cast<int>(std::lround(text.Transparency() * 100)));
  form->addRow("Opacity", OpacityEd);
  layout->addLayout(form);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
}

void TTextOpsFrm::Apply() {
  m_text.WireFrame = WireFrameRb->isChecked();
  m_text.Size = static_cast<float>(ScalerEd->value());
  // The box returns an integer, so dividing by 100.0 keeps the fraction: 45 gives 0.45, not 0.
  m_text.SetTransparency(OpacityEd->value() / 100.0);
  m_frame.FileModified();
  m_frame.Render();
}

TTextOpsFrm* Show_Text_Options(TS3DFrm& frame, T3DText& text) {
  return Show_Docked_Once<TTextOpsFrm>(frame, text, [&] { return new TTextOpsFrm(frame, text); });
}
