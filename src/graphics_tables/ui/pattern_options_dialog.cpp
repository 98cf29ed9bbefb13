/*
 * Builds the options form for one pattern element and carries its values to and from that element.
 * The constructor reads the element once and creates only the edits its kind uses, leaving the
 * other edit pointers null. Apply depends on those nulls to tell which options it may change. The
 * form keeps a reference to the element, so the element must outlive it; Pattern_Element_Options
 * ensures this by running the form modally on the stack.
 */
#include "graphics_tables/ui/pattern_options_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "graphics_tables/pattern_graphics.h"

TPatGxOptionsFrm::TPatGxOptionsFrm(TBaseGraphic& element, QWidget* paint_box, QWidget* parent)
    : QDialog(parent), m_element(element), m_paint_box(paint_box) {
  setWindowTitle("Options");
  setFont(QFont("Segoe UI", 9));
  const TElementOptions options = Get_Element_Options(element);
  const bool boxed = element.gType == gxCircle || element.gType == gxRect;
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  LineWidthEd = new QSpinBox(this);
  // The spin box clamps what it is given: a stored width of 12 shows as 9, and Apply then writes 9
  // back.
  LineWidthEd->setRange(1, 9);
  LineWidthEd->setValue(options.LineWidth);
  form->addRow("Line Width:", LineWidthEd);
  if (boxed) {
    auto make_size = [this](double value) {
      auto* edit = new QDoubleSpinBox(this);
      edit->setDecimals(2);
      edit->setRange(0, 100);
      edit->setValue(value);
      return edit;
    };
    WidthEd = make_size(options.Width);
    HeightEd = make_size(options.Height);
    auto* sizes = new QHBoxLayout();
    sizes->addWidget(new QLabel("Width:", this));
    sizes->addWidget(WidthEd);
    sizes->addWidget(new QLabel("Height:", this));
    sizes->addWidget(HeightEd);
    form->addRow("Size:", sizes);
  }
  if (element.gType != gxLine) {
    SolidFillCb = new QCheckBox(this);
    SolidFillCb->setChecked(options.SolidFill);
    form->addRow("Solid Fill:", SolidFillCb);
    // The line width cannot be edited while the fill is solid, but Apply still writes the value
    // shown.
    LineWidthEd->setEnabled(!options.SolidFill);
    connect(SolidFillCb, &QCheckBox::toggled, this, [this](bool solid) { LineWidthEd->setEnabled(!solid); });
  }
  if (element.gType == gxLine || element.gType == gxPoly) {
    SmoothCb = new QCheckBox(this);
    SmoothCb->setChecked(options.Smooth);
    form->addRow("Smooth:", SmoothCb);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  auto* apply = new QPushButton("&Apply", this);
  auto* ok = new QPushButton("OK", this);
  auto* close = new QPushButton("&Close", this);
  apply->setObjectName("ApplyButton");
  ok->setObjectName("OkButton");
  close->setObjectName("CloseButton");
  buttons->addWidget(apply);
  buttons->addWidget(ok);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(apply, &QPushButton::clicked, this, &TPatGxOptionsFrm::Apply);
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from the element's present options, so those without an edit on this form keep their
// values instead of being reset.
void TPatGxOptionsFrm::Apply() {
  TElementOptions options = Get_Element_Options(m_element);
  options.LineWidth = LineWidthEd->value();
  if (WidthEd) options.Width = WidthEd->value();
  if (HeightEd) options.Height = HeightEd->value();
  if (SolidFillCb) options.SolidFill = SolidFillCb->isChecked();
  if (SmoothCb) options.Smooth = SmoothCb->isChecked();
  Apply_Element_Options(m_element, options);
  // The paint box may be null; the element is then changed without a repaint.
  if (m_paint_box) m_paint_box->update();
}

// False after Close does not mean the element is unchanged, since earlier uses of Apply stay in
// effect.
bool Pattern_Element_Options(TBaseGraphic& element, const QPoint& at, QWidget* paint_box) {
  TPatGxOptionsFrm dialog(element, paint_box, paint_box ? paint_box->window() : nullptr);
  dialog.adjustSize();
  dialog.move(at);
  return dialog.exec() == QDialog::Accepted;
}
