#include "model_building/ui/contact_picker_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "commands/option_node_dialogs.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/dialog_services.h"
#include "model_building/contact_picker/picker.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"

namespace contact_picker_form_detail {

constexpr int Max_Paste_Columns = 200;

QPushButton* plain_button(const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption);
  // Enter belongs to the zoom and exaggeration boxes, never to a button.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setToolTip(hint);
  return button;
}

QIcon swatch(TColor color) {
  QPixmap pixmap(20, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(To_QColor(color));
  painter.drawRect(0, 0, 19, 13);
  return QIcon(pixmap);
}

bool is_lithology(const TPikKind& kind) { return dynamic_cast<const TLithPik*>(&kind) != nullptr; }

}  // namespace contact_picker_form_detail

// --- The image --------------------------------------------------------------------------------

TPickerImage::TPickerImage(TPickerForm& form) : QWidget(nullptr), m_form(form) {
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void TPickerImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!m_form.Bitmap.isNull()) painter.drawImage(0, 0, m_form.Bitmap);
  if (m_form.CurrentMode == 3) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_form.ZoomRect.normalized());
  }
}

void TPickerImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (m_form.CurrentMode == 2) {
    m_form.CurrentMode = 3;
    m_form.ZoomRect = QRect(at, at);
    update();
    return;
  }
  if (m_form.CurrentMode == 1) Guarded_Click([&] { m_form.Pick_At(at); });
}

void TPickerImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (m_form.CurrentMode == 3) {
    m_form.ZoomRect.setBottomRight(at);
    update();
  }
  double y = m_form.y_world(at.y());
  if (m_form.hang_from_kb) y = -y;
  m_form.StatusDepth->setText(QString::fromStdString(m_form.caption_prefix) + QString::number(y, 'f', 2));
}

void TPickerImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_form.CurrentMode != 3) return;
  m_form.ZoomRect.setBottomRight(event->position().toPoint());
  Guarded_Click([&] { m_form.zoom_band_done(); });
}

void TPickerImage::wheelEvent(QWheelEvent* event) {
  // The wheel scrolls the section; with Shift it scrolls across.
  const bool across = event->modifiers() & Qt::ShiftModifier;
  const QPoint delta = event->angleDelta();
  const int amount = delta.y() != 0 ? delta.y() : delta.x();
  QScrollBar* bar = across ? m_form.ImageScroll->horizontalScrollBar() : m_form.ImageScroll->verticalScrollBar();
  bar->setValue(bar->value() - amount);
  event->accept();
}

// --- Close options ----------------------------------------------------------------------------

TClosePickerForm::TClosePickerForm(QWidget* parent, bool before_editing) : QDialog(parent) {
  setWindowTitle(before_editing ? QStringLiteral("Save options...") : QStringLiteral("Close options ..."));
  auto* layout = new QVBoxLayout(this);
  DiscardRb = new QRadioButton(QStringLiteral("&Discard changes."));
  DiscardRb->setToolTip(QStringLiteral("Discard all changes and do not modify original borehole files."));
  SaveRb = new QRadioButton(QStringLiteral("&Save changes without adjustiments."));
  SaveRb->setToolTip(QStringLiteral("Do not adjust contacts, but save picks to borehole files."));
  AdjustRb = new QRadioButton(QStringLiteral("&Adjust contacts && save changes."));
  AdjustRb->setToolTip(
      QStringLiteral("Adjust all contacts such that overlying formation base is equal to top of formation."));
  AdjustRb->setChecked(true);
  layout->addWidget(DiscardRb);
  layout->addWidget(SaveRb);
  layout->addWidget(AdjustRb);
  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton(QStringLiteral("&OK"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"));
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TClosePickerForm::done(int result) {
  if (result != QDialog::Accepted)
    close_type = ovctCancel;
  else if (DiscardRb->isChecked())
    close_type = ovctDiscard;
  else if (SaveRb->isChecked())
    close_type = ovctSave;
  else
    close_type = ovctAdjust;
  QDialog::done(result);
}

// --- The window -------------------------------------------------------------------------------

TPickerForm::TPickerForm(TPicker_Session& session, QWidget* parent)
    : QDialog(parent), PikKind(*session.PikKind), m_session(session) {
  hang_from_kb = session.Hang_From_KB;
  caption_prefix = hang_from_kb ? "Depth = " : "Elevation = ";
  Ask_Close_Options = [this](bool before_editing) {
    TClosePickerForm form(this, before_editing);
    form.exec();
    return form.close_type;
  };
  Ask_Insert_Rows = [this](int& first, int& count) {
    bool ok = false;
    first = QInputDialog::getInt(this, QStringLiteral("Insert Row(s) ..."), QStringLiteral("Insert before row:"),
                                 std::max(first, 1), 1, std::max(Grid->rowCount(), 1), 1, &ok);
    if (!ok) return false;
    count = QInputDialog::getInt(this, QStringLiteral("Insert Row(s) ..."), QStringLiteral("Number of rows:"), 1, 1,
                                 100000, 1, &ok);
    return ok;
  };
  Ask_Row_Range = [this](int& first, int& last) {
    bool ok = false;
    const int rows = std::max(Grid->rowCount(), 1);
    first = QInputDialog::getInt(this, QStringLiteral("Delete Row(s) ..."), QStringLiteral("First row:"),
                                 std::clamp(first, 1, rows), 1, rows, 1, &ok);
    if (!ok) return false;
    last = QInputDialog::getInt(this, QStringLiteral("Delete Row(s) ..."), QStringLiteral("Last row:"),
                                std::clamp(last, 1, rows), 1, rows, 1, &ok);
    return ok;
  };
  build();
}

TPickerForm::~TPickerForm() = default;

void TPickerForm::build() {
  using contact_picker_form_detail::plain_button;
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  PageControl = new QTabWidget;
  auto* file_page = new QWidget;
  auto* file_row = new QHBoxLayout(file_page);
  HelpButton = plain_button(QStringLiteral("Help"),
                            QStringLiteral("Click here for help information about the Lithology Picker."));
  ExitButton = plain_button(QStringLiteral("Exit"), QStringLiteral("Click here to close the Lithology Picker."));
  file_row->addWidget(HelpButton);
  file_row->addWidget(ExitButton);
  file_row->addStretch();
  PageControl->addTab(file_page, QStringLiteral("File"));

  auto* edit_page = new QWidget;
  auto* edit_row = new QHBoxLayout(edit_page);
  StratButton = plain_button(QStringLiteral("Stratigraphy"), QStringLiteral("Edit Stratigraphic Formations"));
  AdjustButton = plain_button(QStringLiteral("Adjust"),
                              QStringLiteral("Click here to adjust contacts such that there is no gap between a "
                                             "formation top and the base of the overlying formation."));
  edit_row->addWidget(StratButton);
  edit_row->addWidget(AdjustButton);
  edit_row->addStretch();
  PageControl->addTab(edit_page, QStringLiteral("Edit"));

  auto* view_page = new QWidget;
  auto* view_row = new QHBoxLayout(view_page);
  ZoomButton = plain_button(QStringLiteral("Zoom"),
                            QStringLiteral("Click here to zoom-in on a selected region of the diagram."));
  ZoomButton->setCheckable(true);
  RedrawButton = plain_button(QStringLiteral("Redraw"), QStringLiteral("Redraw the section."));
  view_row->addWidget(ZoomButton);
  view_row->addWidget(RedrawButton);
  auto* zoom_box = new QGroupBox(QStringLiteral("Zoom"));
  auto* zoom_layout = new QHBoxLayout(zoom_box);
  ZoomCmb = new QComboBox;
  ZoomCmb->setEditable(true);
  ZoomCmb->setInsertPolicy(QComboBox::NoInsert);
  ZoomCmb->addItems({QStringLiteral("400%"), QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("50%"),
                     QStringLiteral("+ (1.5X)"), QStringLiteral("- (0.75)")});
  ZoomCmb->setCurrentIndex(2);
  zoom_layout->addWidget(ZoomCmb);
  view_row->addWidget(zoom_box);
  auto* ve_box = new QGroupBox(QStringLiteral("Vertical Exaggeration"));
  auto* ve_layout = new QHBoxLayout(ve_box);
  VEEd = new QLineEdit(QStringLiteral("1.00"));
  ve_layout->addWidget(VEEd);
  view_row->addWidget(ve_box);
  auto* style_box = new QGroupBox(QStringLiteral("Correlation Style"));
  auto* style_layout = new QHBoxLayout(style_box);
  AxisRb = new QRadioButton(QStringLiteral("Axis-to-Axis"));
  EdgeRb = new QRadioButton(QStringLiteral("Edge-to-Edge"));
  AxisRb->setChecked(true);
  style_layout->addWidget(AxisRb);
  style_layout->addWidget(EdgeRb);
  view_row->addWidget(style_box);
  auto* decimals_box = new QGroupBox(QStringLiteral("Decimals"));
  auto* decimals_layout = new QHBoxLayout(decimals_box);
  edtDecimals = new QLineEdit(QStringLiteral("2"));
  decimals_layout->addWidget(edtDecimals);
  view_row->addWidget(decimals_box);
  view_row->addStretch();
  PageControl->addTab(view_page, QStringLiteral("View"));
  PageControl->setCurrentIndex(2);
  layout->addWidget(PageControl);

  Splitter = new QSplitter(Qt::Vertical);
  auto* main_panel = new QWidget;
  auto* main_layout = new QHBoxLayout(main_panel);
  main_layout->setContentsMargins(0, 0, 0, 0);
  auto* image_column = new QVBoxLayout;
  ImageScroll = new QScrollArea;
  ImageScroll->setWidgetResizable(false);
  Image = new TPickerImage(*this);
  ImageScroll->setWidget(Image);
  ImageScroll->viewport()->installEventFilter(this);
  image_column->addWidget(ImageScroll, 1);
  auto* status = new QHBoxLayout;
  StatusDepth = new QLabel;
  StatusDepth->setMinimumWidth(180);
  StatusPrompt = new QLabel;
  status->addWidget(StatusDepth);
  status->addWidget(StatusPrompt, 1);
  image_column->addLayout(status);
  main_layout->addLayout(image_column, 1);
  LegendGroup = new QGroupBox;
  auto* legend_layout = new QVBoxLayout(LegendGroup);
  CheckList = new QListWidget;
  legend_layout->addWidget(CheckList);
  LegendGroup->setMaximumWidth(240);
  main_layout->addWidget(LegendGroup);
  Splitter->addWidget(main_panel);

  auto* lower_panel = new QWidget;
  auto* lower_layout = new QVBoxLayout(lower_panel);
  lower_layout->setContentsMargins(0, 0, 0, 0);
  auto* tool_bar = new QToolBar;
  EditMenuButton = new QToolButton;
  EditMenuButton->setText(QStringLiteral("Edit"));
  RowsMenuButton = new QToolButton;
  RowsMenuButton->setText(QStringLiteral("Rows"));
  ColumnsMenuButton = new QToolButton;
  ColumnsMenuButton->setText(QStringLiteral("Columns"));
  for (QToolButton* button : {EditMenuButton, RowsMenuButton, ColumnsMenuButton}) {
    button->setPopupMode(QToolButton::InstantPopup);
    QAction* placed = tool_bar->addWidget(button);
    // A tool bar shows and hides its widgets through their actions.
    if (button == RowsMenuButton) m_rows_tool = placed;
  }
  lower_layout->addWidget(tool_bar);
  Grid = new QTableWidget;
  Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  Grid->verticalHeader()->setVisible(false);
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid->installEventFilter(this);
  lower_layout->addWidget(Grid);
  Splitter->addWidget(lower_panel);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 1);
  layout->addWidget(Splitter, 1);
  build_grid_menus();

  connect(ExitButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(HelpButton, &QPushButton::clicked, this, [] { Guarded_Click([] { Show_Form_Help(1481); }); });
  connect(RedrawButton, &QPushButton::clicked, this, [this] { Redraw(); });
  connect(AdjustButton, &QPushButton::clicked, this, [this] {
    Guarded_Click([&] {
      table_to_grid();
      PikKind.Decimals = Decimals();
      PikKind.AdjustContacts();
      grid_to_table();
      Modified = true;
      Redraw();
    });
  });
  connect(StratButton, &QPushButton::clicked, this, [this] { Guarded_Click([&] { stratigraphy_clicked(); }); });
  connect(ZoomButton, &QPushButton::toggled, this, [this](bool down) {
    CurrentMode = down ? 2 : 1;
    Image->setCursor(down ? Qt::PointingHandCursor : Qt::CrossCursor);
  });
  connect(ZoomCmb, &QComboBox::textActivated, this, [this](const QString& text) { Apply_Zoom_Text(text); });
  connect(VEEd, &QLineEdit::editingFinished, this, [this] { Apply_Exaggeration(); });
  const auto style_changed = [this](bool checked) {
    if (!checked) return;
    SetVarBool("PICK_CONTACTS", "EDGE_TO_EDGE", EdgeRb->isChecked());
    Redraw();
  };
  connect(AxisRb, &QRadioButton::toggled, this, style_changed);
  connect(EdgeRb, &QRadioButton::toggled, this, style_changed);
  connect(CheckList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { legend_clicked(item); });
  connect(Grid, &QTableWidget::cellChanged, this, [this](int row, int column) { grid_cell_changed(row, column); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { Modified = true; });
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous_row, int) {
    // In the lithology grid a cell of the last row opens a row for the next
    // interval below it.
    if (m_filling || !contact_picker_form_detail::is_lithology(PikKind) || row < 0 || row == previous_row ||
        row != Grid->rowCount() - 1)
      return;
    m_filling = true;
    Grid->insertRow(row + 1);
    Grid->setItem(row + 1, 0, new QTableWidgetItem(QString::number(row + 2)));
    m_filling = false;
  });
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { GridPopup->popup(Grid->viewport()->mapToGlobal(at)); });
  connect(Splitter, &QSplitter::splitterMoved, this, [this] {
    size_view();
    Redraw();
  });
}

void TPickerForm::build_grid_menus() {
  const auto action = [this](const QString& caption, const QString& hint, void (TPickerForm::*slot)()) {
    auto* a = new QAction(caption, this);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, slot] { Guarded_Click([&] { (this->*slot)(); }); });
    return a;
  };
  CutAction = action(QStringLiteral("Cut"), QStringLiteral("Cut"), &TPickerForm::cut_cells);
  CopyAction = action(QStringLiteral("Copy"), QStringLiteral("Copy"), &TPickerForm::copy_cells);
  PasteAction = action(QStringLiteral("Paste"), QStringLiteral("Paste"), &TPickerForm::paste_cells);
  DeleteAction = action(QStringLiteral("Delete"), QStringLiteral("Delete"), &TPickerForm::delete_cells);
  CutAllAction = new QAction(QStringLiteral("Cut All"), this);
  CopyAllAction = new QAction(QStringLiteral("Copy All"), this);
  connect(CutAllAction, &QAction::triggered, this, [this] {
    select_all_cells();
    Guarded_Click([&] { cut_cells(); });
  });
  connect(CopyAllAction, &QAction::triggered, this, [this] {
    select_all_cells();
    Guarded_Click([&] { copy_cells(); });
  });
  InsertRowsAction = action(QStringLiteral("Insert ..."), QStringLiteral("Row - Insert"), &TPickerForm::insert_rows);
  DeleteRowsAction = action(QStringLiteral("Delete ..."), QStringLiteral("Row - Delete"), &TPickerForm::delete_rows);
  EnlargeAction = new QAction(QStringLiteral("Enlarge"), this);
  EnlargeAction->setToolTip(QStringLiteral("Enlarge column widths"));
  ReduceAction = new QAction(QStringLiteral("Reduce"), this);
  ReduceAction->setToolTip(QStringLiteral("Reduce column widths"));
  const auto widen = [this](int step) {
    QHeaderView* header = Grid->horizontalHeader();
    header->setDefaultSectionSize(std::max(header->defaultSectionSize() + step, 10));
    for (int c = 0; c < Grid->columnCount(); ++c) header->resizeSection(c, header->defaultSectionSize());
  };
  connect(EnlargeAction, &QAction::triggered, this, [widen] { widen(10); });
  connect(ReduceAction, &QAction::triggered, this, [widen] { widen(-10); });
  // The actions also answer their keys while the grid has the focus.
  CutAction->setShortcut(QKeySequence::Cut);
  CopyAction->setShortcut(QKeySequence::Copy);
  PasteAction->setShortcut(QKeySequence::Paste);
  for (QAction* a : {CutAction, CopyAction, PasteAction}) {
    a->setShortcutContext(Qt::WidgetShortcut);
    Grid->addAction(a);
  }

  auto* edit_menu = new QMenu(this);
  edit_menu->addActions({CutAction, CopyAction, PasteAction, DeleteAction});
  edit_menu->addSeparator();
  edit_menu->addActions({CutAllAction, CopyAllAction});
  EditMenuButton->setMenu(edit_menu);
  auto* columns_menu = new QMenu(this);
  columns_menu->addActions({EnlargeAction, ReduceAction});
  ColumnsMenuButton->setMenu(columns_menu);

  GridPopup = new QMenu(this);
  GridPopup->addActions({CutAction, CopyAction, PasteAction, DeleteAction});
  GridPopup->addSeparator();
  GridPopup->addActions({CutAllAction, CopyAllAction});
  GridPopup->addSeparator();
  QMenu* popup_columns = GridPopup->addMenu(QStringLiteral("Columns"));
  popup_columns->addActions({EnlargeAction, ReduceAction});
}

// --- Showing ----------------------------------------------------------------------------------

void TPickerForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_initialised) return;
  m_initialised = true;
  Guarded_Click([&] { show_picker(); });
}

void TPickerForm::show_picker() {
  setWindowTitle(QString::fromStdString(PikKind.Caption));
  LegendGroup->setTitle(QString::fromStdString(PikKind.LegendCaption));
  PikKind.Initialize();
  if (contact_picker_form_detail::is_lithology(PikKind)) {
    StratButton->hide();
    AdjustButton->hide();
    PageControl->setTabVisible(1, false);
    auto* rows_menu = new QMenu(this);
    rows_menu->addActions({InsertRowsAction, DeleteRowsAction});
    RowsMenuButton->setMenu(rows_menu);
    QMenu* popup_rows = GridPopup->addMenu(QStringLiteral("Rows"));
    popup_rows->addActions({InsertRowsAction, DeleteRowsAction});
  } else {
    m_rows_tool->setVisible(false);
  }
  StatusPrompt->setText(QString::fromStdString(PikKind.Status));
  if (!m_session.S2D) return;
  PikKind.Decimals = Decimals();
  PikKind.LoadLegendData();
  PikKind.LoadBoreholeData(m_session.Boreholes);
  grid_to_table();
  fit_view();
  size_view();
  const bool edge = GetVarBool("PICK_CONTACTS", "EDGE_TO_EDGE", false);
  (edge ? EdgeRb : AxisRb)->setChecked(true);
  Redraw();
}

void TPickerForm::grid_to_table() {
  m_filling = true;
  const TPick_Grid& g = PikKind.Grid;
  Grid->setColumnCount(g.ColCount());
  Grid->setRowCount(std::max(g.RowCount() - 1, 0));
  QStringList headers;
  for (int c = 0; c < g.ColCount(); ++c) headers << QString::fromStdString(g.Cell(c, 0));
  Grid->setHorizontalHeaderLabels(headers);
  const QColor odd = Qt::white;
  const TColor even = contact_picker_form_detail::is_lithology(PikKind) ? 0xDDFFDD : 0xFFDCDD;
  for (int r = 1; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(g.Cell(c, r)));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      item->setBackground(r % 2 == 0 ? odd : To_QColor(even));
      Grid->setItem(r - 1, c, item);
    }
  if (g.Row >= 1 && g.Row - 1 < Grid->rowCount()) Grid->setCurrentCell(g.Row - 1, std::max(g.Col, 0));
  m_filling = false;
  // The legend mirrors the kind's ticks (a lithology click ticks one only).
  CheckList->blockSignals(true);
  if (CheckList->count() != static_cast<int>(PikKind.Legend.size())) {
    CheckList->clear();
    for (std::size_t i = 0; i < PikKind.Legend.size(); ++i) {
      auto* item = new QListWidgetItem(contact_picker_form_detail::swatch(PikKind.GetBrushColor(static_cast<int>(i))),
                                       QString::fromStdString(PikKind.Legend[i]));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      CheckList->addItem(item);
    }
  }
  for (int i = 0; i < CheckList->count(); ++i)
    CheckList->item(i)->setCheckState(static_cast<std::size_t>(i) < PikKind.Ticked.size() &&
                                              PikKind.Ticked[static_cast<std::size_t>(i)]
                                          ? Qt::Checked
                                          : Qt::Unchecked);
  CheckList->blockSignals(false);
}

void TPickerForm::table_to_grid() {
  TPick_Grid& g = PikKind.Grid;
  std::vector<std::string> headers;
  for (int c = 0; c < g.ColCount(); ++c) headers.push_back(g.Cell(c, 0));
  const int row = g.Row, col = g.Col;
  g.Resize(Grid->columnCount(), Grid->rowCount() + 1);
  for (int c = 0; c < Grid->columnCount(); ++c)
    g.SetCell(c, 0, static_cast<std::size_t>(c) < headers.size() ? headers[static_cast<std::size_t>(c)] : "");
  for (int r = 0; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c)
      if (const QTableWidgetItem* item = Grid->item(r, c)) g.SetCell(c, r + 1, item->text().trimmed().toStdString());
  g.Row = row;
  g.Col = col;
  PikKind.Ticked.assign(PikKind.Legend.size(), false);
  for (int i = 0; i < CheckList->count() && static_cast<std::size_t>(i) < PikKind.Ticked.size(); ++i)
    PikKind.Ticked[static_cast<std::size_t>(i)] = CheckList->item(i)->checkState() == Qt::Checked;
}

void TPickerForm::grid_cell_changed(int, int) {
  if (m_filling) return;
  Modified = true;
}

// --- Geometry ---------------------------------------------------------------------------------

void TPickerForm::fit_view() {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  m_session.S2D->GetExtents(x_min, y_min, x_max, y_max);
  if (!(x_max > x_min) || !(y_max > y_min) || !std::isfinite(x_max - x_min) || !std::isfinite(y_max - y_min)) {
    // A page without logs: the boreholes' stations and the first 100 units
    // below their collars.
    x_min = y_min = 1E300;
    x_max = y_max = -1E300;
    for (const TWell& w : PikKind.wells) {
      x_min = std::min(x_min, w.x - 1);
      x_max = std::max(x_max, w.x + 1);
      y_min = std::min(y_min, w.kb - 100);
      y_max = std::max(y_max, w.kb);
    }
    if (!(x_max > x_min)) x_min = 0, x_max = 1, y_min = -1, y_max = 0;
  }
  const double margin = std::fabs(x_max - x_min) / 200;
  header_rect = Rectangle_Type{x_min - margin, y_min - margin, x_max + margin, y_max + margin};
  x_range = header_rect.X_Max - header_rect.X_Min;
  y_range = header_rect.Y_Max - header_rect.Y_Min;
}

void TPickerForm::size_view() {
  const int client_width = std::max(ImageScroll->viewport()->width(), 1);
  const int client_height = std::max(ImageScroll->viewport()->height(), 1);
  const double ppi = Image->logicalDpiX();
  const double xp = std::max(std::round(client_width * XZoom), 1.0);
  const double yp = std::max(std::round(client_height * YZoom * VertExag), 1.0);
  x_scale = x_range / (xp / ppi);
  y_scale = y_range / (yp / ppi);
  // One scale wins, so that the page keeps its proportions at the chosen
  // exaggeration.
  if (x_scale / VertExag >= y_scale)
    y_scale = x_scale / VertExag;
  else
    x_scale = VertExag * y_scale;
  x_pixels = static_cast<int>(xp);
  y_pixels = static_cast<int>(yp);
  if (x_range > 0 && y_range > 0) {
    x_pixels = std::max(client_width, static_cast<int>(std::lround(x_range * ppi / x_scale)));
    y_pixels = std::max(client_height, static_cast<int>(std::lround(ppi * y_range / y_scale)));
  }
  Image->setFixedSize(x_pixels, y_pixels);
}

double TPickerForm::x_world(double px) const { return px * x_scale / Image->logicalDpiX() + header_rect.X_Min; }
double TPickerForm::y_world(double py) const {
  return (y_pixels - py) * y_scale / Image->logicalDpiX() + header_rect.Y_Min;
}
int TPickerForm::x_local(double x) const {
  return static_cast<int>(std::lround((x - header_rect.X_Min) * Image->logicalDpiX() / x_scale));
}
int TPickerForm::y_local(double y) const {
  return static_cast<int>(std::lround(y_pixels - (y - header_rect.Y_Min) * Image->logicalDpiX() / y_scale));
}

// --- Drawing ----------------------------------------------------------------------------------

void TPickerForm::Redraw() {
  // A redraw asked for while one runs is done once, when that one ends.
  if (m_plotting > 0) {
    m_redraw_pending = true;
    return;
  }
  ++m_plotting;
  do {
    m_redraw_pending = false;
    Guarded_Click([&] { draw_view(); });
  } while (m_redraw_pending);
  --m_plotting;
  Zardoz_Close();
  ImageScroll->setFocus();
}

void TPickerForm::draw_view() {
  if (!m_session.S2D || x_pixels <= 0 || y_pixels <= 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  Bitmap = QImage(x_pixels, y_pixels, QImage::Format_RGB32);
  Bitmap.fill(Qt::white);
  QPainter painter(&Bitmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The picks go under the logs, so that the logs stay readable.
  table_to_grid();
  for (const TPick_Shape& shape : PikKind.PlotPicks(EdgeRb->isChecked())) {
    QPolygon polygon;
    for (const xy_type& p : shape.Points) polygon << QPoint(x_local(p.x), y_local(p.y));
    if (shape.Filled) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(To_QColor(shape.Color));
      painter.drawPolygon(polygon);
    } else {
      painter.setPen(QPen(To_QColor(shape.Color), shape.Width));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(polygon);
    }
  }
  const double ppi = Image->logicalDpiX();
  TPlotPage page;
  page.Width = x_pixels;
  page.Height = y_pixels;
  page.Dpi = static_cast<std::int32_t>(std::lround(ppi));
  page.X_Scale = x_scale;
  page.Y_Scale = y_scale;
  page.VertExag = VertExag;
  page.View = Rectangle_Type{header_rect.X_Min, header_rect.Y_Min, header_rect.X_Min + x_pixels * x_scale / ppi,
                             header_rect.Y_Min + y_pixels * y_scale / ppi};
  Draw_Plot(*m_session.S2D, painter, page);
  if (m_has_marker) {
    // A red arrow pointing at the picked depth on the log's axis.
    QPolygon arrow;
    const int x = m_marker.x(), y = m_marker.y();
    arrow << QPoint(x, y) << QPoint(x - 8, y - 6) << QPoint(x - 8, y - 2) << QPoint(x - 20, y - 2)
          << QPoint(x - 20, y + 2) << QPoint(x - 8, y + 2) << QPoint(x - 8, y + 6);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::red);
    painter.drawPolygon(arrow);
  }
  painter.end();
  Image->update();
}

// --- Picking and zooming ----------------------------------------------------------------------

int TPickerForm::Decimals() const {
  bool ok = false;
  const int decimals = edtDecimals->text().trimmed().toInt(&ok);
  return ok ? std::clamp(decimals, 0, 12) : 0;
}

void TPickerForm::Pick_At(QPoint pixel) {
  if (PikKind.wells.empty()) return;
  const double x = x_world(pixel.x()), y = y_world(pixel.y());
  std::int32_t nearest = 0;
  for (std::size_t k = 1; k < PikKind.wells.size(); ++k)
    if (std::fabs(PikKind.wells[k].x - x) < std::fabs(PikKind.wells[static_cast<std::size_t>(nearest)].x - x))
      nearest = static_cast<std::int32_t>(k);
  const TWell& well = PikKind.wells[static_cast<std::size_t>(nearest)];
  const double depth = hang_from_kb ? (y > 0 ? 0 : -y) : well.kb - y;
  table_to_grid();
  PikKind.Decimals = Decimals();
  PikKind.ProcessPick(nearest, depth);
  grid_to_table();
  if (PikKind.Grid.Row >= 1) Grid->scrollToItem(Grid->item(PikKind.Grid.Row - 1, 0));
  StatusPrompt->setText(QString::fromStdString(PikKind.Status));
  m_marker = QPoint(x_local(well.x), pixel.y());
  m_has_marker = true;
  Modified = true;
  Redraw();
}

void TPickerForm::Apply_Zoom_Text(const QString& text) {
  const int old_width = std::max(Image->width(), 1), old_height = std::max(Image->height(), 1);
  const double h = ImageScroll->horizontalScrollBar()->value(), v = ImageScroll->verticalScrollBar()->value();
  if (text == QStringLiteral("+ (1.5X)")) {
    XZoom *= 1.5;
  } else if (text == QStringLiteral("- (0.75)")) {
    XZoom *= 0.75;
  } else {
    bool ok = false;
    const double percent = text.section(QLatin1Char('%'), 0, 0).trimmed().toDouble(&ok);
    // A zoom of nothing would leave no picture to click on.
    if (ok && std::fabs(percent) > 0) XZoom = std::fabs(percent) / 100;
  }
  ZoomCmb->setCurrentText(QString::number(std::lround(XZoom * 100)) + QStringLiteral("%"));
  YZoom = XZoom;
  size_view();
  Redraw();
  ImageScroll->horizontalScrollBar()->setValue(static_cast<int>(std::lround(h * x_pixels / old_width)));
  ImageScroll->verticalScrollBar()->setValue(static_cast<int>(std::lround(v * y_pixels / old_height)));
}

void TPickerForm::Apply_Exaggeration() {
  bool ok = false;
  const double value = VEEd->text().trimmed().toDouble(&ok);
  if (ok && value > 0) VertExag = value;
  VEEd->setText(QString::number(VertExag, 'f', 2));
  Apply_Zoom_Text(ZoomCmb->currentText());
}

void TPickerForm::zoom_band_done() {
  // The band runs from the press to the release: a release where the press
  // was (in x or in y) gives no band.
  const int band_width = std::abs(ZoomRect.right() - ZoomRect.left());
  const int band_height = std::abs(ZoomRect.bottom() - ZoomRect.top());
  const QPoint centre((ZoomRect.left() + ZoomRect.right()) / 2, (ZoomRect.top() + ZoomRect.bottom()) / 2);
  ZoomButton->setChecked(false);
  CurrentMode = 1;
  Image->update();
  if (band_width <= 0 || band_height <= 0) return;
  const int old_width = std::max(Image->width(), 1), old_height = std::max(Image->height(), 1);
  // The band is measured on the picture as it is zoomed now.
  const double zoom_x = XZoom * ImageScroll->viewport()->width() / band_width;
  const double zoom_y = YZoom * ImageScroll->viewport()->height() / band_height;
  XZoom = YZoom = std::min(zoom_x, zoom_y);
  ZoomCmb->setCurrentText(QString::number(std::lround(XZoom * 100)) + QStringLiteral("%"));
  size_view();
  Redraw();
  ImageScroll->horizontalScrollBar()->setValue(static_cast<int>(
      std::lround(static_cast<double>(centre.x()) * x_pixels / old_width - ImageScroll->viewport()->width() / 2.0)));
  ImageScroll->verticalScrollBar()->setValue(static_cast<int>(
      std::lround(static_cast<double>(centre.y()) * y_pixels / old_height - ImageScroll->viewport()->height() / 2.0)));
}

void TPickerForm::keyPressEvent(QKeyEvent* event) {
  if (Grid->hasFocus() || (QApplication::focusWidget() && Grid->isAncestorOf(QApplication::focusWidget()))) {
    QDialog::keyPressEvent(event);
    return;
  }
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (VEEd->hasFocus())
      Apply_Exaggeration();
    else
      Apply_Zoom_Text(ZoomCmb->currentText());
    return;
  }
  if (keypad && event->key() == Qt::Key_Plus) {
    ZoomCmb->setCurrentIndex(4);
    Apply_Zoom_Text(ZoomCmb->itemText(4));
    return;
  }
  if (keypad && event->key() == Qt::Key_Minus) {
    ZoomCmb->setCurrentIndex(5);
    Apply_Zoom_Text(ZoomCmb->itemText(5));
    return;
  }
  // Esc closes through the same question as the window's close box.
  QDialog::keyPressEvent(event);
}

bool TPickerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImageScroll->viewport() && event->type() == QEvent::Resize && m_initialised && m_session.S2D) {
    size_view();
    Redraw();
  }
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    Modified = true;
    if (key->key() == Qt::Key_Down && Grid->currentRow() == Grid->rowCount() - 1) {
      // Moving down from the last row adds a row for the next entry.
      m_filling = true;
      const int row = Grid->rowCount();
      Grid->insertRow(row);
      Grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
      Grid->setCurrentCell(row, std::max(Grid->currentColumn(), 0));
      m_filling = false;
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- Closing ----------------------------------------------------------------------------------

bool TPickerForm::Save(TCloseType close_type) {
  table_to_grid();
  PikKind.Decimals = Decimals();
  const bool saved = PikKind.SavePicks(close_type);
  grid_to_table();
  return saved;
}

bool TPickerForm::can_close() {
  if (!Modified) return true;
  if (!contact_picker_form_detail::is_lithology(PikKind)) {
    const TCloseType close_type = Ask_Close_Options(false);
    if (close_type == ovctCancel) return false;
    // A save the database refused keeps the window and its picks.
    return Save(close_type);
  }
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.title = PikKind.Caption;
  request.text = "Copy/overwrite changes to main database?";
  request.yes_no = true;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Cancel;
  const TMessageAnswer answer = Show_Message_Request(request);
  if (answer == TMessageAnswer::Yes) return Save(ovctSave);
  return answer == TMessageAnswer::No;
}

void TPickerForm::done(int result) {
  if (!m_close_approved) {
    bool may_close = false;
    Guarded_Click([&] { may_close = can_close(); });
    if (!may_close) return;
    m_close_approved = true;
  }
  QDialog::done(result);
}

void TPickerForm::closeEvent(QCloseEvent* event) {
  if (!m_close_approved) {
    bool may_close = false;
    Guarded_Click([&] { may_close = can_close(); });
    if (!may_close) {
      event->ignore();
      return;
    }
    m_close_approved = true;
  }
  QDialog::closeEvent(event);
}

void TPickerForm::stratigraphy_clicked() {
  if (contact_picker_form_detail::is_lithology(PikKind)) return;
  if (Modified) {
    const TCloseType close_type = Ask_Close_Options(true);
    if (close_type == ovctCancel) return;
    if (!Save(close_type)) return;
    Modified = close_type != ovctDiscard;
  }
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  if (!dialogs.Edit_Type_Table) {
    Report_Dialog_Not_Available("The stratigraphy type-table editor");
    return;
  }
  dialogs.Edit_Type_Table("STRATIGRAPHY_TYPE_TABLE", true);
  // The grid is read again from the database, with the units as edited.
  PikKind.Initialize();
  PikKind.LoadLegendData();
  PikKind.LoadBoreholeData(m_session.Boreholes);
  CheckList->clear();
  grid_to_table();
  Redraw();
}

void TPickerForm::legend_clicked(QListWidgetItem* item) {
  table_to_grid();
  PikKind.SelectCheckList(CheckList->row(item));
  grid_to_table();
}

// --- Grid commands ----------------------------------------------------------------------------

QString TPickerForm::Selection_Text() const {
  const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
  if (ranges.isEmpty()) return {};
  const QTableWidgetSelectionRange& range = ranges.front();
  QString text;
  for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
    for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
      if (c > range.leftColumn()) text += QLatin1Char('\t');
      if (const QTableWidgetItem* item = Grid->item(r, c)) text += item->text();
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

void TPickerForm::copy_cells() {
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      editor && Grid->isAncestorOf(editor) && editor->hasSelectedText()) {
    editor->copy();
    return;
  }
  const QString text = Selection_Text();
  if (text.size() > 50'000'000) {
    Zardoz_Error("The selection is too large to be copied.");
    return;
  }
  QApplication::clipboard()->setText(text);
}

void TPickerForm::renumber_rows() {
  // Only the lithology grid numbers its rows; the stratigraphy grid's first
  // column names the boreholes.
  if (!contact_picker_form_detail::is_lithology(PikKind)) return;
  m_filling = true;
  for (int r = 0; r < Grid->rowCount(); ++r) Grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
  m_filling = false;
}

void TPickerForm::cut_cells() {
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      editor && Grid->isAncestorOf(editor) && editor->hasSelectedText()) {
    editor->cut();
    return;
  }
  copy_cells();
  delete_cells();
  renumber_rows();
}

void TPickerForm::delete_cells() {
  for (const QTableWidgetSelectionRange& range : Grid->selectedRanges())
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
      for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
        if (QTableWidgetItem* item = Grid->item(r, c)) item->setText(QString());
  Modified = true;
  Redraw();
}

void TPickerForm::select_all_cells() {
  Grid->clearSelection();
  if (Grid->rowCount() > 0 && Grid->columnCount() > 0)
    Grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, Grid->rowCount() - 1, Grid->columnCount() - 1), true);
}

void TPickerForm::paste_cells() {
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return;
  Paste_Text(text);
}

void TPickerForm::Paste_Text(const QString& given) {
  QString text = given;
  int skip = 0;
  while (skip < text.size() && (text[skip] == QLatin1Char('\t') || text[skip] == QLatin1Char('\r'))) ++skip;
  text = text.mid(skip);
  QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
  if (ranges.isEmpty() && Grid->currentRow() >= 0)
    ranges << QTableWidgetSelectionRange(Grid->currentRow(), Grid->currentColumn(), Grid->currentRow(),
                                         Grid->currentColumn());
  if (ranges.isEmpty()) return;
  const QTableWidgetSelectionRange range = ranges.front();
  const auto set = [this](int r, int c, const QString& value) {
    if (QTableWidgetItem* item = Grid->item(r, c))
      item->setText(value);
    else
      Grid->setItem(r, c, new QTableWidgetItem(value));
  };
  m_filling = true;
  if (!text.contains(QLatin1Char('\t')) && text.count(QLatin1Char('\r')) <= 1 && text.count(QLatin1Char('\n')) <= 1) {
    if (range.rowCount() == 1 && range.columnCount() == 1) {
      set(range.topRow(), range.leftColumn(), text);
    } else {
      QString flat = text;
      flat.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
      for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) set(r, c, flat);
    }
  } else {
    // Lines end at CR, CR LF or LF (text from Linux programs has LF alone).
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    bool too_wide = false;
    for (int i = 0; i < lines.size(); ++i) {
      const int r = range.topRow() + i;
      if (r >= Grid->rowCount()) {
        const int first_new = Grid->rowCount();
        Grid->setRowCount(r + 1);
        if (contact_picker_form_detail::is_lithology(PikKind))
          for (int n = first_new; n <= r; ++n) set(n, 0, QString::number(n + 1));
      }
      const QStringList fields = lines[i].split(QLatin1Char('\t'));
      for (int f = 0; f < fields.size(); ++f) {
        const int c = range.leftColumn() + f;
        if (c >= contact_picker_form_detail::Max_Paste_Columns) {
          too_wide = true;
          break;
        }
        if (c >= Grid->columnCount()) Grid->setColumnCount(c + 1);
        set(r, c, fields[f]);
      }
    }
    if (too_wide && !m_limit_reported) {
      m_limit_reported = true;
      Zardoz_Error("This program can only read up to " + std::to_string(contact_picker_form_detail::Max_Paste_Columns) +
                   " data columns.");
    }
  }
  m_filling = false;
  Modified = true;
  Redraw();
}

void TPickerForm::insert_rows() {
  int first = std::max(Grid->currentRow() + 1, 1), count = 1;
  if (!Ask_Insert_Rows(first, count) || count <= 0) return;
  first = std::clamp(first, 1, Grid->rowCount() + 1);
  for (int i = 0; i < count; ++i) Grid->insertRow(first - 1);
  m_filling = true;
  for (int r = first - 1; r < first - 1 + count; ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) Grid->setItem(r, c, new QTableWidgetItem);
  m_filling = false;
  renumber_rows();
  Modified = true;
  Redraw();
}

void TPickerForm::delete_rows() {
  int first = std::max(Grid->currentRow() + 1, 1), last = first;
  if (!Ask_Row_Range(first, last)) return;
  if (first > last) std::swap(first, last);
  first = std::clamp(first, 1, Grid->rowCount());
  last = std::clamp(last, 1, Grid->rowCount());
  if (Grid->rowCount() == 0) return;
  for (int r = last; r >= first; --r) Grid->removeRow(r - 1);
  renumber_rows();
  Modified = true;
  Redraw();
}

// --- Installation -----------------------------------------------------------------------------

void Install_Contact_Picker_Window() {
  Set_Contact_Picker_Window([](TPicker_Session& session) {
    TPickerForm form(session, QApplication::activeWindow());
    form.setWindowState(Qt::WindowMaximized);
    return form.exec() == QDialog::Accepted;
  });
}
