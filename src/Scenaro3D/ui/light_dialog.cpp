#include "Scenaro3D/ui/light_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace light_dialog_detail {

// The picture the sphere is painted on.
class TSpherePicture : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (OnPaint) OnPaint(painter);
  }
};

QSlider* intensity_slider(QWidget* parent, const char* hint) {
  auto* slider = new QSlider(Qt::Vertical, parent);
  slider->setRange(0, 100);
  slider->setTickInterval(10);
  slider->setTickPosition(QSlider::TicksRight);
  slider->setToolTip(hint);
  return slider;
}

}  // namespace light_dialog_detail

TDirLightFrm::TDirLightFrm(QWidget* owner, TNewLights& lights, std::function<void()> render)
    : QDialog(owner), m_lights(lights), m_render(std::move(render)) {
  setWindowTitle("Lighting");
  setObjectName("DirLightFrm");
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  AmbientCb = new QCheckBox("Ambient Lighting", this);
  AmbientCb->setToolTip("No Directional Lighting (Flat)");
  left->addWidget(AmbientCb);
  auto* picture = new light_dialog_detail::TSpherePicture(this);
  picture->setFixedSize(151, 151);
  picture->setToolTip(
      "Use the left mouse button to position the top light.\nUse the right mouse button to position the bottom "
      "light.");
  picture->OnPaint = [this](QPainter& painter) { paint_sphere(painter); };
  picture->installEventFilter(this);
  LightsPB = picture;
  left->addWidget(picture);
  layout->addLayout(left);

  m_controls = new QWidget(this);
  auto* controls = new QVBoxLayout(m_controls);
  auto* lights_box = new QGroupBox("Lights", m_controls);
  auto* lights_layout = new QGridLayout(lights_box);
  LightARb = new QRadioButton("Light Above Only", lights_box);
  LightBothRb = new QRadioButton("Both Lights", lights_box);
  LightBRb = new QRadioButton("Light Below Only", lights_box);
  lights_layout->addWidget(LightARb, 0, 0);
  lights_layout->addWidget(new QLabel("(Left Mouse Button)", lights_box), 0, 1);
  lights_layout->addWidget(LightBothRb, 1, 0);
  lights_layout->addWidget(LightBRb, 2, 0);
  lights_layout->addWidget(new QLabel("(Right Mouse Button)", lights_box), 2, 1);
  controls->addWidget(lights_box);

  auto* intensity = new QGroupBox("Intensity", m_controls);
  auto* intensity_layout = new QGridLayout(intensity);
  Ambient_TrackBar = light_dialog_detail::intensity_slider(
      intensity, "Increase the Ambient intemsity to reduce highlighting.");
  Diffuse_TrackBar =
      light_dialog_detail::intensity_slider(intensity, "Increase the Diffuse intensity to lighten the view.");
  m_ambient_label = new QLabel(intensity);
  m_diffuse_label = new QLabel(intensity);
  intensity_layout->addWidget(new QLabel("Ambient", intensity), 0, 0);
  intensity_layout->addWidget(new QLabel("Diffuse", intensity), 0, 1);
  intensity_layout->addWidget(Ambient_TrackBar, 1, 0);
  intensity_layout->addWidget(Diffuse_TrackBar, 1, 1);
  intensity_layout->addWidget(m_ambient_label, 2, 0);
  intensity_layout->addWidget(m_diffuse_label, 2, 1);
  controls->addWidget(intensity);

  auto* presets = new QGroupBox("Presets", m_controls);
  auto* presets_layout = new QVBoxLayout(presets);
  const struct {
    const char* caption;
    int ambient, diffuse;
  } preset_table[] = {{"Default Settings", 10, 90},
                      {"Directional - Bright", 0, 100},
                      {"Directional - Medium", 0, 50},
                      {"Directional - Dark", 0, 25}};
  for (const auto& preset : preset_table) {
    auto* button = new QPushButton(preset.caption, presets);
    button->setFlat(true);
    const int a = preset.ambient, d = preset.diffuse;
    connect(button, &QPushButton::clicked, this, [this, a, d] { ApplyPreset(a, d); });
    presets_layout->addWidget(button);
  }
  controls->addWidget(presets);
  auto* close = new QPushButton("Close", m_controls);
  connect(close, &QPushButton::clicked, this, [this] {
    if (m_render) m_render();
    QDialog::close();
  });
  controls->addWidget(close);
  layout->addWidget(m_controls);

  // Opening: markers from the directions, the switches and sliders from
  // the record; slider changes count only from then on.
  m_above = MarkerOf(m_lights.LightAbove.Position);
  m_below = MarkerOf(m_lights.LightBelow.Position);
  AmbientCb->setChecked(m_lights.Ambient);
  if (m_lights.LightAbove.enabled && m_lights.LightBelow.enabled)
    LightBothRb->setChecked(true);
  else if (m_lights.LightAbove.enabled)
    LightARb->setChecked(true);
  else
    LightBRb->setChecked(true);
  Ambient_TrackBar->setValue(static_cast<int>(std::lround(m_lights.LightAbove.ambient[0] * 100)));
  Diffuse_TrackBar->setValue(static_cast<int>(std::lround(m_lights.LightAbove.diffuse[0] * 100)));
  m_ambient_label->setText(QString("%1%").arg(Ambient_TrackBar->value()));
  m_diffuse_label->setText(QString("%1%").arg(Diffuse_TrackBar->value()));
  m_sliders_ready = true;
  connect(Ambient_TrackBar, &QSlider::valueChanged, this, [this](int p) {
    if (!m_sliders_ready) return;
    m_lights.SetAmbientGrey(static_cast<float>(p) / 100.0f);
    m_ambient_label->setText(QString("%1%").arg(p));
    apply();
  });
  connect(Diffuse_TrackBar, &QSlider::valueChanged, this, [this](int p) {
    if (!m_sliders_ready) return;
    m_lights.SetDiffuseGrey(static_cast<float>(p) / 100.0f);
    m_diffuse_label->setText(QString("%1%").arg(p));
    apply();
  });
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(AmbientCb), static_cast<QAbstractButton*>(LightARb),
                                  static_cast<QAbstractButton*>(LightBothRb), static_cast<QAbstractButton*>(LightBRb)})
    connect(button, &QAbstractButton::clicked, this, [this] { state_clicked(); });
  state_clicked();
}

QPoint TDirLightFrm::MarkerOf(const float (&position)[4]) {
  const double x = R * position[0], z = R * position[2];
  const int px = std::fabs(x) < 1e-300 ? Centre : Centre + static_cast<int>(std::lround(x));
  const int py = std::fabs(z) < 1e-300 ? Centre : Centre - static_cast<int>(std::lround(z));
  return {px, py};
}

void TDirLightFrm::DirectionOf(QPoint marker, bool above, float (&position)[4]) {
  const double dx = marker.x() - Centre, dz = Centre - marker.y();
  const double h = std::sqrt(std::max(0.0, static_cast<double>(R) * R - dx * dx - dz * dz));
  const double length = std::sqrt(dx * dx + dz * dz + h * h);
  if (length <= 0) return;
  position[0] = static_cast<float>(dx / length);
  position[1] = static_cast<float>((above ? h : -h) / length);
  position[2] = static_cast<float>(dz / length);
  position[3] = 0;
}

bool TDirLightFrm::place(QPoint pixel) {
  const int dx = pixel.x() - Centre, dy = pixel.y() - Centre;
  if (dx * dx + dy * dy > R * R) return false;
  if (m_drag == TDrag::Above) m_above = pixel;
  if (m_drag == TDrag::Below) m_below = pixel;
  LightsPB->update();
  return true;
}

void TDirLightFrm::PressAt(QPoint pixel, bool left_button) {
  m_drag = left_button ? TDrag::Above : TDrag::Below;
  place(pixel);
}

void TDirLightFrm::MoveTo(QPoint pixel) {
  if (m_drag != TDrag::None) place(pixel);
}

void TDirLightFrm::ReleaseAt(QPoint pixel) {
  if (m_drag == TDrag::None) return;
  place(pixel);
  m_drag = TDrag::None;
  apply();
}

void TDirLightFrm::ApplyPreset(int ambient_percent, int diffuse_percent) {
  // The sliders' change events apply; a slider already at its value still
  // has to reach the record.
  Ambient_TrackBar->setValue(ambient_percent);
  Diffuse_TrackBar->setValue(diffuse_percent);
  m_lights.SetAmbientGrey(static_cast<float>(ambient_percent) / 100.0f);
  m_lights.SetDiffuseGrey(static_cast<float>(diffuse_percent) / 100.0f);
  apply();
}

void TDirLightFrm::apply() {
  m_lights.Ambient = AmbientCb->isChecked();
  m_lights.LightAbove.enabled = LightARb->isChecked() || LightBothRb->isChecked();
  DirectionOf(m_above, true, m_lights.LightAbove.Position);
  m_lights.LightBelow.enabled = LightBRb->isChecked() || LightBothRb->isChecked();
  DirectionOf(m_below, false, m_lights.LightBelow.Position);
  if (m_render) m_render();
}

void TDirLightFrm::state_clicked() {
  for (QGroupBox* group : m_controls->findChildren<QGroupBox*>()) group->setEnabled(!AmbientCb->isChecked());
  apply();
  LightsPB->update();
}

void TDirLightFrm::paint_sphere(QPainter& painter) {
  painter.fillRect(LightsPB->rect(), QColor(192, 192, 192));
  painter.setPen(Qt::black);
  for (int radius : {75, 50, 25}) painter.drawEllipse(QPoint(Centre, Centre), radius, radius);
  painter.drawLine(Centre - R, Centre, Centre + R, Centre);
  painter.drawLine(Centre, Centre - R, Centre, Centre + R);
  if (AmbientCb->isChecked()) return;
  painter.setPen(QColor(0, 0, 128));
  if (LightBRb->isChecked() || LightBothRb->isChecked()) {
    painter.setBrush(Qt::green);
    painter.drawEllipse(m_below, 5, 5);
  }
  if (LightARb->isChecked() || LightBothRb->isChecked()) {
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(m_above, 5, 5);
  }
}

bool TDirLightFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != LightsPB) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    PressAt(mouse->position().toPoint(), mouse->button() == Qt::LeftButton);
    return true;
  }
  if (event->type() == QEvent::MouseMove) {
    MoveTo(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    ReleaseAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
