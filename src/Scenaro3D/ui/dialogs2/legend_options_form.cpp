#include "Scenaro3D/ui/dialogs2/legend_options_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "core/message_boxes.h"

namespace legend_options_form_detail {

// Legend font styles: bold 1, italic 2, underline 4, strike-out 8.
QFont legend_font(const std::string& name, std::int32_t size, std::int32_t bits) {
  QFont font(QString::fromStdString(name));
  font.setPointSize(std::max(1, size));
  font.setBold(bits & 1);
  font.setItalic(bits & 2);
  font.setUnderline(bits & 4);
  font.setStrikeOut(bits & 8);
  return font;
}

std::int32_t legend_style_bits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
}

QDoubleSpinBox* legend_spin(QWidget* parent, double low, double high, double step, int decimals) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(low, high);
  edit->setSingleStep(step);
  edit->setDecimals(decimals);
  return edit;
}

bool ranged_type(TColorType type) {
  return type == gcCold2Hot || type == gcHot2Cold || type == gcMinMax || type == gcMinMidMax;
}

}  // namespace legend_options_form_detail

std::string Legend_Scheme_Caption(TColorType type, std::int32_t cycles, const std::string& table_name) {
  std::string caption;
  if (type == gcCold2Hot || type == gcHot2Cold || type == gcMinMax) caption = "Min - Max";
  else if (type == gcMinMidMax) caption = "Min - Mid - Max";
  else if (type == gcColorTable) return "Table (" + table_name + ")";
  else if (type == gcLogical) return "Logical";
  else return {};
  if (cycles >= 2) caption += " (" + std::to_string(cycles) + ")";
  return caption;
}

TLegendOpsFrm::TLegendOpsFrm(TS3DFrm& frame, T3DColorLegend& legend)
    : QWidget(nullptr), m_frame(frame), m_legend(legend) {
  using namespace legend_options_form_detail;
  setWindowTitle("Legend Options");
  auto* layout = new QVBoxLayout(this);
  RangeGb = new QGroupBox("Range", this);
  auto* range = new QFormLayout(RangeGb);
  MaximumEd = legend_spin(RangeGb, -1e30, 1e30, 1, 6);
  MinimumEd = legend_spin(RangeGb, -1e30, 1e30, 1, 6);
  range->addRow("Maximum", MaximumEd);
  range->addRow("Minimum", MinimumEd);
  layout->addWidget(RangeGb);
  auto* form = new QFormLayout;
  ColorIntervalEd = legend_spin(this, 0, 1e30, 1, 6);
  TextIntervalEd = legend_spin(this, 0, 1e30, 1, 6);
  form->addRow("Color Interval", ColorIntervalEd);
  form->addRow("Text  Interval", TextIntervalEd);
  SchemeLbl = new QLabel(this);
  form->addRow("Color Options", SchemeLbl);
  LocationCb = new QComboBox(this);
  LocationCb->addItems({"Left Side", "Right Side"});
  form->addRow("Location", LocationCb);
  HorzOffsetEd = legend_spin(this, -1, 1, 0.1, 2);
  VertOffsetEd = legend_spin(this, -1, 1, 0.1, 2);
  ScalerEd = legend_spin(this, 0, 100, 1, 2);
  form->addRow("Horizontal Offset", HorzOffsetEd);
  form->addRow("Vertical Offset", VertOffsetEd);
  form->addRow("Scaler", ScalerEd);
  OutlineCb = new QCheckBox("&Outline Legend", this);
  form->addRow(OutlineCb);
  FontBtn = new QPushButton(this);
  form->addRow("Font", FontBtn);
  AutoColorCb = new QCheckBox("&Automatic Text Color", this);
  form->addRow(AutoColorCb);
  PrefixEd = new QLineEdit(this);
  SuffixEd = new QLineEdit(this);
  form->addRow("Prefix", PrefixEd);
  form->addRow("Suffix", SuffixEd);
  SciNotCb = new QCheckBox("Scientific Notation", this);
  form->addRow(SciNotCb);
  DecimalsEd = new QSpinBox(this);
  DecimalsEd->setRange(0, 9);
  form->addRow("Decimals", DecimalsEd);
  TitleEd = new QLineEdit(this);
  form->addRow("Title", TitleEd);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ApplyBtn = new QPushButton("&Apply", this);
  CloseBtn = new QPushButton("Close", this);
  buttons->addWidget(ApplyBtn);
  buttons->addWidget(CloseBtn);
  layout->addLayout(buttons);
  connect(MaximumEd, &QDoubleSpinBox::editingFinished, this, [this] { CheckRange(MaximumEd); });
  connect(MinimumEd, &QDoubleSpinBox::editingFinished, this, [this] { CheckRange(MinimumEd); });
  connect(LocationCb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, LegendFont, this);
    if (!ok) return;
    const QColor colour = QColorDialog::getColor(
        QColor(LegendFontColor & 0xFF, (LegendFontColor >> 8) & 0xFF, (LegendFontColor >> 16) & 0xFF), this,
        "Font Color");
    SetLegendFont(font, colour.isValid()
                            ? static_cast<TColor>(colour.red() | (colour.green() << 8) | (colour.blue() << 16))
                            : LegendFontColor);
  });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

void TLegendOpsFrm::SetLegendFont(const QFont& font, TColor colour) {
  LegendFont = font;
  LegendFontColor = colour;
  FontBtn->setFont(font);
  FontBtn->setText(font.family());
}

void TLegendOpsFrm::Fill() {
  using namespace legend_options_form_detail;
  MaximumEd->setValue(m_legend.FMaxV);
  MinimumEd->setValue(m_legend.FMinV);
  ColorIntervalEd->setValue(m_legend.FInterval);
  TextIntervalEd->setValue(m_legend.FTextInterfal);
  LocationCb->setCurrentIndex(m_legend.Location() == loLeft ? 0 : 1);
  HorzOffsetEd->setValue(m_legend.HOffset());
  VertOffsetEd->setValue(m_legend.VOffset());
  ScalerEd->setValue(m_legend.Scaler());
  OutlineCb->setChecked(m_legend.Outline());
  const bool automatic = static_cast<std::int32_t>(m_legend.FontColor()) < 0;
  AutoColorCb->setChecked(automatic);
  SetLegendFont(legend_font(m_legend.FontName(), m_legend.FontSize(), m_legend.FontStyle()),
                automatic ? 0 : m_legend.FontColor());
  PrefixEd->setText(QString::fromStdString(m_legend.FPreFix));
  SuffixEd->setText(QString::fromStdString(m_legend.FPostFix));
  SciNotCb->setChecked(m_legend.FSciNot);
  DecimalsEd->setValue(m_legend.FDecimals);
  TitleEd->setText(QString::fromStdString(m_legend.Title()));
  Refresh();
}

void TLegendOpsFrm::Refresh() {
  const bool ranged = legend_options_form_detail::ranged_type(m_legend.FColorType);
  RangeGb->setEnabled(ranged);
  RangeGb->setStyleSheet(ranged ? QString() : "QGroupBox, QDoubleSpinBox { color: grey; background: silver; }");
  SchemeLbl->setText(QString::fromStdString(Legend_Scheme_Caption(m_legend.FColorType, m_legend.FCycles, m_legend.FTableName)));
}

bool TLegendOpsFrm::CheckRange(QDoubleSpinBox* left) {
  if (MaximumEd->value() > MinimumEd->value()) return true;
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Legend Options";
  request.text = "The maximum Value must be greater than the minimum Value.";
  Show_Message_Request(request);
  left->setFocus();
  left->selectAll();
  return false;
}

void TLegendOpsFrm::Apply() {
  m_legend.FMaxV = MaximumEd->value();
  m_legend.FMinV = MinimumEd->value();
  m_legend.FInterval = ColorIntervalEd->value();
  m_legend.FTextInterfal = TextIntervalEd->value();
  m_legend.FDecimals = DecimalsEd->value();
  m_legend.SetLocation(LocationCb->currentIndex() == 0 ? loLeft : loRight);
  m_legend.SetHOffset(HorzOffsetEd->value());
  m_legend.SetVOffset(VertOffsetEd->value());
  m_legend.SetScaler(ScalerEd->value());
  m_legend.SetOutline(OutlineCb->isChecked());
  m_legend.SetTitle(TitleEd->text().toStdString());
  m_legend.SetFontName(LegendFont.family().toStdString());
  m_legend.SetFontSize(LegendFont.pointSize());
  m_legend.SetFontColor(AutoColorCb->isChecked() ? static_cast<TColor>(-1) : LegendFontColor);
  m_legend.SetFontStyle(legend_options_form_detail::legend_style_bits(LegendFont));
  m_legend.FPreFix = PrefixEd->text().toStdString();
  m_legend.FPostFix = SuffixEd->text().toStdString();
  m_legend.FSciNot = SciNotCb->isChecked();
  m_legend.Changed = true;
  m_frame.FileModified();
  m_frame.ShowSceneTree();
  m_frame.Render();
}

TLegendOpsFrm* Show_Legend_Options(TS3DFrm& frame, T3DColorLegend& legend) {
  return Show_Docked_Once<TLegendOpsFrm>(frame, legend, [&] { return new TLegendOpsFrm(frame, legend); });
}
