/*
 * Lets the user pick the line for imported E00 arcs and returns its colour, style and width. The
 * dialog's three line fields hold the current choice: a click on the sample label goes through
 * eventFilter to Click_Sample, which edits them, and Draw_Sample paints them again.
 * Run_E00_Import_Options_Dialog copies them out after OK.
 */
#include "plot2d/ui/e00_import_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics_tables/ui/dialog_services.h"
#include "graphics_tables/ui/line_type_dialog.h"

namespace {

constexpr int Help_Context = 70;

// Styles without a case of their own, psSolid among them, are drawn solid.
Qt::PenStyle qt_pen_style(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace

TE00ImportDlg::TE00ImportDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Arc/Info E00 Import Options"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Line Style"), this));
  LnStylImg = new QLabel(this);
  LnStylImg->setFixedSize(120, 24);
  LnStylImg->setFrameShape(QFrame::Box);
  LnStylImg->setToolTip(QStringLiteral("Click here to change the line style."));
  LnStylImg->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
  LnStylImg->installEventFilter(this);
  row->addWidget(LnStylImg);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  HelpButton = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Form_Help(Help_Context); });
  layout->addWidget(buttons);
  Draw_Sample();
}

void TE00ImportDlg::Draw_Sample() {
  QPixmap sample(LnStylImg->size());
  sample.fill(Qt::white);
  QPainter painter(&sample);
  // The low byte is red: 0xFF0000 gives red 0, green 0 and blue 255.
  const QColor colour(line_color & 0xFF, (line_color >> 8) & 0xFF, (line_color >> 16) & 0xFF);
  // A width of 0 is drawn one pixel wide, but LineWd itself stays 0 and is returned as 0.
  painter.setPen(QPen(colour, std::max(1, LineWd), qt_pen_style(LnStyl)));
  painter.drawLine(8, sample.height() / 2, sample.width() - 8, sample.height() / 2);
  // Painting must end before the pixmap is handed to the label.
  painter.end();
  LnStylImg->setPixmap(sample);
}

// The line dialog works on a local copy, so the fields change only when it returns true.
void TE00ImportDlg::Click_Sample() {
  LType line = Make_LType(line_color, LineWd, LnStyl);
  if (Line_Type_Dialog(line, true)) {
    LnStyl = line.style;
    LineWd = line.width;
    line_color = line.color;
  }
  Draw_Sample();
}

bool TE00ImportDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LnStylImg && event->type() == QEvent::MouseButtonRelease) {
    Click_Sample();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The arguments are outputs only: the dialog opens with its own default line, and on Cancel they
// are left untouched.
bool Run_E00_Import_Options_Dialog(TColor& color, TPenStyle& style, std::int32_t& width) {
  TE00ImportDlg dialog(QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  color = dialog.line_color;
  style = dialog.LnStyl;
  width = dialog.LineWd;
  return true;
}
