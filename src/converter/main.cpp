#include <QApplication>

#include "converter/ui/converter_window.h"

// ov15to16converter: converts a previous-version project's grids, block
// models, datasheets and 2D and 3D plots by having Orvane16 run a script.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ov15to16converter"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane 15 to 16 File Converter"));
  TOV16Converter window;
  window.show();
  return QApplication::exec();
}
