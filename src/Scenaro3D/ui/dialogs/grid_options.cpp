/*
 * Builds the option window of a grid, fills it from the object in Init and writes it back in
 * Apply. UpdateForm derives what is visible and enabled from the current choices, and the signal
 * handlers call it after a change. m_filling tells changes made by Init from those of the user.
 * m_range_edited and m_filter_changed record what the user touched, so Apply leaves an untouched
 * range or filter at its exact stored value.
 */
#include "Scenaro3D/ui/dialogs/grid_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/color_table.h"
#include "Scenaro3D/ui/dialogs/option_controls.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "graphics_tables/ui/color_button.h"

namespace grid_options_detail {

// The list entry of a colour type: "Solid", "Continuous", "Lithology
// Table", "Stratigraphy Table"; any other type shows "Stratigraphy Table".
int list_index(TColorType type) {
  // Four colour types share the entry "Continuous", so the list alone cannot give back the type;
  // m_colours.Scheme holds the exact one.
  switch (type) {
    case gcSolid:
      return 0;
    case gcColorTable:
    case gcMinMax:
    case gcMinMidMax:
    case gcLogical:
      return 1;
    case gcLithTable:
      return 2;
    default:
      return 3;
  }
}

// Picking "Continuous" always starts with gcMinMax; the Color Options dialog can then change it to
// another scheme. The blank fifth entry gives gcAquifer.
TColorType list_scheme(int index) {
  switch (index) {
    case 0:
      return gcSolid;
    case 1:
      return gcMinMax;
    case 2:
      return gcLithology;
    case 3:
      return gcStratigraphy;
    default:
      return gcAquifer;
  }
}

}  // namespace grid_options_detail

// The grid is kept by reference and must outlive the form.
TGridOpsFrm::TGridOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DBaseGrid& grid)
    : TObjectOpsForm(frame, item), Grid(grid) {
  setObjectName("GridOpsFrm");
  setWindowTitle(QString::fromStdString("Grid Options - " + item.Text));

  auto* fill = new QGroupBox("Fill", this);
  auto* fill_layout = new QFormLayout(fill);
  ColorCmb = new QComboBox(fill);
  ColorCmb->setObjectName("ColorCmb");
  ColorCmb->addItems({"Solid", "Continuous", "Lithology Table", "Stratigraphy Table", ""});
  ColorCmb->setToolTip("Select how model should be colored.");
  FillColorBtn = new TovColorButton(fill);
  ColorOptionsBtn = new QPushButton("Color Options", fill);
  ColorOptionsBtn->hide();
  auto* scheme_row = new QHBoxLayout;
  scheme_row->addWidget(ColorCmb);
  scheme_row->addWidget(FillColorBtn);
  scheme_row->addWidget(ColorOptionsBtn);
  fill_layout->addRow("Color Scheme", scheme_row);
  DrawStyleCmb = new QComboBox(fill);
  DrawStyleCmb->addItems({"Wire Frame", "Solid", "Points"});
  LineWidthEd = Make_Line_Width_Edit(fill);
  PointSizeEd = Make_Point_Size_Edit(fill);
  auto* style_row = new QHBoxLayout;
  style_row->addWidget(DrawStyleCmb);
  style_row->addWidget(LineWidthEd);
  style_row->addWidget(PointSizeEd);
  fill_layout->addRow("Draw Style", style_row);
  SmoothCmb = new QComboBox(fill);
  SmoothCmb->addItems({"Flat", "Smooth"});
  fill_layout->addRow("Smoothing", SmoothCmb);
  OpacityEd = Make_Opacity_Edit(fill);
  fill_layout->addRow("Opacity", OpacityEd);
  Body->addWidget(fill);

  OutlineGb = new QGroupBox("Outline", this);
  OutlineCb = new QCheckBox("&Plot Outline", OutlineGb);
  (new QVBoxLayout(OutlineGb))->addWidget(OutlineCb);
  Body->addWidget(OutlineGb);

  RangeGb = new QGroupBox("Value Range and Interval", this);
  auto* range_layout = new QFormLayout(RangeGb);
  MinEd = Make_Value_Edit(RangeGb);
  MaxEd = Make_Value_Edit(RangeGb);
  IntervalEd = Make_Value_Edit(RangeGb);
  ResetBtn = new QPushButton("Reset", RangeGb);
  ResetBtn->setToolTip("Reset the range.");
  range_layout->addRow("Minimum", MinEd);
  range_layout->addRow("Maximum", MaxEd);
  range_layout->addRow("Interval", IntervalEd);
  range_layout->addRow(ResetBtn);
  Body->addWidget(RangeGb);

  FilterGb = new QGroupBox("Value Filter", this);
  auto* filter_layout = new QGridLayout(FilterGb);
  FilterCb = new QCheckBox("Filter", FilterGb);
  LowTb = new QSlider(Qt::Horizontal, FilterGb);
  HighTb = new QSlider(Qt::Horizontal, FilterGb);
  for (QSlider* slider : {LowTb, HighTb}) {
    // The sliders work in whole steps, each a ten-thousandth of the data range, whatever the units
    // of the values.
    slider->setRange(0, 10000);
    slider->setPageStep(1000);
  }
  LowEd = Make_Value_Edit(FilterGb);
  HighEd = Make_Value_Edit(FilterGb);
  FilterMinLbl = new QLabel(FilterGb);
  FilterMaxLbl = new QLabel(FilterGb);
  filter_layout->addWidget(FilterCb, 0, 0);
  filter_layout->addWidget(new QLabel("Low", FilterGb), 1, 0);
  filter_layout->addWidget(LowTb, 1, 1);
  filter_layout->addWidget(LowEd, 1, 2);
  filter_layout->addWidget(new QLabel("High", FilterGb), 2, 0);
  filter_layout->addWidget(HighTb, 2, 1);
  filter_layout->addWidget(HighEd, 2, 2);
  filter_layout->addWidget(FilterMinLbl, 3, 1);
  filter_layout->addWidget(FilterMaxLbl, 3, 2);
  Body->addWidget(FilterGb);

  InfoBtn = new QPushButton("&Info", this);
  ButtonRow->insertWidget(0, InfoBtn);

  const auto refresh = [this] {
    if (!m_filling) UpdateForm();
  };
  connect(ColorCmb, &QComboBox::currentIndexChanged, this, [this](int index) {
    // currentIndexChanged also fires when Init sets the list. Without this test a grid loaded with
    // gcLogical would show "Continuous" and at once have its scheme replaced by gcMinMax.
    if (m_filling) return;
    m_colours.Scheme = grid_options_detail::list_scheme(index);
    UpdateForm();
  });
  connect(DrawStyleCmb, &QComboBox::currentIndexChanged, this, refresh);
  const auto range_edited = [this] {
    if (!m_filling) m_range_edited = true;
  };
  for (QDoubleSpinBox* edit : {MinEd, MaxEd, IntervalEd}) connect(edit, &QDoubleSpinBox::valueChanged, this, range_edited);
  // Puts the full data range into the edits. The grid changes only on Apply, which sees the edit
  // through valueChanged and m_range_edited; the interval stays as it is.
  connect(ResetBtn, &QPushButton::clicked, this, [this] {
    MinEd->setValue(Grid.abs_gmin);
    MaxEd->setValue(Grid.abs_gmax);
  });
  connect(FilterCb, &QCheckBox::toggled, this, [this] {
    if (m_filling) return;
    m_filter_changed = true;
    UpdateForm();
  });
  connect(LowTb, &QSlider::valueChanged, this, [this](int p) { FilterSliderMoved(LowTb, p); });
  connect(HighTb, &QSlider::valueChanged, this, [this](int p) { FilterSliderMoved(HighTb, p); });
  // editingFinished comes on Enter or when the focus leaves, so the slider does not jump about
  // while a number is being typed.
  connect(LowEd, &QDoubleSpinBox::editingFinished, this, [this] { FilterEditLeft(LowEd); });
  connect(HighEd, &QDoubleSpinBox::editingFinished, this, [this] { FilterEditLeft(HighEd); });
  connect(ColorOptionsBtn, &QPushButton::clicked, this, [this] { ColorOptionsClick(); });
  connect(InfoBtn, &QPushButton::clicked, this, [this] { Grid.ModelReport(); });
}

// Copies the grid's settings into the controls with m_filling set, then lets UpdateForm run once
// on the complete state.
void TGridOpsFrm::Init() {
  m_filling = true;
  m_colours.Load(Grid);
  ColorCmb->setCurrentIndex(grid_options_detail::list_index(Grid.ColorType));
  FillColorBtn->Set_Color(RGBAFloatToColor(Grid.FillColor));
  // The list index is the numeric fill type, so the entries must keep the order of the enum. A
  // type past ftPoints is shown as Solid.
  DrawStyleCmb->setCurrentIndex(Grid.FillType <= ftPoints ? Grid.FillType : ftSolid);
  LineWidthEd->setValue(static_cast<int>(std::lround(Grid.LineWidth)));
  PointSizeEd->setValue(static_cast<int>(std::lround(Grid.PtSize)));
  SmoothCmb->setCurrentIndex(Grid.SmoothFill ? 1 : 0);
  // The grid holds a fraction and the edit a percentage: 0.35 shows as 35, and Apply divides by
  // 100 again.
  OpacityEd->setValue(static_cast<int>(std::lround(Grid.Transparency() * 100)));
  OutlineGb->setVisible(Grid.Key == tdFlatGrid);
  OutlineCb->setChecked(Grid.Outline);
  const int decimals = Decimals_For_Range_Width(9, Grid.gmin, Grid.gmax);
  // Must come before the setValue calls: a QDoubleSpinBox rounds a value to the decimals it has at
  // that moment.
  for (QDoubleSpinBox* edit : {MinEd, MaxEd, IntervalEd, LowEd, HighEd}) edit->setDecimals(decimals);
  MinEd->setValue(Grid.gmin);
  MaxEd->setValue(Grid.gmax);
  IntervalEd->setValue(Grid.ValueInterval);
  // With practically no spread in the values there is nothing to filter, so the group is disabled
  // and its controls are not loaded.
  const bool flat = Grid.grange <= 1E-100;
  FilterGb->setEnabled(!flat);
  FilterCb->setEnabled(!flat);
  if (!flat) {
    FilterCb->setChecked(Grid.Filter);
    LowEd->setValue(Grid.MinFilter);
    HighEd->setValue(Grid.MaxFilter);
    // Called here to move the sliders to the loaded limits; as m_filling is set, it does not count
    // as a change by the user.
    FilterEditLeft(LowEd);
    FilterEditLeft(HighEd);
  }
  const int label_decimals = Grid.grange <= 1E-7 ? 1 : decimals;
  FilterMinLbl->setText(QString::fromStdString(Format_Text("%.*f", label_decimals, Grid.abs_gmin)));
  FilterMaxLbl->setText(QString::fromStdString(Format_Text("%.*f", label_decimals, Grid.abs_gmax)));
  m_filling = false;
  UpdateForm();
  // From here on the flags stand for user edits only.
  m_range_edited = m_filter_changed = false;
}

// Works from the controls and m_colours and does not touch the grid, so it can be called after any
// change.
void TGridOpsFrm::UpdateForm() {
  const bool solid = ColorCmb->currentIndex() == 0;
  const bool continuous = ColorCmb->currentIndex() == 1;
  FillColorBtn->setVisible(solid);
  RangeGb->setEnabled(continuous);
  ResetBtn->setEnabled(continuous);
  ColorOptionsBtn->setVisible(continuous);
  if (continuous) ColorOptionsBtn->setText(
        QString::fromStdString(Color_Options_Caption(m_colours.Scheme, m_colours.Table, m_colours.Cycles)));
  // The list index is compared with the fill type directly, which again relies on the order of the
  // entries.
  LineWidthEd->setVisible(DrawStyleCmb->currentIndex() == ftWire);
  PointSizeEd->setVisible(DrawStyleCmb->currentIndex() == ftPoints);
  // A box that is still checked but disabled, as for a flat grid, counts as off.
  const bool on = FilterCb->isChecked() && FilterCb->isEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{LowTb, HighTb, LowEd, HighEd}) w->setEnabled(on);
  const QPalette::ColorRole role = on ? QPalette::WindowText : QPalette::PlaceholderText;
  for (QWidget* w : std::initializer_list<QWidget*>{FilterMinLbl, FilterMaxLbl}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, palette.color(role));
    w->setPalette(palette);
  }
}

void TGridOpsFrm::ColorOptionsClick() {
  // The dialog edits m_colours, not the grid, so the new colours wait for Apply; UpdateForm then
  // renews the button's caption.
  if (!m_colours.Edit()) return;
  UpdateForm();
}

void TGridOpsFrm::FilterSliderMoved(QSlider* slider, int position) {
  if (m_filling && slider->signalsBlocked()) return;
  QDoubleSpinBox* edit = slider == LowTb ? LowEd : HighEd;
  {
    const QSignalBlocker block(edit);
    // Position 0 is the data minimum and 10000 the maximum. With a minimum of 20 and a range of
    // 50, position 2500 gives 32.5.
    edit->setValue(Grid.abs_gmin + position * Grid.abs_grange / 10000.0);
  }
  if (!m_filling) {
    m_filter_changed = true;
    UpdateForm();
  }
}

// Moves the matching slider to the value in the edit. Without a positive data range there is no
// scale, and the division below would fail.
void TGridOpsFrm::FilterEditLeft(QDoubleSpinBox* edit) {
  if (Grid.abs_grange <= 0) return;
  QSlider* slider = edit == LowEd ? LowTb : HighTb;
  {
    // Without the blocker the slider would answer through FilterSliderMoved and replace the typed
    // number with one rounded to a slider step.
    const QSignalBlocker block(slider);
    // The reverse of FilterSliderMoved: 32.5 with minimum 20 and range 50 gives 2500. QSlider
    // limits the result to 0..10000, so a value outside the data range leaves the slider at its
    // end while the edit keeps the number.
    slider->setValue(static_cast<int>(std::lround((edit->value() - Grid.abs_gmin) * 10000.0 / Grid.abs_grange)));
  }
  if (!m_filling) {
    m_filter_changed = true;
    UpdateForm();
  }
}

// Writes the controls into the grid. A false result means an entry was rejected with a message,
// and the focus is then on that edit.
bool TGridOpsFrm::Apply() {
  return Busy([this] {
    bool changed = m_colours.Store(Grid);
    if (RGBAFloatToColor(Grid.FillColor) != FillColorBtn->Color()) {
      Grid.FillColor = ColorToRGBAFloat(FillColorBtn->Color());
      // A new fill colour alone calls for recolouring only when the grid is drawn in one solid
      // colour. Store has run by now, so ColorType is already the newly chosen one.
      if (Grid.ColorType == gcSolid || changed) changed = true;
    }
    Grid.SmoothFill = SmoothCmb->currentIndex() == 1;
    const auto fill = static_cast<TFillType>(DrawStyleCmb->currentIndex());
    if (Grid.FillType != fill) {
      Grid.FillType = fill;
      changed = true;
    }
    // Like smoothing and opacity, these two are stored without setting changed; the Render call at
    // the end still shows them.
    Grid.LineWidth = static_cast<float>(LineWidthEd->value());
    Grid.PtSize = static_cast<float>(PointSizeEd->value());
    Grid.SetTransparency(OpacityEd->value() / 100.0);
    // The range is checked only for "Continuous", where its group is enabled. Equal values are
    // refused too: 5 and 5 does not pass.
    if (RangeGb->isEnabled() && !(MinEd->value() < MaxEd->value())) {
      ShowMessage("The minimum value must be less than the maximum value.");
      MinEd->setFocus();
      MinEd->selectAll();
      return false;
    }
    // A difference of up to 1E-7 counts as no change, so the test for a positive interval applies
    // only to a new entry.
    if (std::fabs(IntervalEd->value() - Grid.ValueInterval) > 1E-7) {
      if (!(IntervalEd->value() > 0)) {
        ShowMessage("The interval must be greater than 0.");
        IntervalEd->setFocus();
        IntervalEd->selectAll();
        return false;
      }
      Grid.ValueInterval = IntervalEd->value();
      changed = true;
    }
    // The edits hold rounded values, so writing them back unasked would alter a range the user
    // never touched.
    if (m_range_edited) {
      Grid.gmin = MinEd->value();
      Grid.gmax = MaxEd->value();
      // grange is stored apart from its two ends and has to be renewed with them.
      Grid.grange = Grid.gmax - Grid.gmin;
      m_range_edited = false;
      changed = true;
    }
    if (Grid.Key == tdFlatGrid) Grid.Outline = OutlineCb->isChecked();
    // As with the range, an untouched filter keeps its exact limits.
    if (m_filter_changed) {
      Grid.Filter = FilterCb->isChecked();
      Grid.MinFilter = LowEd->value();
      Grid.MaxFilter = HighEd->value();
      m_filter_changed = false;
      changed = true;
    }
    // The colour table and the grid colours are renewed only when a step above set changed.
    if (changed) {
      Grid.LoadColorTable();
      Grid.UpdateGridColors();
    }
    // Runs after every successful Apply, as some settings above are stored without setting
    // changed.
    Frame.FileModified();
    Frame.RebuildFileList();
    Frame.Render();
    return true;
  });
}
