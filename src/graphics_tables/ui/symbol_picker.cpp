/*
 * Lets the user pick a vector symbol with its colour from a grid, or an interval symbol on a
 * second page, and maintain the symbol file by editing, moving, importing and copying. The entry
 * points go through Run_Symbol_Dialog, which sets the file and start symbol, loads the file, runs
 * the form and reads the choice back. SymFile is the path and Sym the open file behind it; actions
 * that switch or rewrite the file reopen Sym before redrawing. CurrVectorSym counts from 1 while
 * grid columns and rows count from 0, so conversions between them add or subtract one.
 */
#include "graphics_tables/ui/symbol_picker.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_object.h"
#include "graphics_tables/symbol_ranges.h"
#include "graphics_tables/ui/draw_grid.h"
#include "graphics_tables/ui/interval_symbol_selector.h"
#include "graphics_tables/ui/pattern_index_dialog.h"
#include "graphics_tables/ui/symbol_editor.h"

namespace {

constexpr int Cell_Size_symbol_picker = 36;
constexpr const char* Symbol_Filter = "Symbol File (*.sym)|*.sym";

int Round_Int_symbol_picker(double value) { return static_cast<int>(std::nearbyint(value)); }

// Binary mode keeps the bytes unchanged for the copy in Save_File_As. A file that cannot be opened
// raises EOvError, which Run_Action shows.
std::string File_Bytes(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw EOvError("Unable to read the symbol file [" + file_name + "].");
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

QSpinBox* Number_Edit(QWidget* parent, const char* name) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  // The spin box itself keeps the number within 0 to Symbol_Last, typed or set by code.
  edit->setRange(0, Symbol_Last);
  return edit;
}

// Runs a window action; its errors are shown, an abort already was.
void Run_Action(const std::function<void()>& action) {
  // Menu and button handlers run through here because Qt does not support exceptions that leave a
  // slot. Exceptions of other types are not caught.
  try {
    action();
  } catch (const EZardozAbort&) {
  } catch (const EOvError& error) {
    ShowError("Select Symbol", error.what());
  }
}

}  // namespace

// --- Range form -------------------------------------------------------------------

TMoveRangeFrm::TMoveRangeFrm(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* source = new QGroupBox("&Source", this);
  auto* source_layout = new QVBoxLayout(source);
  // The file row has a widget of its own so that Move_Range_Dialog can hide it as a whole when
  // symbols move within one file.
  SourceFile = new QWidget(source);
  auto* file_row = new QHBoxLayout(SourceFile);
  file_row->setContentsMargins(0, 0, 0, 0);
  SrcNameEd = new QLineEdit(SourceFile);
  SrcNameEd->setObjectName("SrcNameEd");
  // The name can only come from the browse button, whose dialog asks for an existing file.
  SrcNameEd->setReadOnly(true);
  auto* browse = new QToolButton(SourceFile);
  browse->setText("...");
  file_row->addWidget(SrcNameEd, 1);
  file_row->addWidget(browse);
  source_layout->addWidget(SourceFile);
  auto* numbers = new QHBoxLayout();
  FromStartEd = Number_Edit(source, "FromStartEd");
  FromEndEd = Number_Edit(source, "FromEndEd");
  numbers->addWidget(new QLabel("Start:", source));
  numbers->addWidget(FromStartEd);
  numbers->addWidget(new QLabel("End:", source));
  numbers->addWidget(FromEndEd);
  source_layout->addLayout(numbers);
  layout->addWidget(source);
  auto* destination = new QGroupBox("&Destination", this);
  auto* destination_layout = new QHBoxLayout(destination);
  ToStartEd = Number_Edit(destination, "ToStartEd");
  destination_layout->addWidget(new QLabel("Starting At:", destination));
  destination_layout->addWidget(ToStartEd);
  layout->addWidget(destination);
  auto* buttons = new QHBoxLayout();
  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  HelpBtn = new QPushButton("Help", this);
  OkBtn->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);
  connect(browse, &QToolButton::clicked, this, [this] {
    TFileDialogRequest request;
    request.Title = windowTitle().toStdString();
    request.Filter = "Symbol File (*.sym)|*.sym|All Files (*.*)|*.*";
    request.Default_Extension = "sym";
    request.Must_Exist = true;
    request.Initial = SrcNameEd->text().toStdString();
    std::string file_name;
    // Cancelling the file dialog keeps the name chosen before.
    if (File_Dialog(request, file_name)) SrcNameEd->setText(QString::fromStdString(file_name));
  });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(1011); });
  Apply_Form_Style(this);
}

// Mode 0 moves symbols within the open file and hides the source row; another mode imports and
// shows it. The four results are written only on OK, and the numbers are returned as entered,
// without comparing start and end. In mode 0 file_name comes back empty, because the hidden field
// was never filled.
bool Move_Range_Dialog(int mode, std::string& file_name, int& start, int& end, int& destination) {
  TMoveRangeFrm form(QApplication::activeWindow());
  form.setWindowTitle(mode == 0 ? "Move Symbols" : "Import Symbols");
  form.SourceFile->setVisible(mode != 0);
  form.FromStartEd->setValue(start);
  form.FromEndEd->setValue(end);
  form.ToStartEd->setValue(destination);
  if (form.exec() != QDialog::Accepted) return false;
  start = form.FromStartEd->value();
  end = form.FromEndEd->value();
  destination = form.ToStartEd->value();
  file_name = form.SrcNameEd->text().toStdString();
  return true;
}

// --- Picker ---------------------------------------------------------------------------

TSymbolDialog::TSymbolDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Symbol");
  auto* layout = new QVBoxLayout(this);
  pcSymbols = new QTabWidget(this);
  pcSymbols->setObjectName("pcSymbols");
  tsVecSym = new QWidget();
  tsBmpSym = new QWidget();
  pcSymbols->addTab(tsVecSym, "Vector Symbols");
  pcSymbols->addTab(tsBmpSym, "Interval Symbols");
  layout->addWidget(pcSymbols, 1);

  auto* vector_layout = new QVBoxLayout(tsVecSym);
  auto* tools = new QHBoxLayout();
  btnEdit = new QPushButton("&Edit", tsVecSym);
  btnEdit->setToolTip(":Edit currently highlighted symbol.");
  pnlColor = new QFrame(tsVecSym);
  pnlColor->setObjectName("pnlColor");
  pnlColor->setFrameShape(QFrame::Panel);
  pnlColor->setFrameShadow(QFrame::Raised);
  pnlColor->setToolTip(":Click here to change the symbol color.");
  auto* color_layout = new QHBoxLayout(pnlColor);
  color_layout->setContentsMargins(4, 2, 4, 2);
  auto* color_caption = new QLabel("Color", pnlColor);
  pnlSymColor = new QFrame(pnlColor);
  pnlSymColor->setObjectName("pnlSymColor");
  pnlSymColor->setFixedSize(24, 18);
  pnlSymColor->setFrameShape(QFrame::Panel);
  pnlSymColor->setFrameShadow(QFrame::Sunken);
  pnlSymColor->setAutoFillBackground(true);
  color_layout->addWidget(color_caption);
  color_layout->addWidget(pnlSymColor);
  // The caption and the colour field cover most of the panel and get the mouse events first, so
  // they are watched along with the panel to make the whole area clickable.
  for (QWidget* part : {static_cast<QWidget*>(pnlColor), static_cast<QWidget*>(color_caption),
                        static_cast<QWidget*>(pnlSymColor)})
    part->installEventFilter(this);
  imgVectorPreview = new QLabel(tsVecSym);
  imgVectorPreview->setObjectName("imgVectorPreview");
  imgVectorPreview->setFixedSize(40, 40);
  imgVectorPreview->setToolTip("This is a slightly enlarged depiction of the currently selected symbol.");
  btnMove = new QPushButton("&Move", tsVecSym);
  btnMove->setToolTip(":Click here to move a group of symbols within the symbol table.");
  btnFile = new QPushButton("&File", tsVecSym);
  btnFile->setToolTip("File Menu");
  tools->addWidget(btnEdit);
  tools->addWidget(pnlColor);
  tools->addWidget(imgVectorPreview);
  tools->addWidget(btnMove);
  tools->addWidget(btnFile);
  tools->addStretch();
  vector_layout->addLayout(tools);
  grdVectorSym = new TDrawGrid(tsVecSym);
  grdVectorSym->setObjectName("grdVectorSym");
  grdVectorSym->SetCellSize(Cell_Size_symbol_picker, Cell_Size_symbol_picker);
  vector_layout->addWidget(grdVectorSym, 1);

  auto* interval_layout = new QVBoxLayout(tsBmpSym);
  interval_layout->setContentsMargins(0, 0, 0, 0);
  Interval_Symbols = new TInterval_Symbol_Selector_Frame(tsBmpSym);
  interval_layout->addWidget(Interval_Symbols);

  auto* bottom = new QHBoxLayout();
  HelpBtn = new QPushButton("Help", this);
  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  btnPrintIndex = new QPushButton("Create &Printable Index", this);
  pnlSymbolNumber = new QLabel(this);
  pnlSymbolNumber->setObjectName("pnlSymbolNumber");
  pnlSymbolNumber->setToolTip("Currently selected symbol.");
  pnlDefaultSymbol = new QLabel(this);
  pnlDefaultSymbol->setObjectName("pnlDefaultSymbol");
  pnlDefaultSymbol->setToolTip("Symbol under cursor.");
  for (QLabel* panel : {pnlSymbolNumber, pnlDefaultSymbol}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(40);
    panel->setAlignment(Qt::AlignCenter);
  }
  OkBtn->setDefault(true);
  bottom->addWidget(HelpBtn);
  bottom->addWidget(OkBtn);
  bottom->addWidget(CancelBtn);
  bottom->addWidget(btnPrintIndex);
  bottom->addStretch();
  bottom->addWidget(pnlSymbolNumber);
  bottom->addWidget(pnlDefaultSymbol);
  layout->addLayout(bottom);

  VsfPopup = new QMenu(this);
  VsfPopup->addAction("&Open", this, [this] { Run_Action([this] { Open_File(); }); });
  VsfPopup->addAction("&Save", this, [this] { Run_Action([this] { Save_File(); }); });
  VsfPopup->addAction("Save &As", this, [this] { Run_Action([this] { Save_File_As(); }); });
  VsfPopup->addSeparator();
  VsfPopup->addAction("Import Symbols...", this, [this] { Run_Action([this] { Import_Symbols(); }); });
  VsfPopup->addSeparator();
  // Exit accepts the dialog, so it returns the current choice just as OK does.
  VsfPopup->addAction("E&xit", this, &QDialog::accept);

  connect(btnFile, &QPushButton::clicked, this,
          [this] { VsfPopup->popup(btnFile->mapToGlobal(QPoint(0, btnFile->height()))); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { Run_Action([this] { Edit_Symbol(); }); });
  connect(btnMove, &QPushButton::clicked, this, [this] { Run_Action([this] { Move_Symbols(); }); });
  connect(btnPrintIndex, &QPushButton::clicked, this, [this] { Run_Action([this] { Print_Index(); }); });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(1010); });
  // Connected only after the pages and the grid exist: adding the first tab already changes the
  // current page, and page_changed uses those widgets.
  connect(pcSymbols, &QTabWidget::currentChanged, this, &TSymbolDialog::page_changed);

  grdVectorSym->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, bool selected) {
    // Cells are numbered row by row from 1: with 10 columns, column 3 of row 2 is 3 + 20 + 1 = 24.
    // Spare cells after Symbol_Last in the last row stay blank.
    const int number = col + row * grdVectorSym->ColCount() + 1;
    if (number > Symbol_Last) return;
    if (selected) painter.fillRect(rect, QColor(0xC0, 0xDC, 0xF0));
    // Draw_Symbol_Cell fills its own background, so the two-pixel inset leaves the highlight
    // visible as a rim around a selected symbol.
    Draw_Symbol_Cell(painter, rect.adjusted(2, 2, -2, -2), number, m_color);
  };
  grdVectorSym->OnSelectCell = [this](int col, int row) {
    // Refuses the spare cells after the last symbol, so the grid cannot put a number above
    // Symbol_Last into CurrVectorSym.
    return col + row * grdVectorSym->ColCount() + 1 <= Symbol_Last;
  };
  grdVectorSym->OnCellSelected = [this](int col, int row) {
    CurrVectorSym = col + row * grdVectorSym->ColCount() + 1;
    Show_Current_Symbol();
  };
  grdVectorSym->OnMouseOverCell = [this](int col, int row) {
    const int number = col + row * grdVectorSym->ColCount() + 1;
    // A negative column means that no cell is under the mouse; the label is then emptied, as it is
    // over a spare cell.
    pnlDefaultSymbol->setText(col < 0 || number > Symbol_Last ? QString() : QString::number(number));
  };
  // Has to follow the creation of pnlSymColor, whose palette it changes.
  Set_Symbol_Color(clBlack);
  resize(620, 520);
  Apply_Form_Style(this);
}

TSymbolDialog::~TSymbolDialog() = default;

// Changes the stored colour and the colour field only. The grid and the preview show it after
// Show_Current_Symbol.
void TSymbolDialog::Set_Symbol_Color(TColor color) {
  m_color = color;
  QPalette palette = pnlSymColor->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  pnlSymColor->setPalette(palette);
}

void TSymbolDialog::reopen() {
  // The old object is released before the file is opened again, so the two never hold it at once.
  // If opening throws, Sym stays null; the drawing code and the actions that need an open file
  // test for that.
  Sym.reset();
  Sym = std::make_unique<Symbol_Object>(SymFile);
}

// Neither failure stops the dialog: on the first load Sym is then still null, and the grid appears
// without symbols.
void TSymbolDialog::LoadSymbolFile() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(SymFile, error)) {
    Zardoz_Error_Fmt("Vantorel symbol file [%s] doesn't exist.", SymFile);
    return;
  }
  try {
    reopen();
  } catch (const EZardozAbort&) {
    return;
  }
  Update_Title();
}

// An interval symbol goes to the frame on the second page, which is brought forward only when
// ShowRaster is set, so ShowRaster must be assigned first. A vector symbol is only remembered
// here; showEvent selects its cell and draws the preview.
void TSymbolDialog::SetSymbol(const TSymbolRec& symbol) {
  if (symbol.Bitmapped) {
    Interval_Symbols->SetSymbol(symbol);
    if (ShowRaster) pcSymbols->setCurrentWidget(tsBmpSym);
    return;
  }
  CurrVectorSym = symbol.Number;
  Set_Symbol_Color(symbol.Color);
}

TSymbolRec TSymbolDialog::GetSymbol() const {
  TSymbolRec symbol;
  // The page in front decides the kind of symbol, not the kind passed to SetSymbol: switching the
  // tab before OK changes the result from one kind to the other.
  if (pcSymbols->currentWidget() == tsBmpSym) {
    symbol.Bitmapped = true;
    Interval_Symbols->GetSymbol(symbol);
    return symbol;
  }
  symbol.Bitmapped = false;
  symbol.Number = CurrVectorSym;
  symbol.Color = m_color;
  return symbol;
}

// Scales the symbol to the smaller side of rect and centres it. Coordinates span 20 units, so in a
// box of 32 pixels x1 = 5 lies 5 / 20 * 32 = 8 pixels right of the centre, and y1 = 5 lies 8
// pixels above it. The grid and the preview share this code and differ only in the box they pass.
void TSymbolDialog::Draw_Symbol_Cell(QPainter& painter, const QRect& rect, int number, TColor color) {
  if (!Sym || number < 0 || number > Symbol_Last) return;
  // Loads into the one record of Sym, so the symbol drawn last replaces the one before. The
  // reference taken next is valid only for this drawing.
  Sym->Load(number);
  const symbol_type& symbol = Sym->symbol;
  // Returns before the background is filled, so an empty symbol leaves the cell or its highlight
  // as it was.
  if (symbol.Segment_Count() == 0) return;
  TQPainterCanvas canvas(painter);
  // QRect's right and bottom are the last pixels inside, while this box is measured by right minus
  // left. Adding 1 gives a rect covering 0 to 31 its full size of 32.
  const TRect box{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  canvas.Brush = {clWindowColor, bsSolid};
  canvas.FillRect(box);
  // One scale for both directions keeps the symbol's proportions in a box that is not square.
  const int size = std::min(box.Right - box.Left, box.Bottom - box.Top);
  const int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
  canvas.Pen = {color, 1, psSolid};
  for (int i = 0; i < symbol.Segment_Count(); ++i) {
    const TSymbolSegment& s = symbol.segment[static_cast<std::size_t>(i)];
    const int x1 = cx + Round_Int_symbol_picker(s.x1 / 20.0 * size), y1 = cy - Round_Int_symbol_picker(s.y1 / 20.0 * size);
    const int x2 = cx + Round_Int_symbol_picker(s.x2 / 20.0 * size), y2 = cy - Round_Int_symbol_picker(s.y2 / 20.0 * size);
    // The ends can meet because the segment is a single point or because a short one shrinks to
    // it; one pixel then keeps it visible.
    if (x1 == x2 && y1 == y2)
      canvas.SetPixel(x1, y1, color);
    else
      canvas.Line(x1, y1, x2, y2);
  }
}

// Brings the number, the preview and the grid up to date. It has to be called after a change of
// CurrVectorSym, of the colour or of the contents of Sym, because those changes do not redraw by
// themselves.
void TSymbolDialog::Show_Current_Symbol() {
  pnlSymbolNumber->setNum(CurrVectorSym);
  PreviewBitmap = QImage(imgVectorPreview->size(), QImage::Format_RGB32);
  PreviewBitmap.fill(Qt::white);
  {
    // The inner block ends the painter before the image is turned into a pixmap.
    QPainter painter(&PreviewBitmap);
    Draw_Symbol_Cell(painter, PreviewBitmap.rect(), CurrVectorSym, m_color);
  }
  imgVectorPreview->setPixmap(QPixmap::fromImage(PreviewBitmap));
  // A new colour or file affects the other cells too, so the whole grid is redrawn and not just
  // the selected one.
  grdVectorSym->viewport()->update();
}

void TSymbolDialog::Update_Title() {
  // The title shows the name of the file behind the page in front, and the tooltip its full path.
  const bool vector_page = pcSymbols->currentWidget() == tsVecSym;
  const std::string& file = vector_page ? SymFile : RsfFile;
  setWindowTitle(QString::fromStdString("Select Symbol - " + std::filesystem::path(file).filename().string()));
  setToolTip(QString::fromStdString(file));
}

void TSymbolDialog::Layout_Grid(int page_width) {
  // A page 600 wide gives 580 / 36 = 16 columns. The next line drops one when the dialog is
  // narrower than 16 * 36 + 10 = 586.
  int columns = (page_width - 20) / Cell_Size_symbol_picker;
  if (width() < columns * Cell_Size_symbol_picker + 10) --columns;
  // The row count and the cell positions divide by the columns, so a very narrow window still gets
  // one.
  columns = std::max(1, columns);
  grdVectorSym->SetColCount(columns);
  // Rounds up so that a partly filled last row is included.
  grdVectorSym->SetRowCount(Symbol_Last / columns + (Symbol_Last % columns ? 1 : 0));
  // The cell of a symbol moves with the column count: number 24 is column 3, row 2 with 10
  // columns, but column 7, row 1 with 16. The selection is therefore placed again.
  select_current();
}

void TSymbolDialog::select_current() {
  if (pcSymbols->currentWidget() == tsVecSym) {
    const int columns = grdVectorSym->ColCount();
    grdVectorSym->SetCell((CurrVectorSym - 1) % columns, (CurrVectorSym - 1) / columns);
    grdVectorSym->viewport()->update();
  } else {
    Interval_Symbols->Redraw();
  }
}

void TSymbolDialog::page_changed() {
  const bool vector_page = pcSymbols->currentWidget() == tsVecSym;
  // The two number labels and the index button refer to vector symbols and are hidden on the
  // interval page.
  pnlDefaultSymbol->setVisible(vector_page);
  pnlSymbolNumber->setVisible(vector_page);
  btnPrintIndex->setVisible(vector_page);
  Update_Title();
  select_current();
}

void TSymbolDialog::showEvent(QShowEvent* event) {
  if (ShowRaster) {
    pcSymbols->tabBar()->show();
    Interval_Symbols->Preview_Symbol();
  } else {
    pcSymbols->tabBar()->hide();
    // With the tabs hidden the vector page is forced to the front, so GetSymbol returns a vector
    // symbol.
    pcSymbols->setCurrentWidget(tsVecSym);
  }
  QDialog::showEvent(event);
  // The grid is laid out before page_changed and Show_Current_Symbol, which select and draw within
  // its columns.
  Layout_Grid(tsVecSym->width());
  page_changed();
  Show_Current_Symbol();
}

void TSymbolDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes before the dialog is visible are skipped, as showEvent does the layout then.
  if (isVisible()) Layout_Grid(tsVecSym->width());
}

bool TSymbolDialog::eventFilter(QObject* watched, QEvent* event) {
  // The test of the parent covers the caption, which has no member of its own. The release is
  // consumed here, so the widgets do not handle it as well.
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == pnlColor || watched == pnlSymColor || watched->parent() == pnlColor)) {
    Pick_Color();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- Actions -----------------------------------------------------------------------------

void TSymbolDialog::Pick_Color() {
  // The dialog gets the present colour as its starting point, and the result is shown at once in
  // the preview and the grid.
  Set_Symbol_Color(Pick_Custom_Color(m_color));
  Show_Current_Symbol();
}

void TSymbolDialog::Open_File() {
  TFileDialogRequest request;
  request.Title = "Open a Vector Symbol File";
  request.Filter = Symbol_Filter;
  request.Default_Extension = "sym";
  request.Must_Exist = true;
  request.Initial = SymFile;
  std::string file_name;
  if (!File_Dialog(request, file_name)) return;
  // Reached only when a file was chosen, so cancelling leaves the open file alone. CurrVectorSym
  // is kept and now shows the symbol of the same number in the new file.
  SymFile = file_name;
  reopen();
  Update_Title();
  Show_Current_Symbol();
}

void TSymbolDialog::Save_File() {
  // Symbols are written as they are edited: saving only reads the file again.
  if (SymFile.empty()) return;
  reopen();
  Show_Current_Symbol();
}

// Copies the bytes of the current file, which is enough because edits are written to it at once,
// and then continues with the copy as the open file.
void TSymbolDialog::Save_File_As() {
  if (!Sym) return;
  TFileDialogRequest request;
  request.Title = "Save Vector Symbol File";
  request.Filter = Symbol_Filter;
  request.Default_Extension = "sym";
  request.Save = true;
  request.Overwrite_Prompt = true;
  request.Initial = SymFile;
  std::string file_name;
  if (!File_Dialog(request, file_name)) return;
  // A name typed without an extension gets ".sym"; another extension is kept.
  if (std::filesystem::path(file_name).extension().empty()) file_name += ".sym";
  // Choosing the current file again needs no copy. Absolute paths are compared so that a relative
  // and a full path to the same place count as equal.
  if (std::filesystem::absolute(file_name) != std::filesystem::absolute(SymFile))
    Save_File_Safely(file_name, File_Bytes(SymFile));
  // Changed only after the copy, which still reads from the old path.
  SymFile = file_name;
  reopen();
  Update_Title();
  Show_Current_Symbol();
}

void TSymbolDialog::Import_Symbols() {
  if (!Sym) return;
  std::string file_name;
  int start = 1, end = 1, destination = 2;
  if (!Range_Dialog(1, file_name, start, end, destination)) return;
  try {
    // If the import fails part way, the catch block redraws the grid with whatever it had changed
    // by then, and passes the error on to Run_Action.
    Import_Symbol_Range(*Sym, file_name, start, end, destination);
  } catch (...) {
    Show_Current_Symbol();
    throw;
  }
  Show_Current_Symbol();
}

void TSymbolDialog::Move_Symbols() {
  if (!Sym) return;
  std::string file_name;
  // Suggests the current symbol alone as the range. file_name is only there to satisfy
  // Range_Dialog, since a move stays within the open file.
  int start = CurrVectorSym, end = CurrVectorSym, destination = 2;
  if (!Range_Dialog(0, file_name, start, end, destination)) return;
  Move_Symbol_Range(*Sym, start, end, destination);
  Show_Current_Symbol();
}

void TSymbolDialog::Edit_Symbol() {
  // The editor opens SymFile on its own and returns no result, so the reopening below happens
  // after Cancel as well as after OK.
  Edit_Vector_Symbol(CurrVectorSym, SymFile);
  // The editor replaced the file on OK; the picker's open file is the old one.
  if (Sym) reopen();
  Show_Current_Symbol();
}

void TSymbolDialog::Print_Index() {
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Confirm";
  question.text =
      "The preview function will save changes and make the current file the system symbol file.\r\nDo you want to "
      "continue?";
  question.with_cancel = true;
  // Closing the question or answering it with anything but OK leaves everything as it is.
  if (Show_Message_Request(question) != TMessageAnswer::Ok) return;
  Print_Pattern_Index(SymFile, true);
}

// --- Entry points ---------------------------------------------------------------------------

namespace {

// The order matters: ShowRaster must be set before SetSymbol, which reads it, and SymFile before
// LoadSymbolFile, which opens it. symbol_file and symbol are written only on acceptance.
bool Run_Symbol_Dialog(std::string& symbol_file, TSymbolRec& symbol, bool show_colour, bool close_only,
                       bool show_raster) {
  TSymbolDialog form;
  form.SymFile = symbol_file;
  form.ShowRaster = show_raster;
  form.SetSymbol(symbol);
  form.pnlColor->setVisible(show_colour);
  if (close_only) {
    // The renamed button still accepts, so closing with it returns true and passes the file and
    // symbol back.
    form.CancelBtn->hide();
    form.OkBtn->setText("Close");
  }
  form.LoadSymbolFile();
  // Cancel discards only the choice of file and symbol. Edits, moves and imports are already in
  // the symbol file and stay there.
  if (form.exec() != QDialog::Accepted) return false;
  symbol_file = form.SymFile;
  symbol = form.GetSymbol();
  return true;
}

}  // namespace

// Asks for a vector symbol only: the interval page is switched off, so number and colour are both
// filled from the vector page. On Cancel the caller's three values stay unchanged.
bool Select_Symbol_Dialog(std::string& symbol_file, int& number, TColor& colour, bool show_colour) {
  TSymbolRec symbol;
  symbol.SetToDefault();
  symbol.Number = number;
  symbol.Color = colour;
  if (!Run_Symbol_Dialog(symbol_file, symbol, show_colour, false, false)) return false;
  number = symbol.Number;
  colour = symbol.Color;
  return true;
}

bool Select_Symbol_Text_Dialog(std::string& symbol_file, std::string& symbol_text, bool show_colour, bool close_only,
                               bool show_raster) {
  TSymbolRec symbol;
  symbol.SetToDefault();
  // The text form uses '/' between its parts for reading and writing, so the result can be passed
  // in again as the next start value.
  symbol.SetSymbol(symbol_text, '/');
  if (!Run_Symbol_Dialog(symbol_file, symbol, show_colour, close_only, show_raster)) return false;
  symbol_text = symbol.AsString('/');
  return true;
}

bool Browse_Symbols(std::string& symbol_file) {
  // A start value that selects symbol 1. The text chosen in the dialog is dropped; what reaches
  // the caller is the symbol file, which may have been changed by Open or Save As. Leaving with
  // Escape returns false and keeps the old name.
  std::string text = "1/0";
  return Select_Symbol_Text_Dialog(symbol_file, text, false, true, false);
}
