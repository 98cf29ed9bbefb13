#include "Scenaro3D/ui/dialogs2/label_options_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/scene_font_bits.h"
#include "core/message_boxes.h"

namespace label_options_form_detail {

QDoubleSpinBox* label_offset_edit(QWidget* parent, double value) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-0.25, 0.25);
  edit->setSingleStep(0.05);
  edit->setDecimals(2);
  edit->setValue(value);
  return edit;
}

}  // namespace label_options_form_detail

TLabelOpsFrm::TLabelOpsFrm(TS3DFrm& frame, T3DLabel& label) : QWidget(nullptr), m_frame(frame), m_label(label) {
  using namespace label_options_form_detail;
  setWindowTitle("Label Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  CaptionEd = new QLineEdit(QString::fromStdString(label.Caption), this);
  CaptionEd->selectAll();
  form->addRow("Caption", CaptionEd);
  FontBtn = new QPushButton(this);
  form->addRow("Font", FontBtn);
  AutoColorCb = new QCheckBox("&Automatic Text Color", this);
  AutoColorCb->setChecked(label.AutoColor);
  form->addRow(AutoColorCb);
  HorzOffsetEd = label_offset_edit(this, label.HorzOffset);
  VertOffsetEd = label_offset_edit(this, label.VertOffset);
  form->addRow("Horizontal Offset", HorzOffsetEd);
  form->addRow("Vertical Offset", VertOffsetEd);
  layout->addLayout(form);
  auto* position = new QGroupBox("Position", this);
  auto* grid = new QGridLayout(position);
  const char* columns[3] = {"Left", "Center", "Right"};
  const char* rows[3] = {"Top", "Center", "Bottom"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c], position), 0, c + 1);
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(rows[r], position), r + 1, 0);
    for (int c = 0; c < 3; ++c) grid->addWidget(PositionRb[r * 3 + c] = new QRadioButton(position), r + 1, c + 1);
  }
  PositionRb[label.Position <= 7 ? static_cast<int>(label.Position) : 8]->setChecked(true);
  layout->addWidget(position);
  auto* buttons = new QHBoxLayout;
  ApplyBtn = new QPushButton("&Apply", this);
  CloseBtn = new QPushButton("Close", this);
  buttons->addWidget(ApplyBtn);
  buttons->addWidget(CloseBtn);
  layout->addLayout(buttons);
  SetLabelFont(Scene_Font_To_QFont(label.FontName, label.FontSize, label.FontStyle), label.FontColor);
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, LabelFont, this);
    if (!ok) return;
    const QColor colour = QColorDialog::getColor(
        QColor(LabelColor & 0xFF, (LabelColor >> 8) & 0xFF, (LabelColor >> 16) & 0xFF), this, "Font Color");
    SetLabelFont(font, colour.isValid()
                           ? static_cast<TColor>(colour.red() | (colour.green() << 8) | (colour.blue() << 16))
                           : LabelColor);
  });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseForm(); });
}

void TLabelOpsFrm::SetLabelFont(const QFont& font, TColor colour) {
  LabelFont = font;
  LabelColor = colour;
  FontBtn->setFont(font);
  FontBtn->setText(font.family());
}

void TLabelOpsFrm::Apply() {
  if (!CaptionEd->text().isEmpty()) m_label.Caption = CaptionEd->text().toStdString();
  for (int n = 0; n < 9; ++n)
    if (PositionRb[n]->isChecked()) m_label.Position = static_cast<TlPosition>(n);
  m_label.FontName = LabelFont.family().toStdString();
  m_label.FontSize = LabelFont.pointSize();
  m_label.FontStyle = QFont_To_Scene_Style_Bits(LabelFont);
  m_label.FontColor = LabelColor;
  m_label.AutoColor = AutoColorCb->isChecked();
  m_label.HorzOffset = HorzOffsetEd->value();
  m_label.VertOffset = VertOffsetEd->value();
  m_label.Changed = true;
  m_frame.FileModified();
  m_frame.Render();
}

bool TLabelOpsFrm::CloseForm() {
  if (CaptionEd->text().isEmpty()) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.title = "Label Options";
    request.text = "The label text is blank.";
    Show_Message_Request(request);
    CaptionEd->setFocus();
    return false;
  }
  Apply();
  close();
  return true;
}

TLabelOpsFrm* Show_Label_Options(TS3DFrm& frame, T3DLabel& label) {
  return Show_Docked_Once<TLabelOpsFrm>(frame, label, [&] { return new TLabelOpsFrm(frame, label); });
}
