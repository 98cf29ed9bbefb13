#include "page_editor/ui/page_view_frame.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/errors/ov_error.h"
#include "page_editor/page_settings.h"
#include "page_editor/render/page_painter.h"

namespace page_editor {

TPageSurface::TPageSurface(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("PageSurface"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPageSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!Page) return;
  TQPainterPageCanvas canvas(painter, Page->XDPIScr, Page->YDPIScr);
  TDraw& scaler = *Page->ScreenDraw;
  scaler.Canvas = &canvas;
  try {
    Page->Drawpage(scaler, Editor_Settings().Draw.ShowGrid);
    Page->Paint(scaler);
  } catch (const EOvError& error) {
    // A page that cannot be drawn whole (a pattern table gone missing) says
    // why where the user looks.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::red);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(error.what()));
  }
  scaler.Canvas = nullptr;
  if (!Rubber.isNull()) {
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(RubberOrigin, Rubber);
  }
}

void TPageSurface::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

TPageViewFrame::TPageViewFrame(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("PageViewFrame"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  FTopRuler = new TScaledRuler(this);
  FTopRuler->setObjectName(QStringLiteral("TopRuler"));
  FTopRuler->SetDirection(smdHorizontalUp);
  FLeftRuler = new TScaledRuler(this);
  FLeftRuler->setObjectName(QStringLiteral("LeftRuler"));
  FLeftRuler->SetDirection(smdVerticalLeft);
  FScroller = new TScrollTrack(this);
  FScroller->setObjectName(QStringLiteral("Scroller"));
  FScroller->setWidgetResizable(false);
  FPaintbox = new TPageSurface(nullptr);
  FScroller->setWidget(FPaintbox);
  grid->addWidget(FTopRuler, 0, 1);
  grid->addWidget(FLeftRuler, 1, 0);
  grid->addWidget(FScroller, 1, 1);
  FScroller->OnHorizMove = [this](TScrollTrack*) { Scrolled(); };
  FScroller->OnVertMove = [this](TScrollTrack*) { Scrolled(); };
  FPaintbox->OnMouseMove = [this](QPoint point) { Pointer_At(point); };
}

void TPageViewFrame::Attach_Page(TOVPage* page) {
  FPaintbox->Page = page;
  if (!page) return;
  page->View = this;
  SetRulerUnits(page->FUnits);
  page->Update();
}

void TPageViewFrame::SetSurfaceSize(std::int32_t width, std::int32_t height) {
  FPaintbox->setFixedSize(std::max(width, 1), std::max(height, 1));
}

void TPageViewFrame::InvalidateSurface() { FPaintbox->update(); }

std::int32_t TPageViewFrame::ClientWidth() const { return FScroller->viewport()->width(); }
std::int32_t TPageViewFrame::ClientHeight() const { return FScroller->viewport()->height(); }

void TPageViewFrame::SetScrollPosition(std::int32_t horizontal, std::int32_t vertical) {
  FScroller->SetHorizPos(horizontal);
  FScroller->SetVertPos(vertical);
}

void TPageViewFrame::SetRulerScaler(double scaler) {
  FTopRuler->SetScaler(scaler);
  FLeftRuler->SetScaler(scaler);
  Scrolled();
}

void TPageViewFrame::SetRulerUnits(TOVUnits units) {
  const TSMMeasure measure = units == uCM ? smmCentimetre : smmInch;
  FTopRuler->SetMeasure(measure);
  FLeftRuler->SetMeasure(measure);
}

// The rulers' origin is the page's corner, the scroll position expressed at
// 100 %.
void TPageViewFrame::Scrolled() {
  const TOVPage* page = FPaintbox->Page;
  const std::int32_t zoom = page ? std::max(page->Scaler, 1) : 100;
  const QPoint corner = FPaintbox->mapTo(this, QPoint(0, 0));
  FTopRuler->SetOffsetStart(MulDiv(corner.x() - FTopRuler->x(), 100, zoom));
  FLeftRuler->SetOffsetStart(MulDiv(corner.y() - FLeftRuler->y(), 100, zoom));
}

void TPageViewFrame::Pointer_At(QPoint surface_point) {
  const QPoint at = FPaintbox->mapTo(this, surface_point);
  FTopRuler->SetPosition(at.x() - FTopRuler->x());
  FLeftRuler->SetPosition(at.y() - FLeftRuler->y());
}

}  // namespace page_editor
