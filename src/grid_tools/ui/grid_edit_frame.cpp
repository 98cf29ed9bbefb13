/*
 * Turns mouse events on a lattice of cells into edits of the frame's grid and paints the result.
 * The view converts pixels to nodes and hands them to the frame, which acts by its mode and asks
 * the view to repaint. The controls are the source of the settings: DoUpdate copies them into
 * fields, which the view and the edits read. DoUpdate also drops the contour lines and control
 * points, so code that has just filled those lists calls update on the view instead. Painting
 * reads the grid and the frame's fields directly and keeps no copy.
 */
#include "grid_tools/ui/grid_edit_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "commands/command_execution.h"
#include "core/command_type.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/assist_frame.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/render/qpainter_canvas.h"

namespace {

// Shared by the constructor and the destructor, so a key has to be spelled alike in both. The
// control point settings are read from a different section, GRID_EDIT.
const char* const Section = "GRIDEDIT";

void show_color(QPushButton* panel, TColor color) {
  panel->setStyleSheet(QStringLiteral("background-color: %1").arg(To_QColor(color).name()));
}

QAction* action(QWidget* owner, const char* caption, const char* hint) {
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setToolTip(QString::fromUtf8(hint));
  a->setStatusTip(QString::fromUtf8(hint));
  return a;
}

// The platform's default text of a real: up to 15 significant digits.
QString real_text(double value) { return QString::number(value, 'g', 15); }

}  // namespace

// The fields are loaded first and the controls filled from them afterwards. By then build has
// connected the change signals, and only showing being false keeps DoUpdate from running:
// otherwise the first setText would copy the still empty interval box and the unset combo boxes
// over the values just loaded.
TGridEditFrm::TGridEditFrm(QWidget* parent) : QWidget(parent) {
  cell_size = GetVarInt(Section, "CELL_SIZE", 0);
  // The cell size is a divisor in node_at and paintEvent, so it has to be at least 1.
  if (cell_size <= 0) cell_size = 4;
  border_color = static_cast<TColor>(GetVarInt(Section, "BORDER_COLOR", 255));
  replacement_z = GetVarFloat(Section, "REPLACEMENT_Z", 0);
  // Window sizes are combo box indices from 0, filter sizes are indices plus 1. In the captions a
  // window size w reads 2w + 1 (2 is "5 x 5") and a filter size f reads 2f + 1 (1 is "3 x 3").
  window_size = std::clamp(GetVarInt(Section, "REPLACEMENT_SIZE", 0), 0, 4);
  filter_size = std::clamp(GetVarInt(Section, "FILTER_SIZE", 1), 1, 4);
  contour_interval = GetVarFloat(Section, "CONTOUR_INTERVAL", 0);
  contour_color = static_cast<TColor>(GetVarInt(Section, "CONTOUR_COLOR", 65280));
  build();
  BorderVisibleCb->setChecked(GetVarBool(Section, "CELL_BORDERS", false));
  (GetVarBool(Section, "REPLACE_WITH_NULL", false) ? replace_with_null : replace_with_real)->setChecked(true);
  NodeValue->setText(real_text(replacement_z));
  ContourInterval->setText(real_text(contour_interval));
  WindowSizeCmb->setCurrentIndex(window_size);
  FilterSizeCmb->setCurrentIndex(filter_size - 1);
  show_color(BorderColor, border_color);
  show_color(ContourColor, contour_color);
}

// Most values come from the fields, so they are those of the last DoUpdate, while the check box
// and the radio button are asked directly. That works because Qt deletes child widgets in the
// QWidget destructor, after this body.
TGridEditFrm::~TGridEditFrm() {
  SetVarInt(Section, "CELL_SIZE", cell_size);
  SetVarBool(Section, "CELL_BORDERS", BorderVisibleCb->isChecked());
  SetVarInt(Section, "BORDER_COLOR", static_cast<int>(border_color));
  SetVarFloat(Section, "REPLACEMENT_Z", replacement_z);
  SetVarInt(Section, "REPLACEMENT_SIZE", window_size);
  SetVarInt(Section, "FILTER_SIZE", filter_size);
  SetVarFloat(Section, "CONTOUR_INTERVAL", contour_interval);
  SetVarInt(Section, "CONTOUR_COLOR", static_cast<int>(contour_color));
  SetVarBool(Section, "REPLACE_WITH_NULL", replace_with_null->isChecked());
}

// Every widget, action and menu made here has a parent or is handed to one, so Qt deletes them
// with the frame and the member pointers are never deleted by hand. The connections come last,
// since they need the widgets they refer to.
void TGridEditFrm::build() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* left = new QWidget(this);
  auto* left_layout = new QVBoxLayout(left);
  layout->addWidget(left);

  auto* borders = new QGroupBox(QStringLiteral("     Borders"), left);
  auto* borders_layout = new QVBoxLayout(borders);
  BorderVisibleCb = new QCheckBox(QStringLiteral("Borders"), borders);
  BorderVisibleCb->setToolTip(QStringLiteral("Draw borders between cells."));
  borders_layout->addWidget(BorderVisibleCb);
  borders_layout->addWidget(new QLabel(QStringLiteral("Color"), borders));
  BorderColor = new QPushButton(borders);
  borders_layout->addWidget(BorderColor);
  left_layout->addWidget(borders);

  auto* edit = new QGroupBox(QStringLiteral("Edit Nodes"), left);
  auto* edit_layout = new QVBoxLayout(edit);
  auto* replacement = new QGroupBox(QStringLiteral("Replacement"), edit);
  auto* replacement_layout = new QVBoxLayout(replacement);
  replace_with_real = new QRadioButton(QStringLiteral("Real Number"), replacement);
  replace_with_real->setToolTip(QStringLiteral("Replace node(s) with value defined directly below this button."));
  NodeValue = new QLineEdit(replacement);
  NodeValue->setToolTip(QStringLiteral("REPLACEMENT VALUE"));
  replace_with_null = new QRadioButton(QStringLiteral("Null (-1e27)"), replacement);
  replace_with_null->setToolTip(
      QStringLiteral("Replace node(s) with a null (aka \"undefined\") value (i.e. -1.0e27)."));
  replacement_layout->addWidget(replace_with_real);
  replacement_layout->addWidget(NodeValue);
  replacement_layout->addWidget(replace_with_null);
  edit_layout->addWidget(replacement);
  auto* window = new QGroupBox(QStringLiteral("Window Size"), edit);
  WindowSizeCmb = new QComboBox(window);
  WindowSizeCmb->setToolTip(QStringLiteral("Edit window size."));
  for (int n : {1, 3, 5, 7, 9}) WindowSizeCmb->addItem(QString::fromStdString(Format_Text("%d x %d", n, n)));
  (new QVBoxLayout(window))->addWidget(WindowSizeCmb);
  edit_layout->addWidget(window);
  left_layout->addWidget(edit);

  auto* smoothing = new QGroupBox(QStringLiteral("Smoothing Filter"), left);
  auto* filter = new QGroupBox(QStringLiteral("Window Size"), smoothing);
  FilterSizeCmb = new QComboBox(filter);
  FilterSizeCmb->setToolTip(QStringLiteral("Smoothing filter size"));
  for (int n : {3, 5, 7, 9}) FilterSizeCmb->addItem(QString::fromStdString(Format_Text("%d x %d", n, n)));
  (new QVBoxLayout(filter))->addWidget(FilterSizeCmb);
  (new QVBoxLayout(smoothing))->addWidget(filter);
  left_layout->addWidget(smoothing);

  auto* contours = new QGroupBox(QStringLiteral("Contours"), left);
  auto* contours_layout = new QVBoxLayout(contours);
  contours_layout->addWidget(new QLabel(QStringLiteral("Interval"), contours));
  ContourInterval = new QLineEdit(contours);
  ContourInterval->setToolTip(QStringLiteral("CONTOUR INTERVAL"));
  contours_layout->addWidget(ContourInterval);
  contours_layout->addWidget(new QLabel(QStringLiteral("Color"), contours));
  ContourColor = new QPushButton(contours);
  contours_layout->addWidget(ContourColor);
  left_layout->addWidget(contours);
  left_layout->addStretch(1);

  auto* right = new QWidget(this);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(right, 1);
  ToolBar = new QToolBar(right);
  right_layout->addWidget(ToolBar);
  new_ = action(this, "&New ...", "Initialize new grid.  Node values will be based on the \"New Z\" setting.");
  open_ = action(this, "&Open ...", "Open and display an existing grid model.");
  save_ = action(this, "&Save", "Save grid model to disk.");
  save_as_ = action(this, "Save &As ...", "Save the grid model in a new file.");
  exit_ = action(this, "E&xit", "Exit program.");
  change_ = action(this, "&Change", "Change nodes values.");
  polygon_ = action(this, "&PolyEdit", "Set all nodes within polygon to same value.");
  smooth_ = action(this, "&Smooth", "Smooth node values.");
  enlarge_ = action(this, "Enlarge", "Enlarge cell size.");
  reduce_ = action(this, "Reduce", "Decrease cell size.");
  redraw_ = action(this, "&Redraw", "Re-draw diagram.");
  contours_ = action(this, "&Plot Contours", "Draw contours.");
  statistics_ = action(this, "&Statistics", "List grid statistics.");
  points_ = action(this, "Points", "Plot control points.");
  help_ = action(this, "&Help", "Help");
  for (QAction* a : {change_, polygon_, smooth_}) a->setCheckable(true);
  for (QAction* a : {new_, open_, save_, save_as_, exit_, change_, polygon_, smooth_, enlarge_, reduce_, redraw_})
    ToolBar->addAction(a);
  ToolBar->addAction(contours_);
  if (QWidget* button = ToolBar->widgetForAction(contours_)) button->setToolTip(contours_->toolTip());
  // The tool bar button shows the icon text, while the popup menu goes on showing the full caption
  // of the same action.
  contours_->setIconText(QStringLiteral("Contours"));
  ToolBar->addAction(statistics_);
  ToolBar->addAction(points_);

  // The menu holds the same QAction objects as the tool bar, so check marks and connections are
  // shared and need no syncing.
  PopupMenu = new QMenu(this);
  for (QAction* a : {new_, open_, save_, save_as_}) PopupMenu->addAction(a);
  PopupMenu->addSeparator();
  PopupMenu->addAction(exit_);
  PopupMenu->addSeparator();
  for (QAction* a : {change_, polygon_, smooth_}) PopupMenu->addAction(a);
  PopupMenu->addSeparator();
  PopupMenu->addAction(enlarge_);
  PopupMenu->addAction(reduce_);
  PopupMenu->addSeparator();
  PopupMenu->addAction(redraw_);
  PopupMenu->addSeparator();
  for (QAction* a : {contours_, statistics_, points_}) PopupMenu->addAction(a);
  PopupMenu->addSeparator();
  PopupMenu->addAction(help_);

  Page_Control = new QTabWidget(right);
  right_layout->addWidget(Page_Control, 1);
  Instructions_Sheet = new QWidget(Page_Control);
  auto* instructions_layout = new QVBoxLayout(Instructions_Sheet);
  instructions_layout->setContentsMargins(0, 0, 0, 0);
  InstructionsFrame = new TAssistFrame(Instructions_Sheet);
  instructions_layout->addWidget(InstructionsFrame);
  if (DNA)
    DNA->SetAssist(InstructionsFrame->Batch_Mode, InstructionsFrame->Tables_Folder, InstructionsFrame->Help_File_Path,
                   InstructionsFrame->Help_URL);
  InstructionsFrame->Init_Assist("grid_editor.htm", false);
  InstructionsFrame->Load("grid_editor.htm");
  Page_Control->addTab(Instructions_Sheet, QStringLiteral("Instructions"));
  Grid_Sheet = new QWidget(Page_Control);
  auto* grid_layout = new QVBoxLayout(Grid_Sheet);
  grid_layout->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QHBoxLayout();
  ModeStatus = new QLabel(Grid_Sheet);
  PolyDoneButton = new QPushButton(QStringLiteral("CLICK HERE TO FINISH POLYGON"), Grid_Sheet);
  PolyDoneButton->setStyleSheet(QStringLiteral("background-color: grey; color: yellow"));
  CancelPolyBtn = new QPushButton(QStringLiteral("CLICK HERE TO CANCEL POLYGON"), Grid_Sheet);
  CancelPolyBtn->setStyleSheet(QStringLiteral("background-color: red; color: yellow"));
  PolyDoneButton->hide();
  CancelPolyBtn->hide();
  strip->addWidget(ModeStatus, 1);
  strip->addWidget(PolyDoneButton);
  strip->addWidget(CancelPolyBtn);
  grid_layout->addLayout(strip);
  Scroller = new QScrollArea(Grid_Sheet);
  // The view is made without a parent; setWidget gives it to the scroll area, which then owns it.
  ss = new TGridLatticeView(*this);
  Scroller->setWidget(ss);
  // The view must keep the size Set_Lattice_Size gives it. A resizable widget would be fitted to
  // the scroll area, and the cells would no longer decide how far it scrolls.
  Scroller->setWidgetResizable(false);
  grid_layout->addWidget(Scroller, 1);
  Page_Control->addTab(Grid_Sheet, QStringLiteral("Grid"));
  Page_Control->setCurrentWidget(Grid_Sheet);

  const auto update = [this] { DoUpdate(); };
  connect(NodeValue, &QLineEdit::textChanged, this, update);
  connect(ContourInterval, &QLineEdit::textChanged, this, update);
  connect(WindowSizeCmb, &QComboBox::currentIndexChanged, this, update);
  connect(FilterSizeCmb, &QComboBox::currentIndexChanged, this, update);
  connect(replace_with_real, &QRadioButton::clicked, this, update);
  connect(replace_with_null, &QRadioButton::clicked, this, update);
  connect(borders, &QGroupBox::clicked, this, update);
  // A repaint is enough because paintEvent reads the check box itself. Going through DoUpdate
  // would also wipe contour lines and control points.
  connect(BorderVisibleCb, &QCheckBox::toggled, ss, [this] { ss->update(); });
  connect(BorderColor, &QPushButton::clicked, this, [this] { pick_color(BorderColor, border_color); });
  connect(ContourColor, &QPushButton::clicked, this, [this] { pick_color(ContourColor, contour_color); });
  // A click has already toggled the checkable action when this runs, so all three check marks are
  // set again from the mode: exactly one stays checked, and clicking the active mode again does
  // not switch it off. setChecked does not emit triggered, so there is no recursion.
  const auto set_mode = [this](int m) {
    mode = m;
    change_->setChecked(m == 1);
    smooth_->setChecked(m == 2);
    polygon_->setChecked(m == 3);
    if (m == 3) {
      PolyDoneButton->setText(QStringLiteral("CLICK HERE TO FINISH POLYGON"));
      PolyDoneButton->show();
      CancelPolyBtn->show();
    }
    DoUpdate();
  };
  connect(change_, &QAction::triggered, this, [set_mode] { set_mode(1); });
  connect(smooth_, &QAction::triggered, this, [set_mode] { set_mode(2); });
  connect(polygon_, &QAction::triggered, this, [set_mode] { set_mode(3); });
  connect(enlarge_, &QAction::triggered, this, [this] {
    cell_size += 4;
    DoUpdate();
  });
  connect(reduce_, &QAction::triggered, this, [this] {
    cell_size -= 4;
    // Keeps the size positive for the divisions by it: 12 goes to 8, then 4, and 4 stays 4.
    if (cell_size <= 0) cell_size = 4;
    DoUpdate();
  });
  connect(redraw_, &QAction::triggered, this, [this] { ss->repaint(); });
  connect(contours_, &QAction::triggered, this, [this] { plot_contours(); });
  connect(points_, &QAction::triggered, this, [this] { points_Execute(); });
  connect(help_, &QAction::triggered, this, [this] {
    InstructionsFrame->Load("grid_editor.htm");
    Page_Control->setCurrentWidget(Instructions_Sheet);
  });
  connect(PolyDoneButton, &QPushButton::clicked, this, [this] { Finish_Polygon(); });
  connect(CancelPolyBtn, &QPushButton::clicked, this, [this] { Cancel_Polygon(); });
}

// The colour is a reference to the frame's own field, so the choice is stored there at once and is
// what the destructor saves.
void TGridEditFrm::pick_color(QPushButton* panel, TColor& color) {
  color = Pick_Custom_Color(color);
  show_color(panel, color);
  DoUpdate();
}

// The scroll area does not resize the view, so it has to be done here after a change of grid or
// cell size. The update is needed as well, because resizing to an unchanged size repaints nothing.
void TGridEditFrm::Set_Lattice_Size() {
  ss->resize(ss->sizeHint());
  ss->update();
}

// Runs on each keystroke in the two edit boxes as well as after mode, size and colour changes, so
// it has to be cheap and must cope with half-typed numbers, for which Failed_Conversion_Value is
// passed as the fallback.
void TGridEditFrm::DoUpdate() {
  if (!showing) return;
  border_visible = BorderVisibleCb->isChecked();
  BorderColor->setEnabled(border_visible);
  replacement_z = Text_To_Real_Def(NodeValue->text().toStdString(), Failed_Conversion_Value);
  // A combo box without a selection reports -1, which counts here as the first entry.
  window_size = std::max(0, WindowSizeCmb->currentIndex());
  filter_size = std::max(0, FilterSizeCmb->currentIndex()) + 1;
  contour_interval = Text_To_Real_Def(ContourInterval->text().toStdString(), Failed_Conversion_Value);
  ss->setVisible(grid_has_been_loaded);
  // Taken from the grid's limits, not from a scan of the nodes. paintEvent passes it with z_min to
  // choose the cell colours, so it has to be refreshed before the repaint.
  range = std::fabs(grid.z_max - grid.z_min);
  static const char* const captions[4] = {"", "Node Editing Mode", "Node Smoothing Mode", "Polygon Mode"};
  // Mode is a public field, so it is clamped before it indexes the captions. This text also
  // replaces the point count that modify_node shows while a polygon is drawn.
  ModeStatus->setText(QString::fromUtf8(captions[std::clamp(mode, 0, 3)]));
  ss->setCursor(mode == 2 ? Qt::PointingHandCursor : mode == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
  // A rebuilt view shows the cells alone; lines and points drawn over them
  // last until then.
  contour_segments.clear();
  control_points.clear();
  Set_Lattice_Size();
}

void TGridEditFrm::Node_Pressed(int x, int y, bool shift) {
  if (shift) {
    // The value passes through text and so keeps 15 significant digits. The Real Number and Null
    // buttons stay as they are: with Null chosen, later edits still write nulls.
    NodeValue->setText(real_text(grid.Node(x, y)));
    // Setting the text triggers DoUpdate by itself only when the text differs; this call covers a
    // node whose value is already in the box.
    DoUpdate();
    return;
  }
  modify_node(x, y);
}

void TGridEditFrm::Node_Dragged(int x, int y) { modify_node(x, y); }

void TGridEditFrm::Node_Hovered(int x, int y) {
  if (QWidget* host = window())
    host->setWindowTitle(QString::fromStdString(
        Format_Text(CaptionText, grid.X_Global(x), x, grid.Y_Global(y), y, grid.Node(x, y))));
}

// The limits are widened once at the end of a change, not at every node of a drag, so the colour
// scale stays put while the mouse moves. With limits 100 to 200 and a replacement of 250, z_max
// becomes 250 and range 150. The limits only ever grow here; overwriting the highest node does not
// lower z_max.
void TGridEditFrm::Node_Released() {
  if (mode != 1) return;
  // A null must stay out of the limits: -1E27 as z_min would stretch the range so far that all
  // real values fell on practically one colour.
  if (replace_with_real->isChecked() && !Is_No_Data(replacement_z)) {
    grid.z_min = std::min(grid.z_min, replacement_z);
    grid.z_max = std::max(grid.z_max, replacement_z);
    range = grid.z_max - grid.z_min;
  }
  ss->update();
}

// Shared by a press and by each move of a drag, so it can run many times in one gesture. Null wins
// over the typed number when its button is checked.
void TGridEditFrm::modify_node(int x, int y) {
  const double value = replace_with_null->isChecked() ? -1E27 : replacement_z;
  if (mode == 1) {
    const std::vector<TGrid_Node> changed = Change_Node_Window(grid, x, y, window_size, value);
    // Scrolls to the last node reported as changed, so an edit at the rim of the visible part
    // brings its surroundings into view. An empty result has no last node and must not reach
    // back().
    if (!changed.empty()) Scroller->ensureVisible(ss->Node_Centre(changed.back().x, changed.back().y).x(),
                                                  ss->Node_Centre(changed.back().x, changed.back().y).y());
    ss->update();
  } else if (mode == 2) {
    Smooth_Node_Window(grid, x, y, filter_size);
  } else if (mode == 3) {
    // The count and the drawing are refreshed only when Add reports that it took the node.
    if (polygon.Add(x, y)) {
      ModeStatus->setText(QStringLiteral("Polygon Points = ") +
                          QString::fromStdString(Integer_To_Grouped_Text(static_cast<long long>(polygon.Vertices().size()))));
      ss->update();
    }
  }
  grid_has_been_changed = true;
}

// The fill uses the value and button state at this moment, not those at the first vertex. If Fill
// reports failure the user gets the message, and the polygon is discarded in either case, so
// drawing starts again from nothing.
void TGridEditFrm::Finish_Polygon() {
  PolyDoneButton->setText(QStringLiteral("Please stand-by ..."));
  // Lets the button paint its waiting text before the fill occupies the thread.
  QApplication::processEvents();
  const double value = replace_with_null->isChecked() ? -1E27 : replacement_z;
  if (!polygon.Fill(grid, value)) Zardoz_Error("At least 3 points required for polygons.");
  end_polygon();
}

void TGridEditFrm::Cancel_Polygon() {
  polygon.Clear();
  end_polygon();
}

// Common ending for finishing and cancelling. The vertices are cleared and the mode reset before
// DoUpdate, so the repaint shows no outline and the status line and cursor return to those of no
// mode. The button text is restored here because finishing has replaced it.
void TGridEditFrm::end_polygon() {
  PolyDoneButton->hide();
  CancelPolyBtn->hide();
  polygon.Clear();
  polygon_->setChecked(false);
  mode = 0;
  PolyDoneButton->setText(QStringLiteral("CLICK HERE TO FINISH POLYGON"));
  DoUpdate();
}

void TGridEditFrm::plot_contours() {
  // Written as a negated comparison so that a NaN interval is turned away along with zero and
  // negative ones.
  if (!grid_has_been_loaded || !(contour_interval > 0)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  contour_segments = Grid_Edit_Contours(grid, contour_interval);
  // Only a repaint: DoUpdate would clear the segments just computed.
  ss->update();
  QApplication::restoreOverrideCursor();
}

void TGridEditFrm::points_Execute() {
  if (!grid_has_been_loaded) {
    Zardoz_Error("Please load a grid model before attempting to plot control points.");
    return;
  }
  ss->update();
  // Leaving here when the options are not confirmed keeps the points already plotted, since the
  // list is cleared only further down. The settings are read after this call so that they include
  // what was just chosen.
  if (!ExecuteCommand(grid_editor_options_command, DataGrid, true)) return;
  QApplication::processEvents();
  control_points.clear();
  if (!DataGrid) return;
  const int x_column = GetVarInt("MAP", "X_COLUMN", 0), y_column = GetVarInt("MAP", "Y_COLUMN", 0),
            z_column = GetVarInt("MAP", "Z_COLUMN", 0);
  const bool labels = GetVarBool("GRID_EDIT", "PLOT_LABELS", false);
  const int content = GetVarInt("GRID_EDIT", "LABEL_CONTENT", 1), decimals = GetVarInt("GRID_EDIT", "LABEL_DECIMALS", 0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Row 0 is not read as a point.
  for (int row = 1; row < DataGrid->RowCount(); ++row) {
    double x = 0, y = 0, z = 0;
    int sx = 0, sy = 0, sz = 0;
    Text_To_Real_NSEW(DataGrid->Cells(x_column, row), x, sx);
    Text_To_Real_NSEW(DataGrid->Cells(y_column, row), y, sy);
    Text_To_Real_NSEW(DataGrid->Cells(z_column, row), z, sz);
    // One unreadable coordinate or z value drops the whole row, even when no labels are wanted.
    if (sx != 0 || sy != 0 || sz != 0) continue;
    const double g = grid.Node(grid.X_Local(x), grid.Y_Local(y));
    TControl_Point point;
    // World coordinates become fractional node numbers, which stay valid when the cell size
    // changes. With X_Min 500 and a spacing of 25, x 550 gives 2, the centre of column 2, and x
    // 560 gives 2.4.
    point.px = (x - grid.X_Min) / grid.x_spacing;
    point.py = (y - grid.Y_Min) / grid.y_spacing;
    if (labels) {
      // Content 1 is the datasheet's z, 2 the grid minus z, 3 the grid's value. For z 10 on a node
      // of 12.5 these are 10, 2.5 and 12.5. A difference against a null node, or an unlisted
      // content, becomes a null and is labelled "n/a".
      const double value = content == 1 ? z : content == 3 ? g : content == 2 && !Is_No_Data(g) ? g - z : -1E27;
      point.label = Is_No_Data(value) ? "n/a" : Real_To_Text(decimals, value);
    }
    control_points.push_back(point);
  }
  QApplication::restoreOverrideCursor();
  ss->update();
}

// --- The lattice view ----------------------------------------------------------------------

TGridLatticeView::TGridLatticeView(TGridEditFrm& frame) : QWidget(nullptr), m_frame(frame) {
  // Without tracking, Qt reports moves only while a button is held, and the caption would not
  // follow a plain hover.
  setMouseTracking(true);
  // Tells Qt not to clear the background first; in return paintEvent has to cover its whole area,
  // which is why it begins with a white fill even when no grid is loaded.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TGridLatticeView::sizeHint() const {
  const TGrd& g = m_frame.grid;
  if (!m_frame.grid_has_been_loaded) return QSize(0, 0);
  return QSize(g.X_Nodes * m_frame.cell_size, g.Y_Nodes * m_frame.cell_size);
}

// Rows count down from the top while y counts up from the south, hence the flip. With 50 rows and
// cells of 4 pixels, node (0, 0) is centred at (2, 198).
QPoint TGridLatticeView::Node_Centre(int x, int y) const {
  const int c = m_frame.cell_size;
  return QPoint(x * c + c / 2, (m_frame.grid.Y_Nodes - 1 - y) * c + c / 2);
}

// Inverse of Node_Centre: at 4 pixels a cell and 50 rows, (2, 198) is column 0, row 49, so node
// (0, 0). On false x and y are left untouched.
bool TGridLatticeView::node_at(const QPoint& position, int& x, int& y) const {
  // Negative positions have to be refused before dividing, because integer division rounds towards
  // zero and would turn -1 into column 0. They occur when a drag leaves the view.
  if (!m_frame.grid_has_been_loaded || position.x() < 0 || position.y() < 0) return false;
  const int c = m_frame.cell_size;
  const int column = position.x() / c, row = position.y() / c;
  if (column >= m_frame.grid.X_Nodes || row >= m_frame.grid.Y_Nodes) return false;
  x = column;
  y = m_frame.grid.Y_Nodes - 1 - row;
  return true;
}

void TGridLatticeView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const TGrd& g = m_frame.grid;
  if (!m_frame.grid_has_been_loaded) return;
  const int c = m_frame.cell_size;
  const QRect area = event->rect();
  // Only cells touching the exposed rectangle are painted, which keeps scrolling a large grid
  // quick. With cells of 4 pixels, pixels 10 to 29 need columns 2 to 7.
  const int c0 = std::max(0, area.left() / c), c1 = std::min(g.X_Nodes - 1, area.right() / c);
  const int r0 = std::max(0, area.top() / c), r1 = std::min(g.Y_Nodes - 1, area.bottom() / c);
  const bool borders = m_frame.BorderVisibleCb->isChecked();
  const QPen border(To_QColor(m_frame.Border_Color()), 1);
  for (int column = c0; column <= c1; ++column)
    for (int row = r0; row <= r1; ++row) {
      const int y = g.Y_Nodes - 1 - row;
      const QColor fill = To_QColor(Grid_Edit_Cell_Color(g.data[column][y], g.z_min, m_frame.range));
      const QRect cell(column * c, row * c, c, c);
      if (borders) {
        painter.setPen(border);
        painter.setBrush(fill);
        // A one pixel outline reaches one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk to keep the border inside its own cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
      } else {
        painter.fillRect(cell, fill);
      }
    }
  // Same mapping as Node_Centre but for fractional node coordinates and without integer rounding,
  // so contour lines and control points line up with the cell centres.
  const auto pixel = [&](double u, double v) {
    return QPointF(u * c + c / 2.0, (g.Y_Nodes - v - 0.5) * c);
  };
  if (!m_frame.contour_segments.empty()) {
    painter.setPen(QPen(To_QColor(m_frame.Contour_Color()), 2));
    for (const TGrid_Edit_Segment& s : m_frame.contour_segments)
      painter.drawLine(pixel(s.x1, s.y1), pixel(s.x2, s.y2));
  }
  if (!m_frame.control_points.empty()) {
    const int type = GetVarInt("GRID_EDIT", "SYMBOL_TYPE", 1), size = GetVarInt("GRID_EDIT", "SYMBOL_SIZE", 4);
    const bool symbols = GetVarBool("GRID_EDIT", "PLOT_SYMBOLS", false);
    painter.setPen(QPen(To_QColor(static_cast<TColor>(GetVarInt("GRID_EDIT", "SYMBOL_COLOR", 0))),
                        GetVarInt("GRID_EDIT", "SYMBOL_THICKNESS", 1)));
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    // Qt refuses point sizes below 1.
    font.setPointSize(std::max(1, GetVarInt("GRID_EDIT", "LABEL_SIZE", 8)));
    painter.setFont(font);
    const int dx = GetVarInt("GRID_EDIT", "LABEL_X_OFFSET", 0), dy = GetVarInt("GRID_EDIT", "LABEL_Y_OFFSET", 0);
    const QColor background = To_QColor(static_cast<TColor>(GetVarInt("GRID_EDIT", "LABEL_BACKGROUND", 16777215)));
    for (const TGridEditFrm::TControl_Point& p : m_frame.control_points) {
      const QPointF at = pixel(p.px, p.py);
      // Symbol and label start from the same whole pixel, so their offset is the same at every
      // point.
      const double px = std::round(at.x()), py = std::round(at.y());
      if (symbols) {
        // Types are 1 a diagonal cross, 2 an upright cross, 3 a square; any other number draws no
        // symbol. The size is measured from the centre, so 4 gives a square 8 pixels wide.
        if (type == 1) {
          painter.drawLine(QPointF(px - size, py - size), QPointF(px + size, py + size));
          painter.drawLine(QPointF(px + size, py - size), QPointF(px - size, py + size));
        } else if (type == 2) {
          painter.drawLine(QPointF(px, py - size), QPointF(px, py + size));
          painter.drawLine(QPointF(px - size, py), QPointF(px + size, py));
        } else if (type == 3) {
          painter.drawRect(QRectF(px - size, py - size, 2.0 * size, 2.0 * size));
        }
      }
      if (!p.label.empty()) {
        const QString text = QString::fromStdString(p.label);
        QRectF box = painter.fontMetrics().boundingRect(text);
        // Pixel y grows downwards, so dy is subtracted and a positive offset raises the label. For
        // a point at (100, 100) with offsets 5 and 3, the box's lower left corner is at (105, 97).
        box.moveBottomLeft(QPointF(px + dx, py - dy));
        painter.fillRect(box, background);
        painter.drawText(box, text);
      }
    }
  }
  if (m_frame.mode == 3 && !m_frame.Polygon().Vertices().empty()) {
    painter.setPen(QPen(Qt::white, 3));
    const auto& v = m_frame.Polygon().Vertices();
    // The cross marks the start, so a polygon of one vertex is already visible. The lines join
    // successive vertices; the side from the last back to the first is not drawn.
    const QPoint first = Node_Centre(v.front().x, v.front().y);
    painter.drawLine(first + QPoint(-3, -3), first + QPoint(3, 3));
    painter.drawLine(first + QPoint(3, -3), first + QPoint(-3, 3));
    for (std::size_t k = 1; k < v.size(); ++k)
      painter.drawLine(Node_Centre(v[k - 1].x, v[k - 1].y), Node_Centre(v[k].x, v[k].y));
  }
}

void TGridLatticeView::mousePressEvent(QMouseEvent* event) {
  int x = 0, y = 0;
  if (event->button() != Qt::LeftButton || !node_at(event->position().toPoint(), x, y)) return;
  m_frame.Node_Pressed(x, y, event->modifiers() & Qt::ShiftModifier);
}

void TGridLatticeView::mouseMoveEvent(QMouseEvent* event) {
  int x = 0, y = 0;
  if (!node_at(event->position().toPoint(), x, y)) return;
  // The caption is set before the edit, so during a drag it shows the value the node had before
  // this move changed it.
  m_frame.Node_Hovered(x, y);
  // A move event has no single button of its own, so the held buttons are tested instead of
  // button().
  if (event->buttons() & Qt::LeftButton) m_frame.Node_Dragged(x, y);
}

// The position is not checked: the view keeps the mouse while the button is down, and a drag that
// ends outside the lattice must still finish the change.
void TGridLatticeView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_frame.grid_has_been_loaded) m_frame.Node_Released();
}

// popup returns at once and the chosen action arrives through its own connection; the menu expects
// screen coordinates.
void TGridLatticeView::contextMenuEvent(QContextMenuEvent* event) { m_frame.PopupMenu->popup(event->globalPos()); }
