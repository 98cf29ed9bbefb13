/*
 * Shows a project map on which the vertices of a section or polyline profile are clicked, and
 * supplies the shared map for other location frames. The still background (picture, project
 * border, boreholes, outlines) is drawn once into Bitmap; a repaint copies it and lets the derived
 * frame's plot_items draw its traverse on top, followed by the snap marker and zoom rectangle.
 * Outer_Rect is the visible part of the map, and Compute_Scale turns it into the scale that the
 * conversions between map and pixels share, so a change of Outer_Rect or of the widget's size has
 * to be followed by Compute_Scale and create_bitmap. Initialize has to run before the frame is
 * used.
 */
#include "model_building/ui/section_location_frame.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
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
#include "core/command_type.h"
#include "platform/errors/ov_error.h"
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
#include "database_tools/ui/import_misc_table_dialog.h"
#include "database/worm.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/raster_drawing.h"
#include "scene3d_output/image_location.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/format_text.h"
#include "modeling/block/solid.h"
#include "model_building/section_engines/polyline_profile.h"
#include "modeling/grid/grd.h"

namespace {

// The drawing surface of the map: paints through the frame and hands the
// mouse back to it.
class TIndexMapView : public QWidget {
 public:
  explicit TIndexMapView(TIndexMapFrame* frame) : QWidget(frame), frame_(frame) {
    setMinimumSize(320, 240);
    setObjectName("MapImage");
    setCursor(Qt::CrossCursor);
    // Moves must arrive without a pressed button too, for the coordinates in the status line and
    // the snap marker.
    setMouseTracking(true);
    // Makes Qt emit customContextMenuRequested, to which the frame connects its popup menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    frame_->Paint_Map(painter);
  }
  // Sizing the frame or moving the border beside the map draws it anew.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // Initialize clears resize_enabled while it shows and hides panels, so that the layout changes
    // do not reload the boreholes and picture before the frame is set up.
    if (frame_->resize_enabled) frame_->start_over();
  }
  void wheelEvent(QWheelEvent* event) override {
    // The factors are reciprocal (1.25 * 0.8 = 1), so a step in and a step out at the same pixel
    // restore the view.
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    frame_->Zoom_At(factor, event->position().x(), event->position().y());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    frame_->Map_Mouse_Press(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    frame_->Map_Mouse_Move(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    frame_->Map_Mouse_Release(event->position().toPoint().x(), event->position().toPoint().y());
  }

 private:
  TIndexMapFrame* frame_;
};

QString vertex_number_text(int k) { return QString::number(k).rightJustified(5, ' '); }

QColor color_of(const TDbField* field) {
  if (!field || field->IsNull()) return Qt::black;
  // The number holds red in its lowest byte, then green, then blue: 255 is pure red and 16711680
  // (255 * 65536) pure blue. A missing or null field gives black.
  const auto c = static_cast<std::uint32_t>(field->AsInteger());
  return QColor(static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255), static_cast<int>((c >> 16) & 255));
}

}  // namespace

TIndexMapFrame::TIndexMapFrame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  MenuBar = new QMenuBar(this);
  MenuBar->setNativeMenuBar(false);
  layout->setMenuBar(MenuBar);
  ToolBar = new QToolBar(this);
  OptionsAction = new QAction("&Options", this);
  OptionsAction->setToolTip("Options");
  RedrawAction = new QAction("&Redraw", this);
  RedrawAction->setToolTip("Redraw");
  UndoAction = new QAction("&Undo", this);
  UndoAction->setToolTip("Undo");
  ClearAction = new QAction("Clear", this);
  ClearAction->setToolTip("Reset");
  ZoomInAction = new QAction("Zoom &In", this);
  ZoomInAction->setToolTip("Click and drag to create a zoom rectangle.");
  ZoomOutAction = new QAction("Zoom &Out", this);
  ZoomOutAction->setToolTip("Zoom out to see the entire project area.");
  ManualEndpointsAction = new QAction("&Manually Specify Endpoints ...", this);
  ManualEndpointsAction->setToolTip("Manually specify endpoints.");
  ImportTableAction = new QAction("Import", this);
  ImportTableAction->setToolTip("Import Vertices From Other Sources");
  ExportTableAction = new QAction("Database Table ...", this);
  ExportAsciiAction = new QAction("Tab-Delimited ASCII File ...", this);
  // Tool bar, menus and popup share the same action objects, so a derived frame that hides or
  // disables an action does so in each place where it appears.
  for (QAction* action : {OptionsAction, RedrawAction, UndoAction, ClearAction, ZoomInAction, ZoomOutAction,
                          ManualEndpointsAction})
    ToolBar->addAction(action);
  layout->addWidget(ToolBar);

  QMenu* file = MenuBar->addMenu("&File");
  file->addAction(ImportTableAction);
  QMenu* export_menu = file->addMenu("Export");
  export_menu->setToolTip("Export Vertices");
  export_menu->addAction(ExportTableAction);
  export_menu->addAction(ExportAsciiAction);
  file->addAction(OptionsAction);
  QMenu* edit = MenuBar->addMenu("&Edit");
  edit->addAction(UndoAction);
  edit->addAction(ClearAction);
  edit->addAction(ManualEndpointsAction);
  QMenu* view = MenuBar->addMenu("&View");
  view->addAction(ZoomInAction);
  view->addAction(ZoomOutAction);
  view->addAction(RedrawAction);
  PopupMenu = new QMenu(this);
  for (QAction* action : {OptionsAction, UndoAction, ImportTableAction, ClearAction, ZoomInAction, ZoomOutAction,
                          RedrawAction})
    PopupMenu->addAction(action);

  FenceToolBar = new QToolBar(this);
  FenceToolBar->setObjectName("FenceToolBar");
  layout->addWidget(FenceToolBar);
  PromptPanel = new QLabel(this);
  layout->addWidget(PromptPanel);

  auto* body = new QHBoxLayout;
  MapImage = new TIndexMapView(this);
  body->addWidget(MapImage, 1);
  auto* side = new QVBoxLayout;
  VertexGroup = new QGroupBox("Vertices", this);
  auto* group_layout = new QVBoxLayout(VertexGroup);
  VertexGrid = new QTableWidget(VertexGroup);
  VertexGrid->verticalHeader()->hide();
  // The grid is a display: vertices change through clicks, commands or imports, and the cells are
  // then written from the stored points.
  VertexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  group_layout->addWidget(VertexGrid);
  side->addWidget(VertexGroup, 1);

  FlowPanel = new QWidget(this);
  auto* flow_layout = new QVBoxLayout(FlowPanel);
  flow_layout->setContentsMargins(0, 0, 0, 0);
  SnapPanel = new QWidget(FlowPanel);
  auto* snap_layout = new QHBoxLayout(SnapPanel);
  SnapCb = new QCheckBox("Snap", SnapPanel);
  SnapCb->setToolTip("\"Snap\" Points To Closest Borehole");
  snap_layout->addWidget(SnapCb);
  flow_layout->addWidget(SnapPanel);

  TruncatePanel = new QWidget(FlowPanel);
  auto* truncate_layout = new QHBoxLayout(TruncatePanel);
  TruncateCb = new QCheckBox("Truncate", TruncatePanel);
  truncate_layout->addWidget(TruncateCb);
  flow_layout->addWidget(TruncatePanel);

  SwathPanel = new QWidget(FlowPanel);
  auto* swath_layout = new QHBoxLayout(SwathPanel);
  swath_layout->addWidget(new QLabel("Swath:", SwathPanel));
  Swath = new QDoubleSpinBox(SwathPanel);
  // Qt's default range ends at 99.99, and setValue clamps to the range, so a wider swath would be
  // cut without this. Values are also rounded to the decimals set next: 12.3456 is kept and saved
  // as 12.346.
  Swath->setRange(0, 1e9);
  Swath->setDecimals(3);
  swath_layout->addWidget(Swath);
  flow_layout->addWidget(SwathPanel);
  side->addWidget(FlowPanel);
  body->addLayout(side);
  layout->addLayout(body, 1);
  StatusPanel = new QLabel(this);
  StatusPanel->setObjectName("StatusPanel");
  layout->addWidget(StatusPanel);

  connect(UndoAction, &QAction::triggered, this, [this] {
    undo_descendant();
    // The repaint is requested here because an undo_descendant need not do it; the one for
    // sections changes just the points and the grid.
    MapImage->update();
  });
  connect(ClearAction, &QAction::triggered, this, [this] { reset_descendant(); });
  connect(ZoomInAction, &QAction::triggered, this, [this] { Start_Zoom_Mode(); });
  connect(ZoomOutAction, &QAction::triggered, this, [this] { Zoom_Out(); });
  connect(RedrawAction, &QAction::triggered, this, [this] { Redraw_Map(); });
  connect(ManualEndpointsAction, &QAction::triggered, this, [this] { DoManual(); });
  connect(OptionsAction, &QAction::triggered, this, [this] { DoOptions(); });
  connect(ExportTableAction, &QAction::triggered, this, [this] { Export_Table(); });
  connect(ExportAsciiAction, &QAction::triggered, this, [this] {
    std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table();
    if (!table) return;
    const QString chosen = QFileDialog::getSaveFileName(
        this, "Tab-Delimited ASCII File ...",
        QString::fromStdString((std::filesystem::path(Current_Project_Folder()) / (table->SourceTableName() + ".tab"))
                                   .string()),
        "Tab Files (*.tab);;Text files (*.txt);;All Files (*)");
    if (chosen.isEmpty()) return;
    std::string name = chosen.toStdString();
    // A name without an extension gets .tab: \"line\" becomes \"line.tab\". A dot inside the name
    // counts as an extension, so \"line.1\" stays as it is.
    if (std::filesystem::path(name).extension().empty()) name += ".tab";
    Export_Ascii(name);
  });
  connect(ImportTableAction, &QAction::triggered, this, [this] { Import_Vertices(); });
  connect(Swath, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (auto_redraw && value > 0) MapImage->update();
  });
  connect(MapImage, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu->popup(MapImage->mapToGlobal(p)); });
}

TIndexMapFrame::~TIndexMapFrame() = default;

// An empty name switches its outline off. The change shows when create_bitmap next runs.
void TIndexMapFrame::Set_Outlines(const std::string& grid, const std::string& solid) {
  grid_name = grid;
  include_grid_outline = !grid.empty();
  solid_name = solid;
  include_solid_outline = !solid.empty();
}

void TIndexMapFrame::Initialize() {
  resize_enabled = false;
  SnapPanel->setVisible(!force_snap);
  // The extents come first: the decimals are derived from them, and initialize_descendant uses
  // both, the decimals for the grid and Outer_Rect for the step of the swath box.
  Reset_Extents();
  x_decimals = Decimals_For_Range(Outer_Rect.X_Min, Outer_Rect.X_Max);
  y_decimals = Decimals_For_Range(Outer_Rect.Y_Min, Outer_Rect.Y_Max);
  SnapCb->setChecked(GetVarBool("FENCELOC", "SNAP", false));
  initialize_descendant();
  // isHidden tells whether a panel was hidden on purpose. isVisible would also be false while the
  // page itself is not yet shown, and the whole flow panel would vanish.
  FlowPanel->setVisible(!SnapPanel->isHidden() || !SwathPanel->isHidden() || !TruncatePanel->isHidden());
  resize_enabled = true;
  Zardoz_Close();
  // Comes last, since it reads the options, loads picture and boreholes and draws the first map
  // with the extents set above.
  start_over();
}

void TIndexMapFrame::Reset_Extents() {
  Inner_Rect = {Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max};
  const double sum = (Inner_Rect.X_Min - Inner_Rect.X_Max) * (Inner_Rect.X_Min - Inner_Rect.X_Max) +
                     (Inner_Rect.Y_Min - Inner_Rect.Y_Max) * (Inner_Rect.Y_Min - Inner_Rect.Y_Max);
  // The margin is 5 percent of the diagonal on each side. A project of 300 by 400 has a diagonal
  // of 500 and a margin of 25, so 0..300 is shown as -25..325. A single point has no margin, which
  // Compute_Scale allows for.
  const double d = sum > 0 ? std::sqrt(sum) : 0;
  Outer_Rect = {Inner_Rect.X_Min - 0.05 * d, Inner_Rect.Y_Min - 0.05 * d, Inner_Rect.X_Max + 0.05 * d,
                Inner_Rect.Y_Max + 0.05 * d};
}

double TIndexMapFrame::ppi() const {
  const int dpi = MapImage->logicalDpiX();
  return dpi > 0 ? dpi : 96;
}

// The scale is in map units per inch of screen. The larger of the two ratios is taken so that the
// whole extent fits: 1000 by 500 units on 960 by 960 pixels at 96 per inch give 100 and 50, hence
// 100, with room to spare in y.
void TIndexMapFrame::Compute_Scale() {
  // At least one pixel, so that a widget without size does not cause a division by zero or an
  // empty bitmap.
  x_pixels = std::max(1, MapImage->width());
  y_pixels = std::max(1, MapImage->height());
  const double inch = ppi();
  scale = std::max(std::fabs(Outer_Rect.X_Max - Outer_Rect.X_Min) / (x_pixels / inch),
                   std::fabs(Outer_Rect.Y_Max - Outer_Rect.Y_Min) / (y_pixels / inch));
  // A project of a single point has no extent to fit: one map unit an inch.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
}

// Rounded to whole pixels, so x_global returns the map position only to within about half a pixel.
// At 96 pixels an inch, a scale of 100 and X_Min = 0, x = 50 is pixel 48.
double TIndexMapFrame::x_local(double x) const { return std::nearbyint(ppi() * (x - Outer_Rect.X_Min) / scale); }

double TIndexMapFrame::y_local(double y) const {
  // Pixel rows grow downwards and y grows upwards, hence the subtraction from y_pixels; Y_Min lies
  // at the bottom edge.
  return std::nearbyint(y_pixels - ppi() * (y - Outer_Rect.Y_Min) / scale);
}

double TIndexMapFrame::x_global(double px) const { return px / ppi() * scale + Outer_Rect.X_Min; }

double TIndexMapFrame::y_global(double py) const { return (y_pixels - py) / ppi() * scale + Outer_Rect.Y_Min; }

// The full refresh: options, picture and boreholes are read again. Redraw_Map is the cheaper way
// when just the view has changed.
void TIndexMapFrame::start_over() {
  auto_redraw = true;
  include_borehole_symbols = GetVarBool("SECLOC_OPTIONS", "INCLUDE_BOREHOLES", false);
  include_borehole_titles = GetVarBool("SECLOC_OPTIONS", "LABEL_BOREHOLES", false);
  max_length = GetVarInt("SECLOC_OPTIONS", "LABEL_LENGTH", 0);
  include_borehole_traces = GetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES", false);
  // The symbol marks the end of a trace, so it is off whenever traces are off.
  include_base_symbol = include_borehole_traces && GetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES_SYM", false);
  warn_user = GetVarBool("SECLOC_OPTIONS", "WARN_USER", false);
  display_raster = GetVarBool("SECLOC_OPTIONS", "DISPLAY_RASTER", false);
  if (display_raster) {
    raster_file = GetVarFileName("SECLOC_OPTIONS", "RASTER_FILE", "");
    georef = GetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", 0);
    if (georef == 1) {
      minxy = {GetVarFloat("SECLOC_OPTIONS", "MIN_X", 0), GetVarFloat("SECLOC_OPTIONS", "MIN_Y", 0)};
      maxxy = {GetVarFloat("SECLOC_OPTIONS", "MAX_X", 0), GetVarFloat("SECLOC_OPTIONS", "MAX_Y", 0)};
    } else if (georef == 2) {
      world_file = GetVarFileName("SECLOC_OPTIONS", "WORLD_FILE", "");
      std::error_code error;
      // Two opposite corners are kept, so the picture is placed as an upright rectangle.
      xy_type sw{0, 0}, nw{0, 0}, ne{0, 0}, se{0, 0};
      if (!world_file.empty() && std::filesystem::is_regular_file(world_file, error) &&
          Read_World_File_Corners(raster_file, world_file, sw, nw, ne, se)) {
        minxy = sw;
        maxxy = ne;
      } else {
        // Switching the picture off makes load_raster leave raster_image empty, and the rest of
        // the map is still drawn.
        display_raster = false;
        Zardoz_Error("Cannot locate or load the world file " + world_file);
      }
    } else {
      // Other georeference values stretch the picture over the project area.
      minxy = {Outfo->X_Min, Outfo->Y_Min};
      maxxy = {Outfo->X_Max, Outfo->Y_Max};
    }
  }
  // Both loads must precede the redraw, because create_bitmap draws from raster_image and
  // boreholes and reads neither source itself.
  load_raster();
  load_boreholes();
  Redraw_Map();
}

void TIndexMapFrame::Redraw_Map() {
  // The scale must be fresh before drawing: create_bitmap takes its size from x_pixels and
  // y_pixels, and the conversions use scale.
  Compute_Scale();
  create_bitmap();
  MapImage->update();
}

void TIndexMapFrame::load_raster() {
  // Cleared first, so that an early return leaves no picture from earlier options.
  raster_image = QImage();
  std::error_code error;
  if (!display_raster || raster_file.empty() || !std::filesystem::is_regular_file(raster_file, error)) return;
  // A picture that does not load is left out (the loader says why).
  if (std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(raster_file); graphic && !graphic->Empty())
    raster_image = To_QImage(*graphic);
  Zardoz_Close();
}

// True means that a picture is loaded, even if none of it falls into the view; create_bitmap
// passes this on so that borehole labels get a background.
bool TIndexMapFrame::draw_raster(QPainter& painter) {
  if (raster_image.isNull()) return false;
  const QImage& raster = raster_image;
  // The top edge comes from the largest y, because y_local turns the axis round.
  const double left = x_local(minxy.x), top = y_local(maxxy.y), right = x_local(maxxy.x),
               bottom = y_local(minxy.y);
  // Corners that coincide or are swapped give no area to draw on, and would make the ratios below
  // divide by zero or turn negative.
  if (!(right > left) || !(bottom > top)) return true;
  const QRectF target(QPointF(left, top), QPointF(right, bottom));
  const QRectF visible = target.intersected(QRectF(0, 0, Bitmap.width(), Bitmap.height()));
  if (visible.isEmpty()) return true;
  // Only the part that lies on the map is cut out of the picture, at the
  // scale of the whole, so that a close zoom never enlarges all of it.
  const double sx = raster.width() / target.width(), sy = raster.height() / target.height();
  const QRectF source((visible.left() - left) * sx, (visible.top() - top) * sy, visible.width() * sx,
                      visible.height() * sy);
  painter.drawImage(visible, raster, source);
  return true;
}

// Collars and traces are kept in map coordinates, so zooming redraws them without going back to
// the database.
void TIndexMapFrame::load_boreholes() {
  boreholes.clear();
  // Traces and titles hang on the symbols: with those off nothing is loaded, whatever the other
  // options say.
  if (!include_borehole_symbols || !dm || !dm->Connected()) return;
  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL("SELECT [BhId], [Name] FROM [Location] WHERE [Enabled] = :Enabled");
  rows.ParamByName("Enabled").Value = TDbValue::Boolean(true);
  rows.Open();
  for (; !rows.Eof(); rows.Next()) {
    std::unique_ptr<TWorm> worm;
    double z_conversion = 1;
    try {
      worm = dm->GetAnOutputWorm(z_conversion, static_cast<int>(rows.FieldByName("BhId").AsInteger()), -1);
    } catch (const ECancelledXYZCalc& error) {
      Zardoz_Error(error.what());
      // A cancelled calculation ends the loading, and the boreholes gathered so far remain on the
      // map.
      return;
    }
    // A borehole without a usable collar has no place on the map.
    if (!worm) continue;
    TMapBorehole hole;
    hole.name = rows.FieldByName("Name").AsString();
    hole.color = color_of(dm->qLocCollar.FindField("Color"));
    hole.collar = {worm->Origin().x, worm->Origin().y};
    // Seen from above a vertical hole is a single point, so its trace stays empty and the collar
    // symbol stands for it.
    if (worm->Orientation() != otVertical) {
      const double td = worm->TD();
      // The stations every increment; a path of more than 100000 of them
      // is drawn with fewer, which a screen cannot tell apart.
      double step = worm->Increment();
      // With a depth of 500 and an increment of 0.001 there would be 500000 stations; the step
      // becomes 0.005, which leaves 100000. An increment of 0 is replaced in the same way.
      if (!(step > 0) || td / step > 100000) step = td / 100000;
      TWormRec rec{};
      // A depth of 0 can leave the step at 0, with which the loop could not advance.
      if (step > 0)
        for (long i = 0; static_cast<double>(i) * step < td; ++i) {
          // The depth is computed from i instead of being summed, so rounding does not build up
          // down a long hole.
          worm->Depth_To_XYZ(static_cast<double>(i) * step, rec);
          hole.trace.push_back({rec.x, rec.y});
        }
      // The loop stops before the total depth, so the bottom is added on its own: depth 10 with
      // step 3 gives 0, 3, 6, 9 and then 10.
      worm->Depth_To_XYZ(td, rec);
      hole.trace.push_back({rec.x, rec.y});
    }
    boreholes.push_back(std::move(hole));
  }
}

void TIndexMapFrame::draw_boreholes(QPainter& painter, bool raster_shown) {
  // local_pts holds the collars in pixels for the snap marker, so it is rebuilt with every bitmap.
  // With symbols off it stays empty and no marker appears.
  local_pts.clear();
  if (!include_borehole_symbols) return;
  const QFontMetrics metrics(painter.font());
  for (const TMapBorehole& hole : boreholes) {
    painter.setPen(QPen(hole.color, 1));
    painter.setBrush(hole.color);
    if (include_borehole_traces && !hole.trace.empty()) {
      QPolygonF trace;
      for (const xy_type& p : hole.trace) trace << QPointF(x_local(p.x), y_local(p.y));
      painter.drawPolyline(trace);
      // A square of 6 pixels centred on the last trace point, the bottom of the hole.
      if (include_base_symbol) painter.drawRect(QRectF(trace.back().x() - 3, trace.back().y() - 3, 6, 6));
    }
    const QPointF collar(x_local(hole.collar.x), y_local(hole.collar.y));
    painter.drawEllipse(collar, 3, 3);
    local_pts.push_back(collar.toPoint());
    if (include_borehole_titles) {
      const QString label = QString::fromStdString(Map_Label(hole.name));
      const QRectF box(collar + QPointF(1, 1), QSizeF(metrics.horizontalAdvance(label) + 1, metrics.height()));
      // Over a picture the names are kept readable on yellow.
      if (raster_shown) painter.fillRect(box, Qt::yellow);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
    }
  }
}

// The drawing order decides what covers what: picture, project border, boreholes, then the
// outlines. False means that the grid outline could not be loaded.
bool TIndexMapFrame::create_bitmap() {
  Bitmap = QImage(static_cast<int>(x_pixels), static_cast<int>(y_pixels), QImage::Format_RGB32);
  Bitmap.fill(Qt::white);
  QPainter painter(&Bitmap);
  bool result = true;
  const bool raster_shown = display_raster && draw_raster(painter);
  QFont font("Small Fonts");
  font.setPointSize(6);
  painter.setFont(font);
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
  const QPointF ll(x_local(Inner_Rect.X_Min), y_local(Inner_Rect.Y_Min)),
      ul(x_local(Inner_Rect.X_Min), y_local(Inner_Rect.Y_Max)), ur(x_local(Inner_Rect.X_Max), y_local(Inner_Rect.Y_Max)),
      lr(x_local(Inner_Rect.X_Max), y_local(Inner_Rect.Y_Min));
  painter.drawPolyline(QPolygonF({ll, ul, ur, lr, ll}));
  draw_boreholes(painter, raster_shown);
  // draw_boreholes leaves the colour of its last hole in the brush, which would fill the outlines
  // below.
  painter.setBrush(Qt::NoBrush);
  auto outline = [&](double x0, double y0, double x1, double y1) {
    // The larger y gives the upper corner of the rectangle, because pixel rows run downwards.
    painter.drawRect(QRectF(QPointF(x_local(x0), y_local(y1)), QPointF(x_local(x1), y_local(y0))));
  };
  std::error_code error;
  if (include_grid_outline) {
    if (!std::filesystem::is_regular_file(grid_name, error)) {
      // A missing grid file is reported but leaves result true, so the block model outline is
      // still tried; a grid that fails to load skips it.
      Zardoz_Error("Grid (" + grid_name + ") file does not exist.");
    } else {
      TGrd grid;
      std::string name = grid_name;
      // A grid that does not load ends the drawing; what is drawn stays.
      if (!grid.Load(name, "")) result = false;
      if (result) {
        painter.setPen(QPen(Qt::green, 1));
        outline(grid.X_Min, grid.Y_Min, grid.X_Max, grid.Y_Max);
      }
    }
  }
  if (result && include_solid_outline) {
    if (!std::filesystem::is_regular_file(solid_name, error)) {
      Zardoz_Error("Block model (" + solid_name + ") file does not exist.");
    } else {
      TSolid solid;
      std::string name = solid_name;
      if (solid.Load_Model(name, true)) outline(solid.x_min, solid.y_min, solid.x_max, solid.y_max);
    }
  }
  // The marker and last_snap are pixel positions of the former view. An x of -1 means that no
  // collar is marked.
  snap_marker_shown = false;
  last_snap = QPoint(-1, 0);
  return result;
}

bool TIndexMapFrame::save_data() {
  SetVarBool("FENCELOC", "SNAP", SnapCb->isChecked());
  // The derived frames do not use this value; they return a result of their own.
  return false;
}

// A forced snap wins although Initialize hides the box in that case; otherwise a tick counts only
// while its panel is in use.
bool TIndexMapFrame::Get_Snap_To() const { return force_snap || (SnapCb->isChecked() && !SnapPanel->isHidden()); }

void TIndexMapFrame::Zoom_At(double factor, double px, double py) {
  // Written so that NaN is rejected together with 0 and negative factors.
  if (!(factor > 0)) return;
  // Has to be taken before Outer_Rect changes, since the conversion from pixels depends on it.
  const xy_type fixed = map_point(px, py);
  const double w = (Outer_Rect.X_Max - Outer_Rect.X_Min) / factor, h = (Outer_Rect.Y_Max - Outer_Rect.Y_Min) / factor;
  // Worked in x at 96 pixels an inch: with scale 100 and X_Min = 0, pixel 480 shows x = 500.
  // Factor 1.25 gives scale 80, so X_Min becomes 500 - 480 / 96 * 80 = 100, and x = 500 is again
  // at pixel 480.
  const double new_scale = scale / factor;
  // The point under the pixel stays there.
  Outer_Rect.X_Min = fixed.x - px / ppi() * new_scale;
  Outer_Rect.Y_Min = fixed.y - (y_pixels - py) / ppi() * new_scale;
  // Both sides shrink by the same factor, so Compute_Scale arrives at new_scale by itself during
  // the redraw.
  Outer_Rect.X_Max = Outer_Rect.X_Min + w;
  Outer_Rect.Y_Max = Outer_Rect.Y_Min + h;
  Redraw_Map();
}

void TIndexMapFrame::Start_Zoom_Mode() {
  // Zooming takes two flags: zoom_mode says that the next press starts a rectangle, zooming that
  // one is being dragged.
  zoom_mode = true;
  zooming = false;
  PromptPanel->setText("ZOOM: Move cursor to a corner of the area to be enlarged and hold down the mouse button.");
  MapImage->setCursor(Qt::SizeAllCursor);
}

void TIndexMapFrame::Zoom_Out() {
  // Goes back to the project extents with their margin, whatever number of zooms came before.
  Reset_Extents();
  start_over();
}

void TIndexMapFrame::toggle_zoom_rect() {
  // Callers work in pairs: hide the rectangle, change it, show it again. Normalizing lets the drag
  // run in any direction from the anchor.
  Zoom_Rect = Zoom_Rect.normalized();
  zoom_rect_shown = !zoom_rect_shown;
  MapImage->update();
}

void TIndexMapFrame::check_for_single_point_zoom() {
  // QRect counts its corner pixels, so a rectangle from a point to itself has width 1, not 0.
  if (Zoom_Rect.width() > 1 || Zoom_Rect.height() > 1) return;
  if (Zoom_Rect.left() != Zoom_Rect.right() || Zoom_Rect.top() != Zoom_Rect.bottom()) return;
  // A plain click becomes a rectangle half as wide and high as the map, centred on it: on 800 by
  // 600 pixels a click at (400, 300) gives 200..600 by 150..450, an enlargement of about two.
  const int dx = static_cast<int>(x_pixels / 4), dy = static_cast<int>(y_pixels / 4);
  const QPoint c = Zoom_Rect.topLeft();
  Zoom_Rect = QRect(QPoint(c.x() - dx, c.y() - dy), QPoint(c.x() + dx, c.y() + dy));
}

bool TIndexMapFrame::zoom() {
  const double x1 = x_global(Zoom_Rect.left()), x2 = x_global(Zoom_Rect.right());
  const double y1 = y_global(Zoom_Rect.top()), y2 = y_global(Zoom_Rect.bottom());
  // A drag straight along one axis has no area; the view is kept and false tells the caller that
  // nothing changed.
  if (x1 == x2 || y1 == y2) return false;
  // The upper pixel edge has the larger y, so minimum and maximum are sorted anew in map
  // coordinates.
  Outer_Rect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  Compute_Scale();
  create_bitmap();
  return true;
}

void TIndexMapFrame::Draw_Snap_Marker(const QPoint& p) {
  // Like a pen that inverts what it crosses: drawing the same marker again
  // removes it.
  if (snap_marker_shown && snap_marker == p)
    snap_marker_shown = false;
  else {
    // One marker is held at a time, so a different point replaces the one shown.
    snap_marker = p;
    snap_marker_shown = true;
  }
  MapImage->update();
}

void TIndexMapFrame::Map_Mouse_Press(int x, int y) {
  if (zoom_mode && !zooming) {
    PromptPanel->setText("ZOOM: Drag cursor to opposite corner and release the mouse button.");
    zooming = true;
    zoom_anchor = QPoint(x, y);
    Zoom_Rect = QRect(zoom_anchor, zoom_anchor);
    // Cleared so that the toggle below is sure to show the new rectangle.
    zoom_rect_shown = false;
    toggle_zoom_rect();
    return;
  }
  // Outside zoom mode the press just notes the pixel; the vertex is added on release.
  mouse_x = x;
  mouse_y = y;
}

void TIndexMapFrame::Map_Mouse_Move(int x, int y) {
  // While a button is held Qt also reports moves beyond the widget's edge; these are ignored, so
  // the zoom corner stays on the map.
  if (x < 0 || y < 0 || x >= MapImage->width() || y >= MapImage->height()) return;
  if (zooming) {
    if (zoom_rect_shown) toggle_zoom_rect();
    // The press corner stays; the other follows the cursor.
    Zoom_Rect = QRect(zoom_anchor, QPoint(x, y));
    toggle_zoom_rect();
  } else if (SnapCb->isChecked()) {
    // Drawing the marked collar again removes its marker before the search, so nothing stays
    // marked once the cursor leaves it.
    if (last_snap.x() >= 0) Draw_Snap_Marker(last_snap);
    last_snap = QPoint(-1, 0);
    for (const QPoint& p : local_pts)
      if (std::hypot(p.x() - x, p.y() - y) < 24) {
        // The first collar in the list within 24 pixels is marked, which need not be the nearest.
        // The marker is a hint; the vertex's own position is worked out in add_vertex.
        Draw_Snap_Marker(p);
        last_snap = p;
        break;
      }
  }
  // Shows the position under the cursor, not that of a snapped collar, with the decimals
  // Initialize derived from the extents.
  StatusPanel->setText(QString::fromStdString(Format_Text("X = %.*f   Y = %.*f", x_decimals, x_global(x), y_decimals,
                                                          y_global(y))));
}

void TIndexMapFrame::Map_Mouse_Release(int x, int y) {
  if (zoom_mode) {
    if (zoom_rect_shown) toggle_zoom_rect();
    // A release without a press in zoom mode is treated as a click at that point, so the map is
    // enlarged around it.
    if (!zooming) Zoom_Rect = QRect(QPoint(x, y), QPoint(x, y));
    check_for_single_point_zoom();
    // Both flags are cleared before zooming, so the next click adds a vertex even when the
    // rectangle had no area.
    zoom_mode = false;
    zooming = false;
    MapImage->setCursor(Qt::CrossCursor);
    PromptPanel->setText("Click on starting point ...");
    if (zoom()) MapImage->update();
    return;
  }
  if (last_snap.x() >= 0) {
    Draw_Snap_Marker(last_snap);
    last_snap = QPoint(-1, 0);
  }
  // The vertex goes where the button was pressed; moving the mouse before the release does not
  // shift it.
  add_vertex(x_global(mouse_x), y_global(mouse_y));
}

void TIndexMapFrame::Paint_Map(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A virtual call: the derived frame draws the background and its traverse, and the marker and
  // zoom rectangle then go on top.
  plot_items(painter);
  if (snap_marker_shown) {
    painter.setPen(QPen(QColor(144, 238, 144), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(snap_marker - QPoint(8, 8), snap_marker + QPoint(8, 8)));
  }
  if (zoom_rect_shown) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Zoom_Rect);
  }
}

void TIndexMapFrame::plot_items(QPainter& painter) {
  // A paint can arrive before the first redraw, so the bitmap is made on demand. Derived versions
  // call this one first, because the image covers the whole surface.
  if (Bitmap.isNull()) {
    Compute_Scale();
    create_bitmap();
  }
  painter.drawImage(0, 0, Bitmap);
}

std::string TIndexMapFrame::Map_Label(const std::string& name) const {
  // A length of 0 (or less) leaves only the mark that a name was cut.
  const std::size_t keep = static_cast<std::size_t>(std::max(0, max_length));
  if (name.size() <= keep) return name;
  // The end of a name is kept: with a length of 4, \"BH-1001\" becomes \"...1001\". The dots are
  // not counted in the length.
  return "..." + name.substr(name.size() - keep);
}

// The offsets are in pixels, so the cross keeps its size at any zoom.
void TIndexMapFrame::draw_x(QPainter& painter, const xy_type& point, const QColor& color) {
  const QPointF p(x_local(point.x), y_local(point.y));
  painter.setPen(QPen(color, 1));
  painter.drawLine(p + QPointF(-5, -5), p + QPointF(5, 5));
  painter.drawLine(p + QPointF(-5, 5), p + QPointF(5, -5));
}

void TIndexMapFrame::Setup_Vertex_Grid(const std::string& caption, int width, int columns) {
  VertexGroup->setTitle(QString::fromStdString(caption));
  VertexGroup->setMinimumWidth(width);
  VertexGrid->setColumnCount(columns);
  VertexGrid->setRowCount(2);
  QStringList headers{QString("#").rightJustified(3, ' ')};
  // The column count selects the layout: 5 for a traverse with two ends, otherwise number, x and
  // y.
  const QStringList names = columns == 5 ? QStringList{"x1", "y1", "x2", "y2"} : QStringList{"x", "y"};
  for (int c = 1; c < columns && c - 1 < names.size(); ++c) headers << names[c - 1].rightJustified(9, ' ');
  VertexGrid->setHorizontalHeaderLabels(headers);
  VertexGrid->setColumnWidth(0, 25);
  for (int c = 1; c < columns; ++c) VertexGrid->setColumnWidth(c, 55);
}

void TIndexMapFrame::Export_Table() {
  std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table();
  if (!table) return;
  bool ok = false;
  const std::string name = QInputDialog::getText(this, "Save As Table", "Select a table name", QLineEdit::Normal,
                                                 QString::fromStdString(table->SourceTableName()), &ok)
                               .trimmed()
                               .toStdString();
  if (!ok || name.empty()) return;
  // The question depends on name and table type together. Declining it leaves the existing table
  // alone.
  if (Misc_Table_Exists(name, table->TableType()) &&
      !AskYesNo("Save As Table", "The '" + name + "' table exists. Overwrite it?"))
    return;
  try {
    table->SaveAsTable(name, &dm->ADOConnection1);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
  }
}

bool TIndexMapFrame::Export_Ascii(const std::string& file_name) {
  std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table();
  if (!table) return false;
  try {
    table->SaveAsTab(file_name, '\t');
    // True only after the file was written; a failure of the table is shown to the user and turned
    // into false.
    return true;
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
}

void TIndexMapFrame::Import_Vertices() {
  // The current vertices supply a table of the right type for the dialog to fill.
  std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table();
  if (!table) return;
  TdlgImportMTable dialog(this);
  dialog.SetCurrentTable(table.get());
  const QString folder = QString::fromStdString(Current_Project_Folder());
  dialog.edtDir->setText(folder);
  if (dialog.exec() == QDialog::Accepted) {
    try {
      Load_Vertices_From_Table(*table);
    } catch (const EOvError& error) {
      Zardoz_Error(error.what());
    }
  }
  // The frame is filled again from its stored vertices, so a Load_Vertices_From_Table has to store
  // what it read or the import would not show.
  initialize_descendant();
  MapImage->update();
}

// --- Sections --------------------------------------------------------------------------------

TSectionLocationFrame::TSectionLocationFrame(QWidget* parent) : TIndexMapFrame(parent) {}

void TSectionLocationFrame::initialize_descendant() {
  SwathPanel->hide();
  TruncatePanel->hide();
  ManualEndpointsAction->setVisible(false);
  FenceToolBar->hide();
  Setup_Vertex_Grid("Vertices", 142, 3);
  points = ov_point_object();
  // The vertices come from the section table, so clicks that save_data has not stored are replaced
  // here.
  points.load_from_section_table(Get_Snap_To());
  PromptPanel->setText("Click on a section vertex ...");
  Update_Vertex_Grid();
  MapImage->update();
}

void TSectionLocationFrame::add_vertex(double x, double y) {
  // A point that is refused leaves points as they were, so neither grid nor map needs a refresh.
  if (!points.add_point(x, y, Get_Snap_To())) return;
  Update_Vertex_Grid();
  MapImage->update();
}

void TSectionLocationFrame::plot_items(QPainter& painter) {
  TIndexMapFrame::plot_items(painter);
  // With one point just the red cross at the start appears; the line needs a second one.
  if (points.empty()) return;
  draw_x(painter, points.front(), Qt::red);
  painter.setPen(QPen(QColor(255, 0, 255), 3));
  for (std::size_t i = 1; i < points.size(); ++i)
    painter.drawLine(QPointF(x_local(points[i - 1].x), y_local(points[i - 1].y)),
                     QPointF(x_local(points[i].x), y_local(points[i].y)));
}

void TSectionLocationFrame::Update_Vertex_Grid() {
  const int count = static_cast<int>(points.size());
  VertexGroup->setTitle(QString("Vertices (%1)").arg(count));
  // An empty traverse still shows one row, numbered 1, as the place for the first vertex.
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

void TSectionLocationFrame::reset_descendant() {
  points.clear();
  Update_Vertex_Grid();
  MapImage->update();
}

void TSectionLocationFrame::undo_descendant() {
  // Undo on an empty traverse does nothing to the points. The map is repainted by the handler of
  // UndoAction.
  if (!points.empty()) points.pop_back();
  Update_Vertex_Grid();
}

void TSectionLocationFrame::DoOptions() {
  if (ExecuteCommand(section_locmap_options_command, nullptr, true)) start_over();
}

// The leading :: is needed: inside the class the plain name would find this member, which hides
// the free function.
std::unique_ptr<TCustomMiscTable> TSectionLocationFrame::Vertices_To_Table() { return ::Vertices_To_Table(points); }

// points is not touched here; Import_Vertices runs initialize_descendant afterwards, which loads
// them again.
void TSectionLocationFrame::Load_Vertices_From_Table(TCustomMiscTable& table) { ::Load_Vertices_From_Table(table); }

bool TSectionLocationFrame::save_data() {
  TIndexMapFrame::save_data();
  // Its result becomes the frame's answer, but the grid and map are refreshed either way.
  const bool saved = Save_Traverse(points, warn_user);
  Update_Vertex_Grid();
  MapImage->update();
  return saved;
}

// --- Polyline profiles ---------------------------------------------------------------------------

TContProfileLocationFrame::TContProfileLocationFrame(QWidget* parent) : TSectionLocationFrame(parent) {
  connect(TruncateCb, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) MapImage->update();
    SetVarBool("LOG_PROFILE", "TRUNCATE", checked);
  });
}

void TContProfileLocationFrame::initialize_descendant() {
  // Must come first: the section version hides the two panels that are shown next. Initialize
  // looks at them afterwards to decide whether the flow panel is needed.
  TSectionLocationFrame::initialize_descendant();
  SwathPanel->show();
  TruncatePanel->show();
  Swath->setValue(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0));
  TruncateCb->setChecked(GetVarBool("LOG_PROFILE", "TRUNCATE", true));
}

void TContProfileLocationFrame::plot_items(QPainter& painter) {
  TSectionLocationFrame::plot_items(painter);
  const double w = Swath->value();
  if (points.size() < 2 || std::fabs(w) <= 1e-7) return;
  TXYArray swath;
  Polyline_Buffer_Polygon(points, swath, w);
  // Two swath points per vertex are expected, the first n along one side and the next n back along
  // the other. With fewer, the indexes below would run past the end.
  if (swath.size() < 2 * points.size()) return;
  QPolygonF outline;
  for (const xy_type& p : swath) outline << QPointF(x_local(p.x), y_local(p.y));
  painter.setPen(QPen(Qt::blue, 1));
  painter.setBrush(QBrush(Qt::yellow, Qt::DiagCrossPattern));
  painter.drawPolygon(outline);

  // The corner cells of the bends, on the outer side.
  const std::size_t n = points.size();
  auto A = [&](std::size_t i) { return swath[i]; };
  // The second side runs backwards, so its index is mirrored: for n = 3, A(0), A(1), A(2) are
  // points 0, 1, 2 and B(0), B(1), B(2) are 5, 4, 3. A(i) and B(i) thus belong to the same vertex.
  auto B = [&](std::size_t i) { return swath[2 * n - 1 - i]; };
  auto foot = [](const xy_type& a, const xy_type& b, const xy_type& p) {
    xy_type f{0, 0};
    Perpendicular_Foot_XY(a, b, p, f);
    return f;
  };
  painter.setPen(QPen(Qt::red, 2));
  painter.setBrush(Qt::red);
  // The first and last vertices are ends, not bends, and both neighbours j - 1 and j + 1 are
  // needed, so a traverse of two points has no cells.
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const double a = std::hypot(A(j).x - A(j - 1).x, A(j).y - A(j - 1).y);
    const double b = std::hypot(B(j).x - B(j - 1).x, B(j).y - B(j - 1).y);
    if (a == b) continue;
    // The side with the longer edge leading into the bend is taken as the outer one: with edges of
    // 110 on A and 90 on B, A is outer. Equal edges were skipped above.
    const bool outer_a = a > b;
    auto O = [&](std::size_t i) { return outer_a ? A(i) : B(i); };
    const xy_type inner = outer_a ? B(j) : A(j);
    const xy_type& v = points[j];
    painter.drawLine(QPointF(x_local(v.x), y_local(v.y)), QPointF(x_local(inner.x), y_local(inner.y)));
    // Perpendiculars are dropped from the vertex to the two outer edges that meet at the bend. The
    // cell runs from the vertex to the first foot, the outer corner, the second foot and back.
    const xy_type f = foot(O(j - 1), O(j), v), g = foot(O(j), O(j + 1), v);
    QPolygonF cell;
    for (const xy_type& p : {v, f, O(j), g}) cell << QPointF(x_local(p.x), y_local(p.y));
    painter.drawPolygon(cell);
  }
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
}

bool TContProfileLocationFrame::save_data() {
  const bool saved = TSectionLocationFrame::save_data();
  // Only the width is added here; the truncation choice is stored by the check box handler when it
  // is clicked. The result still speaks for the traverse alone.
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", Swath->value());
  return saved;
}

void Install_Section_Location_Frames() {
  auto& create = Options_Form_Frames().Create_Location_Map;
  // The earlier creator is copied and called for kinds not handled here, so frames installed
  // before stay available; without one the result is null. The page is the Qt parent and deletes
  // the new frame with itself.
  auto others = create;
  create = [others](QWidget* page, TLocationMapKind kind) -> ILocationMapFrame* {
    if (kind == TLocationMapKind::Section) return new TSectionLocationFrame(page);
    if (kind == TLocationMapKind::Projected_Section) return new TContProfileLocationFrame(page);
    return others ? others(page, kind) : nullptr;
  };
}
