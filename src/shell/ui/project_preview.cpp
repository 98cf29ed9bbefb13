/*
 * Shows a modal dialog that draws a project's extents as a gridded box in oblique projection,
 * beside figures for its node counts and memory. Show_Project_Preview fetches the dimensions and
 * runs the form, whose constructor computes the figures once. The sliders hold the view state:
 * moving one schedules a repaint of Pic1, eventFilter catches that paint event, and Paint sends
 * each line's ends through To_Pixel, which uses Project and reads the sliders afresh.
 */
#include "shell/ui/project_preview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"

TProjectPreviewForm::TProjectPreviewForm(const TProject_Output_Dimensions& dimensions, QWidget* owner)
    : QDialog(owner), Dimensions(dimensions) {
  setWindowTitle(QStringLiteral("Project Dimension/Resolution Preview"));
  auto* layout = new QGridLayout(this);
  Pic1 = new QWidget(this);
  Pic1->setObjectName(QStringLiteral("Pic1"));
  Pic1->setMinimumSize(360, 360);
  // Pic1 is a plain QWidget, so its drawing is done from this form's eventFilter rather than in a
  // subclass.
  Pic1->installEventFilter(this);
  layout->addWidget(Pic1, 0, 0);
  auto slider_box = [this](const char* title, Qt::Orientation orientation, int minimum, int maximum) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* box_layout = new QVBoxLayout(box);
    auto* slider = new QSlider(orientation, box);
    slider->setRange(minimum, maximum);
    // Set before the connect below, so the starting value triggers no repaint.
    slider->setValue(5);
    box_layout->addWidget(slider);
    // The empty qOverload picks update() without arguments, which drops the slider's value and
    // lets Qt merge several quick moves into one repaint.
    connect(slider, &QSlider::valueChanged, Pic1, qOverload<>(&QWidget::update));
    return std::make_pair(box, slider);
  };
  auto [tilt_box, tilt] = slider_box("Tilt", Qt::Vertical, 0, 10);
  auto [exag_box, exag] = slider_box("V.Exag.", Qt::Vertical, 0, 10);
  auto [skew_box, skew] = slider_box("Skew", Qt::Horizontal, -10, 10);
  Tilt_Slider = tilt;
  Exag_Slider = exag;
  Skew_Slider = skew;
  auto* sliders = new QHBoxLayout;
  sliders->addWidget(tilt_box);
  sliders->addWidget(exag_box);
  layout->addLayout(sliders, 0, 1);
  layout->addWidget(skew_box, 1, 0);

  const int nx = Nodes_From_Spacing(dimensions.X_Minimum, dimensions.X_Maximum, dimensions.X_Spacing);
  const int ny = Nodes_From_Spacing(dimensions.Y_Minimum, dimensions.Y_Maximum, dimensions.Y_Spacing);
  const int nz = Nodes_From_Spacing(dimensions.Z_Minimum, dimensions.Z_Maximum, dimensions.Z_Spacing);
  // Widened before multiplying, since a layer of 50,000 by 50,000 nodes is 2,500,000,000 and would
  // overflow a 32-bit int.
  const std::int64_t layer = static_cast<std::int64_t>(nx) * ny;
  const std::int64_t total = layer * nz;
  auto* numbers = new QHBoxLayout;
  auto number_box = [this, numbers](const char* title, const std::string& value) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* box_layout = new QVBoxLayout(box);
    auto* label = new QLabel(QString::fromStdString(value), box);
    box_layout->addWidget(label);
    numbers->addWidget(box);
    return label;
  };
  Xnodes = number_box("X-Nodes", Integer_To_Grouped_Text(nx));
  Ynodes = number_box("Y-Nodes", Integer_To_Grouped_Text(ny));
  Znodes = number_box("Z-Nodes", Integer_To_Grouped_Text(nz));
  NodesPerLayer = number_box("Nodes Per Layer", Integer_To_Grouped_Text(layer));
  TotalNodes = number_box("Total Nodes", Integer_To_Grouped_Text(total));
  // Counts eight bytes for each node.
  RequiredMemory = number_box("Memory", Integer_To_Grouped_Text(total * 8) + " bytes");
  layout->addLayout(numbers, 2, 0, 1, 2);
  Apply_Form_Style(this);
}

// Oblique projection: depth y shifts a point sideways by the skew (-1 to 1) and upwards by the
// tilt (0 to 1). The height factor runs against its slider: 0 keeps full height, 10 flattens z
// completely.
QPointF TProjectPreviewForm::Project(double x, double y, double z) const {
  const double s = Skew_Slider->value() / 10.0;
  const double t = Tilt_Slider->value() / 10.0;
  const double e = (10 - Exag_Slider->value()) / 10.0;
  return {x + y * s, z * e + y * t};
}

// Scales the projected box to a square as long as Pic1's shorter side, stretching each axis on its
// own, so proportions are not kept. With all extents 0 to 100, sliders at 5 and Pic1 360 by 360,
// the box projects to 150 by 100; point (100, 0, 100) projects to (100, 50) and lands on pixel
// (240, 180).
bool TProjectPreviewForm::To_Pixel(double x, double y, double z, QPoint& pixel) const {
  const TProject_Output_Dimensions& d = Dimensions;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  bool first = true;
  // Four corners are enough: they pair both x limits with both y limits for the sideways range,
  // and as tilt and height factors are never negative, the lowest and highest points lie at the
  // joint minimum and joint maximum of y and z.
  for (const auto& [cx, cy, cz] : {std::tuple{d.X_Minimum, d.Y_Minimum, d.Z_Minimum},
                                   std::tuple{d.X_Maximum, d.Y_Minimum, d.Z_Minimum},
                                   std::tuple{d.X_Minimum, d.Y_Maximum, d.Z_Maximum},
                                   std::tuple{d.X_Maximum, d.Y_Maximum, d.Z_Maximum}}) {
    const QPointF p = Project(cx, cy, cz);
    min_x = first ? p.x() : std::min(min_x, p.x());
    max_x = first ? p.x() : std::max(max_x, p.x());
    min_y = first ? p.y() : std::min(min_y, p.y());
    max_y = first ? p.y() : std::max(max_y, p.y());
    first = false;
  }
  const double width = max_x - min_x, height = max_y - min_y;
  // A flat projection, such as tilt at 0 with V.Exag. at 10, would divide by zero; pixel is then
  // left untouched.
  if (width == 0 || height == 0) return false;
  const double side = std::min(Pic1->width(), Pic1->height());
  const QPointF p = Project(x, y, z);
  // Widget y grows downwards, so the height is subtracted from the bottom edge.
  pixel = QPoint(static_cast<int>(std::lround((p.x() - min_x) / width * side)),
                 Pic1->height() - static_cast<int>(std::lround((p.y() - min_y) / height * side)));
  return true;
}

bool TProjectPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Pic1 && event->type() == QEvent::Paint) {
    // Qt allows a QPainter on a widget only during that widget's paint event, so Paint must be
    // called from here. Returning true keeps the event from Pic1 itself.
    Paint();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TProjectPreviewForm::Paint() {
  QPainter painter(Pic1);
  painter.fillRect(Pic1->rect(), Qt::white);
  const TProject_Output_Dimensions& d = Dimensions;
  QPoint a, b;
  // Failure depends on the extents and sliders, not on the point, so this one test lets line
  // ignore To_Pixel's result.
  if (!To_Pixel(d.X_Minimum, d.Y_Minimum, d.Z_Minimum, a)) return;
  auto line = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
    To_Pixel(x1, y1, z1, a);
    To_Pixel(x2, y2, z2, b);
    painter.drawLine(a, b);
  };
  // Each lattice loop starts at the minimum and adds the spacing to a running
  // value; a spacing that is not positive draws nothing.
  auto steps = [](double minimum, double maximum, double spacing, auto draw) {
    if (spacing <= 0) return;
    // The maximum is drawn only if a step lands on it: 0 to 10 by 4 gives 0, 4 and 8. The red
    // outline marks the far edge regardless.
    for (double value = minimum; value <= maximum; value += spacing) draw(value);
  };
  // A negative skew shifts the back of the box left and exposes the side at minimum x; otherwise
  // the side at maximum x is drawn.
  const double xs = Skew_Slider->value() < 0 ? d.X_Minimum : d.X_Maximum;
  // The outline goes first and is wider, so the thin lattice lines drawn over it leave its red
  // visible on both sides.
  painter.setPen(QPen(Qt::red, 3));
  line(d.X_Minimum, d.Y_Minimum, d.Z_Maximum, d.X_Minimum, d.Y_Maximum, d.Z_Maximum);
  line(d.X_Minimum, d.Y_Maximum, d.Z_Maximum, d.X_Maximum, d.Y_Maximum, d.Z_Maximum);
  line(d.X_Maximum, d.Y_Maximum, d.Z_Maximum, d.X_Maximum, d.Y_Minimum, d.Z_Maximum);
  line(d.X_Maximum, d.Y_Minimum, d.Z_Maximum, d.X_Minimum, d.Y_Minimum, d.Z_Maximum);
  line(d.X_Maximum, d.Y_Minimum, d.Z_Minimum, d.X_Minimum, d.Y_Minimum, d.Z_Minimum);
  line(d.X_Minimum, d.Y_Minimum, d.Z_Minimum, d.X_Minimum, d.Y_Minimum, d.Z_Maximum);
  line(d.X_Maximum, d.Y_Minimum, d.Z_Minimum, d.X_Maximum, d.Y_Minimum, d.Z_Maximum);
  line(xs, d.Y_Maximum, d.Z_Minimum, xs, d.Y_Maximum, d.Z_Maximum);
  line(xs, d.Y_Minimum, d.Z_Minimum, xs, d.Y_Maximum, d.Z_Minimum);
  painter.setPen(QPen(Qt::black, 1));
  // Black lattice on the top face, at maximum z.
  steps(d.X_Minimum, d.X_Maximum, d.X_Spacing, [&](double x) { line(x, d.Y_Minimum, d.Z_Maximum, x, d.Y_Maximum, d.Z_Maximum); });
  steps(d.Y_Minimum, d.Y_Maximum, d.Y_Spacing, [&](double y) { line(d.X_Minimum, y, d.Z_Maximum, d.X_Maximum, y, d.Z_Maximum); });
  painter.setPen(QPen(Qt::gray, 1));
  // Grey lattice on the front face, at minimum y.
  steps(d.X_Minimum, d.X_Maximum, d.X_Spacing, [&](double x) { line(x, d.Y_Minimum, d.Z_Minimum, x, d.Y_Minimum, d.Z_Maximum); });
  steps(d.Z_Minimum, d.Z_Maximum, d.Z_Spacing, [&](double z) { line(d.X_Minimum, d.Y_Minimum, z, d.X_Maximum, d.Y_Minimum, z); });
  painter.setPen(QPen(QColor(192, 192, 192), 1));
  // Lighter lattice on the side face chosen by xs.
  steps(d.Z_Minimum, d.Z_Maximum, d.Z_Spacing, [&](double z) { line(xs, d.Y_Minimum, z, xs, d.Y_Maximum, z); });
  steps(d.Y_Minimum, d.Y_Maximum, d.Y_Spacing, [&](double y) { line(xs, y, d.Z_Minimum, xs, y, d.Z_Maximum); });
  Zardoz_Close();
}

void Show_Project_Preview() {
  // The reader is a replaceable service that may be unset, so it is tested before the call.
  const auto& read = Command_Services().Read_Project_Dimensions;
  if (!read) {
    Zardoz_Error(Not_Available_Text("The project dimensions"));
    return;
  }
  TProjectPreviewForm form(read(), Main_Window());
  // Blocks until the dialog closes, so the form can live on the stack.
  form.exec();
}
