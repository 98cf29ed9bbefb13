/*
 * Lets the user choose a line's style, width and colour from a grid of drawn samples. The
 * constructor places the samples once; Redraw paints them from Line_Style, Line_Width, m_color and
 * IncludeWidth, so a caller sets those first and showEvent draws them. Clicks reach the labels and
 * the colour panel through eventFilter, which turns them into Click_Image or Click_Color, and
 * these update the state and call Redraw. Line_Type_Dialog copies a line in before the dialog runs
 * and back out after OK.
 */
#include "graphics_tables/ui/line_type_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "graphics_tables/color_helpers.h"
#include "graphics_tables/line_type.h"
#include "graphics_tables/render/qpainter_canvas.h"

namespace {

constexpr int Image_Width = 109;
constexpr int Image_Height = 30;
// Each step is the picture size plus a gap of 6 pixels.
constexpr int Column_Step = 115;
constexpr int Row_Step = 36;
// The row number is also cast to TPenStyle, so the order here must follow that type's values.
constexpr const char* Row_Names[5] = {"solid", "dash", "dot", "dash_dot", "dash_dot_dot"};

}  // namespace

TLineTypeDialog::TLineTypeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Line Properties ...");
  setFont(QFont("Segoe UI", 9));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const int margin = 8;
  for (int style = 0; style < 5; ++style) {
    for (int width = 1; width <= 5; ++width) {
      auto* image = new QLabel(this);
      image->setObjectName(QString("%1_%2").arg(Row_Names[style]).arg(width, 2, 10, QChar('0')));
      // Style 2 with width 3 lands at x = 8 + 2 * 115 = 238 and y = 8 + 2 * 36 = 80, and is stored
      // below at index 2 * 5 + 3 - 1 = 12.
      image->setGeometry(margin + (width - 1) * Column_Step, margin + style * Row_Step, Image_Width, Image_Height);
      image->setToolTip(QString("%1 Line Style - %2 %3 Wide")
                            .arg(Line_Style_Caption(static_cast<TPenStyle>(style)))
                            .arg(width)
                            .arg(width == 1 ? "Pixel" : "Pixels"));
      image->installEventFilter(this);
      m_images[static_cast<std::size_t>(style * 5 + width - 1)] = image;
    }
  }
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel0");
  const int panel_top = margin + 5 * Row_Step + 4;
  const int dialog_width = 2 * margin + 4 * Column_Step + Image_Width;
  panel->setGeometry(0, panel_top, dialog_width, 40);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(margin, 4, margin, 4);
  layout->addWidget(new QLabel("Color:", panel));
  ColorButton = new QFrame(panel);
  ColorButton->setObjectName("ColorButton");
  ColorButton->setFixedSize(60, 24);
  ColorButton->setFrameShape(QFrame::Panel);
  ColorButton->setFrameShadow(QFrame::Sunken);
  ColorButton->setAutoFillBackground(true);
  ColorButton->setToolTip(":Click here to change the line color.");
  ColorButton->installEventFilter(this);
  layout->addWidget(ColorButton);
  layout->addStretch();
  OkButton = new QPushButton("O&k", panel);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("&Cancel", panel);
  CancelButton->setObjectName("CancelButton");
  layout->addWidget(OkButton);
  layout->addWidget(CancelButton);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(dialog_width, panel_top + 40);
  // Writes the palette of ColorButton, so it has to come after the panel is built.
  Set_Color(0);
}

void TLineTypeDialog::Set_Color(TColor color) {
  m_color = color;
  QPalette palette = ColorButton->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  ColorButton->setPalette(palette);
}

void TLineTypeDialog::Redraw() {
  for (int style = 0; style < 5; ++style) {
    for (int width = 1; width <= 5; ++width) {
      QImage picture(Image_Width, Image_Height, QImage::Format_RGB32);
      picture.fill(Qt::white);
      // Without IncludeWidth the first column alone is enabled, which Click_Image later reads back
      // from the label.
      const bool enabled = IncludeWidth || width == 1;
      const bool selected = width == Line_Width && style == static_cast<int>(Line_Style);
      {
        QPainter painter(&picture);
        TQPainterCanvas canvas(painter);
        Draw_Line_Type_Preview(canvas, Make_LType(m_color, width, static_cast<TPenStyle>(style)), 0, 0, Image_Width,
                               Image_Height, selected, enabled);
      }
      QLabel* image = Image(style, width);
      image->setPixmap(QPixmap::fromImage(picture));
      image->setEnabled(enabled);
    }
  }
}

void TLineTypeDialog::Click_Image(int style, int width) {
  // The enabled state comes from the last Redraw, so a change of IncludeWidth takes effect here
  // only after one.
  if (!Image(style, width)->isEnabled()) return;
  Line_Style = static_cast<TPenStyle>(style);
  Line_Width = width;
  Redraw();
}

void TLineTypeDialog::Click_Color() {
  Set_Color(Pick_Custom_Color(m_color));
  Redraw();
}

void TLineTypeDialog::showEvent(QShowEvent* event) {
  Redraw();
  QDialog::showEvent(event);
}

// QLabel and QFrame have no clicked signal, so a mouse release on them stands in for one. Other
// events go on to QDialog.
bool TLineTypeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == ColorButton) {
      Click_Color();
      return true;
    }
    for (int index = 0; index < 25; ++index) {
      if (watched == m_images[static_cast<std::size_t>(index)]) {
        // Undoes the index formula: 12 gives style 12 / 5 = 2 and width 12 % 5 + 1 = 3.
        Click_Image(index / 5, index % 5 + 1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool Line_Type_Dialog(LType& Line, bool IncludeWidth) {
  TLineTypeDialog dialog(QApplication::activeWindow());
  dialog.Line_Style = Line.style;
  dialog.Line_Width = Line.width;
  dialog.Set_Color(Line.color);
  dialog.IncludeWidth = IncludeWidth;
  // The replacement also reaches the line on OK: a width of 0 confirmed without a click comes back
  // as 1. A width of 7 with IncludeWidth stays 7, matches no sample and is returned unless one is
  // clicked.
  if (dialog.Line_Width == 0 || (!IncludeWidth && dialog.Line_Width != 1)) dialog.Line_Width = 1;
  if (dialog.exec() != QDialog::Accepted) return false;
  Line.style = dialog.Line_Style;
  Line.width = dialog.Line_Width;
  Line.color = dialog.Color();
  return true;
}
