/*
 * Edits a colour legend through a window that works on its own copy of the settings. Fill copies
 * the legend into the widgets and the Legend members, ColorOptionsClick changes the colouring in
 * those members, and Apply writes both back and has the frame redraw. Refresh derives the scheme
 * button's caption and the state of the range group from the members, so it must run after the
 * colouring changes. The window holds references to the frame and the legend, so both must outlive
 * it.
 */
#include "Scenaro3D/ui/dialogs2/legend_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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
#include "Scenaro3D/ui/dialogs2/legend_look_box.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"
#include "core/message_boxes.h"
#include "options/ui/color_scheme_frame.h"

namespace legend_options_form_detail {

// These are the colourings for which the Maximum and Minimum edits are open to the user; Refresh
// greys the range group for the others.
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
  // One cycle is left unsaid: gcMinMax gives "Min - Max" with 1 cycle and "Min - Max (3)" with 3.
  // The table caption has already returned above, so it never carries a count.
  if (cycles >= 2) caption += " (" + std::to_string(cycles) + ")";
  return caption;
}

TLegendOpsFrm::TLegendOpsFrm(TS3DFrm& frame, T3DColorLegend& legend)
    : QWidget(nullptr), m_frame(frame), m_legend(legend) {
  setWindowTitle("Legend Options");
  auto* layout = new QVBoxLayout(this);
  RangeGb = new QGroupBox("Range", this);
  auto* range = new QFormLayout(RangeGb);
  MaximumEd = Make_Screen_Spin(RangeGb, -1e30, 1e30, 1, 6, 0);
  MinimumEd = Make_Screen_Spin(RangeGb, -1e30, 1e30, 1, 6, 0);
  range->addRow("Maximum", MaximumEd);
  range->addRow("Minimum", MinimumEd);
  layout->addWidget(RangeGb);
  auto* form = new QFormLayout;
  ColorIntervalEd = Make_Screen_Spin(this, 0, 1e30, 1, 6, 0);
  TextIntervalEd = Make_Screen_Spin(this, 0, 1e30, 1, 6, 0);
  form->addRow("Color Interval", ColorIntervalEd);
  form->addRow("Text  Interval", TextIntervalEd);
  ColorOptionsBtn = new QPushButton(this);
  form->addRow("Color Options", ColorOptionsBtn);
  layout->addLayout(form);
  // The colour legend's own label settings go before the title.
  Look = new TLegendLookBox(this, 0);
  PrefixEd = new QLineEdit(this);
  SuffixEd = new QLineEdit(this);
  SciNotCb = new QCheckBox("Scientific Notation", this);
  DecimalsEd = new QSpinBox(this);
  DecimalsEd->setRange(0, 9);
  // The title is the last row, so its index is the insertion point. The four inserts reuse that
  // index and each pushes the earlier ones down, which is why they are written in reverse: with
  // the box's 8 rows the index is 7, and the rows end up as Prefix 7, Suffix 8, Scientific
  // Notation 9, Decimals 10 and Title 11.
  const int title_row = Look->Form->rowCount() - 1;
  Look->Form->insertRow(title_row, "Decimals", DecimalsEd);
  Look->Form->insertRow(title_row, SciNotCb);
  Look->Form->insertRow(title_row, "Suffix", SuffixEd);
  Look->Form->insertRow(title_row, "Prefix", PrefixEd);
  layout->addWidget(Look);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  // The check waits for editingFinished, which comes with Enter or loss of focus, because
  // half-typed numbers are often out of order. Setting the values in Fill does not emit it, so
  // loading a legend raises no warning.
  connect(MaximumEd, &QDoubleSpinBox::editingFinished, this, [this] { CheckRange(MaximumEd); });
  connect(MinimumEd, &QDoubleSpinBox::editingFinished, this, [this] { CheckRange(MinimumEd); });
  connect(Look->LocationCb, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(ColorOptionsBtn, &QPushButton::clicked, this, [this] { ColorOptionsClick(); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

// The colouring members are loaded before Look->Fill, since that call can change the location box,
// whose signal runs Refresh, and Refresh reads those members. The call at the end is still needed
// for when the location stays the same.
void TLegendOpsFrm::Fill() {
  LegendColorType = m_legend.FColorType;
  LegendCycles = m_legend.FCycles;
  LegendTable = m_legend.FTableName;
  LegendMinColor = RGBAFloatToColor(m_legend.FMinColor);
  LegendMidColor = RGBAFloatToColor(m_legend.FMidColor);
  LegendMaxColor = RGBAFloatToColor(m_legend.FMaxColor);
  MaximumEd->setValue(m_legend.FMaxV);
  MinimumEd->setValue(m_legend.FMinV);
  ColorIntervalEd->setValue(m_legend.FInterval);
  TextIntervalEd->setValue(m_legend.FTextInterfal);
  Look->Fill(m_legend);
  PrefixEd->setText(QString::fromStdString(m_legend.FPreFix));
  SuffixEd->setText(QString::fromStdString(m_legend.FPostFix));
  SciNotCb->setChecked(m_legend.FSciNot);
  DecimalsEd->setValue(m_legend.FDecimals);
  Refresh();
}

void TLegendOpsFrm::Refresh() {
  const bool ranged = legend_options_form_detail::ranged_type(LegendColorType);
  RangeGb->setEnabled(ranged);
  RangeGb->setStyleSheet(ranged ? QString() : "QGroupBox, QDoubleSpinBox { color: grey; background: silver; }");
  ColorOptionsBtn->setText(QString::fromStdString(Legend_Scheme_Caption(LegendColorType, LegendCycles, LegendTable)));
}

// The dialog has separate colours for the two-colour, three-colour and logical schemes, while the
// legend has one minimum, middle and maximum. All sets are seeded from those three, and afterwards
// only the set of the chosen scheme is taken back. For a logical legend the false colour is the
// minimum and the true colour the maximum. The legend itself changes only on Apply.
bool TLegendOpsFrm::ColorOptionsClick() {
  std::int32_t scheme = TColorTable::S3DColorType2Scheme(LegendColorType);
  TColor min = LegendMinColor, max = LegendMaxColor;
  TColor mmm_min = LegendMinColor, mmm_mid = LegendMidColor, mmm_max = LegendMaxColor;
  TColor true_colour = LegendMaxColor, false_colour = LegendMinColor;
  // The dialog's signature asks for shading, angle and intensity too; a legend has no use for them
  // here, so they start at zero and are dropped.
  bool shaded = false;
  std::int32_t angle = 0, intensity = 0;
  if (!Edit_Color_Scheme(scheme, min, max, mmm_min, mmm_mid, mmm_max, true_colour, false_colour, LegendCycles,
                         LegendTable, shaded, angle, intensity, true))
    return false;
  LegendColorType = TColorTable::SchemeToS3DColor(scheme);
  if (LegendColorType == gcMinMidMax) {
    LegendMinColor = mmm_min;
    LegendMidColor = mmm_mid;
    LegendMaxColor = mmm_max;
  } else if (LegendColorType == gcLogical) {
    LegendMinColor = false_colour;
    LegendMaxColor = true_colour;
  } else {
    LegendMinColor = min;
    LegendMaxColor = max;
  }
  Refresh();
  return true;
}

// Equal values count as out of order too: 5 and 5 warn, 5 and 4 pass. The numbers are not
// corrected; the focus goes back to the edit just left, with its text selected for retyping.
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

// The legend is marked as changed and fully stored before the frame is asked to draw, so that
// Render works from the new values. The scene tree is shown again because storing the title can
// rename the legend's item there.
void TLegendOpsFrm::Apply() {
  m_legend.FColorType = LegendColorType;
  m_legend.FCycles = LegendCycles;
  m_legend.FTableName = LegendTable;
  m_legend.FMaxV = MaximumEd->value();
  m_legend.FMinV = MinimumEd->value();
  m_legend.FMinColor = ColorToRGBAFloat(LegendMinColor);
  m_legend.FMidColor = ColorToRGBAFloat(LegendMidColor);
  m_legend.FMaxColor = ColorToRGBAFloat(LegendMaxColor);
  m_legend.FInterval = ColorIntervalEd->value();
  m_legend.FTextInterfal = TextIntervalEd->value();
  m_legend.FDecimals = DecimalsEd->value();
  Look->Store(m_legend);
  m_legend.FPreFix = PrefixEd->text().toStdString();
  m_legend.FPostFix = SuffixEd->text().toStdString();
  m_legend.FSciNot = SciNotCb->isChecked();
  m_legend.Changed = true;
  m_frame.FileModified();
  m_frame.ShowSceneTree();
  m_frame.RebuildFileList();
  m_frame.Render();
}

// The window is built inside the lambda, so none is created unless Show_Docked_Once calls it.
TLegendOpsFrm* Show_Legend_Options(TS3DFrm& frame, T3DColorLegend& legend) {
  return Show_Docked_Once<TLegendOpsFrm>(frame, legend, [&] { return new TLegendOpsFrm(frame, legend); });
}
