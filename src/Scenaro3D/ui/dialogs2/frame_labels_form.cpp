/*
 * Edits the frame captions and text settings of a morph model on a working copy.
 * Edit_Morph_Frame_Labels loads the model into the widgets, runs the dialog and stores the result
 * back after OK, so a cancel leaves the model as it was. Font and colour live in LabelFont and
 * LabelColor, and their setters keep the two buttons showing the current choice. Load_Frame_Labels
 * must come before Store_Frame_Labels, since it fixes how many captions are written.
 */
#include "Scenaro3D/ui/dialogs2/frame_labels_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/ui/dialogs2/scene_font_bits.h"

namespace frame_labels_form_detail {

QDoubleSpinBox* offset_edit(QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  // The spin box forces values into this range and rounds them to two decimals. A model offset of
  // 0.4 therefore loads as 0.25 and is stored as 0.25 on OK.
  edit->setRange(-0.25, 0.25);
  edit->setSingleStep(0.05);
  edit->setDecimals(2);
  return edit;
}

}  // namespace frame_labels_form_detail

TFrameLabelsFrm::TFrameLabelsFrm(QWidget* owner) : QDialog(owner) {
  using namespace frame_labels_form_detail;
  setWindowTitle("Label Options");
  auto* layout = new QHBoxLayout(this);
  LabelsGrid = new QTableWidget(0, 2, this);
  LabelsGrid->setHorizontalHeaderLabels({"", "Captions"});
  LabelsGrid->verticalHeader()->hide();
  layout->addWidget(LabelsGrid, 1);
  auto* side = new QVBoxLayout;
  auto* font_row = new QHBoxLayout;
  FontBtn = new QPushButton("Font", this);
  ColorBtn = new QPushButton("Color", this);
  font_row->addWidget(FontBtn);
  font_row->addWidget(ColorBtn);
  side->addLayout(font_row);
  auto* position = new QGroupBox("Position", this);
  auto* grid = new QGridLayout(position);
  const char* columns[3] = {"Left", "Center", "Right"};
  const char* rows[3] = {"Top", "Center", "Bottom"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c], position), 0, c + 1);
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(rows[r], position), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      // The index doubles as the stored position value: middle row, right column is 1 * 3 + 2 = 5.
      // The shared parent makes the nine buttons exclude each other across rows.
      PositionRb[r * 3 + c] = new QRadioButton(position);
      grid->addWidget(PositionRb[r * 3 + c], r + 1, c + 1);
    }
  }
  side->addWidget(position);
  auto* offsets = new QFormLayout;
  HorzOffsetEd = offset_edit(this);
  VertOffsetEd = offset_edit(this);
  offsets->addRow("Horizontal Offset", HorzOffsetEd);
  offsets->addRow("Vertical Offset", VertOffsetEd);
  side->addLayout(offsets);
  AutoColorCb = new QCheckBox("&Automatic Text Color", this);
  side->addWidget(AutoColorCb);
  side->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  side->addWidget(buttons);
  layout->addLayout(side);
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, LabelFont, this);
    // ok stays false when the font dialog is cancelled, and the current font is kept.
    if (ok) SetLabelFont(font);
  });
  connect(ColorBtn, &QPushButton::clicked, this, [this] {
    // A TColor is handled here with red in the low byte, green in the next and blue in the third,
    // so 0x0000FF is pure red. The result is packed in the same order.
    const QColor chosen =
        QColorDialog::getColor(QColor(LabelColor & 0xFF, (LabelColor >> 8) & 0xFF, (LabelColor >> 16) & 0xFF), this);
    // A cancelled colour dialog returns an invalid colour.
    if (chosen.isValid())
      SetLabelColor(static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
  });
}

void TFrameLabelsFrm::SetLabelFont(const QFont& font) {
  LabelFont = font;
  FontBtn->setFont(font);
  FontBtn->setText(QString("%1, %2").arg(font.family()).arg(font.pointSize()));
}

void TFrameLabelsFrm::SetLabelColor(TColor colour) {
  LabelColor = colour;
  ColorBtn->setStyleSheet(QString("color: rgb(%1, %2, %3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF));
}

void TFrameLabelsFrm::Load_Frame_Labels(const T3DMorphModel& model, std::int32_t frames) {
  // A negative count is treated as no frames. The number is kept because Store_Frame_Labels writes
  // one caption for each of these rows.
  m_frames = std::max(0, frames);
  LabelsGrid->setRowCount(m_frames);
  for (std::int32_t row = 0; row < m_frames; ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    // The frame number is just a row heading, so its cell cannot be edited.
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    LabelsGrid->setItem(row, 0, number);
    // The model may hold fewer captions than there are frames: with 5 frames and 3 captions, the
    // last two rows start blank.
    const QString caption =
        row < static_cast<std::int32_t>(model.Labels.size()) ? QString::fromStdString(model.Labels[row]) : QString();
    LabelsGrid->setItem(row, 1, new QTableWidgetItem(caption));
  }
  SetLabelFont(Scene_Font_To_QFont(model.FontName, model.FontSize, model.FontStyle));
  SetLabelColor(model.FontColor);
  // Values above 7 all select the last button, which keeps the index inside the nine entries.
  const int position = model.Position <= 7 ? static_cast<int>(model.Position) : 8;
  PositionRb[position]->setChecked(true);
  HorzOffsetEd->setValue(model.HorzOffset);
  VertOffsetEd->setValue(model.VertOffset);
  AutoColorCb->setChecked(model.AutoColor);
}

void TFrameLabelsFrm::Store_Frame_Labels(T3DMorphModel& model) const {
  model.FontName = LabelFont.family().toStdString();
  model.FontSize = LabelFont.pointSize();
  model.FontColor = LabelColor;
  model.FontStyle = QFont_To_Scene_Style_Bits(LabelFont);
  // At most one button is checked; if none is, the model keeps its position.
  for (int n = 0; n < 9; ++n)
    if (PositionRb[n]->isChecked()) model.Position = static_cast<TlPosition>(n);
  model.HorzOffset = HorzOffsetEd->value();
  model.VertOffset = VertOffsetEd->value();
  model.AutoColor = AutoColorCb->isChecked();
  // The list is rebuilt from the grid, so it ends with exactly m_frames entries. Captions beyond
  // the frame count are dropped: 5 captions loaded for 3 frames are stored as 3.
  model.Labels.clear();
  for (std::int32_t row = 0; row < m_frames; ++row) {
    // item returns null for a cell that has no item; such a row still adds an empty caption, so
    // later captions keep their frame.
    const QTableWidgetItem* cell = LabelsGrid->item(row, 1);
    model.Labels.push_back(cell ? cell->text().toStdString() : std::string());
  }
}

void TFrameLabelsFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done on showing because the viewport has no final width in the constructor. The caption column
  // takes what the number column leaves, less 4 pixels: 300 wide with a first column of 100 gives
  // 196, and never under 40.
  LabelsGrid->setColumnWidth(1, std::max(40, LabelsGrid->viewport()->width() - LabelsGrid->columnWidth(0) - 4));
}

bool Edit_Morph_Frame_Labels(T3DMorphModel& model, std::int32_t frames) {
  // Without an active window this is null and the dialog simply has no parent.
  TFrameLabelsFrm dialog(QApplication::activeWindow());
  dialog.Load_Frame_Labels(model, frames);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store_Frame_Labels(model);
  return true;
}
