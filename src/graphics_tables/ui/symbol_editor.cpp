/*
 * Edits one vector symbol as a list of line segments and writes it back to its file on OK. The
 * segment array and segment_counter are the working copy, kept in tenths of a symbol unit with y
 * upwards; mouse drags, Undo, Clear and Import change only this copy and then redraw the count,
 * template and preview. Load_Symbol has to run before Import or Save_Symbol, because it creates
 * the sym object that both use. Save_Symbol alone converts the copy back to whole units and stores
 * it.
 */
#include "graphics_tables/ui/symbol_editor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_object.h"

namespace {

// The template holds 21 grid points 10 pixels apart, from pixel 5 to 205, so the zero point falls
// on pixel 105.
constexpr int Template_Size = 210;
constexpr int Preview_Size = 30;
constexpr int Centre = 105;

// In the default rounding mode halves go to the even number: 4.5 gives 4 and 5.5 gives 6.
int Round_Int_symbol_editor(double value) { return static_cast<int>(std::nearbyint(value)); }

// A template pixel of the nearest grid point in tenths of a unit.
int Tenths(int pixel) { return Round_Int_symbol_editor((pixel - 5) / 10.0) * 10 - 100; }

}  // namespace

void TSymbolTemplate::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The painter exists only during this call, so the receiver has to draw before the signal
  // returns.
  emit painted(painter);
}
void TSymbolTemplate::mousePressEvent(QMouseEvent* event) { emit pressed(event); }
void TSymbolTemplate::mouseMoveEvent(QMouseEvent* event) { emit moved(event); }
void TSymbolTemplate::mouseReleaseEvent(QMouseEvent* event) { emit released(event); }

TSymbolEditorForm::TSymbolEditorForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Vantorel Symbol Editor");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  left->addWidget(new QLabel("Design Template", this));
  UCell = new TSymbolTemplate(this);
  UCell->setObjectName("UCell");
  UCell->setFixedSize(Template_Size, Template_Size);
  UCell->setCursor(Qt::CrossCursor);
  left->addWidget(UCell);
  layout->addLayout(left);
  auto* right = new QGridLayout();
  right->addWidget(new QLabel("Symbol", this), 0, 0);
  SymbolPreviewImage = new QLabel(this);
  SymbolPreviewImage->setObjectName("SymbolPreviewImage");
  SymbolPreviewImage->setFixedSize(Preview_Size, Preview_Size);
  right->addWidget(SymbolPreviewImage, 0, 1);
  right->addWidget(new QLabel("Segments", this), 1, 0);
  SegmentLbl = new QLabel("0", this);
  SegmentLbl->setObjectName("SegmentLbl");
  right->addWidget(SegmentLbl, 1, 1);
  UndoBtn = new QPushButton("&Undo", this);
  ClearBtn = new QPushButton("&Clear", this);
  ImportBtn = new QPushButton("&Import", this);
  HelpBtn = new QPushButton("Help", this);
  CancelBtn = new QPushButton("&Cancel", this);
  OkBtn = new QPushButton("&Ok", this);
  OkBtn->setDefault(true);
  int row = 2;
  for (QPushButton* button : {UndoBtn, ClearBtn, ImportBtn, HelpBtn, CancelBtn, OkBtn})
    right->addWidget(button, row++, 0, 1, 2);
  right->setRowStretch(row, 1);
  layout->addLayout(right);
  Template = QImage(Template_Size, Template_Size, QImage::Format_RGB32);
  Preview = QImage(Preview_Size, Preview_Size, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so both are filled before the first paint can show them.
  Template.fill(Qt::white);
  Preview.fill(Qt::white);

  connect(UCell, &TSymbolTemplate::painted, this, &TSymbolEditorForm::paint_template);
  connect(UCell, &TSymbolTemplate::pressed, this, &TSymbolEditorForm::mouse_down);
  connect(UCell, &TSymbolTemplate::moved, this, &TSymbolEditorForm::mouse_move);
  connect(UCell, &TSymbolTemplate::released, this, &TSymbolEditorForm::mouse_up);
  connect(UndoBtn, &QPushButton::clicked, this, &TSymbolEditorForm::Undo);
  connect(ClearBtn, &QPushButton::clicked, this, &TSymbolEditorForm::Clear);
  connect(ImportBtn, &QPushButton::clicked, this, &TSymbolEditorForm::Import);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(1012); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(OkBtn, &QPushButton::clicked, this, [this] {
    // Saving comes before accept(), so the dialog closes only once Save_Symbol has returned.
    Save_Symbol();
    accept();
  });
}

// Defined here because the header only forward-declares Symbol_Object, and the unique_ptr needs
// the full type to delete it.
TSymbolEditorForm::~TSymbolEditorForm() = default;

// Pixel 48 lies 4.3 steps from the first point and snaps to 45; pixel 3 is left of the grid and
// snaps to 5.
QPoint TSymbolEditorForm::Snap_Point(QPoint pixel) {
  // Points beyond the template snap to its last grid points.
  auto snap = [](int p) { return std::min(Round_Int_symbol_editor(std::max(0, p - 5) / 10.0), 20) * 10 + 5; };
  return QPoint(snap(pixel.x()), snap(pixel.y()));
}

void TSymbolEditorForm::Load_Symbol() {
  sym = std::make_unique<Symbol_Object>(SymFile);
  sym->Load(symbol_number);
  segment_counter = sym->symbol.Segment_Count();
  for (int i = 0; i < segment_counter; ++i) {
    const TSymbolSegment& s = sym->symbol.segment[static_cast<std::size_t>(i)];
    // One unit is ten template pixels, so a stored tenth is one pixel from the centre: x1 = 5
    // becomes 50 and is drawn at 105 + 50 = 155, on a grid point.
    segment[static_cast<std::size_t>(i)] = {s.x1 * 10, s.y1 * 10, s.x2 * 10, s.y2 * 10};
  }
  show_count();
  Draw_Template();
  Draw_Preview();
}

void TSymbolEditorForm::show_count() { SegmentLbl->setNum(segment_counter); }

void TSymbolEditorForm::Draw_Template() {
  QPainter painter(&Template);
  TQPainterCanvas canvas(painter);
  canvas.Pen = {clBlack, 1, psSolid};
  canvas.Brush = {clWhite, bsSolid};
  // Repaints the whole template, which removes segments that were undone or cleared.
  canvas.Rectangle({0, 0, Template_Size, Template_Size});
  for (int x = 5; x <= 205; x += 10)
    for (int y = 5; y <= 205; y += 10) canvas.SetPixel(x, y, clRed);
  canvas.Pen = {clBlack, 1, psSolid};
  for (int i = 0; i < segment_counter; ++i) {
    const auto& s = segment[static_cast<std::size_t>(i)];
    // Pixel rows grow downwards while symbol y grows upwards, so y is subtracted: 50 is drawn at
    // row 55.
    const int x1 = Centre + s[0], y1 = Centre - s[1], x2 = Centre + s[2], y2 = Centre - s[3];
    if (x1 == x2 && y1 == y2) {
      // A one-point segment shows as a small cross.
      canvas.Line(x1 - 1, y1, x1 + 2, y1);
      canvas.Line(x1, y1 + 1, x1, y1 - 2);
    } else {
      canvas.Line(x1, y1, x2, y2);
    }
  }
  canvas.Pen = {clNavy, 1, psSolid};
  // The centre mark is drawn last so that segments cannot cover it.
  canvas.Line(101, Centre, 110, Centre);
  canvas.Line(Centre, 101, Centre, 110);
  painter.end();
  UCell->update();
}

void TSymbolEditorForm::Draw_Preview() {
  Preview.fill(Qt::white);
  {
    // The inner block ends the painter before the image is turned into a pixmap.
    QPainter painter(&Preview);
    TQPainterCanvas canvas(painter);
    canvas.Pen = {clBlack, 1, psSolid};
    canvas.Brush = {clWhite, bsSolid};
    canvas.Rectangle({0, 0, Preview_Size, Preview_Size});
    for (int i = 0; i < segment_counter; ++i) {
      const auto& s = segment[static_cast<std::size_t>(i)];
      // One unit is one pixel around (15, 15): the point (50, 50) in tenths is drawn at (20, 10).
      canvas.Line(Round_Int_symbol_editor(s[0] / 10.0) + 15, 15 - Round_Int_symbol_editor(s[1] / 10.0), Round_Int_symbol_editor(s[2] / 10.0) + 15,
                  15 - Round_Int_symbol_editor(s[3] / 10.0));
    }
  }
  SymbolPreviewImage->setPixmap(QPixmap::fromImage(Preview));
}

void TSymbolEditorForm::paint_template(QPainter& painter) {
  painter.drawImage(0, 0, Template);
  if (!Drawing) return;
  // The rubber line lies over the template until the release.
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(Origin, MovePt);
}

void TSymbolEditorForm::mouse_down(QMouseEvent* event) {
  // The limit equals the size of the segment array, and mouse_up stores its segment without a
  // count check of its own. After a refused press Drawing stays false, so the following move and
  // release do nothing.
  if (segment_counter >= 50) {
    Zardoz_Warning_Fmt("The maximum (%d) number of symbol segments has been reached.", 50);
    return;
  }
  // Both ends start at the same point, so a click without a drag makes a one-point segment.
  Origin = MovePt = Snap_Point(event->position().toPoint());
  Drawing = true;
  UCell->update();
}

void TSymbolEditorForm::mouse_move(QMouseEvent* event) {
  if (!Drawing) return;
  MovePt = Snap_Point(event->position().toPoint());
  UCell->update();
}

void TSymbolEditorForm::mouse_up(QMouseEvent*) {
  if (!Drawing) return;
  Drawing = false;
  // Template pixels become tenths from the centre, with y turned upwards. A point at pixel (155,
  // 55) gives 50 for x, and -50 negated to 50 for y. The end point is the last one seen by
  // mouse_move, not the place of the release.
  segment[static_cast<std::size_t>(segment_counter)] = {Tenths(Origin.x()), -Tenths(Origin.y()), Tenths(MovePt.x()),
                                                        -Tenths(MovePt.y())};
  ++segment_counter;
  show_count();
  Draw_Template();
  Draw_Preview();
}

void TSymbolEditorForm::Undo() {
  // Only the count drops; the next segment overwrites the old entry. With no segments it stays at
  // 0.
  segment_counter = std::max(0, segment_counter - 1);
  show_count();
  Draw_Template();
  Draw_Preview();
}

void TSymbolEditorForm::Clear() {
  // The file keeps its segments until OK.
  segment_counter = 0;
  show_count();
  Draw_Template();
  Draw_Preview();
}

void TSymbolEditorForm::Import() {
  std::string answer = std::to_string(symbol_number);
  if (!Ask_Text("Import Existing Symbol", "Index number for symbol to be imported ...", answer)) return;
  int number = 0;
  if (!Try_Val_Integer(answer, number) || number < 0 || number > Symbol_Last) {
    Zardoz_Warning(answer + " is not a valid Symbol index.");
    return;
  }
  // The imported symbol replaces the working segments instead of being added to them.
  // symbol_number does not change, so OK stores the copy under the number being edited.
  sym->Load(number);
  segment_counter = sym->symbol.Segment_Count();
  for (int i = 0; i < segment_counter; ++i) {
    const TSymbolSegment& s = sym->symbol.segment[static_cast<std::size_t>(i)];
    segment[static_cast<std::size_t>(i)] = {s.x1 * 10, s.y1 * 10, s.x2 * 10, s.y2 * 10};
  }
  show_count();
  Draw_Template();
  Draw_Preview();
}

void TSymbolEditorForm::Save_Symbol() {
  // The record still holds the symbol loaded last, which may have had more segments, so it is
  // emptied before the new ones go in.
  sym->symbol.Clear();
  sym->symbol.total_segments = static_cast<std::uint16_t>(segment_counter);
  for (int i = 0; i < segment_counter; ++i) {
    const auto& s = segment[static_cast<std::size_t>(i)];
    // Drawn coordinates lie between -100 and 100 and become -10 to 10, which fits the 8-bit
    // fields.
    sym->symbol.segment[static_cast<std::size_t>(i)] = {
        static_cast<std::int8_t>(Round_Int_symbol_editor(s[0] / 10.0)), static_cast<std::int8_t>(Round_Int_symbol_editor(s[1] / 10.0)),
        static_cast<std::int8_t>(Round_Int_symbol_editor(s[2] / 10.0)), static_cast<std::int8_t>(Round_Int_symbol_editor(s[3] / 10.0))};
  }
  sym->Save(symbol_number);
}

void TSymbolEditorForm::showEvent(QShowEvent* event) {
  // symbol_number is assigned after construction, so the title is completed only when the form is
  // shown.
  setWindowTitle(QString("Symbol #%1").arg(symbol_number));
  Apply_Form_Style(this);
  QDialog::showEvent(event);
}

void Edit_Vector_Symbol(int number, const std::string& symbol_file) {
  std::error_code error;
  // With the error code a path that cannot be examined counts as no file instead of throwing.
  if (!std::filesystem::is_regular_file(symbol_file, error)) {
    Zardoz_Error("The file [" + symbol_file + "] doesn't exist.");
    return;
  }
  TSymbolEditorForm editor(QApplication::activeWindow());
  editor.SymFile = symbol_file;
  editor.symbol_number = number;
  try {
    editor.Load_Symbol();
  } catch (const EZardozAbort&) {
    return;
  }
  // The result is not needed, as OK has already saved. A caller that holds the same file open has
  // to open it again to see the change.
  editor.exec();
}
