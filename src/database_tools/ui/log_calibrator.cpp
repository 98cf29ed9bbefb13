/*
 * Ties two rows of a raster log image to depths through a sequence of clicks.
 * Raster_Log_Calibration_Dialog loads the image, copies the caller's values into the form and
 * copies them back only if the sequence was completed. TCalImage passes clicks to ImgMouseDown,
 * whose current_mode decides what a click means and moves forward from the calibration points to
 * the optional clip points. Rows are kept in pixels of the unscaled image, so zooming changes how
 * they are drawn and read but not their values.
 */
#include "database_tools/ui/log_calibrator.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/raster_drawing.h"

namespace {

// The paint box of the calibrator: draws through the form and hands clicks to it.
class TCalImage : public QWidget {
 public:
  TCalImage(TLogCalForm& form, QWidget* parent) : QWidget(parent), m_form(form) { setCursor(Qt::CrossCursor); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    m_form.Paint_Image(painter);
  }
  // The position is relative to the whole zoomed image, not to the visible part, so the scroll
  // offset needs no correction. Any mouse button counts as a click.
  void mousePressEvent(QMouseEvent* event) override {
    m_form.ImgMouseDown(static_cast<int>(std::lround(event->position().y())));
  }

 private:
  TLogCalForm& m_form;
};

// Whole depth units, halves to the even number.
double Round_Even(double value) { return std::nearbyint(value); }

// Up to 9 decimals without trailing zeros, with thousands separators.
QString Depth_Text(double depth) {
  // The locale is fixed to English because TGetStubForm::Depth reads the text back with the same
  // one.
  QLocale english(QLocale::English);
  QString text = english.toString(depth, 'f', 9);
  // The test for a point protects the zeros of a whole number. 1200 is first "1,200.000000000",
  // loses its decimal zeros and then the point, and ends as "1,200"; 1234.5 ends as "1,234.5".
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  return text;
}

}  // namespace

// --- TLogCalForm ----------------------------------------------------------------------

TLogCalForm::TLogCalForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Raster Log Calibrator"));
  auto* layout = new QVBoxLayout(this);
  Prompt = new QLabel(this);
  QFont bold = Prompt->font();
  bold.setBold(true);
  Prompt->setFont(bold);
  layout->addWidget(Prompt);
  WorkSpace = new QScrollArea(this);
  Image = new TCalImage(*this, WorkSpace);
  WorkSpace->setWidget(Image);
  WorkSpace->setWidgetResizable(false);
  WorkSpace->setVisible(false);
  layout->addWidget(WorkSpace, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Image Size (%):"), this));
  Size = new QSpinBox(this);
  Size->setRange(1, 1000);
  Size->setValue(100);
  Size->setSingleStep(10);
  bottom->addWidget(Size);
  bottom->addStretch();
  layout->addLayout(bottom);
  // Connected after the starting value is set, so that Zoom does not run while the form is still
  // being built.
  connect(Size, &QSpinBox::valueChanged, this, [this] { Zoom(); });
  // The filter sits on all three widgets so that the paging keys scroll the image whichever of
  // them has the focus. In the spin box they therefore do not step the percentage.
  WorkSpace->installEventFilter(this);
  WorkSpace->viewport()->installEventFilter(this);
  Size->installEventFilter(this);
  Apply_Form_Style(this);
  Prompt->setText(Prompt_Text(current_mode));
}

QString TLogCalForm::Prompt_Text(TActionMode mode) {
  switch (mode) {
    case amTopCal:
      return QStringLiteral("Click on point at top of log ...");
    case amBaseCal:
      return QStringLiteral("Click on point at base of log ...");
    case amTopClip:
      return QStringLiteral("Click on clipping point at top of log ...");
    case amBaseClip:
      return QStringLiteral("Click on clipping point at base of log ...");
  }
  return {};
}

// Both ways out must enable the form again and restore the cursor, since override cursors stack
// up.
bool TLogCalForm::load_bitmap(const std::string& file_name) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  std::unique_ptr<TOvGraphic> graphic = Load_Graphic_File(file_name);
  if (graphic) dib = To_QImage(*graphic);
  if (!graphic || dib.isNull() || dib.height() < 1) {
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    Zardoz_Error(std::filesystem::path(file_name).filename().string() + " is not a valid bitmap image.");
    return false;
  }
  Zardoz_Show_Line("Allocating memory for " + std::to_string(dib.width()) + " x " + std::to_string(dib.height()) +
                   " image ...");
  Image->resize(dib.size());
  // The image has just been given its natural size, so the shown scale is 1. Zoom relates the
  // scroll offsets to this value.
  m_shown_scale = 1;
  // Fits the width of the image to the view: a view 1000 wide and an image 4000 wide give 0.25, so
  // 25 percent. The result is kept within the spin box's range.
  Scale = static_cast<double>(WorkSpace->viewport()->width()) / dib.width();
  const int fit = std::clamp(static_cast<int>(std::lround(100 * Scale)), Size->minimum(), Size->maximum());
  // setValue emits valueChanged only when the value changes. If the box already shows the fitting
  // percentage, Zoom has to be called directly or the image would keep its natural size.
  if (Size->value() == fit)
    Zoom();
  else
    Size->setValue(fit);
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  setWindowTitle(QStringLiteral("Raster Log Calibrator (%1)").arg(QString::fromStdString(file_name)));
  WorkSpace->setVisible(true);
  Zardoz_Close();
  return true;
}

// The scroll steps are set here and not in the constructor because the caller assigns
// scroll_increments after building the form.
void TLogCalForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  WorkSpace->verticalScrollBar()->setSingleStep(scroll_increments);
  WorkSpace->horizontalScrollBar()->setSingleStep(scroll_increments);
  if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
}

// Keeps the same image point at the view's top left corner: an offset of 200 at 100 percent
// becomes 100 at 50 percent. The image is resized before the offsets are restored because a scroll
// bar limits its value to its current range. The spin box's minimum of 1 keeps old_scale above
// zero.
void TLogCalForm::Zoom() {
  QScrollBar* vertical = WorkSpace->verticalScrollBar();
  QScrollBar* horizontal = WorkSpace->horizontalScrollBar();
  const int old_x = horizontal->value(), old_y = vertical->value();
  horizontal->setValue(0);
  vertical->setValue(0);
  const double old_scale = m_shown_scale;
  Scale = Size->value() / 100.0;
  m_shown_scale = Scale;
  if (!dib.isNull())
    Image->resize(static_cast<int>(std::lround(dib.width() * Scale)),
                  static_cast<int>(std::lround(dib.height() * Scale)));
  horizontal->setValue(static_cast<int>(std::lround(old_x * Scale / old_scale)));
  vertical->setValue(static_cast<int>(std::lround(old_y * Scale / old_scale)));
  Image->update();
}

// Marks the chosen rows over the stretched image: row 300 is drawn at y 150 at 50 percent. A
// negative row is not drawn. clip_base needs no line because the click that sets it closes the
// form.
void TLogCalForm::Paint_Image(QPainter& painter) const {
  if (dib.isNull()) return;
  painter.drawImage(Image->rect(), dib);
  const double zoom = Size->value() / 100.0;
  const std::pair<int, QColor> rows[] = {{header_pixels, Qt::red}, {footer_pixels, Qt::blue}, {clip_top, Qt::green}};
  for (const auto& [row, colour] : rows) {
    if (row < 0) continue;
    painter.setPen(QPen(colour, 3));
    const int y = static_cast<int>(std::lround(row * zoom));
    painter.drawLine(0, y, Image->width(), y);
  }
}

// Returning true keeps a handled key from the watched widget, which would otherwise act on it as
// well. Other keys and events pass through.
bool TLogCalForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  QScrollBar* vertical = WorkSpace->verticalScrollBar();
  const int page = WorkSpace->viewport()->height();
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_PageUp:
      vertical->setValue(std::max(0, vertical->value() - page));
      return true;
    case Qt::Key_PageDown:
      vertical->setValue(std::min(Image->height(), vertical->value() + page));
      return true;
    case Qt::Key_End:
      vertical->setValue(Image->height());
      return true;
    case Qt::Key_Home:
      vertical->setValue(0);
      return true;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

// Guards the division in Recalibrate, which needs two different rows.
bool TLogCalForm::Rows_Differ(int first, int second) {
  if (first != second) return true;
  ShowMessage(
      "The base point must be on another row of the image than the top point: two points on the same row "
      "give no depth scale.");
  return false;
}

// Moves both calibration points to new rows along the same straight depth scale. With rows 100 and
// 1100 at depths 1000 and 2000, per_row is 1, so moving to rows 0 and 1200 gives depths 900 and
// 2100. per_row must be taken first, as the lines after it change its inputs. Each shift is
// rounded to a whole depth unit: 5 rows at 0.5 are 2.5, which becomes 2. The rows must differ on
// entry.
void TLogCalForm::Recalibrate(int top, int base) {
  const double per_row = (lower_depth - upper_depth) / (footer_pixels - header_pixels);
  lower_depth -= Round_Even((footer_pixels - base) * per_row);
  footer_pixels = base;
  upper_depth += Round_Even((top - header_pixels) * per_row);
  header_pixels = top;
}

void TLogCalForm::ImgMouseDown(int y) {
  // Undoes the zoom: a click at y 150 at 50 percent is row 300 of the image.
  const int row = static_cast<int>(std::lround(y / (Size->value() / 100.0)));
  const int stub_left = geometry().left() + 100;
  const int stub_top = QCursor::pos().y() - 16;
  double depth = 0;
  switch (current_mode) {
    case amTopCal:
      Prompt->clear();
      depth = upper_depth;
      // On cancel the mode stays as it is, and the code after the switch shows the same prompt
      // again.
      if (Ask_Stub_Depth(stub_left, stub_top, false, depth)) {
        upper_depth = depth;
        header_pixels = row;
        current_mode = amBaseCal;
      }
      break;
    case amBaseCal:
      Prompt->clear();
      depth = lower_depth;
      // The row is checked first so that no depth is asked for a point that cannot be used.
      if (!Rows_Differ(header_pixels, row) || !Ask_Stub_Depth(stub_left, stub_top, false, depth)) break;
      lower_depth = depth;
      footer_pixels = row;
      switch (Ask_Clip_Style()) {
        case csCurrPts:
          // The caller reads this flag, not the result of exec, so it must be set on every path
          // that accepts.
          ok = true;
          accept();
          return;
        case csNewPts:
          current_mode = amTopClip;
          break;
        case csNoClip:
          // Without clipping the scale is extended to the whole image, from row 0 to its height,
          // with the depths worked out from the two clicked points.
          Recalibrate(0, dib.height());
          ok = true;
          accept();
          return;
      }
      break;
    case amTopClip:
      // A clip point is only confirmed here. Its depth follows from the calibration points once
      // both clip rows are known.
      if (Ask_Stub_Depth(stub_left, stub_top, true, depth)) {
        clip_top = row;
        current_mode = amBaseClip;
      }
      break;
    case amBaseClip:
      if (!Rows_Differ(clip_top, row) || !Ask_Stub_Depth(stub_left, stub_top, true, depth)) break;
      clip_base = row;
      Recalibrate(clip_top, clip_base);
      ok = true;
      accept();
      return;
  }
  Prompt->setText(Prompt_Text(current_mode));
  Image->update();
}

bool Raster_Log_Calibration_Dialog(const std::string& file_name, double& upper_depth, double& lower_depth,
                                   int& header_pixels, int& footer_pixels, int scroll_increment, int zoom_increment) {
  TLogCalForm form(QApplication::activeWindow());
  // An unreadable image ends the calibration at once, without a result.
  if (!form.load_bitmap(file_name)) return false;
  form.upper_depth = upper_depth;
  form.lower_depth = lower_depth;
  // Equal rows hold no usable calibration, so the form then keeps its own starting rows.
  if (header_pixels != footer_pixels) {
    form.header_pixels = header_pixels;
    form.footer_pixels = footer_pixels;
  }
  form.scroll_increments = scroll_increment;
  form.Size->setSingleStep(zoom_increment);
  form.exec();
  // If the form was closed early, the caller's four values stay as they were.
  if (form.ok) {
    upper_depth = form.upper_depth;
    lower_depth = form.lower_depth;
    header_pixels = form.header_pixels;
    footer_pixels = form.footer_pixels;
  }
  return form.ok;
}

// --- The clipping choice and the depth stub -------------------------------------------

TLogClipFrm::TLogClipFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Log Clipping Options"));
  // The title bar has no close button, but Escape still rejects the dialog. Ask_Clip_Style covers
  // that case.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  const std::pair<QPushButton**, std::pair<const char*, TClipStyle>> buttons[] = {
      {&btnCurrPts, {"Clip Based on Calibration Points", csCurrPts}},
      {&btnNewPts, {"Add Top and Bottom Clip Points", csNewPts}},
      {&btnNoClip, {"No Clipping", csNoClip}}};
  // The member pointers are filled through their addresses. With auto default off, no button
  // becomes the one that Enter presses by default.
  for (const auto& [button, choice] : buttons) {
    *button = new QPushButton(QString::fromUtf8(choice.first), this);
    (*button)->setAutoDefault(false);
    layout->addWidget(*button);
    // The lambda needs its own copy because the table of buttons is gone once the constructor
    // returns.
    const TClipStyle style = choice.second;
    connect(*button, &QPushButton::clicked, this, [this, style] {
      ClipStyle = style;
      accept();
    });
  }
  Apply_Form_Style(this);
}

TClipStyle Ask_Clip_Style() {
  TLogClipFrm dialog(QApplication::activeWindow());
  // A dismissed dialog counts as clipping at the calibration points, which ends the calibration
  // with the rows just clicked.
  return dialog.exec() == QDialog::Accepted ? dialog.ClipStyle : csCurrPts;
}

TGetStubForm::TGetStubForm(QWidget* owner) : QDialog(owner) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* layout = new QHBoxLayout(this);
  Label = new QLabel(QStringLiteral("Depth:"), this);
  layout->addWidget(Label);
  DepthEd = new QLineEdit(this);
  layout->addWidget(DepthEd);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(OkButton);
  layout->addWidget(CancelButton);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, [this] {
    double depth = 0;
    // Text that is not a number keeps the dialog open. For a clip point the field is hidden and
    // there is nothing to read, so OK accepts at once.
    if (DepthEd->isHidden() || Depth(depth)) accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  DepthEd->installEventFilter(this);
  Apply_Form_Style(this);
}

void TGetStubForm::SetDepth(double depth) { DepthEd->setText(Depth_Text(depth)); }

// Accepts thousands separators, as SetDepth writes them, and blanks at either end. If the text is
// not a number, the argument keeps its value.
bool TGetStubForm::Depth(double& depth) const {
  bool read = false;
  const double value = QLocale(QLocale::English).toDouble(DepthEd->text().trimmed(), &read);
  if (read) depth = value;
  return read;
}

void TGetStubForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (DepthEd->isVisible()) {
    DepthEd->setFocus();
    DepthEd->selectAll();
  }
}

// Leaving the field rewrites a readable depth in the standard form, "1234.50" as "1,234.5"; other
// text stays for the user to correct. The event still goes on to the field.
bool TGetStubForm::eventFilter(QObject* watched, QEvent* event) {
  double depth = 0;
  if (watched == DepthEd && event->type() == QEvent::FocusOut && Depth(depth)) SetDepth(depth);
  return QDialog::eventFilter(watched, event);
}

// The depth passed in is the one offered for editing, and it is replaced only on OK. With
// clip_point set it is neither shown nor changed.
bool Ask_Stub_Depth(int left, int top, bool clip_point, double& depth) {
  TGetStubForm form(QApplication::activeWindow());
  form.move(left, top);
  if (clip_point) {
    form.DepthEd->setVisible(false);
    form.Label->setText(QStringLiteral("Clip Point"));
  } else {
    form.SetDepth(depth);
  }
  if (form.exec() != QDialog::Accepted) return false;
  // The result needs no check: for a visible field OK accepts only after the same text has been
  // read as a number.
  if (!clip_point) form.Depth(depth);
  return true;
}
