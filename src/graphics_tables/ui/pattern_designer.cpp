/*
 * Edits a pattern of circles, rectangles, lines and polygons by mouse and keyboard on a square
 * design area. Events from TDesignArea go to mouse_down, mouse_move and mouse_up, which turn
 * pixels into design units through Design_Point and act according to DrawMode. Pat holds the
 * elements, Select the chosen ones, Current_Element the figure being drawn, and m_pending a circle
 * or rectangle not yet in Pat. Set_Draw_Mode ends an unfinished figure before switching tools. The
 * form works on its own copy of the pattern, which Pattern_Designer_Dialog writes back after OK.
 */
#include "graphics_tables/ui/pattern_designer.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/ov_memory_stream.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "graphics_tables/pattern_graphics.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/render/raster_drawing.h"
#include "graphics_tables/ui/clipboard_streams.h"
#include "graphics_tables/ui/pattern_options_dialog.h"

namespace {

// The design area is 1500 units on each side whatever its size in pixels, with y counted upwards
// from the bottom. At 100 units a step it has 15 grid steps.
constexpr std::int32_t Design_Size = 1500;
constexpr std::int32_t Grid_Step = 100;
constexpr const char* Image_Filter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";

// Rounds to the nearest grid line, with halves going up: 149 gives 100, 150 gives 200, -50 gives 0
// and -51 gives -100. floor instead of a plain cast keeps this rule the same below zero, which
// matters because mouse_move also passes negative distances.
std::int32_t Snap_To_Grid(std::int32_t value) {
  return static_cast<std::int32_t>(std::floor((value + Grid_Step / 2.0) / Grid_Step)) * Grid_Step;
}

bool Filled_Tool(TDrawMode mode) { return mode == dmFillCircle || mode == dmFillRect || mode == dmFillPoly; }
bool Circle_Tool(TDrawMode mode) { return mode == dmCircle || mode == dmFillCircle; }
bool Rect_Tool(TDrawMode mode) { return mode == dmRect || mode == dmFillRect; }
bool Poly_Tool(TDrawMode mode) { return mode == dmPoly || mode == dmFillPoly; }

QSpinBox* Design_Units_Edit(QWidget* parent, const char* name, int value) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(0, Design_Size);
  edit->setSingleStep(25);
  edit->setValue(value);
  return edit;
}

}  // namespace

// --- TDesignArea -------------------------------------------------------------------

void TDesignArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The painter lives only for this call, so a receiver has to draw directly in its slot.
  emit painted(painter);
}
// The event pointers are valid only during the emit. The form's slots run within it; a queued
// connection would receive a pointer to an event already gone.
void TDesignArea::mousePressEvent(QMouseEvent* event) { emit pressed(event); }
void TDesignArea::mouseMoveEvent(QMouseEvent* event) { emit moved(event); }
void TDesignArea::mouseReleaseEvent(QMouseEvent* event) { emit released(event); }
void TDesignArea::enterEvent(QEnterEvent*) { emit entered(); }
void TDesignArea::leaveEvent(QEvent*) { emit left(); }

// --- Form ------------------------------------------------------------------------------

TDesignerFrm::TDesignerFrm(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Pat.LineFactor = 1;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(make_tool_bar());

  EditPanel = new QWidget(this);
  EditPanel->setObjectName("EditPanel");
  EditPanel->setMinimumSize(420, 300);
  DesignPB = new TDesignArea(EditPanel);
  DesignPB->setObjectName("DesignPB");
  // Moves must arrive without a pressed button too, for the coordinate display and the cursor over
  // selected elements.
  DesignPB->setMouseTracking(true);
  // Right clicks then arrive as ordinary mouse presses, and mouse_down opens the popup itself.
  DesignPB->setContextMenuPolicy(Qt::PreventContextMenu);
  PreviewPanel = new QWidget(EditPanel);
  PreviewPanel->setObjectName("PreviewPanel");
  auto* preview_layout = new QVBoxLayout(PreviewPanel);
  preview_layout->setContentsMargins(4, 0, 4, 0);
  preview_layout->addWidget(new QLabel("Preview", PreviewPanel));
  PreviewImg = new QLabel(PreviewPanel);
  PreviewImg->setObjectName("PreviewImg");
  PreviewImg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  preview_layout->addWidget(PreviewImg, 1);
  DensityEd = new QDoubleSpinBox(PreviewPanel);
  DensityEd->setObjectName("DensityEd");
  DensityEd->setDecimals(2);
  DensityEd->setRange(0, 100);
  DensityEd->setSingleStep(1);
  DensityEd->setValue(3.0);
  preview_layout->addWidget(DensityEd);
  EditPanel->installEventFilter(this);
  layout->addWidget(EditPanel, 1);

  layout->addWidget(make_background_panel());

  auto* bottom = new QHBoxLayout();
  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  ImportBtn = new QPushButton("Import", this);
  CoordPnl = new QLabel(this);
  CoordPnl->setObjectName("CoordPnl");
  CoordPnl->setMinimumWidth(110);
  CoordPnl->setFrameShape(QFrame::Panel);
  CoordPnl->setFrameShadow(QFrame::Sunken);
  SnapCb = new QCheckBox("Snap", this);
  SnapCb->setChecked(true);
  // An automatic default button would otherwise take Enter, which here ends drawing.
  OkBtn->setAutoDefault(false);
  CancelBtn->setAutoDefault(false);
  ImportBtn->setAutoDefault(false);
  bottom->addWidget(OkBtn);
  bottom->addWidget(CancelBtn);
  bottom->addWidget(ImportBtn);
  bottom->addStretch();
  bottom->addWidget(CoordPnl);
  bottom->addWidget(SnapCb);
  layout->addLayout(bottom);

  PopupMenu = new QMenu(this);
  DeleteAct = new QAction("Delete", this);
  DeleteAct->setShortcut(QKeySequence::Delete);
  SendToBackAct = new QAction("Send To Back", this);
  OptionAct = new QAction("Options", this);
  PopupMenu->addAction(DeleteAct);
  PopupMenu->addSeparator();
  PopupMenu->addAction(SendToBackAct);
  PopupMenu->addAction(OptionAct);
  // Added to the form as well as to the menu, so the Delete key works while the popup is closed.
  addAction(DeleteAct);

  connect(OkBtn, &QPushButton::clicked, this, &TDesignerFrm::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TDesignerFrm::reject);
  connect(ImportBtn, &QPushButton::clicked, this, &TDesignerFrm::Import_Pattern);
  connect(DeleteAct, &QAction::triggered, this, &TDesignerFrm::Delete_Selection);
  connect(SendToBackAct, &QAction::triggered, this, &TDesignerFrm::Send_To_Back);
  connect(OptionAct, &QAction::triggered, this, &TDesignerFrm::Show_Options);
  connect(DesignPB, &TDesignArea::painted, this, &TDesignerFrm::paint_area);
  connect(DesignPB, &TDesignArea::pressed, this, &TDesignerFrm::mouse_down);
  connect(DesignPB, &TDesignArea::moved, this, &TDesignerFrm::mouse_move);
  connect(DesignPB, &TDesignArea::released, this, &TDesignerFrm::mouse_up);
  connect(DesignPB, &TDesignArea::entered, this, &TDesignerFrm::area_cursor);
  connect(DesignPB, &TDesignArea::left, this, [this] { DesignPB->unsetCursor(); });
  connect(DensityEd, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (value > 0) Update_Pattern_Preview(false);
  });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, &TDesignerFrm::update_actions);

  Apply_Form_Style(this);
  // Arrow keys, Enter and Escape reach the form before any of its controls.
  for (QWidget* child : findChildren<QWidget*>())
    if (!qobject_cast<QMenu*>(child)) child->installEventFilter(this);
  resize(760, 620);
  update_actions();
}

TDesignerFrm::~TDesignerFrm() {
  Select.ClearSelected();
  Pat.Canvas = nullptr;
}

QWidget* TDesignerFrm::make_tool_bar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  Tools = new QButtonGroup(this);
  Tools->setExclusive(true);
  const char* names[] = {"Select",           "Open Circle",    "Filled Circle", "Line or Polyline",
                         "Open Rectangle", "Filled Rectangle", "Open Polygon",  "Filled Polygon"};
  // A tool's mode is both its button id and its index into names, so the modes from dmSelect to
  // dmFillPoly have to run from 0 to 7 in the order of the names.
  for (int tag = dmSelect; tag <= dmFillPoly; ++tag) {
    auto* button = new QToolButton(bar);
    button->setText(names[tag]);
    button->setToolTip(names[tag]);
    button->setCheckable(true);
    button->setObjectName(QString("Tool%1").arg(tag));
    Tools->addButton(button, tag);
    row->addWidget(button);
  }
  Tools->button(dmSelect)->setChecked(true);
  // idClicked follows user clicks only, so the setChecked call in Set_Draw_Mode does not come back
  // here.
  connect(Tools, &QButtonGroup::idClicked, this, [this](int id) { Set_Draw_Mode(static_cast<TDrawMode>(id)); });
  row->addWidget(new QLabel("Line Width:", bar));
  LineWdEd = new QSpinBox(bar);
  LineWdEd->setObjectName("LineWdEd");
  LineWdEd->setRange(1, 10);
  LineWdEd->setValue(1);
  row->addWidget(LineWdEd);
  Cut_Action = new QAction("Cut", this);
  Cut_Action->setShortcut(QKeySequence("Ctrl+X"));
  Cut_Action->setToolTip("Cut (Ctrl+X)");
  Copy_Action = new QAction("Copy", this);
  Copy_Action->setShortcut(QKeySequence("Ctrl+C"));
  Copy_Action->setToolTip("Copy (Ctrl+C)");
  Paste_Action = new QAction("Paste", this);
  Paste_Action->setShortcut(QKeySequence("Ctrl+V"));
  Paste_Action->setToolTip("Paste (Ctrl+V)");
  for (QAction* action : {Cut_Action, Copy_Action, Paste_Action}) {
    auto* button = new QToolButton(bar);
    button->setDefaultAction(action);
    row->addWidget(button);
    addAction(action);
  }
  connect(Cut_Action, &QAction::triggered, this, &TDesignerFrm::Cut_Selection);
  connect(Copy_Action, &QAction::triggered, this, &TDesignerFrm::Copy_Selection);
  connect(Paste_Action, &QAction::triggered, this, &TDesignerFrm::Paste_Elements);
  row->addStretch();
  return bar;
}

QWidget* TDesignerFrm::make_background_panel() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  BackgroundCb = new QCheckBox("Background Image", box);
  layout->addWidget(BackgroundCb);
  BackgroundPanel = new QWidget(box);
  auto* form = new QFormLayout(BackgroundPanel);
  auto* file_row = new QHBoxLayout();
  ImageEd = new QLineEdit(BackgroundPanel);
  ImageEd->setObjectName("ImageEd");
  auto* browse = new QToolButton(BackgroundPanel);
  browse->setText("...");
  file_row->addWidget(ImageEd, 1);
  file_row->addWidget(browse);
  form->addRow(file_row);
  DisplayCb = new QCheckBox("Display Image", BackgroundPanel);
  form->addRow(DisplayCb);
  VertOffEd = Design_Units_Edit(BackgroundPanel, "VertOffEd", 0);
  HorzOffEd = Design_Units_Edit(BackgroundPanel, "HorzOffEd", 0);
  VertSizeEd = Design_Units_Edit(BackgroundPanel, "VertSizeEd", Design_Size);
  HorzSizeEd = Design_Units_Edit(BackgroundPanel, "HorzSizeEd", Design_Size);
  form->addRow("Vertical Offset:", VertOffEd);
  form->addRow("Horizontal Offset:", HorzOffEd);
  form->addRow("Vertical Size:", VertSizeEd);
  form->addRow("Horizontal Size:", HorzSizeEd);
  BrightnessTb = new QSlider(Qt::Horizontal, BackgroundPanel);
  BrightnessTb->setObjectName("BrightnessTb");
  BrightnessTb->setRange(0, 100);
  form->addRow("Brightness (Dark to Light):", BrightnessTb);
  layout->addWidget(BackgroundPanel);
  BackgroundPanel->setVisible(false);

  connect(BackgroundCb, &QCheckBox::toggled, BackgroundPanel, &QWidget::setVisible);
  connect(browse, &QToolButton::clicked, this, [this] {
    TFileDialogRequest request;
    request.Title = "Select Image";
    request.Filter = Image_Filter;
    request.Must_Exist = true;
    request.Initial = ImageEd->text().isEmpty() ? Current_Project_Folder() : ImageEd->text().toStdString();
    std::string file_name;
    if (!File_Dialog(request, file_name)) return;
    ImageEd->setText(QString::fromStdString(file_name));
    // setText does not emit editingFinished, so the image is loaded here.
    Load_Background_Image(file_name);
  });
  connect(ImageEd, &QLineEdit::editingFinished, this,
          [this] { Load_Background_Image(ImageEd->text().toStdString()); });
  for (QSpinBox* edit : {VertOffEd, HorzOffEd, VertSizeEd, HorzSizeEd})
    connect(edit, &QSpinBox::valueChanged, this, [this] { DesignPB->update(); });
  connect(DisplayCb, &QCheckBox::toggled, this, [this] { DesignPB->update(); });
  connect(BrightnessTb, &QSlider::valueChanged, this, [this] {
    // Brightness alters the pixels, so the lightened copy is rebuilt; the other settings only
    // place or hide the picture at painting time.
    make_adjusted_image();
    DesignPB->update();
  });
  return box;
}

// --- Coordinates ----------------------------------------------------------------------

TPoint TDesignerFrm::Design_Point(QPoint& pixel, bool snap) const {
  const int width = std::max(1, DesignPB->width()), height = std::max(1, DesignPB->height());
  // In a 450 x 450 area, pixel (100, 150) becomes x = 100 * 1500 / 450 = 333 and y = (450 - 150) *
  // 1500 / 450 = 1000, since widget rows count downwards.
  TPoint point{MulDiv(pixel.x(), Design_Size, width), MulDiv(height - pixel.y(), Design_Size, height)};
  if (snap) {
    point = {Snap_To_Grid(point.X), Snap_To_Grid(point.Y)};
    // pixel is also an output: it moves to the grid point, so rubber lines start and end where the
    // vertex will be. The point above, snapped to (300, 1000), gives pixel (90, 150).
    pixel = QPoint(MulDiv(point.X, width, Design_Size), height - MulDiv(point.Y, height, Design_Size));
  }
  return point;
}

// Tells whether the current drag uses grid points. Drawing tools follow the Snap box as it stands
// now; the Select tool uses the setting caught at the press, and a selection band is not snapped.
// The answer is false once MouseDown is cleared.
bool TDesignerFrm::snapping_drag() const {
  if (!MouseDown) return false;
  if (DrawMode != dmSelect) return SnapCb->isChecked();
  return Snap && (EditMode == emMove || EditMode == emSize);
}

void TDesignerFrm::show_coordinates(TPoint point) {
  // Shows grid steps, not design units: 750 reads 7.50.
  CoordPnl->setText(QString::asprintf("%.2f, %.2f", point.X / 100.0, point.Y / 100.0));
}

// --- Tools ------------------------------------------------------------------------------

void TDesignerFrm::end_figure() {
  // A pending circle or rectangle was never added to Pat, so dropping it is enough.
  // Current_Element points at the same object and has to be cleared with it.
  if (m_pending) {
    m_pending.reset();
    Current_Element = nullptr;
  }
  // A line or polygon is in Pat from its first press, so one with a single vertex has to be taken
  // out again, from the selection first so that no entry is left behind for it.
  if (Current_Element && Current_Element->VCount() < 2) {
    const std::int32_t selected = Select.IndexOf(Current_Element);
    if (selected >= 0) Select.Delete(selected);
    Pat.Remove(Current_Element);
  }
  Current_Element = nullptr;
}

// Line and polygon tools stay active, so the next press starts a new figure; the other drawing
// tools give way to Select.
void TDesignerFrm::Finish_Element() {
  const bool chain_tool = DrawMode == dmLine || Poly_Tool(DrawMode);
  end_figure();
  if (!chain_tool && DrawMode != dmSelect) Set_Draw_Mode(dmSelect);
  DesignPB->update();
}

void TDesignerFrm::Set_Draw_Mode(TDrawMode mode) {
  // A figure in progress ends with the tool; the new tool starts afresh.
  end_figure();
  // With MouseDown cleared, mouse_up ignores the release of a button that is still held.
  MouseDown = false;
  m_banding = false;
  DrawMode = mode;
  if (Tools->checkedId() != mode) Tools->button(mode)->setChecked(true);
  if (mode != dmSelect) {
    Select.ClearSelected();
    DesignPB->setCursor(Qt::CrossCursor);
  } else {
    EditMode = emNone;
    DesignPB->unsetCursor();
  }
  update_actions();
  DesignPB->update();
}

void TDesignerFrm::area_cursor() {
  if (DrawMode != dmSelect)
    DesignPB->setCursor(Qt::CrossCursor);
  else if (EditMode == emMove)
    DesignPB->setCursor(Qt::PointingHandCursor);
  else if (EditMode == emSize)
    DesignPB->setCursor(Qt::SizeAllCursor);
  else
    DesignPB->unsetCursor();
}

// --- Mouse -------------------------------------------------------------------------------

void TDesignerFrm::mouse_down(QMouseEvent* event) {
  QPoint pixel = event->position().toPoint();
  MouseDown = true;
  if (DrawMode != dmSelect) {
    Snap = SnapCb->isChecked();
    const TPoint point = Design_Point(pixel, Snap);
    m_press = m_drag_end = point;
    m_press_pixel = m_pointer = pixel;
    TBaseGraphic* element = nullptr;
    // Circles and rectangles are held in m_pending until the button is released, so a drag broken
    // off leaves Pat untouched. Meanwhile paint_rubber draws the outline from the press and
    // pointer pixels.
    if (Circle_Tool(DrawMode) || Rect_Tool(DrawMode)) {
      if (Circle_Tool(DrawMode))
        m_pending = std::make_unique<TPatCircle>(&Pat);
      else
        m_pending = std::make_unique<TPatRect>(&Pat);
      Current_Element = element = m_pending.get();
    } else if (DrawMode == dmLine) {
      // The first press creates the line with its starting vertex. Later presses carry on with the
      // same line, and mouse_up adds the next vertex.
      if (!Current_Element || Current_Element->gType != gxLine) {
        auto* line = new TPatLine(&Pat);
        Pat.Add(line);
        // LastDesignPt takes pixels, not design units, because paint_rubber draws from it.
        line->LastDesignPt = {pixel.x(), pixel.y()};
        line->AddPoint(point);
        Current_Element = line;
      }
      element = Current_Element;
    } else {
      if (!Current_Element || Current_Element->gType != gxPoly) {
        auto* polygon = new TPatPoly(&Pat);
        // FirstDesignPt keeps the starting pixel so that paint_rubber can show the closing side.
        polygon->FirstDesignPt = polygon->LastDesignPt = {pixel.x(), pixel.y()};
        Pat.Add(polygon);
        polygon->AddPoint(point);
        Current_Element = polygon;
      }
      element = Current_Element;
    }
    // Set at every press, so a new line width applies to the whole unfinished line and not just to
    // its next segment.
    if (Filled_Tool(DrawMode)) {
      element->FillStyle = bsSolid;
      element->LineWidth = 1;
    } else {
      element->FillStyle = bsClear;
      element->LineWidth = LineWdEd->value();
    }
    DesignPB->update();
    return;
  }

  // The Select tool: the press point is never snapped.
  Snap = SnapCb->isChecked();
  const TPoint point = Design_Point(pixel, false);
  m_press = m_previous = m_drag_end = point;
  m_press_pixel = m_pointer = pixel;
  // A rectangle without extent asks for the elements at the clicked point, with the same last
  // argument that mouse_up passes for Shift. No drag starts, so the release that follows is
  // ignored.
  if (event->button() == Qt::RightButton) {
    MouseDown = false;
    Pat.FindSelection({point.X, point.Y, point.X, point.Y}, Select, true);
    if (Select.Count() > 0) {
      // The popup acts on the most recently selected element only.
      while (Select.Count() > 1) {
        Select.GetGraphic(0)->SetSelected(false);
        Select.Delete(0);
      }
      update_actions();
      DesignPB->update();
      PopupMenu->popup(event->globalPosition().toPoint());
    }
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Resizing needs a single selected element that is hit at the press point. With nothing selected
  // or a press outside the selection a band starts, and a press inside it starts a move. With
  // Shift held a band starts in every case.
  if (Select.Count() == 1 && !shift && Select.GetGraphic(0)->Hit(point.X, point.Y) > 0) {
    EditMode = emSize;
  } else if (shift || Select.Count() == 0 || !Select.Inside(point.X, point.Y)) {
    EditMode = emNone;
    m_banding = true;
  } else {
    EditMode = emMove;
  }
  area_cursor();
}

void TDesignerFrm::mouse_move(QMouseEvent* event) {
  QPoint pixel = event->position().toPoint();
  const bool snapping = snapping_drag();
  const TPoint point = Design_Point(pixel, snapping);
  show_coordinates(point);
  if (!MouseDown) {
    if (DrawMode == dmSelect && Select.Count() > 0) {
      if (Select.Count() == 1 && Select.GetGraphic(0)->Hit(point.X, point.Y) > 0)
        DesignPB->setCursor(Qt::SizeAllCursor);
      else if (Select.Inside(point.X, point.Y))
        DesignPB->setCursor(Qt::PointingHandCursor);
      else
        DesignPB->unsetCursor();
    }
    return;
  }
  m_pointer = pixel;
  m_drag_end = point;
  if (DrawMode == dmSelect && (EditMode == emMove || EditMode == emSize)) {
    std::int32_t dx = point.X - m_previous.X, dy = point.Y - m_previous.Y;
    // The press point is off the grid but the drag points are on it, so the first distance is
    // uneven. A press at 333 dragged to 400 gives 67, which becomes 100; later distances are whole
    // steps already. Elements thus move by grid steps and keep their own offset from the grid.
    if (EditMode == emMove && Snap) {
      dx = Snap_To_Grid(dx);
      dy = Snap_To_Grid(dy);
    }
    if (dx != 0 || dy != 0) {
      if (EditMode == emMove)
        Select.MoveItems(dx, dy);
      else if (Select.Count() == 1)
        Select.GetGraphic(0)->Resize(dx, dy, Snap);
    }
    m_previous = point;
  }
  DesignPB->update();
}

void TDesignerFrm::mouse_up(QMouseEvent* event) {
  // MouseDown is already false after a right click or a tool change during the drag.
  if (!MouseDown) return;
  QPoint pixel = event->position().toPoint();
  // snapping_drag looks at MouseDown, so it must run before the flag is cleared.
  const TPoint point = Design_Point(pixel, snapping_drag());
  MouseDown = false;
  if (Circle_Tool(DrawMode) || Rect_Tool(DrawMode)) {
    if (m_pending) {
      TPoint first{std::min(m_press.X, point.X), std::min(m_press.Y, point.Y)};
      TPoint second{std::max(m_press.X, point.X), std::max(m_press.Y, point.Y)};
      // A plain click makes a 40 x 40 unit figure around the point.
      if (first.X == second.X || first.Y == second.Y) {
        first = {first.X - 20, first.Y - 20};
        second = {second.X + 20, second.Y + 20};
      }
      m_pending->AddPoint(first);
      m_pending->AddPoint(second);
      // Ownership passes to Pat; m_pending is empty from here on, so end_figure will not drop the
      // figure.
      TBaseGraphic* element = m_pending.release();
      Pat.Add(element);
      if (auto* circle = dynamic_cast<TPatCircle*>(element); circle && element->gType == gxCircle)
        circle->AdjustVertices();
    }
    Current_Element = nullptr;
  } else if (DrawMode == dmLine || Poly_Tool(DrawMode)) {
    // A release on the press point, compared after snapping, ends the figure; with Snap on, a drag
    // that stays at one grid point counts too. If this is the very first press, the figure has one
    // vertex and end_figure removes it.
    if (point.X == m_press.X && point.Y == m_press.Y) {
      Finish_Element();
    } else if (auto* chain = dynamic_cast<TPatLine*>(Current_Element)) {
      chain->AddPoint(point);
      chain->LastDesignPt = {pixel.x(), pixel.y()};
    }
  } else {
    // A plain click is a band without extent, so it selects at a point.
    if (m_banding) {
      const bool shift = event->modifiers() & Qt::ShiftModifier;
      Pat.FindSelection({m_press.X, m_press.Y, point.X, point.Y}, Select, shift);
      m_banding = false;
    }
    if (EditMode == emSize && Select.Count() == 1)
      if (auto* circle = dynamic_cast<TPatCircle*>(Select.GetGraphic(0))) circle->AdjustVertices();
    EditMode = emNone;
  }
  update_actions();
  DesignPB->update();
  Update_Pattern_Preview(false);
  area_cursor();
}

// --- Painting -----------------------------------------------------------------------------

void TDesignerFrm::make_adjusted_image() {
  if (Image.isNull()) {
    m_adjusted = QImage();
    return;
  }
  // Brightness lightens the picture toward white by its percent, so that a
  // dark scan can be traced over.
  m_adjusted = Image.convertToFormat(QImage::Format_RGB32);
  const int percent = BrightnessTb->value();
  for (int y = 0; y < m_adjusted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(m_adjusted.scanLine(y));
    for (int x = 0; x < m_adjusted.width(); ++x) {
      // At 50 percent a channel of 40 becomes 40 + 215 * 50 / 100 = 147. At 0 it is unchanged and
      // at 100 it is 255.
      auto lighten = [percent](int c) { return c + (255 - c) * percent / 100; };
      line[x] = qRgb(lighten(qRed(line[x])), lighten(qGreen(line[x])), lighten(qBlue(line[x])));
    }
  }
}

void TDesignerFrm::paint_area(QPainter& painter) {
  // Paints from back to front: white, background picture, grid dots, pattern, then the rubber
  // lines of a drag.
  const int width = DesignPB->width(), height = DesignPB->height();
  painter.fillRect(DesignPB->rect(), Qt::white);
  if (DisplayCb->isChecked() && !m_adjusted.isNull()) {
    // Offsets are measured from the lower left corner. In a 450 pixel area, a vertical offset of
    // 150 and a size of 750 put the picture between row 450 - 45 = 405 and row 405 - 225 = 180.
    const int left = MulDiv(HorzOffEd->value(), width, Design_Size);
    const int right = left + MulDiv(HorzSizeEd->value(), width, Design_Size);
    const int bottom = height - MulDiv(VertOffEd->value(), height, Design_Size);
    const int top = bottom - MulDiv(VertSizeEd->value(), height, Design_Size);
    painter.drawImage(QRect(left, top, right - left, bottom - top), m_adjusted);
  }
  const QColor red(255, 0, 0);
  for (int i = 0; i <= 15; ++i) {
    // Column 0 is moved to 1 so that its 2 pixel dot does not start outside the area.
    const int column = std::max(1, static_cast<int>(std::nearbyint(i * width / 15.0)));
    for (int j = 0;; ++j) {
      // Row spacing uses the width as well, which matches the grid because layout_edit_panel makes
      // the area square.
      const int row = height - static_cast<int>(std::nearbyint(j * width / 15.0));
      if (row <= 0) break;
      painter.fillRect(column - 1, row - 1, 2, 2, red);
    }
  }
  TQPainterCanvas canvas(painter);
  canvas.Pen = {clNavy, 1, psSolid};
  canvas.Brush = {clNavy, bsSolid};
  // The canvas exists only in this call, so Pat must not keep the pointer afterwards.
  Pat.Canvas = &canvas;
  Pat.Draw({0, 0, width, height}, true);
  Pat.Canvas = nullptr;
  if (MouseDown) paint_rubber(painter);
}

void TDesignerFrm::paint_rubber(QPainter& painter) {
  QPen pen(QColor(0, 0, 128));
  pen.setWidth(2);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QRect band = QRect(m_press_pixel, m_pointer).normalized();
  if (Circle_Tool(DrawMode)) {
    painter.drawEllipse(band);
  } else if (Rect_Tool(DrawMode) || (DrawMode == dmSelect && m_banding)) {
    painter.drawRect(band);
  } else if (auto* chain = dynamic_cast<TPatLine*>(Current_Element)) {
    // Shows the segment a release would add; for a polygon the second line shows the closing side
    // as well.
    painter.drawLine(QPoint(chain->LastDesignPt.X, chain->LastDesignPt.Y), m_pointer);
    if (auto* polygon = dynamic_cast<TPatPoly*>(chain))
      painter.drawLine(QPoint(polygon->FirstDesignPt.X, polygon->FirstDesignPt.Y), m_pointer);
  }
}

// Fills the preview with repeated copies of the pattern. resize makes a new bitmap for the label's
// present size; otherwise an existing one is painted over.
void TDesignerFrm::Update_Pattern_Preview(bool resize) {
  if (resize || PreviewBitmap.isNull())
    PreviewBitmap = QImage(std::max(1, PreviewImg->width()), std::max(1, PreviewImg->height()), QImage::Format_RGB32);
  PreviewBitmap.fill(Qt::white);
  if (!Pat.Empty()) {
    const TPoint size = Pat.GetSize();
    const auto density = static_cast<std::int32_t>(std::nearbyint(DensityEd->value()));
    // A pattern 400 units wide at density 3 makes tiles of 400 * 3 / 16 = 75 pixels. The density
    // is rounded to a whole number first, so 0.4 counts as 0.
    const std::int32_t tile_width = MulDiv(size.X, density, 16), tile_height = MulDiv(size.Y, density, 16);
    // A tile without width or height would keep the loops below from advancing.
    if ((size.X >= 1 || size.Y >= 1) && tile_width > 0 && tile_height > 0) {
      QPainter painter(&PreviewBitmap);
      TQPainterCanvas canvas(painter);
      Pat.Canvas = &canvas;
      for (int top = 0; top < PreviewBitmap.height(); top += tile_height)
        for (int left = 0; left < PreviewBitmap.width(); left += tile_width)
          Pat.Draw({left, top, tile_width, top + tile_height}, false);
    }
  }
  // The pattern draws on the design area again.
  Pat.Canvas = nullptr;
  PreviewImg->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

void TDesignerFrm::Load_Background_Image(const std::string& file_name) {
  // Cleared first, so an empty name or a file that gives no graphic leaves no background.
  Image = QImage();
  if (!file_name.empty())
    if (const std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(file_name)) Image = To_QImage(*graphic);
  make_adjusted_image();
  DesignPB->update();
}

// --- Editing ----------------------------------------------------------------------------

void TDesignerFrm::update_actions() {
  Copy_Action->setEnabled(Select.Count() > 0);
  Cut_Action->setEnabled(Select.Count() > 0);
  Paste_Action->setEnabled(Clipboard_Has_Format(CF_OV_PAT));
  DeleteAct->setEnabled(Select.Count() > 0);
  OptionAct->setEnabled(Select.Count() == 1);
}

void TDesignerFrm::refresh() {
  update_actions();
  DesignPB->update();
  Update_Pattern_Preview(false);
}

void TDesignerFrm::Copy_Selection() {
  if (Select.Count() == 0) return;
  const std::string text = Pattern_Clipboard_Text(Select);
  TOVMemoryStream stream("PatDesigner", "Copy_Action");
  stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
  Stream_To_Clipboard(CF_OV_PAT, &stream);
  // The first paste uses an offset of 100 and each paste adds 100 more, so that copies do not
  // cover one another. Cut_Selection sets 0 after calling this method, which puts the first paste
  // back in place.
  Offset = 100;
  update_actions();
}

void TDesignerFrm::Cut_Selection() {
  if (Select.Count() == 0) return;
  Copy_Selection();
  Select.DeleteSelected();
  Offset = 0;
  Pat.GetSize();
  refresh();
}

void TDesignerFrm::Paste_Elements() {
  const std::unique_ptr<TOVMemoryStream> stream = Clipboard_To_Stream(CF_OV_PAT);
  if (!stream) return;
  const std::string text(reinterpret_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Get_Size()));
  try {
    Paste_Pattern_Clipboard(Pat, text, Select, Offset);
  } catch (const EOvError& error) {
    ShowError("Paste", error.what());
  }
  Offset += 100;
  refresh();
}

void TDesignerFrm::Delete_Selection() {
  if (Select.DeleteSelected() > 0) {
    Pat.GetSize();
    refresh();
  }
}

void TDesignerFrm::Send_To_Back() {
  Select.ChangeZOrder(true);
  Select.ClearSelected();
  refresh();
}

void TDesignerFrm::Show_Options() {
  if (Select.Count() != 1) return;
  Pattern_Element_Options(*Select.GetGraphic(0), PreviewImg->mapToGlobal(QPoint(0, 0)), DesignPB);
  refresh();
}

void TDesignerFrm::Import_Pattern() {
  if (!patterns) return;
  // Item 0 is not offered: with 20 patterns the range is 1 to 19.
  const int last = patterns->Count() - 1;
  const std::string prompt = "Index number for pattern to be imported (1.." + std::to_string(last) + ")";
  for (;;) {
    std::string answer;
    if (!Ask_Text("Import Existing Symbol", prompt, answer)) return;
    int number = 0;
    if (Try_Val_Integer(answer, number) && number >= 1 && number <= last) {
      // Cleared before Copy_Pattern writes into Pat, so that no selected entry refers to an
      // element of the old content.
      Select.ClearSelected();
      Copy_Pattern(*patterns->GetItem(number), Pat);
      refresh();
      return;
    }
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.title = "Warning";
    warning.text = "\"" + answer + "\" is not a valid pattern index.";
    Show_Message_Request(warning);
  }
}

// Moves the selection by 10 units, by 50 with Ctrl or by 100 with Alt; with both held, Ctrl wins.
// The steps are not snapped. False means the key was not used, and the callers then pass it on.
bool TDesignerFrm::Move_By_Key(int key, Qt::KeyboardModifiers modifiers) {
  if (Select.Count() == 0) return false;
  std::int32_t step = 10;
  if (modifiers & Qt::ControlModifier)
    step = 50;
  else if (modifiers & Qt::AltModifier)
    step = 100;
  std::int32_t dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = step; break;
    case Qt::Key_Down: dy = -step; break;
    default: return false;
  }
  Select.MoveItems(dx, dy);
  DesignPB->update();
  Update_Pattern_Preview(false);
  return true;
}

// --- Form life -----------------------------------------------------------------------------

void TDesignerFrm::layout_edit_panel() {
  // The area is a square as high as the panel, and the preview takes what is left: a 700 x 450
  // panel gives an area of 450 and a preview 246 wide starting at 454.
  const int side = EditPanel->height();
  DesignPB->setGeometry(0, 0, side, side);
  PreviewPanel->setGeometry(side + 4, 0, std::max(0, EditPanel->width() - side - 4), side);
}

void TDesignerFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(QString("Pattern Index %1").arg(patindex));
  BackgroundPanel->setVisible(BackgroundCb->isChecked());
  layout_edit_panel();
  Update_Pattern_Preview(true);
}

void TDesignerFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!isVisible()) return;
  // A changed window size ends any drawing: the pixel points of a figure in
  // progress belong to the old size.
  if (DrawMode != dmSelect) Set_Draw_Mode(dmSelect);
  Update_Pattern_Preview(true);
}

// Takes keys that come to the form itself; eventFilter does the same for its children. Escape and
// Enter end drawing and are not passed to QDialog, which would close on Escape.
void TDesignerFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Set_Draw_Mode(dmSelect);
    return;
  }
  if (Move_By_Key(event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

// Sees events of the child widgets before they do. The constructor installs it on those that exist
// by then, menus excepted, so a control added later needs its own call. Keys used here do not
// reach the control: with elements selected, arrow keys move them instead of changing a spin box.
bool TDesignerFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditPanel && event->type() == QEvent::Resize) {
    layout_edit_panel();
    if (isVisible()) Update_Pattern_Preview(true);
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Set_Draw_Mode(dmSelect);
      return true;
    }
    if (Move_By_Key(key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TDesignerFrm::accept() {
  // A figure in progress with fewer than two vertices could not be read back.
  end_figure();
  Select.ClearSelected();
  QDialog::accept();
}

void TDesignerFrm::reject() {
  Finish_Element();
  QDialog::reject();
}

// patindex has to name an existing item, since the result of GetItem is dereferenced directly. The
// form edits a copy, so the list item is written only after OK.
bool Pattern_Designer_Dialog(TPatternList& patterns, int patindex) {
  TDesignerFrm form;
  form.patterns = &patterns;
  form.patindex = patindex;
  Copy_Pattern(*patterns.GetItem(patindex), form.Pat);
  if (form.exec() != QDialog::Accepted) return false;
  Copy_Pattern(form.Pat, *patterns.GetItem(patindex));
  return true;
}
