// The mouse tools of the page editor: a state machine over the surface's
// press, move and release.
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "core/zardoz.h"
#include "page_editor/page_scalebar.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_shapes.h"
#include "page_editor/page_text.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_editor_window.h"
#include "page_editor/ui/page_view_frame.h"

namespace page_editor {

namespace {

// The states in which a held button stretches a rubber rectangle. The matching Start states are
// not among them: Surface_Press asks about state + 1, which works as long as the enum puts each of
// these directly after its Start state, as maDrawRect after maDrawRectStart. A new rectangle tool
// has to be listed here, or its press is ignored.
bool draws_by_rectangle(TMouseAction state) {
  switch (state) {
    case maDrawPoint:
    case maDrawRect:
    case maDrawTextBlock:
    case maDrawScenaro:
    case maDrawRaster:
    case maDrawWorld:
    case maDrawPatLegend:
    case maDrawSymLegend:
    case maDrawColorLegend:
    case maDrawScaleBar:
      return true;
    default:
      return false;
  }
}

bool draws_by_line(TMouseAction state) {
  return state == maDrawLine || state == maDrawArrow || state == maDrawPolyline || state == maDrawPolygon;
}

// A drag up or to the left leaves Right below Left or Bottom below Top. From {80, 60, 20, 10} this
// gives {20, 10, 80, 60}, so selecting, zooming and new objects get ordered corners whichever way
// the mouse went.
TRect normalized(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

}  // namespace

// Arms a tool, or drops back to selecting when that tool is already in use. The second comparison
// covers a tool in mid-work: its state has moved past the Start value that the button carries, and
// Tool_Of leads back to it.
void TOVReportFrm::ActionClick(TMouseAction tool) {
  if (MouseEvent.FAction == tool || TMouseEvent::Tool_Of(MouseEvent.FAction) == tool) {
    MouseEvent.SetAction(maSelect);
    UpdateToolButtons();
    return;
  }
  // Counts on the enum order, with the drawing states from maDrawPointStart upwards. With no layer
  // at all one is made first, because a release creates nothing without a current layer.
  if (tool >= maDrawPointStart && Page->Layers.Entries.empty()) NewLayer();
  MouseEvent.SetAction(tool);
  Page->Selecteds.ClearAll();
  UpdateToolButtons();
  Repaint();
}

// Compares the data stored in each checkable action with the current tool. The unit items are
// checkable too but carry no data, so they keep their marks.
void TOVReportFrm::UpdateToolButtons() {
  const TMouseAction tool = TMouseEvent::Tool_Of(MouseEvent.FAction);
  for (auto& [name, action] : Actions)
    if (action->isCheckable() && action->data().isValid() && name != "SnapOnBtn")
      action->setChecked(action->data().toInt() == tool);
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (tool) {
    case maSelect: shape = Qt::ArrowCursor; break;
    case maZoom: shape = Qt::PointingHandCursor; break;
    case maDrawPointStart:
    case maDrawLineStart:
    case maDrawPolylineStart:
    case maDrawPolygonStart:
    case maDrawArrowStart: shape = Qt::CrossCursor; break;
    case maDrawTextStart: shape = Qt::IBeamCursor; break;
    default: shape = Qt::SizeFDiagCursor; break;
  }
  PaintBox->setCursor(shape);
}

void TOVReportFrm::ToggleSnap() {
  SnapOn = !SnapOn;
  Actions.at("SnapOnBtn")->setChecked(SnapOn);
  // SnapX at -999 means that no marker is on the surface.
  if (!SnapOn && SnapX != -999) {
    Clear_Rubber();
    SnapX = -999;
  }
  // Replays a move at the present cursor position, so that the marker shows at once and does not
  // wait for the mouse.
  Surface_Move(PaintBox->mapFromGlobal(QCursor::pos()), Qt::NoButton, Qt::NoModifier);
  UpdateCaption();
}

// Runs the caller's drawing on an image as large as the visible part of the surface, then asks for
// a repaint there. The image keeps its content between calls, which is why Surface_Move passes the
// former outline again before the new one: the repeat has to take it off.
void TOVReportFrm::Draw_Rubber(const std::function<void(TDraw&)>& draw) {
  QWidget* viewport = View->FScroller->viewport();
  const QPoint origin = PaintBox->mapFrom(viewport, QPoint(0, 0));
  QImage& layer = PaintBox->Rubber;
  if (layer.size() != viewport->size() || PaintBox->RubberOrigin != origin) {
    // A scroll or a resize starts the outlines afresh.
    layer = QImage(viewport->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    layer.fill(Qt::white);
    PaintBox->RubberOrigin = origin;
  }
  QPainter painter(&layer);
  // Lets callers draw in surface coordinates: with the view scrolled down by 200 pixels the origin
  // is (0, 200), and surface point (150, 260) lands on the image at (150, 60).
  painter.translate(-origin);
  TQPainterPageCanvas canvas(painter, Page->XDPIScr, Page->YDPIScr);
  TDraw& scaler = *Page->ScreenDraw;
  // The scaler belongs to the page and outlives this call, while the canvas does not. Both ways
  // out below reset the pointer, or later drawing would reach a dead canvas.
  scaler.Canvas = &canvas;
  try {
    draw(scaler);
  } catch (...) {
    scaler.Canvas = nullptr;
    throw;
  }
  scaler.Canvas = nullptr;
  painter.end();
  PaintBox->update(QRect(origin, layer.size()));
}

// Wipes the outlines but keeps the image's size and origin, so the next Draw_Rubber can go on with
// it.
void TOVReportFrm::Clear_Rubber() {
  if (!PaintBox->Rubber.isNull()) PaintBox->Rubber.fill(Qt::white);
  PaintBox->update();
}

QPoint TOVReportFrm::To_Screen(QPoint surface_point) const { return PaintBox->mapToGlobal(surface_point); }

// Takes the surface's mouse events before the paint box sees them; true ends an event here, false
// lets it go on. Exceptions stop here because they must not travel through Qt's event loop.
bool TOVReportFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox) {
    try {
      switch (event->type()) {
        case QEvent::MouseButtonPress: {
          auto* mouse = static_cast<QMouseEvent*>(event);
          Surface_Press(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
          return true;
        }
        case QEvent::MouseMove: {
          auto* mouse = static_cast<QMouseEvent*>(event);
          Surface_Move(mouse->position().toPoint(), mouse->buttons(), mouse->modifiers());
          return false;  // the rulers follow too
        }
        case QEvent::MouseButtonRelease: {
          auto* mouse = static_cast<QMouseEvent*>(event);
          if (mouse->button() == Qt::LeftButton) Surface_Release(mouse->position().toPoint(), mouse->modifiers());
          return true;
        }
        case QEvent::MouseButtonDblClick:
          // The press handler tells double clicks by their time itself.
          return true;
        case QEvent::Wheel: {
          auto* wheel = static_cast<QWheelEvent*>(event);
          const int step = wheel->angleDelta().y() > 0 ? -8 : 8;
          QScrollBar* vertical = View->FScroller->verticalScrollBar();
          QScrollBar* bar = vertical->maximum() > 0 ? vertical : View->FScroller->horizontalScrollBar();
          bar->setValue(bar->value() + step);
          return true;
        }
        default:
          break;
      }
    } catch (const std::exception& error) {
      // Without this the moves that follow a failed press would go on dragging.
      MouseDown = false;
      Zardoz_Error(error.what());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Starts the work of the current tool. Depending on the state it picks objects, opens an outline
// in MouseRect, or turns an armed Start state into its drawing state, which Surface_Move and
// Surface_Release then carry on.
void TOVReportFrm::Surface_Press(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  TDraw& scaler = *Page->ScreenDraw;
  if (button == Qt::RightButton) {
    m_click_object = Page->GObjects.FindGObjectAt(point.x(), point.y(), Page->Layers, scaler);
    if (m_click_object >= 0) {
      Page->Selecteds.ClearAll();
      Page->Selecteds.Add(Page->GObjects[m_click_object]);
      Repaint();
    }
    const QPoint screen = To_Screen(point);
    // The Properties item reads this corner as the position for its dialog, so here it holds
    // screen and not surface coordinates.
    MouseRect.Right = screen.x();
    MouseRect.Bottom = screen.y();
    ObjectMenu->popup(screen);
    return;
  }
  if (button != Qt::LeftButton) return;
  const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
  if (now - LastClick <= QApplication::doubleClickInterval()) {
    // A double click: the second press does only this.
    LastClick = now - 1000000;
    m_pressed_on_surface = false;
    if (MouseEvent.FAction == maSelect && Page->Selecteds.Count() == 1) {
      Page->Selecteds[0]->OptionsDialog({To_Screen(point).x(), To_Screen(point).y()});
      Repaint();
    } else if (MouseEvent.FAction == maDrawPolyline || MouseEvent.FAction == maDrawPolygon) {
      m_figure = nullptr;
      MouseEvent.SetAction(maSelect);
      Clear_Rubber();
      Repaint();
    }
    return;
  }
  LastClick = now;
  // The marker's position replaces the real one: a press at (102, 98) with the marker at (100,
  // 100) starts at (100, 100).
  if (SnapOn && MouseEvent.Snaps() && SnapX != -999) point = {SnapX, SnapY};
  m_pressed_on_surface = true;
  MouseDown = true;
  m_modified_before_press = FModified;
  // m_press stays fixed during a drag, for total offsets; m_last follows the mouse, for steps.
  m_press = {point.x(), point.y()};
  m_last = m_press;
  const TPoint at = m_press;
  const TMouseAction state = MouseEvent.FAction;
  switch (state) {
    case maSelect: {
      gindex = Page->GObjects.FindGObjectAt(at.X, at.Y, Page->Layers, scaler);
      MouseRect = {at.X, at.Y, at.X, at.Y};
      if (gindex >= 0) {
        TOVGObject* object = Page->GObjects[gindex];
        // Handles count just on an object that was selected before this press. The selection
        // shrinks to that object, because the move and the release of a resize work with exactly
        // one.
        if (object->FSelected && object->MouseInHandle(at.X, at.Y, scaler)) {
          Page->Selecteds.ClearAll();
          Page->Selecteds.Add(object);
          Repaint();
          MouseEvent.SetAction(maResize);
          Draw_Rubber([object](TDraw& s) { object->StartResize(s); });
          return;
        }
        // An object that is already selected leaves the selection alone, so a group can be dragged
        // by one of its members. Shift adds an unselected object to the group.
        if (!object->FSelected) {
          if (!(modifiers & Qt::ShiftModifier)) Page->Selecteds.ClearAll();
          Page->Selecteds.Add(object);
          Repaint();
        }
        MouseEvent.SetAction(maDrag);
        // The outline at offset 0, 0 is the one that the first move repeats to take it off.
        Draw_Rubber([this](TDraw& s) { Page->Selecteds.DrawRubber(s, 0, 0); });
        return;
      }
      if (!(modifiers & Qt::ShiftModifier)) {
        Page->Selecteds.ClearAll();
        Repaint();
      }
      Draw_Rubber([this](TDraw& s) { s.RubberRect(MouseRect, clNavy); });
      return;
    }
    case maZoom:
      MouseRect = {at.X, at.Y, at.X, at.Y};
      Draw_Rubber([this](TDraw& s) { s.RubberRect(MouseRect, clNavy); });
      return;
    case maDrawPolylineStart:
    case maDrawPolygonStart: {
      // Without a current layer the figure would belong to no listed layer
      // and never show: like every other tool, these make nothing then.
      if (Current_Layer_ID() < 0) return;
      Page->Selecteds.ClearAll();
      // The figure joins the page with one point at this first press. The page owns it from
      // AddObject on, and m_figure merely points at it while later releases append points.
      const TOVGType kind = state == maDrawPolylineStart ? gtPolyline : gtPolygon;
      std::unique_ptr<TOVGObject> figure = Create_Page_Object(Page.get(), kind, Current_Layer_ID());
      const TPoint p = scaler.ScalePageToInch100Point(at);
      static_cast<TOVLine&>(*figure).AddPoint(p.X, p.Y);
      m_figure = Page->AddObject(std::move(figure));
      Page->Selecteds.Add(m_figure);
      MouseRect = {at.X, at.Y, at.X, at.Y};
      MouseEvent.SetAction(state == maDrawPolylineStart ? maDrawPolyline : maDrawPolygon);
      Repaint();
      return;
    }
    case maDrawPolyline:
    case maDrawPolygon:
      // The next segment starts where the last one ended, wherever this press was: {20, 20, 80,
      // 50} becomes {80, 50, 80, 50}. The new point is taken at the release.
      MouseRect = {MouseRect.Right, MouseRect.Bottom, MouseRect.Right, MouseRect.Bottom};
      return;
    case maDrawLineStart:
    case maDrawArrowStart:
      Page->Selecteds.ClearAll();
      Repaint();
      MouseRect = {at.X, at.Y, at.X, at.Y};
      MouseEvent.IncAction();
      return;
    case maDrawTextStart:
      Page->Selecteds.ClearAll();
      Repaint();
      MouseRect = {at.X, at.Y, at.X, at.Y};
      MouseEvent.IncAction();
      Draw_Rubber([at](TDraw& s) { s.RubberCircle(at); });
      return;
    default:
      if (draws_by_rectangle(static_cast<TMouseAction>(state + 1))) {
        Page->Selecteds.ClearAll();
        Repaint();
        MouseRect = {at.X, at.Y, at.X, at.Y};
        MouseEvent.IncAction();
        Draw_Rubber([this](TDraw& s) { s.RubberRect(MouseRect, clNavy); });
      }
      return;
  }
}

// Serves hovering and dragging alike; MouseDown tells them apart, not the button argument. It
// shows the position, sets the hover cursor, moves the snap marker and last of all stretches the
// outline of the work in hand.
void TOVReportFrm::Surface_Move(QPoint point, Qt::MouseButtons /*buttons*/, Qt::KeyboardModifiers modifiers) {
  TDraw& scaler = *Page->ScreenDraw;
  const TPoint page_point = scaler.ScalePageToInch100Point({point.x(), point.y()});
  Panels[0]->setText(QStringLiteral("%1; %2").arg(point.x()).arg(point.y()));
  // Page points are in hundredths of an inch: X = 250 shows as 2.50 in inches and, with a factor
  // of 2.54, as 6.35 in centimeters.
  Panels[1]->setText(QStringLiteral("%1; %2")
                         .arg(page_point.X * UnitConv / 100, 0, 'f', 2)
                         .arg(page_point.Y * UnitConv / 100, 0, 'f', 2));
  const TMouseAction state = MouseEvent.FAction;
  if (!MouseDown && state == maSelect) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    const std::int32_t under = Page->GObjects.FindGObjectAt(point.x(), point.y(), Page->Layers, scaler);
    if (under >= 0 && Page->GObjects[under]->FSelected) {
      switch (Page->GObjects[under]->AssignCursor(point.x(), point.y(), scaler)) {
        case TPageCursor::Default: shape = Qt::ArrowCursor; break;
        case TPageCursor::Drag: shape = Qt::SizeAllCursor; break;
        case TPageCursor::SizeNS: shape = Qt::SizeVerCursor; break;
        case TPageCursor::SizeNESW: shape = Qt::SizeBDiagCursor; break;
        case TPageCursor::SizeWE: shape = Qt::SizeHorCursor; break;
        case TPageCursor::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
        case TPageCursor::SizeAll: shape = Qt::SizeAllCursor; break;
      }
    }
    PaintBox->setCursor(shape);
  }
  if (SnapOn && MouseEvent.Snaps()) {
    std::int32_t sx = 0, sy = 0;
    const std::int32_t half = Editor_Settings().SnapSize;
    const TColor color = Editor_Settings().SnapColor;
    auto marker = [half, color](TDraw& s, std::int32_t x, std::int32_t y) {
      s.RubberRect({x - half, y - half, x + half, y + half}, color);
    };
    if (Page->GObjects.SnapToPoint(page_point.X, page_point.Y, sx, sy)) {
      const TPoint snapped = scaler.ScaleInch100ToPoint({sx, sy});
      // Redraws when the target changes. The old marker is drawn once more to take it off, and
      // SnapX and SnapY move on after that, since the drawing still reads them.
      if (snapped.X != SnapX || snapped.Y != SnapY) {
        Draw_Rubber([&](TDraw& s) {
          if (SnapX != -999) marker(s, SnapX, SnapY);
          marker(s, snapped.X, snapped.Y);
        });
        SnapX = snapped.X;
        SnapY = snapped.Y;
      }
      point = {SnapX, SnapY};
    } else if (SnapX != -999) {
      Draw_Rubber([&](TDraw& s) { marker(s, SnapX, SnapY); });
      SnapX = -999;
    }
  }
  if (!MouseDown) return;
  const TPoint at{point.x(), point.y()};
  if ((state == maSelect && ((modifiers & Qt::ShiftModifier) || Page->Selecteds.Count() == 0)) || state == maZoom ||
      draws_by_rectangle(state)) {
    Draw_Rubber([&](TDraw& s) {
      s.RubberRect(MouseRect, clNavy);
      MouseRect.Right = at.X;
      MouseRect.Bottom = at.Y;
      s.RubberRect(MouseRect, clNavy);
    });
  } else if (state == maDrag) {
    // Both offsets count from the press. After a press at (100, 100) and a last point of (110,
    // 100), a move to (125, 105) repeats the outline at (10, 0) and draws it at (25, 5).
    Draw_Rubber([&](TDraw& s) {
      Page->Selecteds.DrawRubber(s, m_last.X - m_press.X, m_last.Y - m_press.Y);
      Page->Selecteds.DrawRubber(s, at.X - m_press.X, at.Y - m_press.Y);
    });
    m_last = at;
  } else if (state == maResize) {
    if (Page->Selecteds.Count() == 1) {
      TOVGObject* object = Page->Selecteds[0];
      Draw_Rubber([&](TDraw& s) { object->Resize(at.X - m_last.X, at.Y - m_last.Y, s); });
    }
    m_last = at;
  } else if (draws_by_line(state)) {
    Draw_Rubber([&](TDraw& s) {
      // A segment whose ends are equal has not been drawn yet, so there is no old line to take
      // off.
      if (MouseRect.Right != MouseRect.Left || MouseRect.Bottom != MouseRect.Top)
        s.RubberLine(Segment_Start(), {MouseRect.Right, MouseRect.Bottom});
      MouseRect.Right = at.X;
      MouseRect.Bottom = at.Y;
      s.RubberLine(Segment_Start(), at);
    });
  } else if (state == maDrawText) {
    Draw_Rubber([&](TDraw& s) {
      s.RubberCircle({MouseRect.Right, MouseRect.Bottom});
      MouseRect.Right = at.X;
      MouseRect.Bottom = at.Y;
      s.RubberCircle(at);
    });
  }
}

void TOVReportFrm::Surface_Release(QPoint point, Qt::KeyboardModifiers modifiers) {
  // A release counts just after a press that started something here.
  if (!m_pressed_on_surface) return;
  m_pressed_on_surface = false;
  MouseDown = false;
  if (SnapOn && MouseEvent.Snaps() && SnapX != -999) point = {SnapX, SnapY};
  TDraw& scaler = *Page->ScreenDraw;
  const TPoint at{point.x(), point.y()};
  const TMouseAction state = MouseEvent.FAction;
  // The snapshot holds the page as it was before the release's change; a
  // zoom changes nothing on the page.
  if (state != maZoom) SetModified(true);
  switch (state) {
    case maSelect:
      if ((modifiers & Qt::ShiftModifier) || Page->Selecteds.Count() == 0) {
        MouseRect.Right = at.X;
        MouseRect.Bottom = at.Y;
        const TRect area = normalized(MouseRect);
        // With a layer chosen in the list the box takes that layer's objects alone; a negative ID
        // lets in the objects of all visible layers.
        const std::int32_t filter = Layer_ID_Of(Page->Layers, Page->Layers.Selected);
        for (TOVGObject* object : Page->GObjects.Objects()) {
          if (!Layer_Visible(Page->Layers, object->FLayerID)) continue;
          if (filter >= 0 && object->FLayerID != filter) continue;
          if (!object->FSelected && object->InRect(area, scaler)) Page->Selecteds.Add(object);
        }
      }
      break;
    case maZoom: {
      MouseRect.Right = at.X;
      MouseRect.Bottom = at.Y;
      MouseEvent.SetAction(maSelect);
      Clear_Rubber();
      Page->ZoomToRect(normalized(MouseRect));
      Panels[2]->setText(QStringLiteral("%1%").arg(Page->Scaler));
      FModified = m_modified_before_press;
      Repaint();
      return;
    }
    case maDrag:
      // The objects move once, by the whole way from the press; until now the drag has drawn
      // outlines.
      Page->Selecteds.MoveGObjects(scaler, at.X - m_press.X, at.Y - m_press.Y);
      MouseEvent.SetAction(maSelect);
      break;
    case maResize:
      if (Page->Selecteds.Count() == 1) {
        TOVGObject* object = Page->Selecteds[0];
        Draw_Rubber([object](TDraw& s) { object->EndResize(s); });
      }
      MouseEvent.SetAction(maSelect);
      break;
    case maDrawPolyline:
    case maDrawPolygon:
      // A release on the segment's own start point ends the figure, any other adds a point. With a
      // segment starting at (80, 50), a release at (80, 50) ends it and one at (120, 50) extends
      // it.
      if ((at.X == MouseRect.Left && at.Y == MouseRect.Top) || !m_figure) {
        m_figure = nullptr;
        MouseEvent.SetAction(maSelect);
      } else {
        MouseRect.Right = at.X;
        MouseRect.Bottom = at.Y;
        const TPoint p = scaler.ScalePageToInch100Point(at);
        static_cast<TOVLine*>(m_figure)->AddPoint(p.X, p.Y);
        m_figure->UpdateHandles();
      }
      break;
    default:
      // The tool goes back to selecting before the object is made, so a cancelled dialog or an
      // error leaves no drawing state behind. The local copy of the state still tells what to
      // make.
      MouseEvent.SetAction(maSelect);
      MouseRect.Right = at.X;
      MouseRect.Bottom = at.Y;
      if (Current_Layer_ID() >= 0) {
        Clear_Rubber();
        try {
          Create_Tool_Object(state, point);
        } catch (const std::exception& error) {
          // A kind that cannot be made says why; the release ends as ever.
          Zardoz_Error(error.what());
        }
      }
      break;
  }
  Clear_Rubber();
  UpdateCaption();
  Repaint();
}

bool TOVReportFrm::Open_Object_Dialog(TOVGObject& object, QPoint surface_point) {
  const QPoint screen = To_Screen(surface_point);
  return object.OptionsDialog({screen.x(), screen.y()});
}

// Makes the object for a finished drawing state from MouseRect, in page units. Each new object is
// held by a unique_ptr until add hands it to the page, so returning early after a refused dialog
// also destroys it.
void TOVReportFrm::Create_Tool_Object(TMouseAction state, QPoint release) {
  TDraw& scaler = *Page->ScreenDraw;
  const std::int32_t layer = Current_Layer_ID();
  const TRect area = scaler.ScalePageToInch100Rect(normalized(MouseRect));
  const QPoint beside = release + QPoint(24, 24);
  auto add = [this](std::unique_ptr<TOVGObject> object, bool select) {
    TOVGObject* added = Page->AddObject(std::move(object));
    if (select) Page->Selecteds.Add(added);
    return added;
  };
  switch (state) {
    case maDrawPoint:
    case maDrawRect: {
      std::unique_ptr<TOVGObject> object =
          Create_Page_Object(Page.get(), state == maDrawPoint ? gtSymbol : gtRectangle, layer);
      object->SetRect(area);
      add(std::move(object), true);
      return;
    }
    case maDrawLine:
    case maDrawArrow: {
      std::unique_ptr<TOVGObject> object = Create_Page_Object(Page.get(), state == maDrawLine ? gtLine : gtArrow, layer);
      TPoint from = scaler.ScalePageToInch100Point(Segment_Start());
      TPoint to = scaler.ScalePageToInch100Point({MouseRect.Right, MouseRect.Bottom});
      // A click at page point (300, 200) gives a line from (250, 150) to (350, 250), an inch each
      // way.
      if (from.X == to.X && from.Y == to.Y) {
        // A click makes a short diagonal about the point.
        to = {from.X + 50, from.Y + 50};
        // Has to come second, as the end point above is worked out from the unshifted start.
        from = {from.X - 50, from.Y - 50};
      }
      auto& line = static_cast<TOVLine&>(*object);
      line.AddPoint(from.X, from.Y);
      line.AddPoint(to.X, to.Y);
      line.UpdateHandles();
      add(std::move(object), true);
      return;
    }
    case maDrawText: {
      auto text = std::make_unique<TOVText>(Page.get(), gtText, layer);
      const TPoint anchor = scaler.ScalePageToInch100Point({release.x(), release.y()});
      // The text hangs on the release point, and its rectangle starts without any size.
      text->XY = anchor;
      text->SetRect({anchor.X, anchor.Y, anchor.X, anchor.Y});
      if (!Open_Object_Dialog(*text, beside)) return;
      add(std::move(text), true);
      return;
    }
    case maDrawTextBlock: {
      std::unique_ptr<TOVGObject> block = Create_Page_Object(Page.get(), gtTextBlock, layer);
      block->SetRect(area);
      if (!Open_Object_Dialog(*block, release)) return;
      add(std::move(block), true);
      return;
    }
    case maDrawScenaro:
    case maDrawRaster:
    case maDrawWorld:
    case maDrawPatLegend:
    case maDrawSymLegend:
    case maDrawColorLegend: {
      TOVGType kind = gtScenaro;
      switch (state) {
        case maDrawRaster: kind = gtRaster; break;
        case maDrawWorld: kind = gtWorldRaster; break;
        case maDrawPatLegend: kind = gtPatternLegend; break;
        case maDrawSymLegend: kind = gtSymbolLegend; break;
        case maDrawColorLegend: kind = gtColorLegend; break;
        default: break;
      }
      std::unique_ptr<TOVGObject> object = Create_Page_Object(Page.get(), kind, layer);
      object->SetRect(area);
      if (!Open_Object_Dialog(*object, beside)) return;
      // Legends are added without being selected.
      const bool legend = kind == gtPatternLegend || kind == gtSymbolLegend || kind == gtColorLegend;
      add(std::move(object), !legend);
      return;
    }
    case maDrawScaleBar: {
      auto bar = std::make_unique<TOVScaleBar>(Page.get(), gtScaleBar, layer);
      bar->SetRect(area);
      bar->SetInitialPosition();
      // A bar beside a map measures that map: the last-used scale belongs to
      // whatever page had the last bar, and a bar at another scale than its
      // map's gives wrong distances.
      bar->Take_Plot_Scale();
      add(std::move(bar), true);
      return;
    }
    default:
      return;
  }
}

}  // namespace page_editor
