/*
 * Edits the rows of one lookup table in a grid window, for project tables as well as system ones.
 * OpenMiscTable creates the table for a kind, takes its dataset and shows it through the model, so
 * fTable, fDataSet and fModel have to change together. Commands work on the dataset directly and
 * then call RefreshGrid, since the grid sees just the model. The cell pickers gather name and
 * value pairs, which the model posts to the row in one call. Tools for particular table kinds are
 * functions plugged in through Lookup_Editor_Kind_Tools. Closing passes through done, which saves
 * the table.
 */
#include "database_tools/ui/data_edit_form.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <filesystem>

#include "commands/option_node_dialogs.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table_maker.h"
#include "database_tools/ui/grid_check_box_cell.h"
#include "database_tools/ui/import_misc_table_dialog.h"
#include "database_tools/ui/log_calibrator.h"
#include "database_tools/ui/misc_table_model.h"
#include "database_tools/ui/edit_grid.h"
#include "coords/projection_parameters.h"
#include "database_tools/ui/open_table_dialog.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"

namespace fs = std::filesystem;

// The static is built on the first call, so code that runs during static initialisation can use
// the tools whatever the order of the source files.
TLookupEditorKindTools& Lookup_Editor_Kind_Tools() {
  static TLookupEditorKindTools tools;
  return tools;
}

namespace {

// The window fills every tool of the table kinds and the help.
[[maybe_unused]] const bool kind_tool_slots = [] {
  using T = TLookupEditorKindTools;
  // Pairs a slot name with a member of the tools. The constant exists for this side effect at
  // program start, and a new tool needs its own line below to be registered.
  auto slot = []<class M>(const char* name, M T::*member) {
    Register_Member_Slot(std::string("Lookup_Editor_Kind_Tools.") + name, false, &Lookup_Editor_Kind_Tools, member);
  };
  slot("Palette", &T::Palette);
  slot("PlotPolygon", &T::PlotPolygon);
  slot("SelectBorehole", &T::SelectBorehole);
  slot("AddPolygonTable", &T::AddPolygonTable);
  slot("ColorFilter", &T::ColorFilter);
  slot("ApplyColorFilter", &T::ApplyColorFilter);
  slot("ClearColorFilter", &T::ClearColorFilter);
  slot("BuildLandGrid", &T::BuildLandGrid);
  slot("ImportLandGrid", &T::ImportLandGrid);
  slot("ShowHelp", &T::ShowHelp);
  return true;
}();

}  // namespace

namespace {

// A table kind without the field reads as Null, so the pickers can ask for optional columns such
// as Color or LineWidth without checking first.
TDbValue field_value(TClientDataSet& data, const std::string& name) {
  const TField* field = data.FindField(name);
  return field ? field->Value() : TDbValue::Null();
}

std::int64_t value_or(const TDbValue& value, std::int64_t fallback) {
  return value.IsNull() ? fallback : value.AsInteger();
}

// The error handlers ask this before Cancel, so that only a row open for change or newly added is
// cancelled.
bool editing_data_edit_form(const TClientDataSet& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

QImage cell_image(const QRect& rect, const QColor& background) {
  QImage image(rect.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it must be filled before anything is drawn on part of
  // it.
  image.fill(background);
  return image;
}

// Symbols, lines and patterns are drawn from the row's values; every other
// cell as the database grids draw theirs.
class TMiscCellDelegate : public TGridCheckBoxDelegate {
 public:
  TMiscCellDelegate(QTableView& grid, TMiscTableModel& model) : TGridCheckBoxDelegate(grid), m_model(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TMiscGridColumn& column = m_model.Columns()[index.column()];
    const TDbValue value = m_model.Value(index.row(), index.column());
    const bool drawn = column.ColumnType == lookup::ctSymbol || column.ColumnType == lookup::ctLine ||
                       column.ColumnType == lookup::ctPattern;
    // The picture is one pixel smaller than the cell on each side, so 3 pixels are the least that
    // leave something to draw on; 2 would give an empty image.
    if (!drawn || value.IsNull() || option.rect.width() < 3 || option.rect.height() < 3) {
      TGridCheckBoxDelegate::paint(painter, option, index);
      return;
    }
    const QColor band = index.data(Qt::BackgroundRole).value<QColor>();
    // Fills the whole cell, including the one-pixel border that the image does not cover.
    painter->fillRect(option.rect, band);
    try {
      const QRect inner = option.rect.adjusted(1, 1, -1, -1);
      QImage image = cell_image(inner, band);
      // Reads a companion column of the same row. The fallback stands in both for a column that
      // the table lacks and for an empty cell.
      auto row_value = [&](const char* name, std::int64_t fallback) {
        const int c = m_model.Column_Of(name);
        return c < 0 ? fallback : value_or(m_model.Value(index.row(), c), fallback);
      };
      if (column.ColumnType == lookup::ctSymbol) {
        const std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
        if (!file.empty())
          Draw_Vector_Symbol_On_Image(file, static_cast<std::int32_t>(value.AsInteger()),
                                      static_cast<TColor>(row_value("Color", 0)), 20, image);
      } else if (column.ColumnType == lookup::ctLine) {
        // The remainder keeps a stored style that is zero or more within 0 to 4, so 7 is drawn as
        // 2. GridEditButtonClick does the same, so the picker opens with the style seen in the
        // cell.
        const LType line = Make_LType(static_cast<TColor>(row_value("LineColor", 0)),
                                      static_cast<std::int32_t>(row_value("LineWidth", 1)),
                                      static_cast<TPenStyle>(value.AsInteger() % 5));
        Draw_Line_Type_On_Image(image, line);
      } else {
        pattern_rec pattern;
        pattern.Number = static_cast<std::int32_t>(value.AsInteger());
        // Without the column or a value, the pattern keeps the size it was constructed with.
        const int size = m_model.Column_Of("PatternSize");
        if (size >= 0 && !m_model.Value(index.row(), size).IsNull())
          pattern.Size = m_model.Value(index.row(), size).AsFloat();
        pattern.Thickness = static_cast<std::int32_t>(row_value("PatternThick", 1));
        pattern.Background = static_cast<TColor>(row_value("Background", clWhite));
        pattern.Foreground = static_cast<TColor>(row_value("Foreground", clBlack));
        int width = image.width();
        const int fill = m_model.Column_Of("FillPercent");
        // Draws a share of the width: 50 percent of 118 pixels gives 59, and the rest keeps the
        // band colour. A row without the value fills the whole width.
        if (fill >= 0 && !m_model.Value(index.row(), fill).IsNull())
          width = static_cast<int>(std::lround(width * m_model.Value(index.row(), fill).AsFloat() / 100.0));
        // This painter ends with the block, before the image is drawn into the cell; an image
        // should not be used while a painter is still active on it.
        QPainter image_painter(&image);
        TQPainterCanvas canvas(image_painter);
        Draw_Pattern_In_Rect(canvas, pattern, 0, 0, width, image.height(), false, true);
      }
      painter->drawImage(inner.topLeft(), image);
    } catch (const std::exception&) {
      // Without the symbol or pattern library the cell shows its number.
      TGridCheckBoxDelegate::paint(painter, option, index);
    }
  }

 private:
  TMiscTableModel& m_model;
};

// Clicks and the space bar toggle Boolean cells.
class TGridKeys : public QObject {
 public:
  // Parented to the grid, so the filter is deleted together with it.
  TGridKeys(QTableView& grid, TMiscTableModel& model) : QObject(&grid), m_grid(grid), m_model(model) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) return false;
    if (!m_model.Is_Bool_Column(m_grid.currentIndex().column())) return false;
    m_model.Toggle_Bool_Cell(m_grid.currentIndex());
    // The key is used up here, so the grid does not act on it a second time.
    return true;
  }

 private:
  QTableView& m_grid;
  TMiscTableModel& m_model;
};

bool pick_date(QWidget* parent, const QRect& cell, double& value) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Select Date"));
  auto* calendar = new QCalendarWidget(&dialog);
  // Dates are day numbers counted from this base: 2 is 1 January 1900. The value 0 stands for no
  // date, and the calendar then starts at today.
  const QDate base(1899, 12, 30);
  calendar->setSelectedDate(value == 0 ? QDate::currentDate() : base.addDays(static_cast<qint64>(std::floor(value))));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(calendar);
  layout->addWidget(buttons);
  if (parent) dialog.move(parent->mapToGlobal(cell.bottomLeft()));
  if (dialog.exec() != QDialog::Accepted) return false;
  // Whole days come back, so a time of day in the old value is lost once the dialog is accepted.
  // On Cancel the value stays untouched.
  value = static_cast<double>(base.daysTo(calendar->selectedDate()));
  return true;
}

bool ask_file_dialog(bool save, const std::string& filter, std::string& file_name) {
  QString qt_filter;
  // "Description|mask|Description|mask" as the file dialogs take it.
  const QStringList parts = QString::fromStdString(filter).split('|');
  // "Tab Files (*.tab)|*.tab" becomes "Tab Files (*.tab) (*.tab)", and pairs are joined by ";;".
  // Qt separates masks by spaces, hence the replaced semicolons. A last part without a partner is
  // left out.
  for (int i = 0; i + 1 < parts.size(); i += 2)
    qt_filter += (qt_filter.isEmpty() ? QString() : QStringLiteral(";;")) + parts[i] + " (" +
                 QString(parts[i + 1]).replace(';', ' ') + ")";
  const QString start = QString::fromStdString(file_name);
  const QString chosen = save ? QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), start, qt_filter)
                              : QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), start, qt_filter);
  // An empty name means the user cancelled; file_name then keeps what the caller passed in.
  if (chosen.isEmpty()) return false;
  file_name = chosen.toStdString();
  return true;
}

// Empty parts are kept: "a", two tabs and "b" give three parts, and an empty text gives one empty
// part. Paste_Table relies on this, since an empty cell must not shift the cells after it.
std::vector<std::string> split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(delimiter, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

// ---------------------------------------------------------------- construction

TfrmDataEdit::TfrmDataEdit(TDbConnection* project, bool system, QWidget* parent)
    : QDialog(parent), fIsSysDb(system), fProject(project) {
  setWindowTitle(QStringLiteral("Table Edit"));
  resize(640, 480);
  // Stays null without a project connection, as on a system form; the New and Open commands test
  // for it.
  if (fProject) TableMaker = std::make_unique<TMTableMaker>(*fProject);
  // The commands ask for files and clipboard text through these members, so a caller can replace
  // either without touching a command.
  AskFile = ask_file_dialog;
  ClipboardText = [] { return QApplication::clipboard()->text().toStdString(); };

  fModel = new TMiscTableModel(this);
  Grid = new QTableView(this);
  Grid->setModel(fModel);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setItemDelegate(new TMiscCellDelegate(*Grid, *fModel));
  Grid->installEventFilter(new TGridKeys(*Grid, *fModel));
  Grid->horizontalHeader()->setSectionsClickable(true);
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { GridTitleClick(c); });
  connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (fModel->Is_Bool_Column(index.column())) fModel->Toggle_Bool_Cell(index);
  });
  connect(Grid, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { GridEditButtonClick(index.row(), index.column()); });

  // The order matters: the menus and the tool bar take the actions made first, the layout takes
  // the tool bar, and Show_Kind_Actions changes the visibility of all of them.
  Build_Actions();
  Build_Menus();
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DatasheetPopup->popup(Grid->viewport()->mapToGlobal(at)); });

  auto* body = new QHBoxLayout;
  body->addWidget(ToolBar);
  body->addWidget(Grid, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu);
  layout->addLayout(body);
  Show_Kind_Actions();
}

TfrmDataEdit::~TfrmDataEdit() {
  // The model is a child of the form and outlives this body, so it must let go of the dataset
  // before the table behind it is destroyed.
  fModel->SetDataSet(nullptr);
  fTable.reset();
  TableMaker.reset();
}

QAction* TfrmDataEdit::Add_Action(QMenu* menu, const std::string& caption, const std::string& hint,
                                  const std::function<void(TfrmDataEdit&)>& handler, bool tool_button) {
  auto* action = new QAction(QString::fromStdString(caption), this);
  action->setToolTip(QString::fromStdString(hint));
  action->setStatusTip(QString::fromStdString(hint));
  // The handler is copied into the connection, because callers pass temporaries that are gone when
  // the action is triggered.
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { handler(*this); });
  if (menu) menu->addAction(action);
  if (tool_button && ToolBar) ToolBar->addAction(action);
  return action;
}

// Runs a plugged-in tool, or reports by name that there is none. EZardozAbort ends the tool
// without a message, while other errors are shown. The grid is read again even after a failure,
// because the tool may have changed rows before it.
void TfrmDataEdit::Kind_Tool(const std::function<void(TfrmDataEdit&)>& tool, const std::string& what) {
  if (!tool) {
    Report_Dialog_Not_Available(what);
    return;
  }
  try {
    tool(*this);
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  RefreshGrid();
}

void TfrmDataEdit::Build_Actions() {
  // Turns a member function without arguments into the handler form of Add_Action; menu and tool
  // bar places are given later, in Build_Menus.
  auto make = [this](const char* caption, const char* hint, void (TfrmDataEdit::*method)()) {
    return Add_Action(nullptr, caption, hint, [method](TfrmDataEdit& form) { (form.*method)(); });
  };
  cmdNew = make("New", "Start a new table.", &TfrmDataEdit::cmdNewExecute);
  cmdOpen = make("Open", "Open an existing table.", &TfrmDataEdit::cmdOpenExecute);
  cmdSaveAsDb = make("Save As ...", "Save data  as DB table with new name.", &TfrmDataEdit::cmdSaveAsDbExecute);
  cmdSaveAsTab = make("Export ...", "Save data  as TAB file with new name.", &TfrmDataEdit::cmdSaveAsTabExecute);
  cmdImport = make("Import ...", "Import data from another table", &TfrmDataEdit::cmdImportExecute);
  cmdExit = make("Exit", "Exit data editor and return to main menu.", &TfrmDataEdit::cmdExitExecute);
  cmdClearSort = make("Clear Sort", "", &TfrmDataEdit::cmdClearSortExecute);

  cmdEditCut = Add_Action(nullptr, "Cu&t", "Cut", [](TfrmDataEdit& form) {
    // The cell editor is a line edit below the grid and exists only around an edit, so without one
    // the command does nothing.
    if (auto* editor = form.Grid->findChild<QLineEdit*>()) editor->cut();
  });
  cmdEditCopy = Add_Action(nullptr, "&Copy", "Copy", [](TfrmDataEdit& form) {
    // With an open editor its selected text is copied; otherwise the whole value of the current
    // cell goes to the clipboard.
    if (auto* editor = form.Grid->findChild<QLineEdit*>(); editor && form.Editing_Cell())
      editor->copy();
    else
      QApplication::clipboard()->setText(form.Grid->currentIndex().data(Qt::EditRole).toString());
  });
  cmdEditPaste = make("&Paste", "Paste", &TfrmDataEdit::cmdEditPasteExecute);
  cmdEditUndo = Add_Action(nullptr, "&Undo", "Undo", [](TfrmDataEdit& form) {
    if (auto* editor = form.Grid->findChild<QLineEdit*>()) editor->undo();
  });
  cmdEditDelete = Add_Action(nullptr, "Delete", "Delete|Erases the selection", [](TfrmDataEdit& form) {
    // Delete on a closed cell opens its editor first. Without a selection the one character after
    // the cursor is taken, so "1234" with the cursor behind the 2 becomes "124".
    if (!form.Editing_Cell()) form.Grid->edit(form.Grid->currentIndex());
    if (auto* editor = form.Grid->findChild<QLineEdit*>()) {
      if (!editor->hasSelectedText()) editor->setSelection(editor->cursorPosition(), 1);
      editor->del();
    }
  });
  cmdEditCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  cmdEditCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  cmdEditPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  cmdEditUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  cmdEditDelete->setShortcut(QKeySequence(Qt::Key_Delete));

  cmdDataSetInsert = make("&Insert Row", "Insert a row", &TfrmDataEdit::cmdDataSetInsertExecute);
  cmdDataSetDelete = make("&Delete Row", "Delete a row", &TfrmDataEdit::cmdDataSetDeleteExecute);
  cmdDataSetFirst = Add_Action(nullptr, "&First", "First", [](TfrmDataEdit& form) {
    if (form.fModel->rowCount() > 0) form.Grid->setCurrentIndex(form.fModel->index(0, 0));
  });
  cmdDataSetLast = Add_Action(nullptr, "&Last", "Last", [](TfrmDataEdit& form) {
    if (form.fModel->rowCount() > 0) form.Grid->setCurrentIndex(form.fModel->index(form.fModel->rowCount() - 1, 0));
  });
  cmdRenumber_ = make("Renumber", "Renumber", &TfrmDataEdit::cmdRenumberExecute);

  cmdPalette_ = Add_Action(nullptr, "Palette", "Adjust color palette.", [](TfrmDataEdit& form) {
    form.Kind_Tool(Lookup_Editor_Kind_Tools().Palette, "The colour palette");
  });
  cmdPlotPolygon_ = Add_Action(nullptr, "Plot", "Plot Polygon", [](TfrmDataEdit& form) {
    form.Kind_Tool(Lookup_Editor_Kind_Tools().PlotPolygon, "The polygon plot");
  });
  cmdAddPolyTable = Add_Action(nullptr, "Add a Polygon Table", "", [](TfrmDataEdit& form) {
    form.Kind_Tool(Lookup_Editor_Kind_Tools().AddPolygonTable, "Polygon-table picking");
  });
  cmdSelectBorehole = Add_Action(nullptr, "Select", "", [](TfrmDataEdit& form) {
    // One button with two meanings: for a list of polygons it triggers the polygon-table action,
    // otherwise it runs the borehole tool. Show_Kind_Actions sets the matching tool tip.
    if (form.TableType() == mttPolygons)
      form.cmdAddPolyTable->trigger();
    else
      form.Kind_Tool(Lookup_Editor_Kind_Tools().SelectBorehole, "Borehole coordinates");
  });
  cmdColorFilter_ = Add_Action(nullptr, "Filter", "Show only selected color systems", [](TfrmDataEdit& form) {
    form.Kind_Tool(Lookup_Editor_Kind_Tools().ColorFilter, "The colour-system filter");
  });
  cmdBuildPlattora = Add_Action(nullptr, "Land Grid", "Build Custom Land Grid files", [](TfrmDataEdit& form) {
    form.Kind_Tool(Lookup_Editor_Kind_Tools().BuildLandGrid, "The land-grid builder");
  });
  const char* land_grid[6] = {"IHS ( Petroleum Information / Dwights ) ...", "TMC (Topographic Mapping Company) ...",
                              "Tobin / GII ASCII-31 ...", "Tobin / TDRBM II ...", "Whitestar ...",
                              "Vantorel Plattora ..."};
  // The position in the list above, 0 to 5, is the number handed to the import tool, so reordering
  // the captions changes which source is imported.
  for (int source = 0; source < 6; ++source)
    cmdImportLandGrid[source] = Add_Action(nullptr, land_grid[source], "", [source](TfrmDataEdit& form) {
      const auto& import = Lookup_Editor_Kind_Tools().ImportLandGrid;
      // An empty function is passed on when no import is registered, so that Kind_Tool reports it;
      // a wrapper lambda would always look present. Holding the tool by reference is sound because
      // the tools live in a static.
      form.Kind_Tool(import ? std::function<void(TfrmDataEdit&)>(
                                  [&import, source](TfrmDataEdit& f) { import(f, source); })
                            : std::function<void(TfrmDataEdit&)>(),
                     "The land-grid import");
    });
  cmdHelp_ = make("Help", "", &TfrmDataEdit::cmdHelpExecute);
  cmdHelp_->setShortcut(QKeySequence(Qt::Key_F1));
  // The keys work only while the focus is in this window or one of its children. For that the
  // actions must also belong to the form itself, which addActions does.
  for (QAction* action : {cmdEditCut, cmdEditCopy, cmdEditPaste, cmdEditUndo, cmdEditDelete, cmdHelp_})
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addActions({cmdEditCut, cmdEditCopy, cmdEditPaste, cmdEditUndo, cmdEditDelete, cmdHelp_});
}

void TfrmDataEdit::Build_Menus() {
  MainMenu = new QMenuBar(this);
  mmiFile = MainMenu->addMenu(QStringLiteral("&File"));
  mmiFile->addActions({cmdNew, cmdOpen, cmdSaveAsDb});
  mmiFile->addSeparator();
  mmiFile->addAction(cmdClearSort);
  // Kept in a member so that a system form can hide the line together with the commands around it.
  SelectSeparator = mmiFile->addSeparator();
  mmiFile->addAction(cmdSelectBorehole);
  mmiLandGridImport = mmiFile->addMenu(QStringLiteral("&Import Commercial Land-Grid Data ..."));
  for (QAction* action : cmdImportLandGrid) mmiLandGridImport->addAction(action);
  mmiFile->addActions({cmdImport, cmdSaveAsTab});
  mmiFile->addSeparator();
  mmiFile->addAction(cmdExit);

  mmiEdit = MainMenu->addMenu(QStringLiteral("&Edit"));
  mmiEdit->addActions({cmdEditCut, cmdEditCopy, cmdEditPaste, cmdEditDelete});
  mmiEdit->addSeparator();
  mmiRows = mmiEdit->addMenu(QStringLiteral("&Rows"));
  mmiRows->addActions({cmdDataSetInsert, cmdDataSetDelete});
  mmiGoTo = mmiRows->addMenu(QStringLiteral("&Go to"));
  mmiGoTo->addActions({cmdDataSetFirst, cmdDataSetLast});
  mmiEdit->addAction(cmdAddPolyTable);
  mmiHelp = MainMenu->addMenu(QStringLiteral("&Help"));
  mmiHelp->addAction(cmdHelp_);

  DatasheetPopup = new QMenu(this);
  DatasheetPopup->addActions({cmdEditCut, cmdEditCopy, cmdEditPaste, cmdEditDelete, cmdEditUndo});
  DatasheetPopup->addSeparator();
  DatasheetPopup->addActions({cmdDataSetInsert, cmdDataSetDelete});
  // Shown only with the polygon command below it, so other kinds have no stray line at the end of
  // the popup.
  PopupPolySeparator = DatasheetPopup->addSeparator();
  DatasheetPopup->addAction(cmdAddPolyTable);

  ToolBar = new QToolBar(this);
  ToolBar->setOrientation(Qt::Vertical);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar->addActions({cmdNew, cmdOpen, cmdEditCut, cmdEditCopy, cmdEditPaste, cmdEditDelete, cmdPalette_,
                       cmdPlotPolygon_, cmdSelectBorehole, cmdRenumber_, cmdColorFilter_});
  ToolBar->addAction(cmdBuildPlattora);
  btnBuildPlattora = cmdBuildPlattora;
  ToolBar->addAction(cmdExit);
}

// ---------------------------------------------------------------- opening

void TfrmDataEdit::OpenMiscTable(const std::string& name, TMTableType kind, TDbConnection* connection) {
  // The old table is detached from the model, saved and dropped before the new one is made. An
  // error while saving is shown but does not stop the change to the other table.
  fModel->SetDataSet(nullptr);
  if (fTable) {
    try {
      fTable->Save();
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
    }
    fDataSet = nullptr;
    fTable.reset();
  }
  // Held in a local until it is loaded: if loading throws, fTable and fDataSet stay null and the
  // model has no dataset.
  std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(kind);
  if (fIsSysDb) {
    table->LoadSys(name, connection);
    setWindowTitle(QString::fromStdString(table->TableTypeCaption()));
  } else {
    table->Load(name, connection);
    setWindowTitle(QString::fromStdString(table->TableTypeCaption() + ": " + name));
  }
  fTable = std::move(table);
  fDataSet = fTable->Dataset();
  BuildGridColumns();
  // An empty name gives a table with its columns set up but not opened. If opening fails, the
  // error is shown and the form keeps the unopened table.
  if (!name.empty()) {
    try {
      fTable->Open();
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
    }
  }
  // Comes after the columns and the opening, so the model gets the dataset once both are done.
  fModel->SetDataSet(fDataSet);
  Show_Kind_Actions();
}

// Hides every kind-specific action first and then shows those of the current kind, because the
// same form can move from one kind to another.
void TfrmDataEdit::Show_Kind_Actions() {
  for (QAction* action : {cmdPalette_, cmdPlotPolygon_, cmdRenumber_, cmdColorFilter_, cmdSelectBorehole,
                          cmdAddPolyTable, PopupPolySeparator, cmdBuildPlattora})
    action->setVisible(false);
  mmiLandGridImport->menuAction()->setVisible(false);
  for (QAction* action : cmdImportLandGrid) action->setVisible(false);
  cmdSelectBorehole->setToolTip(QString());
  switch (TableType()) {
    case mttMinMaxColor:
      cmdPalette_->setVisible(true);
      break;
    case mttXy:
      cmdSelectBorehole->setVisible(true);
      break;
    case mttPolygon:
      cmdPlotPolygon_->setVisible(true);
      break;
    case mttPolygons:
      PopupPolySeparator->setVisible(true);
      cmdAddPolyTable->setVisible(true);
      cmdSelectBorehole->setVisible(true);
      cmdSelectBorehole->setToolTip(QStringLiteral("Select a polygon table"));
      break;
    case mttColorName: {
      cmdColorFilter_->setVisible(true);
      const auto& apply = Lookup_Editor_Kind_Tools().ApplyColorFilter;
      // The filter is applied whenever such a table is opened. It overwrites the title, so this
      // has to run after OpenMiscTable has set the plain one.
      if (apply && fDataSet && apply(*this)) {
        setWindowTitle(QString::fromStdString(fTable->TableTypeCaption() + " ( Filtered )"));
        RefreshGrid();
      }
      break;
    }
    case mttLandGrid:
      cmdBuildPlattora->setVisible(true);
      mmiLandGridImport->menuAction()->setVisible(true);
      for (QAction* action : cmdImportLandGrid) action->setVisible(true);
      break;
    default:
      break;
  }
  // Depends on the field and not on the kind, so it comes after the switch: any table with a
  // SortOrder field can be renumbered.
  if (fDataSet && fDataSet->FindField("SortOrder")) {
    cmdRenumber_->setVisible(true);
    cmdRenumber_->setToolTip(
        QString::fromStdString("Renumber the " + fDataSet->FieldByName("SortOrder").DisplayName() + " column"));
  }
  // A system form never opens, creates or copies tables.
  if (fIsSysDb)
    for (QAction* action : {cmdSaveAsDb, cmdNew, cmdOpen, SelectSeparator}) action->setVisible(false);
}

// Turns the table's declared columns into grid columns, in declared order. Grid section i and
// columns[i] are the same column, which the loop at the end and the handlers that get a column
// number rely on.
void TfrmDataEdit::BuildGridColumns() {
  std::vector<TMiscGridColumn> columns;
  if (fTable && fDataSet) {
    for (const TMiscColumn& declared : fTable->Columns()) {
      // The order of older tables is read from Index, never shown.
      if (declared.FieldName == "Index") continue;
      const TField* field = fDataSet->FindField(declared.FieldName);
      // A declared column that the dataset does not have is left out, so the grid has no column
      // without a field.
      if (!field) continue;
      bool listed = false;
      // When a field is declared twice, the first declaration wins.
      for (const TMiscGridColumn& c : columns) listed = listed || c.FieldName == declared.FieldName;
      if (listed) continue;
      TMiscGridColumn column;
      column.FieldName = declared.FieldName;
      column.ReadOnly = field->ReadOnly;
      column.ColumnType = declared.ColumnType;
      column.Width = declared.ColWidth;
      column.Visible = declared.IsDisplayed;
      column.Title = declared.Title;
      // These are the types for which GridEditButtonClick has a picker. A new picker needs its
      // type here as well, since that method returns early for columns without the ellipsis.
      switch (declared.ColumnType) {
        case lookup::ctColor:
        case lookup::ctSymbol:
        case lookup::ctPattern:
        case lookup::ctLine:
        case lookup::ctFile:
        case lookup::ctMemo:
        case lookup::ctImageFile:
        case lookup::ctDate:
          column.Ellipsis = true;
          break;
        default:
          break;
      }
      columns.push_back(column);
    }
  }
  // The model must know its columns before the header has sections to hide or to size. A width of
  // 0 leaves the grid's own width.
  fModel->SetColumns(columns);
  for (size_t i = 0; i < columns.size(); ++i) {
    Grid->setColumnHidden(static_cast<int>(i), !columns[i].Visible);
    if (columns[i].Width > 0) Grid->setColumnWidth(static_cast<int>(i), columns[i].Width);
  }
}

void TfrmDataEdit::RefreshGrid() { fModel->Reload(); }

bool TfrmDataEdit::Editing_Cell() const {
  const auto* editor = Grid->findChild<QLineEdit*>();
  // Visibility is tested too, because Qt hides a closed editor at once but deletes it later, so a
  // child may still be found after the edit ended.
  return editor && editor->isVisible();
}

// ---------------------------------------------------------------- commands

void TfrmDataEdit::cmdNewExecute() {
  std::string name;
  if (!AskName("Create a New Table", "Enter a table name", name)) return;
  name = Trim_Text(name);
  if (name.empty() || !TableMaker) return;
  std::vector<std::string> names;
  // Only names of the current kind are compared, since the list is asked for that kind.
  TableMaker->GetTableList(TableType(), names);
  for (const std::string& existing : names)
    if (Texts_Equal(existing, name, false)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
  OpenMiscTable(name, TableType(), fProject);
}

void TfrmDataEdit::cmdOpenExecute() {
  if (!TableMaker) return;
  TdlgOpenTable dialog(this);
  dialog.SetTableMaker(TableMaker.get());
  dialog.SetInitialTableType(TableType());
  if (dialog.exec() != QDialog::Accepted || dialog.SelectedTable().empty()) return;
  // The chosen table may be of another kind than the current one; OpenMiscTable then rebuilds the
  // columns and the visible actions.
  OpenMiscTable(dialog.SelectedTable(), dialog.SelectedTableType(), fProject);
}

void TfrmDataEdit::cmdSaveAsDbExecute() {
  if (fIsSysDb || !fTable) return;
  const std::string current = fTable->SourceTableName();
  // The suggestion is just the last part of the source name, without folders.
  std::string name = fs::path(current).filename().string();
  if (!AskName("Save As Table", "Select a table name", name)) return;
  if (Texts_Equal(name, current, false)) return;
  try {
    // Inside the try, so that an error from the row still being edited is shown like an error of
    // the save itself.
    fDataSet->CheckBrowseMode();
    fTable->SaveAsTable(name, fProject);
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  RefreshGrid();
}

void TfrmDataEdit::cmdSaveAsTabExecute() {
  if (!fTable) return;
  std::string file = fTable->SourceTableName();
  // Lets the dialog start in the project folder: the source name "Wells" in "/proj" is offered as
  // "/proj/Wells", and if it is accepted without an extension the file becomes "/proj/Wells.tab".
  if (fs::path(file).is_relative()) file = (fs::path(Current_Project_Folder()) / file).string();
  if (!AskFile(true, "Tab Files (*.tab)|*.tab|All Files (*.*)|*.*", file)) return;
  if (fs::path(file).extension().empty()) file += ".tab";
  try {
    fDataSet->CheckBrowseMode();
    fTable->SaveAsTab(file, '\t');
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  RefreshGrid();
}

void TfrmDataEdit::cmdImportExecute() {
  if (!fTable || !fDataSet) {
    Zardoz_Warning("You must choose a table to accept the import before you can import the data.");
    return;
  }
  // The filter comes off first, so the import works on the whole table and not just on the rows in
  // view. The registered tool takes precedence; without one the dataset's own switch is turned
  // off.
  if (fDataSet->Filtered()) {
    const auto& clear = Lookup_Editor_Kind_Tools().ClearColorFilter;
    if (clear)
      clear(*this);
    else
      fDataSet->SetFiltered(false);
  }
  fDataSet->CheckBrowseMode();
  TdlgImportMTable dialog(this);
  dialog.SetCurrentTable(fTable.get());
  if (fIsSysDb) {
    dialog.ConfigureForSystemTable();
    dialog.edtDir->setText(QString::fromStdString(DNA ? DNA->Orvane_Config_Folder : std::string()));
  } else {
    dialog.edtDir->setText(QString::fromStdString(Current_Project_Folder()));
  }
  dialog.exec();
  // Refreshed whatever the dialog returned, so its result is not looked at.
  RefreshGrid();
}

void TfrmDataEdit::cmdEditPasteExecute() {
  const std::string text = ClipboardText();
  if (text.empty()) return;
  // A tab is the sign of copied table cells. Text without one goes into the current cell at the
  // cursor, even if it has several lines; text with one replaces the rows of the table.
  if (text.find('\t') == std::string::npos) {
    if (!Editing_Cell()) Grid->edit(Grid->currentIndex());
    if (auto* editor = Grid->findChild<QLineEdit*>()) editor->insert(QString::fromStdString(text));
    return;
  }
  Paste_Table(text);
}

void TfrmDataEdit::Paste_Table(const std::string& text) {
  if (!fTable || !fDataSet || !fDataSet->Active()) return;
  if (!AskYesNo("Confirm", "Pasting will replace the current contents of the table.\r\nDo you want to continue?"))
    return;
  // The data columns in grid order: after id, ProjectTablesId and SortOrder.
  std::vector<std::string> targets;
  // Hidden columns count as targets too. With the columns id, SortOrder, Name and Color, the line
  // "Sand", tab, "255" puts Sand into Name and 255 into Color.
  for (const TMiscGridColumn& column : fModel->Columns())
    if (column.FieldName != "id" && column.FieldName != "ProjectTablesId" && column.FieldName != "SortOrder")
      targets.push_back(column.FieldName);
  Grid->setEnabled(false);
  try {
    fDataSet->CheckBrowseMode();
    fDataSet->First();
    while (!fDataSet->IsEmpty()) fDataSet->Delete();
    std::string lines = text;
    // Makes all line ends alike. A pair of carriage return and line feed becomes two line feeds,
    // and the empty line between them is skipped below.
    for (char& c : lines)
      if (c == '\r') c = '\n';
    int order = 0;
    for (const std::string& line : split(lines, '\n')) {
      if (line.empty()) continue;
      fDataSet->Append();
      if (fDataSet->State() != TDataSetState::dsInsert) continue;
      if (TField* sort_order = fDataSet->FindField("SortOrder")) sort_order->SetAsFloat(++order);
      const std::vector<std::string> fields = split(line, '\t');
      // Stops at the shorter of the two lists: surplus fields are ignored, and columns without a
      // field are not set.
      for (size_t i = 0; i < fields.size() && i < targets.size(); ++i)
        fDataSet->FieldByName(targets[i]).SetValue(TDbValue::Text(fields[i]));
      try {
        fDataSet->Post();
      } catch (const EZardozAbort&) {
        // A line without data is dropped by the table's own rule.
      }
    }
  } catch (const std::exception& error) {
    // Drops just the row being built when the error came; the rows posted before it stay.
    if (editing_data_edit_form(*fDataSet)) fDataSet->Cancel();
    ShowError("Error", error.what());
  }
  Grid->setEnabled(true);
  RefreshGrid();
}

void TfrmDataEdit::cmdClearSortExecute() {
  if (!fTable || !fDataSet) return;
  std::string index;
  // Returns to the table's own order by joining its displayed, indexed columns with semicolons,
  // such as "SortOrder;Name". If there are none, the index is empty.
  for (const TMiscColumn& column : fTable->Columns())
    if (column.IsDisplayed && column.IsIndexed && fDataSet->FindField(column.FieldName))
      index += (index.empty() ? "" : ";") + column.FieldName;
  fDataSet->CheckBrowseMode();
  fDataSet->SetIndexFieldNames(index);
  RefreshGrid();
}

void TfrmDataEdit::cmdRenumberExecute() {
  if (!fDataSet || !fDataSet->FindField("SortOrder") || !fDataSet->Active()) return;
  // Puts the rows into the table's own order first, so a sort by a clicked title does not decide
  // the new numbers.
  cmdClearSortExecute();
  const std::string index = fDataSet->IndexFieldNames();
  // The ids are collected before any change, because a new SortOrder could move a row within the
  // index while the loop walks along it.
  std::vector<TDbValue> ids;
  for (fDataSet->First(); !fDataSet->Eof(); fDataSet->Next()) ids.push_back(fDataSet->FieldByName("id").Value());
  fDataSet->DisableControls();
  try {
    // Switched off for the same reason while the numbers are written; the rows are found by id and
    // not by position.
    fDataSet->SetIndexFieldNames("");
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!fDataSet->Locate("id", {ids[i]})) continue;
      fDataSet->Edit();
      // Numbers start at 1 and leave no gaps while every id is found: rows ordered by 1, 2.5 and 7
      // get 1, 2 and 3.
      fDataSet->FieldByName("SortOrder").SetAsFloat(static_cast<double>(i + 1));
      fDataSet->Post();
    }
  } catch (const std::exception& error) {
    if (editing_data_edit_form(*fDataSet)) fDataSet->Cancel();
    ShowError("Error", error.what());
  }
  // Reached after an error too, since the handler above does not rethrow. Without it the dataset
  // would stay unsorted with its controls disabled.
  fDataSet->SetIndexFieldNames(index);
  fDataSet->EnableControls();
  fDataSet->First();
  RefreshGrid();
  if (fModel->rowCount() > 0) Grid->setCurrentIndex(fModel->index(0, 0));
}

void TfrmDataEdit::cmdDataSetInsertExecute() {
  if (!fDataSet || !fDataSet->Active()) return;
  try {
    fDataSet->CheckBrowseMode();
    RefreshGrid();
    fDataSet->Append();
  } catch (const std::exception& error) {
    if (editing_data_edit_form(*fDataSet)) fDataSet->Cancel();
    ShowError("Error", error.what());
  }
  RefreshGrid();
  // The new row is looked for at the end of the model, and selecting it lets the user type at
  // once.
  if (fModel->rowCount() > 0) Grid->setCurrentIndex(fModel->index(fModel->rowCount() - 1, 0));
}

void TfrmDataEdit::cmdDataSetDeleteExecute() {
  if (!fDataSet || !fDataSet->Active() || fModel->rowCount() == 0) return;
  if (!AskYesNo("Confirm", "Delete record?")) return;
  // Without a current cell, the row on which the model stands is taken.
  const int row = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : fModel->Current_Row();
  try {
    // A row that was added but not yet posted is not in the table, so it is cancelled; a stored
    // row is made current first and then deleted. If the move fails, nothing is deleted.
    if (fModel->Pending_Insert_Row(row)) {
      fDataSet->Cancel();
    } else if (fModel->Move_To(row)) {
      fDataSet->Delete();
    }
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  RefreshGrid();
}

void TfrmDataEdit::cmdHelpExecute() {
  const auto& help = Lookup_Editor_Kind_Tools().ShowHelp;
  if (!help) {
    Report_Dialog_Not_Available("The help");
    return;
  }
  // The page comes from the table in the form; without a table a fixed page name is passed.
  help(fTable ? fTable->HelpLink : std::string("undefined.htm"));
}

void TfrmDataEdit::GridTitleClick(int column) {
  if (!fDataSet || column < 0 || column >= static_cast<int>(fModel->Columns().size())) return;
  const TMiscGridColumn& c = fModel->Columns()[column];
  // Memo columns are not sorted. For others the clicked column becomes the only sort key and
  // replaces an earlier order until Clear Sort.
  if (c.ColumnType == lookup::ctMemo) return;
  fDataSet->CheckBrowseMode();
  fDataSet->SetIndexFieldNames(c.FieldName);
  RefreshGrid();
}

void TfrmDataEdit::cmdExitExecute() {
  if (fDataSet && fDataSet->Active()) {
    try {
      // EZardozAbort lets the form close, whereas any other error is shown and keeps it open, so
      // the user can correct the row.
      fDataSet->CheckBrowseMode();
    } catch (const EZardozAbort&) {
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
      return;
    }
  }
  done(Accepted);
}

// Every accept or reject ends here, so the table is saved on Escape as well as on Exit. An error
// while saving is shown, and the form still closes.
void TfrmDataEdit::done(int result) {
  if (fTable) {
    try {
      // A row still being inserted is dropped, so an unfinished line is not saved with the rest.
      if (fDataSet && fDataSet->State() == TDataSetState::dsInsert) fDataSet->Cancel();
      fTable->Save();
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
    }
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- cell pickers

void TfrmDataEdit::Calibrate_Image(int row, const std::string& file,
                                   std::vector<std::pair<std::string, TDbValue>>& store) {
  // The values below are read from the dataset's current row, so the clicked row must be made
  // current first.
  if (!fModel->Move_To(row)) return;
  // Missing fields and empty cells both count as 0, which is what an image without an earlier
  // calibration starts with.
  auto read = [this](const char* name) {
    const TDbValue value = field_value(*fDataSet, name);
    return value.IsNull() ? 0.0 : value.AsFloat();
  };
  double upper = read("Depth1"), lower = read("Depth2");
  int header = static_cast<int>(read("Header")), footer = static_cast<int>(read("Footer"));
  // Depths and margins go in with the stored values and are written to the row only when the
  // dialog reports success.
  const bool calibrated =
      Raster_Log_Calibration_Dialog(file, upper, lower, header, footer, GetVarInt("FIELDMAP", "SCROLL_INCREMENTS", 0),
                                    GetVarInt("FIELDMAP", "SCALE_INCREMENTS", 0));
  if (calibrated)
    for (const auto& [name, value] : std::vector<std::pair<std::string, TDbValue>>{
             {"Depth1", TDbValue::Real(upper)},
             {"Depth2", TDbValue::Real(lower)},
             {"Header", TDbValue::Integer(header)},
             {"Footer", TDbValue::Integer(footer)}})
      if (fDataSet->FindField(name)) store.push_back({name, value});
  // Stored in both cases, so a cancelled calibration marks the row as not ready. The pairs join
  // the caller's list and are posted together with the file name.
  if (fDataSet->FindField("DataOk")) store.push_back({"DataOk", TDbValue::Boolean(calibrated)});
}

void TfrmDataEdit::GridEditButtonClick(int row, int column) {
  if (!fDataSet || column < 0 || column >= static_cast<int>(fModel->Columns().size())) return;
  // A copy, so the column stays usable while a picker is open, whatever happens to the model's own
  // list.
  const TMiscGridColumn c = fModel->Columns()[column];
  // Moving to the row is part of the test, because the pickers read companion fields such as Color
  // from the dataset's current row.
  if (!c.Ellipsis || c.ReadOnly || !fModel->Move_To(row)) return;
  const TDbValue value = fModel->Value(row, column);
  std::vector<std::pair<std::string, TDbValue>> store;
  switch (c.ColumnType) {
    case lookup::ctColor: {
      const TColor start = value.IsNull() || value.AsInteger() < 0 ? 0 : static_cast<TColor>(value.AsInteger());
      const TColor chosen = Pick_Custom_Color(start);
      // An unchanged colour is not written, except into an empty cell, where even the starting
      // colour is a new value.
      if (chosen != start || value.IsNull()) store.push_back({c.FieldName, TDbValue::Integer(chosen)});
      break;
    }
    case lookup::ctSymbol: {
      std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
      const TDbValue colour = field_value(*fDataSet, "Color");
      int number = value.IsNull() ? 14 : static_cast<int>(value.AsInteger());
      TColor shade = colour.IsNull() || colour.AsInteger() < 0 ? 0 : static_cast<TColor>(colour.AsInteger());
      const int old_number = number;
      const TColor old_shade = shade;
      if (!Select_Symbol_Dialog(file, number, shade, true)) break;
      // Remembered for the whole program once the dialog is confirmed, even if the symbol stayed
      // the same. The grid draws its symbol cells from the same setting, so they follow a newly
      // chosen file.
      SetVarString("SYS", "SYMBOL_TABLE", file);
      if (number != old_number || shade != old_shade || value.IsNull()) {
        store.push_back({c.FieldName, TDbValue::Integer(number)});
        if (fDataSet->FindField("Color")) store.push_back({"Color", TDbValue::Integer(shade)});
      }
      break;
    }
    case lookup::ctLine: {
      LType line = Make_LType(static_cast<TColor>(value_or(field_value(*fDataSet, "LineColor"), 0)),
                              static_cast<std::int32_t>(value_or(field_value(*fDataSet, "LineWidth"), 1)),
                              static_cast<TPenStyle>(value_or(value, 0) % 5));
      if (!Line_Type_Dialog(line, true)) break;
      store.push_back({c.FieldName, TDbValue::Integer(line.style)});
      // Width and colour are written only if the table has these fields, while the style goes into
      // the clicked column itself.
      if (fDataSet->FindField("LineWidth")) store.push_back({"LineWidth", TDbValue::Integer(line.width)});
      if (fDataSet->FindField("LineColor")) store.push_back({"LineColor", TDbValue::Integer(line.color)});
      break;
    }
    case lookup::ctPattern: {
      pattern_rec pattern;
      pattern.Number = static_cast<std::int32_t>(value_or(value, 0));
      const TDbValue size = field_value(*fDataSet, "PatternSize");
      pattern.Size = size.IsNull() ? 3.0 : size.AsFloat();
      pattern.Thickness = static_cast<std::int32_t>(value_or(field_value(*fDataSet, "PatternThick"), 1));
      pattern.Background = static_cast<TColor>(value_or(field_value(*fDataSet, "Background"), clWhite));
      pattern.Foreground = static_cast<TColor>(value_or(field_value(*fDataSet, "Foreground"), clBlack));
      if (!Select_Pattern_Record(pattern)) break;
      // The number is stored for the clicked column, and the other parts of the pattern follow for
      // those fields that the table has.
      store = {{c.FieldName, TDbValue::Integer(pattern.Number)}};
      for (const auto& [name, v] : std::vector<std::pair<std::string, TDbValue>>{
               {"PatternSize", TDbValue::Real(pattern.Size)},
               {"PatternThick", TDbValue::Integer(pattern.Thickness)},
               {"Background", TDbValue::Integer(pattern.Background)},
               {"Foreground", TDbValue::Integer(pattern.Foreground)}})
        if (fDataSet->FindField(name)) store.push_back({name, v});
      break;
    }
    case lookup::ctFile:
    case lookup::ctImageFile: {
      const std::string folder = Current_Project_Folder();
      // An empty cell starts the dialog in the project folder; a stored name is joined to that
      // folder first.
      std::string file = value.IsNull() ? folder + "/" : (fs::path(folder) / value.AsString()).string();
      const std::string filter =
          c.ColumnType == lookup::ctFile
              ? "All Files (*.*)|*.*"
              : "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|"
                "*.jpeg;*.jpg|PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files "
                "(*.*)|*.*";
      if (!AskFile(false, filter, file)) break;
      std::error_code error;
      // The form with an error code does not throw, so a name that is no existing file simply ends
      // the pick.
      if (!fs::is_regular_file(file, error)) break;
      const fs::path inside = fs::path(folder) / fs::path(file).filename();
      try {
        // Tables name their files inside the project folder only.
        if (!fs::equivalent(fs::path(file).parent_path(), folder, error)) Copy_File_Checked(file, inside.string());
      } catch (const std::exception& failure) {
        ShowError("Error", failure.what());
        break;
      }
      // The bare name is stored: "/data/log.png" picked for the project "/proj" is copied to
      // "/proj/log.png" and kept as "log.png".
      store.push_back({c.FieldName, TDbValue::Text(inside.filename().string())});
      if (c.ColumnType == lookup::ctImageFile) Calibrate_Image(row, inside.string(), store);
      break;
    }
    case lookup::ctDate: {
      double date = value.IsNull() ? 0 : value.AsDateTime();
      if (!pick_date(Grid, Grid->visualRect(fModel->index(row, column)), date)) break;
      store.push_back({c.FieldName, TDbValue::DateTime(date)});
      break;
    }
    case lookup::ctMemo:
      Edit_Point_Stream(value, store);
      break;
    default:
      break;
  }
  // A cancelled picker leaves the list empty and the row untouched. Otherwise all values of one
  // choice go to the row in a single call.
  if (!store.empty()) fModel->Post_Values(row, store);
}

// The land grid's outline points, longitude and latitude on alternate
// lines, are edited as a sheet of points; the row keeps the closed ring and
// its point count.
void TfrmDataEdit::Edit_Point_Stream(const TDbValue& value, std::vector<std::pair<std::string, TDbValue>>& store) {
  std::vector<std::string> lines;
  if (!value.IsNull()) {
    const std::string text = value.AsString();
    // The last line may lack a line feed: end then becomes the text's size, and start moves past
    // it, which ends the loop. Blank lines are dropped, so longitude and latitude keep
    // alternating.
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = Trim_Text(text.substr(start, end - start));
      if (!line.empty()) lines.push_back(line);
      start = end + 1;
    }
  }
  const TMeridian_Entry* meridian = Find_Meridian(static_cast<std::int32_t>(value_or(field_value(*fDataSet, "Meridian"), 0)));
  // The temporary strings behind c_str live until the end of this statement, so the text must be
  // formatted here and the pointers not kept. An unknown meridian gives an empty name.
  const std::string title = Format_Text("Points for %s, R%s T%s Section %s", meridian ? meridian->Name : "",
                                        field_value(*fDataSet, "Range").AsString().c_str(),
                                        field_value(*fDataSet, "Township").AsString().c_str(),
                                        field_value(*fDataSet, "Section").AsString().c_str());
  TfrmEditGrid editor(this);
  editor.resize(350, editor.height());
  editor.LoadList(lines, title);
  // Leaving the sheet in any other way adds nothing to the list, so the row keeps its points.
  if (editor.exec() != TfrmEditGrid::Yes) return;
  editor.RetrieveList(lines);
  std::string stream;
  for (const std::string& line : lines) stream += line + "\r\n";
  store.push_back({"PointStream", TDbValue::Text(stream)});
  // Two lines make one point, so 10 lines are stored as 5 points.
  if (fDataSet->FindField("Points")) store.push_back({"Points", TDbValue::Integer(static_cast<std::int64_t>(lines.size() / 2))});
}

// ---------------------------------------------------------------- entry points

bool Edit_Misc_Table_Dialog(std::string& table_name, TMTableType table_kind, TDbConnection* connection) {
  if (!connection) {
    // Without a connection from the caller the project database is used, and without that there is
    // nothing to edit, hence the exception.
    if (!dm) throw EOvError("The project database is not open.");
    connection = &dm->ADOConnection1;
  }
  TfrmDataEdit form(connection, false, QApplication::activeWindow());
  // A name with a dot is loaded without a connection, and so is an empty name; any other name is
  // looked up through the connection.
  if (table_name.find('.') != std::string::npos)
    form.OpenMiscTable(table_name, table_kind, nullptr);
  else if (!table_name.empty())
    form.OpenMiscTable(table_name, table_kind, connection);
  else
    form.OpenMiscTable(table_name, table_kind, nullptr);
  if (form.exec() != QDialog::Accepted) return false;
  // The user may have moved to another table through New or Open, so the caller gets the name of
  // the table last shown. After a cancel the caller's name is left alone.
  if (form.fTable) table_name = form.fTable->SourceTableName();
  return true;
}

bool Edit_System_Table_Dialog(std::string& table_name, TMTableType table_kind, TDbConnection& system_connection) {
  // The form gets no project connection, so it has no table maker; the system connection is used
  // for loading this one table.
  TfrmDataEdit form(nullptr, true, QApplication::activeWindow());
  form.OpenMiscTable(table_name, table_kind, &system_connection);
  if (form.exec() != QDialog::Accepted) return false;
  if (form.fTable) table_name = form.fTable->SourceTableName();
  return true;
}
