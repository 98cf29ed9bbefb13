/*
 * Shows the bitmaps of a folder on one scrollable sheet and hands back the one that is clicked.
 * Select_Raster_Symbol_Dialog sets the folder, index and cell size, loads the bitmaps and runs the
 * form. An event filter then turns viewport resizes into Build_Sheet and the sheet's paint and
 * mouse events into paint_sheet, Hover_At and Click_At. Drawing and hit testing share cols,
 * SymWidth, SymHeight and Gap, so a change to the cell arithmetic in one must be made in the
 * others too.
 */
#include "graphics_tables/ui/raster_symbol_picker.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/ui/form_style.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/raster_drawing.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

// Cells are the symbol size and a 4-pixel gap.
constexpr int Gap = 4;

QString Lower(const std::string& text) { return QString::fromStdString(text).toLower(); }

QImage Load_Bitmap(const std::string& file_name) {
  const std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(file_name);
  // The loader has shown why the picture could not be read.
  if (!graphic) throw EZardozAbort();
  return To_QImage(*graphic);
}

}  // namespace

TGoogleSymFrm::TGoogleSymFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Raster Symbols");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  SymPb = new QWidget();
  SymPb->setObjectName("SymPb");
  // Without tracking Qt sends mouse moves only while a button is held, and the number under the
  // cursor would not follow the mouse.
  SymPb->setMouseTracking(true);
  ScrollBox->setWidget(SymPb);
  // The sheet keeps the size that Build_Sheet gives it, so a sheet taller than the viewport can be
  // scrolled.
  ScrollBox->setWidgetResizable(false);
  layout->addWidget(ScrollBox, 1);
  auto* bottom = new QHBoxLayout();
  SymbolNumber = new QLabel(this);
  SymbolNumber->setObjectName("SymbolNumber");
  SymbolNumber->setToolTip("Currently selected symbol.");
  DefaultSymbol = new QLabel(this);
  DefaultSymbol->setObjectName("DefaultSymbol");
  DefaultSymbol->setToolTip("Symbol under cursor.");
  for (QLabel* panel : {SymbolNumber, DefaultSymbol}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(50);
    panel->setAlignment(Qt::AlignCenter);
  }
  HelpBtn = new QPushButton("Help", this);
  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  bottom->addWidget(SymbolNumber);
  bottom->addWidget(DefaultSymbol);
  bottom->addStretch();
  bottom->addWidget(HelpBtn);
  bottom->addWidget(OkBtn);
  bottom->addWidget(CancelBtn);
  layout->addLayout(bottom);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(0, "graphics_tables.htm#raster_symbols"); });
  ScrollBox->viewport()->installEventFilter(this);
  SymPb->installEventFilter(this);
  resize(720, 480);
  Apply_Form_Style(this);
}

void TGoogleSymFrm::Set_Folder(const std::string& folder) {
  FPath = folder;
  // Load_Symbols joins folder and file name directly and relies on this slash. An empty folder
  // stays empty.
  if (!FPath.empty() && FPath.back() != '/') FPath += '/';
}

void TGoogleSymFrm::Load_Symbols() {
  Symbols.clear();
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a folder that cannot be opened gives an empty loop, and so no symbols,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(FPath, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (Lower(entry.path().extension().string()) == ".bmp") names.push_back(name);
  }
  // The place in this order is the symbol's number, so it must not depend on the order of the
  // directory listing. Names that differ only in case, such as "A.bmp" and "a.bmp", are settled by
  // the plain comparison.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int order = Lower(a).compare(Lower(b));
    return order != 0 ? order < 0 : a < b;
  });
  for (const std::string& name : names) {
    TSymbol symbol;
    symbol.FileName = name;
    symbol.Name = std::filesystem::path(name).stem().string();
    symbol.Sym = Load_Bitmap(FPath + name);
    Symbols.push_back(std::move(symbol));
  }
  // The next paint builds a sheet from the new list.
  m_sheet_built = false;
}

void TGoogleSymFrm::Build_Sheet() {
  const int client_width = ScrollBox->viewport()->width();
  // A viewport 700 wide with cells of 68 gives 10 columns. At least one column is kept because
  // rows, drawing and hit testing divide by cols.
  cols = std::max(1, client_width / (SymWidth + Gap));
  const int count = static_cast<int>(Symbols.size());
  // Rounds up: 23 symbols in 10 columns need 3 rows.
  rows = (count + cols - 1) / cols;
  if (count == 0) {
    // paint_sheet takes the null image as the sign that there is nothing to draw, not even the
    // selection frame.
    bmp = QImage();
    SymPb->resize(0, 0);
    m_sheet_built = true;
    return;
  }
  bmp = QImage(client_width, (SymHeight + Gap) * rows + Gap, QImage::Format_ARGB32);
  bmp.fill(Qt::white);
  QPainter painter(&bmp);
  for (int i = 0; i < count; ++i)
    painter.drawImage(QPoint(Gap + (i % cols) * (SymWidth + Gap), Gap + (i / cols) * (SymHeight + Gap)),
                      Symbols[static_cast<std::size_t>(i)].Sym);
  painter.end();
  SymPb->resize(bmp.size());
  m_sheet_built = true;
}

// The gap belongs to the cell on its left or above. With 10 columns of 68 pixels, the point (150,
// 80) is column 2, row 1, which gives 2 + 10 + 1 = 13. A point below or after the last symbol
// gives the last symbol.
int TGoogleSymFrm::Symbol_At(int x, int y) const {
  const int count = static_cast<int>(Symbols.size());
  if (count == 0 || x < 0 || y < 0) return 0;
  const int cell = SymWidth + Gap;
  // Past the last column counts as the last column, not the next row.
  const int column = std::min(x / cell, cols - 1);
  return std::min(column + (y / (SymHeight + Gap)) * cols + 1, count);
}

void TGoogleSymFrm::Click_At(int x, int y) {
  const int number = Symbol_At(x, y);
  if (number == 0) return;
  // Index has to be set before accept(), since the caller reads it once exec() returns.
  Index = number;
  SymbolNumber->setNum(Index);
  SymPb->update();
  accept();
}

void TGoogleSymFrm::Hover_At(int x, int y) {
  const int number = Symbol_At(x, y);
  if (number == 0) {
    setWindowTitle("Raster Symbol");
    DefaultSymbol->clear();
    return;
  }
  // Symbol_At stays within 1 to the count here, so number - 1 is a valid place in Symbols.
  setWindowTitle(QString::fromStdString("Raster Symbol - " + Symbols[static_cast<std::size_t>(number - 1)].Name));
  DefaultSymbol->setNum(number);
}

void TGoogleSymFrm::paint_sheet() {
  if (!m_sheet_built) Build_Sheet();
  QPainter painter(SymPb);
  if (bmp.isNull()) return;
  painter.drawImage(0, 0, bmp);
  QPen frame(QColor(0, 0, 128));
  frame.setWidth(2);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  const int cell = SymWidth + Gap;
  // Symbol 13 in 10 columns is column 2, row 1: the frame starts at (138, 70), two pixels outside
  // the picture at (140, 72).
  const int left = (Index - 1) % cols * cell + 2, top = (Index - 1) / cols * cell + 2;
  painter.drawRect(QRect(left, top, cell, cell));
}

void TGoogleSymFrm::showEvent(QShowEvent* event) {
  // Index is assigned after construction, so the label can only be filled when the form appears.
  SymbolNumber->setNum(Index);
  QDialog::showEvent(event);
}

bool TGoogleSymFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Resize) {
    // A new width changes the number of columns. The event is not consumed, so the scroll area
    // still handles its own resize.
    Build_Sheet();
  } else if (watched == SymPb) {
    switch (event->type()) {
      case QEvent::Paint:
        paint_sheet();
        return true;
      case QEvent::MouseMove: {
        // The position is relative to the whole sheet, not to the visible part, so no scroll
        // offset is added.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Hover_At(at.x(), at.y());
        break;
      }
      case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Click_At(at.x(), at.y());
        return true;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TGoogleSymFrm::DrawSymbolToControl(const std::string& filename, QPainter& canvas, const QRect& dst) {
  // Loading comes first: when it throws, the canvas is still untouched.
  const QImage picture = Load_Bitmap(filename);
  canvas.fillRect(dst, QApplication::palette().color(QPalette::Base));
  // The largest square centred in dst: the longer side loses half the
  // difference on each side.
  QRect square = dst;
  // A dst of 100 x 60 gives a difference of 40, so 20 pixels go from the left and right and a 60 x
  // 60 square remains.
  const int difference = dst.width() - dst.height();
  if (difference > 0)
    square.adjust(difference / 2, 0, -difference / 2, 0);
  else if (difference < 0)
    square.adjust(0, -difference / 2, 0, difference / 2);
  canvas.drawImage(square, picture);
}

void TGoogleSymFrm::DrawSymbolToControl(const std::string& filename, QPainter& canvas) {
  const QImage picture = Load_Bitmap(filename);
  QRect target = canvas.hasClipping() ? canvas.clipBoundingRect().toRect() : QRect();
  // An empty clip rectangle is treated like a missing one.
  if (target.isEmpty() && canvas.device()) target = QRect(0, 0, canvas.device()->width(), canvas.device()->height());
  canvas.drawImage(target, picture);
}

bool Select_Raster_Symbol_Dialog(const std::string& Folder, int& Index, std::string& FileName) {
  TGoogleSymFrm form(QApplication::activeWindow());
  form.Set_Folder(Folder);
  form.Index = Index;
  form.SymWidth = 64;
  form.SymHeight = 64;
  try {
    form.Load_Symbols();
  } catch (const EZardozAbort&) {
    return false;
  }
  if (form.exec() != QDialog::Accepted) return false;
  // An empty folder offers nothing to choose: OK then returns no symbol.
  if (form.Symbols.empty() || form.Index < 1 || form.Index > static_cast<int>(form.Symbols.size())) return false;
  Index = form.Index;
  FileName = form.Symbols[static_cast<std::size_t>(Index - 1)].FileName;
  return true;
}
