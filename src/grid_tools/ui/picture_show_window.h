#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;

// Shows a list of images one after another: Previous and Next step through
// them, Play turns them over every second and stops at the last; the window
// names the image shown and its place in the list. An image that cannot be
// read is named instead of drawn.
class TPictureShowWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TPictureShowWindow(const QStringList& images, QWidget* parent = nullptr);
  int Current() const { return m_current; }
  void Show_Image(int index);
  QPushButton* Play_Button() const { return m_play; }

 private:
  void step(int by);
  void resizeEvent(QResizeEvent* event) override;
  QStringList m_images;
  int m_current = -1;
  QLabel* m_picture = nullptr;
  QLabel* m_caption = nullptr;
  QPushButton* m_play = nullptr;
  QTimer* m_timer = nullptr;
};

// Installs the window as the grid morph's picture show.
void Install_Picture_Show_Window();
