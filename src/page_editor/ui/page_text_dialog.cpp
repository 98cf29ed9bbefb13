#include "page_editor/ui/page_text_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/ui/window_helpers.h"
#include "graphics_tables/ui/color_button.h"

namespace page_editor {

namespace {

QButtonGroup* Radio_Group(QWidget* parent, const QString& title, const std::vector<const char*>& items,
                          QGroupBox*& box) {
  box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(items[i]), box);
    group->addButton(button, static_cast<int>(i));
    layout->addWidget(button);
  }
  return group;
}

}  // namespace

TTextOptionsFrm::TTextOptionsFrm(QWidget* owner, TOVTextBlock& text)
    : TShapeOptionsDialog(owner, text, text.FGType == gtText ? 9519 : 9520), OText(&text), m_was_empty(!text.Loaded()) {
  const bool single = text.FGType == gtText;
  setObjectName(QStringLiteral("TextOptionsFrm"));
  setWindowTitle(QStringLiteral("Text Options"));

  auto* text_page = new QWidget(Tabs);
  auto* text_layout = new QVBoxLayout(text_page);
  text_layout->addWidget(Layer_Group(text_page));
  if (single) {
    TextEd = new QLineEdit(QString::fromStdString(text.Text), text_page);
    TextEd->setObjectName(QStringLiteral("TextEd"));
    text_layout->addWidget(TextEd);
    text_layout->addStretch();
    connect(TextEd, &QLineEdit::editingFinished, this, [this] { Left_The_Text(); });
  } else {
    TextMemo = new QPlainTextEdit(QString::fromStdString(text.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                  text_page);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->installEventFilter(this);
    text_layout->addWidget(TextMemo, 1);
  }
  Tabs->addTab(text_page, QStringLiteral("&Text"));

  auto* font_page = new QWidget(Tabs);
  auto* grid = new QGridLayout(font_page);
  FontCmb = new QFontComboBox(font_page);
  FontCmb->setObjectName(QStringLiteral("FontCmb"));
  StyleCmb = new QComboBox(font_page);
  StyleCmb->setObjectName(QStringLiteral("StyleCmb"));
  StyleCmb->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                      QStringLiteral("Bold Italic")});
  SizeCmb = new QComboBox(font_page);
  SizeCmb->setObjectName(QStringLiteral("SizeCmb"));
  SizeCmb->setEditable(true);
  for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    SizeCmb->addItem(QString::number(size));
  FontColorBtn = new TovColorButton(font_page);
  FontColorBtn->setObjectName(QStringLiteral("FontColorBtn"));
  UnderlineCb = new QCheckBox(QStringLiteral("Underline"), font_page);
  UnderlineCb->setObjectName(QStringLiteral("UnderlineCb"));
  StrikeoutCb = new QCheckBox(QStringLiteral("Strikeout"), font_page);
  StrikeoutCb->setObjectName(QStringLiteral("StrikeoutCb"));
  QGroupBox* halign_box = nullptr;
  HAlignGrp = Radio_Group(font_page, QStringLiteral("Horizontal Alignment"), {"Left", "Center", "Right"}, halign_box);
  grid->addWidget(new QLabel(QStringLiteral("Font:"), font_page), 0, 0);
  grid->addWidget(FontCmb, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Style:"), font_page), 1, 0);
  grid->addWidget(StyleCmb, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Size:"), font_page), 2, 0);
  grid->addWidget(SizeCmb, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Font Color"), font_page), 3, 0);
  grid->addWidget(FontColorBtn, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Effects:"), font_page), 4, 0);
  grid->addWidget(UnderlineCb, 4, 1);
  grid->addWidget(StrikeoutCb, 5, 1);
  grid->addWidget(halign_box, 6, 0, 1, 2);
  AngleEd = new QSpinBox(font_page);
  AngleEd->setObjectName(QStringLiteral("AngleEd"));
  AngleEd->setRange(0, 360);
  AngleEd->setToolTip(QStringLiteral("Upward = 90 degrees\nHorizonal = 0 degrees\nDownward = -90 degrees"));
  auto* angle_label = new QLabel(QStringLiteral("Angle (-90..90)"), font_page);
  QGroupBox* valign_box = nullptr;
  VAlignGrp = Radio_Group(font_page, QStringLiteral("Vertical Alignment"), {"Top", "Center", "Baseline"}, valign_box);
  grid->addWidget(angle_label, 7, 0);
  grid->addWidget(AngleEd, 7, 1);
  grid->addWidget(valign_box, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  angle_label->setVisible(single);
  AngleEd->setVisible(single);
  valign_box->setVisible(single);
  Tabs->addTab(font_page, QStringLiteral("&Font"));

  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("&Outline"));
  BrushOptions1 = new TBrushOptions(Tabs);
  Tabs->addTab(BrushOptions1, QStringLiteral("&Fill"));

  FontCmb->setCurrentFont(QFont(QString::fromStdString(text.FFont.Name)));
  const bool bold = (text.FFont.Style & 1) != 0;
  const bool italic = (text.FFont.Style & 2) != 0;
  StyleCmb->setCurrentIndex(bold && italic ? 3 : bold ? 2 : italic ? 1 : 0);
  const QString size = QString::number(text.FFont.Size);
  if (SizeCmb->findText(size) < 0) SizeCmb->addItem(size);
  SizeCmb->setCurrentText(size);
  FontColorBtn->Set_Color(text.FFont.Color);
  UnderlineCb->setChecked((text.FFont.Style & 4) != 0);
  StrikeoutCb->setChecked((text.FFont.Style & 8) != 0);
  if (QAbstractButton* button = HAlignGrp->button(std::clamp(text.FHAlign, 0, 2))) button->setChecked(true);
  if (QAbstractButton* button = VAlignGrp->button(std::clamp(text.FVAlign, 0, 2))) button->setChecked(true);
  AngleEd->setValue(text.FAngle);
  PenOptions1->SetLine(text.FPen.Color, text.FPen.Style, text.FPen.Width);
  BrushOptions1->SetBrush(text.FFillType, text.FBrushColor, text.FOVPatBack, text.FOVPatFore, text.FOVPatLineWidth,
                          text.FOVPatDensity, text.FOVPatIndex, text.FBrushStyle);
  // The text shows in the chosen face.
  connect(FontCmb, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    QWidget* editor = TextEd ? static_cast<QWidget*>(TextEd) : TextMemo;
    QFont shown = editor->font();
    shown.setFamily(font.family());
    editor->setFont(shown);
  });
  OKBtn->setDefault(true);
  Finish_Layout();
  if (single)
    resize(427, 294);
  else
    resize(width(), 350);
  Tabs->setCurrentIndex(0);
  if (TextEd) {
    TextEd->setFocus();
    TextEd->selectAll();
  } else {
    TextMemo->setFocus();
    TextMemo->selectAll();
  }
}

QString TTextOptionsFrm::Entered_Text() const {
  // A block's lines are joined by line breaks.
  return TextEd ? TextEd->text() : TextMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

bool TTextOptionsFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextMemo && event->type() == QEvent::FocusOut) Left_The_Text();
  return TShapeOptionsDialog::eventFilter(watched, event);
}

// A new text is applied as soon as the user leaves its first words.
void TTextOptionsFrm::Left_The_Text() {
  if (m_was_empty && !Entered_Text().isEmpty()) Apply();
}

bool TTextOptionsFrm::Check() {
  if (Entered_Text().isEmpty()) {
    ShowMessage("There is no text entered.");
    Tabs->setCurrentIndex(0);
    if (TextEd) TextEd->setFocus();
    if (TextMemo) TextMemo->setFocus();
    return false;
  }
  bool number = false;
  SizeCmb->currentText().trimmed().toInt(&number);
  if (!number) {
    ShowMessage("\"" + SizeCmb->currentText().toStdString() + "\" is not a valid font size.");
    Tabs->setCurrentIndex(1);
    SizeCmb->setFocus();
    if (SizeCmb->lineEdit()) SizeCmb->lineEdit()->selectAll();
    return false;
  }
  return true;
}

void TTextOptionsFrm::Apply() {
  if (!Check()) return;
  OText->FFont.Name = FontCmb->currentFont().family().toStdString();
  OText->FFont.Size = SizeCmb->currentText().trimmed().toInt();
  if (OText->FGType == gtText) OText->FAngle = AngleEd->value();
  OText->FFont.Color = FontColorBtn->Color();
  std::int32_t style = 0;
  if (StyleCmb->currentIndex() == 1) style = 2;
  if (StyleCmb->currentIndex() == 2) style = 1;
  if (StyleCmb->currentIndex() == 3) style = 3;
  if (UnderlineCb->isChecked()) style |= 4;
  if (StrikeoutCb->isChecked()) style |= 8;
  OText->FFont.Style = style;
  TOVFillType fill = ftStock;
  std::int32_t brush = 0;
  BrushOptions1->GetBrush(fill, OText->FBrushColor, OText->FOVPatBack, OText->FOVPatFore, OText->FOVPatLineWidth,
                          OText->FOVPatDensity, OText->FOVPatIndex, brush);
  OText->FFillType = fill;
  OText->FBrushStyle = static_cast<std::uint8_t>(brush);
  OText->FPen = PenOptions1->GetLine();
  OText->FHAlign = std::max(HAlignGrp->checkedId(), 0);
  OText->FVAlign = std::max(VAlignGrp->checkedId(), 0);
  OText->Text = Entered_Text().toStdString();
  if (Chosen_Layer() != -1) OText->FLayerID = Chosen_Layer();
  Repaint_Page();
}

bool Show_Text_Options(TPoint position, TOVTextBlock& text) {
  TTextOptionsFrm dialog(QApplication::activeWindow(), text);
  dialog.move(position.X, position.Y);
  Keep_Form_On_Desktop(&dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace page_editor
