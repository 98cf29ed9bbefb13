// Digitising points and pairs on the scene with the mouse, and the rubber
// band of a zoom drag.

#include <GL/gl.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "Scenaro3D/ui/digitize_window.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"

TS3DDigitizeFrm* TS3DFrm::DigitizeWindow() const { return qobject_cast<TS3DDigitizeFrm*>(m_digitize.data()); }

void TS3DFrm::DigitizeBtnClick() {
  if (m_digitize) {
    // The window may refuse to close (unsaved lines, Cancel): the button
    // then stays down.
    m_digitize->close();
    if (DigitizeAction) DigitizeAction->setChecked(m_digitize != nullptr && m_digitize->isVisible());
    return;
  }
  DigIndex = 1;
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window();
  auto* digitize = new TS3DDigitizeFrm(owner, "data", CurrDir());
  m_digitize = digitize;
  // However the window goes, digitising ends with it.
  connect(digitize, &QObject::destroyed, this, [this] {
    if (DigitizeAction) DigitizeAction->setChecked(false);
  });
  digitize->show();
  if (DigitizeAction) DigitizeAction->setChecked(true);
}

void TS3DFrm::Digitize_At(int x, int y) {
  TS3DDigitizeFrm* digitize = DigitizeWindow();
  if (!digitize) return;
  const TVector3 picked = PickWorldPoint(x, y);
  if (digitize->PointMode()) {
    const std::string text = DigitizedPointText(picked, digitize->Decimals());
    if (!text.empty()) digitize->AddPoint(picked, text);
    return;
  }
  // A press over the background has no point to take.
  if (picked.z <= -9.99999E26) return;
  Pts[DigIndex == 2 ? 1 : 0] = picked;
  if (DigIndex != 2) {
    DigIndex = 2;
  } else {
    DigIndex = 1;
    digitize->AddSegment(Pts[0], Pts[1], DigitizedLineText(Pts[0], Pts[1], digitize->Decimals()));
  }
  digitize->UpdateCaption(DigIndex);
}

// --- Zoom rubber band -----------------------------------------------------------------------------------

QRect TS3DFrm::ZoomBand() const {
  if (!m_band_shown) return {};
  return QRect(m_zoom_origin, m_zoom_corner).normalized();
}

void TS3DFrm::begin_zoom_band() {
  // The scene is drawn once; while the band moves only the picture and the
  // band are painted, so a large scene does not slow the drag.
  // The picture the user saw, not the quick outline drawing of a drag.
  const bool was_down = MouseDown;
  MouseDown = false;
  m_band_image = std::make_shared<QImage>(GetCurrentScreen());
  MouseDown = was_down;
  if (m_band_image->isNull()) {
    m_band_image.reset();
    return;
  }
  m_band_was_locked = Locked;
  Locked = true;
  m_band_shown = true;
  if (OpenGL) OpenGL->update();
}

void TS3DFrm::paint_zoom_band() {
  if (!m_band_image || !OpenGL) return;
  // The picture goes back pixel for pixel, bottom row first as OpenGL
  // counts rows, with nothing of the scene's state in the way.
  const QImage rows = m_band_image->convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glViewport(0, 0, rows.width(), rows.height());
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelZoom(1, 1);
  glRasterPos2d(-1, -1);
  glDrawPixels(rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  QPainter painter(OpenGL);
  painter.setPen(QPen(QColor(0, 0, 255), 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ZoomBand());
}

void TS3DFrm::end_zoom_band() {
  if (!m_band_shown) return;
  m_band_shown = false;
  m_band_image.reset();
  Locked = m_band_was_locked;
}
