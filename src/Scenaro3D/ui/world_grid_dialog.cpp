/*
 * Edits a copy of one grid record in a modal form and writes it back on OK. EditWorldGridOptions
 * drives the sequence: Load fills the controls, the user changes them, and Store copies them into
 * the caller's record and the frame is told of the change. Until then the record is only read,
 * which is why Cancel needs no undo.
 */
#include "Scenaro3D/ui/world_grid_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/ui/s3d_frame.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"

TWorldGridOpsFrm::TWorldGridOpsFrm(QWidget* parent, const std::string& caption_suffix) : QDialog(parent) {
  setObjectName("WorldGridOpsFrm");
  setWindowTitle(QString::fromStdString("World Grid Options - " + caption_suffix));
  auto* layout = new QVBoxLayout(this);

  auto* line = new QGroupBox("Line", this);
  auto* line_form = new QFormLayout(line);
  RowEd = new QSpinBox(line);
  RowEd->setObjectName("RowEd");
  RowEd->setRange(1, 100);
  ColEd = new QSpinBox(line);
  ColEd->setObjectName("ColEd");
  ColEd->setRange(1, 100);
  LineColorBtn = new TovColorButton(line);
  LineColorBtn->setObjectName("LineColorBtn");
  line_form->addRow("Rows", RowEd);
  line_form->addRow("Columns", ColEd);
  line_form->addRow("Color", LineColorBtn);
  layout->addWidget(line);

  auto* fill = new QGroupBox("Fill", this);
  auto* fill_layout = new QVBoxLayout(fill);
  auto* fill_row = new QHBoxLayout;
  FillCb = new QCheckBox("&Enabled", fill);
  FillCb->setObjectName("FillCb");
  FillColorBtn = new TovColorButton(fill);
  FillColorBtn->setObjectName("FillColorBtn");
  fill_row->addWidget(FillCb);
  fill_row->addWidget(FillColorBtn);
  fill_layout->addLayout(fill_row);
  auto* slider_row = new QHBoxLayout;
  AlphaSldr = new QSlider(Qt::Horizontal, fill);
  AlphaSldr->setObjectName("AlphaSldr");
  // The slider counts opacity in whole percent, while the record holds a fraction; Load and Store
  // convert between the two.
  AlphaSldr->setRange(0, 100);
  AlphaSldr->setSingleStep(1);
  slider_row->addWidget(new QLabel("Transparent", fill));
  slider_row->addWidget(AlphaSldr, 1);
  slider_row->addWidget(new QLabel("Opaque", fill));
  fill_layout->addLayout(slider_row);
  layout->addWidget(fill);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Form_Help(Help_Context); });
  connect(FillCb, &QCheckBox::toggled, this, [this] { fill_switched(); });
}

// Grays the fill color and opacity while the fill is off. Their values are kept, and Store still
// saves them, so they return when the fill is enabled again.
void TWorldGridOpsFrm::fill_switched() {
  FillColorBtn->setEnabled(FillCb->isChecked());
  AlphaSldr->setEnabled(FillCb->isChecked());
}

void TWorldGridOpsFrm::Load(const TGridOpRec& rec) {
  LineColorBtn->Set_Color(rec.LineColor);
  FillColorBtn->Set_Color(rec.FillColor);
  FillCb->setChecked(rec.Filled);
  // An opacity of 0.35 becomes position 35. Rounding matters because a product just below a whole
  // number would lose one percent in a plain cast.
  AlphaSldr->setValue(static_cast<int>(std::lround(rec.Alpha * 100)));
  // The spin boxes clamp to 1..100, so a record outside that range comes back clamped after OK.
  RowEd->setValue(rec.Rows);
  ColEd->setValue(rec.Columns);
  // Called directly because toggled fires only on a change: loading an unfilled record into the
  // unchecked box of a new dialog emits nothing.
  fill_switched();
}

void TWorldGridOpsFrm::Store(TGridOpRec& rec) const {
  rec.LineColor = LineColorBtn->Color();
  rec.FillColor = FillColorBtn->Color();
  rec.Filled = FillCb->isChecked();
  // The divisor must be a floating-point number: 35 / 100.0 is 0.35, where integer division would
  // give 0.
  rec.Alpha = AlphaSldr->value() / 100.0;
  rec.Rows = RowEd->value();
  rec.Columns = ColEd->value();
}

bool EditWorldGridOptions(TS3DFrm* frame, const std::string& caption_suffix, TGridOpRec& rec) {
  // A null frame is allowed: the dialog then has no parent, and no document is marked changed.
  TWorldGridOpsFrm dialog(frame ? frame->window() : nullptr, caption_suffix);
  dialog.Load(rec);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store(rec);
  // Runs after each OK, even when no setting differs from before.
  if (frame) frame->FileModified();
  return true;
}
