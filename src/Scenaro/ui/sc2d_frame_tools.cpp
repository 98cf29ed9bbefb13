// The mouse tools of the 2D viewer: selecting, moving and resizing items,
// editing polyline vertices, drawing new items, measuring, digitising,
// zooming to and clipping by a dragged rectangle.

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "Scenaro/ui/sc2d_frame.h"
#include "core/angles.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/s2d_object.h"
#include "plot2d/legend_builder.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/ui/plot_dialog_services.h"

namespace {

// Turns mouse presses, moves and releases into selecting, editing, drawing, zooming and clipping.
// Start_Tool sets current_mode and the three mouse handlers branch on it: the press records
// ZoomRect, m_press and EditMode, the move extends ZoomRect, and the release carries out the
// change. Measuring and digitising act on the press instead and paint their marks into Image1. A
// new item is held in NewObj from Draw_Press until Finish_New_Item adds it to OrvList or frees it,
// or Discard_New_Item frees it. Paint_Overlay shows handles, outlines and the rubber shape from
// the same state.
constexpr std::int64_t Double_Click_Ms = 300;
constexpr const char* Measure_Section = "SCENARO_MEASUREMENTS";

bool is_polyline(const TSCBase* item) {
  return item && (item->Kind() == TSCKind::Polyline || item->Kind() == TSCKind::Polyfill);
}

Qt::CursorShape cursor_shape(TPlotCursor cursor) {
  switch (cursor) {
    case TPlotCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case TPlotCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case TPlotCursor::SizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// A TColor holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red.
QColor qcolor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// Rounds a fifth of the longer side down to a power of ten. A drag of 730 by 240 gives side = 146,
// log10 about 2.16, cut to 2, so the spacing is 100. A drag without extent returns 1, because
// log10 of 0 has no usable value.
double Grid_Minor_Spacing(double dx, double dy) {
  const double side = std::max(std::fabs(dx), std::fabs(dy)) / 5;
  if (!(side > 0)) return 1;
  return std::pow(10.0, std::trunc(std::log10(side)));
}

double Bearing_Degrees(double x1, double y1, double x2, double y2) { return Azimuth_Between_Points(x1, y1, x2, y2); }

bool TSC2DFrame::Selected(const TSCBase* item) const {
  return std::find(ClipList.begin(), ClipList.end(), item) != ClipList.end();
}

// Schedules a repaint of the view, which is enough when just the overlay has changed. Changes to
// the plot's items go through plot_file.
void TSC2DFrame::Refresh_View() { ScrollBox1->widget()->update(); }

std::vector<std::string> TSC2DFrame::Layer_Name_List() const {
  std::vector<std::string> names;
  for (const auto& layer : OrvList->Header().Layers) names.push_back(layer->Name);
  return names;
}

// Leaves NewObj, DrawMode and the selection alone; callers that give up a half-drawn item call
// Discard_New_Item themselves.
void TSC2DFrame::Reset_Tool_State() {
  EditMode = emNone;
  Rubber = TRubberShape::None;
  first_point_has_been_digitized = false;
  ptarray.clear();
}

// For drawing, digitising and measuring, DrawMode must be set before this call, as
// Choose_Draw_Tool does. The default case is the edit tool, which resets DrawMode to dmNone.
void TSC2DFrame::Start_Tool(TToolButton button) {
  // Leaving the zoom or clip tool first.
  if (current_mode == zoom_mode || current_mode == clip_mode) current_mode = edit_mode;
  for (QToolButton* tool : ToolButtons)
    if (tool) tool->setChecked(false);
  if (ToolButtons[button]) ToolButtons[button]->setChecked(true);
  Reset_Tool_State();
  QWidget* view = ScrollBox1->widget();
  switch (button) {
    case tbPoint:
    case tbLine:
    case tbInsert: current_mode = draw_mode; break;
    case tbDigitize: current_mode = digitize_mode; break;
    case tbMeasure: current_mode = measure_mode; break;
    case tbZoom: current_mode = zoom_mode; break;
    case tbClip: current_mode = clip_mode; break;
    default: {
      DrawMode = dmNone;
      QAction* vertices = Action("Edit Vertices");
      // The edit button returns to vertex editing while that action is still checked. Select_Item
      // unchecks it, so a new selection ends vertex editing.
      if (vertices && vertices->isChecked()) {
        current_mode = vertex_mode;
        plot_file();
      } else {
        current_mode = edit_mode;
      }
      view->setCursor(Qt::ArrowCursor);
    }
  }
  if (current_mode != edit_mode && current_mode != vertex_mode) {
    view->setCursor(Qt::CrossCursor);
    // The selection belongs to the edit and vertex modes and is dropped for the other tools.
    if (!ClipList.empty()) {
      Select_Item(nullptr, true);
      plot_file();
    }
  }
  // Comes last, because it builds the captions from the current_mode and DrawMode set above.
  update_form();
}

void TSC2DFrame::Choose_Draw_Tool(TDrawMode mode, TToolButton button) {
  DrawMode = mode;
  if (button == tbPoint || button == tbLine || button == tbInsert) {
    // Set here as well, because Discard_New_Item returns early when there is no item to free.
    FirstDraw = true;
    Discard_New_Item();
  } else {
    ShowDataWindow();
  }
  Start_Tool(button);
}

// A null item leaves no current object. With clear false the rest of ClipList then stays, which
// the release handler uses to extend a selection with Shift.
void TSC2DFrame::Select_Item(TSCBase* item, bool clear) {
  if (clear) ClipList.clear();
  if (QAction* vertices = Action("Edit Vertices")) vertices->setChecked(false);
  CurrObj = item;
  if (!item) {
    ScrollBox1->widget()->setCursor(Qt::ArrowCursor);
    EditMode = emNone;
    return;
  }
  // An item that is already selected just becomes the current one and is not listed twice.
  if (!Selected(item)) ClipList.push_back(item);
}

namespace {

// The frame whose item dialog is open. The polygon dialog adds the layer of
// a picked unit to it and makes that layer the one new items go to.
TSC2DFrame* editing_frame = nullptr;

// Holds no state of its own; both calls go to editing_frame, so one static object serves whichever
// frame has its dialog open. With no dialog open AddNewLayer returns false and SetCurrLayer does
// nothing.
class TEditingFrameLayers : public IPlotViewerFrame {
 public:
  bool AddNewLayer(const std::string& LayerName, std::int64_t Index) override {
    return editing_frame && editing_frame->Add_Named_Layer(LayerName, Index);
  }
  void SetCurrLayer(const std::string& LayerName) override {
    if (editing_frame) editing_frame->Select_Current_Layer(editing_frame->OrvList->Header().FindLayer(LayerName));
  }
};
TEditingFrameLayers editing_frame_layers;

}  // namespace

void Install_Viewer_Frame_Finder() {
  // The dialog's owner is the active window, which holds the frame whose
  // dialog it is; with no active window that frame is still the one.
  Set_Viewer_Frame_Finder([](QWidget* owner) -> IPlotViewerFrame* {
    if (!editing_frame || (owner && owner != editing_frame->window())) return nullptr;
    // The address of a static object, so the caller must not delete it.
    return &editing_frame_layers;
  });
}

// Adds the layer to the plot and then to the tree, where its entry is highlighted. fCurrLayer
// stays as it was, so a caller that wants new items on this layer selects it afterwards. An empty
// name or a missing plot gives false.
bool TSC2DFrame::Add_Named_Layer(const std::string& name, std::int64_t index) {
  if (!OrvList || name.empty()) return false;
  std::shared_ptr<TSCLayer> layer = OrvList->Header().AddLayer(index, name, true);
  AddLayer(layer.get());
  Modified = true;
  return true;
}

bool TSC2DFrame::Edit_Item_Options(TSCBase* item) {
  if (!item) return false;
  // Restored however the dialog ends, an exception included.
  struct TEditingScope {
    // Initialised before the constructor body changes editing_frame, so a dialog opened from
    // within another hands the outer frame back.
    TSC2DFrame* const outer = editing_frame;
    explicit TEditingScope(TSC2DFrame* frame) { editing_frame = frame; }
    ~TEditingScope() { editing_frame = outer; }
  } scope(this);
  if (!item->EditOptions(Layer_Name_List())) return false;
  // Accepted options are stored as defaults, which Finish_New_Item loads into the next item drawn.
  // A cancelled dialog stores nothing.
  if (TCustomDefaults* store = Program_Defaults()) item->SetDefaults(*store);
  return true;
}

bool TSC2DFrame::Snap(double& x, double& y, Qt::KeyboardModifiers shift) {
  const bool with_shift = shift & Qt::ShiftModifier, with_ctrl = shift & Qt::ControlModifier;
  // Both keys together must be tested first, since each single-key test below would match as well.
  // Without a key, or with nothing to snap to, the result is false.
  if (with_shift && with_ctrl) return OrvList->FindSnapPoint(x, y);
  if (with_shift) {
    double distance = 0;
    std::int32_t index = -1;
    TSCBase* item = OrvList->FindClosestVertex(xy_type{x, y}, distance, index);
    // The index is checked before use; on a miss x and y keep the pointer's position.
    if (!item || index < 0 || index >= item->Count()) return false;
    x = item->GetVertex(index).x;
    y = item->GetVertex(index).y;
    return true;
  }
  if (with_ctrl) {
    xy_type point{};
    if (!OrvList->FindClosestPointOnLine(xy_type{x, y}, point)) return false;
    x = point.x;
    y = point.y;
    return true;
  }
  return false;
}

// --- Press ----------------------------------------------------------------------------------

void TSC2DFrame::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, std::int64_t) {
  double x = Screen_To_X(X), y = Screen_To_Y(Y);
  // While a drawing is under way the rectangle keeps its start, which holds the press point or the
  // last vertex of a polyline.
  if (!(current_mode == draw_mode && !FirstDraw)) {
    ZoomRect.setLeft(X);
    ZoomRect.setTop(Y);
  }
  ZoomRect.setRight(X);
  ZoomRect.setBottom(Y);
  ButtonDown = true;
  m_press = QPoint(X, Y);
  m_press_button = button;
  QWidget* view = ScrollBox1->widget();
  switch (current_mode) {
    case edit_mode: {
      Rubber = TRubberShape::None;
      // Handles of the current item are tested before item hits, so that grabbing one works where
      // another item lies on top. Polylines are left out, as their vertices are edited in vertex
      // mode. SetCursor also sets EditMode, which the release reads.
      if (CurrObj && !is_polyline(CurrObj)) {
        HandleIndex = CurrObj->SizeHit(x, y, HandleSz);
        if (HandleIndex >= 0) {
          view->setCursor(cursor_shape(CurrObj->SetCursor(HandleIndex, EditMode)));
          break;
        }
      }
      EditMode = emNone;
      TSCBase* hit = nullptr;
      // Goes from the end of the list, so the topmost item under the pointer wins.
      for (std::int32_t k = OrvList->Count() - 1; k >= 0 && !hit; --k)
        if (OrvList->Item(k)->Hit(x, y)) hit = OrvList->Item(k);
      if (hit && !Selected(hit)) {
        // With Shift the item is added to the selection, without it the item replaces the
        // selection. EditMode stays emNone, so an item has to be selected before a later drag can
        // move it.
        if (OrvList->LayerVisible(hit->fLayer) && !hit->Empty()) Select_Item(hit, !(shift & Qt::ShiftModifier));
        Refresh_View();
        break;
      }
      if (hit) {
        for (auto it = ClipList.rbegin(); it != ClipList.rend(); ++it)
          if ((*it)->Hit(x, y)) {
            // With Shift the pressed item becomes CurrObj, which the release then takes out of the
            // selection.
            if (shift & Qt::ShiftModifier) CurrObj = *it;
            EditMode = emMove;
            break;
          }
      }
      // A press on empty ground starts a selection rectangle; a move shows outlines instead.
      Rubber = EditMode == emMove ? TRubberShape::None : TRubberShape::Rectangle;
      break;
    }
    case vertex_mode:
      if (is_polyline(CurrObj)) {
        // The index is also what Nudge_Selection later moves with the arrow keys. A press beside
        // the vertices makes it negative, and the keys then move nothing.
        HandleIndex = CurrObj->SizeHit(x, y, HandleSz);
        if (HandleIndex >= 0) {
          EditMode = emVertex;
          view->setCursor(Qt::SizeAllCursor);
        } else {
          EditMode = emNone;
          view->setCursor(Qt::ArrowCursor);
        }
      }
      break;
    case draw_mode: Draw_Press(x, y, shift); break;
    case digitize_mode: Digitize_Press(x, y, QPoint(X, Y)); break;
    case measure_mode: Measure_Press(x, y, QPoint(X, Y)); break;
    case zoom_mode:
    case clip_mode: Rubber = TRubberShape::Rectangle; break;
  }
  // Stored after the switch, because Measure_Press and Digitize_Press compare the new press with
  // the one before it. Draw_Press may have snapped x and y by now.
  x_previous = x;
  y_previous = y;
  update_form();
  Refresh_View();
}

void TSC2DFrame::Draw_Press(double& x, double& y, Qt::KeyboardModifiers shift) {
  const bool snapping = DrawMode == dmLine || DrawMode == dmPolyline || DrawMode == dmPolygon;
  // The snapped point goes back to the caller through x and y on each press, but it becomes the
  // start of the rubber shape just for the first one.
  if (snapping && Snap(x, y, shift) && FirstDraw) {
    ZoomRect.setLeft(X_To_Screen(x));
    ZoomRect.setTop(Y_To_Screen(y));
  }
  // Further presses on a polyline add nothing here; its next vertices come from the releases.
  if (!FirstDraw) return;
  FirstDraw = false;
  // The rectangle shrinks to one point, which is how Finish_New_Item recognises a click without a
  // drag.
  ZoomRect.setRight(ZoomRect.left());
  ZoomRect.setBottom(ZoomRect.top());
  Discard_New_Item();
  TGPrime* document = OrvList.get();
  const TSCLayer* layer = fCurrLayer;
  switch (DrawMode) {
    case dmCircle: NewObj = Create_Item<TSCCircle>(document, layer); break;
    case dmSymbol: NewObj = Create_Item<TSCSymbol>(document, layer); break;
    case dmLine: NewObj = Create_Item<TSCLine>(document, layer); break;
    case dmPolyline: NewObj = Create_Item<TSCPolyline>(document, layer); break;
    case dmPolygon: NewObj = Create_Item<TSCPolyfill>(document, layer); break;
    case dmRectangle: NewObj = Create_Item<TSCRectangle>(document, layer); break;
    case dmText: NewObj = Create_Item<TScText>(document, layer); break;
    case dmScalebar: NewObj = Create_Item<TSCScalebar>(document, layer); break;
    case dmGrid: NewObj = Create_Item<TSCGrid>(document, layer); break;
    case dmArrow: NewObj = Create_Item<TSCArrow>(document, layer); break;
    case dmTextTable: NewObj = Create_Item<TSCTextTable>(document, layer); break;
    case dmColorLegend: NewObj = Create_Item<TSCColorLegend>(document, layer); break;
    case dmIndexLegend: NewObj = Create_Item<TSCIndexLegend>(document, layer); break;
    case dmImage: NewObj = Create_Item<TSCRaster>(document, layer); break;
    case dmLithLegend:
    case dmStratLegend:
    case dmWellConstLeg:
    case dmAqLegend: NewObj = Create_Item<TSCPatternLegend>(document, layer); break;
    default:
      // The insert commands of the other kinds are disabled; nothing starts.
      FirstDraw = true;
      return;
  }
  // This first vertex is the anchor of the shape: the centre of a circle or symbol, one corner of
  // a rectangle, the start of a line.
  NewObj->AddVertex(xy_type{x, y});
  switch (DrawMode) {
    case dmCircle: Rubber = TRubberShape::Circle; break;
    case dmSymbol: Rubber = TRubberShape::BoxCentred; break;
    case dmLine:
    case dmScalebar:
    case dmArrow: Rubber = TRubberShape::Line; break;
    case dmPolyline:
    // No rubber shape yet: Paint_Overlay draws the vertices so far, and the line to the pointer
    // starts with the next move.
    case dmPolygon: Rubber = TRubberShape::None; break;
    default: Rubber = TRubberShape::Rectangle;
  }
}

// --- Measuring and digitising ---------------------------------------------------------------

void TSC2DFrame::Add_Marker(double x, double y) {
  // The mark exists as pixels of Image1 alone; no list of marks is kept.
  QPainter painter(&Image1);
  painter.setPen(QPen(Qt::red, 2));
  const int px = X_To_Screen(x), py = Y_To_Screen(y);
  const QPoint triangle[3] = {QPoint(px - 5, py + 5), QPoint(px + 5, py + 5), QPoint(px, py - 5)};
  painter.drawPolygon(triangle, 3);
}

void TSC2DFrame::Add_Mark_Line(double x1, double y1, double x2, double y2, const LType& line) {
  QPainter painter(&Image1);
  // The width is cut to whole pixels and kept at 1 or more.
  QPen pen(qcolor(line.color), std::max(1, static_cast<int>(line.width)));
  painter.setPen(pen);
  painter.drawLine(X_To_Screen(x1), Y_To_Screen(y1), X_To_Screen(x2), Y_To_Screen(y2));
}

void TSC2DFrame::Measure_Press(double x, double y, const QPoint& pixel) {
  const char* key = DrawMode == dmArea ? "AREA" : DrawMode == dmBearing ? "BEARING"
                                                : DrawMode == dmDistance ? "DISTANCE"
                                                                         : "PERIMETER";
  const LType line = GetVarLineType(Measure_Section, std::string(key) + "_LTYPE");
  const int decimals = GetVarInt(Measure_Section, std::string(key) + "_DECIMALS", 0);
  // A press less than 3 pixels from the previous one in both directions closes the figure. After
  // (200, 100), a press at (202, 98) closes and one at (203, 100) adds a point. Comparing pixels
  // keeps the tolerance the same at each zoom level.
  const QPoint previous(X_To_Screen(x_previous), Y_To_Screen(y_previous));
  const bool closing = first_point_has_been_digitized && std::abs(pixel.x() - previous.x()) < 3 &&
                       std::abs(pixel.y() - previous.y()) < 3;
  // The first press stores the start that a closing line returns to, and clears both sums.
  if (!first_point_has_been_digitized) {
    polygon_x1 = x;
    polygon_y1 = y;
    area = perimeter = 0;
    Add_Marker(x, y);
    first_point_has_been_digitized = true;
    return;
  }
  switch (DrawMode) {
    case dmArea:
    case dmPerimeter:
      if (closing) {
        Add_Mark_Line(polygon_x1, polygon_y1, x, y, line);
        if (DrawMode == dmArea) {
          // Adds the leg back to the start. The sum of (x1 + x2) * (y1 - y2) over the legs is
          // twice the area, with a sign that depends on the drawing direction. For (0, 0), (4, 0),
          // (4, 3) the legs give 0, -24 and 12, together -12, and fabs(-12) / 2 = 6.
          area += (x + polygon_x1) * (y - polygon_y1);
          Data_Line("Area: " + Real_To_Text(decimals, std::fabs(area) / 2));
        } else {
          perimeter += std::hypot(x - polygon_x1, y - polygon_y1);
          Data_Line("Perimeter: " + Real_To_Text(decimals, perimeter));
        }
        first_point_has_been_digitized = false;
      } else {
        Add_Mark_Line(x_previous, y_previous, x, y, line);
        // Both sums are kept whichever tool is active; the closing press reports the one that
        // belongs to DrawMode.
        area += (x_previous + x) * (y_previous - y);
        perimeter += std::hypot(x - x_previous, y - y_previous);
      }
      break;
    case dmBearing:
    case dmDistance:
      // These two tools take pairs of presses: the first is in x_previous, and after the second
      // the next press starts anew.
      Data_Line(DrawMode == dmBearing
                    ? "Bearing: " + Real_To_Text(decimals, Bearing_Degrees(x_previous, y_previous, x, y))
                    : "Distance: " + Real_To_Text(decimals, std::hypot(x - x_previous, y - y_previous)));
      Add_Mark_Line(x_previous, y_previous, x, y, line);
      Add_Marker(x, y);
      first_point_has_been_digitized = false;
      break;
    default: break;
  }
}

void TSC2DFrame::Digitize_Press(double x, double y, const QPoint& pixel) {
  const auto xy_text = [](int decimals, double a, double b) {
    return Real_To_Text(decimals, a) + " " + Real_To_Text(decimals, b);
  };
  const QPoint previous(X_To_Screen(x_previous), Y_To_Screen(y_previous));
  const bool closing = first_point_has_been_digitized && std::abs(pixel.x() - previous.x()) < 3 &&
                       std::abs(pixel.y() - previous.y()) < 3;
  switch (DrawMode) {
    case dmCircle: {
      const TColor color = GetVarInt(Measure_Section, "POINT_COLOR", 0);
      // POINT_SIZE is a percentage of the visible width and half is half the cross. With size 2
      // and x_range 1000 half is 10, so the cross is 20 units wide.
      const double half = GetVarFloat(Measure_Section, "POINT_SIZE", 0) * x_range / 200;
      Data_Line("Point: " + xy_text(GetVarInt(Measure_Section, "POINT_DECIMALS", 0), x, y));
      LType pen{};
      pen.width = 1;
      pen.color = color;
      Add_Mark_Line(x - half, y - half, x + half, y + half, pen);
      Add_Mark_Line(x - half, y + half, x + half, y - half, pen);
      break;
    }
    case dmLine: {
      const int decimals = GetVarInt(Measure_Section, "ENDPOINT_DECIMALS", 0);
      if (!first_point_has_been_digitized) {
        Add_Marker(x, y);
        first_point_has_been_digitized = true;
        break;
      }
      Data_Line("Line: " + xy_text(decimals, x_previous, y_previous) + " " + xy_text(decimals, x, y));
      Add_Mark_Line(x_previous, y_previous, x, y, GetVarLineType(Measure_Section, "ENDPOINT_LTYPE"));
      Add_Marker(x, y);
      first_point_has_been_digitized = false;
      break;
    }
    case dmPolyline: {
      const int decimals = GetVarInt(Measure_Section, "POLYLINE_DECIMALS", 0);
      if (!first_point_has_been_digitized) {
        Add_Marker(x, y);
        Data_Line("Polyline:");
        Data_Line(xy_text(decimals, x, y));
        first_point_has_been_digitized = true;
      } else if (closing) {
        // The closing press repeats the last point, so a marker and the end line are written but
        // no coordinates.
        Add_Marker(x, y);
        Data_Line("End-Polyline:");
        first_point_has_been_digitized = false;
      } else {
        Add_Mark_Line(x_previous, y_previous, x, y, GetVarLineType(Measure_Section, "POLYLINE_LTYPE"));
        Data_Line(xy_text(decimals, x, y));
      }
      break;
    }
    case dmPolygon: {
      const int decimals = GetVarInt(Measure_Section, "POLYGON_DECIMALS", 0);
      const TColor fill = GetVarInt(Measure_Section, "POLYGON_FILL_COLOR", 0);
      const LType line = GetVarLineType(Measure_Section, "POLYGON_LTYPE");
      if (!first_point_has_been_digitized) {
        polygon_x1 = x;
        polygon_y1 = y;
        Add_Marker(x, y);
        Data_Line("Polygon:");
        Data_Line(xy_text(decimals, x, y));
        ptarray.clear();
        // A fill of 0xFFFFFF is treated as no fill: no points are collected, and closing then
        // draws a plain line back to the start.
        if (fill != 0xFFFFFF) ptarray.push_back(pixel);
        first_point_has_been_digitized = true;
      } else if (closing) {
        if (fill != 0xFFFFFF && ptarray.size() >= 2) {
          QPainter painter(&Image1);
          painter.setPen(QPen(qcolor(line.color), std::max(1, static_cast<int>(line.width))));
          painter.setBrush(qcolor(fill));
          // drawPolygon joins the last point to the first, so this branch needs no closing line of
          // its own.
          painter.drawPolygon(ptarray.data(), static_cast<int>(ptarray.size()));
        } else {
          Add_Mark_Line(polygon_x1, polygon_y1, x, y, line);
        }
        Data_Line("End-Polygon:");
        first_point_has_been_digitized = false;
      } else {
        Add_Mark_Line(x_previous, y_previous, x, y, line);
        if (fill != 0xFFFFFF) ptarray.push_back(pixel);
        Data_Line(xy_text(decimals, x, y));
      }
      break;
    }
    default: break;
  }
}

void TSC2DFrame::End_Measure_Or_Digitize() {
  if (current_mode == measure_mode && first_point_has_been_digitized) {
    // A press on the latest point closes the open sequence.
    x_previous = Screen_To_X(ZoomRect.right());
    y_previous = Screen_To_Y(ZoomRect.bottom());
    Image1MouseDown(Qt::LeftButton, Qt::NoModifier, ZoomRect.right(), ZoomRect.bottom(), 0);
  }
  // The press made above raised the flag and no release follows it, so it is lowered here.
  ButtonDown = false;
}

// --- Move ---------------------------------------------------------------------------------------

void TSC2DFrame::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int X, int Y) {
  if (X < 0 || Y < 0 || X >= Image1.width() || Y >= Image1.height()) return;
  // A move reported at the position already stored needs no repaint.
  if (ButtonDown && X == ZoomRect.right() && Y == ZoomRect.bottom()) return;
  const double x = Screen_To_X(X), y = Screen_To_Y(Y);
  CursorPanel->setText(QString::fromStdString(" X = " + Real_To_Text(6, x) + "  Y = " + Real_To_Text(6, y)));
  QWidget* view = ScrollBox1->widget();
  // A drag just extends ZoomRect and repaints the overlay. The items stay unchanged until the
  // release.
  if (ButtonDown && buttons != Qt::NoButton) {
    ZoomRect.setRight(X);
    ZoomRect.setBottom(Y);
    Refresh_View();
    return;
  }
  if (current_mode == edit_mode && CurrObj) {
    const std::int32_t handle = is_polyline(CurrObj) ? -1 : CurrObj->SizeHit(x, y, HandleSz);
    if (handle >= 0) {
      // SetCursor also reports an edit mode. Hovering must not start an edit, so the value goes
      // into a throwaway variable.
      TEditMode ignored = emNone;
      view->setCursor(cursor_shape(CurrObj->SetCursor(handle, ignored)));
    } else {
      bool over = false;
      for (TSCBase* item : ClipList) over = over || item->Hit(x, y);
      view->setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
  } else if (current_mode == vertex_mode && CurrObj) {
    view->setCursor(CurrObj->SizeHit(x, y, HandleSz) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
  } else if (current_mode == draw_mode && NewObj && (DrawMode == dmPolyline || DrawMode == dmPolygon) &&
             NewObj->Count() > 0) {
    // Between clicks the rubber line runs from the last vertex to the pointer, although no button
    // is held.
    const xy_type last = NewObj->GetVertex(NewObj->Count() - 1);
    ZoomRect = QRect(QPoint(X_To_Screen(last.x), Y_To_Screen(last.y)), QPoint(X, Y));
    Rubber = TRubberShape::Line;
    Refresh_View();
  }
}

// --- Release -------------------------------------------------------------------------------------

void TSC2DFrame::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, std::int64_t time) {
  // A release without a recorded press is ignored, for instance after End_Measure_Or_Digitize has
  // cleared the flag.
  if (!ButtonDown) return;
  ButtonDown = false;
  LastX = X;
  LastY = Y;
  QWidget* view = ScrollBox1->widget();
  // Compares with the time of the previous release. Releases at 1000 and 1250 count as a double
  // click, at 1000 and 1301 they do not.
  const bool quick = time - double_click <= Double_Click_Ms;
  switch (current_mode) {
    case zoom_mode:
      ZoomRect.setRight(X);
      ZoomRect.setBottom(Y);
      Rubber = TRubberShape::None;
      set_scale_to_zoom_size();
      break;
    case clip_mode: {
      Rubber = TRubberShape::None;
      ZoomRect.setRight(X);
      ZoomRect.setBottom(Y);
      const QRect box = ZoomRect;
      // The edit tool is put back before the rectangle is looked at, so clip mode has ended even
      // when the rectangle is refused.
      Start_Tool(tbEdit);
      Refresh_View();
      if (box.left() == box.right() || box.top() == box.bottom()) {
        Zardoz_Warning("Clipping rectangle's width and height must be greater than 0.");
      } else {
        Clip_To_Rectangle(Screen_To_X(box.left()), Screen_To_Y(box.top()), Screen_To_X(box.right()),
                          Screen_To_Y(box.bottom()));
      }
      break;
    }
    case edit_mode: {
      if (CurrObj && quick) {
        // The undo step is taken before the dialog, which changes the item itself. Pop_Undo(false)
        // drops the step again when the dialog is cancelled.
        Push_Undo();
        if (Edit_Item_Options(CurrObj)) {
          // An item made invisible in its dialog must not stay selected.
          if (!CurrObj->fVisible) Select_Item(nullptr, true);
          Modified = true;
          plot_file();
        } else {
          Pop_Undo(false);
        }
        EditMode = emNone;
        return;
      }
      if (button == Qt::RightButton) {
        // Cancels a move or handle drag that the press may have started, so opening the menu
        // changes nothing.
        EditMode = emNone;
        Rubber = TRubberShape::None;
        MainEditPopupPopup();
        MainEditPopup->popup(view->mapToGlobal(QPoint(X, Y)));
        return;
      }
      const double x0 = Screen_To_X(m_press.x()), y0 = Screen_To_Y(m_press.y());
      const double x1 = Screen_To_X(X), y1 = Screen_To_Y(Y);
      if (EditMode == emMove && !(shift & Qt::ShiftModifier)) {
        if (m_press != QPoint(X, Y)) {
          Push_Undo();
          // EndMove takes press minus release: a drag from x 10 to x 14 passes -4, which moves the
          // items 4 to the right. A click without movement skips this and leaves no undo step.
          for (TSCBase* item : ClipList) item->EndMove(x0 - x1, y0 - y1);
          Modified = true;
        }
      } else if (EditMode == emMove) {
        // Shift on a selected item takes it out of the selection; CurrObj was set to it at the
        // press.
        ClipList.erase(std::remove(ClipList.begin(), ClipList.end(), CurrObj), ClipList.end());
        CurrObj = ClipList.empty() ? nullptr : ClipList.back();
      } else if (EditMode == emHandle && CurrObj) {
        Push_Undo();
        // For a line the handle is an end point and gets its new position. Other items get the
        // press-minus-release difference.
        if (CurrObj->Is_Line())
          CurrObj->EndHandleDrag(x1, y1, HandleIndex);
        else
          CurrObj->EndHandleDrag(x0 - x1, y0 - y1, HandleIndex);
        Modified = true;
      } else if (EditMode == emNone) {
        // Without Shift the old selection is dropped first. With Shift it is kept, and what is
        // found below is added to it.
        Select_Item(nullptr, !(shift & Qt::ShiftModifier));
        // A shift of one pixel or less counts as a click and not as a rectangle.
        if (std::abs(X - m_press.x()) > 1 || std::abs(Y - m_press.y()) > 1) {
          Rectangle_Type box;
          box.X_Min = std::min(x0, x1);
          box.X_Max = std::max(x0, x1);
          box.Y_Min = std::min(y0, y1);
          box.Y_Max = std::max(y0, y1);
          // Items on hidden layers, empty items and those already selected are passed over. The
          // last one added becomes current.
          for (TSCBase* item : OrvList->Items())
            if (OrvList->LayerVisible(item->fLayer) && !Selected(item) && !item->Empty() && item->InsideRect(box))
              ClipList.push_back(item);
          if (!ClipList.empty()) CurrObj = ClipList.back();
        } else {
          for (std::int32_t k = OrvList->Count() - 1; k >= 0; --k) {
            TSCBase* item = OrvList->Item(k);
            // Tested at the press point, topmost item first, and the search ends with the first
            // match.
            if (OrvList->LayerVisible(item->fLayer) && !item->Empty() && item->Hit(x0, y0)) {
              if (!Selected(item)) ClipList.push_back(item);
              CurrObj = item;
              break;
            }
          }
        }
      }
      Rubber = TRubberShape::None;
      EditMode = emNone;
      plot_file();
      break;
    }
    case vertex_mode:
      if (button == Qt::RightButton) {
        // Kept for AddVertex1Click and DeleteVertex1Click, which run after the menu has closed and
        // no longer know the click.
        VertexXY = xy_type{Screen_To_X(X), Screen_To_Y(Y)};
        VertexPopup->popup(view->mapToGlobal(QPoint(X, Y)));
      } else if (EditMode == emVertex && CurrObj) {
        CurrObj->EndHandleDrag(Screen_To_X(X), Screen_To_Y(Y), HandleIndex);
        Modified = true;
        EditMode = emNone;
        plot_file();
      }
      view->setCursor(Qt::ArrowCursor);
      break;
    case draw_mode: {
      if (!NewObj) break;
      double x = Screen_To_X(X), y = Screen_To_Y(Y);
      if ((DrawMode == dmLine || DrawMode == dmPolyline || DrawMode == dmPolygon) && Snap(x, y, shift)) {
        ZoomRect.setRight(X_To_Screen(x));
        ZoomRect.setBottom(Y_To_Screen(y));
      } else {
        ZoomRect.setRight(X);
        ZoomRect.setBottom(Y);
      }
      // A slow release adds a vertex and goes on; a quick second one finishes the item without
      // adding another.
      if ((DrawMode == dmPolyline || DrawMode == dmPolygon) && !quick) {
        NewObj->AddVertex(xy_type{x, y});
        ZoomRect = QRect(QPoint(X_To_Screen(x), Y_To_Screen(y)), QPoint(X_To_Screen(x), Y_To_Screen(y)));
        Refresh_View();
      } else {
        Finish_New_Item(shift);
      }
      break;
    }
    default: break;
  }
  // The double click and the right button in edit mode return before this line, so their releases
  // are not taken as the first half of a double click.
  double_click = time;
}

// --- Completing a drawn item ----------------------------------------------------------------------

void TSC2DFrame::Finish_New_Item(Qt::KeyboardModifiers shift) {
  if (!NewObj) return;
  if (ZoomRect.topLeft() == ZoomRect.bottomRight() && DrawMode != dmPolyline && DrawMode != dmPolygon) {
    // A click without a drag gives the item a default size.
    const QSize client = Client_Size();
    // Two percent of the view, so a view of 1000 by 600 pixels gives a box of 20 by 12. Polylines
    // are left out, as their vertices do not come from ZoomRect.
    ZoomRect.setRight(ZoomRect.right() + static_cast<int>(std::lround(client.width() * 0.02)));
    ZoomRect.setBottom(ZoomRect.bottom() + static_cast<int>(std::lround(client.height() * 0.02)));
  }
  // The press point, snapped where it was, is the item's first vertex.
  const xy_type p1 = NewObj->GetVertex(0);
  xy_type p2{Screen_To_X(ZoomRect.right()), Screen_To_Y(ZoomRect.bottom())};
  TSCBase* item = NewObj;
  // Stored defaults are loaded before the switch, so the size that was drawn replaces the stored
  // one.
  if (TCustomDefaults* store = Program_Defaults()) item->GetDefaults(*store);
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  // Replaces the press vertex by two sorted corners, whichever way the drag ran. From (8, 2) to
  // (3, 6) it stores (3, 2) and (8, 6), or (3, 6) and (8, 2) when the upper left comes first.
  const auto ordered = [&](bool upper_left_first) {
    const xy_type lo{std::min(p1.x, p2.x), std::min(p1.y, p2.y)}, hi{std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    item->Truncate_Vertices(0);
    if (upper_left_first) {
      item->AddVertex(xy_type{lo.x, hi.y});
      item->AddVertex(xy_type{hi.x, lo.y});
    } else {
      item->AddVertex(lo);
      item->AddVertex(hi);
    }
  };
  Push_Undo();
  // added marks an item that is already in the plot because its dialog needed it there; a refusal
  // then has to take it out again.
  bool accepted = true, added = false;
  switch (DrawMode) {
    case dmCircle: static_cast<TSCCircle*>(item)->fRadius = std::hypot(dx, dy); break;
    case dmSymbol: {
      auto* symbol = static_cast<TSCSymbol*>(item);
      // The press is the centre and the release a corner, so each extent is doubled.
      symbol->fWidth = 2 * std::fabs(dx);
      symbol->fHeight = 2 * std::fabs(dy);
      break;
    }
    case dmLine:
    case dmArrow:
      // ZoomRect holds whole pixels, so the end is snapped once more to put it exactly on the
      // target.
      if (DrawMode == dmLine) Snap(p2.x, p2.y, shift);
      if (ZoomRect.topLeft() == ZoomRect.bottomRight()) p2 = xy_type{p2.x * 1.001, p2.y * 1.001};
      item->AddVertex(p2);
      if (DrawMode == dmArrow) {
        const TProjectDimensions& project = OrvList->Header().ProjectDimensions;
        double diagonal = std::hypot(project.x_max - project.x_min, project.y_max - project.y_min);
        // A project extent that is zero or not finite is replaced by the visible one. An extent of
        // 3000 by 4000 has a diagonal of 5000 and gives a head length of 50.
        if (!(diagonal > 0) || !std::isfinite(diagonal)) diagonal = std::hypot(x_range, y_range);
        static_cast<TSCArrow*>(item)->HeadLength = 0.01 * diagonal;
      }
      break;
    case dmPolyline:
    case dmPolygon: break;
    case dmRectangle: ordered(false); break;
    case dmText: {
      auto* text = static_cast<TScText*>(item);
      // The height of the drag sets the text size.
      text->Apply_Size(std::fabs(dy));
      if (text->fText.empty()) text->fText = "Text";
      text->fVisible = true;
      text->Update(1);
      OrvList->AddItem(text);
      added = true;
      accepted = Edit_Item_Options(text);
      break;
    }
    case dmScalebar: {
      auto* bar = static_cast<TSCScalebar*>(item);
      item->AddVertex(p2);
      bar->fHostDiagonal = std::hypot(x_range, y_range);
      // The longer extent decides whether the bar measures y or x; the two values are plot
      // coordinates along that axis.
      const bool vertical = std::fabs(dy) > std::fabs(dx);
      bar->fValue1 = vertical ? p1.y : p1.x;
      bar->fValue2 = vertical ? p2.y : p2.x;
      break;
    }
    case dmTextTable:
    case dmColorLegend:
    case dmIndexLegend:
    case dmImage:
      // The item goes into the plot at once; its dialog then fills it (a
      // picture's dialog must load the picture before the item is kept).
      // A picture's corners are its lower left and upper right.
      ordered(DrawMode != dmImage);
      item->fVisible = true;
      item->Update(1);
      OrvList->AddItem(item);
      added = true;
      accepted = Edit_Item_Options(item);
      break;
    case dmLithLegend:
    case dmStratLegend:
    case dmWellConstLeg:
    case dmAqLegend: {
      ordered(true);
      auto* legend = static_cast<TSCPatternLegend*>(item);
      const TLegendTrackType track = DrawMode == dmLithLegend    ? lbLith
                                     : DrawMode == dmStratLegend ? lbStrat
                                     : DrawMode == dmAqLegend    ? lbAquifer
                                                                 : lbWellConst;
      legend->fTitle = DrawMode == dmLithLegend    ? "Lithology"
                       : DrawMode == dmStratLegend ? "Stratigraphy"
                       : DrawMode == dmAqLegend    ? "Aquifers"
                                                   : "Well Construction";
      // If the units cannot be read and the list stays empty, the test below refuses the legend as
      // well, so a second warning follows.
      try {
        for (const TPlotLegendUnit& unit : Checked_Plot_Lookup_Tables().Legend_Units(
                 track, DrawMode == dmWellConstLeg ? "Name" : "GValue"))
          legend->Items.AddItem(unit.Background, unit.Foreground, unit.Pattern, unit.Pattern_Size,
                                unit.Pattern_Thickness, unit.Name);
      } catch (const std::exception& failure) {
        Zardoz_Warning(failure.what());
      }
      if (legend->Items.Count() == 0) {
        Zardoz_Warning("The project's " + legend->fTitle + " table has no units for a legend.");
        accepted = false;
      }
      break;
    }
    case dmGrid: {
      ordered(false);
      auto* grid = static_cast<TSCGrid*>(item);
      grid->fXMinorSpace = grid->fYMinorSpace = Grid_Minor_Spacing(dx, dy);
      // Each major cell spans five minor ones: a minor spacing of 100 gives 500.
      grid->fXMajorSpace = grid->fYMajorSpace = 5 * grid->fXMinorSpace;
      break;
    }
    default: accepted = false;
  }
  if (accepted) {
    if (TCustomDefaults* store = Program_Defaults()) item->SetDefaults(*store);
    item->fVisible = true;
    item->Update(1);
    if (!added) OrvList->AddItem(item);
    Modified = true;
  } else {
    // The item has to leave the plot before it is freed, or the list would keep a dangling
    // pointer.
    if (added) OrvList->Remove_Item(OrvList->IndexOf(item));
    TSCBase::Free_Item(item);
    Pop_Undo(false);
  }
  // From here the item belongs to the plot or is gone. Clearing the pointer keeps Discard_New_Item
  // from freeing it again.
  NewObj = nullptr;
  FirstDraw = true;
  Rubber = TRubberShape::None;
  // An item on a hidden layer would not be seen, so the user is asked. The tree is cleared and
  // refilled to get the new check mark.
  if (fCurrLayer && !fCurrLayer->Visible &&
      AskYesNo("Scenaro2D", "Do you want to make the current layer visible?", false)) {
    fCurrLayer->Visible = true;
    Rebuild_Layer_Tree(true);
  }
  plot_file();
}

void TSC2DFrame::Discard_New_Item() {
  if (!NewObj) return;
  // Meant for an item that is not in OrvList yet, since it frees the item without removing it from
  // there.
  TSCBase::Free_Item(NewObj);
  NewObj = nullptr;
  FirstDraw = true;
  Rubber = TRubberShape::None;
  Refresh_View();
}

// --- Clipping with the mouse ------------------------------------------------------------------------

void TSC2DFrame::Clip_To_Rectangle(double x1, double y1, double x2, double y2) {
  const std::string in_file = Make_Temp_File_Name_Ext("InClip", ".Ov2D");
  const std::string out_file = Make_Temp_File_Name_Ext("Clip", ".Ov2D");
  // Removes the input file on each way out. The clipped file is removed by hand, since it is
  // needed until it has been loaded.
  struct TRemove {
    std::string name;
    ~TRemove() { Remove_File(name); }
  } remove_in{in_file};
  if (!OrvList->SaveToFile(in_file)) {
    Zardoz_Error("Unable to save the plot for clipping.");
    return;
  }
  Rectangle_Type box;
  box.X_Min = std::min(x1, x2);
  box.X_Max = std::max(x1, x2);
  box.Y_Min = std::min(y1, y2);
  box.Y_Max = std::max(y1, y2);
  if (!Clip_Plot_File_To_Rectangle(in_file, out_file, box.X_Min, box.Y_Min, box.X_Max, box.Y_Max)) {
    // A box that keeps nothing leaves the plot as it is, and says so.
    Remove_File(out_file);
    Zardoz_Error("Empty file: Invalid clipping points.");
    return;
  }
  if (OwnerIsModal()) {
    Push_Undo();
    // The selection points into the items that loading replaces, so it is cleared first.
    Select_Item(nullptr, true);
    Load_Document_File(out_file);
    Remove_File(out_file);
    // Loading replaces the layers, so the pointers in the tree must be renewed.
    Rebuild_Layer_Tree(true);
    Modified = true;
    determine_coordinate_ranges();
    set_scale_to_best_fit(false);
    plot_file();
  } else {
    // display_graphic must have finished with the file when it returns, because the file is
    // removed right after.
    display_graphic(out_file, false, vertical_exaggeration);
    Remove_File(out_file);
  }
}

// --- What the view paints over the picture ------------------------------------------------------------

void TSC2DFrame::Paint_Overlay(QPainter& painter) {
  // Half the side of a handle: at 96 pixels per inch h is 4 and the square 8 wide. The minimum of
  // 2 keeps it visible at low resolutions.
  const int h = std::max(2, static_cast<int>(Ppi()) / 24);
  painter.setPen(QPen(Qt::black, 1));
  for (TSCBase* item : ClipList) {
    if (item->Empty() || !item->fVisible) continue;
    painter.setBrush(item == CurrObj ? QColor(Qt::red) : QColor(Qt::blue));
    std::vector<xy_type> points;
    // Lines and polylines show their vertices, other items their corners.
    if (item->Is_Line()) {
      for (std::int32_t k = 0; k < item->Count(); ++k) points.push_back(item->GetVertex(k));
    } else {
      const Rectangle_Type& b = item->fBounds;
      // The order is upper left, upper right, lower right, lower left, the same as the handle
      // numbers 0 to 3 used below.
      points = {{b.X_Min, b.Y_Max}, {b.X_Max, b.Y_Max}, {b.X_Max, b.Y_Min}, {b.X_Min, b.Y_Min}};
    }
    for (const xy_type& p : points) painter.drawRect(X_To_Screen(p.x) - h, Y_To_Screen(p.y) - h, 2 * h, 2 * h);
  }
  painter.setBrush(Qt::NoBrush);
  if (snap_pt_mode) {
    // The document's smart snap points as small crosses.
    painter.setPen(QPen(Qt::magenta, 1));
    for (const xy_type& p : OrvList->Header().SnapPoints) {
      const int px = X_To_Screen(p.x), py = Y_To_Screen(p.y);
      painter.drawLine(px - h, py, px + h, py);
      painter.drawLine(px, py - h, px, py + h);
    }
  }
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  if (ButtonDown && current_mode == edit_mode && (EditMode == emMove || EditMode == emHandle)) {
    // The selection follows the mouse as outlines.
    const QPoint offset = QPoint(ZoomRect.right(), ZoomRect.bottom()) - m_press;
    // A move outlines the whole selection, a handle drag just the current item; that one may be
    // null, hence the test.
    for (TSCBase* item : EditMode == emMove ? ClipList : std::vector<TSCBase*>{CurrObj}) {
      if (!item) continue;
      const Rectangle_Type& b = item->fBounds;
      // Screen y runs downwards, so Y_Max gives the top edge.
      QRect r(QPoint(X_To_Screen(b.X_Min), Y_To_Screen(b.Y_Max)), QPoint(X_To_Screen(b.X_Max), Y_To_Screen(b.Y_Min)));
      if (EditMode == emMove) {
        r.translate(offset);
      } else {
        // Each corner handle moves the two edges that meet there. Handle 1 dragged by (10, -5)
        // shifts the right edge by 10 and the top edge up by 5.
        if (HandleIndex == 0 || HandleIndex == 3) r.setLeft(r.left() + offset.x());
        if (HandleIndex == 1 || HandleIndex == 2) r.setRight(r.right() + offset.x());
        if (HandleIndex == 0 || HandleIndex == 1) r.setTop(r.top() + offset.y());
        if (HandleIndex == 2 || HandleIndex == 3) r.setBottom(r.bottom() + offset.y());
      }
      painter.drawRect(r);
    }
  }
  // Shows a polyline or polygon as far as it is drawn; with a single vertex there is no line yet.
  if (NewObj && NewObj->Count() > 1) {
    QPolygon polygon;
    for (std::int32_t k = 0; k < NewObj->Count(); ++k)
      polygon << QPoint(X_To_Screen(NewObj->GetVertex(k).x), Y_To_Screen(NewObj->GetVertex(k).y));
    painter.drawPolyline(polygon);
  }
  const QPoint a = ZoomRect.topLeft(), b = QPoint(ZoomRect.right(), ZoomRect.bottom());
  switch (Rubber) {
    case TRubberShape::Rectangle:
      // normalized turns the corners round when the drag ran up or to the left.
      if (ButtonDown || current_mode == draw_mode) painter.drawRect(QRect(a, b).normalized());
      break;
    case TRubberShape::Line: painter.drawLine(a, b); break;
    case TRubberShape::Circle: {
      const double r = std::hypot(b.x() - a.x(), b.y() - a.y());
      painter.drawEllipse(QPointF(a), r, r);
      // A small cross marks the centre, its arms an eighth of an inch long.
      const int c = static_cast<int>(Ppi()) / 8;
      painter.drawLine(a.x() - c, a.y(), a.x() + c, a.y());
      painter.drawLine(a.x(), a.y() - c, a.x(), a.y() + c);
      break;
    }
    case TRubberShape::BoxCentred: {
      // Doubles the offset on both sides of the press, which matches the width and height that
      // Finish_New_Item gives a symbol.
      const int w = std::abs(b.x() - a.x()), hh = std::abs(b.y() - a.y());
      const QRect r(a.x() - w, a.y() - hh, 2 * w, 2 * hh);
      painter.drawRect(r);
      painter.drawLine(r.topLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomLeft());
      break;
    }
    default: break;
  }
}
