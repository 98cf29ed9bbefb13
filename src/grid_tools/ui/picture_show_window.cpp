#include "grid_tools/ui/picture_show_window.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grid_tools/grid_morph.h"

TPictureShowWindow::TPictureShowWindow(const QStringList& images, QWidget* parent)
    : QDialog(parent), m_images(images) {
  setWindowTitle("Picture Show");
  setAttribute(Qt::WA_DeleteOnClose);
  m_picture = new QLabel(this);
  m_picture->setAlignment(Qt::AlignCenter);
  m_picture->setMinimumSize(320, 240);
  m_caption = new QLabel(this);
  auto* previous = new QPushButton("Previous", this);
  auto* next = new QPushButton("Next", this);
  m_play = new QPushButton("Play", this);
  auto* close = new QPushButton("Close", this);
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(previous, &QPushButton::clicked, this, [this] { step(-1); });
  connect(next, &QPushButton::clicked, this, [this] { step(1); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(m_play, &QPushButton::clicked, this, [this] {
    if (m_timer->isActive()) {
      m_timer->stop();
      m_play->setText("Play");
      return;
    }
    if (m_current >= m_images.size() - 1) Show_Image(0);
    m_timer->start();
    m_play->setText("Pause");
  });
  connect(m_timer, &QTimer::timeout, this, [this] {
    if (m_current >= m_images.size() - 1) {
      m_timer->stop();
      m_play->setText("Play");
      return;
    }
    step(1);
  });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {previous, m_play, next}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_picture, 1);
  layout->addWidget(m_caption);
  layout->addLayout(buttons);
  resize(800, 640);
  Show_Image(m_images.isEmpty() ? -1 : 0);
}

void TPictureShowWindow::Show_Image(int index) {
  if (m_images.isEmpty()) {
    m_current = -1;
    m_picture->setText("No images are listed.");
    m_caption->clear();
    return;
  }
  m_current = std::clamp(index, 0, static_cast<int>(m_images.size()) - 1);
  const QString& file = m_images[m_current];
  const QPixmap image(file);
  if (image.isNull())
    m_picture->setText("Unable to read " + file + ".");
  else
    m_picture->setPixmap(image.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  m_caption->setText(QString("%1 (%2 of %3)").arg(file).arg(m_current + 1).arg(m_images.size()));
}

void TPictureShowWindow::step(int by) {
  if (!m_images.isEmpty()) Show_Image(m_current + by);
}

void TPictureShowWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_current >= 0) Show_Image(m_current);
}

void Install_Picture_Show_Window() {
  Set_Picture_Show([](const std::vector<std::string>& images) {
    QStringList list;
    for (const std::string& image : images) list << QString::fromStdString(image);
    auto* window = new TPictureShowWindow(list);
    window->show();
    window->Play_Button()->click();
  });
}
