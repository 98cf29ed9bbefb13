#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// "KMZ File Saved": where the package went and the two Google Earth
// switches (launch, show this every time), stored back when it closes.
class TSavingKmzForm : public QDialog {
  Q_OBJECT
 public:
  TSavingKmzForm(const QString& kmz_file, QWidget* parent);
  QLabel* MainLabel = nullptr;
  QCheckBox* Launch = nullptr;
  QCheckBox* Confirm = nullptr;

 protected:
  void done(int result) override;
};

// The text renderer and the clipboard of the KML writer and reader; both
// faces (QtGui draws offscreen).
void Install_Kml_Engine_Services();
// The notifier and the quick locator; the window face.
void Install_Kml_Window_Services();
