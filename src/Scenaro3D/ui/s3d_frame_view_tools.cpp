// The view dialogs of the viewer frame and continuous spinning.

#include <GL/gl.h>
#include <GL/glu.h>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QLocale>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/digitize_window.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/view_dialogs.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "core/angles.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"

namespace s3d_view_tools_detail {

// A docked dialog leaves the dock's list when it goes, and the dock hides
// when no page is left.
void dock_dialog(TDockForm& dock, QWidget* dialog) {
  // When destroyed is emitted, only the QObject part of the dialog is left, so its pointer can
  // serve as a key but no longer as a widget. Having the dock as context drops the connection if
  // the dock goes first.
  QObject::connect(dialog, &QObject::destroyed, &dock, [dock_ptr = &dock, dialog] {
    dock_ptr->RemoveFromDockList(dialog);
    // The zero timer waits for the event loop, so the dock site is updated after the dialog's
    // destruction has finished.
    QTimer::singleShot(0, dock_ptr, [dock_ptr] { dock_ptr->UpdateDockSite(); });
  });
  dock.AddDockForm(dialog);
}

}  // namespace s3d_view_tools_detail

QWidget* TS3DFrm::ShowCustomViewDialog() {
  // While m_custom_view is set, the call just brings the existing tab forward, so the member has
  // to be null again once that dialog is gone.
  if (m_custom_view) {
    DockSite()->ShowTab(m_custom_view);
    return m_custom_view;
  }
  try {
    // The member is assigned only after the constructor succeeds; if that throws, the error is
    // shown and null is returned.
    m_custom_view = new TCustomViewFrm(*this);
    s3d_view_tools_detail::dock_dialog(*DockSite(), m_custom_view);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string("Unable to create or display the Custom View dialog - ") + failure.what());
  }
  return m_custom_view;
}

QWidget* TS3DFrm::ShowDimensionsDialog() {
  // Works like ShowCustomViewDialog but with its own member, so both dialogs can exist at once.
  if (m_dimensions) {
    DockSite()->ShowTab(m_dimensions);
    return m_dimensions;
  }
  try {
    m_dimensions = new TDimensionDlg(*this);
    s3d_view_tools_detail::dock_dialog(*DockSite(), m_dimensions);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string("Unable to create or display the Dimensions dialog - ") + failure.what());
  }
  return m_dimensions;
}

int TS3DFrm::SpinInterval() const {
  // The rate is held to at least 1, which avoids dividing by zero. The default of 2 gives 500 ms;
  // a rate above 1000 divides down to 0, and the timer then fires as often as the event loop
  // allows.
  const int fps = std::max(m_ini->ReadInteger("AVI", "FPS", 2), 1);
  return 1000 / fps;
}

void TS3DFrm::Spin(int axis) {
  // The timer is made at the first call and reused, so its timeout is connected once and a tick
  // does not turn the scene twice.
  if (!m_spin_timer) {
    m_spin_timer = new QTimer(this);
    connect(m_spin_timer, &QTimer::timeout, this, [this] { SpinTick(); });
  }
  m_spin_timer->stop();
  // Any value outside 0 to 2 means stop and is stored as -1, which SpinTick also checks.
  m_spin_axis = axis >= 0 && axis < 3 ? axis : -1;
  // Checks the chosen action and unchecks the other two. setChecked does not emit triggered, so
  // this does not call Spin again; empty entries are skipped, as the menu may not be built yet.
  for (int i = 0; i < 3; ++i)
    if (SpinActions[static_cast<std::size_t>(i)]) SpinActions[static_cast<std::size_t>(i)]->setChecked(i == m_spin_axis);
  if (m_spin_axis < 0) {
    unsetCursor();
    return;
  }
  // Step and interval are read at each start, so changed settings take effect at the next Spin and
  // not during a running one.
  m_spin_degrees = Settings().ReadFloat("AVI", "DEGREES", 5.0);
  m_spin_timer->start(SpinInterval());
  setCursor(Qt::ArrowCursor);
}

void TS3DFrm::SpinTick() {
  static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  if (m_spin_axis < 0) return;
  const auto& a = axes[m_spin_axis];
  const double axis[3] = {a[0], a[1], a[2]};
  Turn(axis, m_spin_degrees);
  Render();
}

void TS3DFrm::build_view_tool_menus(QMenu* view) {
  view->addAction("Custom View ...", this, [this] { ShowCustomViewDialog(); });
  view->addAction("Dimensions ...", this, [this] { ShowDimensionsDialog(); });
  view->addAction("Compass Labels ...", this, [this] { EditCompassLabels(); });
  DigitizeAction = view->addAction("Digitize Points");
  DigitizeAction->setCheckable(true);
  connect(DigitizeAction, &QAction::triggered, this, [this] { DigitizeBtnClick(); });
  QMenu* spin = view->addMenu("Spin");
  const char* captions[3] = {"X Rotation", "Y Rotation", "Z Rotation"};
  for (int i = 0; i < 3; ++i) {
    QAction* action = spin->addAction(captions[i]);
    action->setCheckable(true);
    // triggered passes the new check state: choosing another axis switches to it, and choosing the
    // running one again unchecks it and stops the spin.
    connect(action, &QAction::triggered, this, [this, i](bool on) { Spin(on ? i : -1); });
    SpinActions[static_cast<std::size_t>(i)] = action;
  }
}

// --- Picking and digitising -----------------------------------------------------------------------------

TVector3 TS3DFrm::PickWorldPoint(int x, int y) {
  // A z of -1E27 marks "nothing picked" and is returned on every failure. The text methods test
  // against -9.99999E26, which leaves room for rounding.
  TVector3 p{0, 0, -1E27};
  if (!OpenGL || !OpenGL->Ready() || m_pick_viewport[2] <= 0) return p;
  OpenGL->makeCurrent();
  const qreal ratio = OpenGL->devicePixelRatioF();
  const GLint px = static_cast<GLint>(x * ratio);
  // Qt counts rows down from the top and OpenGL up from the bottom: in a panel 600 high, y = 0
  // becomes 599, and 1198 at a pixel ratio of 2.
  const GLint py = static_cast<GLint>((OpenGL->height() - 1 - y) * ratio);
  GLfloat depth = 0;
  glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  // The context is needed just for the depth read; gluUnProject below works on the stored matrices
  // alone.
  OpenGL->doneCurrent();
  // The viewer clears the depth to 0 and keeps the greater depth: 0 is the
  // background.
  if (depth <= 0) return p;
  GLdouble gx = 0, gy = 0, gz = 0;
  if (gluUnProject(px, py, depth, m_pick_modelview.data(), m_pick_projection.data(), m_pick_viewport.data(), &gx, &gy,
                   &gz) != GL_TRUE)
    return p;
  // In the scene y points up, so its z becomes the world's y and its y the world's z. The WorldDim
  // offsets shift the result from scene to world coordinates.
  p.x = gx + WorldDim.West;
  p.y = gz + WorldDim.North;
  p.z = gy + WorldDim.Down;
  return p;
}

std::string TS3DFrm::CursorCoordinateText(int x, int y) {
  const TVector3 p = PickWorldPoint(x, y);
  if (p.z <= -9.99999E26) return {};
  const QLocale locale;
  return QString("x=%1 y=%2 z=%3  ")
      .arg(locale.toString(p.x, 'f', 2), locale.toString(p.y, 'f', 2), locale.toString(p.z, 'f', 2))
      .toStdString();
}

std::string TS3DFrm::DigitizedPointText(const TVector3& p, int decimals) {
  if (p.z <= -9.99999E26) return {};
  std::string text;
  // A tab follows each value, the last one included, and QString::number writes a decimal point in
  // every locale.
  for (const double v : {p.x, p.y, p.z}) text += QString::number(v, 'f', decimals).toStdString() + "\t";
  return text;
}

std::string TS3DFrm::DigitizedLineText(const TVector3& a, const TVector3& b, int decimals) {
  double length = 0, azimuth = 0, inclination = 0;
  Digitized_Pair_Measures(a, b, length, azimuth, inclination);
  return Real_To_Text(decimals, length) + "\t" + Real_To_Text(decimals, azimuth) + "\t" +
         Real_To_Text(decimals, inclination);
}

// --- Zoom box -------------------------------------------------------------------------------------------

void TS3DFrm::build_zoom_box(QWidget* status, QHBoxLayout* layout) {
  ZoomCmb = new QComboBox(status);
  ZoomCmb->setObjectName("ZoomCmb");
  ZoomCmb->setEditable(true);
  // Typed percentages are applied but do not join the list of choices.
  ZoomCmb->setInsertPolicy(QComboBox::NoInsert);
  ZoomCmb->addItems({"400%", "200%", "100%", "50%", "+(1.5X)", "-(0.75X)"});
  ZoomCmb->setToolTip("Zoom");
  layout->addWidget(ZoomCmb);
  ShowZoomText();
  connect(ZoomCmb, &QComboBox::activated, this, [this](int index) { ZoomCmbApply(ZoomCmb->itemText(index)); });
  connect(ZoomCmb->lineEdit(), &QLineEdit::returnPressed, this, [this] { ZoomCmbApply(ZoomCmb->currentText()); });
}

void TS3DFrm::ShowZoomText() {
  if (!ZoomCmb) return;
  // Keeps the box from emitting its own signals while the text is replaced; a zoom of 1.5 shows as
  // "150%".
  const QSignalBlocker quiet(ZoomCmb);
  ZoomCmb->setEditText(QString::asprintf("%.0f%%", fzoom * 100));
}

void TS3DFrm::ZoomCmbApply(const QString& text) {
  QString t = text.trimmed();
  // The sign is tested before any number is read, so "+50" zooms in by 1.5 and "-20" zooms by
  // 0.75, whatever digits follow.
  if (t == "Zoom In" || t.startsWith('+')) {
    ZoomBy(1.5);
  } else if (t == "Zoom Out" || t.startsWith('-')) {
    ZoomBy(0.75);
  } else {
    t.remove('%');
    t.remove(QLocale().groupSeparator());
    bool ok = false;
    double percent = QLocale().toDouble(t, &ok);
    // The second try reads the plain form with a point, so "12.5" still works where the locale
    // writes a decimal comma and groups with spaces.
    if (!ok) percent = t.toDouble(&ok);
    // Text that is no number, or zero, changes nothing: the box returns to the current zoom and no
    // redraw follows.
    if (!ok || percent == 0) {
      ShowZoomText();
      return;
    }
    Setzoom(std::fabs(percent) / 100);
  }
  // Replaces the entry just used, such as "+(1.5X)", with the zoom now in effect.
  ShowZoomText();
  Render();
}
