/*
 * Creates the application object before the window, as Qt requires for widgets, then runs the
 * event loop until it ends.
 */
#include "converter/ui/converter_main.h"

#include <QApplication>

#include "converter/ui/converter_window.h"

int Converter_Main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ov15to16converter"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane 15 to 16 File Converter"));
  TOV16Converter window;
  window.show();
  return QApplication::exec();
}
