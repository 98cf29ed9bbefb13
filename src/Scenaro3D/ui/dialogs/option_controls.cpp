/*
 * Builds the edits the scene object forms have in common, makes the caption of a colour scheme
 * button and blinks a frame round a widget. The line width and point size edits take their bounds
 * from Scene_GL_Limits when they are made, so the limits must be known by then. Each edit belongs
 * to the parent passed in.
 */
#include "Scenaro3D/ui/dialogs/option_controls.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

#include "Scenaro3D/scene_base.h"

namespace {

// Widens fractional limits to whole numbers: 1 to 7.4 becomes 1 to 8. The top is at least 1, which
// keeps the range valid when the limits are still zero.
QSpinBox* ranged_spin(QWidget* parent, float low, float high) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(static_cast<int>(std::floor(low)), std::max(static_cast<int>(std::ceil(high)), 1));
  return spin;
}

}  // namespace

QSpinBox* Make_Line_Width_Edit(QWidget* parent) {
  const TSceneGLLimits& limits = Scene_GL_Limits();
  QSpinBox* spin = ranged_spin(parent, std::max(1.0f, limits.SmallestLineWidth), limits.LargestLineWidth);
  spin->setObjectName("LineWidthEd");
  return spin;
}

QSpinBox* Make_Point_Size_Edit(QWidget* parent) {
  const TSceneGLLimits& limits = Scene_GL_Limits();
  QSpinBox* spin = ranged_spin(parent, std::max(1.0f, limits.SmallestPointSize), limits.LargestPointSize);
  spin->setObjectName("PointSizeEd");
  return spin;
}

QSpinBox* Make_Opacity_Edit(QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName("OpacityEd");
  spin->setRange(0, 100);
  spin->setSingleStep(5);
  spin->setSuffix(" %");
  return spin;
}

QDoubleSpinBox* Make_Value_Edit(QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  // Reports a typed number once, when editing ends, and not after each key.
  edit->setKeyboardTracking(false);
  return edit;
}

std::string Color_Options_Caption(TColorType scheme, const std::string& table, std::int32_t cycles) {
  switch (scheme) {
    case gcColorTable:
      return "Color Table (" + table + ")";
    case gcContinuous:
      return "Direct";
    case gcMinMax:
      return "Min - Max (" + std::to_string(cycles) + ")";
    case gcMinMidMax:
      return "Min - Mid - Max (" + std::to_string(cycles) + ")";
    case gcLogical:
      return "True - False";
    default:
      return {};
  }
}

void Flash_Widget(QWidget* widget, const char* colour) {
  if (!widget) return;
  QPointer<QWidget> target = widget;
  const QString plain = widget->styleSheet();
  auto* timer = new QTimer(widget);
  timer->setInterval(250);
  // Counts the ticks: odd ones show the frame and even ones restore the saved style sheet, so ten
  // ticks of 250 ms give five blinks.
  auto ticks = std::make_shared<int>(0);
  const QString frame = QString("border: 5px solid %1;").arg(colour);
  QObject::connect(timer, &QTimer::timeout, widget, [target, plain, frame, timer, ticks] {
    if (!target) return;
    ++*ticks;
    target->setStyleSheet(*ticks % 2 ? frame : plain);
    if (*ticks >= 10) {
      target->setStyleSheet(plain);
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}
