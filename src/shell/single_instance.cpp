#include "shell/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connect_timeout_ms = 1000;
constexpr int hand_over_timeout_ms = 3000;
// The texts go over the socket as UTF-8, separated by a zero byte, which no
// file name holds.
constexpr char text_separator = '\0';

QString runtime_folder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime;
  // Without a runtime folder the socket goes into a folder of this user's
  // own under the temporary folder. A name in the shared folder itself could
  // be taken first by another user, whose listener would then be handed the
  // files this copy was asked to open and would keep this user's program
  // from starting. A folder that is not this user's alone is not used: the
  // program then runs without meeting other copies.
  const QByteArray folder = (QDir::tempPath() + "/orvane16-" + QString::number(::getuid())).toLocal8Bit();
  ::mkdir(folder.constData(), 0700);
  struct stat status {};
  if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
      (status.st_mode & 077) != 0)
    return QString();
  return QString::fromLocal8Bit(folder);
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& program_path, QObject* parent)
    : QObject(parent) {
  const QString folder = runtime_folder();
  if (!folder.isEmpty()) m_socket_path = folder + "/" + Instance_Name(program_path);
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::Instance_Name(const QString& program_path) {
  QString name = program_path;
  name.remove(QLatin1Char('/')).remove(QLatin1Char('\\')).remove(QLatin1Char(' '));
  return name;
}

QString TSingleInstance::Socket_Path() const { return m_socket_path; }

bool TSingleInstance::Is_Owner() const { return m_server && m_server->isListening(); }

bool TSingleInstance::CheckPreviousInstance(const QStringList& texts) {
  if (m_socket_path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(m_socket_path);
  if (socket.waitForConnected(connect_timeout_ms)) {
    QByteArray message;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      if (i > 0) message.append(text_separator);
      message.append(texts[i].toUtf8());
    }
    socket.write(message);
    socket.flush();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(hand_over_timeout_ms);
    return true;
  }
  // Nobody answers: a socket file left behind by a copy that ended abruptly
  // is removed before this copy takes over.
  QLocalServer::removeServer(m_socket_path);
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_socket_path)) {
    m_server.reset();
    return false;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &TSingleInstance::accept_connections);
  return false;
}

void TSingleInstance::accept_connections() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, received] { received->append(socket->readAll()); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
      received->append(socket->readAll());
      socket->deleteLater();
      QStringList texts;
      if (!received->isEmpty())
        for (const QByteArray& text : received->split(text_separator)) texts << QString::fromUtf8(text);
      if (m_hand_over) m_hand_over(texts);
    });
  }
}
