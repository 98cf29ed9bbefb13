#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "page_editor/page.h"
#include "page_editor/ui/page_rulers.h"

namespace page_editor {

// The surface the page is drawn on, inside the scroll box.
class TPageSurface : public QWidget {
  Q_OBJECT
 public:
  explicit TPageSurface(QWidget* owner);
  TOVPage* Page = nullptr;
  // Told of every move of the mouse over the surface (surface pixels).
  std::function<void(QPoint)> OnMouseMove;
  // Rubber outlines over the page: white where there are none, multiplied
  // onto the page at RubberOrigin (surface pixels).
  QImage Rubber;
  QPoint RubberOrigin;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

// The page view of the editor: the page's surface in its scroll box with a
// ruler above and one to the left, kept in step with the scrolling, the
// zoom and the mouse. It is the window side of a page (TPageView).
class TPageViewFrame : public QWidget, public TPageView {
  Q_OBJECT
 public:
  explicit TPageViewFrame(QWidget* owner = nullptr);

  TScaledRuler* FTopRuler = nullptr;
  TScaledRuler* FLeftRuler = nullptr;
  TScrollTrack* FScroller = nullptr;
  TPageSurface* FPaintbox = nullptr;

  // Shows the page (not owned); the page's zoom and size reach the view.
  void Attach_Page(TOVPage* page);
  TOVPage* Page() const { return FPaintbox->Page; }

  void SetSurfaceSize(std::int32_t width, std::int32_t height) override;
  void InvalidateSurface() override;
  std::int32_t ClientWidth() const override;
  std::int32_t ClientHeight() const override;
  void SetScrollPosition(std::int32_t horizontal, std::int32_t vertical) override;
  void SetRulerScaler(double scaler) override;
  void SetRulerUnits(TOVUnits units) override;

 private:
  void Scrolled();
  void Pointer_At(QPoint surface_point);
};

}  // namespace page_editor
