#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>

#include "Scenaro3D/render/scene_lights.h"

class QCheckBox;
class QPainter;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

// The "Lighting" dialog: a picture of the light sphere seen from above on
// which the left mouse button places the light above and the right button
// the light below, the lights to use, and the ambient and diffuse
// intensities with four presets. It edits the viewer's lighting record in
// place and has the viewer redraw after every change.
class TDirLightFrm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int R = 75;
  static constexpr int Centre = 76;

  TDirLightFrm(QWidget* owner, TNewLights& lights, std::function<void()> render);

  // The marker pixel of a light direction, and the direction of a marker
  // pixel for the light above (up) or below.
  static QPoint MarkerOf(const float (&position)[4]);
  static void DirectionOf(QPoint marker, bool above, float (&position)[4]);

  QPoint AboveMarker() const { return m_above; }
  QPoint BelowMarker() const { return m_below; }
  // Mouse on the sphere picture (pixel positions on it).
  void PressAt(QPoint pixel, bool left_button);
  void MoveTo(QPoint pixel);
  void ReleaseAt(QPoint pixel);
  // "Default Settings", "Directional - Bright", "Directional - Medium",
  // "Directional - Dark".
  void ApplyPreset(int ambient_percent, int diffuse_percent);

  QCheckBox* AmbientCb = nullptr;
  QRadioButton* LightARb = nullptr;
  QRadioButton* LightBothRb = nullptr;
  QRadioButton* LightBRb = nullptr;
  QSlider* Ambient_TrackBar = nullptr;
  QSlider* Diffuse_TrackBar = nullptr;
  QWidget* LightsPB = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();
  void state_clicked();
  void paint_sphere(QPainter& painter);
  bool place(QPoint pixel);

  TNewLights& m_lights;
  std::function<void()> m_render;
  QPoint m_above, m_below;
  enum class TDrag { None, Above, Below } m_drag = TDrag::None;
  bool m_sliders_ready = false;
  QLabel* m_ambient_label = nullptr;
  QLabel* m_diffuse_label = nullptr;
  QWidget* m_controls = nullptr;
};
