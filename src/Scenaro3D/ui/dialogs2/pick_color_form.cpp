/*
 * Shows an image in a scrollable, zoomable dialog and returns the colour of the pixel the user
 * clicks. A press on the picture arrives through the event filter, is divided by the current scale
 * to find the image pixel, and the colour is read from the unscaled image before the dialog
 * accepts. Scale ties the two halves together: the zoom sets it and the click relies on it
 * matching what is on display.
 */
#include "Scenaro3D/ui/dialogs2/pick_color_form.h"

#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <string>

#include "core/zardoz.h"

// At scale 2 a click at x = 5 gives 2.5 and so pixel 2, while x = 7 gives 3.5 and so pixel 4. The
// scale must not be zero.
QPoint Picked_Image_Pixel(int x, int y, double scale) {
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return {static_cast<int>(std::nearbyint(x / scale)), static_cast<int>(std::nearbyint(y / scale))};
}

TPickColorForm::TPickColorForm(QWidget* owner, const QImage& image) : QDialog(owner), m_image(image) {
  setWindowTitle("Click on a pixel to select a color ...");
  auto* layout = new QVBoxLayout(this);
  auto* size_row = new QFormLayout;
  SizeEd = new QSpinBox(this);
  SizeEd->setRange(1, 1000);
  SizeEd->setSingleStep(5);
  SizeEd->setValue(100);
  size_row->addRow("Image Size (%):", SizeEd);
  layout->addLayout(size_row);
  ScrollBox = new QScrollArea(this);
  Picture = new QLabel;
  Picture->setCursor(Qt::CrossCursor);
  // A plain QLabel has no click signal, so its mouse presses are caught in eventFilter.
  Picture->installEventFilter(this);
  ScrollBox->setWidget(Picture);
  layout->addWidget(ScrollBox, 1);
  try {
    Picture->setPixmap(QPixmap::fromImage(m_image));
    Picture->resize(m_image.size());
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string(failure.what()) + " - Unable to allocate memory for " + std::to_string(m_image.width()) +
                 " x " + std::to_string(m_image.height()) + " image ...");
  }
  // Integer division gives 0 for an image narrower than 25 pixels, hence the floor of 1.
  ScrollBox->horizontalScrollBar()->setSingleStep(std::max(1, m_image.width() / 25));
  ScrollBox->verticalScrollBar()->setSingleStep(std::max(1, m_image.height() / 25));
  connect(SizeEd, &QSpinBox::valueChanged, this, [this](int percent) { SetZoom(percent); });
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
}

void TPickColorForm::SetZoom(int percent) {
  // Kept before Scale is overwritten, because the scroll bars below need the ratio of new to old.
  // The spin box starts at 1 percent, so a zoom from there cannot make either scale zero.
  const double old_scale = Scale;
  Scale = percent / 100.0;
  const QSize size(static_cast<int>(std::lround(m_image.width() * Scale)),
                   static_cast<int>(std::lround(m_image.height() * Scale)));
  // Scaled from the stored image and not from the pixmap on display, so repeated zooming does not
  // add up losses.
  Picture->setPixmap(QPixmap::fromImage(m_image.scaled(size)));
  Picture->resize(size);
  // Going from 100 to 200 percent moves a bar from 50 to 100, as far as its range allows.
  for (QScrollBar* bar : {ScrollBox->horizontalScrollBar(), ScrollBox->verticalScrollBar()})
    bar->setValue(static_cast<int>(std::lround(bar->value() * Scale / old_scale)));
}

void TPickColorForm::ClickAt(int x, int y) {
  const QPoint pixel = Picked_Image_Pixel(x, y, Scale);
  // Rounding can land one past the edge: in an image 4 pixels wide at scale 2, x = 7 gives pixel
  // 4, but the last is 3. Such a click is ignored and the dialog stays open.
  if (!m_image.valid(pixel)) return;
  const QRgb rgb = m_image.pixel(pixel);
  // Packed red-green-blue with red in the low byte.
  PickedColor = static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
  accept();
}

bool TPickColorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    ClickAt(at.x(), at.y());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool Pick_Color_From_Image(QWidget* owner, const QImage& image, TColor& colour) {
  TPickColorForm form(owner, image);
  const bool picked = form.exec() == QDialog::Accepted;
  colour = picked ? form.PickedColor : 0;
  return picked;
}
