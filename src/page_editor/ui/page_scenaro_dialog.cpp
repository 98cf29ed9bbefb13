#include "page_editor/ui/page_scenaro_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "page_editor/page_raster.h"
#include "page_editor/ui/page_file_edit.h"

namespace page_editor {

namespace {

std::string Formatted(const char* format, const char* text, double value = 0) {
  char buffer[256];
  if (text)
    std::snprintf(buffer, sizeof buffer, format, text);
  else
    std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

TScenaroFrm::TScenaroFrm(QWidget* owner, TOVScenaro& plot) : TShapeOptionsDialog(owner, plot, 0), OPlot(&plot) {
  setObjectName(QStringLiteral("ScenaroFrm"));
  setWindowTitle(QStringLiteral("Scenaro Options"));
  auto* page = new QWidget(Tabs);
  auto* grid = new QGridLayout(page);

  auto* scaling = new QGroupBox(QStringLiteral("Scaling"), page);
  auto* scaling_layout = new QGridLayout(scaling);
  BestFitRb = new QRadioButton(QStringLiteral("Best Fit (Equal)"), scaling);
  BestFitRb->setObjectName(QStringLiteral("BestFitRb"));
  StretchRb = new QRadioButton(QStringLiteral("Stretch"), scaling);
  StretchRb->setObjectName(QStringLiteral("StretchRb"));
  CustomRb = new QRadioButton(QStringLiteral("Custom - Units /"), scaling);
  CustomRb->setObjectName(QStringLiteral("CustomRb"));
  UnitsCmb = new QComboBox(scaling);
  UnitsCmb->setObjectName(QStringLiteral("UnitsCmb"));
  UnitsCmb->addItems({QStringLiteral("Inch"), QStringLiteral("Centimeter")});
  XScaleEd = Real_Edit(scaling, "XScaleEd", 9, -std::numeric_limits<double>::max());
  YScaleEd = Real_Edit(scaling, "YScaleEd", 9, -std::numeric_limits<double>::max());
  ExagEd = Real_Edit(scaling, "ExagEd", 2, 0);
  scaling_layout->addWidget(BestFitRb, 0, 0, 1, 2);
  scaling_layout->addWidget(StretchRb, 1, 0, 1, 2);
  scaling_layout->addWidget(CustomRb, 2, 0);
  scaling_layout->addWidget(UnitsCmb, 2, 1);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Easting (X)"), scaling), 3, 0);
  scaling_layout->addWidget(XScaleEd, 3, 1);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Northing (Y)"), scaling), 4, 0);
  scaling_layout->addWidget(YScaleEd, 4, 1);
  scaling_layout->addWidget(new QLabel(QStringLiteral("Exaggeration"), scaling), 5, 0);
  scaling_layout->addWidget(ExagEd, 5, 1);

  auto* view = new QGroupBox(QStringLiteral("Current View"), page);
  auto* view_layout = new QVBoxLayout(view);
  ViewMemo = new QPlainTextEdit(QStringLiteral("No File Loaded"), view);
  ViewMemo->setObjectName(QStringLiteral("ViewMemo"));
  ViewMemo->setReadOnly(true);
  view_layout->addWidget(ViewMemo);

  auto* additional = new QGroupBox(QStringLiteral("Additional"), page);
  auto* additional_layout = new QGridLayout(additional);
  LeftMarginEd = Real_Edit(additional, "LeftMarginEd", 6, 0);
  BottomMarginEd = Real_Edit(additional, "BottomMarginEd", 6, 0);
  MonoCb = new QCheckBox(QStringLiteral("Force Black/White"), additional);
  MonoCb->setObjectName(QStringLiteral("MonoCb"));
  FixedPatCb = new QCheckBox(QStringLiteral("Fixed Pattern Scaling"), additional);
  FixedPatCb->setObjectName(QStringLiteral("FixedPatCb"));
  HorzFactorEd = Real_Edit(additional, "HorzFactorEd", 2, 0);
  VertFactorEd = Real_Edit(additional, "VertFactorEd", 2, 0);
  additional_layout->addWidget(new QLabel(QStringLiteral("Left Margin/Offset"), additional), 0, 0);
  additional_layout->addWidget(LeftMarginEd, 0, 1);
  additional_layout->addWidget(new QLabel(QStringLiteral("Bottom Margin/Offset"), additional), 1, 0);
  additional_layout->addWidget(BottomMarginEd, 1, 1);
  additional_layout->addWidget(MonoCb, 2, 0, 1, 2);
  additional_layout->addWidget(FixedPatCb, 3, 0, 1, 2);
  additional_layout->addWidget(new QLabel(QStringLiteral("Horizontal Factor"), additional), 4, 0);
  additional_layout->addWidget(HorzFactorEd, 4, 1);
  additional_layout->addWidget(new QLabel(QStringLiteral("Vertical Factor"), additional), 5, 0);
  additional_layout->addWidget(VertFactorEd, 5, 1);

  auto* file = new QGroupBox(QStringLiteral("Scenaro File"), page);
  auto* file_layout = new QGridLayout(file);
  FileEd = new TPageFileEdit(file, "Scenaro (*.Ov2D)|*.Ov2D|All Files (*.*)|*.*", "Ov2D");
  FileEd->setObjectName(QStringLiteral("FileEd"));
  EmbedRb = new QRadioButton(QStringLiteral("Embed"), file);
  EmbedRb->setObjectName(QStringLiteral("EmbedRb"));
  LinkRb = new QRadioButton(QStringLiteral("Link"), file);
  LinkRb->setObjectName(QStringLiteral("LinkRb"));
  file_layout->addWidget(FileEd, 0, 0, 1, 2);
  file_layout->addWidget(EmbedRb, 1, 0);
  file_layout->addWidget(LinkRb, 1, 1);

  grid->addWidget(scaling, 0, 0);
  grid->addWidget(view, 0, 1);
  grid->addWidget(additional, 1, 0);
  grid->addWidget(file, 1, 1);
  grid->addWidget(Layer_Group(page), 2, 0, 1, 2);
  Tabs->addTab(page, QStringLiteral("Scenaro (*.Ov2D)"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));
  BrushOptions1 = new TBrushOptions(Tabs);
  Tabs->addTab(BrushOptions1, QStringLiteral("&Fill (Background)"));

  // Filling.
  FileEd->SetFileName(plot.FOVFileName);
  (plot.FEmbedded ? EmbedRb : LinkRb)->setChecked(true);
  (plot.FAutoScale ? (plot.FEqualScale ? BestFitRb : StretchRb) : CustomRb)->setChecked(true);
  UnitsCmb->setCurrentIndex(plot.FUnits == uCM ? 1 : 0);
  XScaleEd->setValue(plot.FXScale / Scale_Factor());
  YScaleEd->setValue(plot.FYScale / Scale_Factor());
  MonoCb->setChecked(plot.FMono);
  const double margin_factor = Unit_Factor(plot);
  LeftMarginEd->setValue(plot.FHorzMargins * margin_factor);
  BottomMarginEd->setValue(plot.FVertMargins * margin_factor);
  ExagEd->setValue(plot.FVertExag);
  FixedPatCb->setChecked(plot.FFixedPatternScale);
  HorzFactorEd->setValue(plot.FHorzPatScale);
  VertFactorEd->setValue(plot.FVertPatScale);
  BrushOptions1->SetBrush(plot.FFillType, plot.FBrushColor, plot.FOVPatBack, plot.FOVPatFore, plot.FOVPatLineWidth,
                          plot.FOVPatDensity, plot.FOVPatIndex, plot.FBrushStyle);
  PenOptions1->SetLine(plot.FPen.Color, plot.FPen.Style, plot.FPen.Width);
  Enable();

  for (QRadioButton* button : {BestFitRb, StretchRb, CustomRb, LinkRb, EmbedRb})
    connect(button, &QRadioButton::toggled, this, [this] { Enable(); });
  connect(FixedPatCb, &QCheckBox::toggled, this, [this] { Enable(); });
  connect(UnitsCmb, &QComboBox::currentIndexChanged, this, [this] {
    m_unit_picked = true;
    Refresh_View();
  });
  const auto scales_changed = [this] {
    if (!m_filled || m_guard) return;
    m_guard = true;
    if (YScaleEd->value() != 0) ExagEd->setValue(XScaleEd->value() / YScaleEd->value());
    m_guard = false;
  };
  connect(XScaleEd, &QDoubleSpinBox::valueChanged, this, scales_changed);
  connect(YScaleEd, &QDoubleSpinBox::valueChanged, this, scales_changed);
  connect(ExagEd, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!m_filled || m_guard) return;
    m_guard = true;
    if (ExagEd->value() != 0) YScaleEd->setValue(XScaleEd->value() / ExagEd->value());
    m_guard = false;
  });
  connect(FileEd, &TPageFileEdit::Changed, this, [this] {
    if (!m_filled) return;
    Apply();
    Refresh_View();
  });
  m_filled = true;
  Refresh_View();
  Finish_Layout();
}

void TScenaroFrm::Enable() {
  const bool custom = CustomRb->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(XScaleEd), static_cast<QWidget*>(YScaleEd),
                          static_cast<QWidget*>(ExagEd)})
    widget->setEnabled(custom);
  FileEd->setEnabled(LinkRb->isChecked());
  HorzFactorEd->setEnabled(FixedPatCb->isChecked());
  VertFactorEd->setEnabled(FixedPatCb->isChecked());
}

double TScenaroFrm::Scale_Factor() const { return UnitsCmb->currentIndex() == 1 ? 2.54 : 1.0; }

std::string TScenaroFrm::Unit_Text() const {
  if (UnitsCmb->currentIndex() == 1) return "CM's";
  return m_unit_picked ? "Inch" : "Inches";
}

void TScenaroFrm::Refresh_View() {
  if (LinkRb->isChecked() && !File_Exists(FileEd->FileName())) {
    ViewMemo->setPlainText(QStringLiteral("File Not Loaded"));
    return;
  }
  const std::string mode = OPlot->FAutoScale ? (OPlot->FEqualScale ? "Best Fit" : "Stretch") : "Custom";
  const std::string text = mode + "\n\n" + Formatted("Scale in Units/%s", Unit_Text().c_str()) + "\n" +
                           Formatted("X Scale = %.6f", nullptr, OPlot->FXScale / Scale_Factor()) + "\n" +
                           Formatted("Y Scale = %.6f", nullptr, OPlot->FYScale / Scale_Factor()) + "\n\n" +
                           Formatted("Vert. Exag. = %.4f", nullptr, OPlot->FVertExag);
  ViewMemo->setPlainText(QString::fromStdString(text));
}

bool TScenaroFrm::Values_Pass(bool warn) const {
  const auto fail = [&](QWidget* field, const char* text) {
    if (warn) Warn_On_Field(Tabs, field, text);
    return false;
  };
  if (LinkRb->isChecked() && !File_Exists(FileEd->FileName())) return fail(FileEd->Edit, "Invalid filename.");
  if (CustomRb->isChecked()) {
    for (QDoubleSpinBox* edit : {XScaleEd, YScaleEd, ExagEd})
      if (edit->value() <= 0) return fail(edit, "Must be greater than 0.");
  }
  return true;
}

bool TScenaroFrm::Closes_With_Success() const { return OPlot->Loaded() && Values_Pass(false); }

void TScenaroFrm::Apply() {
  if (!Values_Pass(true)) return;
  const std::string file = FileEd->FileName();
  if (!Is_Current_Plot_File(file)) {
    FileEd->Edit->setFocus();
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.title = "Warning";
    request.text = file + " is not a current version Scenaro file.\n\nOpen in Scenaro2D to convert.";
    Show_Message_Request(request);
    return;
  }
  try {
    OPlot->SetOVFileName(file);
    OPlot->SetEmbedded(EmbedRb->isChecked());
  } catch (const EOvError& error) {
    ShowError("Error", error.what());
    return;
  }
  OPlot->FAutoScale = !CustomRb->isChecked();
  OPlot->FEqualScale = BestFitRb->isChecked();
  OPlot->FXScale = XScaleEd->value() * Scale_Factor();
  OPlot->FYScale = YScaleEd->value() * Scale_Factor();
  OPlot->FUnits = UnitsCmb->currentIndex() == 1 ? uCM : uInch;
  OPlot->FMono = MonoCb->isChecked();
  const double margin_factor = Unit_Factor(*OPlot);
  OPlot->FHorzMargins = LeftMarginEd->value() / margin_factor;
  OPlot->FVertMargins = BottomMarginEd->value() / margin_factor;
  OPlot->FVertExag = ExagEd->value();
  OPlot->SetFixedPatternScale(FixedPatCb->isChecked());
  OPlot->SetHorzPatScale(HorzFactorEd->value());
  OPlot->SetVertPatScale(VertFactorEd->value());
  TOVFillType fill = ftStock;
  std::int32_t style = 0;
  BrushOptions1->GetBrush(fill, OPlot->FBrushColor, OPlot->FOVPatBack, OPlot->FOVPatFore, OPlot->FOVPatLineWidth,
                          OPlot->FOVPatDensity, OPlot->FOVPatIndex, style);
  OPlot->FFillType = fill;
  OPlot->FBrushStyle = static_cast<std::uint8_t>(style);
  OPlot->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) OPlot->FLayerID = Chosen_Layer();
  OPlot->FChanged = true;
  Repaint_Page();
  Refresh_View();
}

bool Show_Scenaro_Options(TPoint position, TOVScenaro& plot) {
  TScenaroFrm dialog(QApplication::activeWindow(), plot);
  return Run_At(dialog, position);
}

}  // namespace page_editor
