/*
 * Finds or starts the main program over the D-Bus session bus and then sends it calls. Connect
 * must succeed before Set_Window_State or Run_Ocl, which throw otherwise. Those two send through
 * answer_of, which waits without a time limit in a nested event loop and turns error replies into
 * exceptions. start_main_program uses reply_to directly, because one kind of error reply there
 * means starting the program itself. During a script run, messages arrive as signals in a
 * collector object and reach the caller after the reply.
 */
#include "converter/ui/main_program_link.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <climits>
#include <stdexcept>

namespace {

const QString service = QStringLiteral("Orvane16.OV_OCL");
const QString object_path = QStringLiteral("/OV_OCL");
const QString interface_name = QStringLiteral("Orvane16.IOV_OCL");

// sessionBus() hands out the same shared connection each time, so calling this again in every
// method opens nothing new.
QDBusConnection bus() {
  QDBusConnection connection = QDBusConnection::sessionBus();
  if (!connection.isConnected())
    throw std::runtime_error("The session bus cannot be reached: " + connection.lastError().message().toStdString());
  return connection;
}

// Asks only whether the name has an owner and does not start the service. A failed query throws,
// so false really means that nobody serves the name.
bool served(QDBusConnection& connection) {
  const QDBusReply<bool> registered = connection.interface()->isServiceRegistered(service);
  if (!registered.isValid()) throw std::runtime_error(registered.error().message().toStdString());
  return registered.value();
}

// The reply to a call, waited for while this program's events go on; a
// script in the main program may run for hours.
QDBusMessage reply_to(QDBusConnection& connection, const QDBusMessage& call, int timeout_ms) {
  // A blocking call would stop event handling. With the nested loop below, the converter's other
  // handlers can run before this function returns.
  QDBusPendingCall pending = connection.asyncCall(call, timeout_ms);
  if (!pending.isFinished()) {
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // quit() has no effect on a loop that is not yet running, so the reply is tested once more
    // before exec().
    if (!pending.isFinished()) loop.exec();
  }
  // Errors, a timeout among them, come back as an ErrorMessage and are not thrown, so
  // start_main_program can look at the error name.
  return pending.reply();
}

// INT_MAX stands for no timeout in D-Bus; the default limit would cut off a long script.
QDBusMessage answer_of(QDBusConnection& connection, const QDBusMessage& call) {
  const QDBusMessage reply = reply_to(connection, call, INT_MAX);
  if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error(reply.errorMessage().toStdString());
  return reply;
}

}  // namespace

TMainProgramLink::TMainProgramLink(QString program) : fProgram(std::move(program)) {}

// applicationDirPath() needs the application object. As this is the constructor's default
// argument, a link built without a path must be created after that object.
QString TMainProgramLink::Default_Program() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvane16"));
}

bool TMainProgramLink::Connect() {
  if (fConnected) return true;
  QDBusConnection connection = bus();
  // Noted before the start below; afterwards the name would be served in either case. Later calls
  // return above, so the answer stays that of the first connection.
  fExisted = served(connection);
  if (!fExisted) start_main_program();
  fConnected = served(connection);
  return fConnected;
}

void TMainProgramLink::start_main_program() {
  QDBusConnection connection = bus();
  // The bus starts the program from its service file (written by
  // "orvane16 -Regserver"); without one the program beside this one is
  // started as the service file would start it.
  QDBusMessage start = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
  // The flags must be unsigned: a plain int would change the call's signature and the bus would
  // refuse it.
  start.setArguments({service, 0u});
  // The bus answers once the program serves its object, which may take
  // longer than a call's usual limit.
  const QDBusMessage started = reply_to(connection, start, Start_Timeout_Ms);
  if (started.type() == QDBusMessage::ErrorMessage) {
    // Only an unknown service leads to the direct start. Any other error, such as a registered
    // program that fails to start, is raised with the bus's text.
    if (started.errorName() != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"))
      throw std::runtime_error(started.errorMessage().toStdString());
    if (!QFileInfo(fProgram).isExecutable())
      throw std::runtime_error("Orvane16 is not registered with the session bus, and " + fProgram.toStdString() +
                               " cannot be started.");
    // Detached, so the main program outlives the converter. Success means only that the process
    // was launched, hence the wait below.
    if (!QProcess::startDetached(fProgram, {QStringLiteral("-Embedding")}))
      throw std::runtime_error("Unable to start " + fProgram.toStdString() + ".");
  }
  // The limit counts from here; time spent on the bus's own start is not deducted.
  QElapsedTimer waited;
  waited.start();
  while (!served(connection)) {
    if (waited.elapsed() > Start_Timeout_Ms)
      throw std::runtime_error("Orvane16 was started but did not offer its automation object within " +
                               std::to_string(Start_Timeout_Ms / 1000) + " seconds.");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // processEvents returns at once when nothing is pending, so the sleep keeps this loop from
    // spinning.
    QThread::msleep(50);
  }
}

void TMainProgramLink::Set_Window_State(int state) {
  if (!fConnected) throw std::runtime_error("Orvane16 is not connected.");
  QDBusConnection connection = bus();
  QDBusMessage call = QDBusMessage::createMethodCall(service, object_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("Set"));
  // Properties.Set expects a variant as its third argument; a bare int would not match its
  // signature.
  call.setArguments({interface_name, QStringLiteral("WindowState"), QVariant::fromValue(QDBusVariant(state))});
  answer_of(connection, call);
}

void TScriptMessageCollector::Received(const QString& place, const QString& kind, const QString& text) {
  Messages.push_back({Conversion_Script_Line(place.toStdString()), kind.toStdString(), text.toStdString()});
}

bool TMainProgramLink::Run_Ocl(const QString& script, bool prompt, std::vector<TScriptMessage>* messages) {
  if (!fConnected) throw std::runtime_error("Orvane16 is not connected.");
  QDBusConnection connection = bus();
  // The main program sends its script's messages to the caller of Run_Ocl
  // as they come; they arrive while the reply is waited for.
  TScriptMessageCollector collector;
  const QString signal = QStringLiteral("Script_Message");
  // Subscribed before the call goes out, so that the first messages are not missed. Without a
  // messages vector, or when the subscription fails, the script still runs and the vector is left
  // untouched.
  const bool listening = messages && connection.connect(service, object_path, interface_name, signal, &collector,
                                                        SLOT(Received(QString, QString, QString)));
  QDBusMessage call = QDBusMessage::createMethodCall(service, object_path, interface_name, QStringLiteral("Run_Ocl"));
  call.setArguments({script, prompt});
  // If this throws, the caller's vector keeps its old content, and the collector's destruction
  // ends the subscription.
  const QDBusMessage reply = answer_of(connection, call);
  if (listening) {
    // Signals sent before the reply are delivered before it.
    QCoreApplication::processEvents();
    connection.disconnect(service, object_path, interface_name, signal, &collector,
                          SLOT(Received(QString, QString, QString)));
    *messages = std::move(collector.Messages);
  }
  // The emptiness test comes first because front() needs an element. A false result means the
  // script failed; an exception means the call did.
  if (reply.arguments().isEmpty() || reply.arguments().front().metaType().id() != QMetaType::Bool)
    throw std::runtime_error("Orvane16 answered Run_Ocl without a result.");
  return reply.arguments().front().toBool();
}
