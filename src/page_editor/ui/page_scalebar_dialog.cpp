#include "page_editor/ui/page_scalebar_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "core/message_boxes.h"
#include "graphics_tables/ui/color_button.h"

namespace page_editor {

namespace {

}  // namespace

TScaleBarFrm::TScaleBarFrm(QWidget* owner, TOVScaleBar& bar) : TShapeOptionsDialog(owner, bar, 0), OBar(&bar) {
  setObjectName(QStringLiteral("ScaleBarFrm"));
  setWindowTitle(QStringLiteral("Scalebar Options"));
  // "Close" checks the values and stays open while one is wrong.
  disconnect(CancelBtn, nullptr, this, nullptr);
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    if (Checks_Pass()) accept();
  });

  auto* page = new QWidget(Tabs);
  auto* grid = new QGridLayout(page);
  auto* style = new QGroupBox(QStringLiteral("Style"), page);
  auto* style_layout = new QVBoxLayout(style);
  LineRb = new QRadioButton(QStringLiteral("Line + Tick Marks"), style);
  LineRb->setObjectName(QStringLiteral("LineRb"));
  BarRb = new QRadioButton(QStringLiteral("Filled Bars"), style);
  BarRb->setObjectName(QStringLiteral("BarRb"));
  style_layout->addWidget(LineRb);
  style_layout->addWidget(BarRb);
  auto* scaling = new QGroupBox(QStringLiteral("Scaling + Appearance"), page);
  auto* scaling_layout = new QGridLayout(scaling);
  UnitsCmb = new QComboBox(scaling);
  UnitsCmb->setObjectName(QStringLiteral("UnitsCmb"));
  UnitsCmb->addItems({QStringLiteral("Inch"), QStringLiteral("Centimeter")});
  ScaleEd = Real_Edit(scaling, "ScaleEd", 9, 0);
  MajorEd = Real_Edit(scaling, "MajorEd", 9, -std::numeric_limits<double>::max());
  MinorEd = Real_Edit(scaling, "MinorEd", 9, -std::numeric_limits<double>::max());
  DecimalsEd = new QSpinBox(scaling);
  DecimalsEd->setObjectName(QStringLiteral("DecimalsEd"));
  DecimalsEd->setRange(0, 10);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Units"), scaling), 0, 0);
  scaling_layout->addWidget(UnitsCmb, 0, 1);
  scaling_layout->addWidget(ScaleEd, 0, 2);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Major Interval"), scaling), 1, 0);
  scaling_layout->addWidget(MajorEd, 1, 1, 1, 2);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Minor Interval"), scaling), 2, 0);
  scaling_layout->addWidget(MinorEd, 2, 1, 1, 2);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Decimals"), scaling), 3, 0);
  scaling_layout->addWidget(DecimalsEd, 3, 1);
  auto* color = new QGroupBox(QStringLiteral("&Color"), page);
  auto* color_layout = new QVBoxLayout(color);
  ColorBtn = new TovColorButton(color);
  ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
  color_layout->addWidget(ColorBtn);
  grid->addWidget(style, 0, 0);
  grid->addWidget(scaling, 0, 1, 2, 1);
  grid->addWidget(color, 1, 0);
  grid->addWidget(Layer_Group(page), 2, 0, 1, 2);
  Tabs->addTab(page, QStringLiteral("&Scale Bar"));

  auto* position_page = new QWidget(Tabs);
  auto* position_grid = new QGridLayout(position_page);
  auto* position = new QGroupBox(QStringLiteral("Position"), position_page);
  auto* position_layout = new QVBoxLayout(position);
  const char* const sides[] = {"Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 4; ++i) {
    PositionRb[i] = new QRadioButton(QString::fromLatin1(sides[i]), position);
    PositionRb[i]->setObjectName(QStringLiteral("PositionRb%1").arg(i));
    position_layout->addWidget(PositionRb[i]);
  }
  auto* margins = new QGroupBox(QStringLiteral("Margins"), position_page);
  auto* margins_layout = new QGridLayout(margins);
  HorzEd = Real_Edit(margins, "HorzEd", 6, 0);
  VertEd = Real_Edit(margins, "VertEd", 6, 0);
  margins_layout->addWidget(new QLabel(QStringLiteral("Horizontal"), margins), 0, 0);
  margins_layout->addWidget(HorzEd, 0, 1);
  margins_layout->addWidget(new QLabel(QStringLiteral("Vertical"), margins), 1, 0);
  margins_layout->addWidget(VertEd, 1, 1);
  auto* thickness = new QGroupBox(QStringLiteral("Width/Height"), position_page);
  auto* thickness_layout = new QVBoxLayout(thickness);
  ThicknessEd = Real_Edit(thickness, "ThicknessEd", 6, 0);
  thickness_layout->addWidget(ThicknessEd);
  position_grid->addWidget(position, 0, 0, 2, 1);
  position_grid->addWidget(margins, 0, 1);
  position_grid->addWidget(thickness, 1, 1);
  Tabs->addTab(position_page, QStringLiteral("&Position"));

  auto* labels_page = new QWidget(Tabs);
  auto* labels_layout = new QVBoxLayout(labels_page);
  LabelsCb = new QCheckBox(QStringLiteral("&Plot Labels"), labels_page);
  LabelsCb->setObjectName(QStringLiteral("LabelsCb"));
  auto* font = new QGroupBox(QStringLiteral("Font"), labels_page);
  auto* font_layout = new QGridLayout(font);
  FontFrame = new TPageFontFrame(font);
  StartEd = Real_Edit(font, "StartEd", 9, -std::numeric_limits<double>::max());
  font_layout->addWidget(FontFrame, 0, 0, 1, 2);
  font_layout->addWidget(new QLabel(QStringLiteral("Start Value"), font), 6, 0);
  font_layout->addWidget(StartEd, 6, 1);
  labels_layout->addWidget(LabelsCb);
  labels_layout->addWidget(font);
  Tabs->addTab(labels_page, QStringLiteral("&Labels"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("&Outline"));

  // Filling.
  const double factor = Unit_Factor(bar);
  (bar.FScaleBarStyle == ssLine ? LineRb : BarRb)->setChecked(true);
  UnitsCmb->setCurrentIndex(bar.FUnits == uCM ? 1 : 0);
  ScaleEd->setValue(bar.FScaler);
  MajorEd->setValue(bar.FMajorInterval);
  MinorEd->setValue(bar.FMinorInterval);
  DecimalsEd->setValue(bar.FDecimals);
  ColorBtn->Set_Color(bar.FScaleColor);
  PositionRb[bar.FPosition]->setChecked(true);
  HorzEd->setValue(bar.FHorzMargin * factor / 100);
  VertEd->setValue(bar.FVertMargin * factor / 100);
  ThicknessEd->setValue(bar.FMajorThickness * factor / 100);
  LabelsCb->setChecked(bar.FLabels);
  FontFrame->SetFont(bar.FFont);
  StartEd->setValue(bar.FStart);
  PenOptions1->SetLine(bar.FPen.Color, bar.FPen.Style, bar.FPen.Width);
  font->setEnabled(LabelsCb->isChecked());
  connect(LabelsCb, &QCheckBox::toggled, font, &QWidget::setEnabled);
  Tabs->setCurrentIndex(0);
  Finish_Layout();
}

bool TScaleBarFrm::Checks_Pass() {
  const auto fail = [this](QDoubleSpinBox* field, const char* text) {
    Warn_On_Field(Tabs, field, text);
    return false;
  };
  const double minor = MinorEd->value();
  if (minor != 0) {
    const double ratio = MajorEd->value() / minor;
    if (std::fabs(ratio - std::nearbyint(ratio)) > 1E-9 * std::max(1.0, std::fabs(ratio)))
      return fail(MinorEd, "The major interval is not equally divied by the minor interval.");
  }
  if (ScaleEd->value() == 0) return fail(ScaleEd, "The Scale cannot be equal to zero.");
  return true;
}

void TScaleBarFrm::Apply() {
  if (!Checks_Pass()) return;
  TOVFont font = OBar->FFont;
  if (!FontFrame->GetFont(font)) {
    ShowMessage("\"" + FontFrame->SizeCmb->currentText().toStdString() + "\" is not a valid font size.");
    return;
  }
  const double factor = Unit_Factor(*OBar);
  OBar->FScaleBarStyle = LineRb->isChecked() ? ssLine : ssBar;
  for (int i = 0; i < 4; ++i)
    if (PositionRb[i]->isChecked()) OBar->FPosition = static_cast<TScalePosition>(i);
  OBar->FScaleColor = ColorBtn->Color();
  OBar->FScaler = ScaleEd->value();
  OBar->FUnits = UnitsCmb->currentIndex() == 1 ? uCM : uInch;
  OBar->FMajorInterval = MajorEd->value();
  OBar->FMinorInterval = MinorEd->value();
  OBar->FMajorThickness = static_cast<std::int32_t>(std::nearbyint(ThicknessEd->value() * 100 / factor));
  OBar->FStart = StartEd->value();
  OBar->FDecimals = DecimalsEd->value();
  OBar->FHorzMargin = static_cast<std::int32_t>(std::nearbyint(HorzEd->value() * 100 / factor));
  OBar->FVertMargin = static_cast<std::int32_t>(std::nearbyint(VertEd->value() * 100 / factor));
  OBar->FFont = font;
  OBar->FLabels = LabelsCb->isChecked();
  OBar->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) OBar->FLayerID = Chosen_Layer();
  Repaint_Page();
}

bool Show_ScaleBar_Options(TPoint position, TOVScaleBar& bar) {
  TScaleBarFrm dialog(QApplication::activeWindow(), bar);
  return Run_At(dialog, position);
}

}  // namespace page_editor
