#include "modeling/ui/variogram_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_dispatcher.h"

namespace {

// A paint box that hands its painting to the editor.
class TPaintBox : public QWidget {
 public:
  using TPaint = std::function<void(QPainter&, int, int)>;
  TPaintBox(QWidget* parent, TPaint paint) : QWidget(parent), m_paint(std::move(paint)) { setMinimumSize(160, 160); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    m_paint(painter, width(), height());
  }

 private:
  TPaint m_paint;
};

QString text(int decimals, double value) { return QString::fromStdString(Real_To_Text(decimals, value)); }

QSlider* vertical_slider(int maximum) {
  auto* slider = new QSlider(Qt::Vertical);
  slider->setRange(0, maximum);
  slider->setInvertedAppearance(true);  // position 0 at the top
  slider->setValue(5);
  return slider;
}

QGroupBox* group(const QString& title, QWidget* content, QWidget* second = nullptr) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  if (second) layout->addWidget(second);
  return box;
}

}  // namespace

TVariogramEditor::TVariogramEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Variogram Editor");
  VarioType = new QComboBox;
  for (int t = 0; t < 8; ++t) VarioType->addItem(Variogram_Model_Name(t));
  auto label = [] { return new QLabel; };
  Anisotropy = label();
  Correlation = label();
  MaxDistance = label();
  LagSpacing = label();
  SpokeTolerance = label();
  SpokeSpacing = label();
  LagTolerance = label();
  MajorDirection = label();
  MajorRange = label();
  MinorRange = label();
  Nugget = label();
  Sill = label();
  Direction = label();
  Direction->setText("0.0");
  MajorDirectionSlider = vertical_slider(179);
  MajorRangeSlider = vertical_slider(100);
  MinorRangeSlider = vertical_slider(100);
  NuggetSlider = vertical_slider(100);
  SillSlider = vertical_slider(100);
  DirectionSlider = vertical_slider(179);
  AllDirections = new QCheckBox("All");
  AllDirections->setChecked(true);
  MajorRangeError = new QLabel("ERROR: Major Range < Minor Range");
  MajorRangeError->setStyleSheet("background: red; color: yellow;");
  MajorRangeError->setVisible(false);

  auto* top = new QHBoxLayout;
  top->addWidget(group("Variogram Type", VarioType));
  for (const auto& [title, widget] :
       std::initializer_list<std::pair<const char*, QLabel*>>{{"Anisotropy", Anisotropy},
                                                              {"Correlation", Correlation},
                                                              {"Max.Distance", MaxDistance},
                                                              {"Lag Spacing", LagSpacing},
                                                              {"Spoke Tolerance", SpokeTolerance},
                                                              {"Spoke Spacing", SpokeSpacing},
                                                              {"Lag Tolerance", LagTolerance}})
    top->addWidget(group(title, widget));

  Pic1 = new TPaintBox(this, [this](QPainter& p, int w, int h) { Draw_Ellipse(p, w, h); });
  Pic2 = new TPaintBox(this, [this](QPainter& p, int w, int h) { Draw_Semivariogram(p, w, h); });
  auto* ellipse = new QWidget;
  auto* ellipse_layout = new QVBoxLayout(ellipse);
  ellipse_layout->addWidget(MajorRangeError);
  ellipse_layout->addWidget(group("Ellipse", Pic1));
  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->addWidget(ellipse);
  Splitter1->addWidget(group("Semi-Variogram", Pic2));
  // The semivariogram, with its axes and numbers, gets the larger share.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 2);

  auto* middle = new QHBoxLayout;
  middle->addWidget(group("Major Axis / Direction", MajorDirectionSlider, MajorDirection));
  middle->addWidget(group("Major Axis / Range", MajorRangeSlider, MajorRange));
  middle->addWidget(group("MinorAxis / Range", MinorRangeSlider, MinorRange));
  middle->addWidget(Splitter1, 1);
  middle->addWidget(group("Nugget", NuggetSlider, Nugget));
  middle->addWidget(group("Sill", SillSlider, Sill));
  auto* direction = group("Direction", DirectionSlider, Direction);
  direction->layout()->addWidget(AllDirections);
  middle->addWidget(direction);

  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  auto* save = buttons->addButton("&Save", QDialogButtonBox::ActionRole);
  auto* load = buttons->addButton("&Load", QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(save, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(load, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(buttons);

  connect(VarioType, &QComboBox::currentIndexChanged, this, [this] { VarioTypeChange(); });
  for (QSlider* slider :
       {MajorDirectionSlider, MajorRangeSlider, MinorRangeSlider, NuggetSlider, SillSlider, DirectionSlider})
    connect(slider, &QSlider::valueChanged, this, [this, slider] { slider_changed(slider); });
  connect(AllDirections, &QCheckBox::toggled, this, [this] { update_diagrams(); });
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { update_diagrams(); });
  Apply_Form_Style(this);
  resize(1000, 520);
}

int TVariogramEditor::type() const { return VarioType->currentIndex(); }

double TVariogramEditor::slider_value(const QSlider* slider, double scale) {
  const double maximum = slider->maximum();
  return (maximum - slider->value()) / maximum * scale;
}

void TVariogramEditor::move_slider(QSlider* slider, double fraction) {
  const double maximum = slider->maximum();
  slider->setValue(static_cast<int>(std::nearbyint(maximum - fraction * maximum)));
}

void TVariogramEditor::slider_changed(QSlider* slider) {
  if (!m_ready || !Geostats || type() < 0) return;
  TVariogram_Rec& m = Geostats->Variograms[static_cast<std::size_t>(type())];
  try {
    if (slider == MajorDirectionSlider) {
      m.major_direction = slider_value(slider, 180);
      m.minor_direction = m.major_direction + 90;
    } else if (slider == MajorRangeSlider) {
      m.major_range = slider_value(slider, Geostats->Cutoff_Distance);
    } else if (slider == MinorRangeSlider) {
      m.minor_range = slider_value(slider, Geostats->Cutoff_Distance);
    } else if (slider == NuggetSlider) {
      m.nugget = slider_value(slider, Geostats->max_lag_variance);
    } else if (slider == SillSlider) {
      m.relative_sill = slider_value(slider, Geostats->max_lag_variance);
    } else if (slider == DirectionSlider) {
      Direction->setText(text(2, slider_value(slider, 180)));
    }
    update_diagrams();
  } catch (const std::exception&) {
    // a refresh that cannot be computed leaves the window as it was
  }
}

void TVariogramEditor::Initialize(int variogram_type) {
  m_ready = true;
  if (VarioType->currentIndex() == variogram_type)
    VarioTypeChange();
  else
    VarioType->setCurrentIndex(variogram_type);
}

void TVariogramEditor::VarioTypeChange() {
  if (!Geostats || type() < 0) return;
  const TGeoStat& g = *Geostats;
  SpokeSpacing->setText(text(1, g.Spoke_Spacing));
  SpokeTolerance->setText(text(1, g.Spoke_Tolerance));
  LagSpacing->setText(text(1, g.Distance_Increment));
  LagTolerance->setText(text(1, g.Distance_Tolerance));
  MaxDistance->setText(text(1, g.Cutoff_Distance));
  // Each move writes its value back in slider steps; copy the model first,
  // since the moves change it as they go.
  const TVariogram_Rec m = g.Variograms[static_cast<std::size_t>(type())];
  move_slider(MajorDirectionSlider, m.major_direction / 180);
  move_slider(MajorRangeSlider, m.major_range / g.Cutoff_Distance);
  move_slider(MinorRangeSlider, m.minor_range / g.Cutoff_Distance);
  move_slider(DirectionSlider, Direction->text().toDouble() / 180);
  move_slider(NuggetSlider, m.nugget / g.max_lag_variance);
  move_slider(SillSlider, m.relative_sill / g.max_lag_variance);
  update_diagrams();
}

void TVariogramEditor::update_diagrams() {
  if (!Geostats || type() < 0) return;
  TVariogram_Rec& m = Geostats->Variograms[static_cast<std::size_t>(type())];
  MajorDirection->setText(text(0, m.major_direction));
  MajorRange->setText(text(1, m.major_range));
  MinorRange->setText(text(1, m.minor_range));
  Nugget->setText(text(6, m.nugget));
  Sill->setText(text(6, m.relative_sill));
  MajorRangeError->setVisible(MinorRangeSlider->value() < MajorRangeSlider->value());
  const bool all = AllDirections->isChecked();
  Direction->setVisible(!all);
  DirectionSlider->setVisible(!all);
  Pic1->update();
  Pic2->update();
  m.correlation = Geostats->Correlation_Coefficient(type());
  Correlation->setText(text(2, m.correlation));
  if (m.major_range != 0) Anisotropy->setText(text(2, m.minor_range / m.major_range));
}

void TVariogramEditor::Draw_Ellipse(QPainter& painter, int width, int height) {
  painter.fillRect(0, 0, width, height, Qt::white);
  if (!Geostats || type() < 0) return;
  const TVariogram_Rec& m = Geostats->Variograms[static_cast<std::size_t>(type())];
  if (!(m.major_range > 0)) return;
  const int cx = width / 2, cy = height / 2, radius = std::min(width, height) / 2;
  auto point = [&](double theta) {
    while (theta < 0) theta += 360;
    while (theta >= 360) theta -= 360;
    const double r = Geostats->Range_From_Equation(type(), theta);
    return QPointF(cx + radius * r * std::sin(theta * Radians_Per_Degree) / (1.2 * m.major_range),
                   cy - radius * r * std::cos(theta * Radians_Per_Degree) / (1.2 * m.major_range));
  };
  painter.setPen(QColor(Qt::lightGray));
  painter.drawLine(point(m.minor_direction + 180), point(m.minor_direction));
  painter.setPen(Qt::black);
  painter.drawLine(point(m.major_direction + 180), point(m.major_direction));
  QPolygonF curve;
  for (int theta = 0; theta <= 360; ++theta) curve << point(theta);
  painter.setPen(Qt::red);
  painter.drawPolyline(curve);
}

namespace {

// About this many steps along an axis: 1, 2, 2.5 or 5 times a power of ten,
// whatever the size of the numbers (semivariances of fractions are tiny).
double axis_step(double range, int steps) {
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double rough = range / steps;
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (m * decade >= rough * (1 - 1E-9)) return m * decade;
  return 10 * decade;
}

std::vector<double> axis_ticks(double maximum, double step) {
  std::vector<double> ticks;
  if (!(maximum > 0) || !std::isfinite(maximum)) return ticks;
  for (int k = 0; k * step <= maximum * (1 + 1E-9); ++k) ticks.push_back(k * step);
  return ticks;
}

QString axis_label(int decimals, double value) { return QString::fromStdString(Real_To_Text(decimals, value)); }

constexpr double tick_length = 4;
constexpr double label_gap = 3;
const char* const distance_title = "Lag Distance";
const char* const variance_title = "Semivariance";

}  // namespace

TSemivariogramAxes Semivariogram_Axes(const QFontMetricsF& metrics, int width, int height, double cutoff_distance,
                                      double max_variance) {
  TSemivariogramAxes axes;
  const double line = metrics.height();
  const double bottom = tick_length + label_gap + line + label_gap + line;
  const double top = line / 2 + 2;
  // Up to five steps up the semivariance axis, fewer where the picture is
  // too low for a number every two lines.
  const double plot_height = std::max(height - top - bottom, 1.0);
  const int variance_steps = std::clamp(static_cast<int>(plot_height / (2 * line)), 1, 5);
  const double variance_step = axis_step(max_variance, variance_steps);
  axes.variance_decimals = Decimals_For_Step(variance_step);
  axes.variance_ticks = axis_ticks(max_variance, variance_step);
  double widest_variance = 0;
  for (const double v : axes.variance_ticks)
    widest_variance = std::max(widest_variance, metrics.horizontalAdvance(axis_label(axes.variance_decimals, v)));
  // Left: the semivariance title read upwards, the numbers and the ticks;
  // below: the ticks, the numbers and the distance title; above and to the
  // right, room for half a number that stands on the corner.
  const double left = line + label_gap + widest_variance + label_gap + tick_length;
  // Up to five steps along the distance axis, fewer while the numbers would
  // run into each other.
  for (int steps = 5; steps >= 1; --steps) {
    const double step = axis_step(cutoff_distance, steps);
    axes.distance_decimals = Decimals_For_Step(step);
    axes.distance_ticks = axis_ticks(cutoff_distance, step);
    double widest = 0;
    for (const double d : axes.distance_ticks)
      widest = std::max(widest, metrics.horizontalAdvance(axis_label(axes.distance_decimals, d)));
    const double right = std::max(widest / 2, 4.0) + 2;
    axes.plot = QRectF(left, top, std::max(width - left - right, 1.0), plot_height);
    const double spacing = axes.distance_ticks.size() > 1 && cutoff_distance > 0
                               ? axes.plot.width() * step / cutoff_distance
                               : axes.plot.width();
    if (spacing >= widest + metrics.horizontalAdvance(QStringLiteral("00"))) break;
  }
  return axes;
}

void TVariogramEditor::Draw_Semivariogram(QPainter& painter, int width, int height) {
  painter.fillRect(0, 0, width, height, Qt::white);
  if (!Geostats || type() < 0) return;
  const TGeoStat& g = *Geostats;
  const QFontMetricsF metrics(painter.font());
  const TSemivariogramAxes axes = Semivariogram_Axes(metrics, width, height, g.Cutoff_Distance, g.max_lag_variance);
  const QRectF& area = axes.plot;
  auto at = [&](double d, double v) {
    return QPointF(area.left() + area.width() * d / g.Cutoff_Distance,
                   area.bottom() - area.height() * v / g.max_lag_variance);
  };

  // The axes, their ticks and numbers, and what they measure, so that a
  // fitted model's nugget, sill and range can be read off the picture.
  painter.setPen(Qt::black);
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  painter.drawLine(area.bottomLeft(), area.topLeft());
  const double line = metrics.height();
  for (const double d : axes.distance_ticks) {
    const QPointF p = at(d, 0);
    painter.drawLine(p, p + QPointF(0, tick_length));
    const QString label = axis_label(axes.distance_decimals, d);
    const double w = metrics.horizontalAdvance(label);
    painter.drawText(QRectF(p.x() - w / 2 - 1, p.y() + tick_length + label_gap, w + 2, line),
                     Qt::AlignCenter, label);
  }
  for (const double v : axes.variance_ticks) {
    const QPointF p = at(0, v);
    painter.drawLine(p, p - QPointF(tick_length, 0));
    const QString label = axis_label(axes.variance_decimals, v);
    painter.drawText(QRectF(0, p.y() - line / 2, p.x() - tick_length - label_gap, line),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  painter.drawText(QRectF(area.left(), height - line - 1, area.width(), line), Qt::AlignCenter,
                   QString::fromLatin1(distance_title));
  painter.save();
  painter.translate(1, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-area.height() / 2, 0, area.height(), line), Qt::AlignCenter,
                   QString::fromLatin1(variance_title));
  painter.restore();

  painter.save();
  painter.setClipRect(area.adjusted(-2, -2, 2, 2));
  auto draw_direction = [&](double theta) {
    QPolygonF lags;
    for (const Lag_Type& l : g.Lag_Stream)
      if (std::fabs(l.Azimuth - theta) < g.Spoke_Tolerance) lags << at(l.Distance, l.Variance);
    painter.setPen(QColor(Qt::cyan));
    painter.drawPolyline(lags);
    painter.setPen(Qt::black);
    for (const QPointF& p : lags) {
      painter.drawLine(p + QPointF(-1, -1), p + QPointF(1, 1));
      painter.drawLine(p + QPointF(-1, 1), p + QPointF(1, -1));
    }
    QPolygonF curve;
    for (int k = 0; k <= 100; ++k) {
      const double d = g.Cutoff_Distance * k / 100;
      curve << at(d, g.Variance_From_Equation(type(), theta, d));
    }
    painter.setPen(Qt::red);
    painter.drawPolyline(curve);
  };
  if (AllDirections->isChecked()) {
    if (g.Spoke_Spacing > 0)  // otherwise the directions would never end
      for (double theta = 0; theta < 180; theta += g.Spoke_Spacing) draw_direction(theta);
  } else {
    draw_direction(Direction->text().toDouble());
  }
  painter.restore();
}

void TVariogramEditor::Save_Settings(const std::string& file_name) {
  const TVariogram_Rec& m = Geostats->Variograms[static_cast<std::size_t>(type())];
  std::ostringstream out;
  char line[96];
  std::snprintf(line, sizeof line, "%d <--- Type of variogram.\r\n", type());
  out << line;
  const std::pair<std::string, std::string> rows[] = {
      {Real_To_US_Text(1, m.major_direction), " <--- Major Axis Direction."},
      {Real_To_US_Text(2, m.major_range), " <--- Major Axis Range."},
      {Real_To_US_Text(2, m.minor_range), " <--- Minor Axis Range."},
      {Real_To_US_Text(2, m.nugget), " <--- Nugget."},
      {Real_To_US_Text(2, m.relative_sill), " <--- Relative Sill."}};
  for (const auto& [number, comment] : rows) out << number << comment << "\r\n";
  Save_File_Safely(file_name, out.str());
}

void TVariogramEditor::Load_Settings(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Unable to open " + file_name);
  auto leading_number = [&](double& value) {
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (!Try_Val_Real(first, value)) throw EOvError("Invalid number in " + file_name + ": " + line);
  };
  double kind = 0;
  leading_number(kind);
  const int loaded = static_cast<int>(kind);
  if (loaded < 0 || loaded > 7) throw EOvError("Invalid variogram type in " + file_name);
  {
    const QSignalBlocker block(VarioType);
    VarioType->setCurrentIndex(loaded);
  }
  TVariogram_Rec& m = Geostats->Variograms[static_cast<std::size_t>(loaded)];
  for (double* field : {&m.major_direction, &m.major_range, &m.minor_range, &m.nugget, &m.relative_sill})
    leading_number(*field);
  VarioTypeChange();
  update_diagrams();
}

void TVariogramEditor::SaveButtonClick() {
  const QString name = QFileDialog::getSaveFileName(
      this, "Save Variogram Settings As ...", QString::fromStdString(Current_Project_Folder()) + "/Variogram Settings",
      "Text files (*.txt);;All files (*.*)");
  if (!name.isEmpty()) Save_Settings(name.endsWith(".txt") ? name.toStdString() : name.toStdString() + ".txt");
}

void TVariogramEditor::LoadButtonClick() {
  const QString name = QFileDialog::getOpenFileName(this, "Load Variogram Settings From ...",
                                                    QString::fromStdString(Current_Project_Folder()),
                                                    "Text files (*.txt);;All files (*.*)");
  if (!name.isEmpty()) Load_Settings(name.toStdString());
}

bool Edit_Variogram_Model(TGeoStat& geostats, int& variogram_type) {
  TVariogramEditor editor;
  editor.Geostats = &geostats;
  editor.Initialize(variogram_type);
  if (editor.exec() != QDialog::Accepted) return false;
  variogram_type = editor.VarioType->currentIndex();
  return true;
}

void Install_Variogram_Editor() {
  Set_Edit_Variogram_Model([](TGeoStat& geostats, std::int32_t& type) {
    int chosen = type;
    const bool accepted = Edit_Variogram_Model(geostats, chosen);
    type = chosen;
    return accepted;
  });
}
