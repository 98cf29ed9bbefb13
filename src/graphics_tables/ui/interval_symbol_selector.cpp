/*
 * Shows a grid of numbered interval symbols beside an enlarged preview and lets the user pick one
 * with its colours and border. Active_Symbol holds the choice: a grid selection sets it through
 * number_at, SetSymbol sets it from a record, and Redraw turns it back into a cell. Colour, border
 * and slider changes arrive through callbacks that repaint from the controls' current state. The
 * column count follows the width of the left panel, so Layout_Grid has to run before Redraw works
 * out a cell, as showEvent does.
 */
#include "graphics_tables/ui/interval_symbol_selector.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/ui/form_style.h"
#include "graphics_tables/interval_symbols.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/draw_grid.h"

namespace {

// Serves both as the grid's cell size and as the divisor in Layout_Grid, so the column count stays
// in step with the cells drawn.
constexpr int Cell_Size = 52;

int Round_Int(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TInterval_Symbol_Selector_Frame::TInterval_Symbol_Selector_Frame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  layout->addWidget(Splitter1);

  LeftPanel = new QWidget(Splitter1);
  LeftPanel->setMinimumWidth(499);
  auto* left = new QVBoxLayout(LeftPanel);
  left->setContentsMargins(0, 0, 0, 0);
  Grid = new TDrawGrid(LeftPanel);
  Grid->setObjectName("Grid");
  Grid->SetCellSize(Cell_Size, Cell_Size);
  Grid->SetGridLineWidth(0);
  Grid->SetRowCount(10);
  left->addWidget(Grid, 1);
  auto* options = new QHBoxLayout();
  Status_Label = new QLabel(LeftPanel);
  Status_Label->setObjectName("Status_Label");
  Foreground = new TovColorButton(LeftPanel);
  Foreground->setObjectName("Foreground");
  Foreground->Set_Color(16711680);
  Background = new TovColorButton(LeftPanel);
  Background->setObjectName("Background");
  Background->Set_Color(clWhite);
  Border = new QCheckBox("Border", LeftPanel);
  Border->setChecked(true);
  options->addWidget(Status_Label, 1);
  options->addWidget(new QLabel("Foreground:", LeftPanel));
  options->addWidget(Foreground);
  options->addWidget(new QLabel("Background:", LeftPanel));
  options->addWidget(Background);
  options->addWidget(Border);
  left->addLayout(options);

  auto* right = new QWidget(Splitter1);
  right->setMinimumWidth(89);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  PreviewGroup = new QGroupBox("Preview", right);
  auto* preview_layout = new QVBoxLayout(PreviewGroup);
  Preview_Image = new QLabel(PreviewGroup);
  Preview_Image->setObjectName("Preview_Image");
  Preview_Image->setMinimumSize(40, 40);
  // With an ignored size hint the layout alone decides the label's size. Otherwise the pixmap,
  // which is made as large as the label, would hold the label at that size when the panel shrinks.
  Preview_Image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  preview_layout->addWidget(Preview_Image);
  right_layout->addWidget(PreviewGroup, 1);
  auto* aspect = new QGroupBox("Aspect", right);
  auto* aspect_layout = new QVBoxLayout(aspect);
  Aspect_Slider = new QSlider(Qt::Horizontal, aspect);
  Aspect_Slider->setObjectName("Aspect_Slider");
  Aspect_Slider->setRange(-100, 100);
  Aspect_Slider->setValue(0);
  aspect_layout->addWidget(Aspect_Slider);
  right_layout->addWidget(aspect);
  Splitter1->addWidget(LeftPanel);
  Splitter1->addWidget(right);

  // The callbacks and connections come after the starting values are set, so setting those cannot
  // call Preview_Symbol before the widgets it reads exist.
  Grid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, bool) {
    draw_cell(painter, col, row, rect);
  };
  Grid->OnSelectCell = [this](int col, int row) { return number_at(col, row) <= Interval_Symbol_Count; };
  Grid->OnCellSelected = [this](int col, int row) {
    Active_Symbol = number_at(col, row);
    Preview_Symbol();
  };
  Grid->OnCellHint = [this](int col, int row) {
    const int number = number_at(col, row);
    return number <= Interval_Symbol_Count ? QString("Symbol %1").arg(number) : QString();
  };
  Foreground->OnChange = [this] { colours_changed(); };
  Background->OnChange = [this] { colours_changed(); };
  // clicked answers the user alone; setChecked in SetSymbol does not emit it.
  connect(Border, &QCheckBox::clicked, this, [this] { colours_changed(); });
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
    Layout_Grid();
    Preview_Symbol();
  });
  connect(Aspect_Slider, &QSlider::valueChanged, this, [this] { Preview_Symbol(); });
  Apply_Frame_Style(this);
}

// Counts cells row by row from 1. With 9 columns, column 2 of row 1 is 2 + 1 * 9 + 1 = 12. Cells
// after the last symbol give numbers above Interval_Symbol_Count, which the drawing, selecting and
// hint callbacks test for.
int TInterval_Symbol_Selector_Frame::number_at(int col, int row) const { return col + row * Grid->ColCount() + 1; }

void TInterval_Symbol_Selector_Frame::draw_cell(QPainter& painter, int col, int row, const QRect& rect) {
  const int number = number_at(col, row);
  if (number > Interval_Symbol_Count) return;
  TQPainterCanvas canvas(painter);
  // QRect::right() is the last pixel inside the cell, hence the + 1 for an exclusive edge. A 52
  // pixel cell at 0 with a Margin of 3 gives 3 to 49.
  const TRect inner{rect.left() + Margin, rect.top() + Margin, rect.right() + 1 - Margin, rect.bottom() + 1 - Margin};
  Draw_Interval_Symbol(canvas, inner, number, Border->isChecked(), Foreground->Color(), Background->Color());
  if (col == Grid->Col() && row == Grid->Row()) {
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.setBrush(Qt::NoBrush);
    // Pulled in by a pixel so the 2 pixel pen stays inside the cell.
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
  }
}

void TInterval_Symbol_Selector_Frame::colours_changed() {
  Grid->viewport()->update();
  Preview_Symbol();
}

void TInterval_Symbol_Selector_Frame::Layout_Grid() {
  // A panel 499 pixels wide gives 479 / 52 = 9 columns. The floor of 1 keeps Redraw from dividing
  // by zero on a very narrow panel.
  Grid->SetColCount(std::max(1, (LeftPanel->width() - 20) / Cell_Size));
  Grid->viewport()->update();
}

// Loads the state without selecting the matching grid cell; Redraw does that, and showEvent calls
// it.
void TInterval_Symbol_Selector_Frame::SetSymbol(const TSymbolRec& symbol) {
  Active_Symbol = symbol.Index;
  Foreground->Set_Color(symbol.Foreground);
  Background->Set_Color(symbol.Background);
  Border->setChecked(symbol.Border);
}

void TInterval_Symbol_Selector_Frame::GetSymbol(TSymbolRec& symbol) const {
  symbol.Index = Active_Symbol;
  symbol.Foreground = Foreground->Color();
  symbol.Background = Background->Color();
  symbol.Border = Border->isChecked();
}

void TInterval_Symbol_Selector_Frame::Redraw() {
  const int columns = Grid->ColCount();
  // The inverse of number_at: symbol 12 with 9 columns gives column 11 % 9 = 2 and row 11 / 9 = 1.
  // Active_Symbol has to be at least 1.
  Grid->SetCell((Active_Symbol - 1) % columns, (Active_Symbol - 1) / columns);
  Grid->viewport()->update();
}

// Draws Active_Symbol centred in a picture the size of the label. With the slider at 0 the box is
// square, its half side being half the shorter side less Margin.
void TInterval_Symbol_Selector_Frame::Preview_Symbol() {
  Status_Label->setText(QString("Interval Symbol #%1").arg(Active_Symbol));
  const int width = std::max(1, Preview_Image->width()), height = std::max(1, Preview_Image->height());
  Preview = QImage(width, height, QImage::Format_RGB32);
  Preview.fill(Qt::white);
  const int half = std::min(width, height) / 2;
  const int d = half - Margin;
  const int cx = width / 2, cy = height / 2;
  double horizontal = 1, vertical = 1;
  const int p = Aspect_Slider->value();
  // The formulas depend on which side is longer. In a 200 x 100 label d is 50 - 3 = 47, and a
  // slider at -50 makes horizontal 1.51, so the box runs 71 pixels either side of the centre. In
  // the other branch -100 gives 0.01; the 101 keeps the factor above zero.
  if (width > height) {
    if (p < 0) horizontal = (101.0 - p) / 100;
    if (p > 0) vertical = (p + 101.0) / 100;
  } else {
    if (p < 0) horizontal = (p + 101.0) / 100;
    if (p > 0) vertical = 100.0 / (p + 101);
  }
  {
    // The inner block ends the painter before the picture is turned into a pixmap.
    QPainter painter(&Preview);
    TQPainterCanvas canvas(painter);
    const TRect box{cx - Round_Int(horizontal * d), cy - Round_Int(vertical * d), cx + Round_Int(horizontal * d),
                    cy + Round_Int(vertical * d)};
    Draw_Interval_Symbol(canvas, box, Active_Symbol, Border->isChecked(), Foreground->Color(), Background->Color());
  }
  Preview_Image->setPixmap(QPixmap::fromImage(Preview));
}

void TInterval_Symbol_Selector_Frame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout_Grid();
}

void TInterval_Symbol_Selector_Frame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Layout_Grid();
  Redraw();
  Preview_Symbol();
}
