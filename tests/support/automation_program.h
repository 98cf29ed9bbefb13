#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <functional>

namespace ov_test {

// The automation service of the program on the session bus.
inline QString Automation_Service() { return QStringLiteral("Orvane16.OV_OCL"); }

// Turns this process's event loop until done() holds (true) or the time is
// up (false): answers on the bus arrive through the loop.
inline bool Wait_Turning_Events(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// The built program with its real window on the run's X server (never
// offscreen), started by the test and ended with it: terminated, and killed
// when it has not ended 15 seconds later.
class TWindowedProgram {
 public:
  explicit TWindowedProgram(const QString& program) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("QT_QPA_PLATFORM"));
    variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_process.setProcessEnvironment(variables);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, {});
  }
  ~TWindowedProgram() {
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
      m_process.kill();
      m_process.waitForFinished();
    }
  }
  TWindowedProgram(const TWindowedProgram&) = delete;
  TWindowedProgram& operator=(const TWindowedProgram&) = delete;

  bool Started() { return m_process.waitForStarted(); }
  // Whether the program offered its automation service on the bus in time.
  static bool Offers_Automation(QDBusConnection& bus, int milliseconds = 90000) {
    return Wait_Turning_Events([&] { return bus.interface()->isServiceRegistered(Automation_Service()).value(); },
                               milliseconds);
  }

 private:
  QProcess m_process;
};

}  // namespace ov_test
