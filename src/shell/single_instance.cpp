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

bool TSingleInstance::CheckPreviousInstance(const QString& first_argument) {
  if (m_socket_path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(m_socket_path);
  if (socket.waitForConnected(connect_timeout_ms)) {
    socket.write(first_argument.toUtf8());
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
      if (m_hand_over) m_hand_over(QString::fromUtf8(*received));
    });
  }
}
