#include "Scenaro3D/ui/gl_panel.h"

#include <GL/gl.h>

#include <QFocusEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <cstdlib>

#include "Scenaro3D/render/draw_gl.h"
#include "platform/errors/ov_error.h"

TGLPanel::TGLPanel(QWidget* AOwner) : QOpenGLWidget(AOwner) {
  setFocusPolicy(Qt::StrongFocus);
  // The panel paints no background of its own.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TGLPanel::~TGLPanel() = default;

void TGLPanel::Loaded() {
  if (parentWidget()) InitOpenGL();
}

void TGLPanel::apply_format() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  const int channel = std::max(ColorBits / 3, 1);
  format.setRedBufferSize(channel);
  format.setGreenBufferSize(channel);
  format.setBlueBufferSize(channel);
  format.setDepthBufferSize(DepthBits);
  format.setStencilBufferSize(StencilBits);
  format.setStereo((pfdFlags & PFD_Flag(TPFDFlag::Stereo)) != 0);
  format.setSwapBehavior((pfdFlags & PFD_Flag(TPFDFlag::DoubleBuffer)) ? QSurfaceFormat::DoubleBuffer
                                                                        : QSurfaceFormat::SingleBuffer);
  setFormat(format);
}

void TGLPanel::InitOpenGL() {
  m_ready = false;
  // The generic software format: Mesa's software renderer, chosen when its
  // driver loads (the first context of the process).
  if (!UsingHWAccel) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (!isValid()) {
    apply_format();
    // Qt creates the context of an OpenGL widget on its first frame; one
    // frame is drawn now so that a panel that is not shown yet has its
    // context too (initializeGL runs then).
    (void)grabFramebuffer();
  }
  if (!isValid() || !context()) throw EOvError("wglCreateContext failed");
  makeCurrent();
  if (QOpenGLContext::currentContext() != context()) throw EOvError("wglMakeCurrent failed");
  // Called again (after a change of settings) the initialisation is repeated
  // on the context the panel holds.
  if (!m_ready) initializeGL();
  doneCurrent();
}

void TGLPanel::initializeGL() {
  if (Enable & Enable_Flag(TEnable::depthTest)) glEnable(GL_DEPTH_TEST);
  if (Enable & Enable_Flag(TEnable::cullFace)) glEnable(GL_CULL_FACE);
  if (Enable & Enable_Flag(TEnable::Lighting)) glEnable(GL_LIGHTING);
  // The matrix is not reset first: the owner may have set it.
  glMatrixMode(GL_PROJECTION);
  SetProjection();
  glClearColor(ClearRed, ClearGreen, ClearBlue, 1);
  ErrorCheck("Loaded");
  m_ready = true;
}

void TGLPanel::SetProjection() const {
  if (Projection == TProjection::Perspective) glFrustum(prxLeft, prxRight, prxBottom, prxTop, prxNear, prxFar);
  else glOrtho(prxLeft, prxRight, prxBottom, prxTop, prxNear, prxFar);
}

void TGLPanel::Swap() {
  glFinish();
  m_last_flushed = (pfdFlags & PFD_Flag(TPFDFlag::DoubleBuffer)) == 0;
  if (m_last_flushed) glFlush();
}

bool TGLPanel::ErrorCheck(const std::string& s) { return GL_Error_Check(s); }

bool TGLPanel::Smaller() {
  if (!parentWidget() || !m_ready) return false;
  makeCurrent();
  const qreal ratio = devicePixelRatioF();
  glViewport(0, 0, static_cast<GLsizei>(width() * ratio), static_cast<GLsizei>(height() * ratio));
  doneCurrent();
  return true;
}

void TGLPanel::resizeGL(int, int) {}

void TGLPanel::paintGL() {
  if (OnPaint && isEnabled()) {
    OnPaint(*this);
    Swap();
  }
  if (ShowFocus && hasFocus()) {
    QPainter painter(this);
    painter.setPen(Qt::red);
    painter.setBrush(Qt::red);
    const QPoint corner[3] = {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4)};
    painter.drawPolygon(corner, 3);
  }
}

QImage TGLPanel::Snapshot() { return grabFramebuffer(); }

void TGLPanel::focusInEvent(QFocusEvent* event) {
  QOpenGLWidget::focusInEvent(event);
  if (OnFocusChange) OnFocusChange(*this);
}

void TGLPanel::focusOutEvent(QFocusEvent* event) {
  QOpenGLWidget::focusOutEvent(event);
  if (OnFocusChange) OnFocusChange(*this);
}

// The panel wants every key, Tab included (the viewer navigates with them).
bool TGLPanel::focusNextPrevChild(bool) { return false; }
