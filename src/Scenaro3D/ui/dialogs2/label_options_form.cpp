/*
 * Edits one scene label in a docked window that stays open beside the view. The widgets, LabelFont
 * and LabelColor hold pending values, and Apply writes them to the label and redraws. CloseForm
 * applies as well, but first insists on a caption. Show_Label_Options goes through
 * Show_Docked_Once, so a label has one window at a time. The window keeps references to the frame
 * and the label, so both must outlive it.
 */
#include "Scenaro3D/ui/dialogs2/label_options_form.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/scene_font_bits.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"
#include "core/message_boxes.h"

TLabelOpsFrm::TLabelOpsFrm(TS3DFrm& frame, T3DLabel& label) : QWidget(nullptr), m_frame(frame), m_label(label) {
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
  HorzOffsetEd = Make_Screen_Spin(this, -0.25, 0.25, 0.05, 2, label.HorzOffset);
  VertOffsetEd = Make_Screen_Spin(this, -0.25, 0.25, 0.05, 2, label.VertOffset);
  form->addRow("Horizontal Offset", HorzOffsetEd);
  form->addRow("Vertical Offset", VertOffsetEd);
  layout->addLayout(form);
  auto* position = Make_Screen_Position_Group(this, PositionRb, label.Position);
  layout->addWidget(position);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  // Runs after FontBtn exists, since it writes to the button as well as to the pending font and
  // colour.
  SetLabelFont(Scene_Font_To_QFont(label.FontName, label.FontSize, label.FontStyle), label.FontColor);
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    // The chooser works on copies, so a cancelled choice leaves the pending font and colour alone.
    QFont font = LabelFont;
    TColor colour = LabelColor;
    if (Choose_Screen_Font(this, font, colour)) SetLabelFont(font, colour);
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
  // A blank caption keeps the label's old text, while the other settings are still applied.
  if (!CaptionEd->text().isEmpty()) m_label.Caption = CaptionEd->text().toStdString();
  m_label.Position = static_cast<TlPosition>(Screen_Position_Of(PositionRb));
  m_label.FontName = LabelFont.family().toStdString();
  m_label.FontSize = LabelFont.pointSize();
  m_label.FontStyle = QFont_To_Scene_Style_Bits(LabelFont);
  m_label.FontColor = LabelColor;
  m_label.AutoColor = AutoColorCb->isChecked();
  m_label.HorzOffset = HorzOffsetEd->value();
  m_label.VertOffset = VertOffsetEd->value();
  // Set once the new values are in place and before Render, so that the redraw sees the label as
  // changed.
  m_label.Changed = true;
  m_frame.FileModified();
  m_frame.RebuildFileList();
  m_frame.Render();
}

// Returns false and leaves the window open when the caption is blank, where Apply would quietly
// keep the old one.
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
  // Show_Docked_Once sets the window to delete itself on close. Qt defers that deletion to the
  // event loop, so the method can still return normally.
  close();
  return true;
}

TLabelOpsFrm* Show_Label_Options(TS3DFrm& frame, T3DLabel& label) {
  // The lambda runs only when no window is open for this label; otherwise the existing one is
  // brought forward with its pending edits intact.
  return Show_Docked_Once<TLabelOpsFrm>(frame, label, [&] { return new TLabelOpsFrm(frame, label); });
}
