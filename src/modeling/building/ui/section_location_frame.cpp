/*
 * Shows the project area as a clickable map on which the user lays out a section or a polyline
 * profile. TIndexMapFrame holds the tool bars, the view, the collars and the outlines;
 * TSectionLocationFrame adds the vertex list, and TContProfileLocationFrame adds the swath band
 * around it. Clicks travel from the view through map_point to add_vertex, and painting travels
 * back through plot_items, where each class draws over its base. Initialize must run before the
 * map is used, as it loads the collars, the outlines and the stored vertices. Edits stay in the
 * frame's own vertex list until save_data stores them.
 */
#include "modeling/building/ui/section_location_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "commands/command_execution.h"
#include "commands/command_type.h"
#include "core/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/plane_geometry.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "modeling/block/solid.h"
#include "modeling/building/section_engines/polyline_profile.h"
#include "modeling/grid/grd.h"

namespace {

// The drawing surface of the map: paints through the frame and hands clicks
// back as map points.
class TIndexMapView : public QWidget {
 public:
  // The view keeps no map state of its own; the frame does the conversion, zooming and drawing, so
  // the frame must outlive it. Being the parent, it does.
  explicit TIndexMapView(TIndexMapFrame* frame) : QWidget(frame), frame_(frame) {
    setMinimumSize(320, 240);
    setObjectName("MapImage");
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    frame_->plot_items(painter);
  }
  void wheelEvent(QWheelEvent* event) override {
    // The two factors are reciprocal, so one step in and one step out bring back the same zoom.
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    frame_->Zoom_At(factor, event->position().x(), event->position().y());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // The pixel is converted with the view as it is at the time of the click, so stored vertices
    // do not depend on the zoom.
    const xy_type p = frame_->map_point(event->position().x(), event->position().y());
    frame_->add_vertex(p.x, p.y);
  }

 private:
  TIndexMapFrame* frame_;
};

QString vertex_number_text(int k) { return QString::number(k).rightJustified(5, ' '); }

}  // namespace

// Builds the controls for all kinds of location map; the derived frames then hide, show and fill
// what they need. The widgets have Qt parents, which delete them. The handlers call the frame's
// methods at click time, when the derived object is complete, so its overrides are the ones
// reached.
TIndexMapFrame::TIndexMapFrame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  ToolBar = new QToolBar(this);
  UndoAction = ToolBar->addAction("&Undo");
  ClearAction = ToolBar->addAction("&Clear");
  OptionsAction = ToolBar->addAction("&Options ...");
  ExportTableAction = ToolBar->addAction("Database Table ...");
  ImportTableAction = ToolBar->addAction("Import Vertices ...");
  ManualEndpointsAction = ToolBar->addAction("&Manually Specify Endpoints ...");
  ZoomInAction = ToolBar->addAction("Zoom &In");
  ZoomOutAction = ToolBar->addAction("Zoom &Out");
  ZoomAllAction = ToolBar->addAction("Zoom &All");
  layout->addWidget(ToolBar);
  FenceToolBar = new QToolBar(this);
  FenceToolBar->setObjectName("FenceToolBar");
  layout->addWidget(FenceToolBar);
  PromptPanel = new QLabel(this);
  layout->addWidget(PromptPanel);

  auto* body = new QHBoxLayout;
  MapImage = new TIndexMapView(this);
  body->addWidget(MapImage, 1);
  auto* side = new QVBoxLayout;
  VertexGroup = new QGroupBox(this);
  auto* group_layout = new QVBoxLayout(VertexGroup);
  VertexGrid = new QTableWidget(VertexGroup);
  VertexGrid->verticalHeader()->hide();
  VertexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  group_layout->addWidget(VertexGrid);
  side->addWidget(VertexGroup, 1);

  SnapPanel = new QWidget(this);
  auto* snap_layout = new QHBoxLayout(SnapPanel);
  SnapCb = new QCheckBox("Snap to boreholes", SnapPanel);
  snap_layout->addWidget(SnapCb);
  side->addWidget(SnapPanel);

  SwathPanel = new QWidget(this);
  auto* swath_layout = new QHBoxLayout(SwathPanel);
  swath_layout->addWidget(new QLabel("Swath:", SwathPanel));
  Swath = new QDoubleSpinBox(SwathPanel);
  Swath->setRange(0, 1e9);
  Swath->setDecimals(3);
  swath_layout->addWidget(Swath);
  side->addWidget(SwathPanel);

  TruncatePanel = new QWidget(this);
  auto* truncate_layout = new QHBoxLayout(TruncatePanel);
  TruncateCb = new QCheckBox("Truncate", TruncatePanel);
  truncate_layout->addWidget(TruncateCb);
  side->addWidget(TruncatePanel);
  body->addLayout(side);
  layout->addLayout(body, 1);

  // The repaint is done here because undo_descendant refreshes only the vertex table, while
  // reset_descendant, used by Clear, repaints by itself.
  connect(UndoAction, &QAction::triggered, this, [this] {
    undo_descendant();
    MapImage->update();
  });
  connect(ClearAction, &QAction::triggered, this, [this] { reset_descendant(); });
  connect(ZoomInAction, &QAction::triggered, this,
          [this] { Zoom_At(1.25, MapImage->width() / 2.0, MapImage->height() / 2.0); });
  connect(ZoomOutAction, &QAction::triggered, this,
          [this] { Zoom_At(0.8, MapImage->width() / 2.0, MapImage->height() / 2.0); });
  connect(ZoomAllAction, &QAction::triggered, this, [this] { Zoom_All(); });
  connect(OptionsAction, &QAction::triggered, this, [this] { DoOptions(); });
  connect(ExportTableAction, &QAction::triggered, this, [this] { Export_Table(); });
  connect(ImportTableAction, &QAction::triggered, this, [this] { Import_Table(); });
  connect(Swath, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (auto_redraw && value > 0) MapImage->update();
  });
}

TIndexMapFrame::~TIndexMapFrame() = default;

// An empty name switches that outline off. The names are only stored here and read by
// load_outlines, so this has to be called before Initialize to show on the map.
void TIndexMapFrame::Set_Outlines(const std::string& grid, const std::string& solid) {
  grid_name = grid;
  include_grid_outline = !grid.empty();
  solid_name = solid;
  include_solid_outline = !solid.empty();
}

// A missing file is reported and the next outline is still tried. The error_code form of
// is_regular_file keeps a bad path from throwing. A block model that does not load is left out
// without a message from here.
void TIndexMapFrame::load_outlines() {
  outlines.clear();
  std::error_code error;
  if (include_grid_outline) {
    if (!std::filesystem::is_regular_file(grid_name, error)) {
      Zardoz_Error("Grid (" + grid_name + ") file does not exist.");
    } else {
      TGrd grid;
      std::string name = grid_name;
      // A grid that does not load leaves the map without the later outlines.
      if (!grid.Load(name, "")) return;
      outlines.push_back({grid.X_Min, grid.Y_Min, grid.X_Max, grid.Y_Max});
    }
  }
  if (include_solid_outline) {
    if (!std::filesystem::is_regular_file(solid_name, error)) {
      Zardoz_Error("Block model (" + solid_name + ") file does not exist.");
    } else {
      TSolid solid;
      std::string name = solid_name;
      if (solid.Load_Model(name, true)) outlines.push_back({solid.x_min, solid.y_min, solid.x_max, solid.y_max});
    }
  }
}

// The order matters: the snap box is set first because initialize_descendant asks Get_Snap_To when
// it loads the stored vertices. A forced snap is shown as ticked and cannot be changed.
void TIndexMapFrame::Initialize() {
  SnapCb->setChecked(force_snap || GetVarBool("FENCELOC", "SNAP", false));
  SnapCb->setEnabled(!force_snap);
  start_over();
  load_outlines();
  initialize_descendant();
}

// Reads the options afresh and returns to the full view. It also runs after the options dialog, so
// it must leave the vertices alone. The collars are copied into memory so that a repaint needs no
// database query.
void TIndexMapFrame::start_over() {
  auto_redraw = true;
  include_borehole_symbols = GetVarBool("SECLOC_OPTIONS", "INCLUDE_BOREHOLES", true);
  include_borehole_titles = GetVarBool("SECLOC_OPTIONS", "LABEL_BOREHOLES", true);
  max_length = GetVarInt("SECLOC_OPTIONS", "LABEL_LENGTH", 12);
  warn_user = GetVarBool("SECLOC_OPTIONS", "WARN_USER", true);
  Outer_Rect = {Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max};
  zoom = 1;
  centred = false;
  collars.clear();
  std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData(true, "", "");
  for (boreholes->First(); !boreholes->Eof(); boreholes->Next())
    collars.push_back({boreholes->FieldByName("Name").AsString(),
                       {boreholes->FieldByName("ProjectX").AsFloat(), boreholes->FieldByName("ProjectY").AsFloat()}});
  MapImage->update();
}

// The base frame has no vertices to store and so returns false; a derived frame calls it for the
// snap setting and returns its own result.
bool TIndexMapFrame::save_data() {
  SetVarBool("FENCELOC", "SNAP", SnapCb->isChecked());
  return false;
}

bool TIndexMapFrame::Get_Snap_To() const { return force_snap || SnapCb->isChecked(); }

// Works out the scale in pixels per map unit and the map point of the upper left pixel. The
// conversions call it each time, so a resized window needs no handling of its own. For a view of
// 1100 by 1100 pixels and an area from 0 to 1000 both ways, the scale is 1 and the origin (-50,
// 1050), which puts the corner (0, 1000) at pixel (50, 50).
void TIndexMapFrame::fit() const {
  const double w = std::max(1, MapImage->width()), h = std::max(1, MapImage->height());
  double dx = Outer_Rect.X_Max - Outer_Rect.X_Min, dy = Outer_Rect.Y_Max - Outer_Rect.Y_Min;
  // An area without width or height, or with a NaN extent, counts as one unit wide, which avoids a
  // division by zero.
  if (!(dx > 0)) dx = 1;
  if (!(dy > 0)) dy = 1;
  // A margin of 5 % keeps collars on the border visible.
  scale = std::min(w / (dx * 1.1), h / (dy * 1.1)) * zoom;
  const double cx = centred ? centre.x : (Outer_Rect.X_Min + Outer_Rect.X_Max) / 2;
  const double cy = centred ? centre.y : (Outer_Rect.Y_Min + Outer_Rect.Y_Max) / 2;
  // Pixel rows grow downward and map y grows upward, so the y origin is the top edge and y_local
  // subtracts from it.
  origin_x = cx - w / scale / 2;
  origin_y = cy + h / scale / 2;
}

void TIndexMapFrame::Zoom_At(double factor, double px, double py) {
  if (!(factor > 0)) return;
  // Must be taken before zoom changes, since map_point uses the current scale.
  const xy_type fixed = map_point(px, py);
  zoom *= factor;
  // The point under the pixel stays there: the centre moves toward it.
  const double w = std::max(1, MapImage->width()), h = std::max(1, MapImage->height());
  // Brings scale up to the new zoom, which the next line divides by. In the example at fit,
  // doubling the zoom at pixel (50, 50) gives the centre (250, 750), and the corner (0, 1000)
  // stays at that pixel.
  fit();
  centre = {fixed.x - (px - w / 2) / scale, fixed.y + (py - h / 2) / scale};
  centred = true;
  MapImage->update();
}

void TIndexMapFrame::Zoom_All() {
  zoom = 1;
  centred = false;
  MapImage->update();
}

double TIndexMapFrame::x_local(double x) const {
  fit();
  return (x - origin_x) * scale;
}

double TIndexMapFrame::y_local(double y) const {
  fit();
  return (origin_y - y) * scale;
}

xy_type TIndexMapFrame::map_point(double px, double py) const {
  fit();
  return {origin_x + px / scale, origin_y - py / scale};
}

// The bottom layer of the map: white ground, project border, collars, then the outlines in green.
// Derived frames call it first, as its fill would wipe out whatever was drawn before.
void TIndexMapFrame::plot_items(QPainter& painter) {
  painter.fillRect(MapImage->rect(), Qt::white);
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawRect(QRectF(QPointF(x_local(Outer_Rect.X_Min), y_local(Outer_Rect.Y_Max)),
                          QPointF(x_local(Outer_Rect.X_Max), y_local(Outer_Rect.Y_Min))));
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::black);
  if (include_borehole_symbols)
    for (const TCollar& c : collars) {
      const QPointF p(x_local(c.xy.x), y_local(c.xy.y));
      painter.drawEllipse(p, 3, 3);
      if (include_borehole_titles) painter.drawText(p + QPointF(5, -5), QString::fromStdString(Map_Label(c.name)));
    }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::green, 1));
  for (const Rectangle_Type& outline : outlines)
    painter.drawRect(QRectF(QPointF(x_local(outline.X_Min), y_local(outline.Y_Max)),
                            QPointF(x_local(outline.X_Max), y_local(outline.Y_Min))));
}

std::string TIndexMapFrame::Map_Label(const std::string& name) const {
  // A length of 0 or less cuts nothing rather than leaving only "...".
  if (max_length <= 0) return name;
  // The end of the name is kept, where numbered boreholes usually differ: with a length of 4,
  // "BORE-0123" becomes "...0123". The dots come on top of the length.
  const std::size_t keep = static_cast<std::size_t>(max_length);
  if (name.size() <= keep) return name;
  return "..." + name.substr(name.size() - keep);
}

// The arms are measured in pixels, so the mark keeps its size at every zoom.
void TIndexMapFrame::draw_x(QPainter& painter, const xy_type& point, const QColor& color) {
  const QPointF p(x_local(point.x), y_local(point.y));
  painter.setPen(QPen(color, 2));
  painter.drawLine(p + QPointF(-5, -5), p + QPointF(5, 5));
  painter.drawLine(p + QPointF(-5, 5), p + QPointF(5, -5));
}

void TIndexMapFrame::Setup_Vertex_Grid(const std::string& caption, int width, int columns) {
  VertexGroup->setTitle(QString::fromStdString(caption));
  VertexGroup->setMinimumWidth(width);
  VertexGrid->setColumnCount(columns);
  VertexGrid->setHorizontalHeaderLabels({"#", "X", "Y"});
}

// Stops quietly when there is no table, when the dialog is cancelled, when the name is blank after
// trimming, or when overwriting is refused. The question about overwriting looks only at tables of
// the same type.
void TIndexMapFrame::Export_Table() {
  std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table();
  if (!table) return;
  bool ok = false;
  const std::string name =
      QInputDialog::getText(this, "Save As Table", "Select a table name", QLineEdit::Normal, "", &ok).trimmed().toStdString();
  if (!ok || name.empty()) return;
  if (Misc_Table_Exists(name, table->TableType()) &&
      !AskYesNo("Save As Table", "The '" + name + "' table exists. Overwrite it?"))
    return;
  try {
    table->SaveAsTable(name, &dm->ADOConnection1);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
  }
}

// On an error the method returns before the reload, so the vertices on the map stay as they were.
void TIndexMapFrame::Import_Table() {
  bool ok = false;
  const std::string name =
      QInputDialog::getText(this, "Import Vertices", "Table of XY points", QLineEdit::Normal, "", &ok).trimmed().toStdString();
  if (!ok || name.empty()) return;
  try {
    TXYCoordinate table;
    table.Load(name, &dm->ADOConnection1);
    Load_Vertices_From_Table(table);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return;
  }
  // The loaded table is not copied into the vertex list directly; this call reads the stored
  // section again and so brings the new vertices onto the map. Clicks not yet saved are replaced.
  initialize_descendant();
  MapImage->update();
}

// --- Sections --------------------------------------------------------------------------------

TSectionLocationFrame::TSectionLocationFrame(QWidget* parent) : TIndexMapFrame(parent) {}

// Sets up the plain section view and loads the stored vertices. The grid columns must exist before
// Update_Vertex_Grid fills them. The profile frame calls this first and then shows the swath and
// truncate panels again.
void TSectionLocationFrame::initialize_descendant() {
  SwathPanel->hide();
  TruncatePanel->hide();
  ManualEndpointsAction->setVisible(false);
  FenceToolBar->hide();
  Setup_Vertex_Grid("Vertices", 142, 3);
  points = ov_point_object();
  points.load_from_section_table(Get_Snap_To());
  PromptPanel->setText("Click on a section vertex ...");
  Update_Vertex_Grid();
  MapImage->update();
}

// When add_point declines the click, neither the table nor the map is refreshed.
void TSectionLocationFrame::add_vertex(double x, double y) {
  if (!points.add_point(x, y, Get_Snap_To())) return;
  Update_Vertex_Grid();
  MapImage->update();
}

// The cross marks the start of the traverse, which also makes a single vertex visible while there
// is no line to draw.
void TSectionLocationFrame::plot_items(QPainter& painter) {
  TIndexMapFrame::plot_items(painter);
  if (points.empty()) return;
  draw_x(painter, points.front(), Qt::red);
  painter.setPen(QPen(QColor(255, 0, 255), 3));
  for (std::size_t i = 1; i < points.size(); ++i)
    painter.drawLine(QPointF(x_local(points[i - 1].x), y_local(points[i - 1].y)),
                     QPointF(x_local(points[i].x), y_local(points[i].y)));
}

// Rebuilds the table from the vertex list, numbering from 1. An empty list still shows one row
// with the number 1; the contents are cleared first so that the coordinates of a removed vertex do
// not remain in it. The grid takes ownership of each item and deletes the one it replaces.
void TSectionLocationFrame::Update_Vertex_Grid() {
  const int count = static_cast<int>(points.size());
  VertexGroup->setTitle(QString("Vertices (%1)").arg(count));
  VertexGrid->setRowCount(std::max(count, 1));
  if (count == 0) {
    VertexGrid->clearContents();
    VertexGrid->setItem(0, 0, new QTableWidgetItem(vertex_number_text(1)));
    return;
  }
  for (int k = 0; k < count; ++k) {
    const xy_type& p = points[static_cast<std::size_t>(k)];
    VertexGrid->setItem(k, 0, new QTableWidgetItem(vertex_number_text(k + 1)));
    VertexGrid->setItem(k, 1, new QTableWidgetItem(QString::fromStdString(Real_To_Text(x_decimals, p.x))));
    VertexGrid->setItem(k, 2, new QTableWidgetItem(QString::fromStdString(Real_To_Text(y_decimals, p.y))));
  }
}

// Empties only the list in the frame; the stored section is not touched before save_data.
void TSectionLocationFrame::reset_descendant() {
  points.clear();
  Update_Vertex_Grid();
  MapImage->update();
}

void TSectionLocationFrame::undo_descendant() {
  if (!points.empty()) points.pop_back();
  Update_Vertex_Grid();
}

void TSectionLocationFrame::DoOptions() {
  // Runs start_over only when the command reports success. The zoom is then reset, but the
  // vertices are kept.
  if (ExecuteCommand(section_locmap_options_command, nullptr, true)) start_over();
}

std::unique_ptr<TCustomMiscTable> TSectionLocationFrame::Vertices_To_Table() { return ::Vertices_To_Table(points); }

void TSectionLocationFrame::Load_Vertices_From_Table(TCustomMiscTable& table) { ::Load_Vertices_From_Table(table); }

// The return value is that of Save_Traverse alone. The table and the map are refreshed afterwards
// even when saving fails, so they show the list as it stands after the call.
bool TSectionLocationFrame::save_data() {
  TIndexMapFrame::save_data();
  const bool saved = Save_Traverse(points, warn_user);
  Update_Vertex_Grid();
  MapImage->update();
  return saved;
}

// --- Polyline profiles ---------------------------------------------------------------------------

TContProfileLocationFrame::TContProfileLocationFrame(QWidget* parent) : TSectionLocationFrame(parent) {
  // The clicked signal comes from the user and not from setChecked, so loading the box in
  // initialize_descendant does not write the variable back. The setting is stored at once, unlike
  // the swath width, which waits for save_data.
  connect(TruncateCb, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) MapImage->update();
    SetVarBool("LOG_PROFILE", "TRUNCATE", checked);
  });
}

void TContProfileLocationFrame::initialize_descendant() {
  TSectionLocationFrame::initialize_descendant();
  SwathPanel->show();
  TruncatePanel->show();
  // The spin box clamps and rounds what it is given: 12.34567 is shown as 12.346, and that is the
  // value save_data stores.
  Swath->setValue(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0));
  TruncateCb->setChecked(GetVarBool("LOG_PROFILE", "TRUNCATE", true));
}

// Draws the swath band over the section line, and filled cells at bends. It needs at least two
// vertices and a width that is not practically zero.
void TContProfileLocationFrame::plot_items(QPainter& painter) {
  TSectionLocationFrame::plot_items(painter);
  const double w = Swath->value();
  if (points.size() < 2 || std::fabs(w) <= 1e-7) return;
  TXYArray swath;
  Polyline_Buffer_Polygon(points, swath, w);
  // The lookups below reach index 2n - 1, so a shorter polygon ends the drawing here.
  if (swath.size() < 2 * points.size()) return;
  QPolygonF outline;
  for (const xy_type& p : swath) outline << QPointF(x_local(p.x), y_local(p.y));
  painter.setPen(QPen(Qt::blue, 1));
  painter.setBrush(QBrush(Qt::yellow, Qt::DiagCrossPattern));
  painter.drawPolygon(outline);

  // The corner cells of the bends, on the outer side.
  const std::size_t n = points.size();
  // The polygon runs along one side and back along the other, so A and B pair up the two edge
  // points at vertex i. With three vertices A(0) to A(2) are entries 0 to 2, and B(0) to B(2) are
  // entries 5, 4 and 3.
  auto A = [&](std::size_t i) { return swath[i]; };
  auto B = [&](std::size_t i) { return swath[2 * n - 1 - i]; };
  auto foot = [](const xy_type& a, const xy_type& b, const xy_type& p) {
    xy_type f{0, 0};
    Perpendicular_Foot_XY(a, b, p, f);
    return f;
  };
  painter.setPen(QPen(Qt::red, 2));
  painter.setBrush(Qt::red);
  // The end vertices are left out, since a cell needs an edge point on both sides of the bend.
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const double a = std::hypot(A(j).x - A(j - 1).x, A(j).y - A(j - 1).y);
    const double b = std::hypot(B(j).x - B(j - 1).x, B(j).y - B(j - 1).y);
    if (a == b) continue;
    const bool outer_a = a > b;
    auto O = [&](std::size_t i) { return outer_a ? A(i) : B(i); };
    const xy_type inner = outer_a ? B(j) : A(j);
    const xy_type& v = points[j];
    painter.drawLine(QPointF(x_local(v.x), y_local(v.y)), QPointF(x_local(inner.x), y_local(inner.y)));
    // The feet of the perpendiculars from the vertex close the cell. For vertices (0, 0), (100,
    // 0), (100, 100) and an edge through (0, -10), (110, -10), (110, 100), they are (100, -10) and
    // (110, 0), so the cell is a square of side 10 at the corner.
    const xy_type f = foot(O(j - 1), O(j), v), g = foot(O(j), O(j + 1), v);
    QPolygonF cell;
    for (const xy_type& p : {v, f, O(j), g}) cell << QPointF(x_local(p.x), y_local(p.y));
    painter.drawPolygon(cell);
  }
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
}

// The width is stored even when the vertices were not saved; the result speaks for the vertices
// only.
bool TContProfileLocationFrame::save_data() {
  const bool saved = TSectionLocationFrame::save_data();
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", Swath->value());
  return saved;
}

// Puts the two frames in front of the factory that is already installed. Other kinds are passed on
// to it, or give null when there was none. The new frame has the page as its parent, which deletes
// it.
void Install_Section_Location_Frames() {
  auto& create = Options_Form_Frames().Create_Location_Map;
  // A copy taken before create is replaced; calling create itself from the lambda would call the
  // lambda again without end.
  auto others = create;
  create = [others](QWidget* page, TLocationMapKind kind) -> ILocationMapFrame* {
    if (kind == TLocationMapKind::Section) return new TSectionLocationFrame(page);
    if (kind == TLocationMapKind::Projected_Section) return new TContProfileLocationFrame(page);
    return others ? others(page, kind) : nullptr;
  };
}
