/*
 * Edits the overhead layout of a 3D log: circles stand for the columns around a central axis, with
 * a visibility box for each and an option tree for the one picked. The LOG3D variables are the
 * shared state: load_settings turns them into pixels, save_settings, finish_drag and Align_Columns
 * write them back, and TreeCellChange picks up edits made in the tree. Clicks and check boxes go
 * through more_info, directly or by way of replot, to load the matching menu. Initialize must
 * follow construction, since it creates the tree, and FormShow then allows redraws on resize.
 * While refresh_mode is off, replot does nothing.
 */
#include "options/ui/bore3d_design_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "commands/menu_node.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

constexpr double log3d_pixel_units = 0.1;  // one preview pixel stands for 0.1 units
// Packs red into the lowest byte, then green, then blue: (255, 255, 0) becomes 0x00FFFF.
constexpr TColor log3d_rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// One column type: stub is the prefix of its variables, as in LITH_PLOT, caption the short text in
// the circle, menu the option menu loaded for it.
struct TLog3DEntityKind {
  std::string stub, caption, label;
  TColor color, text_color;
  std::string option_caption, menu;
};

// Builds the 23 kinds in a fixed order that becomes the order of the boxes and of Entities, where
// entry 0 (DEPTHBAR) also serves as the fallback in more_info. Menu names are written out because
// the stubs do not yield them by one rule: LITH goes with LOG3D_LITH but FRACTURE with
// LOG3D_FRACTURES.
std::vector<TLog3DEntityKind> log3d_entity_kinds() {
  const TColor white = log3d_rgb(255, 255, 255), black = 0;
  std::vector<TLog3DEntityKind> kinds = {
      {"DEPTHBAR", "D", "Depth Labels", log3d_rgb(128, 0, 0), white, "Depth Bar Options", "LOG3D_DEPTH_BAR"},
      {"LITH", "L", "Lithology", log3d_rgb(255, 255, 0), black, "Lithology Options", "LOG3D_LITH"},
      {"STRAT", "S", "Stratigraphy", log3d_rgb(0, 128, 128), white, "Stratigraphy Options", "LOG3D_STRAT"},
      {"CONSTRUCTION", "W", "Construction", log3d_rgb(128, 128, 0), white, "Well Construction Options",
       "LOG3D_CONSTRUCTION"},
  };
  const struct {
    const char* stub;
    const char* letter;
    const char* name;
    TColor color;
  } data[] = {{"IDATA", "I", "I-Data", log3d_rgb(128, 0, 128)},
              {"TDATA", "T", "T-Data", log3d_rgb(0, 255, 0)},
              {"PDATA", "P", "P-Data", log3d_rgb(0, 128, 0)}};
  // Each kind yields four numbered columns: IDATA with n = 2 gives stub IDATA_2, caption I2 and
  // menu LOG3D_IDATA_2.
  for (const auto& kind : data)
    for (int n = 1; n <= 4; ++n) {
      const std::string number = std::to_string(n);
      std::string caption = std::string(kind.name) + " #" + number + " Options";
      if (std::string(kind.stub) == "PDATA" && n == 4) caption = "P-Data Curve #4 Options";
      kinds.push_back({std::string(kind.stub) + "_" + number, kind.letter + number, std::string(kind.name) + " #" + number,
                       kind.color, white, caption, "LOG3D_" + std::string(kind.stub) + "_" + number});
    }
  const TLog3DEntityKind rest[] = {
      {"FRACTURE", "F", "Fractures", log3d_rgb(255, 0, 0), white, "Fracture Options", "LOG3D_FRACTURES"},
      {"AQUIFER", "A", "Aquifers", log3d_rgb(0, 255, 255), white, "Aquifer Options", "LOG3D_AQUIFERS"},
      {"VECTOR", "V", "Vectors", log3d_rgb(0, 0, 128), white, "Vector Options", "LOG3D_VECTORS"},
      {"COLOR", "C", "Colors", log3d_rgb(192, 192, 192), white, "Color Options", "LOG3D_COLORS"},
      {"BITMAP", "B", "Bitmaps", log3d_rgb(255, 0, 255), white, "Bitmap Options", "LOG3D_BITMAPS"},
      {"PATTERN", "P", "Patterns", log3d_rgb(128, 128, 128), white, "Pattern Column Options", "LOG3D_PATTERNS"},
      {"SYMBOL", "S", "Symbols", log3d_rgb(128, 128, 128), black, "Symbol Column Options", "LOG3D_SYMBOLS"},
  };
  kinds.insert(kinds.end(), std::begin(rest), std::end(rest));
  return kinds;
}

QString log3d_text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Maps a direction to a multiple of 45, working in whole degrees folded into 0 to 359. From 339
// round to 23 the result is 0; after that each block of 45 starting at 24 is one step: 68 gives 44
// / 45 + 1 = 1, so 45, and 69 gives 45 / 45 + 1 = 2, so 90. The highest result is 315, for 294 to
// 338.
double Snap_Direction_To_Axes(double direction) {
  int degrees = static_cast<int>(std::lround(direction)) % 360;
  if (degrees < 0) degrees += 360;
  if (degrees <= 23 || degrees >= 339) return 0;
  return 45.0 * ((degrees - 24) / 45 + 1);
}

// --- TOVShape ---------------------------------------------------------------

TOVShape::TOVShape(QWidget* owner, int a_id, const QString& a_caption, const QString& a_hint, TColor a_color,
                   TColor a_text_color)
    : QWidget(owner), Caption(a_caption), Id(a_id), m_color(a_color), m_text_color(a_text_color) {
  setToolTip(a_hint);
  resize(17, 17);
}

void TOVShape::SetSelected(bool selected) {
  FSelect = selected;
  update();
}

// Side of the corner handles, scaled with the screen resolution: 96 dots per inch give 6 pixels,
// and max keeps it at 1 or more.
int TOVShape::Handle_Size() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return std::max(1, static_cast<int>((screen ? screen->logicalDotsPerInch() : 96) / 16));
}

// Uses the same truncated halves as SetPosition, so a centre that is set is read back unchanged
// even for odd sizes: half of 17 counts as 8 in both.
QPoint TOVShape::GetPosition() const { return QPoint(x() + width() / 2, y() + height() / 2); }

void TOVShape::SetPosition(int x_centre, int y_centre) { move(x_centre - width() / 2, y_centre - height() / 2); }

// resize keeps the top left corner, so the centre is noted first and restored afterwards.
void TOVShape::SetSize(int d) {
  const QPoint centre = GetPosition();
  resize(d, d);
  SetPosition(centre.x(), centre.y());
}

// Both a vertical and a horizontal edge must be near, so the middle of a side gives cNone, which
// the drag treats as a move. On a circle so small that the handles overlap, the first test that
// fits wins, upper left before the others.
TOVShape::TCorner TOVShape::InHandle(int px, int py) const {
  const int h = Handle_Size();
  const bool left = px <= h, right = px >= width() - h, top = py <= h, bottom = py >= height() - h;
  if (left && top) return cUpLeft;
  if (left && bottom) return cLoLeft;
  if (right && top) return cUpRight;
  if (right && bottom) return cLoRight;
  return cNone;
}

void TOVShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(To_QColor(m_color));
  painter.setPen(Qt::black);
  // One pixel less than the widget, so the outline on the right and bottom is not cut off.
  painter.drawEllipse(0, 0, width() - 1, height() - 1);
  painter.setPen(To_QColor(m_text_color));
  const QFontMetrics metrics(font());
  painter.drawText(QPointF((width() - metrics.horizontalAdvance(Caption)) / 2.0, height() / 2.0 + metrics.ascent() / 2.0),
                   Caption);
  if (FSelect) {
    const int h = Handle_Size();
    for (const QPoint corner : {QPoint(0, 0), QPoint(width() - h, 0), QPoint(0, height() - h),
                                QPoint(width() - h, height() - h)})
      painter.fillRect(QRect(corner, QSize(h, h)), QColor(0, 255, 0));
  }
}

// --- TBore3dDesignFrame ------------------------------------------------------

TBore3dDesignFrame::TBore3dDesignFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Bore3DDesignFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tool_Bar = new QToolBar(this);
  Check_All = Tool_Bar->addAction(QStringLiteral("Check &All"), this, &TBore3dDesignFrame::Check_All_Click);
  Uncheck_All = Tool_Bar->addAction(QStringLiteral("&Uncheck All"), this, &TBore3dDesignFrame::Uncheck_All_Click);
  Align = Tool_Bar->addAction(QStringLiteral("Align"), this, &TBore3dDesignFrame::align_optionClick);
  Snap = Tool_Bar->addAction(QStringLiteral("Snap to Axes"));
  Snap->setCheckable(true);
  Snap->setChecked(true);
  // triggered follows user clicks but not setChecked, so resizeEvent can restore the button
  // without writing the variable again.
  connect(Snap, &QAction::triggered, this, [](bool down) { SetVarBool("3D_LAYOUT", "SNAP_TO_45", down); });
  Summary = Tool_Bar->addAction(QStringLiteral("&Summary"), this, &TBore3dDesignFrame::Summary_Button_Click);
  Save_OCL = Tool_Bar->addAction(QStringLiteral("Save OCL"), this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stored first, so that the menu loaded next meets the current layout in the variables.
    save_settings();
    TovMenuFram tree(nullptr, Dispatcher_Menu_Type);
    const bool loaded = tree.load_menu("LOG_SUMMARY_3D", false);
    QApplication::restoreOverrideCursor();
    if (loaded) tree.Save_Menu_Settings(GetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", false), {});
  });
  Load_OCL = Tool_Bar->addAction(QStringLiteral("Load OCL"), this, [this] {
    TovMenuFram tree(nullptr, Dispatcher_Menu_Type);
    if (tree.load_menu("LOG_SUMMARY_3D", false)) tree.load_menu_settings_Execute();
    load_settings();
  });
  Help = Tool_Bar->addAction(QStringLiteral("&Help"), this, [] { Show_Form_Help(1322); });
  Help->setShortcut(QKeySequence(Qt::Key_F1));
  layout->addWidget(Tool_Bar);

  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  Visible_Items = new QGroupBox(QStringLiteral("Visible Items"), this);
  auto* items = new QGridLayout(Visible_Items);
  items->setVerticalSpacing(1);
  body->addWidget(Visible_Items);
  Layout_Preview = new QGroupBox(QStringLiteral("Layout Preview  ( Overhead Plan View )"), this);
  auto* preview_layout = new QVBoxLayout(Layout_Preview);
  Preview = new QWidget(Layout_Preview);
  Preview->setFixedSize(400, 400);
  Preview->setAutoFillBackground(true);
  QPalette white = Preview->palette();
  white.setColor(QPalette::Window, Qt::white);
  Preview->setPalette(white);
  preview_layout->addWidget(Preview);
  body->addWidget(Layout_Preview);
  Layout_Box = new QGroupBox(this);
  new QVBoxLayout(Layout_Box);
  body->addWidget(Layout_Box, 1);

  axis = new QLabel(Preview);
  QPixmap axis_picture(21, 21);
  axis_picture.fill(Qt::transparent);
  {
    QPainter painter(&axis_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.drawEllipse(2, 2, 16, 16);
  }
  axis->setPixmap(axis_picture);
  axis->resize(21, 21);
  // The 400 pixel preview has its middle at 200; a picture 21 wide counts 10 as half, so
  // Axis_Centre gives (200, 200).
  axis->move(200 - 10, 200 - 10);
  axis->installEventFilter(this);
  Log_Title = new QLabel(QStringLiteral("LOG TITLE"), Preview);
  Log_Title->setToolTip(QStringLiteral("Click here to adjust LOG-TITLE settings ..."));
  Log_Title->adjustSize();
  Log_Title->installEventFilter(this);

  int row = 0;
  auto add_item = [&](const QString& text, QCheckBox*& box, QLabel*& label) {
    box = new QCheckBox(Visible_Items);
    label = new QLabel(text, Visible_Items);
    label->setAutoFillBackground(true);
    label->installEventFilter(this);
    items->addWidget(box, row, 0);
    items->addWidget(label, row, 1);
    ++row;
  };
  add_item(QStringLiteral("Title"), Title_Visible, Title_Label);
  add_item(QStringLiteral("Axis"), Axis_Visible, Axis_Label);
  Axis_Visible->setEnabled(false);
  Axis_Visible->setToolTip(QStringLiteral("Axis cannot be disabled."));
  int id = 0;
  for (const TLog3DEntityKind& kind : log3d_entity_kinds()) {
    TEntity entity;
    entity.stub = kind.stub;
    entity.label = log3d_text(kind.label);
    entity.option_caption = log3d_text(kind.option_caption);
    entity.menu = log3d_text(kind.menu);
    add_item(entity.label, entity.CB, entity.Label);
    // The id equals the entity's index in Entities; finish_drag and eventFilter use it as that
    // index, so both must grow together.
    entity.Shape = new TOVShape(Preview, id++, log3d_text(kind.caption), entity.label, kind.color, kind.text_color);
    entity.Shape->installEventFilter(this);
    Entities.push_back(std::move(entity));
  }
  MoreButton = new QPushButton(QStringLiteral("More Options"), Visible_Items);
  MoreButton->setToolTip(QStringLiteral("View additional options."));
  items->addWidget(MoreButton, row++, 0, 1, 2);
  items->setRowStretch(row, 1);

  connect(Title_Visible, &QCheckBox::toggled, this, [this] { replot(Title_Visible); });
  connect(Axis_Visible, &QCheckBox::toggled, this, [this] { replot(Axis_Visible); });
  for (TEntity& entity : Entities) connect(entity.CB, &QCheckBox::toggled, this, [this, box = entity.CB] { replot(box); });
  connect(MoreButton, &QPushButton::clicked, this, [this] { more_info(MoreButton); });
}

// Creates the tree that other methods skip while it is null. refresh_mode stays off until
// load_settings has filled the circles, and Loaded stays off until FormShow, so an early resize
// does not redraw.
void TBore3dDesignFrame::Initialize() {
  Apply_Frame_Style(this);
  previous_entity = -1;
  TreeFrame = new TovMenuFram(Layout_Box, Log_Designer_Menu_Type);
  Layout_Box->layout()->addWidget(TreeFrame);
  connect(TreeFrame->Model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& index) {
    if (const TMenuNode* node = TreeFrame->Model->Node(index)) TreeCellChange(node->Caption);
  });
  Loaded = false;
  refresh_mode = false;
  for (TEntity& entity : Entities) entity.Shape->setVisible(entity.CB->isChecked());
  active_entity = 0;
  load_settings();
}

void TBore3dDesignFrame::Set_Reference_Grid(TSuperGrid* datasheet) {
  const auto& columns = Command_Services().Datasheet_Columns;
  if (TreeFrame) TreeFrame->Set_Data_Grid(columns && datasheet ? columns(datasheet) : nullptr);
}

void TBore3dDesignFrame::FormShow() {
  Loaded = true;
  replot(Log_Title);
}

QPoint TBore3dDesignFrame::Axis_Centre() const { return QPoint(axis->x() + axis->width() / 2, axis->y() + axis->height() / 2); }

// Direction is a compass bearing: 0 is up and 90 right, so x uses the sine and y, which grows
// downward, subtracts the cosine. From centre (200, 200), direction 90 and distance 50 give (250,
// 200).
void TBore3dDesignFrame::place_entity(TEntity& entity) {
  const QPoint centre = Axis_Centre();
  const double radians = entity.direction * M_PI / 180.0;
  entity.Shape->SetPosition(static_cast<int>(std::lround(centre.x() + entity.distance * std::sin(radians))),
                            static_cast<int>(std::lround(centre.y() - entity.distance * std::cos(radians))));
}

void TBore3dDesignFrame::load_settings() {
  // setChecked emits toggled, which calls replot; with the flag off these calls return at once,
  // and one replot follows at the end.
  refresh_mode = false;
  for (TEntity& entity : Entities) {
    entity.CB->setChecked(GetVarBool("LOG3D", entity.stub + "_PLOT", false));
    entity.Shape->setVisible(entity.CB->isChecked());
    entity.direction = GetVarFloat("LOG3D", entity.stub + "_OFFSET_DIRECTION", 0);
    // Stored units become pixels: an offset of 2.5 is 25 pixels, and a radius of 1 doubles to a
    // circle 20 pixels wide.
    entity.distance = GetVarFloat("LOG3D", entity.stub + "_OFFSET_DISTANCE", 0) / log3d_pixel_units;
    const int size = static_cast<int>(std::lround(GetVarFloat("LOG3D", entity.stub + "_COLUMN_RADIUS", 0) * 2 /
                                                  log3d_pixel_units));
    entity.Shape->resize(size, size);
  }
  Axis_Visible->setChecked(GetVarBool("LOG3D", "PLOT_AXIS", false));
  Title_Visible->setChecked(GetVarBool("LOG3D", "PLOT_TITLE", false));
  refresh_mode = true;
  replot(nullptr);
}

void TBore3dDesignFrame::save_settings() {
  SetVarBool("LOG3D", "PLOT_TITLE", Title_Visible->isChecked());
  SetVarBool("LOG3D", "PLOT_AXIS", Axis_Visible->isChecked());
  for (const TEntity& entity : Entities) {
    SetVarBool("LOG3D", entity.stub + "_PLOT", entity.CB->isChecked());
    SetVarVariant("LOG3D", entity.stub + "_OFFSET_DIRECTION", entity.direction);
    SetVarVariant("LOG3D", entity.stub + "_OFFSET_DISTANCE", entity.distance * log3d_pixel_units);
    // A circle without width keeps the stored radius.
    if (entity.Shape->width() > 1E-7)
      SetVarVariant("LOG3D", entity.stub + "_COLUMN_RADIUS", entity.Shape->width() / 2.0 * log3d_pixel_units);
  }
}

void TBore3dDesignFrame::select_label(QLabel* label) {
  QPalette highlight = label->palette();
  highlight.setColor(QPalette::Window, palette().color(QPalette::Highlight).lighter(160));
  label->setPalette(highlight);
}

// Finds the entity the sender belongs to, marks its label and loads its menu into the tree.
// Senders that match no entity, such as the title, leave active_entity at 0. A null sender, as
// load_settings passes through replot, loads no menu.
void TBore3dDesignFrame::more_info(QObject* sender) {
  active_entity = 0;
  for (std::size_t i = 0; i < Entities.size(); ++i)
    if (sender == Entities[i].CB || sender == Entities[i].Label) active_entity = static_cast<int>(i);
  // An active_entity above 0 proves a match, but 0 is also the default, so entity 0 needs its own
  // tests by sender.
  const bool list_control = sender == MoreButton || sender == Title_Label || sender == Axis_Label ||
                            sender == Axis_Visible || active_entity > 0 || sender == Entities[0].CB ||
                            sender == Entities[0].Label;
  if (list_control) {
    TEntity& active = Entities[static_cast<std::size_t>(active_entity)];
    active.Shape->setVisible(active.CB->isChecked());
    if (active.CB->isChecked()) active.Shape->raise();
    // shut_down runs last, after the tests that there is a menu to close; when it returns false,
    // the loaded menu and the highlight stay as they are.
    if (previous_entity >= 0 && Entities[static_cast<std::size_t>(previous_entity)].CB->isChecked() && TreeFrame &&
        TreeFrame->MenuLoaded() && !TreeFrame->shut_down())
      return;
  }
  // Highlights are cleared first, so that at most one label ends up marked; a plain QPalette
  // removes the override.
  for (QLabel* label : {Title_Label, Axis_Label}) label->setPalette(QPalette());
  for (TEntity& entity : Entities) entity.Label->setPalette(QPalette());

  QString caption, menu;
  QLabel* label = nullptr;
  bool found = true;
  if (sender == Title_Visible || sender == Title_Label || sender == Log_Title) {
    caption = QStringLiteral("Title Options"), menu = QStringLiteral("LOG3D_TITLE"), label = Title_Label;
  } else if (sender == Axis_Visible || sender == Axis_Label) {
    caption = QStringLiteral("Axis Options"), menu = QStringLiteral("LOG3D_AXIS"), label = Axis_Label;
  } else if (sender == MoreButton) {
    caption = QStringLiteral("Miscellaneous Options"), menu = QStringLiteral("LOG3D_MORE");
    previous_entity = -1;
  } else if (list_control) {
    const TEntity& entity = Entities[static_cast<std::size_t>(active_entity)];
    caption = entity.option_caption, menu = entity.menu, label = entity.Label;
  } else {
    found = false;
  }
  if (found) {
    if (label) {
      previous_entity = active_entity;
      select_label(label);
    }
    Layout_Box->setTitle(caption);
    if (TreeFrame) TreeFrame->load_menu("<" + menu.toStdString() + ">", false);
  }
  if (TreeFrame) TreeFrame->set_initial_expansion_levels();
}

// Positions are computed from direction and distance, not from the widgets, so a circle that was
// hidden during loading is placed when its box is checked.
void TBore3dDesignFrame::replot(QObject* sender) {
  if (!refresh_mode) return;
  more_info(sender);
  for (TEntity& entity : Entities) {
    entity.Shape->setVisible(entity.CB->isChecked());
    if (entity.CB->isChecked()) place_entity(entity);
  }
  if (Title_Visible->isChecked()) {
    Log_Title->move(Axis_Centre().x() - Log_Title->width() / 2, axis->y() - Log_Title->height());
    Log_Title->show();
  } else {
    Log_Title->hide();
  }
}

// Turns the dragged rectangle back into a circle with a polar offset, then stores both. The
// shorter side counts and 17 is the smallest size: 40 by 25 becomes 25, and 17 is stored as radius
// 0.85.
void TBore3dDesignFrame::finish_drag(TOVShape* shape) {
  TEntity& entity = Entities[static_cast<std::size_t>(shape->Id)];
  const QPoint centre = shape->GetPosition();
  int d = std::min(shape->width(), shape->height());
  if (d <= 16) d = 17;
  shape->resize(d, d);
  shape->SetPosition(centre.x(), centre.y());
  const QPoint axis_centre = Axis_Centre();
  // dy is turned round so that up is positive; atan2(dx, dy), with x first, then gives the bearing
  // that place_entity uses. dx 0 and dy 30 give 0; dx -30 and dy 0 give -90, raised to 270.
  const double dx = centre.x() - axis_centre.x(), dy = axis_centre.y() - centre.y();
  double direction = std::atan2(dx, dy) * 180.0 / M_PI;
  if (direction < 0) direction += 360;
  entity.direction = direction;
  entity.distance = std::hypot(dx, dy);
  if (Snap->isChecked()) {
    // Snapping changes the direction but keeps the distance, so the circle has to be moved to the
    // new spot.
    entity.direction = Snap_Direction_To_Axes(direction);
    place_entity(entity);
  }
  SetVarVariant("LOG3D", entity.stub + "_OFFSET_DIRECTION", entity.direction);
  SetVarVariant("LOG3D", entity.stub + "_OFFSET_DISTANCE", entity.distance * log3d_pixel_units);
  SetVarVariant("LOG3D", entity.stub + "_COLUMN_RADIUS", shape->width() * log3d_pixel_units / 2.0);
  more_info(entity.CB);
}

bool TBore3dDesignFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonRelease) {
    if (watched == Title_Label || watched == Axis_Label || watched == Log_Title || watched == axis) {
      more_info(watched);
      return true;
    }
    for (TEntity& entity : Entities)
      if (watched == entity.Label) {
        more_info(entity.Label);
        return true;
      }
  }
  auto* shape = qobject_cast<TOVShape*>(watched);
  if (!shape || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (type == QEvent::MouseButtonPress) {
    // At most one circle carries handles, so the others lose theirs before this one gets them.
    for (TEntity& entity : Entities) entity.Shape->SetSelected(false);
    CurrShape = shape;
    if (mouse->button() == Qt::LeftButton) {
      m_mouse_down = true;
      shape->SetSelected(true);
      shape->Corner = shape->InHandle(at.x(), at.y());
      xy = at;
      // The grab keeps move and release events coming to this circle when the pointer leaves it;
      // the release branch ends it.
      shape->grabMouse();
      more_info(Entities[static_cast<std::size_t>(shape->Id)].CB);
    } else {
      QMenu menu(this);
      QAction* back = menu.addAction(QStringLiteral("&Send to Back"));
      if (menu.exec(shape->mapToGlobal(QPoint(shape->width(), shape->height()))) == back) {
        shape->lower();
        axis->lower();
        shape->SetSelected(false);
      }
    }
    return true;
  }
  if (type == QEvent::MouseMove && m_mouse_down && shape == CurrShape) {
    const int dx = at.x() - xy.x(), dy = at.y() - xy.y();
    QRect g = shape->geometry();
    // The pointer position is relative to the circle, whose origin moves with its left and top
    // edges. Along a moving edge the pointer comes back to the grab point by itself, so xy stays;
    // along the right or bottom edge the origin is fixed, so xy must advance or the same step
    // would be added again. Pulling the right edge from 15 to 18 adds 3, and x in xy becomes 18.
    switch (shape->Corner) {
      case TOVShape::cNone: g.translate(dx, dy); break;
      case TOVShape::cUpLeft: g.setLeft(g.left() + dx), g.setTop(g.top() + dy); break;
      case TOVShape::cUpRight:
        g.setTop(g.top() + dy), g.setWidth(g.width() + dx);
        xy.setX(at.x());
        break;
      case TOVShape::cLoRight:
        g.setWidth(g.width() + dx), g.setHeight(g.height() + dy);
        xy = at;
        break;
      case TOVShape::cLoLeft:
        g.setLeft(g.left() + dx), g.setHeight(g.height() + dy);
        xy.setY(at.y());
        break;
    }
    shape->setGeometry(g);
    return true;
  }
  if (type == QEvent::MouseButtonRelease && m_mouse_down && shape == CurrShape) {
    m_mouse_down = false;
    shape->releaseMouse();
    finish_drag(shape);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TBore3dDesignFrame::Check_All_Click() {
  Visible_Items->hide();
  Layout_Box->hide();
  // Otherwise each box that changes would replot and go through more_info on its own.
  refresh_mode = false;
  Title_Visible->setChecked(true);
  for (TEntity& entity : Entities) {
    entity.CB->setChecked(true);
    entity.Shape->show();
  }
  refresh_mode = true;
  Visible_Items->show();
  Layout_Box->show();
  active_entity = 0;
  replot(Entities[0].CB);
}

void TBore3dDesignFrame::Uncheck_All_Click() {
  Layout_Preview->hide();
  Visible_Items->hide();
  Layout_Box->hide();
  refresh_mode = false;
  Title_Visible->setChecked(false);
  for (TEntity& entity : Entities) entity.CB->setChecked(false);
  refresh_mode = true;
  Layout_Preview->show();
  Visible_Items->show();
  Layout_Box->show();
  // Brings up the title options and hides the circles, which the loop did not touch.
  replot(Title_Label);
}

void TBore3dDesignFrame::align_optionClick() {
  if (!ExecuteCommand(log_align_command, nullptr, true)) return;
  Align_Columns(GetVarFloat("LOG_ALIGN", "DIRECTION", 0), GetVarFloat("LOG_ALIGN", "SPACING", 0));
}

// Places the checked columns on one ray from the axis, in Entities order. k counts checked ones
// alone, so unchecked columns leave no gap: a spacing of 2 units gives 0, 20 and 40 pixels, stored
// as 0, 2 and 4.
void TBore3dDesignFrame::Align_Columns(double direction, double spacing_units) {
  const double spacing = spacing_units / log3d_pixel_units;
  int k = 0;
  for (TEntity& entity : Entities) {
    if (!entity.CB->isChecked()) continue;
    entity.direction = direction;
    entity.distance = k++ * spacing;
    SetVarVariant("LOG3D", entity.stub + "_OFFSET_DIRECTION", entity.direction);
    SetVarVariant("LOG3D", entity.stub + "_OFFSET_DISTANCE", entity.distance * log3d_pixel_units);
    more_info(entity.CB);
  }
  replot(nullptr);
}

void TBore3dDesignFrame::Summary_Button_Click() {
  // Stored before the command so that the variables match the layout shown, and loaded again when
  // it returns true.
  save_settings();
  if (ExecuteCommand(log_summary_3d_command, nullptr, true)) load_settings();
}

// Follows edits of the active entity's placement by reading the variable again rather than the
// tree node; captions match with an underscore or a blank. Other captions change nothing in the
// preview.
void TBore3dDesignFrame::TreeCellChange(const std::string& caption) {
  if (active_entity < 0 || active_entity >= static_cast<int>(Entities.size())) return;
  TEntity& entity = Entities[static_cast<std::size_t>(active_entity)];
  if (caption.find("Offset_Direction") != std::string::npos || caption.find("Offset Direction") != std::string::npos) {
    entity.direction = GetVarFloat("LOG3D", entity.stub + "_OFFSET_DIRECTION", 0);
    place_entity(entity);
  } else if (caption.find("Offset_Distance") != std::string::npos ||
             caption.find("Offset Distance") != std::string::npos) {
    entity.distance = GetVarFloat("LOG3D", entity.stub + "_OFFSET_DISTANCE", 0) / log3d_pixel_units;
    place_entity(entity);
  } else if (caption.find("Column_Radius") != std::string::npos ||
             caption.find("Column Radius") != std::string::npos) {
    // SetSize keeps the centre, so a new radius does not shift the circle: 1.5 units give 30
    // pixels.
    entity.Shape->SetSize(static_cast<int>(
        std::lround(GetVarFloat("LOG3D", entity.stub + "_COLUMN_RADIUS", 0) * 2 / log3d_pixel_units)));
  }
}

void TBore3dDesignFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Snap->setChecked(GetVarBool("3D_LAYOUT", "SNAP_TO_45", true));
  // Positions are worked out again from the axis; before FormShow sets Loaded, the resize is left
  // alone.
  if (Loaded) replot(nullptr);
}
