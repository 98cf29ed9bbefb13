#pragma once

#include <QLabel>
#include <QString>

// The program's tooltips: an ordinary text hint, except that a hint naming
// an existing JPEG file (extension ".jpg", any case) shows that picture at
// its natural size, without a frame. Installed once for the whole
// application; any control gets a picture tooltip by setting its tooltip to
// a ".jpg" path.
class TOVHintWindow : public QLabel {
  Q_OBJECT

 public:
  explicit TOVHintWindow(QWidget* parent = nullptr);

  // Installs the window as the application's hint handler.
  static TOVHintWindow* Install();
  static TOVHintWindow* Instance();

  // True when the hint is the path of an existing ".jpg" file.
  static bool Is_Picture_Hint(const QString& hint);
  // Shows the hint at the position: the picture (loaded only when it differs
  // from the last one), or the text as an ordinary tooltip.
  void ActivateHint(const QPoint& position, const QString& hint);
  void Hide_Hint();

  QString bmpname;    // the picture last loaded
  int Loads = 0;      // how many pictures were read from disk

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPixmap jpg;
};
